// A tree view, realised as a native tree (keyboard navigation, folding); the nodes and the
// selection are ours.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/controls.h"

class TTreeNodes;
class TTreeView;
class TCustomTreeView;

class TTreeNode : public TPersistent {
 public:
  AnsiString ClassName() const override { return "TTreeNode"; }

  const AnsiString& Text() const { return text_; }
  void SetText(const AnsiString& Value);
  void* Data() const { return data_; }
  void SetData(void* Value) { data_ = Value; }

  TTreeNode* Parent() const { return parent_; }
  TTreeNodes* Owner() const { return owner_; }
  TCustomTreeView* TreeView() const;
  int Count() const { return static_cast<int>(children_.size()); }
  TTreeNode* Item(int Index) const;
  bool HasChildren() const { return !children_.empty(); }
  // Depth: 0 for a root node.
  int Level() const;
  int Index() const;
  // Position in a walk over all nodes (parents before children, folded or not), from 0.
  int AbsoluteIndex() const;

  TTreeNode* getFirstChild() const;
  TTreeNode* GetLastChild() const;
  TTreeNode* getNextSibling() const;
  TTreeNode* getPrevSibling() const;
  // The next node in the walk over all nodes.
  TTreeNode* GetNext() const;

  bool Expanded() const { return expanded_; }
  void SetExpanded(bool Value);
  // Unfolds this node; Recurse unfolds its descendants too.
  void Expand(bool Recurse);
  void Collapse(bool Recurse);
  bool Selected() const;
  void SetSelected(bool Value);
  void MakeVisible();
  // Removes the node and its children (the tree's selection moves as the native tree moves it).
  void Delete();

 private:
  friend class TTreeNodes;
  TTreeNode(TTreeNodes* Owner, TTreeNode* Parent, const AnsiString& Text);
  TTreeNodes* owner_;
  TTreeNode* parent_;
  std::vector<std::unique_ptr<TTreeNode>> children_;
  AnsiString text_;
  void* data_ = nullptr;
  bool expanded_ = false;
  // Where the node last stood among its siblings; checked before use, so a stale one only
  // costs a search. Walking siblings stays linear.
  mutable std::size_t index_hint_ = 0;
};

class TTreeNodes : public TPersistent {
 public:
  explicit TTreeNodes(TCustomTreeView* Owner);
  ~TTreeNodes() override;
  AnsiString ClassName() const override { return "TTreeNodes"; }

  TCustomTreeView* Owner() const { return owner_; }
  // Every node of the tree.
  int Count() const { return count_; }
  // The node at an absolute index; raises EListError out of range.
  TTreeNode* Item(int Index) const;
  TTreeNode* operator[](int Index) const { return Item(Index); }

  // Removes every node; the tree then selects nothing and fires OnChange with no node when it
  // had a selection.
  void Clear();
  // A new root node after the last (Add with a sibling adds at that sibling's level).
  TTreeNode* Add(TTreeNode* Sibling, const AnsiString& S);
  TTreeNode* AddFirst(TTreeNode* Sibling, const AnsiString& S);
  // A new last child of Parent (a root node when Parent is nullptr).
  TTreeNode* AddChild(TTreeNode* Parent, const AnsiString& S);
  TTreeNode* AddChildFirst(TTreeNode* Parent, const AnsiString& S);
  void Delete(TTreeNode* Node);
  TTreeNode* GetFirstNode() const;
  // Defers the native tree's updates until the matching EndUpdate: nodes added meanwhile reach
  // it in one go then.
  void BeginUpdate();
  void EndUpdate();

 private:
  friend class TTreeNode;
  friend class TCustomTreeView;
  TTreeNode* InsertNode(TTreeNode* Parent, int Position, const AnsiString& S);
  void RemoveNode(TTreeNode* Node);
  void Invalidate();
  void Rebuild() const;
  TCustomTreeView* owner_;
  std::vector<std::unique_ptr<TTreeNode>> roots_;
  int count_ = 0;
  int update_count_ = 0;
  bool added_while_updating_ = false;
  mutable std::vector<TTreeNode*> flat_;
  mutable bool flat_valid_ = true;
};

using TTVChangedEvent = std::function<void(TObject* Sender, TTreeNode* Node)>;
using TTVChangingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowChange)>;
using TTVExpandedEvent = std::function<void(TObject* Sender, TTreeNode* Node)>;

class TCustomTreeView : public TWinControl {
 public:
  explicit TCustomTreeView(TComponent* AOwner);
  ~TCustomTreeView() override;
  AnsiString ClassName() const override { return "TCustomTreeView"; }

  TTreeNodes* Items() const { return items_.get(); }
  // The selected node, or nullptr.
  TTreeNode* Selected() const { return selected_; }
  // Selects Node (nullptr: none) and, when the selection changed, fires OnChange before it
  // returns.
  void SetSelected(TTreeNode* Node);
  TTreeNode* TopItem() const;

  bool ReadOnly() const { return read_only_; }
  void SetReadOnly(bool Value);
  bool HideSelection() const { return hide_selection_; }
  void SetHideSelection(bool Value);
  int Indent() const { return indent_; }
  void SetIndent(int Value);
  bool ShowButtons() const { return show_buttons_; }
  void SetShowButtons(bool Value);
  bool ShowLines() const { return show_lines_; }
  void SetShowLines(bool Value);
  bool ShowRoot() const { return show_root_; }
  void SetShowRoot(bool Value);
  TBorderStyle BorderStyle() const { return border_style_; }
  void SetBorderStyle(TBorderStyle Value);
  void FullExpand();
  void FullCollapse();

  // OnChange fires after the selection changed, with the new node (or nullptr). It is a plain
  // value: a caller may save it, clear it and put it back.
  TTVChangedEvent OnChange;
  TTVChangingEvent OnChanging;
  TTVExpandedEvent OnExpanded;
  TTVExpandedEvent OnCollapsed;

  int FrameWidth() const override;
  bool WantsChars() const override;

  // Called by the backend when the user moved the selection or folded a node.
  void UserSelected(TTreeNode* Node);
  void UserExpanded(TTreeNode* Node, bool Expanded);

 protected:
  void AdjustWindowStyle(TCreateParams& Params) override;
  virtual void Change(TTreeNode* Node);
  virtual bool CanChange(TTreeNode* Node);

 private:
  friend class TTreeNodes;
  friend class TTreeNode;
  void NodeRemoving(TTreeNode* Node);
  void StructureChanged();
  std::unique_ptr<TTreeNodes> items_;
  TTreeNode* selected_ = nullptr;
  bool read_only_ = false;
  bool hide_selection_ = true;
  int indent_ = 19;
  bool show_buttons_ = true;
  bool show_lines_ = true;
  bool show_root_ = true;
  TBorderStyle border_style_ = bsSingle;
};

class TTreeView : public TCustomTreeView {
 public:
  explicit TTreeView(TComponent* AOwner) : TCustomTreeView(AOwner) {}
  AnsiString ClassName() const override { return "TTreeView"; }
};
