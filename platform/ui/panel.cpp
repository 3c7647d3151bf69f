/*
 * Draws a panel as nested rings and keeps its client area in step with them. Setters that change
 * the rings or the outer line store the value, then call Realign and Invalidate. Paint works
 * inward from the client rectangle, fills what is left and writes the caption. AdjustClientRect
 * computes the matching inset, while FrameWidth and PaintFrame deal with the line outside the
 * client area.
 */
#include "platform/ui/panel.h"

#include "platform/gdi/draw.h"

namespace {

// Draws Width rings of lines inside Rect, light on the top and left, dark on the bottom and
// right, and shrinks Rect by them.
void Frame3D(TCanvas* canvas, TRect& rect, TColor top_left, TColor bottom_right, int width) {
  // Each pass draws one ring and moves in by one pixel, stopping early once the rectangle is used
  // up. The light strips end one pixel short, which leaves the top right and bottom left corners
  // to the dark strips.
  for (int i = 0; i < width && rect.Width() > 0 && rect.Height() > 0; ++i) {
    canvas->Brush()->SetColor(top_left);
    canvas->FillRect(Rect(rect.Left, rect.Top, rect.Right - 1, rect.Top + 1));
    canvas->FillRect(Rect(rect.Left, rect.Top, rect.Left + 1, rect.Bottom - 1));
    canvas->Brush()->SetColor(bottom_right);
    canvas->FillRect(Rect(rect.Right - 1, rect.Top, rect.Right, rect.Bottom));
    canvas->FillRect(Rect(rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom));
    InflateRect(&rect, -1, -1);
  }
}

void BevelColors(TBevelCut cut, TColor& top_left, TColor& bottom_right) {
  top_left = cut == bvLowered ? clBtnShadow : clBtnHighlight;
  bottom_right = cut == bvLowered ? clBtnHighlight : clBtnShadow;
}

}  // namespace

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) {
  SetBounds(0, 0, 185, 41);
  SetColor(clBtnFace);
  SetTabStop(false);
}

void TCustomPanel::SetBevelInner(TBevelCut Value) {
  if (Value == bevel_inner_) return;
  bevel_inner_ = Value;
  Realign();
  Invalidate();
}

void TCustomPanel::SetBevelOuter(TBevelCut Value) {
  if (Value == bevel_outer_) return;
  bevel_outer_ = Value;
  Realign();
  Invalidate();
}

void TCustomPanel::SetBevelWidth(TBevelWidth Value) {
  if (Value < 1) Value = 1;
  if (Value == bevel_width_) return;
  bevel_width_ = Value;
  Realign();
  Invalidate();
}

void TCustomPanel::SetBorderWidth(int Value) {
  if (Value < 0) Value = 0;
  if (Value == border_width_) return;
  border_width_ = Value;
  Realign();
  Invalidate();
}

void TCustomPanel::SetBorderStyle(TBorderStyle Value) {
  if (Value == border_style_) return;
  border_style_ = Value;
  Realign();
  Invalidate();
}

void TCustomPanel::SetAlignment(TAlignment Value) {
  if (Value == alignment_) return;
  alignment_ = Value;
  // Alignment moves only the caption, not the client area, so Realign is not needed.
  Invalidate();
}

int TCustomPanel::FrameWidth() const {
  if (border_style_ != bsSingle) return 0;
  // Must equal the thickness PaintFrame draws: two lines for the sunken edge, one for the flat
  // frame.
  return Ctl3D() ? 2 : 1;
}

void TCustomPanel::AdjustClientRect(TRect& Rect) const {
  int inset = border_width_;
  // Must add up to Paint's rings: with both bevels at width 2 and a border of 3, the inset is 3 +
  // 2 + 2 = 7 on each side.
  if (bevel_outer_ != bvNone) inset += bevel_width_;
  if (bevel_inner_ != bvNone) inset += bevel_width_;
  InflateRect(&Rect, -inset, -inset);
}

void TCustomPanel::PaintFrame() {
  if (border_style_ != bsSingle) return;
  TRect r = Rect(0, 0, Width(), Height());
  if (Ctl3D()) {
    DrawEdge(Canvas()->Handle(), &r, EDGE_SUNKEN, BF_RECT);
  } else {
    Canvas()->Brush()->SetColor(clWindowFrame);
    Canvas()->FrameRect(r);
  }
}

void TCustomPanel::Paint() {
  TCanvas* canvas = Canvas();
  TRect r = ClientRect();
  TColor light, dark;
  if (bevel_outer_ != bvNone) {
    BevelColors(bevel_outer_, light, dark);
    Frame3D(canvas, r, light, dark, bevel_width_);
  }
  Frame3D(canvas, r, Color(), Color(), border_width_);
  if (bevel_inner_ != bvNone) {
    BevelColors(bevel_inner_, light, dark);
    Frame3D(canvas, r, light, dark, bevel_width_);
  }
  canvas->Brush()->SetColor(Color());
  canvas->FillRect(r);
  if (Caption().empty()) return;
  canvas->Brush()->SetStyle(bsClear);
  canvas->Font()->Assign(Font());
  int h = canvas->TextHeight("W");
  // With Top 1, Bottom 40 and a text height of 13, Top becomes (41 - 13) / 2 = 14 and Bottom 27.
  r.Top = (r.Bottom + r.Top - h) / 2;
  r.Bottom = r.Top + h;
  UINT align = alignment_ == taLeftJustify    ? DT_LEFT
               : alignment_ == taRightJustify ? DT_RIGHT
                                              : DT_CENTER;
  DrawText(canvas->Handle(), Caption(), &r, DT_EXPANDTABS | DT_VCENTER | DT_SINGLELINE | align);
}
