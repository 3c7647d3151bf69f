#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "controls/button/button_glyph.h"
#include "platform/gdi/gdi.h"

namespace {

// A picture of `cells` square cells of `size` pixels on olive, each with a mark of its own
// colour at (2, 2) to (5, 5); the disabled cell (1) carries grey and white instead.
std::unique_ptr<TBitmap> CellPicture(int cells, int size, const std::vector<TColor>& marks) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetSize(cells * size, size);
  TCanvas* canvas = bitmap->Canvas();
  canvas->Brush()->SetColor(clOlive);
  canvas->FillRect(Rect(0, 0, cells * size, size));
  for (int cell = 0; cell < cells; ++cell) {
    canvas->Brush()->SetColor(marks[cell]);
    canvas->FillRect(Rect(cell * size + 2, 2, cell * size + 6, 6));
  }
  return bitmap;
}

// The 36 by 18 shape of a kind glyph: a red mark in cell 0; grey and white in cell 1.
std::unique_ptr<TBitmap> TwoCellGlyph() {
  auto bitmap = CellPicture(2, 18, {clRed, clGray});
  bitmap->Canvas()->Brush()->SetColor(clWhite);
  bitmap->Canvas()->FillRect(Rect(18 + 8, 8, 18 + 10, 10));
  return bitmap;
}

// Draws image `index` of the glyph's list opaquely onto a fresh bitmap.
std::unique_ptr<TBitmap> Drawn(TButtonGlyph& glyph, int index, UINT style = ILD_NORMAL,
                               TColor under = clLime) {
  auto target = std::make_unique<TBitmap>();
  target->SetSize(glyph.CurrentList->Width(), glyph.CurrentList->Height());
  target->Canvas()->Brush()->SetColor(under);
  target->Canvas()->FillRect(Rect(0, 0, target->Width(), target->Height()));
  ImageList_DrawEx(glyph.CurrentList->Handle(), index, target->Canvas()->Handle(), 0, 0, 0, 0,
                   style == ILD_NORMAL ? ColorToRGB(clFuchsia) : clNone, clNone, style);
  return target;
}

TColor Rgb(TColor color) {
  return ColorToRGB(color);
}

}  // namespace

TEST(ButtonGlyph, CellCountFollowsThePictureShape) {
  struct Case {
    int width, height, before, after;
  } cases[] = {
      {36, 18, 3, 2},                 // two squares
      {72, 18, 1, 4},                 // four squares
      {90, 18, 3, 1},                 // five squares: one cell
      {40, 18, 3, 3},                 // no multiple of the height: unchanged
      {36, 19, 3, 3}, {0, 18, 3, 3},  // zero width gives 0, which is ignored
  };
  for (const Case& c : cases) {
    TButtonGlyph glyph;
    glyph.SetCellCount(static_cast<TNumGlyphs>(c.before));
    TBitmap picture;
    picture.SetSize(c.width, c.height);
    glyph.AssignOriginal(&picture);
    EXPECT_EQ(glyph.CellCount, c.after) << c.width << " x " << c.height;
  }
}

TEST(ButtonGlyph, AssigningAPictureTakesItsTransparentColourAndTellsTheOwner) {
  TButtonGlyph glyph;
  int changes = 0;
  glyph.OnChange = [&](TObject* sender) {
    EXPECT_EQ(sender, &glyph);
    ++changes;
  };
  auto picture = CellPicture(1, 8, {clRed});
  picture->Canvas()->SetPixels(0, 7, clTeal);  // the lower-left pixel
  glyph.AssignOriginal(picture.get());
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(glyph.KeyColor, clTeal);
  EXPECT_EQ(glyph.SourceBitmap->Width(), 8);

  glyph.AssignOriginal(nullptr);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(glyph.SourceBitmap->Width(), 0);
  EXPECT_EQ(glyph.StateImage(gsUp, clBtnFace), -1);
  EXPECT_EQ(glyph.CurrentList, nullptr);
}

