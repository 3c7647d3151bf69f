/*
 * Turns canvas calls into drawing on a device context, copying font, pen and brush settings into
 * it only when they have changed. A change to a tool clears its flag; RequireState, run before the
 * context is used, makes a missing context through CreateHandle and refreshes whatever is stale.
 * Drawing methods keep one order: Changing, RequireState, the drawing itself, Changed. Measuring
 * and reading methods leave out both notices.
 */
#include "platform/gdi/canvas.h"

#include "platform/base/exceptions.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/graphic.h"
#include "platform/qt/qt_gdi_canvas.h"
#include "platform/qt/qt_gdi_draw.h"
#include "platform/qt/qt_gdi_objects.h"

using namespace plat::gdi;

// The handlers only mark a tool as stale, so several changes in a row cost one refresh. Replacing
// a tool's OnChange cuts this link, and later changes to it would not reach the context.
TCanvas::TCanvas() {
  font_.OnChange = [this](TObject*) { font_valid_ = false; };
  pen_.OnChange = [this](TObject*) { pen_valid_ = false; };
  brush_.OnChange = [this](TObject*) { brush_valid_ = false; };
}

TCanvas::~TCanvas() = default;

// OnChanging runs because the caller may draw through the context; no OnChange follows.
HDC TCanvas::Handle() {
  Changing();
  RequireState();
  return handle_;
}

void TCanvas::SetHandle(HDC value) {
  if (value == handle_) return;
  handle_ = value;
  // A newly attached context holds none of this canvas's settings, so all three must be copied
  // again.
  font_valid_ = pen_valid_ = brush_valid_ = false;
}

void TCanvas::CreateHandle() {
  throw EInvalidOperation("Canvas does not allow drawing");
}

void TCanvas::Changing() {
  if (OnChanging) OnChanging(this);
}

void TCanvas::Changed() {
  if (OnChange) OnChange(this);
}

void TCanvas::RequireState() {
  if (handle_ == nullptr) {
    CreateHandle();
    // An override of CreateHandle can set handle_ directly, bypassing SetHandle, so the flags are
    // cleared here too.
    font_valid_ = pen_valid_ = brush_valid_ = false;
    if (handle_ == nullptr) throw EInvalidOperation("Canvas does not allow drawing");
  }
  HDC dc = handle_;
  if (!font_valid_) {
    dc->font.name = font_.Name();
    dc->font.height = font_.Height();
    dc->font.style = font_.Style().Bits();
    dc->font.pitch = font_.Pitch();
    // The mask drops the top byte that ColorToRGB leaves on special values: clDefault, 0x20000000,
    // becomes 0, which is black.
    dc->text_color = static_cast<COLORREF>(ColorToRGB(font_.Color())) & 0xFFFFFF;
    font_valid_ = true;
  }
  if (!pen_valid_) {
    dc->pen_color = static_cast<COLORREF>(ColorToRGB(pen_.Color())) & 0xFFFFFF;
    dc->pen_width = pen_.Width();
    dc->pen_style = pen_.Style();
    dc->pen_mode = pen_.Mode();
    pen_valid_ = true;
  }
  if (!brush_valid_) {
    COLORREF c = static_cast<COLORREF>(ColorToRGB(brush_.Color())) & 0xFFFFFF;
    dc->brush_color = c;
    dc->brush_clear = brush_.Style() == bsClear;
    // A solid brush is also the background of text and of colour-to-monochrome copies.
    if (brush_.Style() == bsSolid) {
      dc->bk_color = c;
      dc->bk_mode = OPAQUE;
    } else {
      // Any other style gets the inverted colour: a brush of 0x0000FF gives a background of
      // 0xFFFF00.
      dc->bk_color = ~c & 0xFFFFFF;
      dc->bk_mode = TRANSPARENT;
    }
    brush_valid_ = true;
  }
}

void TCanvas::SetPenPos(TPoint value) {
  pen_pos_ = value;
}

void TCanvas::MoveTo(int X, int Y) {
  pen_pos_ = Point(X, Y);
}

void TCanvas::LineTo(int X, int Y) {
  Changing();
  RequireState();
  // The line starts at the old pen position, so that is updated only afterwards.
  DrawLine(handle_, pen_pos_, Point(X, Y));
  pen_pos_ = Point(X, Y);
  Changed();
}

void TCanvas::Polyline(const std::vector<TPoint>& Points) {
  Changing();
  RequireState();
  DrawPolygon(handle_, Points, false);
  Changed();
}

void TCanvas::Polygon(const std::vector<TPoint>& Points) {
  Changing();
  RequireState();
  DrawPolygon(handle_, Points, true);
  Changed();
}

// The leading :: picks the free function; the plain name would find the member, which takes no
// context.
void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
  Changing();
  RequireState();
  ::Rectangle(handle_, X1, Y1, X2, Y2);
  Changed();
}

void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2) {
  Changing();
  RequireState();
  DrawEllipse(handle_, TRect{X1, Y1, X2, Y2});
  Changed();
}

void TCanvas::FillRect(const TRect& Rect) {
  Changing();
  RequireState();
  ::FillRect(handle_, &Rect, brush_.Handle());
  Changed();
}

void TCanvas::FrameRect(const TRect& Rect) {
  Changing();
  RequireState();
  ::FrameRect(handle_, &Rect, brush_.Handle());
  Changed();
}

void TCanvas::DrawFocusRect(const TRect& Rect) {
  Changing();
  RequireState();
  ::DrawFocusRect(handle_, &Rect);
  Changed();
}

