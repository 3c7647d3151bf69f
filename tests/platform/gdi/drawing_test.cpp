// Pixel-level checks of the drawing calls on bitmaps.
#include <gtest/gtest.h>

#include <memory>

#include "platform/gdi/gdi.h"

namespace {

// The caller owns the bitmap. Its canvas brush keeps the fill colour, so a test that depends on
// another brush sets it afterwards.
std::unique_ptr<TBitmap> Filled(int w, int h, TColor color) {
  auto b = std::make_unique<TBitmap>();
  b->SetSize(w, h);
  b->Canvas()->Brush()->SetColor(color);
  b->Canvas()->FillRect(Rect(0, 0, w, h));
  return b;
}

}  // namespace

TEST(Blit, DspdxaxPaintsTheBrushWhereTheMaskIsSetAndKeepsTheRest) {
  // A monochrome mask with its left column set.
  TBitmap mask;
  mask.SetSize(3, 2);
  mask.SetMonochrome(true);
  mask.Canvas()->Brush()->SetColor(clBlack);
  mask.Canvas()->FillRect(Rect(0, 0, 3, 2));
  mask.Canvas()->SetPixels(0, 0, clWhite);
  mask.Canvas()->SetPixels(0, 1, clWhite);

  auto work = Filled(3, 2, clRed);
  work->Canvas()->SetPixels(2, 1, clLime);
  work->Canvas()->Brush()->SetColor(clBlue);
  HDC dc = work->Canvas()->Handle();
  // A one-bit source takes the text colour for clear bits and the background colour for set bits.
  // Black and white turn the mask into zeros and ones for the raster operation.
  SetTextColor(dc, 0);
  SetBkColor(dc, 0xFFFFFF);
  // The operation computes ((D ^ P) & S) ^ D. Where S is all ones the D terms cancel and the brush
  // P remains; where S is zero the result is D. So column 0 turns blue and the lime pixel at (2,
  // 1) survives.
  ASSERT_TRUE(BitBlt(dc, 0, 0, 3, 2, mask.Canvas()->Handle(), 0, 0, DSPDxax));

  TCanvas* c = work->Canvas();
  EXPECT_EQ(c->Pixels(0, 0), clBlue);
  EXPECT_EQ(c->Pixels(0, 1), clBlue);
  EXPECT_EQ(c->Pixels(1, 0), clRed);
  EXPECT_EQ(c->Pixels(2, 1), clLime);
}

TEST(Monochrome, ColourToMonochromeSetsThePixelsOfTheBrushColour) {
  auto b = Filled(2, 1, clGray);
  b->Canvas()->SetPixels(1, 0, clOlive);
  b->Canvas()->Brush()->SetColor(clOlive);
  // The conversion compares pixels with the brush as it is at this moment, so the brush has to be
  // set first: olive becomes set, grey becomes clear.
  b->SetMonochrome(true);
  EXPECT_TRUE(b->Monochrome());
  EXPECT_EQ(b->PixelFormat(), pf1bit);
  EXPECT_EQ(b->Canvas()->Pixels(0, 0), clBlack);  // clear
  EXPECT_EQ(b->Canvas()->Pixels(1, 0), clWhite);  // set
  EXPECT_EQ(b->TransparentColor(), clWhite);
}

TEST(Monochrome, MonochromeToColourUsesFontForClearAndBrushForSet) {
  TBitmap b;
  b.SetSize(2, 1);
  b.SetMonochrome(true);
  b.Canvas()->SetPixels(0, 0, clBlack);
  b.Canvas()->SetPixels(1, 0, clWhite);
  // The two colours are the reverse of what the bits read as, so a conversion that merely kept
  // black and white would fail.
  b.Canvas()->Font()->SetColor(clWhite);
  b.Canvas()->Brush()->SetColor(clBlack);
  b.SetMonochrome(false);
  EXPECT_FALSE(b.Monochrome());
  EXPECT_EQ(b.Canvas()->Pixels(0, 0), clWhite);
  EXPECT_EQ(b.Canvas()->Pixels(1, 0), clBlack);
}

