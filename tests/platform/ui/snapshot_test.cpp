/*
 * Draws forms into bitmaps without showing them and judges the result by counting pixels in chosen
 * rectangles. One test checks the faces, bevels and text of a mixed form and saves it as a file;
 * the other measures where captions begin and end. Flat areas must match their colour with no
 * pixel off, while text is only required to leave enough differing pixels, so the checks do not
 * hang on exact glyph shapes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/gdi/bitmap.h"
#include "platform/ui/snapshot.h"
#include "tests/platform/ui/ui_fixture.h"
#include "tests/support/pixels.h"
#include "tests/support/temp_dir.h"

namespace {

using Snapshot = UiTest;

// How many pixels of a rectangle differ from a colour by more than a small margin.
int PixelsAway(TBitmap& b, TRect r, TColor color) {
  return CountPixels(b, r, color, false);
}

TEST_F(Snapshot, PictureOfAFormWithAPanelALabelAndATree) {
  auto* form = new TForm(Application);
  // The client size is set, not the outer one, and the picture is expected to measure exactly
  // that: it holds no window frame.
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
  // The 10 by 10 size is only a start; the label must grow to its text, which the width check
  // below relies on.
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
  // Stops one pixel short of the right edge, where the column belongs to the shadowed side of the
  // bevel.
  EXPECT_EQ(PixelsAway(picture, Rect(0, 0, 319, 1), clBtnHighlight), 0) << "raised bevel, top";
  EXPECT_EQ(PixelsAway(picture, Rect(0, 39, 320, 40), clBtnShadow), 0) << "raised bevel, bottom";
  EXPECT_GT(PixelsAway(picture, Rect(100, 10, 220, 30), clNavy), 20) << "the panel's caption";
  EXPECT_EQ(PixelsAway(picture, Rect(0, 45, 150, 48), clBtnFace), 0) << "the form's face";
  EXPECT_GT(label->Width(), 60) << "the label sized itself to its text";
  EXPECT_GT(PixelsAway(picture, label->BoundsRect(), clBtnFace), 20) << "the label's text";
  // The rectangle holds 140 by 130 = 18200 pixels, so 2000 is a low bar that a tree left undrawn
  // would still miss.
  EXPECT_GT(PixelsAway(picture, Rect(165, 55, 305, 185), clBtnFace), 2000) << "the tree's face";

  TempDir dir;
  std::string file = dir.File("form.png");
  ASSERT_TRUE(plat::SaveWindowImage(form, file));
  // Keeps an extra copy at the path named by the variable, for looking at by eye. Its result is
  // not checked, so a bad path does not fail the test.
  if (const char* keep = std::getenv("QUILTARA_KEEP_SNAPSHOT")) plat::SaveWindowImage(form, keep);
  EXPECT_TRUE(FileExists(file));
}

}  // namespace

namespace {

// The columns where a rectangle holds text-coloured pixels: first and last.
std::pair<int, int> InkColumns(TBitmap& b, TRect r, TColor background) {
  // Both stay -1 when no column holds ink, which callers must test for before using them. The last
  // column is inclusive.
  int first = -1, last = -1;
  for (int x = r.Left; x < r.Right; ++x)
    if (PixelsAway(b, Rect(x, r.Top, x + 1, r.Bottom), background) > 0) {
      if (first < 0) first = x;
      last = x;
    }
  return {first, last};
}

TEST_F(Snapshot, CaptionsSitWhereTheirAlignmentSays) {
  auto* form = new TForm(Application);
  form->SetBorderStyle(bsNone);
  form->SetBounds(0, 0, 300, 120);
  struct Case {
    TAlignment alignment;
    bool panel;
  } cases[] = {{taLeftJustify, true},  {taCenter, true},  {taRightJustify, true},
               {taLeftJustify, false}, {taCenter, false}, {taRightJustify, false}};
  // Six rows of 20 pixels stacked from the top fill the form's height of 120 exactly.
  int top = 0;
  // Filled in the order of the cases, so one index serves both lists when measuring.
  std::vector<TControl*> made;
  for (const Case& c : cases) {
    if (c.panel) {
      auto* p = new TPanel(form);
      p->SetParent(form);
      p->SetBounds(0, top, 300, 20);
      p->SetBevelOuter(bvNone);
      // With the bevel off, this border is the inset left around the caption, hence the wider
      // limit of 5 for panels below, against 2 for labels.
      p->SetBorderWidth(3);
      p->SetAlignment(c.alignment);
      p->SetCaption("Idade");
      made.push_back(p);
    } else {
      auto* l = new TLabel(form);
      l->SetParent(form);
      // Must be off: a label shrunk to its text would look the same under every alignment.
      l->SetAutoSize(false);
      l->SetBounds(0, top, 300, 20);
      l->SetAlignment(c.alignment);
      l->SetLayout(tlCenter);
      l->SetCaption("Idade");
      made.push_back(l);
    }
    top += 20;
  }
  TBitmap picture;
  plat::DrawWindowImage(form, &picture);
  for (std::size_t i = 0; i < made.size(); ++i) {
    TRect r = made[i]->BoundsRect();
    auto [first, last] = InkColumns(picture, r, clBtnFace);
    ASSERT_GE(first, 0) << i;
    // Right is exclusive and the last ink column inclusive, hence the 1. In a row from 0 to 300
    // with ink in columns 3 to 40, the gaps are 3 and 300 - 1 - 40 = 259.
    int left_gap = first - r.Left, right_gap = r.Right - 1 - last;
    switch (cases[i].alignment) {
      case taLeftJustify:
        EXPECT_LE(left_gap, cases[i].panel ? 5 : 2) << i;
        break;
      case taRightJustify:
        EXPECT_LE(right_gap, cases[i].panel ? 5 : 2) << i;
        break;
      case taCenter:
        // The gaps may differ a little, since an odd remainder cannot be split evenly and glyphs
        // carry blank columns of their own.
        EXPECT_LE(std::abs(left_gap - right_gap), 3) << i;
        break;
    }
    // A centred layout keeps the text off the top and bottom edges.
    EXPECT_EQ(PixelsAway(picture, Rect(r.Left, r.Top, r.Right, r.Top + 2), clBtnFace), 0) << i;
  }
}

}  // namespace
