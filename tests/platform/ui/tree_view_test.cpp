#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/qt/qt_sys_probe.h"
#include "platform/ui/snapshot.h"
#include "tests/platform/ui/ui_fixture.h"

namespace {

using TreeView = UiTest;

// Period A (topics a1, a2 with sub-topic a2x), period B (topic b1), as the engine builds it.
struct Timeline {
  TTreeView* tree;
  TTreeNode *A, *a1, *a2, *a2x, *B, *b1;
  explicit Timeline(TComponent* owner) {
    tree = new TTreeView(owner);
    TTreeNodes* items = tree->Items();
    A = items->Add(nullptr, "A");
    a1 = items->AddChild(A, "a1");
    a2 = items->AddChild(A, "a2");
    a2x = items->AddChild(a2, "a2x");
    B = items->Add(A, "B");
    b1 = items->AddChild(B, "b1");
    for (TTreeNode* n = items->GetFirstNode(); n != nullptr; n = n->getNextSibling())
      n->Expand(false);
  }
};

TEST_F(TreeView, AbsoluteIndexWalksFoldedChildrenToo) {
  Timeline t(Application);
  EXPECT_FALSE(t.a2->Expanded());
  std::vector<TTreeNode*> order = {t.A, t.a1, t.a2, t.a2x, t.B, t.b1};
  ASSERT_EQ(t.tree->Items()->Count(), 6);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(order[i]->AbsoluteIndex(), i);
    EXPECT_EQ(t.tree->Items()->Item(i), order[i]);
  }
  EXPECT_THROW(t.tree->Items()->Item(6), EListError);
  // A child added to an earlier node moves the later ones on.
  TTreeNode* a3 = t.tree->Items()->AddChild(t.A, "a3");
  EXPECT_EQ(a3->AbsoluteIndex(), 4);
  EXPECT_EQ(t.B->AbsoluteIndex(), 5);
  EXPECT_EQ(t.A->getNextSibling(), t.B);
  EXPECT_EQ(t.B->getNextSibling(), nullptr);
  EXPECT_EQ(t.a2x->Level(), 2);
}

TEST_F(TreeView, WritingSelectedFiresOnChangeBeforeItReturnsOnlyOnAChange) {
  Timeline t(Application);
  std::vector<TTreeNode*> seen;
  t.tree->OnChange = [&](TObject* sender, TTreeNode* node) {
    EXPECT_EQ(sender, t.tree);
    EXPECT_EQ(t.tree->Selected(), node) << "the selection is made before the event";
    seen.push_back(node);
  };
  t.tree->SetSelected(t.a2x);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], t.a2x);
  EXPECT_TRUE(t.a2->Expanded()) << "selecting a node unfolds its parents";
  t.tree->SetSelected(t.a2x);
  EXPECT_EQ(seen.size(), 1u);
  t.b1->SetSelected(true);
  EXPECT_EQ(seen.back(), t.b1);

  // A handler saved, detached and put back, as the search does around a rebuild.
  TTVChangedEvent saved = t.tree->OnChange;
  t.tree->OnChange = nullptr;
  t.tree->SetSelected(t.a1);
  EXPECT_EQ(seen.size(), 2u);
  t.tree->OnChange = saved;
  t.tree->SetSelected(t.A);
  EXPECT_EQ(seen.size(), 3u);

  // Emptying the tree reports that no node is selected.
  t.tree->Items()->Clear();
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen.back(), nullptr);
  EXPECT_EQ(t.tree->Selected(), nullptr);
  EXPECT_EQ(t.tree->Items()->Count(), 0);
  EXPECT_EQ(t.tree->Items()->GetFirstNode(), nullptr);
}

TEST_F(TreeView, ChangeHandlerThatSelectsAnotherNodeRunsInside) {
  // A period's selection moves on to its first topic from inside the handler.
  Timeline t(Application);
  std::vector<AnsiString> log;
  t.tree->OnChange = [&](TObject*, TTreeNode* node) {
    log.push_back(node->Text());
    if (node->Level() == 0) t.tree->SetSelected(node->getFirstChild());
  };
  t.tree->SetSelected(t.B);
  EXPECT_EQ(log, (std::vector<AnsiString>{"B", "b1"}));
  EXPECT_EQ(t.tree->Selected(), t.b1);
}

