// Private to platform/, for tests of a realised window: what its widgets really show, without
// Qt types.
#pragma once

#include <cstddef>

#include "platform/gdi/win_types.h"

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

}  // namespace plat::qt
