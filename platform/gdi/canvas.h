// A drawing surface with a pen, a brush and a font, over a device context: a bitmap's pixels, a
// window's paint surface, or a printer page.
#pragma once

#include <vector>

#include "platform/base/ansi_string.h"
#include "platform/base/object.h"
#include "platform/gdi/colors.h"
#include "platform/gdi/graphics_objects.h"
#include "platform/gdi/persistent.h"
#include "platform/gdi/win_types.h"

class TGraphic;
class TBitmap;

// Raster operations of BitBlt, StretchBlt and the canvas's CopyMode.
using TCopyMode = DWORD;
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD SRCERASE = 0x00440328;
constexpr DWORD NOTSRCCOPY = 0x00330008;
constexpr DWORD NOTSRCERASE = 0x001100A6;
constexpr DWORD MERGECOPY = 0x00C000CA;
constexpr DWORD MERGEPAINT = 0x00BB0226;
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD PATPAINT = 0x00FB0A09;
constexpr DWORD PATINVERT = 0x005A0049;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;
// Where the (monochrome) source is set, paint the brush; elsewhere keep the destination.
constexpr DWORD DSPDxax = 0x00E20746;

class TCanvas : public TPersistent {
 public:
  // A canvas without a device context: attach one with SetHandle before drawing.
  TCanvas();
  ~TCanvas() override;
  AnsiString ClassName() const override { return "TCanvas"; }

  // The device context, with the canvas's pen, brush and font selected into it (selecting the
  // brush also sets the context's background colour and mode, the font its text colour). Set
  // text and background colours on the context after taking the handle. Raises
  // EInvalidOperation "Canvas does not allow drawing" when the canvas has no context and
  // cannot make one.
  HDC Handle();
  // Attaches a context that the caller owns (0 detaches); the tools are selected again.
  void SetHandle(HDC value);
  bool HandleAllocated() const { return handle_ != nullptr; }

  TFont* Font() { return &font_; }
  TPen* Pen() { return &pen_; }
  TBrush* Brush() { return &brush_; }
  void SetFont(TFont* value) { font_.Assign(value); }
  void SetPen(TPen* value) { pen_.Assign(value); }
  void SetBrush(TBrush* value) { brush_.Assign(value); }
  TCopyMode CopyMode() const { return copy_mode_; }
  void SetCopyMode(TCopyMode value) { copy_mode_ = value; }
  TPoint PenPos() const { return pen_pos_; }
  void SetPenPos(TPoint value);

  void MoveTo(int X, int Y);
  void LineTo(int X, int Y);  // the end point itself is not drawn
  void Polyline(const std::vector<TPoint>& Points);
  void Polygon(const std::vector<TPoint>& Points);
  void Rectangle(int X1, int Y1, int X2, int Y2);
  void Rectangle(const TRect& Rect) { Rectangle(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom); }
  void Ellipse(int X1, int Y1, int X2, int Y2);
  void FillRect(const TRect& Rect);   // brush only
  void FrameRect(const TRect& Rect);  // one-pixel frame in the brush colour
  void DrawFocusRect(const TRect& Rect);

  void Draw(int X, int Y, TGraphic* Graphic);
  void StretchDraw(const TRect& Rect, TGraphic* Graphic);
  // Copies Source of Canvas into Dest of this canvas, stretched, with CopyMode.
  void CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source);
  // Copies Source of Bitmap into Dest, painting the pixels of Color with this canvas's brush.
  void BrushCopy(const TRect& Dest, TBitmap* Bitmap, const TRect& Source, TColor Color);

  // Text at (X, Y), its top-left; with a solid brush its cell is filled with the brush colour.
  // The pen position moves to the end of the text.
  void TextOut(int X, int Y, const AnsiString& Text);
  // Text at (X, Y), clipped to Rect.
  void TextRect(const TRect& Rect, int X, int Y, const AnsiString& Text);
  int TextWidth(const AnsiString& Text);
  int TextHeight(const AnsiString& Text);
  TSize TextExtent(const AnsiString& Text);

  // CLR_INVALID (-1) outside the surface.
  TColor Pixels(int X, int Y);
  void SetPixels(int X, int Y, TColor Value);
  TRect ClipRect();

  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

 protected:
  // Makes the context when the canvas has none; the default cannot and raises.
  virtual void CreateHandle();
  void Changing();
  void Changed();
  // Selects the tools that changed since they were last selected.
  void RequireState();

  HDC handle_ = nullptr;

 private:
  TFont font_;
  TPen pen_;
  TBrush brush_;
  TCopyMode copy_mode_ = SRCCOPY;
  TPoint pen_pos_;
  bool font_valid_ = false;
  bool pen_valid_ = false;
  bool brush_valid_ = false;
};
