// The tree view as a QTreeWidget: nodes are ours, the widget mirrors them one change at a time
// and reports the user's selection and folding back.
#include <QCoreApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTreeWidget>
#include <unordered_map>

#include "platform/qt/qt_ui_hosts.h"
#include "platform/ui/application.h"
#include "platform/ui/tree_view.h"

namespace plat::qt {

namespace {

class TreeHost : public NativeHost, public TreeViewBackend {
 public:
  TreeHost(TCustomTreeView* tree, QTreeWidget* widget)
      : NativeHost(tree, widget), tree_(tree), view_(widget) {
    view_->setHeaderHidden(true);
    view_->setColumnCount(1);
    view_->setUniformRowHeights(true);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setFocusPolicy(Qt::ClickFocus);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Watch(view_->viewport());
    QObject::connect(view_, &QTreeWidget::currentItemChanged, view_,
                     [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
                       if (syncing_) return;
                       TTreeNode* node = NodeOf(current);
                       Guarded(tree_, [&] { tree_->UserSelected(node); });
                     });
    QObject::connect(view_, &QTreeWidget::itemExpanded, view_, [this](QTreeWidgetItem* item) {
      if (syncing_) return;
      TTreeNode* node = NodeOf(item);
      Guarded(tree_, [&] { tree_->UserExpanded(node, true); });
    });
    QObject::connect(view_, &QTreeWidget::itemCollapsed, view_, [this](QTreeWidgetItem* item) {
      if (syncing_) return;
      TTreeNode* node = NodeOf(item);
      Guarded(tree_, [&] { tree_->UserExpanded(node, false); });
    });
  }

  // A click, a drag or a key ends in the widget selecting the row it reached, after it told us
  // of the new current row; when our change handler selected another node meanwhile (a period
  // moves on to its first topic), ours must win, so the widget's own work with the event is
  // done here and our selection put back after it.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (redelivering_) return false;
    const QEvent::Type type = event->type();
    const bool mouse =
        type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
        type == QEvent::MouseButtonRelease ||
        (type == QEvent::MouseMove && static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton);
    if (!mouse && type != QEvent::KeyPress) return NativeHost::eventFilter(watched, event);
    QPointer<QTreeWidget> alive(view_);
    bool taken = NativeHost::eventFilter(watched, event);
    if (!alive) return true;  // the handler freed the tree, and this host with it
    if (!taken) {
      redelivering_ = true;
      QCoreApplication::sendEvent(watched, event);
      if (!alive) return true;
      redelivering_ = false;
      taken = true;
    }
    KeepOurSelection();
    return taken;
  }

  void SyncAll() override {
    WidgetHost::SyncAll();
    Rebuild();
    StyleChanged();
    FontChanged();
  }

  void FontChanged() override { ApplyFont(view_, tree_->Font()); }

  void StyleChanged() override {
    DWORD style = tree_->WindowStyle();
    view_->setRootIsDecorated((style & TVS_LINESATROOT) != 0 || (style & TVS_HASBUTTONS) != 0);
    view_->setIndentation(tree_->Indent());
    tool_tips_ = (style & TVS_NOTOOLTIPS) == 0;
    for (auto& [node, item] : items_)
      item->setToolTip(0, tool_tips_ ? ToQ(node->Text()) : QString());
    view_->setFrameShape(tree_->BorderStyle() == bsSingle ? QFrame::StyledPanel : QFrame::NoFrame);
  }

  void NodeAdded(TTreeNode* node) override {
    syncing_ = true;
    QTreeWidgetItem* item = NewItem(node);
    TTreeNode* parent = node->Parent();
    int index = node->Index();
    if (parent == nullptr) {
      view_->insertTopLevelItem(index, item);
    } else if (auto it = items_.find(parent); it != items_.end()) {
      it->second->insertChild(index, item);
    }
    syncing_ = false;
  }