TEST(ButtonGlyph, TwoCellGlyphBuildsItsStateImages) {
  TButtonGlyph glyph;
  auto picture = TwoCellGlyph();
  glyph.AssignOriginal(picture.get());
  ASSERT_EQ(glyph.CellCount, 2);

  const TColor face = clBtnFace;
  const int up = glyph.StateImage(gsUp, face);
  ASSERT_NE(glyph.CurrentList, nullptr);
  EXPECT_EQ(glyph.CurrentList->Width(), 18);
  EXPECT_EQ(glyph.CurrentList->Height(), 18);
  // Fewer than three cells: the down image is the up image.
  EXPECT_EQ(glyph.StateImage(gsDown, face), up);
  EXPECT_EQ(glyph.StateIndexes[gsDown], -1);

  auto up_image = Drawn(glyph, up);
  EXPECT_EQ(up_image->Canvas()->Pixels(3, 3), clRed);
  EXPECT_EQ(up_image->Canvas()->Pixels(0, 0), Rgb(face));  // olive became the face

  // Disabled: cell 1's white, grey and olive become highlight, shadow and face.
  const int disabled = glyph.StateImage(gsDisabled, face);
  EXPECT_NE(disabled, up);
  auto disabled_image = Drawn(glyph, disabled);
  EXPECT_EQ(disabled_image->Canvas()->Pixels(8, 8), Rgb(clBtnHighlight));
  EXPECT_EQ(disabled_image->Canvas()->Pixels(3, 3), Rgb(clBtnShadow));
  EXPECT_EQ(disabled_image->Canvas()->Pixels(0, 0), Rgb(face));
  EXPECT_EQ(disabled_image->Canvas()->Pixels(12, 12), Rgb(face));

  // Exclusive: cell 0 unchanged, olive transparent.
  const int exclusive = glyph.StateImage(gsExclusive, face);
  auto exclusive_image = Drawn(glyph, exclusive, ILD_TRANSPARENT, clLime);
  EXPECT_EQ(exclusive_image->Canvas()->Pixels(3, 3), clRed);
  EXPECT_EQ(exclusive_image->Canvas()->Pixels(0, 0), clLime);
}

TEST(ButtonGlyph, StatesTakeTheirOwnCellsWhenThePictureHasThem) {
  const std::vector<TColor> marks = {clRed, clGray, clBlue, clYellow};
  struct Case {
    int cells;
    TGlyphState state;
    TColor expected;
  } cases[] = {
      {3, gsDown, clBlue}, {3, gsExclusive, clRed},  // no cell 3: cell 0
      {4, gsDown, clBlue}, {4, gsExclusive, clYellow}, {4, gsUp, clRed},
  };
  for (const Case& c : cases) {
    TButtonGlyph glyph;
    auto picture = CellPicture(c.cells, 10, marks);
    glyph.AssignOriginal(picture.get());
    ASSERT_EQ(glyph.CellCount, c.cells);
    const int index = glyph.StateImage(c.state, clBtnFace);
    auto image = Drawn(glyph, index, c.state == gsExclusive ? ILD_TRANSPARENT : ILD_NORMAL);
    EXPECT_EQ(image->Canvas()->Pixels(3, 3), c.expected) << c.cells << " cells, state " << c.state;
  }
}

TEST(ButtonGlyph, OneCellDisabledImageEmbossesTheBlackPixels) {
  TButtonGlyph glyph;
  auto picture = CellPicture(1, 8, {clRed});
  picture->Canvas()->SetPixels(1, 1, clBlack);
  glyph.AssignOriginal(picture.get());
  ASSERT_EQ(glyph.CellCount, 1);

  const TColor face = clAqua;
  auto image = Drawn(glyph, glyph.StateImage(gsDisabled, face));
  EXPECT_EQ(image->Canvas()->Pixels(1, 1), Rgb(clBtnShadow));
  EXPECT_EQ(image->Canvas()->Pixels(2, 2), Rgb(clBtnHighlight));
  EXPECT_EQ(image->Canvas()->Pixels(4, 4), face);  // the red mark is gone
  EXPECT_EQ(image->Canvas()->Pixels(7, 0), face);
}

