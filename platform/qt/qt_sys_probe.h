// Private to platform/, for tests of a realised window: what its widgets really show, without
// Qt types.
#pragma once

#include <cstddef>

#include "platform/base/ansi_string.h"
#include "platform/gdi/win_types.h"

class TCustomForm;
class TWinControl;

namespace plat::qt {

// True when the control is realised and its widget shows the cursor's own picture (a bitmap
// cursor with the same pixels and hot spot).
bool WidgetShowsCursor(TWinControl* control, HCURSOR cursor);
// How many native cursors have been made from registered cursor pictures, and how many times a
// realised control's widget has taken its cursor, since the program started.
std::size_t NativeCursorsMade();
std::size_t CursorsTaken();
// True when the control is realised as the given native widget (a void* to a QWidget).
bool RealisedAs(TWinControl* control, void* widget);
// A realised tree view: where the row with this text shows, as a client point of the control
// that SimulateClick takes (-1, -1 when no row has it), and what the widget shows as its
// current and selected rows ("current|selected", empty parts for none).
TPoint NativeTreeRow(TWinControl* tree, const AnsiString& text);
AnsiString NativeTreeSelection(TWinControl* tree);
// A realised form: the form whose window its window stays above (is transient for), or
// nullptr; whether it asks the window manager for a title bar; minimising it as the window
// manager's button does, and whether it is minimised.
// A text of Qt's own (its dialogs' labels) as the program shows it.
AnsiString QtText(const char* context, const char* source);
// True when a realised native control shows its text in its Font (family, size, style).
bool ShowsControlFont(TWinControl* control);
TCustomForm* WindowOwner(TCustomForm* form);
bool AsksForTitleBar(TCustomForm* form);
void MinimiseWindow(TCustomForm* form);
bool WindowMinimised(TCustomForm* form);

}  // namespace plat::qt
