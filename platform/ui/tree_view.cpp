/*
 * Holds a tree of nodes and one selected node, and keeps a native tree in step when there is one.
 * Nodes own their children and the collection owns the roots, so erasing one entry frees a whole
 * subtree. Text, folding and selection change here first and the backend is told next, while a
 * removal is announced before the node goes. The user's moves arrive through UserSelected and
 * UserExpanded and raise the same events. Absolute indexes come from a flat list of raw pointers,
 * rebuilt on demand after a change that breaks its order.
 */
#include "platform/ui/tree_view.h"

#include <algorithm>

#include "platform/ui/backend.h"

namespace {

// Gives nullptr when the control has no backend or one of another kind, so callers test the
// result; the nodes then change without a native tree to tell.
plat::TreeViewBackend* TreeBackend(TCustomTreeView* tree) {
  return tree != nullptr ? dynamic_cast<plat::TreeViewBackend*>(tree->Backend()) : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TTreeNode

TTreeNode::TTreeNode(TTreeNodes* Owner, TTreeNode* Parent, const AnsiString& Text)
    : owner_(Owner), parent_(Parent), text_(Text) {}

TCustomTreeView* TTreeNode::TreeView() const {
  return owner_->Owner();
}

void TTreeNode::SetText(const AnsiString& Value) {
  if (Value == text_) return;
  text_ = Value;
  if (auto* b = TreeBackend(TreeView())) b->NodeChanged(this);
}

TTreeNode* TTreeNode::Item(int Index) const {
  if (Index < 0 || Index >= Count())
    throw EListError(Format("List index out of bounds (%d)", Index));
  return children_[static_cast<std::size_t>(Index)].get();
}

int TTreeNode::Level() const {
  int level = 0;
  for (TTreeNode* p = parent_; p != nullptr; p = p->parent_) ++level;
  return level;
}

// The size test must come before the hint is used, since deletions can leave it past the end. With
// four siblings the last has hint 3; after the second is deleted only three remain, so the search
// runs, finds 2 and stores it.
int TTreeNode::Index() const {
  const auto& list = parent_ != nullptr ? parent_->children_ : owner_->roots_;
  if (index_hint_ < list.size() && list[index_hint_].get() == this)
    return static_cast<int>(index_hint_);
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == this) {
      index_hint_ = i;
      return static_cast<int>(i);
    }
  }
  return -1;
}

// Searches the whole flat list, so the cost grows with the tree even when the list is current.
int TTreeNode::AbsoluteIndex() const {
  owner_->Rebuild();
  auto it = std::find(owner_->flat_.begin(), owner_->flat_.end(), this);
  return it == owner_->flat_.end() ? -1 : static_cast<int>(it - owner_->flat_.begin());
}

TTreeNode* TTreeNode::getFirstChild() const {
  return children_.empty() ? nullptr : children_.front().get();
}

TTreeNode* TTreeNode::GetLastChild() const {
  return children_.empty() ? nullptr : children_.back().get();
}

TTreeNode* TTreeNode::getNextSibling() const {
  const auto& list = parent_ != nullptr ? parent_->children_ : owner_->roots_;
  int i = Index();
  return i >= 0 && i + 1 < static_cast<int>(list.size())
             ? list[static_cast<std::size_t>(i + 1)].get()
             : nullptr;
}

TTreeNode* TTreeNode::getPrevSibling() const {
  const auto& list = parent_ != nullptr ? parent_->children_ : owner_->roots_;
  int i = Index();
  return i > 0 ? list[static_cast<std::size_t>(i - 1)].get() : nullptr;
}

// Without children, climbs until a node on the way up has a next sibling. If root A holds B, B
// holds C and D is the next root, C leads through B and A to D. The flat list is not used, so a
// stale one does not matter.
TTreeNode* TTreeNode::GetNext() const {
  if (!children_.empty()) return children_.front().get();
  for (const TTreeNode* n = this; n != nullptr; n = n->parent_)
    if (TTreeNode* s = n->getNextSibling()) return s;
  return nullptr;
}

void TTreeNode::SetExpanded(bool Value) {
  if (Value)
    Expand(false);
  else
    Collapse(false);
}

// A node without children stays folded and raises no event. One that is already open raises none
// either, but Recurse still goes down into it.
void TTreeNode::Expand(bool Recurse) {
  if (!expanded_ && !children_.empty()) {
    expanded_ = true;
    if (auto* b = TreeBackend(TreeView())) b->NodeChanged(this);
    if (TreeView()->OnExpanded) TreeView()->OnExpanded(TreeView(), this);
  }
  if (Recurse)
    for (auto& c : children_) c->Expand(true);
}

