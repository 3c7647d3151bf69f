// Pictures of the windows as a reader sees them, for looking at: the main window at 640 by 400
// and at 1024 by 700, after a search, and the credits window. Writes PNG files into the folder
// given as the first argument (the current folder by default). Not a test.
#include <cstdio>

#include "app/ormeca.h"
#include "app/ormeca_creditos.h"
#include "app/ormeca_main.h"
#include "platform/ui/snapshot.h"

namespace {

void Settle() {
  for (int i = 0; i < 5; ++i) Application->ProcessMessages();
}

void Save(TWinControl* window, const AnsiString& folder, const char* name) {
  Settle();
  AnsiString file = folder + "/" + name;
  std::printf("%s %s\n", plat::SaveWindowImage(window, file) ? "wrote" : "FAILED", file.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  AnsiString folder = argc > 1 ? argv[1] : ".";
  if (!OrmecaStartUp()) return 1;
  formOrmecaMain->Show();
  Save(formOrmecaMain, folder, "main-640x400.png");

  formOrmecaMain->SetBounds(0, 0, 1024, 700);
  Save(formOrmecaMain, folder, "main-1024x700.png");

  formOrmecaMain->eProcura->SetText(argc > 2 ? argv[2] : "bronze");
  formOrmecaMain->bProcurar->Click();
  Save(formOrmecaMain, folder, "main-search.png");

  formCreditos->Show();
  Save(formCreditos, folder, "creditos.png");
  formCreditos->Hide();

  plat::DestroyApplicationObject();
  return 0;
}
