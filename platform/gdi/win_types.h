// The basic types of the drawing calls: integer widths, rectangles and points, handles, and the
// on-disk and in-memory headers of device-independent bitmaps.
#pragma once

#include <cstdint>

using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using LONG = std::int32_t;
using INT = int;
using COLORREF = DWORD;  // 0x00BBGGRR
using THandle = std::uintptr_t;

#ifndef TRUE
constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;
#endif

// One rectangle type for both spellings (TRect and RECT): right and bottom are exclusive.
struct TRect {
  LONG Left = 0;
  LONG Top = 0;
  LONG Right = 0;
  LONG Bottom = 0;

  constexpr LONG Width() const { return Right - Left; }
  constexpr LONG Height() const { return Bottom - Top; }
  constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  constexpr bool operator==(const TRect&) const = default;
};
using RECT = TRect;

struct TPoint {
  LONG x = 0;
  LONG y = 0;
  constexpr bool operator==(const TPoint&) const = default;
};
using POINT = TPoint;

struct TSize {
  LONG cx = 0;
  LONG cy = 0;
  constexpr bool operator==(const TSize&) const = default;
};
using SIZE = TSize;

constexpr TRect Rect(LONG left, LONG top, LONG right, LONG bottom) {
  return TRect{left, top, right, bottom};
}
constexpr TRect Bounds(LONG left, LONG top, LONG width, LONG height) {
  return TRect{left, top, left + width, top + height};
}
constexpr TPoint Point(LONG x, LONG y) {
  return TPoint{x, y};
}

// a * b / c rounded to the nearest, in 64 bits; -1 when c is 0.
int MulDiv(int a, int b, int c);

// Handles. Each points at an object of the graphics layer (or, for windows, of the ui layer);
// 0 is "no object".
namespace plat {
class GdiObject;
class BitmapObject;
class PaletteObject;
class BrushObject;
class CursorObject;
class ImageListObject;
class DeviceContext;
}  // namespace plat

using HGDIOBJ = plat::GdiObject*;
using HBITMAP = plat::BitmapObject*;
using HPALETTE = plat::PaletteObject*;
using HBRUSH = plat::BrushObject*;
using HCURSOR = plat::CursorObject*;
using HICON = plat::CursorObject*;
using HIMAGELIST = plat::ImageListObject*;
using HDC = plat::DeviceContext*;
using HWND = struct HWND__*;
using HINSTANCE = struct HINSTANCE__*;
using HMODULE = HINSTANCE;

// The program's own module: resources are looked up in the compiled-in table.
extern HINSTANCE HInstance;

constexpr UINT CF_BITMAP = 2;
constexpr UINT CF_DIB = 8;

#pragma pack(push, 1)
struct BITMAPFILEHEADER {
  WORD bfType;  // "BM"
  DWORD bfSize;
  WORD bfReserved1;
  WORD bfReserved2;
  DWORD bfOffBits;
};

// The OS/2 header, 12 bytes.
struct BITMAPCOREHEADER {
  DWORD bcSize;
  WORD bcWidth;
  WORD bcHeight;
  WORD bcPlanes;
  WORD bcBitCount;
};

struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;  // negative: rows from the top
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};

struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};

struct RGBTRIPLE {
  BYTE rgbtBlue;
  BYTE rgbtGreen;
  BYTE rgbtRed;
};

struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];  // the colour table runs on past the struct
};

struct PALETTEENTRY {
  BYTE peRed;
  BYTE peGreen;
  BYTE peBlue;
  BYTE peFlags;
};
#pragma pack(pop)

static_assert(sizeof(BITMAPFILEHEADER) == 14);
static_assert(sizeof(BITMAPCOREHEADER) == 12);
static_assert(sizeof(BITMAPINFOHEADER) == 40);

constexpr DWORD BI_RGB = 0;
constexpr DWORD BI_RLE8 = 1;
constexpr DWORD BI_RLE4 = 2;
constexpr DWORD BI_BITFIELDS = 3;
