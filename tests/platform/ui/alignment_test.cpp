/*
 * Checks where aligned controls end up in their parent, when a form reports a resize, and how a
 * scroll box limits its position. The expected rectangles follow one rule: top and bottom controls
 * take strips of the full width, left and right controls share the height between them, and the
 * client control gets what remains. Layouts are built between DisableAlign and EnableAlign,
 * because the positions given to the controls decide their order on a side and must survive until
 * all of them exist.
 */
#include <gtest/gtest.h>

#include "tests/platform/ui/ui_fixture.h"

namespace {

using Alignment = UiTest;

// The main window's layout: read with alignment held back (as the layout reader does), then
// sized to 640 by 400.
struct MainLayout {
  TForm* form;
  TPanel *pTop, *pLeft, *pBusca, *pBaseWork, *pBottom;
  TScrollBox* scrollLinha;
  TTreeView* tree;

  explicit MainLayout(TComponent* owner) {
    form = new TForm(owner);
    // Aligning after each new control would overwrite the positions before the later controls are
    // there to be compared with them.
    form->DisableAlign();
    form->SetBounds(0, 0, 779, 499);
    pTop = MakePanel(form, form, "pTop", alTop, 0, 0, 771, 97);
    pLeft = MakePanel(form, form, "pLeft", alLeft, 0, 97, 164, 276);
    pLeft->SetBevelInner(bvLowered);
    pBusca = MakePanel(form, pLeft, "pBusca", alTop, 2, 2, 160, 44);
    tree = new TTreeView(form);
    tree->SetParent(pLeft);
    tree->SetBounds(2, 76, 160, 198);
    tree->SetAlign(alClient);
    pBaseWork = MakePanel(form, form, "pBaseWork", alClient, 164, 97, 607, 276);
    scrollLinha = new TScrollBox(form);
    scrollLinha->SetParent(form);
    scrollLinha->SetBounds(0, 373, 771, 56);
    scrollLinha->SetAlign(alBottom);
    scrollLinha->SetBorderStyle(bsNone);
    // Both this panel and scrollLinha are alBottom. This one lies lower, 429 against 373, so it
    // takes the bottom edge and the scroll box stacks above it.
    pBottom = MakePanel(form, form, "pBottom", alBottom, 0, 429, 771, 36);
    form->EnableAlign();
  }
};

TEST_F(Alignment, MainWindowTableAt640By400) {
  MainLayout m(Application);
  // The frame takes 8 pixels of width and 34 of height: 779 gives 771 and 499 gives 465. The
  // design heights 97 + 276 + 56 + 36 fill those 465 exactly.
  EXPECT_EQ(m.form->ClientWidth(), 771);
  EXPECT_EQ(m.form->ClientHeight(), 465);
  m.form->SetBounds(0, 0, 640, 400);
  ASSERT_EQ(m.form->ClientWidth(), 632);
  ASSERT_EQ(m.form->ClientHeight(), 366);
  // Worked from the bottom of the 366 high client area: 366 - 36 = 330 for pBottom, 330 - 56 = 274
  // for scrollLinha, and 274 - 97 = 177 for the middle row. The tree gets 177 less 4 for the
  // bevels and 44 for pBusca, which is 129.
  struct Case {
    TControl* control;
    TRect bounds;
  } cases[] = {
      {m.pTop, Bounds(0, 0, 632, 97)},
      {m.pBottom, Bounds(0, 330, 632, 36)},
      {m.scrollLinha, Bounds(0, 274, 632, 56)},
      {m.pLeft, Bounds(0, 97, 164, 177)},
      {m.pBaseWork, Bounds(164, 97, 468, 177)},
      // Inside pLeft: the two bevels keep 2 pixels on each side.
      {m.pBusca, Bounds(2, 2, 160, 44)},
      {m.tree, Bounds(2, 46, 160, 129)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.control->BoundsRect(), c.bounds) << c.control->Name().c_str();
}

TEST_F(Alignment, EachSideTakesItsControlsInPositionOrder) {
  auto* form = new TForm(Application);
  form->SetBorderStyle(bsNone);
  form->SetBounds(0, 0, 200, 100);
  form->DisableAlign();
  // Created in the opposite order of their places.
  TPanel* top2 = MakePanel(form, form, "top2", alTop, 0, 50, 10, 10);
  TPanel* top1 = MakePanel(form, form, "top1", alTop, 0, 0, 10, 20);
  // Bottom and right controls are ordered from the outer edge inward, so the one reaching
  // furthest, here to 100, is placed first.
  TPanel* bottom_outer = MakePanel(form, form, "bo", alBottom, 0, 95, 10, 5);
  TPanel* bottom_inner = MakePanel(form, form, "bi", alBottom, 0, 60, 10, 7);
  TPanel* right_outer = MakePanel(form, form, "ro", alRight, 190, 0, 10, 10);
  TPanel* right_inner = MakePanel(form, form, "ri", alRight, 100, 0, 15, 10);
  TPanel* left = MakePanel(form, form, "l", alLeft, 0, 0, 30, 10);
  TPanel* client = MakePanel(form, form, "c", alClient, 0, 0, 1, 1);
  // A control with alNone keeps its bounds and takes no room from the others.
  TPanel* free = MakePanel(form, form, "f", alNone, 7, 8, 9, 10);
  form->EnableAlign();
  // An aligned control keeps only its size across the side. The tops use 20 + 10 and the bottoms 5
  // + 7, leaving 58 rows from 30 to 88. The rights use 10 + 15 and the left 30, leaving the client
  // 200 - 55 = 145 columns.
  EXPECT_EQ(top1->BoundsRect(), Bounds(0, 0, 200, 20));
  EXPECT_EQ(top2->BoundsRect(), Bounds(0, 20, 200, 10));
  EXPECT_EQ(bottom_outer->BoundsRect(), Bounds(0, 95, 200, 5));
  EXPECT_EQ(bottom_inner->BoundsRect(), Bounds(0, 88, 200, 7));
  EXPECT_EQ(left->BoundsRect(), Bounds(0, 30, 30, 58));
  EXPECT_EQ(right_outer->BoundsRect(), Bounds(190, 30, 10, 58));
  EXPECT_EQ(right_inner->BoundsRect(), Bounds(175, 30, 15, 58));
  EXPECT_EQ(client->BoundsRect(), Bounds(30, 30, 145, 58));
  EXPECT_EQ(free->BoundsRect(), Bounds(7, 8, 9, 10));
  // Hiding a side control gives its room to the client control.
  left->Hide();
  EXPECT_EQ(client->BoundsRect(), Bounds(0, 30, 175, 58));
}

TEST_F(Alignment, FormResizeFiresOnEverySizeChangeButNotWhileLoading) {
  auto* form = new TForm(Application);
  int resizes = 0;
  form->OnResize = [&](TObject*) { ++resizes; };
  form->SetLoading();
  form->SetBounds(0, 0, 500, 300);
  EXPECT_EQ(resizes, 0);
  // Ending the load reports nothing for the size set during it. The count of 2 below comes from
  // the 640 by 400 bounds and the new client width.
  form->EndLoading();
  form->SetBounds(0, 0, 640, 400);
  form->SetBounds(10, 10, 640, 400);  // a move is no resize
  // The client width is turned into an outer width by adding the 8 pixels of frame, hence 708.
  form->SetClientWidth(700);
  EXPECT_EQ(resizes, 2);
  EXPECT_EQ(form->Width(), 708);
  form->Show();
  EXPECT_EQ(resizes, 3) << "the first showing sizes the window once more";
  form->Hide();
  form->Show();
  EXPECT_EQ(resizes, 3);
}

TEST_F(Alignment, ScrollBoxRangeFollowsContentsAndPositionStaysInIt) {
  auto* form = new TForm(Application);
  form->SetBorderStyle(bsNone);
  form->SetBounds(0, 0, 300, 100);
  auto* box = new TScrollBox(form);
  box->SetParent(form);
  box->SetBorderStyle(bsNone);
  box->SetBounds(0, 0, 200, 56);
  // Without a vertical bar the visible width stays 200, so the limits below depend on the contents
  // alone.
  box->VertScrollBar()->SetVisible(false);
  TPanel* base = MakePanel(form, box, "pBase", alNone, 0, 0, 185, 36);
  TControlScrollBar* bar = box->HorzScrollBar();
  EXPECT_EQ(bar->Range(), 185);
  EXPECT_FALSE(bar->IsScrollBarVisible());
  EXPECT_EQ(box->ClientHeight(), 56);
  bar->SetPosition(50);
  EXPECT_EQ(bar->Position(), 0) << "nothing to scroll";

  base->SetWidth(481);
  EXPECT_EQ(bar->Range(), 481);
  EXPECT_TRUE(bar->IsScrollBarVisible());
  EXPECT_EQ(box->ClientHeight(), 56 - TControlScrollBar::Size());
  // The highest position is the range less the visible width: 481 - 200 = 281. Values outside 0 to
  // 281 are moved to the nearer end.
  struct Case {
    int set, expect;
  } cases[] = {{100, 100}, {-5, 0}, {281, 281}, {1000, 281}};
  for (const Case& c : cases) {
    bar->SetPosition(c.set);
    EXPECT_EQ(bar->Position(), c.expect) << c.set;
  }
  // A narrower strip pulls the position back into the new range.
  base->SetWidth(300);
  EXPECT_EQ(bar->Position(), 100);
  // Turning the bar off also returns the strip to its start, although the contents are still wider
  // than the box.
  bar->SetVisible(false);
  EXPECT_EQ(bar->Position(), 0);
}

}  // namespace
