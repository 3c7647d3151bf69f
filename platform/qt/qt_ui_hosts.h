// Private to the ui backend: the widget and host classes behind qt_ui_backend.h.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "platform/qt/qt_ui_backend.h"
#include "platform/ui/application.h"

class QCursor;
class QKeyEvent;
class QMouseEvent;
class TCustomForm;
class TCustomTreeView;
class TEdit;
class TFont;
class TScrollingWinControl;

namespace plat::qt {

class EditHost;

// Every Qt handler runs our code; an error that escapes it reaches the default error report,
// which is told the control it came from (nullptr for none).
template <typename F>
void Guarded(TObject* sender, F f) {
  try {
    f();
  } catch (Exception&) {
    if (Application != nullptr) Application->HandleException(sender);
  }
}

// A widget that shows a control we paint: the whole control (frame and client), or only its
// client area (a form's window, a scroll box's viewport).
class PaintedWidget : public QWidget {
 public:
  PaintedWidget(TWinControl* control, QWidget* parent, bool client_only);
  // The client's (0, 0) in widget coordinates.
  QPoint ClientAt() const;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void leaveEvent(QEvent* e) override;
  bool event(QEvent* e) override;

  TWinControl* control_;

 private:
  TControl* TargetAt(QPoint widget_pos, QPoint& target_pos);
  void RouteMouse(QMouseEvent* e);
  bool client_only_;
  TControl* capture_ = nullptr;
};

class PaintedHost : public WidgetHost {
 public:
  PaintedHost(TWinControl* control, QWidget* parent);
  void Attached() override { SyncAll(); }
};

class FormWidget : public PaintedWidget {
 public:
  explicit FormWidget(TCustomForm* form);
  bool syncing_ = false;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void changeEvent(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  // Tells the form of the frame the window manager drew around the window.
  void ReportFrame();
  TCustomForm* form_;
};

class FormHost : public WidgetHost {
 public:
  explicit FormHost(TCustomForm* form);
  FormWidget* form_widget() const;
  QPoint client_offset() const override { return QPoint(0, 0); }
  void Attached() override { SyncAll(); }
  void BoundsChanged() override;
  void TextChanged() override;
  void StyleChanged() override;
  void VisibleChanged() override;
  void ZOrderChanged() override;
  void TakeFocus() override;
  void SyncAll() override;
  // A disabled form refuses input through its window procedure; its widgets keep their
  // look (Qt would grey every child).
  void EnabledChanged() override {}

 private:
  void SetOwnerWindow();
  bool Owned() const;
  Qt::WindowFlags Flags() const;
  TCustomForm* form_;
};

// A native widget: input goes through the control's window procedure first.
class NativeHost : public QObject, public WidgetHost {
 public:
  NativeHost(TWinControl* control, QWidget* widget);
  ~NativeHost() override;
  void Attached() override { SyncAll(); }
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Watches a child widget made after construction (a viewport).
  void Watch(QWidget* w) { w->installEventFilter(this); }

 protected:
  virtual EditHost* edit_host() { return nullptr; }
};

// The edit box's host knows the character being delivered, to tell whether a handler changed it.
class EditHost : public NativeHost {
 public:
  using NativeHost::NativeHost;
  void BeginTyped(char c) {
    typed_ = c;
    typing_ = true;
  }
  void EndTyped() { typing_ = false; }

 protected:
  EditHost* edit_host() override { return this; }
  char typed_ = 0;
  bool typing_ = false;
};

// The font as Qt shows it; a native widget shows its text in the control's font and colour.
QFont ToQFont(TFont* font);
void ApplyFont(QWidget* widget, TFont* font);

// Our focus follows a widget that Qt focused (a click).
void NoteFocus(TWinControl* control);
// Delivers a key event as WM_KEYDOWN / WM_CHAR (or the key-up); true when it was consumed.
bool RouteKey(TWinControl* control, QKeyEvent* e, EditHost* edit);

// Cursors of realised controls (qt_ui_cursors.cpp). The native cursor of a screen cursor index:
// the standard shapes, or the picture registered under the index, made once and shared by every
// control that shows it.
QCursor CursorFor(TCursor index);
// The host's widget takes its control's cursor, and the host is known as one that shows that
// index, so that a change of the index's cursor reaches it (and only the hosts like it).
void ShowCursorOf(WidgetHost* host);
// The host goes; no change of cursor reaches it any more.
void ForgetCursorOf(WidgetHost* host);

std::unique_ptr<WidgetHost> MakeTreeHost(TCustomTreeView* tree, QWidget* parent);
std::unique_ptr<WidgetHost> MakeEditHost(TEdit* edit, QWidget* parent);
std::unique_ptr<WidgetHost> MakeScrollHost(TScrollingWinControl* box, QWidget* parent);
std::unique_ptr<ControlBackend> MakeHost(TWinControl* control);

}  // namespace plat::qt
