// Private to platform/: what a control tells the widget that realises it. The Qt backend
// (platform/qt/qt_ui_backend.h) implements it; a control without a realised window has none
// and keeps its state alone.
#pragma once

#include <memory>

#include "platform/base/set.h"

class TWinControl;
class TControl;
class TTimer;
class TTreeNode;
struct TMessage;
enum TShiftStateItem : int;
using TShiftState = TSet<TShiftStateItem>;

namespace plat {

class ControlBackend {
 public:
  virtual ~ControlBackend() = default;
  // The control now holds this backend: copy all of its state to the widget.
  virtual void Attached() {}
  // Each call names what changed on our side; the widget copies it from the control.
  virtual void BoundsChanged() {}
  virtual void VisibleChanged() {}
  virtual void EnabledChanged() {}
  virtual void TextChanged() {}
  virtual void FontChanged() {}
  virtual void ColorChanged() {}
  virtual void CursorChanged() {}
  virtual void HintChanged() {}
  virtual void StyleChanged() {}
  virtual void ZOrderChanged() {}
  // Control-specific state: tree nodes and selection, scroll positions, edit selection.
  virtual void ContentChanged() {}
  // Paint later / now. Graphic controls ask their parent's backend for their rectangle.
  virtual void Invalidate() {}
  virtual void Repaint() {}
  virtual void TakeFocus() {}
  // The window was raised (a form's Show), or a child was inserted and needs its widget.
  virtual void ChildAdded(TControl*) {}
  // An edit box's typed character reached the default handler: false lets the native widget
  // insert the character it was typed as; true when the key was changed on the way, so the
  // control inserts it itself.
  virtual bool ReplaceTypedChar(char) { return true; }
};

// The tree view's widget follows its nodes one change at a time (a host implements it beside
// ControlBackend).
class TreeViewBackend {
 public:
  virtual ~TreeViewBackend() = default;
  virtual void NodeAdded(TTreeNode*) {}
  // Before the node and its children go.
  virtual void NodeRemoving(TTreeNode*) {}
  virtual void NodesCleared() {}
  virtual void NodeChanged(TTreeNode*) {}  // text or expanded state
  virtual void SelectionChanged() {}
  // Nodes were added while the nodes were being updated, unseen: take every node anew.
  virtual void NodesReset() {}
};

class TimerBackend {
 public:
  virtual ~TimerBackend() = default;
  virtual void Start(unsigned interval_ms) = 0;
  virtual void Stop() = 0;
};

// Made by the backend for a control whose handle is needed (its parent's already exists).
std::unique_ptr<ControlBackend> CreateControlBackend(TWinControl* control);
std::unique_ptr<TimerBackend> CreateTimerBackend(TTimer* timer);

// Message routing of real input: delivers Message to Control's window procedure when the
// control and every parent are enabled (a disabled window refuses mouse and keyboard input).
// Returns true when a handler took it, false when it reached the default handler (the native
// widget then does its own work) or was refused.
bool DeliverInput(TControl* control, ::TMessage& message);
bool InputAllowed(const TControl* control);

// The modifier keys held now (ssShift, ssCtrl, ssAlt).
TShiftState KeyboardShiftState();

}  // namespace plat
