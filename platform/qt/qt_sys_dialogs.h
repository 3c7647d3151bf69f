// Private to platform/: the real Qt dialogs behind the interaction seam. Windows-1252 in and
// out; Qt types stay in the .cpp files.
#pragma once

#include "platform/base/ansi_string.h"

namespace plat::qt {

// A modal message box with the icon and buttons of the MB_ flags; returns IDOK, IDCANCEL...
// owner is the HWND of the owner window or null.
int ShowMessageBox(void* owner, const AnsiString& text, const AnsiString& caption,
                   unsigned flags);

}  // namespace plat::qt
