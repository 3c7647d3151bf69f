#include "platform/qt/qt_ui_backend.h"

#include <QApplication>
#include <QChildEvent>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>
#include <QWindow>
#include <unordered_map>
#include <vector>

#include "platform/gdi/draw.h"
#include "platform/qt/qt_application.h"
#include "platform/qt/qt_gdi_canvas.h"
#include "platform/qt/qt_gdi_draw.h"
#include "platform/qt/qt_gdi_objects.h"
#include "platform/qt/qt_ui_hosts.h"
#include "platform/ui/application.h"
#include "platform/ui/edit.h"
#include "platform/ui/forms.h"
#include "platform/ui/qt_screen.h"
#include "platform/ui/screen.h"
#include "platform/ui/scroll_box.h"
#include "platform/ui/tree_view.h"

namespace plat::qt {

QString ToQ(const AnsiString& s) {
  return QString::fromStdU16String(AnsiToUtf16(s));
}

AnsiString FromQ(const QString& s) {
  return Utf16ToAnsi(s.toStdU16String());
}

namespace {

std::unique_ptr<ControlBackend> MakeHost(TWinControl* control, bool may_wait);

// The host of a realised control, without realising one that waits.
WidgetHost* HostOf(TControl* control) {
  return control != nullptr ? dynamic_cast<WidgetHost*>(control->Backend()) : nullptr;
}

class WaitingHost;

// The controls that wait for a widget, each box's in a list of its own: a look at the box's
// view goes through them alone, not through every control in the box.
std::unordered_map<TScrollingWinControl*, WaitingHost*>& WaitingLists() {
  static auto* lists = new std::unordered_map<TScrollingWinControl*, WaitingHost*>;
  return *lists;
}

// A plain painted control in a scroll box's contents while it is hidden or out of the box's
// view: nobody can see it or point at it, so it has no widget. Its state stays on our side,
// where the widget reads it from once it is made.
class WaitingHost : public ControlBackend {
 public:
  WaitingHost(TWinControl* control, TScrollingWinControl* box) : control_(control), box_(box) {
    WaitingHost*& first = WaitingLists()[box_];
    next_ = first;
    if (next_ != nullptr) next_->prev_ = this;
    first = this;
  }
  ~WaitingHost() override {
    if (next_ != nullptr) next_->prev_ = prev_;
    if (prev_ != nullptr) {
      prev_->next_ = next_;
    } else if (next_ != nullptr) {
      WaitingLists()[box_] = next_;
    } else {
      WaitingLists().erase(box_);
    }
  }
  WaitingHost(const WaitingHost&) = delete;
  WaitingHost& operator=(const WaitingHost&) = delete;

  TWinControl* control() const { return control_; }
  TScrollingWinControl* box() const { return box_; }
  WaitingHost* next() const { return next_; }

  bool InView() const { return View(box_).Shows(control_); }

  // What a box shows of its contents, for a look at many of them.
  class View {
   public:
    explicit View(TScrollingWinControl* box)
        : box_(box),
          off_(box->ScrollOffset()),
          width_(box->ClientWidth()),
          height_(box->ClientHeight()) {}
    bool Shows(TWinControl* control) {
      if (!control->Visible()) return false;
      if (control->Parent() != parent_) {
        // Where the parent's client lies in the contents; tiles share their parent.
        parent_ = control->Parent();
        at_ = Point(0, 0);
        for (TWinControl* p = parent_; p != nullptr && p != box_; p = p->Parent()) {
          TPoint o = p->ClientOrigin();
          at_.x += p->Left() + o.x;
          at_.y += p->Top() + o.y;
        }
      }
      const int x = at_.x + control->Left() - off_.x, y = at_.y + control->Top() - off_.y;
      return x < width_ && y < height_ && x + control->Width() > 0 && y + control->Height() > 0;
    }

   private:
    TScrollingWinControl* box_;
    TPoint off_;
    int width_, height_;
    TWinControl* parent_ = nullptr;
    TPoint at_{0, 0};
  };

  // Makes the widget; this host is gone when it returns.
  static WidgetHost* Realise(TWinControl* control) {
    std::unique_ptr<ControlBackend> made = MakeHost(control, false);
    auto* host = static_cast<WidgetHost*>(made.get());
    control->SetBackend(std::move(made));
    // Stacked as if it had been made with its siblings: under the next one in our order.
    TWinControl* parent = control->Parent();
    bool after = false;
    for (int i = 0; parent != nullptr && i < parent->ControlCount(); ++i) {
      TControl* c = parent->Controls(i);
      if (c == control) {
        after = true;
      } else if (WidgetHost* next = after ? HostOf(c) : nullptr; next && next->widget()) {
        host->widget()->stackUnder(next->widget());
        break;
      }
    }
    host->Attached();
    return host;
  }

