// A shown tree view filled between BeginUpdate and EndUpdate: the native tree takes the nodes
// added meanwhile in one go at the end, with their order, folding and the selection.
#include <gtest/gtest.h>

#include "platform/qt/qt_sys_probe.h"
#include "platform/ui/application.h"
#include "platform/ui/forms.h"
#include "platform/ui/tree_view.h"

namespace {

using plat::qt::NativeTreeRow;
using plat::qt::NativeTreeSelection;

bool Shown(TTreeView* tree, const char* text) {
  return NativeTreeRow(tree, text).x != -1;
}

TEST(TreeUpdate, NodesAddedDuringAnUpdateReachTheNativeTreeAtItsEnd) {
  plat::EnsureApplicationObject();
  TForm form(nullptr);
  form.SetBounds(0, 0, 300, 300);
  auto* tree = new TTreeView(&form);
  tree->SetParent(&form);
  tree->SetBounds(0, 0, 250, 250);
  form.Show();
  tree->HandleNeeded();
  TTreeNodes* nodes = tree->Items();

  TTreeNode* first = nodes->Add(nullptr, "First");
  EXPECT_TRUE(Shown(tree, "First")) << "outside an update a node shows at once";

  nodes->BeginUpdate();
  TTreeNode* period = nodes->Add(nullptr, "Period");
  nodes->AddChild(period, "Mills");
  nodes->BeginUpdate();
  TTreeNode* ports = nodes->AddChild(period, "Ports");
  nodes->AddChild(ports, "Harbour");
  nodes->EndUpdate();
  EXPECT_FALSE(Shown(tree, "Ports")) << "the outer update still runs";
  nodes->AddChild(first, "Early");
  period->Expand(false);
  tree->SetSelected(ports);
  nodes->EndUpdate();

  for (const char* text : {"First", "Period", "Mills", "Ports"})
    EXPECT_TRUE(Shown(tree, text)) << text;
  // The children of folded nodes have no row until their node unfolds.
  EXPECT_FALSE(Shown(tree, "Early"));
  EXPECT_FALSE(Shown(tree, "Harbour"));
  first->Expand(false);
  EXPECT_TRUE(Shown(tree, "Early"));
  // Period is unfolded, so its children show in order below it.
  EXPECT_LT(NativeTreeRow(tree, "Early").y, NativeTreeRow(tree, "Period").y);
  EXPECT_LT(NativeTreeRow(tree, "Period").y, NativeTreeRow(tree, "Mills").y);
  EXPECT_LT(NativeTreeRow(tree, "Mills").y, NativeTreeRow(tree, "Ports").y);
  EXPECT_EQ(NativeTreeSelection(tree), "Ports|Ports");

  // The nodes taken at the end are the native tree's as any other: they go with their node.
  nodes->Delete(ports);
  EXPECT_FALSE(Shown(tree, "Ports"));
  EXPECT_TRUE(Shown(tree, "Mills"));
  form.Hide();
}

}  // namespace
