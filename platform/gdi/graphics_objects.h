// The drawing tools of a canvas: font, pen and brush. Each fires OnChange after a change, so
// that the canvas that holds it selects it again before the next drawing.
#pragma once

#include "platform/base/ansi_string.h"
#include "platform/base/object.h"
#include "platform/base/set.h"
#include "platform/gdi/colors.h"
#include "platform/gdi/persistent.h"
#include "platform/gdi/win_types.h"

class TGraphicsObject : public TPersistent {
 public:
  TNotifyEvent OnChange;

 protected:
  virtual void Changed();
};

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;
enum TFontPitch { fpDefault, fpVariable, fpFixed };
using TFontCharset = BYTE;
constexpr TFontCharset ANSI_CHARSET = 0;
constexpr TFontCharset DEFAULT_CHARSET = 1;

// A font. Height and Size are two views of one value: Height < 0 is the character height in
// pixels, Height > 0 the cell height (character plus internal leading); Size is in points,
// Size = -Height * 72 / PixelsPerInch. New fonts are "MS Sans Serif", 8 points (Height -11),
// clWindowText.
class TFont : public TGraphicsObject {
 public:
  TFont();
  void Assign(TPersistent* Source) override;
  AnsiString ClassName() const override { return "TFont"; }

  const AnsiString& Name() const { return name_; }
  void SetName(const AnsiString& value);
  int Size() const;
  void SetSize(int value);
  int Height() const { return height_; }
  void SetHeight(int value);
  TFontStyles Style() const { return style_; }
  void SetStyle(TFontStyles value);
  TColor Color() const { return color_; }
  void SetColor(TColor value);
  TFontPitch Pitch() const { return pitch_; }
  void SetPitch(TFontPitch value);
  TFontCharset Charset() const { return charset_; }
  void SetCharset(TFontCharset value);
  // The resolution that Size converts with: 96 on screen, the printer's on a printer canvas.
  int PixelsPerInch() const { return pixels_per_inch_; }
  void SetPixelsPerInch(int value);

 private:
  AnsiString name_;
  int height_;
  TFontStyles style_;
  TColor color_;
  TFontPitch pitch_;
  TFontCharset charset_;
  int pixels_per_inch_;
};

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TPenMode {
  pmBlack,
  pmWhite,
  pmNop,
  pmNot,
  pmCopy,
  pmNotCopy,
  pmMergePenNot,
  pmMaskPenNot,
  pmMergeNotPen,
  pmMaskNotPen,
  pmMerge,
  pmNotMerge,
  pmMask,
  pmNotMask,
  pmXor,
  pmNotXor
};

// A pen: new pens are black, solid, one pixel wide.
class TPen : public TGraphicsObject {
 public:
  void Assign(TPersistent* Source) override;
  AnsiString ClassName() const override { return "TPen"; }

  TColor Color() const { return color_; }
  void SetColor(TColor value);
  int Width() const { return width_; }
  void SetWidth(int value);
  TPenStyle Style() const { return style_; }
  void SetStyle(TPenStyle value);
  TPenMode Mode() const { return mode_; }
  void SetMode(TPenMode value);

 private:
  TColor color_ = clBlack;
  int width_ = 1;
  TPenStyle style_ = psSolid;
  TPenMode mode_ = pmCopy;
};

enum TBrushStyle {
  bsSolid,
  bsClear,
  bsHorizontal,
  bsVertical,
  bsFDiagonal,
  bsBDiagonal,
  bsCross,
  bsDiagCross
};

// A brush: new brushes are white and solid. Giving a clear brush a colour makes it solid.
class TBrush : public TGraphicsObject {
 public:
  TBrush();
  ~TBrush() override;
  void Assign(TPersistent* Source) override;
  AnsiString ClassName() const override { return "TBrush"; }

  TColor Color() const { return color_; }
  void SetColor(TColor value);
  TBrushStyle Style() const { return style_; }
  void SetStyle(TBrushStyle value);
  // The brush as a Win32 handle (for FillRect); owned by the brush.
  HBRUSH Handle();

 private:
  TColor color_ = clWhite;
  TBrushStyle style_ = bsSolid;
  HBRUSH handle_ = nullptr;
};
