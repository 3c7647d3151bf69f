// Temporary: entry points that are not written yet.
#include "platform/base/exceptions.h"
#include "platform/gdi/gdi.h"
#include "platform/qt/qt_gdi_canvas.h"
#include "platform/qt/qt_gdi_objects.h"

namespace {
// Raises EInvalidOperation, so Assign, Draw, LoadFromStream and SaveToStream of TMetafile do not
// return to their caller.
[[noreturn]] void NotYet() { throw EInvalidOperation("not yet"); }
}  // namespace

void TMetafile::Assign(TPersistent*) { NotYet(); }
// Stores the value without calling Changed, so no OnChange fires from here.
void TMetafile::SetWidth(int value) { width_ = value; }
void TMetafile::SetHeight(int value) { height_ = value; }
int TMetafile::MMWidth() const { return 0; }
int TMetafile::MMHeight() const { return 0; }
void TMetafile::Draw(TCanvas*, const TRect&) { NotYet(); }
void TMetafile::LoadFromStream(TStream*) { NotYet(); }
void TMetafile::SaveToStream(TStream*) { NotYet(); }

namespace plat::qt {
}  // namespace plat::qt
