// The public headers build without Qt on the include path: this file includes them all.
#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"

TEST(Colors, SystemColoursResolveThroughTheClassicTable) {
  struct Case {
    TColor color;
    TColor rgb;
  } cases[] = {
      {clBtnFace, clSilver},     {clBtnShadow, clGray},    {clBtnHighlight, clWhite},
      {clBtnText, clBlack},      {clWindow, clWhite},      {clWindowText, clBlack},
      {clActiveCaption, clNavy}, {clCaptionText, clWhite}, {clWindowFrame, clBlack},
      {clOlive, clOlive},        {clRed, 0x0000FF},        {clNone, clNone},
  };
  // The last three cases are plain colours and pass through unchanged; red as 0x0000FF shows that
  // the red component sits in the low byte.
  for (const Case& c : cases) EXPECT_EQ(ColorToRGB(c.color), c.rgb) << std::hex << c.color;
}

TEST(Colors, RectHelpers) {
  TRect r = Rect(0, 0, 112, 25);
  InflateRect(&r, -3, -3);
  EXPECT_EQ(r, Rect(3, 3, 109, 22));
  OffsetRect(&r, 1, 1);
  EXPECT_EQ(r, Rect(4, 4, 110, 23));
  EXPECT_EQ(r.Width(), 106);
  // MulDiv rounds to the nearest integer: 8 * 96 / 72 is 10.67 and gives 11, where truncation
  // would give 10.
  EXPECT_EQ(MulDiv(8, 96, 72), 11);
  EXPECT_EQ(MulDiv(-11, 72, 96), -8);
}
