// Private to platform/: the Qt widgets that realise controls and windows.
//
// A TWinControl is realised when its handle is needed (a form when it is shown or its Handle()
// is taken; a child with its parent). plat::CreateControlBackend picks the host:
//   - a control whose CreateNativeWidget(parent) returns a widget (the page view) gets a
//     NativeHost around it;
//   - TTreeView a QTreeWidget, TEdit a QLineEdit, TScrollBox a painted frame with a viewport
//     and native scroll bars;
//   - a form a top-level PaintedWidget (its client area; the window manager draws the frame);
//   - every other control a PaintedWidget that paints it through TCanvas on an RGB32 surface.
// The host owns its widget and deletes it with the handle.
//
// What the host does for every control, native or painted: geometry (pushed from our bounds;
// the widget never moves itself), visibility, enabling, the cursor, focus in both directions
// (our SetFocus gives the widget the focus; a click that focuses the widget tells the form),
// and input: mouse and key events are turned into WM_ messages and delivered through the
// control's WndProc (plat::DeliverInput: refused while the control or a parent is disabled).
// When a message reaches TControl::DefaultHandler, a native widget then does its own work with
// the event; otherwise the event is consumed.
//
// A native widget supplied through CreateNativeWidget is created with the given parent (the
// container of the control's parent); its owner keeps any state of its own in step itself.
// WidgetOf gives the widget of a realised control.
//
// A plain painted control in the contents of a scroll box (the strip's thousands of tiles) gets
// its widget only while it is visible and lies, at least in part, in the box's view: out of view
// it holds its handle and its state without a widget, and the widget is made when scrolling,
// sizing, moving or showing brings it into view, when a child window is put in it, when it
// takes the focus, or when its widget is asked for (WidgetOf, ContainerOf).
#pragma once

#include <QPoint>
#include <QPointer>
#include <QWidget>

#include "platform/ui/backend.h"
#include "platform/ui/controls.h"

class QImage;
class QEvent;
class TScrollingWinControl;

namespace plat::qt {

// The widget of a realised control, or nullptr; a control out of a scroll box's view gets its
// widget now.
QWidget* WidgetOf(TWinControl* control);
// Where child controls' widgets go (the viewport of a scroll box, else the widget itself).
QWidget* ContainerOf(TWinControl* control);
// Gives a widget to every control that waits out of Box's view and has come into it.
void RealiseInView(TScrollingWinControl* box);
// Gives a widget to every visible control under Window that waits out of the view of a scroll
// box that Window lies in: a picture of Window shows them, the box does not clip them.
void RealiseForPicture(TWinControl* window);

class WidgetHost : public ControlBackend {
 public:
  WidgetHost(TWinControl* control, QWidget* widget);
  ~WidgetHost() override;

  void Attached() override { SyncAll(); }
  TWinControl* control() const { return control_; }
  QWidget* widget() const { return widget_; }
  virtual QWidget* container() const { return widget_; }
  // The top-left of the control's client (0, 0) in container() coordinates.
  virtual QPoint client_offset() const;

  void BoundsChanged() override;
  void VisibleChanged() override;
  void EnabledChanged() override;
  void CursorChanged() override;
  void HintChanged() override;
  void Invalidate() override;
  void Repaint() override;
  void TakeFocus() override;
  void ZOrderChanged() override;
  void ContentChanged() override;

  // Applies all of our state to the widget (after creation).
  virtual void SyncAll();
  // A scroll box: its contents move under its view.
  virtual bool scrolls_contents() const { return false; }
  // Turns a Qt input event on the widget into our message; true when it was consumed.
  bool RouteInput(QEvent* event, TControl* target, QPoint target_pos);

 protected:
  TWinControl* control_;
  QPointer<QWidget> widget_;
};

// Paints Control's client area (and its graphic children) into image at the given offset of
// the client's (0, 0); used by painted widgets and by the snapshot.
void PaintClient(TWinControl* control, QImage& image, QPoint client_at);
// The graphic child under a client point, or nullptr.
TControl* GraphicChildAt(TWinControl* control, QPoint client_pos);

// Windows-1252 and Qt strings.
QString ToQ(const AnsiString& s);
AnsiString FromQ(const QString& s);

}  // namespace plat::qt
