// Private to platform/: device contexts and canvases over Qt surfaces, and the Qt images behind
// bitmaps and cursors. For the ui backend (a window's RGB32 paint surface), the printer (a
// QPainter on a QPrinter), the clipboard and the page view.
//
//   QImage surface(w, h, QImage::Format_RGB32);
//   HDC dc = plat::qt::CreateImageDC(&surface);   // draws straight into surface
//   plat::qt::SetDCOrigin(dc, 10, 20);            // logical (0, 0) is device (10, 20)
//   plat::qt::SetDCClip(dc, Rect(10, 20, 85, 45)); // device pixels outside are left alone
//   TCanvas canvas; canvas.SetHandle(dc); ... canvas.SetHandle(0);
//   DeleteDC(dc);
//
// A painter context draws through the painter (its transform and clip apply); block transfers
// onto it copy the source pixels. Its fonts are sized in the painter device's pixels, so a
// printer canvas should set Font()->SetPixelsPerInch to the printer's resolution.
#pragma once

#include "platform/gdi/win_types.h"

class QImage;
class QPainter;
class QCursor;
class TBitmap;
class TCanvas;

namespace plat::qt {

// The image must be Format_RGB32 or Format_ARGB32 and outlive the context.
HDC CreateImageDC(QImage* image);
// The painter must be active and outlive the context.
HDC CreatePainterDC(QPainter* painter);
// A new canvas over the context (the caller deletes both; the canvas first).
TCanvas* CreateCanvas(HDC dc);
void SetDCOrigin(HDC dc, int x, int y);
// In device pixels; an empty rectangle draws nothing.
void SetDCClip(HDC dc, const TRect& device_rect);
void ClearDCClip(HDC dc);

// The pixels of a bitmap (RGB32, or ARGB32 when they carry alpha): a copy, or a view valid
// until the bitmap changes.
QImage BitmapImage(TBitmap* bitmap);
const QImage& BitmapImageRef(HBITMAP bitmap);
// Makes a new pixel object from an image (the caller owns it).
HBITMAP CreateBitmapFromImage(const QImage& image);

// The cursor's picture (ARGB32) and hot spot, for turning it into a QCursor.
const QImage& CursorImage(HCURSOR cursor);
TPoint CursorHotSpot(HCURSOR cursor);

}  // namespace plat::qt