  void NodeRemoving(TTreeNode* node) override {
    auto it = items_.find(node);
    if (it == items_.end()) return;
    syncing_ = true;
    QTreeWidgetItem* item = it->second;
    Forget(item);
    delete item;
    syncing_ = false;
  }

  void NodesCleared() override {
    syncing_ = true;
    items_.clear();
    nodes_.clear();
    view_->clear();
    syncing_ = false;
  }

  void NodeChanged(TTreeNode* node) override {
    auto it = items_.find(node);
    if (it == items_.end()) return;
    syncing_ = true;
    it->second->setText(0, ToQ(node->Text()));
    it->second->setToolTip(0, tool_tips_ ? ToQ(node->Text()) : QString());
    it->second->setExpanded(node->Expanded());
    syncing_ = false;
  }

  void SelectionChanged() override {
    syncing_ = true;
    TTreeNode* selected = tree_->Selected();
    auto it = selected != nullptr ? items_.find(selected) : items_.end();
    QTreeWidgetItem* item = it != items_.end() ? it->second : nullptr;
    view_->setCurrentItem(item);
    if (item != nullptr) view_->scrollToItem(item);
    syncing_ = false;
  }

 private:
  void KeepOurSelection() {
    TTreeNode* ours = tree_->Selected();
    auto it = ours != nullptr ? items_.find(ours) : items_.end();
    QTreeWidgetItem* item = it != items_.end() ? it->second : nullptr;
    const QList<QTreeWidgetItem*> shown = view_->selectedItems();
    const bool same =
        view_->currentItem() == item &&
        (item != nullptr ? shown.size() == 1 && shown.front() == item : shown.isEmpty());
    if (!same) SelectionChanged();
  }

  TTreeNode* NodeOf(QTreeWidgetItem* item) const {
    auto it = nodes_.find(item);
    return it != nodes_.end() ? it->second : nullptr;
  }

  void Forget(QTreeWidgetItem* item) {
    for (int i = 0; i < item->childCount(); ++i) Forget(item->child(i));
    auto it = nodes_.find(item);
    if (it != nodes_.end()) {
      items_.erase(it->second);
      nodes_.erase(it);
    }
  }

  QTreeWidgetItem* NewItem(TTreeNode* node) {
    auto* item = new QTreeWidgetItem(QStringList(ToQ(node->Text())));
    if (tool_tips_) item->setToolTip(0, ToQ(node->Text()));
    items_[node] = item;
    nodes_[item] = node;
    return item;
  }

  // The node's item with its children's, made before it joins the widget, so that the widget
  // hears of a whole tree once instead of once per node.
  QTreeWidgetItem* NewItems(TTreeNode* node) {
    QTreeWidgetItem* item = NewItem(node);
    QList<QTreeWidgetItem*> children;
    for (TTreeNode* c = node->getFirstChild(); c != nullptr; c = c->getNextSibling())
      children.append(NewItems(c));
    item->addChildren(children);
    return item;
  }

  void NodesReset() override { Rebuild(); }

  void Rebuild() {
    NodesCleared();
    syncing_ = true;
    QList<QTreeWidgetItem*> roots;
    for (TTreeNode* n = tree_->Items()->GetFirstNode(); n != nullptr; n = n->getNextSibling())
      roots.append(NewItems(n));
    view_->addTopLevelItems(roots);
    // New items start folded.
    for (auto& [node, item] : items_)
      if (node->Expanded()) item->setExpanded(true);
    syncing_ = false;
    SelectionChanged();
  }

  TCustomTreeView* tree_;
  QTreeWidget* view_;
  std::unordered_map<TTreeNode*, QTreeWidgetItem*> items_;
  std::unordered_map<QTreeWidgetItem*, TTreeNode*> nodes_;
  bool syncing_ = false;
  bool redelivering_ = false;
  bool tool_tips_ = true;
};

}  // namespace

std::unique_ptr<WidgetHost> MakeTreeHost(TCustomTreeView* tree, QWidget* parent) {
  return std::make_unique<TreeHost>(tree, new QTreeWidget(parent));
}

}  // namespace plat::qt