// The same through the native tree: a period reached by a click, Home or an arrow key moves on
// to its first topic, and the widget shows that topic as the selected row, not the period.
TEST_F(TreeView, TheNativeTreeShowsTheNodeTheHandlerSelected) {
  enum Action { kClickB, kHome, kDownFromA2x };
  struct Case {
    const char* what;
    Action action;
    const char* expected;
  } cases[] = {{"click on a period", kClickB, "b1"},
               {"Home", kHome, "a1"},
               {"Down onto a period", kDownFromA2x, "b1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* form = new TForm(Application);
    form->SetBounds(0, 0, 300, 300);
    Timeline t(form);
    t.tree->SetParent(form);
    t.tree->SetAlign(alClient);
    t.tree->SetSelected(c.action == kDownFromA2x ? t.a2x : t.a1);
    t.tree->OnChange = [&](TObject*, TTreeNode* node) {
      if (node != nullptr && node->Level() == 0) t.tree->SetSelected(node->getFirstChild());
    };
    form->Show();
    t.tree->SetFocus();
    switch (c.action) {
      case kClickB: {
        TPoint at = plat::qt::NativeTreeRow(t.tree, "B");
        ASSERT_GE(at.y, 0);
        plat::SimulateClick(t.tree, at.x, at.y);
        break;
      }
      case kHome:
        plat::SimulateKey(t.tree, VK_HOME, 0);
        break;
      case kDownFromA2x:
        plat::SimulateKey(t.tree, VK_DOWN, 0);
        break;
    }
    ASSERT_NE(t.tree->Selected(), nullptr);
    EXPECT_EQ(t.tree->Selected()->Text(), c.expected);
    EXPECT_EQ(plat::qt::NativeTreeSelection(t.tree), AnsiString(c.expected) + "|" + c.expected);
    delete form;
  }
}

bool Shown(TTreeView* tree, const char* text) {
  return plat::qt::NativeTreeRow(tree, text).y >= 0;
}

// The timeline filling a window of its own, shown.
struct ShownTimeline {
  std::unique_ptr<TForm> form{new TForm(Application)};
  Timeline t{form.get()};
  ShownTimeline() {
    form->SetBounds(0, 0, 300, 300);
    t.tree->SetParent(form.get());
    t.tree->SetAlign(alClient);
    form->Show();
  }
};

// A folded topic's sub-topics get their rows only when it unfolds: unfolded by the reader, they
// show below it with their text, and folding it again hides them; our node follows both ways.
TEST_F(TreeView, AFoldedNodeTheReaderUnfoldsShowsItsChildren) {
  enum Action { kRightKey, kDoubleClick };
  struct Case {
    const char* what;
    Action action;
  } cases[] = {{"Right key", kRightKey}, {"double click", kDoubleClick}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShownTimeline w;
    Timeline& t = w.t;
    t.tree->SetSelected(t.a2);
    std::vector<AnsiString> log;
    t.tree->OnExpanded = [&](TObject*, TTreeNode* node) { log.push_back("+" + node->Text()); };
    t.tree->OnCollapsed = [&](TObject*, TTreeNode* node) { log.push_back("-" + node->Text()); };
    t.tree->SetFocus();
    ASSERT_TRUE(Shown(t.tree, "a2"));
    EXPECT_FALSE(Shown(t.tree, "a2x"));
    if (c.action == kRightKey) {
      plat::SimulateKey(t.tree, VK_RIGHT, 0);
    } else {
      TPoint at = plat::qt::NativeTreeRow(t.tree, "a2");
      plat::SimulateDoubleClick(t.tree, at.x, at.y);
    }
    EXPECT_TRUE(t.a2->Expanded());
    EXPECT_EQ(log, (std::vector<AnsiString>{"+a2"}));
    ASSERT_TRUE(Shown(t.tree, "a2x"));
    EXPECT_LT(plat::qt::NativeTreeRow(t.tree, "a2").y, plat::qt::NativeTreeRow(t.tree, "a2x").y);
    EXPECT_LT(plat::qt::NativeTreeRow(t.tree, "a2x").y, plat::qt::NativeTreeRow(t.tree, "B").y);
    EXPECT_EQ(t.tree->Selected(), t.a2);

    plat::SimulateKey(t.tree, VK_LEFT, 0);
    EXPECT_FALSE(t.a2->Expanded());
    EXPECT_EQ(log, (std::vector<AnsiString>{"+a2", "-a2"}));
    EXPECT_FALSE(Shown(t.tree, "a2x"));
  }
}

// A node we select whose parent is folded, in a tree the widget takes whole at the end of an
// update: the widget shows it as its selection all the same, and it shows once its parent
// unfolds; a child added to the folded parent meanwhile keeps its place.
TEST_F(TreeView, ANodeWeSelectInsideAFoldedBranchIsTheNativeSelection) {
  ShownTimeline w;
  Timeline& t = w.t;
  TTreeNodes* items = t.tree->Items();
  items->BeginUpdate();
  TTreeNode* a2y = items->AddChild(t.a2, "a2y");
  t.tree->SetSelected(a2y);
  t.a2->Collapse(false);
  items->EndUpdate();
  EXPECT_FALSE(Shown(t.tree, "a2y"));
  EXPECT_EQ(plat::qt::NativeTreeSelection(t.tree), "a2y|a2y");

  items->AddChildFirst(t.a2, "a2w");
  t.a2->Expand(false);
  const char* order[] = {"a2", "a2w", "a2x", "a2y", "B"};
  for (int i = 0; i + 1 < 5; ++i) {
    ASSERT_TRUE(Shown(t.tree, order[i + 1])) << order[i + 1];
    EXPECT_LT(plat::qt::NativeTreeRow(t.tree, order[i]).y,
              plat::qt::NativeTreeRow(t.tree, order[i + 1]).y);
  }
  EXPECT_EQ(plat::qt::NativeTreeSelection(t.tree), "a2y|a2y");
}

TEST_F(TreeView, DeletingTheSelectedBranchClearsTheSelection) {
  Timeline t(Application);
  t.tree->SetSelected(t.a2x);
  int changes = 0;
  t.tree->OnChange = [&](TObject*, TTreeNode* node) {
    ++changes;
    EXPECT_EQ(node, nullptr);
  };
  t.a2->Delete();
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(t.tree->Items()->Count(), 4);
  EXPECT_EQ(t.B->AbsoluteIndex(), 2);
}

TEST_F(TreeView, ToolTipStyleBitThroughTheWindowHandle) {
  auto* form = new TForm(Application);
  auto* panel = new TPanel(form);
  panel->SetParent(form);
  auto* tree = new TTreeView(form);
  tree->SetParent(panel);
  EXPECT_FALSE(form->HandleAllocated());
  HWND h = tree->Handle();
  EXPECT_TRUE(form->HandleAllocated()) << "the tree's window needs its parents' windows";
  EXPECT_TRUE(panel->HandleAllocated());
  LONG style = GetWindowLongA(h, GWL_STYLE);
  EXPECT_EQ(style & TVS_NOTOOLTIPS, 0);
  EXPECT_EQ(SetWindowLongA(h, GWL_STYLE, style | TVS_NOTOOLTIPS), style);
  EXPECT_NE(GetWindowLongA(h, GWL_STYLE) & TVS_NOTOOLTIPS, 0);
  EXPECT_EQ(TWinControl::FindControl(h), tree);
  delete tree;
  EXPECT_EQ(GetWindowLongA(h, GWL_STYLE), 0) << "a handle of a freed control names nothing";
  EXPECT_EQ(panel->ControlCount(), 0);
  EXPECT_TRUE(panel->TabList().empty()) << "a freed control leaves the tab order";
}

TEST_F(TreeView, ParentlessChildControlHasNoHandle) {
  auto* tree = new TTreeView(Application);
  EXPECT_THROW(tree->Handle(), EInvalidOperation);
}

}  // namespace