  void BoundsChanged() override { Check(); }
  void VisibleChanged() override { Check(); }
  void TakeFocus() override {
    TWinControl* control = control_;
    Realise(control)->TakeFocus();
  }

 private:
  void Check() {
    if (InView()) Realise(control_);
  }

  TWinControl* control_;
  TScrollingWinControl* box_;
  WaitingHost* prev_ = nullptr;
  WaitingHost* next_ = nullptr;
};

WaitingHost* WaitingOf(TControl* control) {
  return control != nullptr ? dynamic_cast<WaitingHost*>(control->Backend()) : nullptr;
}

WidgetHost* RealisedHostOf(TWinControl* control) {
  if (control == nullptr) return nullptr;
  if (WaitingOf(control) != nullptr) return WaitingHost::Realise(control);
  return HostOf(control);
}

// The scroll box that Control lies in, when no form lies between them, or nullptr.
TScrollingWinControl* BoxAround(TWinControl* control) {
  for (TWinControl* p = control->Parent(); p != nullptr; p = p->Parent()) {
    WidgetHost* host = HostOf(p);
    if (host == nullptr || dynamic_cast<TCustomForm*>(p) != nullptr) return nullptr;
    if (host->scrolls_contents()) return static_cast<TScrollingWinControl*>(p);
  }
  return nullptr;
}

// The scroll box whose view decides whether Control needs a widget now, or nullptr when it
// must have one: a control that takes part in tab order, holds children, or lies outside every
// scroll box keeps its widget from the start.
TScrollingWinControl* WaitsFor(TWinControl* control) {
  if (control->TabStop() || control->ControlCount() > 0 || HostOf(control->Parent()) == nullptr)
    return nullptr;
  return BoxAround(control);
}

}  // namespace

QWidget* WidgetOf(TWinControl* control) {
  WidgetHost* host = RealisedHostOf(control);
  return host != nullptr ? host->widget() : nullptr;
}

QWidget* ContainerOf(TWinControl* control) {
  WidgetHost* host = RealisedHostOf(control);
  return host != nullptr ? host->container() : nullptr;
}

void RealiseInView(TScrollingWinControl* box) {
  auto list = WaitingLists().find(box);
  if (list == WaitingLists().end()) return;
  std::vector<TWinControl*> due;
  WaitingHost::View view(box);
  for (WaitingHost* w = list->second; w != nullptr; w = w->next())
    if (view.Shows(w->control())) due.push_back(w->control());
  // Each is looked at again: making one widget may have made others.
  for (TWinControl* control : due)
    if (WaitingOf(control) != nullptr) WaitingHost::Realise(control);
}

void RealiseForPicture(TWinControl* window) {
  std::vector<TWinControl*> due;
  for (const auto& [box, first] : WaitingLists()) {
    // A box inside the window clips its contents to its view, as the picture shows it.
    if (window->ContainsControl(box)) continue;
    for (WaitingHost* w = first; w != nullptr; w = w->next())
      if (w->control()->Visible() && window->ContainsControl(w->control()))
        due.push_back(w->control());
  }
  for (TWinControl* control : due)
    if (WaitingOf(control) != nullptr) WaitingHost::Realise(control);
}

namespace {

// Set while a native widget does its own work with a wheel turn that has already reached our
// window procedure: the copies Qt then hands to the widget's scroll bar, or to its parents
// when the widget cannot scroll, are not the user's and must not become messages again.
int g_native_wheel_depth = 0;

// The offscreen platform stacks nothing; asking it to only prints a warning.
bool CanRaise() {
  return QGuiApplication::platformName() != QLatin1String("offscreen");
}

QColor ToQColor(TColor color) {
  TColor rgb = ColorToRGB(color);
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

bool ShowsHint(const TControl* c) {
  if (c == nullptr || c->Hint().empty()) return false;
  if (Application != nullptr && !Application->ShowHint()) return false;
  return c->ShowHint();
}

WPARAM MouseKeys(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
  WPARAM keys = 0;
  if (buttons & Qt::LeftButton) keys |= MK_LBUTTON;
  if (buttons & Qt::RightButton) keys |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) keys |= MK_MBUTTON;
  if (mods & Qt::ShiftModifier) keys |= MK_SHIFT;
  if (mods & Qt::ControlModifier) keys |= MK_CONTROL;
  return keys;
}

WORD VirtualKey(int key) {
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<WORD>('A' + (key - Qt::Key_A));
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<WORD>('0' + (key - Qt::Key_0));
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return static_cast<WORD>(VK_F1 + (key - Qt::Key_F1));
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return VK_RETURN;
    case Qt::Key_Escape:
      return VK_ESCAPE;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return VK_TAB;
    case Qt::Key_Backspace:
      return VK_BACK;
    case Qt::Key_Space:
      return VK_SPACE;
    case Qt::Key_Left:
      return VK_LEFT;
    case Qt::Key_Right:
      return VK_RIGHT;
    case Qt::Key_Up:
      return VK_UP;
    case Qt::Key_Down:
      return VK_DOWN;
    case Qt::Key_Home:
      return VK_HOME;
    case Qt::Key_End:
      return VK_END;
    case Qt::Key_PageUp:
      return VK_PRIOR;
    case Qt::Key_PageDown:
      return VK_NEXT;
    case Qt::Key_Delete:
      return VK_DELETE;
    case Qt::Key_Shift:
      return VK_SHIFT;
    case Qt::Key_Control:
      return VK_CONTROL;
    case Qt::Key_Alt:
      return VK_MENU;
    default:
      return 0;
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// WidgetHost

WidgetHost::WidgetHost(TWinControl* control, QWidget* widget)
    : control_(control), widget_(widget) {}

WidgetHost::~WidgetHost() {
  ForgetCursorOf(this);
  delete widget_.data();
}

QPoint WidgetHost::client_offset() const {
  TPoint o = control_->ClientOrigin();
  return QPoint(o.x, o.y);
}

void WidgetHost::BoundsChanged() {
  if (!widget_) return;
  TWinControl* parent = control_->Parent();
  QPoint at(control_->Left(), control_->Top());
  if (parent != nullptr) {
    if (auto* ph = dynamic_cast<WidgetHost*>(parent->Backend())) at += ph->client_offset();
  }
  const bool moved = widget_->pos() != at;
  widget_->setGeometry(at.x(), at.y(), control_->Width(), control_->Height());
  // Children that wait out of a scroll box's view move with this one.
  if (moved && control_->ControlCount() > 0 && !scrolls_contents())
    if (TScrollingWinControl* box = BoxAround(control_)) RealiseInView(box);
}

void WidgetHost::VisibleChanged() {
  if (widget_) widget_->setVisible(control_->Visible());
}

void WidgetHost::EnabledChanged() {
  if (widget_) widget_->setEnabled(control_->Enabled());
}

void WidgetHost::CursorChanged() {
  if (widget_) ShowCursorOf(this);
}

void WidgetHost::HintChanged() {
  if (!widget_) return;
  widget_->setToolTip(ShowsHint(control_) ? ToQ(control_->Hint()) : QString());
}

void WidgetHost::Invalidate() {
  if (widget_) widget_->update();
}

void WidgetHost::Repaint() {
  if (widget_ && widget_->isVisible()) widget_->repaint();
}

void WidgetHost::TakeFocus() {
  if (widget_ && !widget_->hasFocus()) widget_->setFocus(Qt::OtherFocusReason);
}

void WidgetHost::ZOrderChanged() {
  if (!widget_ || control_->Parent() == nullptr) return;
  // Stack the siblings' widgets in our order.
  TWinControl* parent = control_->Parent();
  for (int i = 0; i < parent->ControlCount(); ++i)
    if (WidgetHost* host = HostOf(parent->Controls(i)); host != nullptr && host->widget())
      host->widget()->raise();  // child widgets stack on every platform
}

void WidgetHost::ContentChanged() {
  Invalidate();
}

void WidgetHost::SyncAll() {
  if (!widget_) return;
  BoundsChanged();
  widget_->setEnabled(control_->Enabled());
  CursorChanged();
  HintChanged();
  widget_->setVisible(control_->Visible());
}

bool WidgetHost::RouteInput(QEvent* event, TControl* target, QPoint target_pos) {
  TMessage m;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
      auto* e = static_cast<QMouseEvent*>(event);
      bool press = event->type() == QEvent::MouseButtonPress;
      bool dbl = event->type() == QEvent::MouseButtonDblClick;
      switch (e->button()) {
        case Qt::LeftButton:
          m.Msg = press ? WM_LBUTTONDOWN : dbl ? WM_LBUTTONDBLCLK : WM_LBUTTONUP;
          break;
        case Qt::RightButton:
          m.Msg = press ? WM_RBUTTONDOWN : dbl ? WM_RBUTTONDBLCLK : WM_RBUTTONUP;
          break;
        case Qt::MiddleButton:
          m.Msg = press ? WM_MBUTTONDOWN : dbl ? WM_MBUTTONDBLCLK : WM_MBUTTONUP;
          break;
        default:
          return false;
      }
      m.WParam = MouseKeys(e->buttons(), e->modifiers());
      m.LParam = MAKELPARAM(target_pos.x(), target_pos.y());
      break;
    }
    case QEvent::MouseMove: {
      auto* e = static_cast<QMouseEvent*>(event);
      m.Msg = WM_MOUSEMOVE;
      m.WParam = MouseKeys(e->buttons(), e->modifiers());
      m.LParam = MAKELPARAM(target_pos.x(), target_pos.y());
      break;
    }
    case QEvent::Wheel: {
      auto* e = static_cast<QWheelEvent*>(event);
      int delta = e->angleDelta().y();
      if (delta == 0) return false;
      QPoint g = e->globalPosition().toPoint();
      m.Msg = WM_MOUSEWHEEL;
      m.WParam = MAKEWPARAM(static_cast<int>(MouseKeys(e->buttons(), e->modifiers())), delta);
      m.LParam = MAKELPARAM(g.x(), g.y());
      break;
    }
    default:
      return false;
  }
  bool handled = false;
  Guarded(nullptr, [&] { handled = DeliverInput(target, m); });
  return handled;
}

QFont ToQFont(TFont* font) {
  FontSpec spec;
  spec.name = font->Name();
  spec.height = font->Height();
  spec.style = font->Style().Bits();
  spec.pitch = font->Pitch();
  return gdi::ToQFont(spec);
}

void ApplyFont(QWidget* widget, TFont* font) {
  if (widget == nullptr || font == nullptr) return;
  widget->setFont(ToQFont(font));
  QPalette pal = widget->palette();
  pal.setColor(QPalette::Text, ToQColor(font->Color()));
  pal.setColor(QPalette::WindowText, ToQColor(font->Color()));
  widget->setPalette(pal);
}

// ---------------------------------------------------------------------------------------------
// Painting

void PaintClient(TWinControl* control, QImage& image, QPoint client_at) {
  HDC dc = CreateImageDC(&image);
  TRect client =
      Bounds(client_at.x(), client_at.y(), control->ClientWidth(), control->ClientHeight());
  SetDCOrigin(dc, client_at.x(), client_at.y());
  SetDCClip(dc, client);
  try {
    control->PaintWindow(dc);
    QPoint scroll(0, 0);
    if (auto* box = dynamic_cast<TScrollingWinControl*>(control);
        box != nullptr && dynamic_cast<TCustomForm*>(control) == nullptr) {
      TPoint off = box->ScrollOffset();
      scroll = QPoint(off.x, off.y);
    }
    for (int i = 0; i < control->ControlCount(); ++i) {
      TControl* c = control->Controls(i);
      auto* g = dynamic_cast<TGraphicControl*>(c);
      if (g == nullptr || !g->Visible()) continue;
      int x = client_at.x() + g->Left() - scroll.x(), y = client_at.y() + g->Top() - scroll.y();
      TRect r = Bounds(x, y, g->Width(), g->Height());
      TRect clip;
      if (!IntersectRect(&clip, &r, &client)) continue;
      SetDCOrigin(dc, x, y);
      SetDCClip(dc, clip);
      g->PaintTo(dc);
    }
  } catch (...) {
    DeleteDC(dc);
    throw;
  }
  DeleteDC(dc);
}

TControl* GraphicChildAt(TWinControl* control, QPoint p) {
  QPoint scroll(0, 0);
  if (auto* box = dynamic_cast<TScrollingWinControl*>(control);
      box != nullptr && dynamic_cast<TCustomForm*>(control) == nullptr) {
    TPoint off = box->ScrollOffset();
    scroll = QPoint(off.x, off.y);
  }
  for (int i = control->ControlCount() - 1; i >= 0; --i) {
    auto* g = dynamic_cast<TGraphicControl*>(control->Controls(i));
    if (g == nullptr || !g->Visible()) continue;
    QPoint q = p + scroll;
    if (q.x() >= g->Left() && q.y() >= g->Top() && q.x() < g->Left() + g->Width() &&
        q.y() < g->Top() + g->Height())
      return g;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// PaintedWidget

PaintedWidget::PaintedWidget(TWinControl* control, QWidget* parent, bool client_only)
    : QWidget(parent), control_(control), client_only_(client_only) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setFocusPolicy(Qt::NoFocus);
}

QPoint PaintedWidget::ClientAt() const {
  if (client_only_) return QPoint(0, 0);
  TPoint o = control_->ClientOrigin();
  return QPoint(o.x, o.y);
}

void PaintedWidget::paintEvent(QPaintEvent*) {
  if (size().isEmpty()) return;
  QImage image(size(), QImage::Format_RGB32);
  image.fill(ToQColor(control_->Color()));
  Guarded(nullptr, [&] {
    if (!client_only_) {
      HDC dc = CreateImageDC(&image);
      try {
        control_->PaintNonClient(dc);
      } catch (...) {
        DeleteDC(dc);
        throw;
      }
      DeleteDC(dc);
    }
    PaintClient(control_, image, ClientAt());
  });
  QPainter painter(this);
  painter.drawImage(0, 0, image);
}

TControl* PaintedWidget::TargetAt(QPoint widget_pos, QPoint& target_pos) {
  QPoint cp = widget_pos - ClientAt();
  if (TControl* g = GraphicChildAt(control_, cp)) {
    QPoint scroll(0, 0);
    if (auto* box = dynamic_cast<TScrollingWinControl*>(control_);
        box != nullptr && dynamic_cast<TCustomForm*>(control_) == nullptr)
      scroll = QPoint(box->ScrollOffset().x, box->ScrollOffset().y);
    target_pos = cp + scroll - QPoint(g->Left(), g->Top());
    return g;
  }
  target_pos = cp;
  return control_;
}

void PaintedWidget::RouteMouse(QMouseEvent* e) {
  auto* host = dynamic_cast<WidgetHost*>(control_->Backend());
  if (host == nullptr) return;
  QPoint local = e->position().toPoint();
  QPoint target_pos;
  TControl* target;
  if (capture_ != nullptr) {
    target = capture_;
    QPoint cp = local - ClientAt();
    if (target != control_) {
      QPoint scroll(0, 0);
      if (auto* box = dynamic_cast<TScrollingWinControl*>(control_);
          box != nullptr && dynamic_cast<TCustomForm*>(control_) == nullptr)
        scroll = QPoint(box->ScrollOffset().x, box->ScrollOffset().y);
      target_pos = cp + scroll - QPoint(target->Left(), target->Top());
    } else {
      target_pos = cp;
    }
  } else {
    target = TargetAt(local, target_pos);
  }
  if (e->type() == QEvent::MouseMove && capture_ == nullptr) {
    QCursor cursor = CursorFor(target->Cursor());
    if (cursor.shape() != this->cursor().shape() || cursor.shape() == Qt::BitmapCursor)
      setCursor(cursor);
  }
  if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick)
    capture_ = target;
  QPointer<PaintedWidget> self(this);
  host->RouteInput(e, target, target_pos);
  if (!self) return;
  if (e->type() == QEvent::MouseButtonRelease && e->buttons() == Qt::NoButton) capture_ = nullptr;
  e->accept();
}

void PaintedWidget::mousePressEvent(QMouseEvent* e) {
  RouteMouse(e);
}
void PaintedWidget::mouseReleaseEvent(QMouseEvent* e) {
  RouteMouse(e);
}
void PaintedWidget::mouseDoubleClickEvent(QMouseEvent* e) {
  RouteMouse(e);
}
void PaintedWidget::mouseMoveEvent(QMouseEvent* e) {
  RouteMouse(e);
}

void PaintedWidget::wheelEvent(QWheelEvent* e) {
  if (g_native_wheel_depth > 0) {
    e->accept();  // a native child's turn passed up: it was delivered already
    return;
  }
  auto* host = dynamic_cast<WidgetHost*>(control_->Backend());
  if (host == nullptr) return;
  QPoint target_pos;
  TControl* target = TargetAt(e->position().toPoint(), target_pos);
  host->RouteInput(e, target, target_pos);
  e->accept();
}

bool PaintedWidget::event(QEvent* e) {
  // Tab is ours: it moves the focus in tab order, not in Qt's chain.
  if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) {
    RouteKey(control_, static_cast<QKeyEvent*>(e), nullptr);
    e->accept();
    return true;
  }
  if (e->type() == QEvent::ShortcutOverride) {
    e->accept();
    return true;
  }
  if (e->type() == QEvent::ToolTip) {
    // The hint of the control under the pointer, a graphic child's included.
    auto* help = static_cast<QHelpEvent*>(e);
    QPoint target_pos;
    TControl* target = TargetAt(help->pos(), target_pos);
    if (ShowsHint(target))
      QToolTip::showText(help->globalPos(), ToQ(target->Hint()), this);
    else
      QToolTip::hideText();
    return true;
  }
  return QWidget::event(e);
}

