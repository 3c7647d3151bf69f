// Window pictures and simulated input over the real widgets.
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "platform/gdi/bitmap.h"
#include "platform/qt/qt_gdi_canvas.h"
#include "platform/qt/qt_ui_hosts.h"
#include "platform/ui/forms.h"
#include "platform/ui/scroll_box.h"
#include "platform/ui/snapshot.h"

namespace plat {

namespace {

// Returns a null image when the control has no widget. Otherwise the picture has the size of the
// client area, and the window need not be on screen.
QImage Render(TWinControl* window) {
  window->HandleNeeded();
  QWidget* w = qt::WidgetOf(window);
  if (w == nullptr) return QImage();
  qt::RealiseForPicture(window);
  QWidget* source = w;
  QPoint at(0, 0);
  if (dynamic_cast<TCustomForm*>(window) == nullptr) {
    // A form is drawn from its widget's corner. Any other control starts at its client origin, so
    // a client area beginning at (2, 2) is cut out from there and what lies before it is left off.
    TPoint o = window->ClientOrigin();
    at = QPoint(o.x, o.y);
  }
  // A QImage with a zero side is null, which SaveWindowImage takes as failure, so an empty client
  // area still gives one pixel.
  QImage image(std::max(1, window->ClientWidth()), std::max(1, window->ClientHeight()),
               QImage::Format_RGB32);
  // QImage does not initialise its pixels, so whatever the widgets leave unpainted would otherwise
  // hold random memory.
  image.fill(Qt::white);
  // Delivers queued events first, so that pending layout and updates are in the picture.
  QCoreApplication::sendPostedEvents();
  // Render draws hidden windows too; children count as shown when they are not hidden.
  source->render(&image, QPoint(0, 0), QRegion(QRect(at, image.size())),
                 QWidget::DrawWindowBackground | QWidget::DrawChildren);
  return image;
}

// The widget that receives input for Control and the point in its coordinates.
QWidget* InputWidget(TControl* control, int x, int y, QPoint& pos) {
  TWinControl* win = dynamic_cast<TWinControl*>(control);
  TControl* at = control;
  int px = x, py = y;
  // A control without a window gets its input through its parent, so the point moves into the
  // parent's coordinates: (3, 4) in a control at Left 10, Top 20 becomes (13, 24).
  if (win == nullptr) {
    win = control->Parent();
    if (win == nullptr) return nullptr;
    px += control->Left();
    py += control->Top();
    // Children of a scroll box keep their unscrolled positions, so the offset comes off: with a
    // vertical offset of 15, that 24 becomes 9. Forms are left out of this correction.
    if (auto* box = dynamic_cast<TScrollingWinControl*>(win);
        box != nullptr && dynamic_cast<TCustomForm*>(win) == nullptr) {
      px -= box->ScrollOffset().x;
      py -= box->ScrollOffset().y;
    }
    at = win;
  }
  (void)at;
  win->HandleNeeded();
  QWidget* w = qt::ContainerOf(win);
  if (w == nullptr) return nullptr;
  // Client coordinates need the client origin added only when the container is the outer widget
  // itself. A separate container takes the point as it is.
  if (w == qt::WidgetOf(win) && dynamic_cast<TCustomForm*>(win) == nullptr &&
      dynamic_cast<qt::PaintedWidget*>(w) != nullptr) {
    TPoint o = win->ClientOrigin();
    px += o.x;
    py += o.y;
  } else if (w == qt::WidgetOf(win) && dynamic_cast<qt::PaintedWidget*>(w) == nullptr) {
    TPoint o = win->ClientOrigin();
    px += o.x;
    py += o.y;
    // A native widget takes the mouse on the part under the point (its viewport, a scroll
    // bar), else on its viewport when it has one.
    if (QWidget* part = w->childAt(px, py)) {
      pos = part->mapFrom(w, QPoint(px, py));
      return part;
    }
    // This is the object name Qt gives a scroll area's viewport. It is reached when no visible
    // child lies under the point, so pos may fall outside the viewport.
    if (auto* area = w->findChild<QWidget*>("qt_scrollarea_viewport")) {
      QPoint vp = area->mapFrom(w, QPoint(px, py));
      pos = vp;
      return area;
    }
  }
  pos = QPoint(px, py);
  return w;
}

void SendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
  QPointF local(pos);
  QPointF global(w->mapToGlobal(pos));
  // Buttons is the state after the event, as Qt defines it: a press of the left button includes
  // it, its release does not.
  QMouseEvent e(type, local, local, global, button, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

}  // namespace

void DrawWindowImage(TWinControl* Window, TBitmap* Bitmap) {
  QImage image = Render(Window);
  Bitmap->SetHandle(qt::CreateBitmapFromImage(image));
}

// Writes PNG whatever extension FileName has. False means there was no widget or the file could
// not be written.
bool SaveWindowImage(TWinControl* Window, const AnsiString& FileName) {
  QImage image = Render(Window);
  return !image.isNull() && image.save(QString::fromStdString(SystemPath(FileName)), "PNG");
}

// X and Y are relative to Control. Moves carry no held button, so they act as hovering and not as
// dragging, and messages not listed are ignored.
void SimulateMouse(TControl* Control, UINT Msg, int X, int Y) {
  QPoint pos;
  QWidget* w = InputWidget(Control, X, Y, pos);
  if (w == nullptr) return;
  switch (Msg) {
    case WM_LBUTTONDOWN:
      SendMouse(w, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
      break;
    case WM_LBUTTONUP:
      SendMouse(w, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
      break;
    case WM_LBUTTONDBLCLK:
      SendMouse(w, QEvent::MouseButtonDblClick, pos, Qt::LeftButton, Qt::LeftButton);
      break;
    case WM_MOUSEMOVE:
      SendMouse(w, QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton);
      break;
    default:
      break;
  }
}

// Each half finds its target widget anew, so Control must survive its own handling of the press.
void SimulateClick(TControl* Control, int X, int Y) {
  SimulateMouse(Control, WM_LBUTTONDOWN, X, Y);
  SimulateMouse(Control, WM_LBUTTONUP, X, Y);
}

// Follows Qt's order for a real double click: press, release, double click in place of the second
// press, release.
void SimulateDoubleClick(TControl* Control, int X, int Y) {
  SimulateClick(Control, X, Y);
  SimulateMouse(Control, WM_LBUTTONDBLCLK, X, Y);
  SimulateMouse(Control, WM_LBUTTONUP, X, Y);
}

void SimulateWheel(TControl* Control, int X, int Y, int Delta) {
  QPoint pos;
  QWidget* w = InputWidget(Control, X, Y, pos);
  if (w == nullptr) return;
  // Delta becomes the vertical angle in eighths of a degree: 120 is one notch of a common wheel,
  // and positive turns away from the user.
  QWheelEvent e(QPointF(pos), QPointF(w->mapToGlobal(pos)), QPoint(), QPoint(0, Delta),
                Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(w, &e);
}

// Sends straight to the control's own widget, whether or not it has the focus.
void SimulateKey(TWinControl* Control, WORD Key, char Char, TShiftState Shift) {
  Control->HandleNeeded();
  QWidget* w = qt::WidgetOf(Control);
  if (w == nullptr) return;
  int qkey = 0;
  // Virtual key codes of letters and digits equal their ASCII capitals and digits, so 'C' gives
  // Key_A + 2, which is Key_C.
  if (Key >= 'A' && Key <= 'Z')
    qkey = Qt::Key_A + (Key - 'A');
  else if (Key >= '0' && Key <= '9')
    qkey = Qt::Key_0 + (Key - '0');
  else {
    switch (Key) {
      case VK_RETURN:
        qkey = Qt::Key_Return;
        break;
      case VK_ESCAPE:
        qkey = Qt::Key_Escape;
        break;
      case VK_TAB:
        // Qt reports Shift+Tab as a key of its own, and widgets that move the focus back look for
        // it.
        qkey = Shift.Contains(ssShift) ? Qt::Key_Backtab : Qt::Key_Tab;
        break;
      case VK_BACK:
        qkey = Qt::Key_Backspace;
        break;
      case VK_SPACE:
        qkey = Qt::Key_Space;
        break;
      case VK_LEFT:
        qkey = Qt::Key_Left;
        break;
      case VK_RIGHT:
        qkey = Qt::Key_Right;
        break;
      case VK_UP:
        qkey = Qt::Key_Up;
        break;
      case VK_DOWN:
        qkey = Qt::Key_Down;
        break;
      case VK_HOME:
        qkey = Qt::Key_Home;
        break;
      case VK_END:
        qkey = Qt::Key_End;
        break;
      case VK_DELETE:
        qkey = Qt::Key_Delete;
        break;
      case VK_F4:
        qkey = Qt::Key_F4;
        break;
      default:
        // The event still goes out with its text, so a character can be typed without a known key
        // code.
        qkey = Qt::Key_unknown;
        break;
    }
  }
  Qt::KeyboardModifiers mods;
  if (Shift.Contains(ssShift)) mods |= Qt::ShiftModifier;
  if (Shift.Contains(ssCtrl)) mods |= Qt::ControlModifier;
  if (Shift.Contains(ssAlt)) mods |= Qt::AltModifier;
  QString text;
  // Zero means a key without text, such as an arrow. The cast to unsigned char keeps bytes above
  // 127 from turning negative before the conversion.
  if (Char != 0)
    text =
        QString(QChar(static_cast<char16_t>(AnsiByteToUnicode(static_cast<unsigned char>(Char)))));
  QKeyEvent press(QEvent::KeyPress, qkey, mods, text);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, qkey, mods, text);
  QApplication::sendEvent(w, &release);
}

}  // namespace plat
