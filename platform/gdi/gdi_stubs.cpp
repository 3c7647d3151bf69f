// Temporary: entry points that are not written yet.
#include "platform/base/exceptions.h"
#include "platform/gdi/gdi.h"
#include "platform/qt/qt_gdi_canvas.h"
#include "platform/qt/qt_gdi_objects.h"

namespace {
[[noreturn]] void NotYet() { throw EInvalidOperation("not yet"); }
}  // namespace

plat::DeviceContext::~DeviceContext() = default;
QRect plat::DeviceContext::DeviceBounds() const { return QRect(); }

TCanvas::TCanvas() = default;
TCanvas::~TCanvas() = default;
HDC TCanvas::Handle() { NotYet(); }
void TCanvas::SetHandle(HDC value) { handle_ = value; }
void TCanvas::SetPenPos(TPoint value) { pen_pos_ = value; }
void TCanvas::MoveTo(int X, int Y) { pen_pos_ = Point(X, Y); }
void TCanvas::LineTo(int, int) { NotYet(); }
void TCanvas::Polyline(const std::vector<TPoint>&) { NotYet(); }
void TCanvas::Polygon(const std::vector<TPoint>&) { NotYet(); }
void TCanvas::Rectangle(int, int, int, int) { NotYet(); }
void TCanvas::Ellipse(int, int, int, int) { NotYet(); }
void TCanvas::FillRect(const TRect&) { NotYet(); }
void TCanvas::FrameRect(const TRect&) { NotYet(); }
void TCanvas::DrawFocusRect(const TRect&) { NotYet(); }
void TCanvas::Draw(int, int, TGraphic*) { NotYet(); }
void TCanvas::StretchDraw(const TRect&, TGraphic*) { NotYet(); }
void TCanvas::CopyRect(const TRect&, TCanvas*, const TRect&) { NotYet(); }
void TCanvas::BrushCopy(const TRect&, TBitmap*, const TRect&, TColor) { NotYet(); }
void TCanvas::TextOut(int, int, const AnsiString&) { NotYet(); }
void TCanvas::TextRect(const TRect&, int, int, const AnsiString&) { NotYet(); }
int TCanvas::TextWidth(const AnsiString&) { NotYet(); }
int TCanvas::TextHeight(const AnsiString&) { NotYet(); }
TSize TCanvas::TextExtent(const AnsiString&) { NotYet(); }
TColor TCanvas::Pixels(int, int) { NotYet(); }
void TCanvas::SetPixels(int, int, TColor) { NotYet(); }
TRect TCanvas::ClipRect() { NotYet(); }
void TCanvas::CreateHandle() { NotYet(); }
void TCanvas::Changing() {}
void TCanvas::Changed() {}
void TCanvas::RequireState() {}

void TGraphic::SetTransparent(bool value) { transparent_ = value; }
void TGraphic::SetModified(bool value) { modified_ = value; }
void TGraphic::LoadFromFile(const AnsiString&) { NotYet(); }
void TGraphic::SaveToFile(const AnsiString&) { NotYet(); }
void TGraphic::Changed() {
  if (OnChange) OnChange(this);
}

TPicture::TPicture() = default;
TPicture::~TPicture() { delete graphic_; }
void TPicture::SetGraphic(TGraphic*) { NotYet(); }
TBitmap* TPicture::Bitmap() { NotYet(); }
void TPicture::SetBitmap(TBitmap*) { NotYet(); }
TIcon* TPicture::Icon() { NotYet(); }
void TPicture::SetIcon(TIcon*) { NotYet(); }
TMetafile* TPicture::Metafile() { NotYet(); }
void TPicture::SetMetafile(TMetafile*) { NotYet(); }
int TPicture::Width() const { return graphic_ ? graphic_->Width() : 0; }
int TPicture::Height() const { return graphic_ ? graphic_->Height() : 0; }
void TPicture::LoadFromFile(const AnsiString&) { NotYet(); }
void TPicture::SaveToFile(const AnsiString&) { NotYet(); }
void TPicture::Assign(TPersistent*) { NotYet(); }
void TPicture::RegisterFileFormat(const AnsiString&, const AnsiString&, TGraphicClass) {}
void TPicture::UnregisterFileFormat(const AnsiString&) {}
TGraphic* TPicture::CreateGraphicByClassName(const AnsiString&) { return nullptr; }
void TPicture::AssignTo(TPersistent*) { NotYet(); }
void TPicture::Changed() {
  if (OnChange) OnChange(this);
}
void TPicture::Take(TGraphic*) {}