void PaintedWidget::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  NoteFocus(control_);
}

void PaintedWidget::leaveEvent(QEvent* e) {
  QWidget::leaveEvent(e);
}

// ---------------------------------------------------------------------------------------------
// Keys and focus shared by every host

void NoteFocus(TWinControl* control) {
  Guarded(nullptr, [&] {
    TCustomForm* form = GetParentForm(control);
    if (form == nullptr) return;
    TWinControl* target = control == form ? nullptr : control;
    if (form->FocusedControl() != target) form->FocusControl(target);
  });
}

extern bool g_event_modifiers_set;
extern Qt::KeyboardModifiers g_event_modifiers;

namespace {

struct EventModifiers {
  explicit EventModifiers(Qt::KeyboardModifiers m)
      : saved_set(g_event_modifiers_set), saved(g_event_modifiers) {
    g_event_modifiers_set = true;
    g_event_modifiers = m;
  }
  ~EventModifiers() {
    g_event_modifiers_set = saved_set;
    g_event_modifiers = saved;
  }
  bool saved_set;
  Qt::KeyboardModifiers saved;
};

}  // namespace

bool RouteKey(TWinControl* control, QKeyEvent* e, EditHost* edit) {
  bool consumed = false;
  Qt::KeyboardModifiers mods = e->modifiers();
  if (e->key() == Qt::Key_Backtab) mods |= Qt::ShiftModifier;
  EventModifiers scope(mods);
  Guarded(nullptr, [&] {
    WORD vk = VirtualKey(e->key());
    bool alt = e->modifiers() & Qt::AltModifier;
    if (e->type() == QEvent::KeyRelease) {
      if (vk == 0) return;
      TMessage m;
      m.Msg = alt ? WM_SYSKEYUP : WM_KEYUP;
      m.WParam = vk;
      consumed = DeliverInput(control, m);
      return;
    }
    if (vk != 0) {
      TMessage m;
      m.Msg = alt ? WM_SYSKEYDOWN : WM_KEYDOWN;
      m.WParam = vk;
      if (DeliverInput(control, m)) {
        consumed = true;
        return;
      }
    }
    QString text = e->text();
    if (text.isEmpty() && alt && vk >= 'A' && vk <= 'Z') text = QString(QChar(vk)).toLower();
    if (text.isEmpty()) return;
    bool all_handled = true;
    for (QChar ch : text) {
      int byte = UnicodeToAnsiByte(ch.unicode());
      if (byte < 0) {
        all_handled = false;
        continue;
      }
      TMessage m;
      m.Msg = alt ? WM_SYSCHAR : WM_CHAR;
      m.WParam = static_cast<unsigned char>(byte);
      if (edit != nullptr) edit->BeginTyped(static_cast<char>(byte));
      bool handled = DeliverInput(control, m);
      if (edit != nullptr) edit->EndTyped();
      if (!handled) all_handled = false;
    }
    consumed = all_handled;
  });
  return consumed;
}

