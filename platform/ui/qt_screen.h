// Private to platform/: what the screen object asks of the backend.
#pragma once

#include "platform/gdi/win_types.h"

namespace plat {

// The primary screen's size in pixels (x by y).
TPoint PrimaryScreenSize();
// The cursor table or the screen's cursor changed: the realised widgets take their cursors
// again.
void CursorsChanged();
// The default arrow, which the screen gives for an index nobody registered. It belongs to the
// backend: nobody destroys it.
HCURSOR DefaultCursor();

}  // namespace plat