// Children are not tested as in Expand: a node that lost its children while open keeps its
// expanded state and can still be folded.
void TTreeNode::Collapse(bool Recurse) {
  if (expanded_) {
    expanded_ = false;
    if (auto* b = TreeBackend(TreeView())) b->NodeChanged(this);
    if (TreeView()->OnCollapsed) TreeView()->OnCollapsed(TreeView(), this);
  }
  if (Recurse)
    for (auto& c : children_) c->Collapse(true);
}

bool TTreeNode::Selected() const {
  return TreeView()->Selected() == this;
}

// Passing false to a node that is not selected leaves the current selection alone.
void TTreeNode::SetSelected(bool Value) {
  if (Value)
    TreeView()->SetSelected(this);
  else if (Selected())
    TreeView()->SetSelected(nullptr);
}

// Opens the ancestors from the nearest up; the node's own folding is untouched.
void TTreeNode::MakeVisible() {
  for (TTreeNode* p = parent_; p != nullptr; p = p->parent_) p->Expand(false);
}

// The node is freed inside this call, so neither it nor its descendants may be used afterwards.
void TTreeNode::Delete() {
  owner_->Delete(this);
}

// ---------------------------------------------------------------------------------------------
// TTreeNodes

TTreeNodes::TTreeNodes(TCustomTreeView* Owner) : owner_(Owner) {}

TTreeNodes::~TTreeNodes() = default;

void TTreeNodes::Invalidate() {
  flat_valid_ = false;
}

void TTreeNodes::Rebuild() const {
  if (flat_valid_) return;
  flat_.clear();
  flat_.reserve(static_cast<std::size_t>(count_));
  // Parents before their children, children in order: the tree's absolute order.
  std::vector<TTreeNode*> stack;
  // Pushed in reverse so that the first is popped first. For roots A and D, with B and C under A,
  // the stack takes D then A; popping A adds C then B, and the list comes out A, B, C, D.
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    TTreeNode* n = stack.back();
    stack.pop_back();
    flat_.push_back(n);
    for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it)
      stack.push_back(it->get());
  }
  flat_valid_ = true;
}

TTreeNode* TTreeNodes::Item(int Index) const {
  if (Index < 0 || Index >= count_)
    throw EListError(Format("List index out of bounds (%d)", Index));
  Rebuild();
  return flat_[static_cast<std::size_t>(Index)];
}

// A Position below 0 or past the end means append. The node is owned by its sibling list from here
// on; the returned pointer is only borrowed.
TTreeNode* TTreeNodes::InsertNode(TTreeNode* Parent, int Position, const AnsiString& S) {
  auto& list = Parent != nullptr ? Parent->children_ : roots_;
  std::unique_ptr<TTreeNode> node(new TTreeNode(this, Parent, S));
  TTreeNode* raw = node.get();
  if (Position < 0 || Position > static_cast<int>(list.size()))
    Position = static_cast<int>(list.size());
  // A node appended after the whole tree lands at the end of the walk: the cache stays good.
  bool at_end = flat_valid_ && Position == static_cast<int>(list.size()) &&
                (flat_.empty() || (Parent == nullptr) || [&] {
                  // Each ancestor must be the last of its siblings too. With roots A and B, a
                  // child appended to B ends the walk, but one appended to A belongs before B and
                  // makes the flat list stale.
                  for (TTreeNode* p = Parent; p != nullptr; p = p->parent_)
                    if (p->getNextSibling() != nullptr) return false;
                  return true;
                }());
  list.insert(list.begin() + Position, std::move(node));
  raw->index_hint_ = static_cast<std::size_t>(Position);
  ++count_;
  if (at_end)
    flat_.push_back(raw);
  else
    Invalidate();
  // During an update the native tree takes the new nodes all at once at its end.
  if (update_count_ > 0)
    added_while_updating_ = true;
  else if (auto* b = TreeBackend(owner_))
    b->NodeAdded(raw);
  return raw;
}

// Sibling only chooses the level: the new node goes after the last of those siblings, not next to
// the one given.
TTreeNode* TTreeNodes::Add(TTreeNode* Sibling, const AnsiString& S) {
  return InsertNode(Sibling != nullptr ? Sibling->Parent() : nullptr, -1, S);
}

TTreeNode* TTreeNodes::AddFirst(TTreeNode* Sibling, const AnsiString& S) {
  return InsertNode(Sibling != nullptr ? Sibling->Parent() : nullptr, 0, S);
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* Parent, const AnsiString& S) {
  return InsertNode(Parent, -1, S);
}

