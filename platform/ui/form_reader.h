// Builds a window from its layout resource.
#pragma once

class TForm;

namespace plat {

// Reads the LAYOUT resource of the form's class into the form: creates and sets up its
// components, binds its fields and event handlers by name, then runs each component's Loaded.
// Called by TApplication::CreateForm before the form's OnCreate.
void ReadFormLayout(TForm& form);

}  // namespace plat