// ---------------------------------------------------------------------------------------------
// PaintedHost, FormHost

PaintedHost::PaintedHost(TWinControl* control, QWidget* parent)
    : WidgetHost(control, new PaintedWidget(control, parent, false)) {}

FormWidget::FormWidget(TCustomForm* form) : PaintedWidget(form, nullptr, true), form_(form) {
  setAttribute(Qt::WA_DeleteOnClose, false);
}

void FormWidget::closeEvent(QCloseEvent* e) {
  e->ignore();
  if (syncing_) return;
  QPointer<FormWidget> self(this);
  Guarded(nullptr, [&] { form_->UserClose(); });
}

void FormWidget::ReportFrame() {
  // The offscreen platform draws no frames: the classic one stands for the tests.
  if (syncing_ || !isVisible() || !CanRaise() || windowHandle() == nullptr) return;
  const QMargins m = windowHandle()->frameMargins();
  Guarded(form_,
          [&] { form_->WindowFrameChanged(Rect(m.left(), m.top(), m.right(), m.bottom())); });
}

void FormWidget::resizeEvent(QResizeEvent* e) {
  PaintedWidget::resizeEvent(e);
  if (syncing_) return;
  ReportFrame();
  if (width() == form_->ClientWidth() && height() == form_->ClientHeight()) return;
  Guarded(nullptr, [&] { form_->UserResized(width(), height()); });
}