TTreeNode* TTreeNodes::AddChildFirst(TTreeNode* Parent, const AnsiString& S) {
  return InsertNode(Parent, 0, S);
}

TTreeNode* TTreeNodes::GetFirstNode() const {
  return roots_.empty() ? nullptr : roots_.front().get();
}

// The order matters: the selection is cleared and the backend told while the subtree is still
// whole, since both may need to follow its links. Erasing comes last.
void TTreeNodes::RemoveNode(TTreeNode* Node) {
  owner_->NodeRemoving(Node);
  if (auto* b = TreeBackend(owner_)) b->NodeRemoving(Node);
  // Counts the node with all its descendants, as the erase below frees them together: a node with
  // two leaves takes 3 off the count.
  std::vector<TTreeNode*> stack{Node};
  int removed = 0;
  while (!stack.empty()) {
    TTreeNode* n = stack.back();
    stack.pop_back();
    ++removed;
    for (auto& c : n->children_) stack.push_back(c.get());
  }
  auto& list = Node->parent_ != nullptr ? Node->parent_->children_ : roots_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == Node; });
  count_ -= removed;
  // The flat list points at nodes about to be freed, so it must be marked stale.
  Invalidate();
  if (it != list.end()) list.erase(it);
}

// A null node or one from another tree is ignored.
void TTreeNodes::Delete(TTreeNode* Node) {
  if (Node == nullptr || Node->owner_ != this) return;
  RemoveNode(Node);
}

void TTreeNodes::Clear() {
  if (roots_.empty()) return;
  bool had_selection = owner_->selected_ != nullptr;
  // Cleared before the backend hears of it, so a UserSelected(nullptr) raised in answer finds no
  // change and fires no second event.
  owner_->selected_ = nullptr;
  if (auto* b = TreeBackend(owner_)) b->NodesCleared();
  roots_.clear();
  count_ = 0;
  flat_.clear();
  // An empty list is the right walk of an empty tree, so appending can extend it without a
  // rebuild.
  flat_valid_ = true;
  // Comes last so that the handler finds the tree already empty; OnChanging is not asked.
  if (had_selection) owner_->Change(nullptr);
}

void TTreeNodes::BeginUpdate() {
  ++update_count_;
}

void TTreeNodes::EndUpdate() {
  // Calls nest and only the outermost one acts: after two BeginUpdate calls the first EndUpdate
  // brings the count to 1 and returns. One without a BeginUpdate is ignored, and the native tree
  // is not reset when nothing was added.
  if (update_count_ == 0 || --update_count_ > 0 || !added_while_updating_) return;
  added_while_updating_ = false;
  if (auto* b = TreeBackend(owner_)) b->NodesReset();
}

// ---------------------------------------------------------------------------------------------
// TCustomTreeView

TCustomTreeView::TCustomTreeView(TComponent* AOwner)
    : TWinControl(AOwner), items_(std::make_unique<TTreeNodes>(this)) {
  SetBounds(0, 0, 121, 97);
  SetTabStop(true);
  SetColor(clWindow);
}

TCustomTreeView::~TCustomTreeView() {
  Destroying();
  // The nodes go without change notices.
  selected_ = nullptr;
  OnChange = nullptr;
  // The native window goes here, while the nodes still exist; items_ is destroyed only after this
  // body.
  DestroyHandle();
}

// A node of another tree is ignored, and OnChanging can refuse the rest. The new node is stored
// before the backend is told, so if the native tree reports the same selection back, UserSelected
// returns without a second OnChange. Opening the parents may raise OnExpanded before OnChange.
void TCustomTreeView::SetSelected(TTreeNode* Node) {
  if (Node == selected_) return;
  if (Node != nullptr && Node->Owner() != items_.get()) return;
  if (!CanChange(Node)) return;
  selected_ = Node;
  // The native tree unfolds the parents of the node it selects.
  if (Node != nullptr) Node->MakeVisible();
  if (auto* b = TreeBackend(this)) b->SelectionChanged();
  Change(Node);
}

// The native tree has already moved when this is called, so a refusal has to send our selection
// back to it.
void TCustomTreeView::UserSelected(TTreeNode* Node) {
  if (Node == selected_) return;
  if (!CanChange(Node)) {
    if (auto* b = TreeBackend(this)) b->SelectionChanged();  // back to ours
    return;
  }
  selected_ = Node;
  Change(Node);
}

// A report of a state the node already has changes nothing and raises no event, which ends any
// echo of our own notices.
void TCustomTreeView::UserExpanded(TTreeNode* Node, bool Expanded) {
  if (Node == nullptr) return;
  if (Expanded)
    Node->Expand(false);
  else
    Node->Collapse(false);
}

