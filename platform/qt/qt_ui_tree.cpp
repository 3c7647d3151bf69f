// The tree view as a QTreeWidget: nodes are ours, the widget mirrors the ones that can show,
// one change at a time, and reports the user's selection and folding back.
#include <QCoreApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTreeWidget>
#include <unordered_map>

#include "platform/qt/qt_ui_hosts.h"
#include "platform/ui/application.h"
#include "platform/ui/tree_view.h"

namespace plat::qt {

namespace {

// An item knows its node, and reads its text from it only when the widget asks (for the rows
// it paints), so an item costs no string of its own; every item of the widget is one of these.
// Items go before their nodes.
class NodeItem : public QTreeWidgetItem {
 public:
  NodeItem(TTreeNode* node, const bool* tool_tips) : node_(node), tool_tips_(tool_tips) {}
  TTreeNode* Node() const { return node_; }
  QVariant data(int column, int role) const override {
    if (column == 0 && (role == Qt::DisplayRole || (role == Qt::ToolTipRole && *tool_tips_)))
      return ToQ(node_->Text());
    return QTreeWidgetItem::data(column, role);
  }
  // The node's text changed, or whether tool tips show.
  void Changed() { emitDataChanged(); }

 private:
  TTreeNode* node_;
  const bool* tool_tips_;
};

// Sets a flag for a scope and puts its old value back after it, so that nested work keeps it.
class Syncing {
 public:
  explicit Syncing(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
  ~Syncing() { flag_ = old_; }
  Syncing(const Syncing&) = delete;
  Syncing& operator=(const Syncing&) = delete;

 private:
  bool& flag_;
  bool old_;
};

// Items are made only where a row can show: for the roots and the children of unfolded nodes.
// A folded node whose children have no items yet shows its expand arrow meanwhile; its children
// are made when it unfolds (by the reader or by us) or when one of them is selected. Items once
// made stay until their node goes.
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
      {
        Syncing syncing(syncing_);
        MakeChildren(node, item);
      }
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
    view_->setFrameShape(tree_->BorderStyle() == bsSingle ? QFrame::StyledPanel : QFrame::NoFrame);
  }

  void NodeAdded(TTreeNode* node) override {
    Syncing syncing(syncing_);
    TTreeNode* parent = node->Parent();
    if (parent == nullptr) {
      view_->insertTopLevelItem(node->Index(), NewItems(node));
      return;
    }
    auto it = items_.find(parent);
    if (it == items_.end()) return;  // no row of the parent shows yet
    QTreeWidgetItem* above = it->second;
    if (Unmade(above)) return;  // made with its siblings when the parent unfolds
    QTreeWidgetItem* item = NewItems(node);
    above->insertChild(node->Index(), item);
    Unfold(item);
  }

  void NodeRemoving(TTreeNode* node) override {
    Syncing syncing(syncing_);
    auto it = items_.find(node);
    if (it == items_.end()) {
      // The last child of a node whose children have no items yet: its arrow goes with it.
      TTreeNode* parent = node->Parent();
      auto above = parent != nullptr ? items_.find(parent) : items_.end();
      if (above != items_.end() && parent->Count() == 1)
        above->second->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
      return;
    }
    QTreeWidgetItem* item = it->second;
    Forget(item);
    delete item;
  }

  void NodesCleared() override {
    Syncing syncing(syncing_);
    items_.clear();
    view_->clear();
    // An empty tree has nothing to scroll: the rows filled in next start at the top, not at
    // the place the old rows were scrolled to (until the widget lays the new rows out, its
    // scroll bars keep their old values).
    view_->verticalScrollBar()->setValue(0);
    view_->horizontalScrollBar()->setValue(0);
  }

  void NodeChanged(TTreeNode* node) override {
    auto it = items_.find(node);
    if (it == items_.end()) return;  // its item takes the node as it is when made
    Syncing syncing(syncing_);
    QTreeWidgetItem* item = it->second;
    static_cast<NodeItem*>(item)->Changed();
    if (node->Expanded()) MakeChildren(node, item);
    item->setExpanded(node->Expanded());
  }

