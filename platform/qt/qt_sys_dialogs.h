// Private to platform/: the real Qt dialogs behind the interaction seam. Windows-1252 in and
// out; Qt types stay in the .cpp files.
#pragma once

#include <functional>
#include <vector>

#include "platform/base/ansi_string.h"
#include "platform/gdi/win_types.h"

namespace plat::qt {

// What a real message box showed, for tests that let the real box come up: icon is the MB_
// icon flag it shows (0 for none), buttons the MB_ button flag.
struct ShownMessageBox {
  AnsiString text, caption;
  unsigned icon = 0, buttons = 0;
  bool application_modal = false;
  bool stays_on_top = false;  // over a stay-on-top window (the wait window) that is up
};
// While set, every real message box calls the watcher once it is on screen and is closed with
// the button the watcher returns (IDOK, IDCANCEL, IDYES, IDNO).
void SetMessageBoxWatcher(std::function<int(const ShownMessageBox&)> watcher);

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

// What a real print dialog offered, for tests that let it come up: its title, whether a page
// range can be chosen, and the printers it lists. While set, every real print dialog calls
// the watcher once it is on screen and is then cancelled.
struct ShownPrintDialog {
  AnsiString title;
  bool page_range = false;
  std::vector<AnsiString> printers;
};
void SetPrintDialogWatcher(std::function<void(const ShownPrintDialog&)> watcher);

}  // namespace plat::qt
