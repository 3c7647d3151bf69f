/*
 * Draws an owner-drawn push button and keeps its kind preset in step with its properties. A
 * drawing request reaches WndProc as CN_DRAWITEM and goes to PaintButton, which attaches
 * ItemCanvas to the request's context, records the pressed state in down_ and picks PaintSkin or
 * PaintClassic. Changes to the skin settings or the glyph come back through OnChange callbacks
 * that only invalidate, so the drawing itself waits for the next request. SetKind applies a
 * preset, and GetKind later checks whether the properties still match it.
 */
#include "controls/button/ColorButton.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/gdi/gdi.h"
#include "platform/ui/application.h"
#include "platform/ui/forms.h"
#include "platform/ui/published.h"

namespace {

// BW / PW x W with the division first, in extended precision, rounded to the nearest with a
// half going to the even neighbour (the default rounding mode).
int CornerPart(int border, int picture_side, int button_side) {
  // Guards the division below; the 1 returned here lies under SkinCornerSize's floor of 3, so it
  // never decides the corner size.
  if (picture_side == 0) return 1;
  const long double part = static_cast<long double>(border) /
                           static_cast<long double>(picture_side) *
                           static_cast<long double>(button_side);
  // A border of 1 on a picture side of 2 and a button side of 5 gives 2.5, which becomes 2, not 3.
  return static_cast<int>(std::nearbyint(part));
}

bool HoldsGraphic(TPicture* picture) {
  return picture != nullptr && picture->Graphic() != nullptr;
}

// Detaches the item canvas from the request's context however painting ends, so that it never
// keeps a context that its owner has released.
class CanvasAttachment {
 public:
  CanvasAttachment(TCanvas* canvas, HDC dc) : canvas_(canvas) { canvas_->SetHandle(dc); }
  ~CanvasAttachment() { canvas_->SetHandle(nullptr); }
  // A copy would detach the canvas at its own destruction while the original is still painting.
  CanvasAttachment(const CanvasAttachment&) = delete;
  CanvasAttachment& operator=(const CanvasAttachment&) = delete;

 private:
  TCanvas* canvas_;
};

}  // namespace

// Taking the larger part for both directions keeps the corner pieces square. A border of 3 in a 30
// by 30 picture on a 112 by 24 button gives 11.2, so 11, across and 2.4, so 2, down; the corner is
// 11.
int SkinCornerSize(int BW, int PW, int PH, int W, int H) {
  const int corner = std::max(CornerPart(BW, PW, W), CornerPart(BW, PH, H));
  return corner < 3 ? 3 : corner;
}

// The button owns all three helpers until its destructor. The callbacks capture the raw this
// pointer, so the skin settings and the glyph must not outlive the button.
TColorBitBtn::TColorBitBtn(TComponent* AOwner) : TButton(AOwner) {
  BitmapButton = new TBitmapButton;
  BitmapButton->OnChange = [this](TObject* sender) { SkinChanged(sender); };
  ButtonGlyph = new TButtonGlyph;
  ButtonGlyph->OnChange = [this](TObject* sender) { GlyphUpdated(sender); };
  ItemCanvas = new TCanvas;
}

// ButtonGlyph is deleted and nulled first because PaintButton tests it: a drawing request handled
// after that returns before it touches the skin settings or the canvas.
TColorBitBtn::~TColorBitBtn() {
  delete ButtonGlyph;
  ButtonGlyph = nullptr;
  delete BitmapButton;
  BitmapButton = nullptr;
  delete ItemCanvas;
  ItemCanvas = nullptr;
}

// Builds the glyph image for the current state ahead of the first paint. StateImage keeps the
// index it returns, so the result can be ignored here; without a picture it does nothing.
void TColorBitBtn::AfterHandleCreated() {
  const TGlyphState state = Enabled() ? gsUp : gsDisabled;
  TButton::AfterHandleCreated();
  ButtonGlyph->StateImage(state, face_color_);
}

void TColorBitBtn::AdjustWindowStyle(TCreateParams& Params) {
  TButton::AdjustWindowStyle(Params);
  // BS_OWNERDRAW (0x0B) already contains the bit of BS_DEFPUSHBUTTON (0x01), so the OR yields
  // owner draw from a plain or a default push button alike.
  Params.Style |= BS_OWNERDRAW;
}

void TColorBitBtn::SetActiveLook(bool Value) {
  // The inherited look would switch the window to a standard push-button style; this button
  // keeps drawing itself.
  if (Value != ActiveLook) {
    ActiveLook = Value;
    Repaint();
  }
}

