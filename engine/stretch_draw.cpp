/*
 * Copies a bitmap's header and pixels into memory and has GDI scale them into a rectangle of the
 * canvas.
 */
#include <memory>

#include "engine/ormeca_engine.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/draw.h"

void StretchDrawDIB(TCanvas* Canvas, const TRect& Rect, TBitmap* Bitmap) {
  unsigned info_size = 0, image_size = 0;
  // The sizes come first because GetDIB fills blocks that the caller has allocated.
  GetDIBSizes(Bitmap->Handle(), info_size, image_size);
  // Both blocks go when the drawing is done or fails.
  auto info = std::make_unique<unsigned char[]>(info_size);
  auto bits = std::make_unique<unsigned char[]>(image_size);
  GetDIB(Bitmap->Handle(), Bitmap->Palette(), info.get(), bits.get());
  // Width and height are differences, so Right and Bottom lie just outside the drawn area.
  StretchDIBits(Canvas->Handle(), Rect.Left, Rect.Top, Rect.Right - Rect.Left,
                Rect.Bottom - Rect.Top, 0, 0, Bitmap->Width(), Bitmap->Height(), bits.get(),
                reinterpret_cast<const BITMAPINFO*>(info.get()), DIB_RGB_COLORS, SRCCOPY);
}
