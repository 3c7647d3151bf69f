// The message loop, the screen and the timers over Qt's event loop.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include "platform/qt/qt_application.h"
#include "platform/ui/backend.h"
#include "platform/ui/controls.h"
#include "platform/ui/qt_loop.h"
#include "platform/ui/qt_screen.h"
#include "platform/ui/timer.h"

namespace plat {

void RunPendingMessages() {
  qt::EnsureApplication();
  // Posted events go out first, then whatever else is pending is handled; with nothing pending the
  // call returns at once.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void WaitAndRunMessages() {
  qt::EnsureApplication();
  QCoreApplication::sendPostedEvents();
  // With nothing pending this blocks until an event arrives or WakeMessageLoop interrupts it, so a
  // caller can idle here without spinning.
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void WakeMessageLoop() {
  // Without an application there is no loop to wake, and none is created just for this.
  if (QCoreApplication::instance() == nullptr) return;
  if (auto* dispatcher = QAbstractEventDispatcher::instance()) dispatcher->wakeUp();
}

TPoint PrimaryScreenSize() {
  qt::EnsureApplication();
  QScreen* screen = QGuiApplication::primaryScreen();
  // With no screen attached, callers still get a usable, non-zero size.
  if (screen == nullptr) return Point(1024, 768);
  QSize size = screen->geometry().size();
  return Point(size.width(), size.height());
}

namespace qt {
// The modifiers of the key event being delivered, which may differ from the keyboard's now.
bool g_event_modifiers_set = false;
// Meaningful only while g_event_modifiers_set is true; KeyboardShiftState ignores it otherwise.
Qt::KeyboardModifiers g_event_modifiers;
}  // namespace qt

TShiftState KeyboardShiftState() {
  TShiftState s;
  if (QCoreApplication::instance() == nullptr) return s;
  // A key event's own modifiers win while it is being delivered; otherwise the keyboard is asked
  // for its present state.
  Qt::KeyboardModifiers m =
      qt::g_event_modifiers_set ? qt::g_event_modifiers : QGuiApplication::queryKeyboardModifiers();
  if (m & Qt::ShiftModifier) s.Include(ssShift);
  if (m & Qt::ControlModifier) s.Include(ssCtrl);
  if (m & Qt::AltModifier) s.Include(ssAlt);
  return s;
}

namespace {

class QtTimerBackend : public TimerBackend {
 public:
  explicit QtTimerBackend(TTimer* timer) {
    qt::EnsureApplication();
    // The connection ends with timer_, so the TTimer must stay alive as long as this backend.
    QObject::connect(&timer_, &QTimer::timeout, [timer] { timer->Timer(); });
  }
  // QTimer repeats until stopped, and starting it while it runs begins the interval anew.
  void Start(unsigned interval_ms) override { timer_.start(static_cast<int>(interval_ms)); }
  void Stop() override { timer_.stop(); }

 private:
  QTimer timer_;
};

}  // namespace

std::unique_ptr<TimerBackend> CreateTimerBackend(TTimer* timer) {
  return std::make_unique<QtTimerBackend>(timer);
}

}  // namespace plat