TEST(Monochrome, CopyIntoMonochromeTakesTheSourceBrushAsBackground) {
  auto src = Filled(2, 1, clWhite);
  src->Canvas()->SetPixels(1, 0, clGray);
  TBitmap mask;
  mask.SetSize(2, 1);
  mask.SetMonochrome(true);
  // The source brush changes after the pixels are drawn and serves here as the colour to match:
  // grey equals it and becomes set, white becomes clear.
  src->Canvas()->Brush()->SetColor(clGray);
  mask.Canvas()->CopyRect(Rect(0, 0, 2, 1), src->Canvas(), Rect(0, 0, 2, 1));
  EXPECT_EQ(mask.Canvas()->Pixels(0, 0), clBlack);
  EXPECT_EQ(mask.Canvas()->Pixels(1, 0), clWhite);
}

TEST(Blit, StretchBltDoublesA3By3BitmapTo6By6) {
  TBitmap src;
  src.SetSize(3, 3);
  const TColor colors[9] = {clRed,     clLime,  clBlue, clYellow, clAqua,
                            clFuchsia, clBlack, clGray, clWhite};
  for (int i = 0; i < 9; ++i) src.Canvas()->SetPixels(i % 3, i / 3, colors[i]);
  auto dst = Filled(8, 8, clNavy);
  StretchBlt(dst->Canvas()->Handle(), 1, 1, 6, 6, src.Canvas()->Handle(), 0, 0, 3, 3, SRCCOPY);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      TColor want =
          (x < 1 || x > 6 || y < 1 || y > 6) ? clNavy : colors[(y - 1) / 2 * 3 + (x - 1) / 2];
      // Inside the one-pixel navy border, integer division maps two target pixels to one source
      // pixel. For x = 3, y = 5 the index is 4 / 2 * 3 + 2 / 2 = 7, which is grey.
      EXPECT_EQ(dst->Canvas()->Pixels(x, y), want) << x << "," << y;
    }
  }
}

TEST(Shapes, DrawEdgeRaisedDrawsTwoBordersAndShrinksTheRectangle) {
  auto b = Filled(6, 5, clRed);
  TRect r = Rect(0, 0, 6, 5);
  ASSERT_TRUE(DrawEdge(b->Canvas()->Handle(), &r, EDGE_RAISED, BF_RECT | BF_ADJUST));
  // The two borders take 2 pixels from each side, which leaves 2 by 1 inside.
  EXPECT_EQ(r, Rect(2, 2, 4, 3));
  TCanvas* c = b->Canvas();
  EXPECT_EQ(c->Pixels(0, 0), clSilver);  // outer light
  EXPECT_EQ(c->Pixels(1, 1), clWhite);   // inner highlight
  EXPECT_EQ(c->Pixels(5, 0), clBlack);   // dark shadow takes the top-right corner
  EXPECT_EQ(c->Pixels(0, 4), clBlack);   // and the bottom-left one
  EXPECT_EQ(c->Pixels(4, 3), clGray);    // inner shadow
  EXPECT_EQ(c->Pixels(1, 3), clGray);
  EXPECT_EQ(c->Pixels(2, 2), clRed);  // inside untouched
}

TEST(Shapes, RectangleFramesWithThePenAndFillsWithTheBrush) {
  auto b = Filled(5, 4, clWhite);
  TCanvas* c = b->Canvas();
  c->Pen()->SetColor(clBlue);
  c->Brush()->SetColor(clRed);
  c->Rectangle(0, 0, 5, 4);
  EXPECT_EQ(c->Pixels(0, 0), clBlue);
  EXPECT_EQ(c->Pixels(4, 3), clBlue);
  EXPECT_EQ(c->Pixels(2, 1), clRed);
  c->Brush()->SetStyle(bsClear);
  c->Pen()->SetColor(clLime);
  // Right and bottom are exclusive, so the frame covers columns 1 to 3 and rows 1 to 2. With two
  // rows it has no interior: (2, 1) lies on its top edge.
  c->Rectangle(1, 1, 4, 3);
  EXPECT_EQ(c->Pixels(1, 1), clLime);
  EXPECT_EQ(c->Pixels(3, 2), clLime);
  EXPECT_EQ(c->Pixels(2, 1), clLime);
}