// The search starts at the button itself, so its own HelpContext wins over a parent's. When help
// is opened or the form is closed, the inherited Click is skipped; with no context or no form,
// control falls through to it.
void TColorBitBtn::Click() {
  if (kind_ == bkHelp) {
    for (TControl* control = this; control != nullptr; control = control->Parent()) {
      if (control->HelpContext() != 0) {
        Application->HelpContext(control->HelpContext());
        return;
      }
    }
  } else if (kind_ == bkClose) {
    if (TCustomForm* form = GetParentForm(this)) {
      form->Close();
      return;
    }
  }
  TButton::Click();
}

// The enabled and font handlers pass their message on to the inherited WndProc themselves. The
// double click, drawing and measuring cases end here and never reach it directly.
void TColorBitBtn::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_LBUTTONDBLCLK:
      DoubleClickAsPress(Message);
      return;
    case CM_ENABLEDCHANGED:
      EnabledChanged(Message);
      return;
    case CM_FONTCHANGED:
      FontChanged(Message);
      return;
    case CN_DRAWITEM:
      HandleDrawItem(Message);
      return;
    case CN_MEASUREITEM:
      MeasureItem(Message);
      return;
    default:
      TButton::WndProc(Message);
  }
}

void TColorBitBtn::DoubleClickAsPress(TMessage& Message) {
  // The second click of a double click is a new press, so two quick clicks give two clicks.
  Perform(WM_LBUTTONDOWN, Message.WParam, Message.LParam);
}

// The inherited handling comes first, then the repaint, since PaintButton asks Enabled() afresh
// for the state to draw.
void TColorBitBtn::EnabledChanged(TMessage& Message) {
  TButton::WndProc(Message);
  Invalidate();
}

void TColorBitBtn::FontChanged(TMessage& Message) {
  TButton::WndProc(Message);
  Invalidate();
}

void TColorBitBtn::HandleDrawItem(TMessage& Message) {
  // LParam points to a structure that belongs to the sender of the message, so it is used only
  // during this call and not stored.
  PaintButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(Message.LParam));
}

void TColorBitBtn::MeasureItem(TMessage& Message) {
  auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
  measure->itemWidth = static_cast<UINT>(Width());
  measure->itemHeight = static_cast<UINT>(Height());
}

HPALETTE TColorBitBtn::GlyphPalette() {
  return GetGlyph()->Palette();
}

void TColorBitBtn::SkinChanged(TObject*) {
  Invalidate();
}

void TColorBitBtn::GlyphUpdated(TObject*) {
  Invalidate();
}

// Disabled takes precedence over pressed when the state is chosen. The skin path is taken only if
// bitmaps are switched on and the released picture holds a graphic; otherwise the classic face is
// drawn. Focus and state go to PaintClassic only, while PaintSkin relies on down_ and ActiveLook.
void TColorBitBtn::PaintButton(const DRAWITEMSTRUCT& DrawItem) {
  if (ButtonGlyph == nullptr) return;  // being destroyed
  CanvasAttachment attachment(ItemCanvas, DrawItem.hDC);
  down_ = (DrawItem.itemState & ODS_SELECTED) != 0;
  const bool focus = (DrawItem.itemState & ODS_FOCUS) != 0;
  const TGlyphState state = !Enabled() ? gsDisabled : down_ ? gsDown : gsUp;

  TPicture* up = BitmapButton->ImageUp();
  if (BitmapButton->UseBitmaps() && HoldsGraphic(up)) {
    auto bmp = std::make_unique<TBitmap>();
    ItemCanvas->Brush()->SetColor(face_color_);
    ItemCanvas->Brush()->SetStyle(bsSolid);
    // A pressed button without a pressed picture keeps the released one; the caption's one-pixel
    // shift in PaintSkin then still shows the press.
    TPicture* source =
        down_ && HoldsGraphic(BitmapButton->ImageDn()) ? BitmapButton->ImageDn() : up;
    bmp->SetSize(source->Width(), source->Height());
    // PaintSkin cuts its pieces with CopyRect, which needs a canvas as its source, so the graphic
    // is first drawn into a temporary bitmap of its own size.
    bmp->Canvas()->Draw(0, 0, source->Graphic());
    PaintSkin(bmp.get());
  } else {
    PaintClassic(focus, state);
  }
}

