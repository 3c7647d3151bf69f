// Private to the graphics layer: drawing steps shared by the canvas, the Win32 calls and the
// picture classes.
#pragma once

#include <QFont>
#include <QImage>
#include <QString>
#include <vector>

#include "platform/qt/qt_gdi_objects.h"

namespace plat::gdi {

// Logical rectangle to device rectangle.
QRect ToDevice(HDC dc, const TRect& r);
// The colour as the target stores it: a monochrome bitmap takes the nearer of its two colours.
QRgb TargetPixel(HDC dc, QRgb pixel);
// Fills a device rectangle (clipped) with one colour.
void FillDevice(HDC dc, const QRect& r, QRgb pixel);
// Runs fn with a painter on the context's target (antialiasing off for shapes, origin and clip
// applied), then brings a monochrome target back to its two colours.
template <typename Fn>
void Paint(HDC dc, const QRect& touched, Fn&& fn);
QPainter* BeginPaint(HDC dc, QPainter& local);
void EndPaint(HDC dc, QPainter& local, const QRect& touched);

void DrawLine(HDC dc, TPoint from, TPoint to);
void DrawPolygon(HDC dc, const std::vector<TPoint>& points, bool closed);
void DrawEllipse(HDC dc, const TRect& r);

QFont ToQFont(const FontSpec& spec);
QString ToQString(const char* text, int count);

// Draws an image onto the context, stretched into a logical rectangle, blending its alpha over
// what is there when the image has one.
void DrawImage(HDC dc, const TRect& dest, const QImage& image, const QRect& source);

BitmapObject* NewBitmapObject(int width, int height, TPixelFormat format);

// Any ternary raster operation, stretched by nearest pixel; src may be 0 when rop uses none.
bool Blit(HDC dst, int xd, int yd, int wd, int hd, HDC src, int xs, int ys, int ws, int hs,
          DWORD rop);

// Text in the context's font: its size, and drawn with its top-left at (x, y) (a clip
// rectangle in logical units when clip is not nullptr).
TSize TextExtentOf(HDC dc, const AnsiString& text);
void TextOutAt(HDC dc, int x, int y, const AnsiString& text, const TRect* clip);

template <typename Fn>
void Paint(HDC dc, const QRect& touched, Fn&& fn) {
  QPainter local;
  QPainter* p = BeginPaint(dc, local);
  if (p == nullptr) return;
  fn(*p);
  EndPaint(dc, local, touched);
}

}  // namespace plat::gdi
