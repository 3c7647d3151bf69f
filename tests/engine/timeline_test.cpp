/*
 * Builds the engine from small index texts and checks that the entry list, the tree nodes and the
 * strip of tiles stay in step. An entry's place in the index is also its node index and, for
 * periods and topics, the Tag of its tile. Selecting an entry moves the current topic, the tree
 * selection, the lit tile and the scroll position. The last test builds a form of its own, because
 * there the tree must hold the focus.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/gdi/colors.h"
#include "platform/ui/application.h"
#include "platform/ui/forms.h"
#include "tests/engine/engine_fixture.h"

namespace {

// Entry numbers used below: A 0, a1 1, a2 2, B 3, b1 4, C 5, c1 6, c2 7, c3 8. Leading plus signs
// give the level: none for a period, one for a topic, more for sub-topics.
const std::string kNine = "A\n+a1\n+a2\nB\n+b1\nC\n+c1\n+c2\n+c3\n";

struct Box {
  int left, top, width, height;
  bool operator==(const Box&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Box& b) {
  return os << "(" << b.left << ", " << b.top << ", " << b.width << " x " << b.height << ")";
}

struct LayoutCase {
  const char* what;
  std::string index;
  std::vector<Box> tiles;  // in FPanels order
  int strip_width;
};

// A topic takes a 40 pixel column, or 80 when it is alone in its period, and each tile is one
// pixel wider than its column, so neighbours overlap by one. The strip is the columns plus one: 80
// + 80 + 120 + 1 = 281, and 1 when empty.
TEST(TimelineTest, StripLayout) {
  const std::vector<Box> nine = {{0, 0, 81, 19},    {0, 18, 41, 18},   {40, 18, 41, 18},
                                 {80, 0, 81, 19},   {80, 18, 81, 18},  {160, 0, 121, 19},
                                 {160, 18, 41, 18}, {200, 18, 41, 18}, {240, 18, 41, 18}};
  auto plus = [&](std::vector<Box> extra) {
    auto v = nine;
    v.insert(v.end(), extra.begin(), extra.end());
    return v;
  };
  const LayoutCase cases[] = {
      {"nine tiles", kNine, nine, 281},
      {"ending with a single-topic period", kNine + "D\n+d1\n",
       plus({{280, 0, 81, 19}, {280, 18, 81, 18}}), 361},
      {"ending with a sub-topic", kNine + "++c3a\n", nine, 281},
      {"a single topic with sub-topics in the middle",
       "A\n+a1\n++s\n++t\nB\n+b1\n+b2\n",
       {{0, 0, 81, 19}, {0, 18, 81, 18}, {80, 0, 81, 19}, {80, 18, 41, 18}, {120, 18, 41, 18}},
       161},
      {"empty list", "", {}, 1},
  };
  for (const auto& c : cases) {
    EngineFixture f(c.index);
    std::vector<Box> got;
    for (TPanel* t : f.engine->FPanels)
      got.push_back({t->Left(), t->Top(), t->Width(), t->Height()});
    EXPECT_EQ(got, c.tiles) << c.what;
    EXPECT_EQ(f.base->Width(), c.strip_width) << c.what;
    EXPECT_EQ(f.engine->FPanelCount, static_cast<int>(c.tiles.size())) << c.what;
    // The base panel owns the tiles, so a leftover one would show in this count.
    EXPECT_EQ(f.base->ComponentCount(), f.engine->FPanelCount) << c.what;
  }
}

// Half the height is rounded, a tie going to the even number: 37 / 2 = 18.5 gives 18, 39 / 2 =
// 19.5 gives 20. The period tile reaches one pixel into the topic row, which gets the rest, 39 -
// 20 = 19.
TEST(TimelineTest, RowSplitFollowsTheStripHeight) {
  const struct { int height, split; } cases[] = {{36, 18}, {37, 18}, {39, 20}};
  for (const auto& c : cases) {
    EngineFixture f("A\n+a\n", "", c.height);
    EXPECT_EQ(f.Tile(0)->Height(), c.split + 1) << c.height;
    EXPECT_EQ(f.Tile(1)->Top(), c.split) << c.height;
    EXPECT_EQ(f.Tile(1)->Height(), c.height - c.split) << c.height;
  }
}

TEST(TimelineTest, TileSettingsAndTree) {
  EngineFixture f("+solto\nA|x|1\n+a1\n++s\nB\n+b1\n");
  TPanel* period = f.Tile(1);
  // Tile takes an entry number, not a position in FPanels: 5 is b1, though only five tiles exist.
  TPanel* topic = f.Tile(5);
  EXPECT_EQ(period->Caption(), "A");
  EXPECT_EQ(period->Hint(), "A");
  EXPECT_EQ(period->Alignment(), taLeftJustify);
  EXPECT_EQ(period->BorderWidth(), 3);
  EXPECT_EQ(topic->Alignment(), taCenter);
  EXPECT_EQ(topic->BorderWidth(), 0);
  EXPECT_EQ(topic->Hint(), "B\\b1");
  // With no period above the topic, the part before the backslash is empty.
  EXPECT_EQ(f.Tile(0)->Hint(), "\\solto");
  EXPECT_EQ(f.Tile(3), nullptr);  // sub-topics are in the tree only
  for (TPanel* t : {period, topic}) {
    EXPECT_EQ(t->Font()->Name(), "Arial");
    EXPECT_EQ(t->Font()->Size(), 10);
    EXPECT_TRUE(t->Font()->Style().Contains(fsBold));
    EXPECT_EQ(t->BorderStyle(), bsSingle);
    EXPECT_EQ(t->BevelInner(), bvNone);
    EXPECT_EQ(t->BevelOuter(), bvNone);
    EXPECT_EQ(t->Cursor(), 1);
    EXPECT_FALSE(t->ShowHint());
    EXPECT_FALSE(t->Ctl3D());
    EXPECT_TRUE(t->Visible());
    EXPECT_EQ(t->Parent(), f.base);
  }
  // One node per entry, node index = entry index; roots unfolded one level.
  TTreeNodes* nodes = f.tree->Items();
  ASSERT_EQ(nodes->Count(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(nodes->Item(i)->Text(), f.engine->GetEntryTitle(i));
  EXPECT_EQ(nodes->Item(3)->Parent(), nodes->Item(2));
  EXPECT_TRUE(nodes->Item(1)->Expanded());
  EXPECT_FALSE(nodes->Item(2)->Expanded());
}

TEST(TimelineTest, SelectionColoursAndTree) {
  EngineFixture f(kNine + "++c3a\n", "+a1\npage a1\n");
  // After creation the first topic is current and its node selected.
  EXPECT_EQ(f.engine->FCurrent, 1);
  EXPECT_EQ(f.SelectedNode(), 1);

  f.engine->SelectTopic(9);  // a sub-topic: its topic's tile lights up
  EXPECT_EQ(f.engine->FCurrent, 9);
  EXPECT_EQ(f.SelectedNode(), 9);
  for (TPanel* t : f.engine->FPanels) {
    // Tag 8 is c3, the topic that sub-topic 9 belongs to. Top 0 tells the period row from the
    // topic row.
    TColor face = t->Tag() == 8 ? clActiveCaption : t->Top() == 0 ? clBtnFace : clWindow;
    TColor text = t->Tag() == 8 ? clCaptionText : t->Top() == 0 ? clBtnText : clWindowText;
    EXPECT_EQ(t->Color(), face) << t->Tag();
    EXPECT_EQ(t->Font()->Color(), text) << t->Tag();
  }

  f.loads = 0;
  f.Tile(3)->Click();  // period B: its first topic
  EXPECT_EQ(f.engine->FCurrent, 4);
  EXPECT_EQ(f.SelectedNode(), 4);
  EXPECT_EQ(f.Tile(4)->Color(), clActiveCaption);
  EXPECT_EQ(f.Tile(8)->Color(), clWindow);
  EXPECT_EQ(f.loads, 1);  // the one node selection loads the page once

  f.engine->SelectTopic(f.engine->EntryCount());  // past the end: nothing changes in the tree
  EXPECT_EQ(f.engine->FCurrent, -1);
  EXPECT_EQ(f.SelectedNode(), 4);

  TObject not_a_panel;
  EXPECT_THROW(f.engine->StripPanelClick(&not_a_panel), EInvalidCast);
}

TEST(TimelineTest, StripScrollsOnlyToTilesOutOfSight) {
  // Tiles a1 0..41, c1 160..201, c2 200..241, d2 320..361 in a 200 wide box: a tile is out of
  // sight when its right end lies left of the position or its left edge at or past the
  // position plus the box width.
  EngineFixture f(kNine + "D\n+d1\n+d2\n+d3\n+d4\n+d5\n");
  TControlScrollBar* bar = f.box->HorzScrollBar();
  ASSERT_TRUE(bar->Visible());
  // The last case wants 220; a shorter range would clamp the position below that.
  ASSERT_GE(bar->MaxPosition(), 220);
  // Scrolling puts the tile's left edge at half the box width, but not below 0: 200 - 100 = 100
  // for c2, 320 - 100 = 220 for d2, 0 for a1.
  const struct {
    const char* what;
    int position, entry, want;
  } cases[] = {
      {"a visible tile", 0, 2, 0},
      {"a tile reaching past the right edge", 0, 6, 0},
      {"a tile starting at the right edge", 0, 7, 100},
      {"a tile ending at the position", 41, 1, 41},
      {"a tile ending left of the position", 42, 1, 0},
      {"far out of sight", 0, 11, 220},
  };
  for (const auto& c : cases) {
    bar->SetPosition(c.position);
    f.engine->SelectTopic(c.entry);
    EXPECT_EQ(bar->Position(), c.want) << c.what;
  }
  bar->SetVisible(false);  // no bar: nothing scrolls
  // Read after hiding, so that a change made by hiding itself is not taken for scrolling.
  const int hidden = bar->Position();
  f.engine->SelectTopic(1);
  f.engine->SelectTopic(13);
  EXPECT_EQ(bar->Position(), hidden);
}

TEST(TimelineTest, BrokenIndexKeepsNodeTileAndEntryTogether) {
  // A topic before any period, a jump of two levels, a level past the tree's depth, a period
  // without topics in the middle and one at the end.
  EngineFixture f("+a\nP\n+b\n+++c\n++++++++++++d\nQ\nR\n+e\nS\n");
  const int n = f.engine->EntryCount();
  ASSERT_EQ(f.tree->Items()->Count(), n);
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ(f.tree->Items()->Item(i)->Text(), f.engine->GetEntryTitle(i)) << i;
    f.engine->SelectTopic(i);
    // The node is compared with FCurrent rather than i, and only while an entry is current.
    if (f.engine->FCurrent >= 0) {
      EXPECT_EQ(f.SelectedNode(), f.engine->FCurrent) << i;
    }
  }
  for (TPanel* t : f.engine->FPanels) {
    EXPECT_LE(f.engine->GetEntryLevel(t->Tag()), 1);
    EXPECT_LE(t->Left() + t->Width(), f.base->Width()) << t->Tag();
  }
  // Q has no topic: it takes a column of its own and R starts right after it.
  EXPECT_EQ(f.Tile(6)->Left(), f.Tile(5)->Left() + 40);
}

// The search leaves c2 and its period C: one lone column, 80 + 1 = 81 wide. The component counts
// show that rebuilding removed the nine old tiles, and that destroying the engine removes the rest
// while the panel lives on.
TEST(TimelineTest, RebuildAndDestroyReleaseTheTiles) {
  EngineFixture f(kNine, "+c2\nfala do rei\n");
  f.engine->SetSearchWord("rei");
  EXPECT_EQ(f.engine->FPanelCount, 2);
  EXPECT_EQ(f.base->ComponentCount(), 2);
  EXPECT_EQ(f.base->Width(), 81);
  f.engine.reset();
  EXPECT_EQ(f.base->ComponentCount(), 0);
}

}  // namespace

namespace {

// With the tree focused, even a tile in sight is centred: c2 puts the bar at 100, where c3 at 240
// is visible, yet selecting c3 moves it to 140. For b1, 80 - 100 = -20 is held at 0.
TEST(TimelineTest, StripRecentresOnEveryMoveWhileTheTreeHasTheFocus) {
  TempDir dir;
  dir.Write("tarvo.idx", EngineFixture::Crlf(kNine + "D\n+d1\n+d2\n+d3\n+d4\n+d5\n"));
  dir.Write("tarvo.dat", "");
  plat::EnsureApplicationObject();
  auto* form = new TForm(Application);
  form->SetBounds(0, 0, 400, 300);
  auto* tree = new TTreeView(form);
  tree->SetParent(form);
  tree->SetBounds(0, 0, 150, 200);
  auto* box = new TScrollBox(form);
  box->SetParent(form);
  box->SetBounds(0, 200, 200, 60);
  auto* base = new TPanel(box);
  base->SetParent(box);
  base->SetBounds(0, 0, 1, 36);
  {
    // The inner scope ends the engine before the form is deleted, while the tree and the base
    // panel it was given still exist.
    TDiradezi engine(dir.File("tarvo.idx"), tree, base);
    form->Show();
    tree->SetFocus();
    ASSERT_TRUE(tree->Focused());
    TControlScrollBar* bar = box->HorzScrollBar();
    for (int i : {4, 7, 8, 11, 12}) {  // tiles at 80, 200, 240, 320, 360
      engine.SelectTopic(i);
      TPanel* tile = nullptr;
      for (TPanel* t : engine.FPanels)
        if (t->Tag() == i) tile = t;
      const int want = std::clamp(tile->Left() - box->Width() / 2, 0, bar->MaxPosition());
      EXPECT_EQ(bar->Position(), want) << i;
    }
  }
  delete form;
}

}  // namespace