void FormWidget::moveEvent(QMoveEvent* e) {
  PaintedWidget::moveEvent(e);
  if (syncing_ || !isVisible()) return;
  ReportFrame();
  // The window manager placed the window: our position follows it.
  QPoint at = frameGeometry().topLeft();
  if (at.x() == form_->Left() && at.y() == form_->Top()) return;
  syncing_ = true;
  Guarded(nullptr, [&] { form_->SetBounds(at.x(), at.y(), form_->Width(), form_->Height()); });
  syncing_ = false;
}

bool FormWidget::eventFilter(QObject* watched, QEvent* e) {
  // On screen now, inside whatever frame there is (none without a window manager, which then
  // never moves or sizes the window): ask once the window shows.
  if (watched == windowHandle() && e->type() == QEvent::Expose && windowHandle()->isExposed())
    QTimer::singleShot(0, this, [this] { ReportFrame(); });
  return PaintedWidget::eventFilter(watched, e);
}

void FormWidget::paintEvent(QPaintEvent* e) {
  PaintedWidget::paintEvent(e);

  if (!windowFlags().testFlag(Qt::FramelessWindowHint) || form_->BorderStyle() == bsNone) return;
  // The single border of a window that has no title bar of the window manager's.
  QPainter painter(this);
  painter.setPen(QColor(64, 64, 64));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void FormWidget::changeEvent(QEvent* e) {
  PaintedWidget::changeEvent(e);
  if (e->type() == QEvent::WindowStateChange && !syncing_ && isMinimized() &&
      (!form_->BorderIcons().Contains(biMinimize) || form_->FormState().Contains(fsModal))) {
    // The window manager offers to minimise every window; one without a minimise box, and a
    // modal one (its owner would wait on a window nobody sees), comes straight back.
    QTimer::singleShot(0, this, [this] { showNormal(); });
    return;
  }
  if (e->type() == QEvent::ActivationChange && !syncing_) {
    bool active = isActiveWindow();
    Guarded(nullptr, [&] {
      if (active) form_->Activated(true);
    });
  }
}

FormHost::FormHost(TCustomForm* form) : WidgetHost(form, new FormWidget(form)), form_(form) {
  EnsureApplication();
}

FormWidget* FormHost::form_widget() const {
  return static_cast<FormWidget*>(widget_.data());
}

void FormHost::BoundsChanged() {
  if (!widget_) return;
  FormWidget* w = form_widget();
  w->syncing_ = true;
  TPoint min = form_->MinTrackSize();
  int frame_w = form_->Width() - form_->ClientWidth();
  int frame_h = form_->Height() - form_->ClientHeight();
  bool fixed = form_->BorderStyle() != bsSizeable && form_->BorderStyle() != bsSizeToolWin;
  if (fixed) {
    w->setFixedSize(form_->ClientWidth(), form_->ClientHeight());
  } else {
    w->setMinimumSize(std::max(0, static_cast<int>(min.x) - frame_w),
                      std::max(0, static_cast<int>(min.y) - frame_h));
    w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    w->resize(form_->ClientWidth(), form_->ClientHeight());
  }
  w->move(form_->Left(), form_->Top());
  w->syncing_ = false;
}

void FormHost::TextChanged() {
  if (widget_) widget_->setWindowTitle(ToQ(form_->Caption()));
}

bool FormHost::Owned() const {
  return form_->FormState().Contains(fsModal) || form_->FormStyle() == fsStayOnTop;
}

Qt::WindowFlags FormHost::Flags() const {
  // An owned window is a dialog to the window system: only those are kept above their owner.
  Qt::WindowFlags flags = Owned() ? Qt::Dialog : Qt::Window;
  if (form_->BorderStyle() == bsNone || !form_->BorderIcons().Contains(biSystemMenu)) {
    // A window manager puts its buttons on every title bar it draws; a window without a
    // system menu has none, so it goes without the manager's title bar and draws its own
    // single border.
    flags |= Qt::FramelessWindowHint;
  } else {
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    TBorderIcons icons = form_->BorderIcons();
    flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (icons.Contains(biMinimize)) flags |= Qt::WindowMinimizeButtonHint;
    if (icons.Contains(biMaximize) && form_->BorderStyle() == bsSizeable)
      flags |= Qt::WindowMaximizeButtonHint;
  }
  if (form_->FormStyle() == fsStayOnTop) flags |= Qt::WindowStaysOnTopHint;
  return flags;
}

void FormHost::StyleChanged() {
  if (!widget_) return;
  FormWidget* w = form_widget();
  w->syncing_ = true;
  bool was_visible = w->isVisible();
  Qt::WindowFlags flags = Flags();
  if (w->windowFlags() != flags) {
    w->setWindowFlags(flags);
    if (was_visible) w->show();
  }
  w->syncing_ = false;
  BoundsChanged();
}

void FormHost::VisibleChanged() {
  if (!widget_) return;
  FormWidget* w = form_widget();
  w->syncing_ = true;
  if (form_->Visible()) {
    SetOwnerWindow();
    BoundsChanged();
    w->show();
    if (CanRaise()) w->raise();
    w->activateWindow();
  } else {
    w->hide();
  }
  w->syncing_ = false;
}

void FormHost::SetOwnerWindow() {
  // A window shown modally, and the stay-on-top wait window, stay above the window that
  // showed it: the window manager keeps a transient window over its owner, also when the
  // owner is clicked.
  const bool owned = Owned();
  if (form_widget()->windowFlags() != Flags()) form_widget()->setWindowFlags(Flags());
  TCustomForm* by = nullptr;
  if (owned) {
    by = Screen != nullptr ? Screen->ActiveForm() : nullptr;
    if (by == nullptr || by == form_ || !by->Visible())
      by = Application != nullptr ? Application->MainForm() : nullptr;
    if (by == form_) by = nullptr;
  }
  QWidget* owner = by != nullptr ? WidgetOf(by) : nullptr;
  QWidget* w = widget_.data();
  w->winId();  // the native window, to hold the hint
  if (owner != nullptr) owner->winId();
  if (QWindow* window = w->windowHandle()) {
    window->setTransientParent(owner != nullptr ? owner->windowHandle() : nullptr);
    window->installEventFilter(w);  // a new native window after a change of its flags
  }
}

void FormHost::ZOrderChanged() {
  if (widget_ && widget_->isVisible()) {
    if (CanRaise()) widget_->raise();
    widget_->activateWindow();
  }
}

void FormHost::TakeFocus() {
  if (widget_ && widget_->isVisible()) widget_->setFocus(Qt::OtherFocusReason);
}

void FormHost::SyncAll() {
  TextChanged();
  StyleChanged();
  CursorChanged();
  VisibleChanged();
}

// ---------------------------------------------------------------------------------------------
// NativeHost

NativeHost::NativeHost(TWinControl* control, QWidget* widget) : WidgetHost(control, widget) {
  widget->installEventFilter(this);
  for (QWidget* child : widget->findChildren<QWidget*>()) child->installEventFilter(this);
  // TabStop only leaves the tab order, which is ours: a click still focuses the widget.
  widget->setFocusPolicy(Qt::ClickFocus);
}

NativeHost::~NativeHost() {
  if (widget_) widget_->removeEventFilter(this);
}

bool NativeHost::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      if (!RouteKey(control_, static_cast<QKeyEvent*>(event), edit_host())) {
        // Nobody took it: the native widget does its own work with it, here, so that a key it
        // ignores does not travel on to the parent windows as Qt would send it.
        watched->event(event);
      }
      event->accept();
      return true;
    case QEvent::ShortcutOverride:
      return false;
    case QEvent::FocusIn:
      NoteFocus(control_);
      return false;
    case QEvent::ChildAdded: {
      // Parts a native widget makes later (scroll bars, viewports) are watched too.
      QObject* child = static_cast<QChildEvent*>(event)->child();
      if (child->isWidgetType()) child->installEventFilter(this);
      return false;
    }
    case QEvent::Wheel: {
      if (g_native_wheel_depth > 0) return false;
      auto* w = qobject_cast<QWidget*>(watched);
      QPoint pos = static_cast<QWheelEvent*>(event)->position().toPoint();
      if (w != nullptr && w != widget_) pos = w->mapTo(widget_, pos);
      TPoint o = control_->ClientOrigin();
      if (RouteInput(event, control_, pos - QPoint(o.x, o.y))) return true;
      // Nobody took it: the widget scrolls with it here, once, and it goes no further.
      ++g_native_wheel_depth;
      QCoreApplication::sendEvent(watched, event);
      --g_native_wheel_depth;
      event->accept();
      return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
      auto* w = qobject_cast<QWidget*>(watched);
      QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
      if (w != nullptr && w != widget_) pos = w->mapTo(widget_, pos);
      TPoint o = control_->ClientOrigin();
      QPointer<QWidget> alive(widget_);
      if (RouteInput(event, control_, pos - QPoint(o.x, o.y))) return true;
      // A press the window procedure passed on focuses the control, as its own default
      // handling would, whatever its place in the tab order.
      if (event->type() == QEvent::MouseButtonPress && alive && !widget_->hasFocus() &&
          control_->CanFocus())
        NoteFocus(control_);
      return false;
    }
    default:
      return false;
  }
}

