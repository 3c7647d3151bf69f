// Comparing drawn pixels with a colour, with room for anti-aliasing and blending.
#pragma once

#include <cstdlib>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/colors.h"

// The sum of the three channels' differences of two colours.
inline int ColorDistance(TColor a, TColor b) {
  return std::abs((a & 0xFF) - (b & 0xFF)) + std::abs(((a >> 8) & 0xFF) - ((b >> 8) & 0xFF)) +
         std::abs(((a >> 16) & 0xFF) - ((b >> 16) & 0xFF));
}

// How many pixels of a rectangle of the bitmap lie within margin of a colour (near), or
// farther from it (!near).
inline int CountPixels(TBitmap& b, TRect r, TColor color, bool near, int margin = 30) {
  const TColor rgb = ColorToRGB(color);
  int count = 0;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x)
      if ((ColorDistance(b.Canvas()->Pixels(x, y), rgb) <= margin) == near) ++count;
  return count;
}