// Cuts the picture at BW pixels from each side and the button at C pixels from each side, then
// maps the nine source pieces to their destinations. Corners are stretched too whenever C differs
// from BW: with a border of 3 and C of 11, a 3 by 3 corner fills 11 by 11. On a 112 by 24 button
// the centre then covers 11,11 to 101,13.
void TColorBitBtn::PaintSkin(TBitmap* Bmp) {
  const int BW = BitmapButton->BitmapBorderWidth();
  const int PW = Bmp->Width();
  const int PH = Bmp->Height();
  const int W = Width();
  const int H = Height();
  const int C = SkinCornerSize(BW, PW, PH, W, H);

  // Corners unscaled at C by C; edges stretched along; the centre over the inside.
  const struct {
    TRect source, dest;
  } pieces[] = {
      {Rect(0, 0, BW, BW), Rect(0, 0, C, C)},
      {Rect(0, PH - BW, BW, PH), Rect(0, H - C, C, H)},
      {Rect(PW - BW, 0, PW, BW), Rect(W - C, 0, W, C)},
      {Rect(PW - BW, PH - BW, PW, PH), Rect(W - C, H - C, W, H)},
      {Rect(BW, 0, PW - BW, BW), Rect(C, 0, W - C, C)},
      {Rect(BW, PH - BW, PW - BW, PH), Rect(C, H - C, W - C, H)},
      {Rect(0, BW, BW, PH - BW), Rect(0, C, C, H - C)},
      {Rect(PW - BW, BW, PW, PH - BW), Rect(W - C, C, W, H - C)},
      {Rect(BW, BW, PW - BW, PH - BW), Rect(C, C, W - C, H - C)},
  };
  ItemCanvas->SetCopyMode(SRCCOPY);
  for (const auto& piece : pieces) ItemCanvas->CopyRect(piece.dest, Bmp->Canvas(), piece.source);

  const TRect client = ClientRect();
  // DT_CALCRECT only measures the wrapped caption and draws nothing. The measured rectangle is
  // then centred in the area inside the corners, and the second DrawText call paints it.
  if (!Caption().empty() && BitmapButton->DrawText()) {
    ItemCanvas->SetFont(Font());
    ItemCanvas->Brush()->SetStyle(bsClear);
    TRect area = client;
    InflateRect(&area, -C, -C);
    TRect text = area;
    ::DrawText(ItemCanvas->Handle(), Caption(), &text, DT_CALCRECT | DT_WORDBREAK | DT_CENTER);
    const int text_width = text.Width();
    const int text_height = text.Height();
    // A caption taller than the area gives a negative half difference and stays centred. With an
    // area from 11 to 13 and a text height of 14, the top is 11 + (2 - 14) / 2 = 5 and the bottom
    // 19, around the middle of a button 24 high.
    text.Top = area.Top + (area.Height() - text_height) / 2;
    text.Bottom = text.Top + text_height;
    text.Left = area.Left + (area.Width() - text_width) / 2;
    text.Right = text.Left + text_width;
    if (down_) OffsetRect(&text, 1, 1);
    ::DrawText(ItemCanvas->Handle(), Caption(), &text, DT_WORDBREAK | DT_CENTER);
  }

  // The focus rectangle lies one pixel inside the corner size. DrawFocusRect works by XOR, so a
  // second call on the same pixels would erase it; it runs once, after the skin is freshly drawn.
  if (ActiveLook) {
    TRect focus = client;
    InflateRect(&focus, -C - 1, -C - 1);
    ItemCanvas->Pen()->SetColor(clWindowFrame);
    ItemCanvas->Brush()->SetColor(face_color_);
    ::DrawFocusRect(ItemCanvas->Handle(), &focus);
  }
}

