/*
 * Paints a caption on the parent's surface and, when auto-sizing, fits the bounds to the measured
 * text. Caption, font, wrapping and prefix changes pass through AdjustBounds, which measures with
 * the same DrawText flags that Paint uses, so line breaks agree. While the component is loading
 * AdjustBounds does nothing, and Loaded calls it afterwards.
 */
#include "platform/ui/label.h"

#include "platform/gdi/bitmap.h"
#include "platform/gdi/draw.h"

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetBounds(0, 0, 65, 17);
  SetParentColor(true);
}

void TLabel::SetAlignment(TAlignment Value) {
  if (Value == alignment_) return;
  alignment_ = Value;
  Invalidate();
}

void TLabel::SetLayout(TTextLayout Value) {
  if (Value == layout_) return;
  layout_ = Value;
  Invalidate();
}

void TLabel::SetWordWrap(bool Value) {
  if (Value == word_wrap_) return;
  word_wrap_ = Value;
  AdjustBounds();
  Invalidate();
}

void TLabel::SetTransparent(bool Value) {
  if (Value == transparent_) return;
  transparent_ = Value;
  Invalidate();
}

void TLabel::SetAutoSize(bool Value) {
  if (Value == auto_size_) return;
  auto_size_ = Value;
  AdjustBounds();
}

void TLabel::SetShowAccelChar(bool Value) {
  if (Value == show_accel_char_) return;
  show_accel_char_ = Value;
  AdjustBounds();
  Invalidate();
}

void TLabel::SetText(const AnsiString& Value) {
  if (Value == Text()) return;
  TGraphicControl::SetText(Value);
  AdjustBounds();
}

void TLabel::Loaded() {
  TGraphicControl::Loaded();
  AdjustBounds();
}

void TLabel::WndProc(TMessage& Message) {
  TGraphicControl::WndProc(Message);
  // The inherited handler runs first, so the font change has been dealt with before the text is
  // measured.
  if (Message.Msg == CM_FONTCHANGED) AdjustBounds();
}

UINT TLabel::DrawTextFlags() const {
  UINT flags = DT_EXPANDTABS;
  if (word_wrap_) flags |= DT_WORDBREAK;
  if (!show_accel_char_) flags |= DT_NOPREFIX;
  if (alignment_ == taCenter) flags |= DT_CENTER;
  if (alignment_ == taRightJustify) flags |= DT_RIGHT;
  return flags;
}

void TLabel::AdjustBounds() {
  if (!auto_size_ || ComponentState().Contains(csLoading)) return;
  // DT_CALCRECT only measures, so a 1 by 1 bitmap is enough to supply a canvas, and no painting
  // needs to be under way.
  TBitmap scratch;
  scratch.SetSize(1, 1);
  TCanvas* canvas = scratch.Canvas();
  canvas->Font()->Assign(Font());
  // An empty caption still measures one space, so the label keeps a line's height.
  AnsiString text = Caption();
  if (text.empty() || (show_accel_char_ && text == "&")) text += ' ';
  // With wrapping, the present width is where lines break; without it, a start of 0 is enough
  // because DrawText widens the rectangle to the text.
  TRect r = Rect(0, 0, word_wrap_ ? Width() : 0, 0);
  DrawText(canvas->Handle(), text, &r, DrawTextFlags() | DT_CALCRECT);
  int x = Left();
  // Keeps the right edge in place: Left 10 and Width 65 with a text 40 wide give x = 35, and the
  // edge stays at 75.
  if (alignment_ == taRightJustify) x = Left() + Width() - r.Right;
  SetBounds(x, Top(), r.Right, r.Bottom);
}

void TLabel::Paint() {
  TCanvas* canvas = Canvas();
  TRect r = ClientRect();
  if (!transparent_) {
    canvas->Brush()->SetColor(Color());
    canvas->Brush()->SetStyle(bsSolid);
    canvas->FillRect(r);
  }
  canvas->Brush()->SetStyle(bsClear);
  canvas->Font()->Assign(Font());
  AnsiString text = Caption();
  UINT flags = DrawTextFlags();
  if (layout_ != tlTop) {
    // Measuring overwrites its rectangle, so a copy is used and r keeps the full width for
    // horizontal alignment. A label 40 high with text 16 high moves down by 24 at the bottom, or
    // 12 when centred.
    TRect m = r;
    DrawText(canvas->Handle(), text.empty() ? AnsiString(" ") : text, &m, flags | DT_CALCRECT);
    int dy = layout_ == tlBottom ? r.Height() - m.Height() : (r.Height() - m.Height()) / 2;
    r.Top += dy;
  }
  HDC dc = canvas->Handle();
  if (!Enabled()) {
    // Disabled text: a light copy one pixel down and right, the shadow over it.
    TRect shifted = r;
    OffsetRect(&shifted, 1, 1);
    SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(clBtnHighlight)));
    DrawText(dc, text, &shifted, flags);
    SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(clBtnShadow)));
    DrawText(dc, text, &r, flags);
    return;
  }
  DrawText(dc, text, &r, flags);
}
