#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/gdi/bitmap.h"
#include "platform/ui/snapshot.h"
#include "tests/platform/ui/ui_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using Snapshot = UiTest;

// How many pixels of a rectangle differ from a colour by more than a small margin.
int PixelsAway(TBitmap& b, TRect r, TColor color) {
  TColor rgb = ColorToRGB(color);
  int count = 0;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) {
      TColor p = b.Canvas()->Pixels(x, y);
      int d = std::abs((p & 0xFF) - (rgb & 0xFF)) +
              std::abs(((p >> 8) & 0xFF) - ((rgb >> 8) & 0xFF)) +
              std::abs(((p >> 16) & 0xFF) - ((rgb >> 16) & 0xFF));
      if (d > 30) ++count;
    }
  return count;
}

TEST_F(Snapshot, PictureOfAFormWithAPanelALabelAndATree) {
  auto* form = new TForm(Application);
  form->SetBorderStyle(bsSingle);
  form->SetClientWidth(320);
  form->SetClientHeight(200);
  auto* panel = new TPanel(form);
  panel->SetParent(form);
  panel->SetBounds(0, 0, 320, 40);
  panel->SetAlign(alTop);
  panel->SetColor(clNavy);
  panel->SetCaption("Linha do tempo");
  panel->Font()->SetColor(clWhite);
  auto* label = new TLabel(form);
  label->SetParent(form);
  label->SetBounds(8, 50, 10, 10);
  label->Font()->SetHeight(-16);
  label->SetCaption("Localizar Palavra:");
  auto* tree = new TTreeView(form);
  tree->SetParent(form);
  tree->SetBounds(160, 50, 150, 140);
  TTreeNode* period = tree->Items()->Add(nullptr, "Antiguidade");
  tree->Items()->AddChild(period, "Egito");
  tree->Items()->AddChild(period, "Grécia"_ansi);
  period->Expand(false);

  // The form was never shown: its picture is drawn all the same.
  TBitmap picture;
  plat::DrawWindowImage(form, &picture);
  ASSERT_EQ(picture.Width(), 320);
  ASSERT_EQ(picture.Height(), 200);
  EXPECT_EQ(PixelsAway(picture, Rect(2, 2, 60, 10), clNavy), 0) << "the panel's face";
  EXPECT_EQ(PixelsAway(picture, Rect(0, 0, 319, 1), clBtnHighlight), 0) << "raised bevel, top";
  EXPECT_EQ(PixelsAway(picture, Rect(0, 39, 320, 40), clBtnShadow), 0) << "raised bevel, bottom";
  EXPECT_GT(PixelsAway(picture, Rect(100, 10, 220, 30), clNavy), 20) << "the panel's caption";
  EXPECT_EQ(PixelsAway(picture, Rect(0, 45, 150, 48), clBtnFace), 0) << "the form's face";
  EXPECT_GT(label->Width(), 60) << "the label sized itself to its text";
  EXPECT_GT(PixelsAway(picture, label->BoundsRect(), clBtnFace), 20) << "the label's text";
  EXPECT_GT(PixelsAway(picture, Rect(165, 55, 305, 185), clBtnFace), 2000) << "the tree's face";

  TempDir dir;
  std::string file = dir.File("form.png");
  ASSERT_TRUE(plat::SaveWindowImage(form, file));
  if (const char* keep = std::getenv("QUILTARA_KEEP_SNAPSHOT")) plat::SaveWindowImage(form, keep);
  EXPECT_TRUE(FileExists(file));
}

}  // namespace