TEST(ButtonGlyph, BuiltImagesStayUntilThePictureOrCellCountChanges) {
  TButtonGlyph glyph;
  auto picture = TwoCellGlyph();
  glyph.AssignOriginal(picture.get());
  const int up = glyph.StateImage(gsUp, clBtnFace);
  // Another face colour returns the image built first, still on the first colour.
  EXPECT_EQ(glyph.StateImage(gsUp, clAqua), up);
  EXPECT_EQ(Drawn(glyph, up)->Canvas()->Pixels(0, 0), Rgb(clBtnFace));

  glyph.SetCellCount(0);
  glyph.SetCellCount(2);
  EXPECT_EQ(glyph.StateIndexes[gsUp], up);

  glyph.SetCellCount(1);
  EXPECT_EQ(glyph.StateIndexes[gsUp], -1);
  EXPECT_EQ(glyph.CurrentList, nullptr);
  glyph.StateImage(gsUp, clBtnFace);
  EXPECT_EQ(glyph.CurrentList->Width(), 36);
}

TEST(ButtonGlyph, GlyphsShareListsAndTheLastOneFreesTheCache) {
  ASSERT_EQ(SharedGlyphCache, nullptr);
  auto picture = TwoCellGlyph();
  auto first = std::make_unique<TButtonGlyph>();
  auto second = std::make_unique<TButtonGlyph>();
  ASSERT_NE(SharedGlyphCache, nullptr);
  first->AssignOriginal(picture.get());
  second->AssignOriginal(picture.get());
  const int first_up = first->StateImage(gsUp, clBtnFace);
  const int second_up = second->StateImage(gsUp, clRed);
  EXPECT_EQ(first->CurrentList, second->CurrentList);
  EXPECT_NE(first_up, second_up);

  second.reset();  // gives its slot back; the list stays for the first glyph
  ASSERT_NE(SharedGlyphCache, nullptr);
  EXPECT_EQ(SharedGlyphCache->GlyphLists->Count(), 1);
  EXPECT_EQ(Drawn(*first, first_up)->Canvas()->Pixels(0, 0), Rgb(clBtnFace));

  first.reset();
  EXPECT_EQ(SharedGlyphCache, nullptr);
}

TEST(ButtonGlyph, ACellOfNoWidthFailsWithoutTakingAList) {
  TButtonGlyph glyph;
  TBitmap narrow;
  narrow.SetSize(3, 18);
  glyph.AssignOriginal(&narrow);
  glyph.SetCellCount(4);
  EXPECT_THROW(glyph.StateImage(gsUp, clBtnFace), EInvalidOperation);
  EXPECT_EQ(glyph.CurrentList, nullptr);
  EXPECT_EQ(glyph.StateIndexes[gsUp], -1);
}

