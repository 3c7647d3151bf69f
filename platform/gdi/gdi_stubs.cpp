// Temporary: entry points that are not written yet.
#include "platform/base/exceptions.h"
#include "platform/gdi/gdi.h"
#include "platform/qt/qt_gdi_canvas.h"
#include "platform/qt/qt_gdi_objects.h"

namespace {
[[noreturn]] void NotYet() { throw EInvalidOperation("not yet"); }
}  // namespace

TIcon::TIcon() = default;
TIcon::~TIcon() { delete handle_; }
void TIcon::Assign(TPersistent*) { NotYet(); }
bool TIcon::Empty() const { return handle_ == nullptr; }
int TIcon::Width() const { return 0; }
int TIcon::Height() const { return 0; }
void TIcon::SetWidth(int) {}
void TIcon::SetHeight(int) {}
void TIcon::Draw(TCanvas*, const TRect&) { NotYet(); }
void TIcon::LoadFromStream(TStream*) { NotYet(); }
void TIcon::SaveToStream(TStream*) { NotYet(); }

TPNGImage::TPNGImage() = default;
TPNGImage::~TPNGImage() { delete image_; }
void TPNGImage::Assign(TPersistent*) { NotYet(); }
bool TPNGImage::Empty() const { return image_ == nullptr; }
int TPNGImage::Width() const { return 0; }
int TPNGImage::Height() const { return 0; }
void TPNGImage::SetWidth(int) {}
void TPNGImage::SetHeight(int) {}
bool TPNGImage::Transparent() const { return false; }
void TPNGImage::Draw(TCanvas*, const TRect&) { NotYet(); }
void TPNGImage::LoadFromStream(TStream*) { NotYet(); }
void TPNGImage::SaveToStream(TStream*) { NotYet(); }

void TMetafile::Assign(TPersistent*) { NotYet(); }
void TMetafile::SetWidth(int value) { width_ = value; }
void TMetafile::SetHeight(int value) { height_ = value; }
int TMetafile::MMWidth() const { return 0; }
int TMetafile::MMHeight() const { return 0; }
void TMetafile::Draw(TCanvas*, const TRect&) { NotYet(); }
void TMetafile::LoadFromStream(TStream*) { NotYet(); }
void TMetafile::SaveToStream(TStream*) { NotYet(); }

TImageList::TImageList(int, int) : handle_(new plat::ImageListObject) {}
TImageList::~TImageList() { delete handle_; }
int TImageList::Width() const { return handle_->width; }
int TImageList::Height() const { return handle_->height; }
int TImageList::Count() const { return static_cast<int>(handle_->cells.size()); }
int TImageList::Add(TBitmap*, TBitmap*) { NotYet(); }
int TImageList::AddMasked(TBitmap*, TColor) { NotYet(); }
void TImageList::Replace(int, TBitmap*, TBitmap*) { NotYet(); }
void TImageList::ReplaceMasked(int, TBitmap*, TColor) { NotYet(); }
void TImageList::Draw(TCanvas*, int, int, int) { NotYet(); }
BOOL ImageList_DrawEx(HIMAGELIST, int, HDC, int, int, int, int, COLORREF, COLORREF, UINT) {
  NotYet();
}
int ImageList_GetImageCount(HIMAGELIST himl) {
  return himl ? static_cast<int>(himl->cells.size()) : 0;
}

HCURSOR LoadCursorA(HINSTANCE, const char*) { return nullptr; }
BOOL DestroyCursor(HCURSOR c) {
  delete c;
  return TRUE;
}
BOOL DestroyIcon(HICON c) {
  delete c;
  return TRUE;
}

namespace plat::qt {
const QImage& CursorImage(HCURSOR) { NotYet(); }
TPoint CursorHotSpot(HCURSOR) { NotYet(); }
}  // namespace plat::qt
