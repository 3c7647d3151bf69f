// Placeholder until the start-up block lands: an empty window through the application object.
#include "platform/ui/ui.h"

int main() {
  plat::EnsureApplicationObject();
  Application->Initialize();
  Application->SetTitle("Quiltara");
  TForm* form = nullptr;
  Application->CreateForm(form);
  form->SetCaption(Application->Title());
  form->SetPosition(poScreenCenter);
  form->SetBounds(0, 0, 640, 400);
  Application->Run();
  plat::DestroyApplicationObject();
  return 0;
}