TEST(ButtonGlyph, PlacesGlyphAndCaption) {
  // Client 75 by 25 (or 50 high, or 20 wide), glyph 18 by 18, caption 30 by 16.
  struct Case {
    int client_width, client_height;
    int text_width;
    TButtonLayout layout;
    int margin, spacing;
    TPoint glyph, caption;
  } cases[] = {
      {75, 25, 30, blGlyphLeft, -1, 4, {12, 4}, {34, 5}},
      {75, 25, 30, blGlyphLeft, -1, -1, {9, 4}, {36, 5}},
      {75, 25, 30, blGlyphRight, 2, -1, {55, 4}, {13, 5}},
      {75, 50, 30, blGlyphTop, -1, 4, {29, 6}, {23, 28}},
      {75, 50, 30, blGlyphBottom, 3, 2, {29, 29}, {23, 11}},
      // Too narrow: the margin truncates toward zero, -31 / 2 = -15.
      {20, 25, 30, blGlyphLeft, -1, 4, {-15, 4}, {7, 5}},
      // No caption: no spacing, the glyph alone is centred.
      {75, 25, 0, blGlyphLeft, -1, 4, {29, 4}, {47, 13}},
  };
  for (const Case& c : cases) {
    const int text_height = c.text_width == 0 ? 0 : 16;
    auto at = TButtonGlyph::Place(c.client_width, c.client_height, 18, 18, c.text_width,
                                  text_height, c.layout, c.margin, c.spacing);
    EXPECT_EQ(at.glyph, c.glyph) << "layout " << c.layout << " client " << c.client_width;
    EXPECT_EQ(at.caption, c.caption) << "layout " << c.layout << " client " << c.client_width;
  }
}

TEST(ButtonGlyph, ComputeLayoutMeasuresTheCaptionAndOffsetsByTheClient) {
  TButtonGlyph glyph;
  auto picture = TwoCellGlyph();
  glyph.AssignOriginal(picture.get());
  TBitmap surface;
  surface.SetSize(100, 40);
  TCanvas* canvas = surface.Canvas();
  canvas->Font()->SetName("Arial");
  canvas->Font()->SetHeight(-12);

  TRect measured = Rect(0, 0, 75, 0);
  DrawText(canvas->Handle(), "Sair", &measured, DT_CALCRECT);
  ASSERT_GT(measured.Width(), 0);

  TPoint origin;
  TRect caption;
  glyph.ComputeLayout(canvas, Rect(10, 5, 85, 30), "Sair", blGlyphLeft, -1, 4, origin, caption);
  auto at =
      TButtonGlyph::Place(75, 25, 18, 18, measured.Width(), measured.Height(), blGlyphLeft, -1, 4);
  EXPECT_EQ(origin, Point(10 + at.glyph.x, 5 + at.glyph.y));
  EXPECT_EQ(caption,
            Bounds(10 + at.caption.x, 5 + at.caption.y, measured.Width(), measured.Height()));
}

TEST(ButtonGlyph, DisabledCaptionIsWhiteUnderGrey) {
  TButtonGlyph glyph;
  TBitmap surface;
  surface.SetSize(40, 30);
  TCanvas* canvas = surface.Canvas();
  canvas->Brush()->SetColor(clBlack);
  canvas->FillRect(Rect(0, 0, 40, 30));
  canvas->Font()->SetName("Arial");
  canvas->Font()->SetHeight(-20);
  canvas->Font()->SetStyle({fsBold});
  glyph.PaintCaption(canvas, "I", Rect(5, 2, 35, 28), gsDisabled);
  EXPECT_EQ(canvas->Font()->Color(), clGray);

  // Across the bar of the I: grey on the left edge, the white copy showing on the right edge.
  const int row = 15;
  int left = -1, right = -1;
  for (int x = 0; x < 40; ++x) {
    if (canvas->Pixels(x, row) != clBlack) {
      if (left < 0) left = x;
      right = x;
    }
  }
  ASSERT_GE(left, 0) << "no text on row " << row;
  auto level = [&](int x) { return GetRValue(static_cast<COLORREF>(canvas->Pixels(x, row))); };
  // Grey over black is at most 128; only the white copy brightens a pixel past that, and it
  // shows to the right of the grey stroke.
  int brightest = left;
  bool grey = false;
  for (int x = left; x <= right; ++x) {
    if (level(x) > level(brightest)) brightest = x;
    grey = grey || canvas->Pixels(x, row) == clGray;
  }
  EXPECT_TRUE(grey);
  EXPECT_GT(level(brightest), 128);
  EXPECT_LE(level(left), 128);
  for (int x = left; x < brightest; ++x) EXPECT_LE(level(x), 128) << x;
}