// Draws from the outside in, with R shrinking after each frame so that the next step stays inside
// it. An unfocused, released 112 by 25 button goes from 0,0,112,25 to 2,2,110,23 after the raised
// edge and to 3,3,109,22 for the content.
void TColorBitBtn::PaintClassic(bool Focus, TGlyphState State) {
  const TRect client = ClientRect();
  TRect R = client;
  if (Focus || ActiveLook) {
    ItemCanvas->Pen()->SetColor(clWindowFrame);
    ItemCanvas->Pen()->SetWidth(1);
    // A clear brush makes Rectangle draw just the outline.
    ItemCanvas->Brush()->SetStyle(bsClear);
    ::Rectangle(ItemCanvas->Handle(), R.Left, R.Top, R.Right, R.Bottom);
    InflateRect(&R, -1, -1);
  }
  if (down_) {
    ItemCanvas->Pen()->SetColor(clBtnShadow);
    ItemCanvas->Pen()->SetWidth(1);
    ItemCanvas->Brush()->SetColor(face_color_);
    ::Rectangle(ItemCanvas->Handle(), R.Left, R.Top, R.Right, R.Bottom);
    InflateRect(&R, -1, -1);
  } else {
    ::DrawEdge(ItemCanvas->Handle(), &R, EDGE_RAISED, BF_RECT | BF_ADJUST);
    // DrawEdge is called without BF_MIDDLE and leaves the inside unpainted; BF_ADJUST has moved R
    // inside the edge, so this rectangle fills exactly the remaining face.
    ItemCanvas->Pen()->SetColor(face_color_);
    ItemCanvas->Pen()->SetWidth(1);
    ItemCanvas->Brush()->SetColor(face_color_);
    ::Rectangle(ItemCanvas->Handle(), R.Left, R.Top, R.Right, R.Bottom);
    InflateRect(&R, -1, -1);
  }
  // With the active look, the content area is the client area less one pixel whatever frames were
  // drawn above, so pressing moves the content by just the offset below.
  if (ActiveLook) {
    R = client;
    InflateRect(&R, -1, -1);
  }
  // The font must be set before PaintContent, which measures the caption with the canvas font. It
  // is set on every paint because a disabled caption leaves the canvas font recoloured.
  ItemCanvas->SetFont(Font());
  if (down_) OffsetRect(&R, 1, 1);
  ButtonGlyph->PaintContent(ItemCanvas, R, Caption(), layout_, margin_, spacing_, State,
                            face_color_);
  if (ActiveLook) {
    R = client;
    InflateRect(&R, -4, -4);
    ItemCanvas->Pen()->SetColor(clWindowFrame);
    ItemCanvas->Brush()->SetColor(face_color_);
    ::DrawFocusRect(ItemCanvas->Handle(), &R);
  }
}

// The glyph's images are built on the face colour and then reused without comparing colours, so a
// new colour shows only after they are dropped. face_color_ is stored first, ready for the
// rebuild.
void TColorBitBtn::SetColor(TColor Value) {
  if (Value != face_color_) {
    face_color_ = Value;
    // Handing the glyph its own bitmap again rebuilds its images on the new colour.
    SetGlyph(GetGlyph());
    Invalidate();
  }
}

TBitmap* TColorBitBtn::GetGlyph() const {
  return ButtonGlyph->SourceBitmap;
}

// GlyphModified tells GetKind that the picture no longer comes from the preset. SetKind therefore
// assigns its own picture through ButtonGlyph instead of calling this method.
void TColorBitBtn::SetGlyph(TBitmap* Value) {
  ButtonGlyph->AssignOriginal(Value);
  GlyphModified = true;
  Invalidate();
}

void TColorBitBtn::SetStyle(TButtonStyle Value) {
  if (Value != style_) {
    style_ = Value;
    Invalidate();
  }
}

void TColorBitBtn::SetLayout(TButtonLayout Value) {
  if (Value != layout_) {
    layout_ = Value;
    Invalidate();
  }
}

TNumGlyphs TColorBitBtn::GetNumGlyphs() const {
  return ButtonGlyph->CellCount;
}

// Values above 4 are cut to 4. Zero passes this test, but SetCellCount ignores it and the old
// count stays.
void TColorBitBtn::SetNumGlyphs(TNumGlyphs Value) {
  if (Value > 4) Value = 4;
  if (Value != ButtonGlyph->CellCount) {
    ButtonGlyph->SetCellCount(Value);
    Invalidate();
  }
}

void TColorBitBtn::SetSpacing(int Value) {
  if (Value != spacing_) {
    spacing_ = Value;
    Invalidate();
  }
}

// -1 asks the glyph's layout to work out the margin; anything lower is ignored and the old margin
// stays.
void TColorBitBtn::SetMargin(int Value) {
  if (Value != margin_ && Value >= -1) {
    margin_ = Value;
    Invalidate();
  }
}

// Choosing bkCustom changes only the kind and leaves caption, glyph and modal result as they are.
// For the other kinds the preset is written first and kind_ last.
void TColorBitBtn::SetKind(TColorBitBtnKind Value) {
  if (Value == kind_) return;
  if (Value != bkCustom) {
    SetDefault(KindIsDefault(Value));
    SetCancel(KindIsCancel(Value));
    // A caption read from the layout survives the preset.
    const bool keep_caption = ComponentState().Contains(csLoading) && !Caption().empty();
    if (!keep_caption && KindCaptionIds[Value] > 0) {
      SetCaption(LoadKindCaption(KindCaptionIds[Value]));
    }
    SetModalResult(KindModalResults[Value]);
    ButtonGlyph->AssignOriginal(LoadKindGlyph(Value));
    // Must follow AssignOriginal, which may derive another cell count from the picture's
    // proportions.
    SetNumGlyphs(2);
    // Clears the mark of an earlier SetGlyph; left set, it would make the next GetKind fall back
    // to bkCustom.
    GlyphModified = false;
  }
  kind_ = Value;
  Invalidate();
}