void TCanvas::Draw(int X, int Y, TGraphic* Graphic) {
  // Nothing to draw means no notices and no demand for a context.
  if (Graphic == nullptr || Graphic->Empty()) return;
  Changing();
  RequireState();
  Graphic->Draw(this, Bounds(X, Y, Graphic->Width(), Graphic->Height()));
  Changed();
}

void TCanvas::StretchDraw(const TRect& Rect, TGraphic* Graphic) {
  if (Graphic == nullptr || Graphic->Empty()) return;
  Changing();
  RequireState();
  Graphic->Draw(this, Rect);
  Changed();
}

void TCanvas::CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source) {
  if (Canvas == nullptr) return;
  Changing();
  RequireState();
  // Handle also runs the source canvas's OnChanging, and raises if that canvas has no context and
  // cannot make one.
  HDC src = Canvas->Handle();
  StretchBlt(handle_, Dest.Left, Dest.Top, Dest.Width(), Dest.Height(), src, Source.Left,
             Source.Top, Source.Width(), Source.Height(), copy_mode_);
  Changed();
}

void TCanvas::BrushCopy(const TRect& Dest, TBitmap* Bitmap, const TRect& Source, TColor Color) {
  if (Bitmap == nullptr || Bitmap->Empty()) return;
  Changing();
  RequireState();
  const QImage& from = plat::qt::BitmapImageRef(Bitmap->Handle());
  // Clipping keeps the copy within the bitmap, and the destination below shrinks in proportion.
  QRect src = QRect(Source.Left, Source.Top, Source.Width(), Source.Height())
                  .intersected(QRect(0, 0, from.width(), from.height()));
  if (!src.isEmpty()) {
    // The piece with the key colour painted in the brush colour, then copied as it is.
    plat::BitmapObject piece;
    // The copy leaves the bitmap's own pixels untouched, and RGB32 gives one QRgb per pixel
    // whatever the source format.
    piece.image = from.copy(src).convertToFormat(QImage::Format_RGB32);
    // The top byte is masked off here and in the loop, so only red, green and blue decide a match.
    QRgb key = plat::ColorToPixel(Color) & 0xFFFFFF;
    QRgb brush = plat::ColorToPixel(brush_.Color());
    for (int y = 0; y < piece.image.height(); ++y) {
      auto* row = reinterpret_cast<QRgb*>(piece.image.scanLine(y));
      for (int x = 0; x < piece.image.width(); ++x) {
        if ((row[x] & 0xFFFFFF) == key) row[x] = brush;
      }
    }
    plat::DeviceContext src_dc;
    src_dc.image = &piece.image;
    // With Source.Left -10 and width 40, Dest.Left 100 and width 80, and a bitmap 64 wide, src
    // starts at 0 and is 30 wide; dx is 100 + 10 * 80 / 40 = 120 and dw is 60.
    int dx = Dest.Left + (src.left() - Source.Left) * Dest.Width() / std::max(1, Source.Width());
    int dy = Dest.Top + (src.top() - Source.Top) * Dest.Height() / std::max(1, Source.Height());
    int dw = src.width() * Dest.Width() / std::max(1, Source.Width());
    int dh = src.height() * Dest.Height() / std::max(1, Source.Height());
    Blit(handle_, dx, dy, dw, dh, &src_dc, 0, 0, src.width(), src.height(), SRCCOPY);
  }
  Changed();
}

void TCanvas::TextOut(int X, int Y, const AnsiString& Text) {
  Changing();
  RequireState();
  TextOutAt(handle_, X, Y, Text, nullptr);
  pen_pos_ = Point(X + TextExtentOf(handle_, Text).cx, Y);
  Changed();
}

void TCanvas::TextRect(const TRect& Rect, int X, int Y, const AnsiString& Text) {
  Changing();
  RequireState();
  // The mode must be put back by hand: brush_valid_ stays true, so RequireState would not restore
  // it.
  int mode = handle_->bk_mode;
  if (brush_.Style() != bsClear) {
    plat::gdi::FillDevice(handle_, ToDevice(handle_, Rect), plat::RefToPixel(handle_->bk_color));
  }
  handle_->bk_mode = TRANSPARENT;
  TextOutAt(handle_, X, Y, Text, &Rect);
  handle_->bk_mode = mode;
  Changed();
}

int TCanvas::TextWidth(const AnsiString& Text) {
  return TextExtent(Text).cx;
}

int TCanvas::TextHeight(const AnsiString& Text) {
  return TextExtent(Text).cy;
}

TSize TCanvas::TextExtent(const AnsiString& Text) {
  RequireState();
  return TextExtentOf(handle_, Text);
}

TColor TCanvas::Pixels(int X, int Y) {
  RequireState();
  // A result of -1 must be tested before ColorToRGB, which would take it for a system colour and
  // return 0.
  return static_cast<TColor>(GetPixel(handle_, X, Y));
}

void TCanvas::SetPixels(int X, int Y, TColor Value) {
  Changing();
  RequireState();
  SetPixel(handle_, X, Y, static_cast<COLORREF>(ColorToRGB(Value)) & 0xFFFFFF);
  Changed();
}

TRect TCanvas::ClipRect() {
  RequireState();
  TRect r;
  GetClipBox(handle_, &r);
  return r;
}

namespace plat::qt {

// The caller deletes the canvas and keeps ownership of dc.
TCanvas* CreateCanvas(HDC dc) {
  auto* c = new TCanvas;
  c->SetHandle(dc);
  return c;
}

}  // namespace plat::qt
