// The bitmap button of every window: a push button with its own face colour that draws either a
// nine-piece skin picture (released or pressed) with a centred caption, or a raised face with an
// optional glyph. Also carries the button kinds (presets of glyph, caption and modal result).
//
// In a window layout (class TColorBitBtn):
//
//   object bSair: TColorBitBtn
//     Width = 112
//     Height = 25
//     Cursor = 1
//     Caption = 'Sai&r'
//     Color = clBtnFace
//     Font.Color = clBlack
//     Font.Height = -12
//     Font.Name = 'Arial'
//     Font.Style = [fsBold]
//     ParentFont = False
//     OnClick = bSairClick
//     BitmapButton.ImageUp = 'bitmap/skinup.bmp'
//     BitmapButton.ImageDn = 'bitmap/skindn.bmp'
//     BitmapButton.UseBitmaps = True
//     BitmapButton.DrawText = True
//     BitmapButton.BitmapBorderWidth = 3
//   end
//
// Published: BitmapButton (ImageUp, ImageDn, UseBitmaps, DrawText, BitmapBorderWidth), Cancel,
// Caption, Color, Default, Enabled, Glyph, Kind, Layout, Margin, ModalResult, NumGlyphs,
// ParentShowHint, ShowHint, Style, Spacing, TabOrder, TabStop, Visible, OnEnter, OnExit, and
// what TButton publishes (bounds, Cursor, Font, ParentFont, Hint, HelpContext, OnClick, ...).
#pragma once

#include "controls/button/bitmap_button.h"
#include "controls/button/button_glyph.h"
#include "controls/button/button_types.h"
#include "controls/button/glyph_list.h"
#include "controls/button/kind_glyphs.h"
#include "platform/ui/button.h"
#include "platform/ui/messages.h"

class TColorBitBtn : public TButton {
 public:
  explicit TColorBitBtn(TComponent* AOwner);
  ~TColorBitBtn() override;
  AnsiString ClassName() const override { return "TColorBitBtn"; }

  // Help kind: opens the help of the nearest HelpContext up the parents; close kind: closes
  // the parent form. Otherwise (or without either) the ordinary click.
  void Click() override;
  void WndProc(TMessage& Message) override;
  void SetActiveLook(bool Value) override;
  HPALETTE GetPalette() override { return GlyphPalette(); }
  HPALETTE GlyphPalette();

  // The skin settings, owned by the button; read and written straight through the field.
  TBitmapButton* BitmapButton;

  TColor Color() const { return face_color_; }
  void SetColor(TColor Value);
  TBitmap* GetGlyph() const;
  void SetGlyph(TBitmap* Value);
  TButtonStyle Style() const { return style_; }
  void SetStyle(TButtonStyle Value);
  TButtonLayout Layout() const { return layout_; }
  void SetLayout(TButtonLayout Value);
  TNumGlyphs GetNumGlyphs() const;
  void SetNumGlyphs(TNumGlyphs Value);
  int Spacing() const { return spacing_; }
  void SetSpacing(int Value);
  int Margin() const { return margin_; }
  void SetMargin(int Value);

  TColorBitBtnKind GetKind();
  void SetKind(TColorBitBtnKind Value);
  // Stored rules of the layout writer.
  bool IsCustomKind();
  bool CaptionDiffersFromKind();

  TCanvas* ItemCanvas;
  TButtonGlyph* ButtonGlyph;
  bool ActiveLook = false;
  bool GlyphModified = false;

 protected:
  void AfterHandleCreated() override;
  void AdjustWindowStyle(TCreateParams& Params) override;

 private:
  void SkinChanged(TObject* Sender);
  void GlyphUpdated(TObject* Sender);
  void DoubleClickAsPress(TMessage& Message);
  void EnabledChanged(TMessage& Message);
  void FontChanged(TMessage& Message);
  void HandleDrawItem(TMessage& Message);
  void MeasureItem(TMessage& Message);
  void PaintButton(const DRAWITEMSTRUCT& DrawItem);
  void PaintSkin(TBitmap* Bmp);
  void PaintClassic(bool Focus, TGlyphState State);

  TColor face_color_ = clBtnFace;
  TButtonStyle style_ = bsAutoDetect;
  TColorBitBtnKind kind_ = bkCustom;
  TButtonLayout layout_ = blGlyphLeft;
  int spacing_ = 4;
  int margin_ = -1;
  bool down_ = false;  // the drawing request in progress is of the pressed button
};

// The side of the corner pieces on a W by H button for a skin picture of PW by PH pixels with
// the border width BW: BW / PW x W and BW / PH x H in extended precision, rounded half to even
// (1 for a side of 0 pixels), the larger of the two, and at least 3.
int SkinCornerSize(int BW, int PW, int PH, int W, int H);
