// Private to platform/: what the screen object asks of the backend.
#pragma once

#include "platform/gdi/win_types.h"

namespace plat {

// The primary screen's size in pixels (x by y).
TPoint PrimaryScreenSize();
// The cursor registered under an index changed: the realised controls that show that index take
// it again (no other control hears of it).
void CursorChanged(int index);
// The screen's own cursor, which overrides every control's, changed: every realised control takes
// its cursor again.
void CursorsChanged();
// The screen goes with the cursors it owns: the native cursors made from them go too.
void ForgetCursors();
// The default arrow, which the screen gives for an index nobody registered. It belongs to the
// backend: nobody destroys it.
HCURSOR DefaultCursor();

}  // namespace plat
