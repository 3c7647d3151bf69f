// The bitmap: pixels in memory with a pixel format and colour table, a canvas, and the Windows
// BMP file format.
#pragma once

#include <vector>

#include "platform/gdi/canvas.h"
#include "platform/gdi/colors.h"
#include "platform/gdi/graphic.h"
#include "platform/gdi/win_types.h"

enum TPixelFormat {
  pfDevice,
  pf1bit,
  pf4bit,
  pf8bit,
  pf15bit,
  pf16bit,
  pf24bit,
  pf32bit,
  pfCustom
};
enum TTransparentMode { tmAuto, tmFixed };

namespace plat {
// The most pixels a bitmap takes from a picture file (8192 x 8192): far beyond any screen, well
// within memory.
inline constexpr long long kMaxBitmapPixels = 1LL << 26;
}  // namespace plat

class TBitmap : public TGraphic {
 public:
  TBitmap();
  ~TBitmap() override;
  AnsiString ClassName() const override { return "TBitmap"; }
  TGraphic* NewOfSameClass() const override { return new TBitmap; }
  // A copy of the pixels, format and colour table of a bitmap (nullptr empties); other
  // graphics are drawn into the bitmap at their size.
  void Assign(TPersistent* Source) override;

  bool Empty() const override;
  int Width() const override;
  int Height() const override;
  // New pixels are white; the existing ones keep their place.
  void SetWidth(int value) override;
  void SetHeight(int value) override;
  void SetSize(int width, int height);

  TPixelFormat PixelFormat() const;
  void SetPixelFormat(TPixelFormat value);
  // A monochrome bitmap has one bit per pixel: clear pixels are black, set pixels white.
  // Turning a colour bitmap monochrome sets exactly the pixels of its canvas's brush colour;
  // turning a monochrome bitmap to colour gives clear pixels its canvas's font colour and set
  // pixels its canvas's brush colour.
  bool Monochrome() const;
  void SetMonochrome(bool value);

  // The colour table of a 1, 4 or 8 bit bitmap (empty for other formats).
  std::vector<RGBQUAD> ColorTable() const;
  void SetColorTable(const std::vector<RGBQUAD>& table);
  // A palette made from the colour table (0 when there is none); owned by the bitmap.
  // Setting a palette takes it over and makes its entries the colour table.
  HPALETTE Palette() override;
  void SetPalette(HPALETTE value) override;
  HPALETTE ReleasePalette();

  // The pixel object (0 while the bitmap is empty). SetHandle takes over the given object.
  HBITMAP Handle() const;
  void SetHandle(HBITMAP value);
  HBITMAP ReleaseHandle();
  bool HandleAllocated() const;

  TCanvas* Canvas();

  // The fixed transparent colour when one was set (tmFixed), white for a monochrome bitmap,
  // otherwise the colour of the lower-left pixel.
  TColor TransparentColor();
  void SetTransparentColor(TColor value);
  TTransparentMode TransparentMode() const { return transparent_mode_; }
  void SetTransparentMode(TTransparentMode value);

  // Frees the device context; the picture stays.
  void Dormant();
  void FreeImage() {}

  void Draw(TCanvas* ACanvas, const TRect& Rect) override;
  // Windows and OS/2 BMP files of 1, 4, 8, 16, 24 and 32 bits, bottom-up or top-down,
  // uncompressed, RLE or bit fields. Saves 1, 4, 8 and 24 bits (32 as 32); an empty bitmap
  // saves as nothing.
  void LoadFromStream(TStream* Stream) override;
  void SaveToStream(TStream* Stream) override;
  void LoadFromResourceName(HINSTANCE Instance, const AnsiString& ResName);
  // A new pixel object copied from the bitmap, for Clipboard()->SetAsHandle(CF_BITMAP, ...).
  void SaveToClipboardFormat(WORD& Format, THandle& Data, HPALETTE& APalette);

 protected:
  void Changed() override;

 private:
  friend class TBitmapCanvas;
  void ReplaceObject(HBITMAP object);
  HBITMAP object_;  // never 0: an empty bitmap holds an object of 0 by 0
  // The size asked for while one side is 0 and no pixels exist yet: the other side is kept, so
  // that setting the width and then the height gives a bitmap of both.
  int empty_width_ = 0;
  int empty_height_ = 0;
  TCanvas* canvas_ = nullptr;
  HPALETTE palette_ = nullptr;
  TColor transparent_color_ = clDefault;
  TTransparentMode transparent_mode_ = tmAuto;
};