// The change is allowed unless a handler sets the flag to false.
bool TCustomTreeView::CanChange(TTreeNode* Node) {
  bool allow = true;
  if (OnChanging) OnChanging(this, Node, allow);
  return allow;
}

void TCustomTreeView::Change(TTreeNode* Node) {
  // A copy: the handler may detach or replace itself while it runs.
  TTVChangedEvent handler = OnChange;
  if (handler) handler(this, Node);
}

// Climbs from the selected node, so removing any ancestor of it clears the selection as well.
// OnChange then fires while Node still stands in the tree, and OnChanging cannot refuse.
void TCustomTreeView::NodeRemoving(TTreeNode* Node) {
  if (selected_ == nullptr) return;
  for (TTreeNode* n = selected_; n != nullptr; n = n->Parent())
    if (n == Node) {
      selected_ = nullptr;
      if (auto* b = TreeBackend(this)) b->SelectionChanged();
      Change(nullptr);
      return;
    }
}

TTreeNode* TCustomTreeView::TopItem() const {
  return items_->GetFirstNode();
}

void TCustomTreeView::SetReadOnly(bool Value) {
  read_only_ = Value;
  if (Backend()) Backend()->StyleChanged();
}

void TCustomTreeView::SetHideSelection(bool Value) {
  if (Value == hide_selection_) return;
  hide_selection_ = Value;
  // The style bit has the opposite sense: hiding the selection removes it. Without a window the
  // field alone is kept, and AdjustWindowStyle applies it at creation.
  if (HandleAllocated())
    SetWindowStyle(Value ? WindowStyle() & ~TVS_SHOWSELALWAYS : WindowStyle() | TVS_SHOWSELALWAYS);
}

void TCustomTreeView::SetIndent(int Value) {
  indent_ = Value;
  if (Backend()) Backend()->StyleChanged();
}

void TCustomTreeView::SetShowButtons(bool Value) {
  show_buttons_ = Value;
  if (HandleAllocated())
    SetWindowStyle(Value ? WindowStyle() | TVS_HASBUTTONS : WindowStyle() & ~TVS_HASBUTTONS);
}

void TCustomTreeView::SetShowLines(bool Value) {
  show_lines_ = Value;
  if (HandleAllocated())
    SetWindowStyle(Value ? WindowStyle() | TVS_HASLINES : WindowStyle() & ~TVS_HASLINES);
}

void TCustomTreeView::SetShowRoot(bool Value) {
  show_root_ = Value;
  if (HandleAllocated())
    SetWindowStyle(Value ? WindowStyle() | TVS_LINESATROOT : WindowStyle() & ~TVS_LINESATROOT);
}

void TCustomTreeView::SetBorderStyle(TBorderStyle Value) {
  if (Value == border_style_) return;
  border_style_ = Value;
  Realign();
  if (Backend()) Backend()->StyleChanged();
}

// The thickness goes with the border chosen in AdjustWindowStyle: 2 for the client edge, 1 for the
// plain border. Change both together.
int TCustomTreeView::FrameWidth() const {
  if (border_style_ != bsSingle) return 0;
  return Ctl3D() ? 2 : 1;
}

bool TCustomTreeView::WantsChars() const {
  return true;
}

// Only the roots are walked here; the recursion reaches the rest, raising OnExpanded for each node
// that opens.
void TCustomTreeView::FullExpand() {
  for (TTreeNode* n = items_->GetFirstNode(); n != nullptr; n = n->getNextSibling())
    n->Expand(true);
}

void TCustomTreeView::FullCollapse() {
  for (TTreeNode* n = items_->GetFirstNode(); n != nullptr; n = n->getNextSibling())
    n->Collapse(true);
}

// Carries into a new window what the setters stored before it existed, so a new style property
// needs its bit both here and in its setter.
void TCustomTreeView::AdjustWindowStyle(TCreateParams& Params) {
  TWinControl::AdjustWindowStyle(Params);
  if (show_buttons_) Params.Style |= TVS_HASBUTTONS;
  if (show_lines_) Params.Style |= TVS_HASLINES;
  if (show_root_) Params.Style |= TVS_LINESATROOT;
  if (!hide_selection_) Params.Style |= TVS_SHOWSELALWAYS;
  if (border_style_ == bsSingle) {
    if (Ctl3D())
      Params.ExStyle |= WS_EX_CLIENTEDGE;
    else
      Params.Style |= WS_BORDER;
  }
}