namespace {

// The search's rebuild after the reader went far down the tree: the tree, hidden, emptied and
// filled again, its first topic selected and the tree shown, starts at its top, with the topic's
// period in view above it.
TEST_F(TreeView, ARebuiltTreeStartsAtItsTop) {
  ShownTimeline s;
  TTreeView* tree = s.t.tree;
  TTreeNodes* items = tree->Items();
  auto fill = [&](int periods) {
    items->Clear();
    items->BeginUpdate();
    for (int p = 0; p < periods; ++p)
      items->AddChild(items->Add(nullptr, "P" + std::to_string(p)), "t" + std::to_string(p));
    items->EndUpdate();
    for (TTreeNode* n = items->GetFirstNode(); n != nullptr; n = n->getNextSibling())
      n->Expand(false);
  };
  fill(60);
  tree->SetSelected(items->Item(items->Count() - 1));
  Application->ProcessMessages();
  ASSERT_FALSE(Shown(tree, "P0")) << "the tree did not scroll down to its last topic";

  tree->Hide();
  fill(30);
  tree->Show();
  tree->SetSelected(items->Item(1));
  Application->ProcessMessages();
  EXPECT_TRUE(Shown(tree, "P0")) << "the period of the selected topic is scrolled away";
  EXPECT_TRUE(Shown(tree, "t0"));
}

}  // namespace