  void SelectionChanged() override {
    Syncing syncing(syncing_);
    TTreeNode* selected = tree_->Selected();
    QTreeWidgetItem* item = ItemOf(selected);
    // The widget unfolds the rows above the one it scrolls to; ours stay as they are, so a node
    // inside a folded branch is kept in view by the folded row that holds it.
    view_->setAutoScroll(false);
    view_->setCurrentItem(item);
    view_->setAutoScroll(true);
    if (item == nullptr) return;
    QTreeWidgetItem* row = item;
    for (TTreeNode* p = selected->Parent(); p != nullptr; p = p->Parent())
      if (!p->Expanded()) row = ItemOf(p);
    view_->scrollToItem(row);
  }

 private:
  void KeepOurSelection() {
    QTreeWidgetItem* item = ItemOf(tree_->Selected());
    const QList<QTreeWidgetItem*> shown = view_->selectedItems();
    const bool same =
        view_->currentItem() == item &&
        (item != nullptr ? shown.size() == 1 && shown.front() == item : shown.isEmpty());
    if (!same) SelectionChanged();
  }

  static TTreeNode* NodeOf(QTreeWidgetItem* item) {
    return item != nullptr ? static_cast<NodeItem*>(item)->Node() : nullptr;
  }

  // The node's item, made with its siblings' when its parents' items exist; nullptr when the
  // widget has not taken the node (nodes added during an update, before their end).
  QTreeWidgetItem* ItemOf(TTreeNode* node) {
    if (node == nullptr) return nullptr;
    if (auto it = items_.find(node); it != items_.end()) return it->second;
    TTreeNode* parent = node->Parent();
    QTreeWidgetItem* above = parent != nullptr ? ItemOf(parent) : nullptr;
    if (above == nullptr || !Unmade(above)) return nullptr;
    Syncing syncing(syncing_);
    MakeChildren(parent, above);
    auto it = items_.find(node);
    return it != items_.end() ? it->second : nullptr;
  }

  // The arrow shown without children marks a node whose children have no items yet.
  static bool Unmade(QTreeWidgetItem* item) {
    return item->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator;
  }

  void MakeChildren(TTreeNode* node, QTreeWidgetItem* item) {
    if (!Unmade(item)) return;
    item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    QList<QTreeWidgetItem*> children;
    for (TTreeNode* c = node->getFirstChild(); c != nullptr; c = c->getNextSibling())
      children.append(NewItems(c));
    item->addChildren(children);
    for (QTreeWidgetItem* child : children) Unfold(child);
  }

  void Forget(QTreeWidgetItem* item) {
    for (int i = 0; i < item->childCount(); ++i) Forget(item->child(i));
    items_.erase(NodeOf(item));
  }

  QTreeWidgetItem* NewItem(TTreeNode* node) {
    auto* item = new NodeItem(node, &tool_tips_);
    items_[node] = item;
    return item;
  }

  // The node's item with the items of the children that can show, made before it joins the
  // widget, so that the widget hears of a whole branch once instead of once per node.
  QTreeWidgetItem* NewItems(TTreeNode* node) {
    QTreeWidgetItem* item = NewItem(node);
    if (!node->HasChildren()) return item;
    if (!node->Expanded()) {
      item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
      return item;
    }
    QList<QTreeWidgetItem*> children;
    for (TTreeNode* c = node->getFirstChild(); c != nullptr; c = c->getNextSibling())
      children.append(NewItems(c));
    item->addChildren(children);
    return item;
  }

  // New items start folded: once in the widget, those of unfolded nodes unfold.
  void Unfold(QTreeWidgetItem* item) {
    if (!NodeOf(item)->Expanded()) return;
    item->setExpanded(true);
    for (int i = 0; i < item->childCount(); ++i) Unfold(item->child(i));
  }

  void NodesReset() override { Rebuild(); }

  void Rebuild() {
    {
      Syncing syncing(syncing_);
      NodesCleared();
      QList<QTreeWidgetItem*> roots;
      for (TTreeNode* n = tree_->Items()->GetFirstNode(); n != nullptr; n = n->getNextSibling())
        roots.append(NewItems(n));
      view_->addTopLevelItems(roots);
      for (QTreeWidgetItem* root : roots) Unfold(root);
    }
    SelectionChanged();
  }

  TCustomTreeView* tree_;
  QTreeWidget* view_;
  std::unordered_map<TTreeNode*, QTreeWidgetItem*> items_;
  bool syncing_ = false;
  bool redelivering_ = false;
  bool tool_tips_ = true;
};

}  // namespace

std::unique_ptr<WidgetHost> MakeTreeHost(TCustomTreeView* tree, QWidget* parent) {
  return std::make_unique<TreeHost>(tree, new QTreeWidget(parent));
}

}  // namespace plat::qt
