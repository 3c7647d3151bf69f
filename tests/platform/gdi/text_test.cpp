// Fonts and text drawing.
#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"

namespace {

struct Ink {
  TRect box;  // bounds of the pixels that are not the background
  int count = 0;
};

// Scans every pixel. The box starts inside out, so the first inked pixel sets all four sides; with
// no ink it stays that way and count is 0. Right and bottom are exclusive: a lone pixel at x = 3
// gives Left 3, Right 4 and a width of 1.
Ink InkOf(TBitmap& b, TColor background) {
  Ink ink;
  ink.box = Rect(b.Width(), b.Height(), -1, -1);
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (b.Canvas()->Pixels(x, y) != background) {
        ++ink.count;
        ink.box.Left = std::min<LONG>(ink.box.Left, x);
        ink.box.Top = std::min<LONG>(ink.box.Top, y);
        ink.box.Right = std::max<LONG>(ink.box.Right, x + 1);
        ink.box.Bottom = std::max<LONG>(ink.box.Bottom, y + 1);
      }
  return ink;
}

// The order matters: the white fill needs a solid brush, and the brush turns clear only
// afterwards, so that text leaves ink alone on the white and InkOf does not count a filled cell.
void Prepare(TBitmap& b, int w, int h) {
  b.SetSize(w, h);
  TCanvas* c = b.Canvas();
  c->Brush()->SetColor(clWhite);
  c->FillRect(Rect(0, 0, w, h));
  c->Font()->SetName("Arial");
  c->Font()->SetHeight(-12);
  c->Font()->SetStyle({fsBold});
  c->Font()->SetColor(clBlack);
  c->Brush()->SetStyle(bsClear);
}

}  // namespace

TEST(Fonts, SizeAndHeightFollowTheSignRule) {
  TFont f;
  EXPECT_EQ(f.Name(), "MS Sans Serif");
  // At 96 dots per inch 8 points are 10.67 pixels, rounded to 11, and 9 points are exactly 12. The
  // minus sign marks a character height.
  EXPECT_EQ(f.Height(), -11);
  EXPECT_EQ(f.Size(), 8);
  f.SetSize(9);
  EXPECT_EQ(f.Height(), -12);
  int changes = 0;
  f.OnChange = [&](TObject*) { ++changes; };
  // The height is already -12 from SetSize(9), so setting it again must not raise OnChange.
  f.SetHeight(-12);
  EXPECT_EQ(changes, 0);
  f.SetStyle({fsBold, fsItalic});
  EXPECT_EQ(changes, 1);

  TBitmap b;
  Prepare(b, 10, 10);
  b.Canvas()->Font()->SetHeight(20);  // positive: the whole cell
  EXPECT_NEAR(b.Canvas()->TextHeight("Xg"), 20, 1);
  b.Canvas()->Font()->SetHeight(-20);  // negative: the character alone, so a taller cell
  EXPECT_GT(b.Canvas()->TextHeight("Xg"), 20);
}

TEST(DrawText, CalcRectAgreesWithTheDrawnText) {
  TBitmap b;
  Prepare(b, 200, 60);
  HDC dc = b.Canvas()->Handle();
  for (const char* text : {"Imprimir", "Cré&ditos", "Sai&r", "Co&piar"}) {
    // Setting a colour makes the clear brush solid again, so this fill wipes the previous word.
    b.Canvas()->Brush()->SetColor(clWhite);
    b.Canvas()->FillRect(Rect(0, 0, 200, 60));
    b.Canvas()->Brush()->SetStyle(bsClear);
    dc = b.Canvas()->Handle();
    // The bottom equals the top, so the height checked below can only come from DT_CALCRECT.
    TRect calc = Rect(10, 10, 190, 10);
    int h = DrawText(dc, text, -1, &calc, DT_CALCRECT | DT_WORDBREAK | DT_CENTER);
    EXPECT_EQ(h, calc.Height()) << text;
    EXPECT_EQ(calc.Height(), b.Canvas()->TextHeight("X")) << text;
    // Draws into exactly the measured rectangle, so a wrong measure shows as ink outside it or as
    // a wrap.
    TRect draw = calc;
    DrawText(dc, text, -1, &draw, DT_WORDBREAK | DT_CENTER);
    Ink ink = InkOf(b, clWhite);
    ASSERT_GT(ink.count, 0) << text;
    // One pixel of slack at each side allows for glyphs that overhang their advance width.
    EXPECT_GE(ink.box.Left, calc.Left - 1) << text;
    EXPECT_LE(ink.box.Right, calc.Right + 1) << text;
    EXPECT_GE(ink.box.Top, calc.Top) << text;
    EXPECT_LE(ink.box.Bottom, calc.Bottom) << text;
    // Guards the other direction: if the "&" prefix were measured as a letter, the rectangle would
    // be much wider than the ink.
    EXPECT_GE(ink.box.Width(), calc.Width() - 3) << text;
  }
}

