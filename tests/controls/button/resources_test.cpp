#include <gtest/gtest.h>

#include "controls/button/kind_glyphs.h"
#include "platform/gdi/gdi.h"

// The pictures the generator under resources/generator/button/ writes.
TEST(ButtonResources, SkinsAreEightBitBarsWithAThreePixelFrame) {
  struct Case {
    const char* name;
    int width;
    bool pressed;
  } cases[] = {{"SKINUP", 132, false}, {"SKINDN", 133, true}};
  for (const Case& c : cases) {
    TBitmap skin;
    skin.LoadFromResourceName(HInstance, c.name);
    EXPECT_EQ(skin.Width(), c.width) << c.name;
    EXPECT_EQ(skin.Height(), 29) << c.name;
    EXPECT_EQ(skin.PixelFormat(), pf8bit) << c.name;
    EXPECT_EQ(skin.ColorTable().size(), 256u) << c.name;
    TCanvas* canvas = skin.Canvas();
    // Light along the top and left when released, dark when pressed; the dotted face begins
    // at the border width.
    auto brightness = [&](int x, int y) {
      const COLORREF colour = static_cast<COLORREF>(canvas->Pixels(x, y));
      return GetRValue(colour) + GetGValue(colour) + GetBValue(colour);
    };
    const int top = brightness(c.width / 2, 1);
    const int bottom = brightness(c.width / 2, 27);
    EXPECT_EQ(top > bottom, !c.pressed) << c.name;
    EXPECT_NE(canvas->Pixels(3, 3), canvas->Pixels(4, 3)) << c.name;  // dotted
    EXPECT_EQ(canvas->Pixels(3, 3), canvas->Pixels(4, 4)) << c.name;
    EXPECT_NE(canvas->Pixels(2, 14), canvas->Pixels(3, 14)) << c.name;
  }
}

TEST(ButtonResources, KindBitmapsAreTwoCellsOnOlive) {
  for (int kind = bkOK; kind <= bkAll; ++kind) {
    const char* name = KindResourceNames[kind];
    TBitmap glyph;
    glyph.LoadFromResourceName(HInstance, name);
    EXPECT_EQ(glyph.Width(), 36) << name;
    EXPECT_EQ(glyph.Height(), kind == bkAll ? 19 : 18) << name;
    EXPECT_EQ(glyph.PixelFormat(), pf4bit) << name;
    EXPECT_EQ(glyph.TransparentColor(), clOlive) << name;
    // The disabled cell holds only grey and white on olive (and silver in the close bitmap).
    for (int y = 0; y < glyph.Height(); ++y)
      for (int x = 18; x < 36; ++x) {
        const TColor c = glyph.Canvas()->Pixels(x, y);
        const bool allowed =
            c == clOlive || c == clGray || c == clWhite || (kind == bkClose && c == clSilver);
        ASSERT_TRUE(allowed) << name << " at " << x << ", " << y;
      }
  }
}
