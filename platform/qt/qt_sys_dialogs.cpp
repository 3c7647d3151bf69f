#include "platform/qt/qt_sys_dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

#include "platform/qt/qt_application.h"
#include "platform/sys/message_box.h"

namespace plat::qt {

namespace {
QString ToQ(const AnsiString& s) { return QString::fromStdU16String(AnsiToUtf16(s)); }
}  // namespace

int ShowMessageBox(void* owner, const AnsiString& text, const AnsiString& caption,
                   unsigned flags) {
  EnsureApplication();
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  switch (flags & 0xF0) {
    case MB_ICONERROR: icon = QMessageBox::Critical; break;
    case MB_ICONQUESTION: icon = QMessageBox::Question; break;
    case MB_ICONWARNING: icon = QMessageBox::Warning; break;
    case MB_ICONINFORMATION: icon = QMessageBox::Information; break;
    default: break;
  }
  QMessageBox::StandardButtons buttons = QMessageBox::Ok;
  switch (flags & 0x0F) {
    case MB_OKCANCEL: buttons = QMessageBox::Ok | QMessageBox::Cancel; break;
    case MB_YESNO: buttons = QMessageBox::Yes | QMessageBox::No; break;
    default: break;
  }
  QWidget* parent = nullptr;
  (void)owner;  // window handles are not Qt widgets here; task-modal boxes block every window
  if (parent == nullptr) parent = QApplication::activeWindow();
  QMessageBox box(icon, ToQ(caption), ToQ(text), buttons, parent);
  box.setWindowModality((flags & MB_TASKMODAL) || parent == nullptr ? Qt::ApplicationModal
                                                                    : Qt::WindowModal);
  switch (box.exec()) {
    case QMessageBox::Cancel: return IDCANCEL;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    default: return IDOK;
  }
}

}  // namespace plat::qt
