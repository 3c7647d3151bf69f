// Image lists: equal-sized images with masks in one strip, drawn by index.
#pragma once

#include "platform/gdi/colors.h"
#include "platform/gdi/persistent.h"
#include "platform/gdi/win_types.h"

class TBitmap;
class TCanvas;

class TImageList : public TPersistent {
 public:
  // A masked list of Width by Height cells; a size below 1 raises EInvalidOperation
  // "Invalid image size".
  TImageList(int Width, int Height);
  ~TImageList() override;
  AnsiString ClassName() const override { return "TImageList"; }

  int Width() const;
  int Height() const;
  int Count() const;
  bool Masked() const { return true; }
  HIMAGELIST Handle() const { return handle_; }

  // Appends the image (one cell per cell width of the bitmap) and returns the index of the
  // first; a mask pixel that is set (white) is transparent. Neither image nor mask appends a
  // black cell.
  int Add(TBitmap* Image, TBitmap* Mask);
  // Appends the image with every pixel of MaskColor transparent.
  int AddMasked(TBitmap* Image, TColor MaskColor);
  // Without a mask the image is opaque everywhere. Raise EInvalidOperation "Unable to Replace
  // Image" for an index outside the list or no image.
  void Replace(int Index, TBitmap* Image, TBitmap* Mask);
  void ReplaceMasked(int Index, TBitmap* NewImage, TColor MaskColor);
  void Draw(TCanvas* Canvas, int X, int Y, int Index);

 private:
  HIMAGELIST handle_;
};

constexpr UINT ILD_NORMAL = 0x0000;
constexpr UINT ILD_TRANSPARENT = 0x0001;
constexpr UINT ILD_MASK = 0x0010;

// Draws image i at (x, y); dx and dy 0 take the image's own size. ILD_TRANSPARENT draws through
// the mask; ILD_NORMAL fills the transparent pixels with rgbBk unless rgbBk is CLR_NONE (or the
// class library's clNone), when it too draws through the mask.
BOOL ImageList_DrawEx(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, int dx, int dy,
                      COLORREF rgbBk, COLORREF rgbFg, UINT fStyle);
int ImageList_GetImageCount(HIMAGELIST himl);
