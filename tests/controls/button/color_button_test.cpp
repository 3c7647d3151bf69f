/*
 * Draws a TColorBitBtn into memory bitmaps and judges it by its pixels; a form is shown on screen
 * in the last test alone. Paint sends the drawing request and hands back the bitmap, and the tests
 * then probe points through At or compare two paintings made before and after a change. LoadSkin
 * takes a picture from the program's resources, while LoadPieceSkin builds one whose flat colours
 * tell which piece a pixel came from. Many coordinates rest on the fixture's size of 112 by 25 and
 * the corner size of 3 that follows from it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "controls/button/ColorButton.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/forms.h"
#include "platform/ui/snapshot.h"

namespace {

// Paints the button as a drawing request of the system would, onto a fresh bitmap.
std::unique_ptr<TBitmap> Paint(TColorBitBtn& button, UINT item_state = 0) {
  auto surface = std::make_unique<TBitmap>();
  surface->SetSize(button.Width(), button.Height());
  // A pixel the button leaves unpainted stays fuchsia, which matches none of the colours the tests
  // name.
  surface->Canvas()->Brush()->SetColor(clFuchsia);
  surface->Canvas()->FillRect(Rect(0, 0, button.Width(), button.Height()));
  // The state, the device context and the rectangle are filled in here; a test of code that reads
  // another field must set it too.
  DRAWITEMSTRUCT request;
  request.itemState = item_state;
  request.hDC = surface->Canvas()->Handle();
  request.rcItem = button.ClientRect();
  // CN_DRAWITEM is the form in which a parent passes WM_DRAWITEM on to its control. Perform calls
  // the handler directly and returns when it is done, so the local request lives long enough.
  button.Perform(CN_DRAWITEM, 0, reinterpret_cast<LPARAM>(&request));
  return surface;
}

TColor At(TBitmap& bitmap, int x, int y) {
  return bitmap.Canvas()->Pixels(x, y);
}

// The sizes are compared first, so the loops stay inside both bitmaps.
bool SamePixels(TBitmap& a, TBitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (At(a, x, y) != At(b, x, y)) return false;
  return true;
}

// A failed assertion ends this helper but not the test that called it: with the resource missing,
// the picture keeps its old content and the test runs on.
void LoadSkin(TPicture* picture, const char* resource) {
  TBitmap bitmap;
  bitmap.LoadFromResourceName(HInstance, resource);
  ASSERT_FALSE(bitmap.Empty()) << resource;
  picture->SetGraphic(&bitmap);
}

// A skin picture whose nine pieces (border width 3) each have a colour of their own.
constexpr TColor kTopLeft = 0x000011, kTop = 0x000022, kTopRight = 0x000033;
// A TColor holds red in its lowest byte, then green, then blue. The rows therefore differ in the
// channel and the columns in the step 11, 22 or 33, so a wrong colour tells which piece was drawn
// instead.
constexpr TColor kLeft = 0x001100, kCentre = 0x002200, kRight = 0x003300;
constexpr TColor kBottomLeft = 0x110000, kBottom = 0x220000, kBottomRight = 0x330000;

// For 132 by 29 the cuts lie at x 0, 3, 129, 132 and y 0, 3, 26, 29. FillRect leaves out the right
// and bottom edges, so neighbouring pieces share a cut without overlap or gap. Both sizes must
// exceed 6, or the middle pieces vanish.
void LoadPieceSkin(TPicture* picture, int width, int height) {
  TBitmap bitmap;
  bitmap.SetSize(width, height);
  TCanvas* canvas = bitmap.Canvas();
  const int xs[] = {0, 3, width - 3, width};
  const int ys[] = {0, 3, height - 3, height};
  const TColor colours[3][3] = {
      {kTopLeft, kTop, kTopRight}, {kLeft, kCentre, kRight}, {kBottomLeft, kBottom, kBottomRight}};
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) {
      canvas->Brush()->SetColor(colours[row][column]);
      canvas->FillRect(Rect(xs[column], ys[row], xs[column + 1], ys[row + 1]));
    }
  picture->SetGraphic(&bitmap);
}

// The form owns the button and frees it, so the plain pointer is good for as long as the form
// lives.
class ColorBitBtnTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form = std::make_unique<TForm>(nullptr);
    button = new TColorBitBtn(form.get());
    button->SetParent(form.get());
    // Against the 132 by 29 skin both scales are below 1 here (112 / 132 and 25 / 29), which keeps
    // the corner at 3.
    button->SetBounds(10, 10, 112, 25);
  }

  // The font is fixed so that the caption does not depend on the form's default font. Tests that
  // want another caption colour set it after this call.
  void UseShippedSkin() {
    LoadSkin(button->BitmapButton->ImageUp(), "SKINUP");
    LoadSkin(button->BitmapButton->ImageDn(), "SKINDN");
    button->BitmapButton->SetUseBitmaps(true);
    button->Font()->SetName("Arial");
    button->Font()->SetHeight(-12);
    button->Font()->SetStyle({fsBold});
    button->Font()->SetColor(clBlack);
  }

  std::unique_ptr<TForm> form;
  TColorBitBtn* button = nullptr;
};

}  // namespace

// The corner is the border times the larger of the two scales, rounded with ties to even. For 200
// by 29 the scales are 1.515 and 1, and 3 * 1.515 = 4.55 gives 5; for 66 by 22 they are 0.5 and
// 0.76, and 2.28 would give 2 but is raised to 3.
TEST(SkinCornerSize, FollowsTheLargerScaleWithAMinimumOfThree) {
  struct Case {
    int border, picture_width, picture_height, width, height, corner;
  } cases[] = {
      {3, 132, 29, 112, 25, 3}, {3, 132, 29, 264, 58, 6},
      {3, 132, 29, 200, 29, 5},  // across wins over down
      {3, 132, 29, 66, 22, 3},   // through the minimum
      {3, 0, 0, 112, 25, 3},     // an empty picture: 1 and 1
      {1, 2, 100, 9, 10, 4},     // 4.5 goes to the even 4
      {1, 2, 100, 11, 10, 6},    // 5.5 goes to the even 6
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SkinCornerSize(c.border, c.picture_width, c.picture_height, c.width, c.height),
              c.corner)
        << c.width << " x " << c.height;
  }
}

TEST_F(ColorBitBtnTest, StartsAsTheLayoutsExpect) {
  EXPECT_EQ(button->Color(), clBtnFace);
  EXPECT_EQ(button->Style(), bsAutoDetect);
  EXPECT_EQ(button->GetKind(), bkCustom);
  EXPECT_EQ(button->Layout(), blGlyphLeft);
  EXPECT_EQ(button->Spacing(), 4);
  EXPECT_EQ(button->Margin(), -1);
  EXPECT_EQ(button->GetNumGlyphs(), 1);
  EXPECT_FALSE(button->BitmapButton->UseBitmaps());
  EXPECT_TRUE(button->BitmapButton->DrawText());
  EXPECT_EQ(button->BitmapButton->BitmapBorderWidth(), 3);
  button->HandleNeeded();
  // The low bits under BS_TYPEMASK hold one button type as a number, not as separate flags, so
  // they are compared as a whole.
  EXPECT_EQ(button->WindowStyle() & BS_TYPEMASK, BS_OWNERDRAW);
}

TEST_F(ColorBitBtnTest, NinePiecesLandWhereTheirCornerSizeSays) {
  LoadPieceSkin(button->BitmapButton->ImageUp(), 132, 29);
  button->BitmapButton->SetUseBitmaps(true);
  struct Probe {
    int x, y;
    TColor colour;
  };
  // 112 by 25: corner 3, the frame unscaled.
  auto small = Paint(*button);
  // The cuts lie at x 3 and 109 (112 - 3) and at y 3 and 22 (25 - 3). The probes sit on the pixels
  // at either side of them, so a cut that is off by one shows.
  const Probe small_probes[] = {
      {0, 0, kTopLeft},        {2, 2, kTopLeft},        {3, 0, kTop},     {108, 2, kTop},
      {109, 0, kTopRight},     {111, 2, kTopRight},     {0, 3, kLeft},    {2, 21, kLeft},
      {109, 3, kRight},        {111, 21, kRight},       {3, 3, kCentre},  {108, 21, kCentre},
      {0, 22, kBottomLeft},    {2, 24, kBottomLeft},    {3, 22, kBottom}, {108, 24, kBottom},
      {109, 22, kBottomRight}, {111, 24, kBottomRight},
  };
  for (const Probe& p : small_probes)
    EXPECT_EQ(At(*small, p.x, p.y), p.colour) << "112 x 25 at " << p.x << ", " << p.y;

  // 264 by 58: corner 6, the 3-pixel corner stretched to 6.
  button->SetBounds(0, 0, 264, 58);
  auto large = Paint(*button);
  // Now the cuts are at 6 and 258 across and at 6 and 52 down. With the corner left at 3, the
  // pixel (5, 5) would already show the centre colour.
  const Probe large_probes[] = {
      {5, 5, kTopLeft},    {6, 6, kCentre},         {6, 0, kTop},   {257, 5, kTop},
      {258, 0, kTopRight}, {263, 57, kBottomRight}, {0, 51, kLeft}, {0, 52, kBottomLeft},
  };
  for (const Probe& p : large_probes)
    EXPECT_EQ(At(*large, p.x, p.y), p.colour) << "264 x 58 at " << p.x << ", " << p.y;
}

TEST_F(ColorBitBtnTest, PressedButtonShowsThePressedPictureOrElseTheReleasedOne) {
  UseShippedSkin();
  button->SetCaption("Sai&r");
  auto released = Paint(*button);
  auto pressed = Paint(*button, ODS_SELECTED);
  // The pressed skin is dark where the released one is light.
  EXPECT_NE(At(*pressed, 1, 1), At(*released, 1, 1));

  // Without a pressed picture the released one is drawn, so the corner pixel agrees again and the
  // moved caption is the difference that remains.
  button->BitmapButton->SetImageDn(nullptr);
  auto pressed_on_released = Paint(*button, ODS_SELECTED);
  EXPECT_EQ(At(*pressed_on_released, 1, 1), At(*released, 1, 1));
  EXPECT_FALSE(SamePixels(*pressed_on_released, *released));
  // The caption's solid pixels (black, a colour the skin has not) moved right and down by one.
  int caption_pixels = 0;
  // Both loops stop one short of the size because the pressed picture is read at x + 1 and y + 1.
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 111; ++x) {
      // Blended edge pixels are left out: they take in the skin beneath, which does not move with
      // the caption.
      const bool before = At(*released, x, y) == clBlack;
      const bool after = At(*pressed_on_released, x + 1, y + 1) == clBlack;
      ASSERT_EQ(before, after) << x << ", " << y;
      caption_pixels += before;
    }
  // With no caption drawn, the loop would pass on false equal to false throughout.
  EXPECT_GT(caption_pixels, 10);
}

TEST_F(ColorBitBtnTest, CaptionIsCentredInTheFontColour) {
  UseShippedSkin();
  button->SetCaption("Sai&r");
  button->Font()->SetColor(clRed);
  auto drawn = Paint(*button);
  // The bounds start inside out, so the first red pixel sets all four, and right stays at -1 if
  // there is none.
  int left = 112, right = -1, top = 25, bottom = -1;
  for (int y = 0; y < 25; ++y)
    for (int x = 0; x < 112; ++x)
      if (At(*drawn, x, y) == clRed) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  ASSERT_GE(right, 0) << "no caption drawn";
  // The bounds are those of the ink, not of the measured text cell, so 3 pixels of play are
  // allowed around the middle of the button.
  EXPECT_NEAR((left + right) / 2.0, 56, 3);
  EXPECT_NEAR((top + bottom) / 2.0, 12.5, 3);

  // A caption wider than the area inside the corners keeps its measured width and the left
  // edge the centring gives it, left of the inset and even left of the button: its ink is
  // that of a wide button, moved by the difference of the two left edges.
  const AnsiString word = "WWWWWWWW";
  button->SetCaption(word);
  TBitmap measure;
  measure.Canvas()->SetFont(button->Font());
  const int tw = measure.Canvas()->TextWidth(word);
  // The inset is the corner size 3 on both sides. A width of tw + 40 gives 3 + 34 / 2 = 20, tw + 2
  // gives 3 - 4 / 2 = 1, and tw - 10 gives 3 - 16 / 2 = -5. The halved numbers are even, so
  // rounding plays no part.
  auto text_left = [&](int width) { return 3 + (width - 6 - tw) / 2; };
  const int wide = tw + 40;
  // text_left holds for corner size 3, which lasts up to a width of 153: 3 * 154 / 132 is 3.5 and
  // goes to 4. The narrower widths scale less and need no check of their own.
  ASSERT_EQ(SkinCornerSize(3, 132, 29, wide, 25), 3);
  button->SetBounds(10, 10, wide, 25);
  auto reference = Paint(*button);
  for (int width : {tw + 2, tw - 10}) {  // text edges at 1 and at -5
    button->SetBounds(10, 10, width, 25);
    auto narrow = Paint(*button);
    const int shift = text_left(wide) - text_left(width);
    int ink = 0;
    for (int y = 0; y < 25; ++y)
      for (int x = 0; x < width; ++x) {
        const bool red = At(*narrow, x, y) == clRed;
        // The shift is 19 or 25, so x + shift stays inside the wide painting. At tw - 10 the first
        // five columns of the text fall outside the button and are not compared.
        ASSERT_EQ(red, At(*reference, x + shift, y) == clRed) << width << ": " << x << ", " << y;
        ink += red;
      }
    EXPECT_GT(ink, 10) << width;
  }
  // The loops below read 112 columns, more than the last narrow width may have.
  button->SetBounds(10, 10, 112, 25);

  button->BitmapButton->SetDrawText(false);
  auto bare = Paint(*button);
  for (int y = 0; y < 25; ++y) {
    for (int x = 0; x < 112; ++x) ASSERT_NE(At(*bare, x, y), clRed);
  }
}

TEST_F(ColorBitBtnTest, SkinIgnoresTheSystemStateAndFocusFlag) {
  UseShippedSkin();
  button->SetCaption("Co&piar");
  auto plain = Paint(*button);
  EXPECT_TRUE(SamePixels(*Paint(*button, ODS_FOCUS), *plain));
  // The item state is 0 in the next painting, so the Enabled property is the one thing that could
  // change the picture.
  button->SetEnabled(false);
  EXPECT_TRUE(SamePixels(*Paint(*button), *plain));
}

TEST_F(ColorBitBtnTest, FocusRectangleOnlyWithTheActiveLook) {
  UseShippedSkin();
  // With the caption off, a difference between the two paintings can come from the rectangle
  // alone.
  button->BitmapButton->SetDrawText(false);
  auto plain = Paint(*button);
  button->SetActiveLook(true);
  auto active = Paint(*button);
  // The dotted rectangle lies at the corner size plus one (4) inside the edges, nowhere else.
  bool on_line = false;
  // A dotted line leaves some pixels as they were, so one changed pixel is enough.
  for (int x = 4; x < 108; ++x) on_line = on_line || At(*active, x, 4) != At(*plain, x, 4);
  EXPECT_TRUE(on_line);
  for (int y = 0; y < 25; ++y)
    for (int x = 0; x < 112; ++x) {
      // The far sides are at 112 - 4 - 1 = 107 and 25 - 4 - 1 = 20.
      const bool line = (y == 4 || y == 20) && x >= 4 && x <= 107;
      const bool column = (x == 4 || x == 107) && y >= 4 && y <= 20;
      if (!line && !column) {
        ASSERT_EQ(At(*active, x, y), At(*plain, x, y)) << x << ", " << y;
      }
    }
}

// Switching the bitmaps on is not enough: with ImageUp empty the button falls back to the classic
// drawing, where the focus flag and the Color property do show.
TEST_F(ColorBitBtnTest, WithoutAReleasedPictureTheClassicFaceIsDrawn) {
  button->BitmapButton->SetUseBitmaps(true);  // but ImageUp is empty
  button->SetColor(clAqua);
  auto face = Paint(*button);
  EXPECT_EQ(At(*face, 56, 12), clAqua);
  EXPECT_NE(At(*face, 0, 0), clAqua);  // the raised edge
  EXPECT_NE(At(*face, 111, 24), clAqua);

  // The system's focus flag alone draws the one-pixel frame in this mode.
  auto focused = Paint(*button, ODS_FOCUS);
  // clWindowFrame and clBtnShadow name system colours, while a pixel reads back as plain RGB, so
  // they are converted before comparing.
  EXPECT_EQ(At(*focused, 0, 0), ColorToRGB(clWindowFrame));
  EXPECT_EQ(At(*focused, 56, 0), ColorToRGB(clWindowFrame));

  // Pressed: a shadow frame around the face.
  auto pressed = Paint(*button, ODS_SELECTED);
  EXPECT_EQ(At(*pressed, 0, 0), ColorToRGB(clBtnShadow));
  EXPECT_EQ(At(*pressed, 56, 12), clAqua);
}

TEST_F(ColorBitBtnTest, ClassicFaceDrawsTheGlyphOfTheState) {
  TBitmap glyph;
  glyph.LoadFromResourceName(HInstance, "BBCOK");
  button->SetGlyph(&glyph);
  // The count starts at 1, and SetGlyph alone has raised it to 2.
  ASSERT_EQ(button->GetNumGlyphs(), 2);
  button->SetColor(clAqua);
  auto drawn = Paint(*button);
  // The check mark's green shows; the olive background became the face colour.
  bool green = false, olive = false;
  for (int y = 0; y < 25; ++y)
    for (int x = 0; x < 112; ++x) {
      green = green || At(*drawn, x, y) == clGreen;
      olive = olive || At(*drawn, x, y) == clOlive;
    }
  EXPECT_TRUE(green);
  EXPECT_FALSE(olive);

  button->SetEnabled(false);
  auto disabled = Paint(*button);
  for (int y = 0; y < 25; ++y) {
    for (int x = 0; x < 112; ++x) ASSERT_NE(At(*disabled, x, y), clGreen);
  }
}

TEST_F(ColorBitBtnTest, AccessorsKeepTheirLimits) {
  button->SetMargin(5);
  // A margin below -1 is refused, not cut to -1; the 5 set before makes the two outcomes differ.
  button->SetMargin(-2);
  EXPECT_EQ(button->Margin(), 5);
  button->SetMargin(-1);
  EXPECT_EQ(button->Margin(), -1);
  TBitmap four;
  four.SetSize(72, 18);
  button->SetGlyph(&four);
  // Setting 1 first means that the 4 read below comes from the limit on 7 and not from the count
  // SetGlyph chose.
  button->SetNumGlyphs(1);
  button->SetNumGlyphs(7);
  EXPECT_EQ(button->GetNumGlyphs(), 4);
}

TEST_F(ColorBitBtnTest, ColourChangeRebuildsTheGlyphAndEndsThePreset) {
  button->SetKind(bkOK);
  button->SetColor(clBtnFace);  // unchanged: nothing happens
  EXPECT_EQ(button->GetKind(), bkOK);
  EXPECT_FALSE(button->GlyphModified);

  // This builds the image and stores its index. Without it the entry could have been -1 from the
  // start, and the check after the colour change would prove nothing.
  const int up = button->ButtonGlyph->StateImage(gsUp, button->Color());
  ASSERT_NE(up, -1);
  button->SetColor(clAqua);
  // -1 marks an image still to be built. The face colour is drawn into the image, so the old one
  // no longer fits, while the glyph bitmap and its count stay.
  EXPECT_EQ(button->ButtonGlyph->StateIndexes[gsUp], -1);
  EXPECT_EQ(button->GetGlyph()->Width(), 36);
  EXPECT_EQ(button->GetNumGlyphs(), 2);
  EXPECT_EQ(button->GetKind(), bkCustom);
}

TEST_F(ColorBitBtnTest, SkinSettingsTellTheButtonOfEveryWrite) {
  TBitmapButton* skin = button->BitmapButton;
  int changes = 0;
  skin->OnChange = [&](TObject* sender) {
    EXPECT_EQ(sender, skin);
    ++changes;
  };
  skin->SetUseBitmaps(false);  // the value it has
  skin->SetDrawText(true);
  skin->SetBitmapBorderWidth(-7);  // stored as given
  EXPECT_EQ(skin->BitmapBorderWidth(), -7);
  LoadSkin(skin->ImageDn(), "SKINDN");
  TPicture picture;
  LoadSkin(&picture, "SKINUP");
  skin->SetImageUp(&picture);
  EXPECT_EQ(skin->ImageUp()->Width(), 132);
  // The skin keeps a graphic of its own, so it does not depend on the local picture.
  EXPECT_NE(skin->ImageUp()->Graphic(), picture.Graphic());
  skin->SetImageDn(nullptr);
  EXPECT_EQ(skin->ImageDn()->Graphic(), nullptr);
  // The five setter calls account for the count, two of them with the value already held. Loading
  // straight into the picture behind ImageDn() goes past the setters.
  EXPECT_EQ(changes, 5);
}

TEST_F(ColorBitBtnTest, AShownWindowDrawsTheSkinnedButton) {
  UseShippedSkin();
  button->SetCaption("&Imprimir");
  form->SetBounds(0, 0, 200, 80);
  form->Show();
  TBitmap window;
  plat::DrawWindowImage(form.get(), &window);
  form->Hide();
  // The four points keep clear of the focus rectangle, 4 pixels inside the edges, which the button
  // of a shown form may have and this painting lacks. The button stands at (10, 10), so its pixel
  // (111, 24) is the window's (121, 34).
  auto alone = Paint(*button);
  // The button's corner and its face, where the button stands in the window.
  for (const TPoint p : {Point(0, 0), Point(1, 1), Point(111, 24), Point(20, 12)})
    EXPECT_EQ(At(window, 10 + p.x, 10 + p.y), At(*alone, p.x, p.y)) << p.x << ", " << p.y;
}
