// Private to platform/: the real Qt dialogs behind the interaction seam. Windows-1252 in and
// out; Qt types stay in the .cpp files.
#pragma once

#include "platform/base/ansi_string.h"
#include "platform/gdi/win_types.h"

namespace plat::qt {

// A modal message box with the icon and buttons of the MB_ flags; returns IDOK, IDCANCEL...
// owner is the HWND of the owner window or null.
int ShowMessageBox(HWND owner, const AnsiString& text, const AnsiString& caption, unsigned flags);

// The save dialog over the "Name|*.ext|..." filter; filter_index is 1-based in and out.
// False when cancelled.
bool ShowSaveDialog(const AnsiString& title, const AnsiString& filter,
                    const AnsiString& initial_dir, const AnsiString& start, AnsiString& chosen,
                    int& filter_index);

// The print dialog on Printer()'s device. The PDF file choice shows when asked for, and
// always where no printer is installed (unless disabled).
bool ShowPrintDialog(bool print_to_file, bool disable_print_to_file);

}  // namespace plat::qt
