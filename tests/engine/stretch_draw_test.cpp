/*
 * Stretches a 2 x 2 bitmap of four colours into a 4 x 4 rectangle on a white canvas and reads back
 * all 100 pixels.
 */
#include <gtest/gtest.h>

#include "engine/ormeca_engine.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/canvas.h"

namespace {

TEST(StretchDrawDIBTest, WholeBitmapStretchedIntoTheRectangle) {
  TBitmap source;
  source.SetPixelFormat(pf24bit);
  source.SetSize(2, 2);
  const TColor colours[2][2] = {{clRed, clLime}, {clBlue, clYellow}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) source.Canvas()->SetPixels(x, y, colours[y][x]);

  TBitmap target;
  target.SetPixelFormat(pf24bit);
  target.SetSize(10, 10);
  target.Canvas()->Brush()->SetColor(clWhite);
  target.Canvas()->FillRect(Rect(0, 0, 10, 10));
  StretchDrawDIB(target.Canvas(), Rect(2, 4, 6, 8), &source);

  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      bool inside = x >= 2 && x < 6 && y >= 4 && y < 8;
      // Each source pixel covers a 2 x 2 block: (5, 4) reads colours[0][1], clLime. The right and
      // bottom edges are exclusive, so (6, 4) stays white.
      TColor want = inside ? colours[(y - 4) / 2][(x - 2) / 2] : clWhite;
      EXPECT_EQ(target.Canvas()->Pixels(x, y), want) << x << "," << y;
    }
  }
}

}  // namespace
