/*
 * Holds the state of the font, pen and brush and reports changes to it. A setter returns early
 * when the value is already set; otherwise it stores the value and calls Changed, which fires
 * OnChange. Assign copies the fields directly instead of through the setters, so a whole copy
 * gives one notification, and it leaves foreign source types to the base class. A font stores its
 * height and derives the point size from that and its resolution.
 */
#include "platform/gdi/graphics_objects.h"

#include "platform/gdi/draw.h"
#include "platform/qt/qt_gdi_objects.h"

void TGraphicsObject::Changed() {
  if (OnChange) OnChange(this);
}

TFont::TFont()
    : name_("MS Sans Serif"),
      height_(-11),
      color_(clWindowText),
      pitch_(fpDefault),
      charset_(DEFAULT_CHARSET),
      pixels_per_inch_(96) {}

// The target keeps its own resolution. Height -11 at 96 per inch is 8 points, which becomes -67 on
// a font at 600 per inch.
void TFont::Assign(TPersistent* Source) {
  if (auto* f = dynamic_cast<TFont*>(Source)) {
    if (f == this) return;
    name_ = f->name_;
    // The size in points carries over; the pixel height follows this font's resolution.
    height_ = pixels_per_inch_ == f->pixels_per_inch_ ? f->height_
                                                      : -MulDiv(f->Size(), pixels_per_inch_, 72);
    style_ = f->style_;
    color_ = f->color_;
    pitch_ = f->pitch_;
    charset_ = f->charset_;
    Changed();
    return;
  }
  TGraphicsObject::Assign(Source);
}

void TFont::SetName(const AnsiString& value) {
  if (value.empty() || value == name_) return;
  name_ = value;
  Changed();
}

// Rounds to whole points: height -11 at 96 per inch is 8.25, so 8. A positive height gives a
// negative size.
int TFont::Size() const {
  return -MulDiv(height_, 72, pixels_per_inch_);
}

void TFont::SetSize(int value) {
  SetHeight(-MulDiv(value, pixels_per_inch_, 72));
}

void TFont::SetHeight(int value) {
  if (value == height_) return;
  height_ = value;
  Changed();
}

void TFont::SetStyle(TFontStyles value) {
  if (value == style_) return;
  style_ = value;
  Changed();
}

void TFont::SetColor(TColor value) {
  if (value == color_) return;
  color_ = value;
  Changed();
}

void TFont::SetPitch(TFontPitch value) {
  if (value == pitch_) return;
  pitch_ = value;
  Changed();
}

void TFont::SetCharset(TFontCharset value) {
  if (value == charset_) return;
  charset_ = value;
  Changed();
}

void TFont::SetPixelsPerInch(int value) {
  if (value <= 0 || value == pixels_per_inch_) return;
  // Must be read before the resolution changes, because Size() converts with pixels_per_inch_.
  int size = Size();
  pixels_per_inch_ = value;
  height_ = -MulDiv(size, pixels_per_inch_, 72);
  Changed();
}

void TPen::Assign(TPersistent* Source) {
  if (auto* p = dynamic_cast<TPen*>(Source)) {
    if (p == this) return;
    color_ = p->color_;
    width_ = p->width_;
    style_ = p->style_;
    mode_ = p->mode_;
    Changed();
    return;
  }
  TGraphicsObject::Assign(Source);
}

void TPen::SetColor(TColor value) {
  if (value == color_) return;
  color_ = value;
  Changed();
}

void TPen::SetWidth(int value) {
  if (value < 0 || value == width_) return;
  width_ = value;
  Changed();
}

void TPen::SetStyle(TPenStyle value) {
  if (value == style_) return;
  style_ = value;
  Changed();
}

void TPen::SetMode(TPenMode value) {
  if (value == mode_) return;
  mode_ = value;
  Changed();
}

TBrush::TBrush() = default;

TBrush::~TBrush() {
  delete handle_;
}

// handle_ is not copied, since each brush deletes its own in the destructor.
void TBrush::Assign(TPersistent* Source) {
  if (auto* b = dynamic_cast<TBrush*>(Source)) {
    if (b == this) return;
    color_ = b->color_;
    style_ = b->style_;
    Changed();
    return;
  }
  TGraphicsObject::Assign(Source);
}

void TBrush::SetColor(TColor value) {
  // A clear brush goes on even with an unchanged colour, because it still has to turn solid.
  if (value == color_ && style_ != bsClear) return;
  color_ = value;
  if (style_ == bsClear) style_ = bsSolid;
  Changed();
}

void TBrush::SetStyle(TBrushStyle value) {
  if (value == style_) return;
  style_ = value;
  Changed();
}

// Creates the object once and refreshes it on each call. A later change of colour or style reaches
// a handle already given out only when Handle() is called again.
HBRUSH TBrush::Handle() {
  if (handle_ == nullptr) handle_ = new plat::BrushObject;
  handle_->color = static_cast<COLORREF>(ColorToRGB(color_)) & 0xFFFFFF;
  handle_->clear = style_ == bsClear;
  return handle_;
}
