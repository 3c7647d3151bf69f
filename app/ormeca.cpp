#include "app/ormeca.h"

#include "app/ormeca_creditos.h"
#include "app/ormeca_imgview.h"
#include "app/ormeca_main.h"
#include "app/ormeca_status.h"
#include "app/ormeca_wavplay.h"

bool OrmecaStartUp() {
  // The class library comes first: the application object exists before anything of ours.
  plat::EnsureApplicationObject();
  // The name only marks that a copy runs; a second start ends without a word. A failure to
  // make the name lets this copy run as if it were alone.
  CreateMutexA(nullptr, false, "ValdoraQuiltara");
  if (GetLastError() == ERROR_ALREADY_EXISTS) return false;
  CreateOrmecaWindows();
  return true;
}

void CreateOrmecaWindows() {
  Application->Initialize();
  Application->SetTitle("Quiltara");
  Application->CreateForm(formOrmecaMain);
  Application->CreateForm(formCreditos);
  Application->CreateForm(formImageViewer);
  Application->CreateForm(formStatus);
  Application->CreateForm(formWavPlay);
}

int RunOrmeca() {
  if (OrmecaStartUp()) Application->Run();
  // The application frees the windows it owns; the main window's destroy handler releases the
  // tiles and the engine.
  plat::DestroyApplicationObject();
  return 0;
}
