// Private to the graphics layer: what the handles point at.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>
#include <string>
#include <vector>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/graphics_objects.h"
#include "platform/gdi/win_types.h"

namespace plat {

class GdiObject {
 public:
  virtual ~GdiObject() = default;
};

// Pixels are always held as 32 bits (0xFFRRGGBB); the pixel format and colour table say how
// they were loaded and how they are saved. A monochrome (1 bit) bitmap holds only its two table
// colours.
class BitmapObject : public GdiObject {
 public:
  QImage image;
  TPixelFormat format = pfDevice;
  std::vector<RGBQUAD> colors;
  bool alpha = false;  // image is ARGB32 and its alpha counts
  int Width() const { return image.isNull() ? 0 : image.width(); }
  int Height() const { return image.isNull() ? 0 : image.height(); }
  bool Monochrome() const { return format == pf1bit; }
};

class PaletteObject : public GdiObject {
 public:
  std::vector<PALETTEENTRY> entries;
};

class BrushObject : public GdiObject {
 public:
  COLORREF color = 0xFFFFFF;
  bool clear = false;
};

class CursorObject : public GdiObject {
 public:
  QImage image;  // ARGB32
  TPoint hot_spot;
  std::string bytes;  // the file as loaded, for saving an icon back
};

class ImageListObject : public GdiObject {
 public:
  struct Cell {
    QImage image;  // RGB32
    QImage mask;   // Grayscale8: 255 transparent, 0 opaque
  };
  int width = 0;
  int height = 0;
  std::vector<Cell> cells;
};

// The font as selected into a context.
struct FontSpec {
  AnsiString name = "MS Sans Serif";
  int height = -11;
  std::uint64_t style = 0;  // TFontStyles bits
  TFontPitch pitch = fpDefault;
  bool operator==(const FontSpec&) const = default;
};

class DeviceContext {
 public:
  // Pixel target: an image (a bitmap's or the caller's); or a painter.
  QImage* image = nullptr;
  BitmapObject* bitmap = nullptr;  // set when image belongs to a bitmap
  QPainter* painter = nullptr;
  bool memory = false;                   // made by CreateCompatibleDC
  BitmapObject* stock_bitmap = nullptr;  // a memory context's 1 by 1 default bitmap
  TPoint origin;
  bool has_clip = false;
  QRect clip;  // device pixels

  COLORREF text_color = 0x000000;
  COLORREF bk_color = 0xFFFFFF;
  int bk_mode = 2;  // OPAQUE
  COLORREF pen_color = 0x000000;
  int pen_width = 1;
  TPenStyle pen_style = psSolid;
  TPenMode pen_mode = pmCopy;
  COLORREF brush_color = 0xFFFFFF;
  bool brush_clear = false;
  FontSpec font;
  HBRUSH selected_brush = nullptr;

  ~DeviceContext();
  bool Monochrome() const { return bitmap != nullptr && bitmap->Monochrome(); }
  // The device rectangle that drawing may touch.
  QRect DeviceBounds() const;
};

// 0x00BBGGRR (system colours resolved) to 0xFFRRGGBB.
inline QRgb ColorToPixel(TColor color) {
  COLORREF c = static_cast<COLORREF>(ColorToRGB(color)) & 0xFFFFFF;
  return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline QRgb RefToPixel(COLORREF c) {
  return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline COLORREF PixelToRef(QRgb p) {
  return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
}

}  // namespace plat