// ---------------------------------------------------------------------------------------------
// The factory

std::unique_ptr<ControlBackend> MakeHost(TWinControl* control) {
  return MakeHost(control, true);
}

namespace {

std::unique_ptr<ControlBackend> MakeHost(TWinControl* control, bool may_wait) {
  EnsureApplication();
  QWidget* parent_container =
      control->Parent() != nullptr ? ContainerOf(control->Parent()) : nullptr;
  std::unique_ptr<WidgetHost> host;
  if (auto* form = dynamic_cast<TCustomForm*>(control);
      form != nullptr && control->Parent() == nullptr) {
    host = std::make_unique<FormHost>(form);
  } else if (QWidget* native = control->CreateNativeWidget(parent_container)) {
    if (native->parentWidget() != parent_container) native->setParent(parent_container);
    host = std::make_unique<NativeHost>(control, native);
  } else if (auto* tree = dynamic_cast<TCustomTreeView*>(control)) {
    host = MakeTreeHost(tree, parent_container);
  } else if (auto* edit = dynamic_cast<TEdit*>(control)) {
    host = MakeEditHost(edit, parent_container);
  } else if (auto* box = dynamic_cast<TScrollingWinControl*>(control)) {
    host = MakeScrollHost(box, parent_container);
  } else {
    if (TScrollingWinControl* box = may_wait ? WaitsFor(control) : nullptr) {
      auto waiting = std::make_unique<WaitingHost>(control, box);
      if (!waiting->InView()) return waiting;
    }
    host = std::make_unique<PaintedHost>(control, parent_container);
  }
  return host;
}

}  // namespace

}  // namespace plat::qt

namespace plat {

std::unique_ptr<ControlBackend> CreateControlBackend(TWinControl* control) {
  return qt::MakeHost(control);
}

}  // namespace plat