TEST(DrawText, AmpersandUnderlinesTheNextLetterAndADoubleOneShows) {
  TBitmap plain, marked;
  Prepare(plain, 60, 30);
  Prepare(marked, 60, 30);
  TRect r = Rect(0, 0, 60, 30);
  DrawText(plain.Canvas()->Handle(), "ab", -1, &r, DT_SINGLELINE);
  r = Rect(0, 0, 60, 30);
  DrawText(marked.Canvas()->Handle(), "a&b", -1, &r, DT_SINGLELINE);
  Ink a = InkOf(plain, clWhite), m = InkOf(marked, clWhite);
  EXPECT_GT(m.count, a.count);
  EXPECT_GT(m.box.Bottom, a.box.Bottom);  // the underline lies below the letters
  // Only under the "b": the left part of the underline row stays clear.
  int row = m.box.Bottom - 1;
  EXPECT_EQ(marked.Canvas()->Pixels(a.box.Left, row), clWhite);

  HDC dc = plain.Canvas()->Handle();
  TRect one = Rect(0, 0, 60, 0), two = one, literal = one;
  // The width of a single ampersand taken literally is the yardstick: "&&" must match it with
  // prefixes on and exceed it with DT_NOPREFIX.
  DrawText(dc, "&", -1, &literal, DT_CALCRECT | DT_NOPREFIX);
  DrawText(dc, "&&", -1, &two, DT_CALCRECT);
  DrawText(dc, "&&", -1, &one, DT_CALCRECT | DT_NOPREFIX);
  EXPECT_EQ(two.Width(), literal.Width());
  EXPECT_GT(one.Width(), literal.Width());
}

TEST(DrawText, WordBreakAndCentring) {
  TBitmap b;
  Prepare(b, 100, 60);
  HDC dc = b.Canvas()->Handle();
  int line = b.Canvas()->TextHeight("X");
  int word = b.Canvas()->TextWidth("Cancelar");
  // Four pixels more than the first word leave no room for the second, so the text takes two
  // lines; at 200 it fits on one.
  TRect r = Rect(0, 0, word + 4, 0);
  DrawText(dc, "Cancelar Procura", -1, &r, DT_CALCRECT | DT_WORDBREAK);
  EXPECT_EQ(r.Height(), 2 * line);
  r = Rect(0, 0, 200, 0);
  DrawText(dc, "Cancelar Procura", -1, &r, DT_CALCRECT | DT_WORDBREAK);
  EXPECT_EQ(r.Height(), line);

  // The DT_CALCRECT calls above drew nothing, so the bitmap is still white and the ink found is
  // that of "OK" alone.
  r = Rect(0, 0, 100, 60);
  DrawText(dc, "OK", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  Ink ink = InkOf(b, clWhite);
  EXPECT_NEAR((ink.box.Left + ink.box.Right) / 2, 50, 2);
  EXPECT_NEAR((ink.box.Top + ink.box.Bottom) / 2, 30, 3);
}

TEST(Canvas, TextOutWithASolidBrushFillsTheCell) {
  TBitmap b;
  Prepare(b, 80, 20);
  TCanvas* c = b.Canvas();
  // This makes the brush solid again after Prepare left it clear, which is what lets TextOut fill
  // its cell.
  c->Brush()->SetColor(clYellow);
  c->TextOut(2, 2, "Ab");
  // Just inside the cell's top left corner, where the "A" has no ink; (79, 19) lies beyond the
  // cell and must stay white.
  EXPECT_EQ(c->Pixels(3, 3), clYellow);
  EXPECT_EQ(c->PenPos().x, 2 + c->TextWidth("Ab"));
  EXPECT_EQ(c->Pixels(79, 19), clWhite);
}
