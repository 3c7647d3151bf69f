// Pictures of windows and simulated user input, for tests and for looking at a window.
#pragma once

#include "platform/base/ansi_string.h"
#include "platform/ui/controls.h"

class TBitmap;

namespace plat {

// Draws the control's client area with everything in it (native widgets too), shown or not,
// into Bitmap (resized to the client area).
void DrawWindowImage(TWinControl* Window, TBitmap* Bitmap);
// The same, written as a PNG file; false when the file cannot be written.
bool SaveWindowImage(TWinControl* Window, const AnsiString& FileName);

// Real input through the window system's event path, as a user would give it: a press and a
// release of the left button at a client point of the control (a double click adds the second
// press as a double click), a key typed to the control that has the focus (VK code and the
// character it types, 0 for none). The control's window is made if it has none.
void SimulateClick(TControl* Control, int X, int Y);
void SimulateDoubleClick(TControl* Control, int X, int Y);
void SimulateMouse(TControl* Control, UINT Msg, int X, int Y);
void SimulateKey(TWinControl* Control, WORD Key, char Char, TShiftState Shift = {});
// Turns the mouse wheel over the control by Delta (120 a notch, positive away from the user).
void SimulateWheel(TControl* Control, int X, int Y, int Delta);

}  // namespace plat