TBitmap::TBitmap() : object_(new plat::BitmapObject) {}
TBitmap::~TBitmap() {
  delete canvas_;
  delete object_;
  delete palette_;
}
void TBitmap::Assign(TPersistent*) { NotYet(); }
bool TBitmap::Empty() const { return object_->Width() == 0 || object_->Height() == 0; }
int TBitmap::Width() const { return object_->Width(); }
int TBitmap::Height() const { return object_->Height(); }
void TBitmap::SetWidth(int) { NotYet(); }
void TBitmap::SetHeight(int) { NotYet(); }
void TBitmap::SetSize(int, int) { NotYet(); }
TPixelFormat TBitmap::PixelFormat() const { return object_->format; }
void TBitmap::SetPixelFormat(TPixelFormat) { NotYet(); }
bool TBitmap::Monochrome() const { return object_->Monochrome(); }
void TBitmap::SetMonochrome(bool) { NotYet(); }
std::vector<RGBQUAD> TBitmap::ColorTable() const { return object_->colors; }
void TBitmap::SetColorTable(const std::vector<RGBQUAD>&) { NotYet(); }
HPALETTE TBitmap::Palette() { return nullptr; }
void TBitmap::SetPalette(HPALETTE) {}
HPALETTE TBitmap::ReleasePalette() { return nullptr; }
HBITMAP TBitmap::Handle() const { return Empty() ? nullptr : object_; }
void TBitmap::SetHandle(HBITMAP) { NotYet(); }
HBITMAP TBitmap::ReleaseHandle() { NotYet(); }
bool TBitmap::HandleAllocated() const { return !Empty(); }
TCanvas* TBitmap::Canvas() { NotYet(); }
TColor TBitmap::TransparentColor() { NotYet(); }
void TBitmap::SetTransparentColor(TColor value) { transparent_color_ = value; }
void TBitmap::SetTransparentMode(TTransparentMode value) { transparent_mode_ = value; }
void TBitmap::Dormant() {}
void TBitmap::Draw(TCanvas*, const TRect&) { NotYet(); }
void TBitmap::LoadFromStream(TStream*) { NotYet(); }
void TBitmap::SaveToStream(TStream*) { NotYet(); }
void TBitmap::LoadFromResourceName(HINSTANCE, const AnsiString&) { NotYet(); }
void TBitmap::SaveToClipboardFormat(WORD&, THandle&, HPALETTE&) { NotYet(); }
void TBitmap::Changed() { TGraphic::Changed(); }
void TBitmap::ReplaceObject(HBITMAP) {}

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

int DrawText(HDC, const char*, int, TRect*, UINT) { NotYet(); }
BOOL DrawEdge(HDC, TRect*, UINT, UINT) { NotYet(); }
BOOL DrawFocusRect(HDC, const TRect*) { NotYet(); }
BOOL Rectangle(HDC, int, int, int, int) { NotYet(); }
int FillRect(HDC, const TRect*, HBRUSH) { NotYet(); }
int FrameRect(HDC, const TRect*, HBRUSH) { NotYet(); }
BOOL BitBlt(HDC, int, int, int, int, HDC, int, int, DWORD) { NotYet(); }
BOOL StretchBlt(HDC, int, int, int, int, HDC, int, int, int, int, DWORD) { NotYet(); }
BOOL PatBlt(HDC, int, int, int, int, DWORD) { NotYet(); }
COLORREF SetTextColor(HDC, COLORREF) { NotYet(); }
COLORREF GetTextColor(HDC) { NotYet(); }
COLORREF SetBkColor(HDC, COLORREF) { NotYet(); }
COLORREF GetBkColor(HDC) { NotYet(); }
int SetBkMode(HDC, int) { NotYet(); }
int GetBkMode(HDC) { NotYet(); }
COLORREF GetPixel(HDC, int, int) { NotYet(); }
COLORREF SetPixel(HDC, int, int, COLORREF) { NotYet(); }
int GetClipBox(HDC, TRect*) { NotYet(); }
HDC CreateCompatibleDC(HDC) { NotYet(); }
BOOL DeleteDC(HDC dc) {
  delete dc;
  return TRUE;
}
HGDIOBJ SelectObject(HDC, HGDIOBJ) { NotYet(); }
BOOL DeleteObject(HGDIOBJ object) {
  delete object;
  return TRUE;
}
HBRUSH CreateSolidBrush(COLORREF color) {
  auto* b = new plat::BrushObject;
  b->color = color;
  return b;
}
int StretchDIBits(HDC, int, int, int, int, int, int, int, int, const void*, const BITMAPINFO*,
                  UINT, DWORD) {
  NotYet();
}
void GetDIBSizes(HBITMAP, unsigned int&, unsigned int&) { NotYet(); }
bool GetDIB(HBITMAP, HPALETTE, void*, void*) { NotYet(); }
HBITMAP LoadBitmapA(HINSTANCE, const char*) { return nullptr; }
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
HDC CreateImageDC(QImage*) { NotYet(); }
HDC CreatePainterDC(QPainter*) { NotYet(); }
TCanvas* CreateCanvas(HDC dc) {
  auto* c = new TCanvas;
  c->SetHandle(dc);
  return c;
}
void SetDCOrigin(HDC, int, int) { NotYet(); }
void SetDCClip(HDC, const TRect&) { NotYet(); }
void ClearDCClip(HDC) { NotYet(); }
QImage BitmapImage(TBitmap*) { NotYet(); }
const QImage& BitmapImageRef(HBITMAP) { NotYet(); }
HBITMAP CreateBitmapFromImage(const QImage&) { NotYet(); }
const QImage& CursorImage(HCURSOR) { NotYet(); }
TPoint CursorHotSpot(HCURSOR) { NotYet(); }
}  // namespace plat::qt