// Reading the kind can change it: if Default, Cancel, ModalResult or the glyph departs from the
// preset, kind_ becomes bkCustom. The caption is not compared, so a button with its own caption
// keeps its kind. After the fallback, SetKind with the former kind applies the whole preset again
// instead of returning early.
TColorBitBtnKind TColorBitBtn::GetKind() {
  if (kind_ == bkCustom) return kind_;
  const bool preset_holds = Default() == KindIsDefault(kind_) && Cancel() == KindIsCancel(kind_) &&
                            ModalResult() == KindModalResults[kind_] && !GlyphModified;
  if (!preset_holds) kind_ = bkCustom;  // for good: the preset no longer describes the button
  return kind_;
}

bool TColorBitBtn::IsCustomKind() {
  return GetKind() == bkCustom;
}

// Uses kind_ as it stands, without the check and possible fallback of GetKind.
bool TColorBitBtn::CaptionDiffersFromKind() {
  return Caption() != LoadKindCaption(KindCaptionIds[kind_]);
}

// What a window layout holds of a button. The kind governs Cancel, Default, Glyph,
// ModalResult and NumGlyphs (written only while the kind is custom) and Caption (written only
// when it differs from the kind's caption).
PUBLISHED_ENUM(TButtonLayout, "blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom")
PUBLISHED_ENUM(TButtonStyle, "bsAutoDetect", "bsWin31", "bsNew")
PUBLISHED_ENUM(TColorBitBtnKind, "bkCustom", "bkOK", "bkCancel", "bkHelp", "bkYes", "bkNo",
               "bkClose", "bkAbort", "bkRetry", "bkIgnore", "bkAll")

PUBLISHED_CLASS(TBitmapButton, TPersistent) {
  // The pictures are reached in place through their getters, while the three settings below go
  // through setters that raise OnChange.
  Object("ImageUp", &TBitmapButton::ImageUp);
  Object("ImageDn", &TBitmapButton::ImageDn);
  Property("UseBitmaps", &TBitmapButton::UseBitmaps, &TBitmapButton::SetUseBitmaps);
  Property("DrawText", &TBitmapButton::DrawText, &TBitmapButton::SetDrawText);
  Property("BitmapBorderWidth", &TBitmapButton::BitmapBorderWidth,
           &TBitmapButton::SetBitmapBorderWidth);
}

PUBLISHED_CLASS(TColorBitBtn, TButton) {
  Object("BitmapButton", &TColorBitBtn::BitmapButton);
  Property("Cancel", &TButton::Cancel, &TButton::SetCancel)
      .Default(false)
      .Stored(&TColorBitBtn::IsCustomKind);
  Property("Caption", &TControl::Caption, &TControl::SetCaption)
      .Stored(&TColorBitBtn::CaptionDiffersFromKind);
  Property("Color", &TColorBitBtn::Color, &TColorBitBtn::SetColor)
      .NoDefault()
      .Idents(plat::ColorIdents());
  Property("Default", &TButton::Default, &TButton::SetDefault)
      .Default(false)
      .Stored(&TColorBitBtn::IsCustomKind);
  Object("Glyph", &TColorBitBtn::GetGlyph).Stored(&TColorBitBtn::IsCustomKind);
  // The defaults of Kind, Layout, Margin, Style and Spacing equal the initial values of the fields
  // in the class; change both together, or a new button no longer starts at its declared default.
  Property("Kind", &TColorBitBtn::GetKind, &TColorBitBtn::SetKind).Default(bkCustom);
  Property("Layout", &TColorBitBtn::Layout, &TColorBitBtn::SetLayout).Default(blGlyphLeft);
  Property("Margin", &TColorBitBtn::Margin, &TColorBitBtn::SetMargin).Default(-1);
  Property("ModalResult", &TButton::ModalResult, &TButton::SetModalResult)
      .Default(mrNone)
      .Stored(&TColorBitBtn::IsCustomKind)
      .Idents(plat::ModalResultIdents());
  Property("NumGlyphs", &TColorBitBtn::GetNumGlyphs, &TColorBitBtn::SetNumGlyphs)
      .Default(1)
      .Stored(&TColorBitBtn::IsCustomKind);
  Property("Style", &TColorBitBtn::Style, &TColorBitBtn::SetStyle).Default(bsAutoDetect);
  Property("Spacing", &TColorBitBtn::Spacing, &TColorBitBtn::SetSpacing).Default(4);
}