TEST(Shapes, FocusRectangleIsDottedAndUndoesItself) {
  auto b = Filled(6, 6, clSilver);
  TCanvas* c = b->Canvas();
  c->Brush()->SetColor(clSilver);
  c->Font()->SetColor(clBlack);
  c->DrawFocusRect(Rect(0, 0, 6, 6));
  EXPECT_EQ(c->Pixels(0, 0), clBlack);
  EXPECT_EQ(c->Pixels(1, 0), clSilver);
  EXPECT_EQ(c->Pixels(2, 0), clBlack);
  EXPECT_EQ(c->Pixels(2, 2), clSilver);
  // Drawing the same rectangle again with the same colours restores the background, which is how a
  // focus mark is removed without a repaint.
  c->DrawFocusRect(Rect(0, 0, 6, 6));
  for (int x = 0; x < 6; ++x) EXPECT_EQ(c->Pixels(x, 0), clSilver);
}

TEST(Shapes, BrushCopyPaintsTheKeyColourWithTheBrush) {
  auto src = Filled(2, 2, clOlive);
  src->Canvas()->SetPixels(0, 0, clRed);
  auto dst = Filled(2, 2, clWhite);
  dst->Canvas()->Brush()->SetColor(clBlue);
  // Olive is the key: those pixels take the blue brush, while the red one is copied as it is.
  dst->Canvas()->BrushCopy(Rect(0, 0, 2, 2), src.get(), Rect(0, 0, 2, 2), clOlive);
  EXPECT_EQ(dst->Canvas()->Pixels(0, 0), clRed);
  EXPECT_EQ(dst->Canvas()->Pixels(1, 1), clBlue);
}

TEST(Blit, StretchDrawFiltersAPictureWhileStretchBltStaysExact) {
  // Black and white stripes shrunk to half their width.
  TBitmap stripes;
  stripes.SetSize(8, 1);
  for (int x = 0; x < 8; ++x) stripes.Canvas()->SetPixels(x, 0, x % 2 ? clWhite : clBlack);
  auto fitted = Filled(4, 1, clRed);
  fitted->Canvas()->StretchDraw(Rect(0, 0, 4, 1), &stripes);
  TColor mid = fitted->Canvas()->Pixels(1, 0);
  // A target pixel spans one black and one white column, so filtering gives a grey near 127. The
  // wide range leaves the choice of filter open.
  EXPECT_GT(GetRValue(mid), 60);
  EXPECT_LT(GetRValue(mid), 200);
  auto exact = Filled(4, 1, clRed);
  StretchBlt(exact->Canvas()->Handle(), 0, 0, 4, 1, stripes.Canvas()->Handle(), 0, 0, 8, 1,
             SRCCOPY);
  TColor p = exact->Canvas()->Pixels(1, 0);
  EXPECT_TRUE(p == clBlack || p == clWhite);
}

TEST(Blit, OverlappingCopyWithinOneBitmapReadsTheOldPixels) {
  TBitmap b;
  b.SetSize(4, 1);
  const TColor row[4] = {clRed, clLime, clBlue, clWhite};
  for (int x = 0; x < 4; ++x) b.Canvas()->SetPixels(x, 0, row[x]);
  HDC dc = b.Canvas()->Handle();
  // Source and target share a device context and overlap by two pixels. Copying in place from left
  // to right would spread red over the whole row.
  BitBlt(dc, 1, 0, 3, 1, dc, 0, 0, SRCCOPY);
  EXPECT_EQ(b.Canvas()->Pixels(1, 0), clRed);
  EXPECT_EQ(b.Canvas()->Pixels(2, 0), clLime);
  EXPECT_EQ(b.Canvas()->Pixels(3, 0), clBlue);
}
