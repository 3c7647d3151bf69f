/*
 * Runs Qt's message box, save dialog and print dialog modally and turns their results back into
 * the ID constants, 1-based filter numbers and Windows-1252 strings of the callers. The message
 * and print dialogs can each have a watcher. It is called from a zero timer queued before exec(),
 * so it runs inside the dialog's own event loop, receives a snapshot of what is on screen, and the
 * dialog is then answered from code. The print dialog works directly on the shared printer's
 * device, so what is chosen there holds for the next job.
 */
#include "platform/qt/qt_sys_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include "platform/qt/qt_application.h"
#include "platform/qt/qt_sys_printer.h"
#include "platform/qt/qt_ui_backend.h"
#include "platform/sys/message_box.h"
#include "platform/sys/printer.h"

namespace plat::qt {

namespace {
// ToQ and FromQ (Windows-1252 and Qt strings) come with the window backend.

// "Name|*.a;*.b|Other|*.c" -> {"Name (*.a *.b)", "Other (*.c)"}
QStringList QtFilters(const AnsiString& filter) {
  // Parts are taken two at a time and a last one without a partner is dropped: "A|*.a|B" splits
  // into three parts and gives only "A (*.a)". An empty filter splits into one empty part and
  // gives an empty list.
  QStringList parts = ToQ(filter).split(QLatin1Char('|'));
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    out << QStringLiteral("%1 (%2)").arg(parts[i], patterns);
  }
  return out;
}
}  // namespace

namespace {
// The one watcher of each kind of dialog, for tests.
template <typename Seen, typename Result>
std::function<Result(const Seen&)>& WatcherOf() {
  // Each pair of types instantiates its own function and so its own static, which keeps the two
  // watchers apart. It is made on first use and starts empty, meaning no watcher.
  static std::function<Result(const Seen&)> watcher;
  return watcher;
}
std::function<int(const ShownMessageBox&)>& Watcher() {
  return WatcherOf<ShownMessageBox, int>();
}
std::function<void(const ShownPrintDialog&)>& PrintWatcher() {
  return WatcherOf<ShownPrintDialog, void>();
}
}  // namespace

void SetMessageBoxWatcher(std::function<int(const ShownMessageBox&)> watcher) {
  Watcher() = std::move(watcher);
}

int ShowMessageBox(HWND owner, const AnsiString& text, const AnsiString& caption, unsigned flags) {
  EnsureApplication();
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  // The flags word holds the icon in bits 4 to 7 and the button set in bits 0 to 3, so each is
  // masked out before it is compared.
  switch (flags & 0xF0) {
    case MB_ICONERROR:
      icon = QMessageBox::Critical;
      break;
    case MB_ICONQUESTION:
      icon = QMessageBox::Question;
      break;
    case MB_ICONWARNING:
      icon = QMessageBox::Warning;
      break;
    case MB_ICONINFORMATION:
      icon = QMessageBox::Information;
      break;
    default:
      break;
  }
  QMessageBox::StandardButtons buttons = QMessageBox::Ok;
  // Button sets other than these two come up with OK alone.
  switch (flags & 0x0F) {
    case MB_OKCANCEL:
      buttons = QMessageBox::Ok | QMessageBox::Cancel;
      break;
    case MB_YESNO:
      buttons = QMessageBox::Yes | QMessageBox::No;
      break;
    default:
      break;
  }
  // Over the owner's window when it has one, else over the active window.
  QWidget* parent = nullptr;
  if (TWinControl* control = owner ? TWinControl::FindControl(owner) : nullptr)
    if (QWidget* widget = WidgetOf(control)) parent = widget->window();
  if (parent == nullptr) parent = QApplication::activeWindow();
  // A box asked while the wait window is up (the picture copy's confirmation) must not open
  // under it: it stays on top too, and above the wait window, as its window manager keeps a
  // window above the one it belongs to.
  bool on_top = false;
  // A visible stay-on-top window replaces the parent found above, even the owner's window. With
  // several of them up, the last in Qt's list becomes the parent.
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->isVisible() && top->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
      parent = top;
      on_top = true;
    }
  QMessageBox box(icon, ToQ(caption), ToQ(text), buttons, parent);
  // The interface is Portuguese; Qt's own button texts are not.
  struct Label {
    QMessageBox::StandardButton button;
    const char* text;
  };
  // button() gives null for a standard button the box does not have, so one table serves every
  // button set.
  for (Label l : {Label{QMessageBox::Ok, "OK"}, Label{QMessageBox::Cancel, "Cancelar"},
                  Label{QMessageBox::Yes, "&Sim"}, Label{QMessageBox::No, "&Não"}})
    if (QAbstractButton* b = box.button(l.button)) b->setText(QString::fromUtf8(l.text));
  // Window modality blocks only the parent and the windows above it, so a box without a parent has
  // to block the whole application to be modal at all.
  box.setWindowModality((flags & MB_TASKMODAL) || parent == nullptr ? Qt::ApplicationModal
                                                                    : Qt::WindowModal);
  if (on_top) box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  if (Watcher()) {
    // The box is the timer's context object, so the call is dropped if the box is destroyed first.
    // The reference stays good because exec() below does not return before the box is closed.
    QTimer::singleShot(0, &box, [&box] {
      ShownMessageBox seen;
      seen.text = FromQ(box.text());
      seen.caption = FromQ(box.windowTitle());
      switch (box.icon()) {
        case QMessageBox::Critical:
          seen.icon = MB_ICONERROR;
          break;
        case QMessageBox::Question:
          seen.icon = MB_ICONQUESTION;
          break;
        case QMessageBox::Warning:
          seen.icon = MB_ICONWARNING;
          break;
        case QMessageBox::Information:
          seen.icon = MB_ICONINFORMATION;
          break;
        default:
          break;
      }
      // The button set is worked out from the buttons really present, not from the flags passed
      // in. Yes is tested first, then Cancel, and a box with neither counts as OK only.
      seen.buttons = box.button(QMessageBox::Yes)      ? MB_YESNO
                     : box.button(QMessageBox::Cancel) ? MB_OKCANCEL
                                                       : MB_OK;
      seen.application_modal = box.windowModality() == Qt::ApplicationModal;
      seen.stays_on_top = box.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
      int press = Watcher()(seen);
      // Values other than the three named here mean OK. The watcher must answer with a button the
      // box has: IDOK for a Yes/No box finds no button to click, and the box stays open.
      QMessageBox::StandardButton b = press == IDCANCEL ? QMessageBox::Cancel
                                      : press == IDYES  ? QMessageBox::Yes
                                      : press == IDNO   ? QMessageBox::No
                                                        : QMessageBox::Ok;
      if (QAbstractButton* button = box.button(b)) button->click();
    });
  }
  switch (box.exec()) {
    case QMessageBox::Cancel:
      return IDCANCEL;
    case QMessageBox::Yes:
      return IDYES;
    case QMessageBox::No:
      return IDNO;
    default:
      return IDOK;
  }
}

bool ShowSaveDialog(const AnsiString& title, const AnsiString& filter,
                    const AnsiString& initial_dir, const AnsiString& start, AnsiString& chosen,
                    int& filter_index) {
  EnsureApplication();
  QFileDialog dialog(QApplication::activeWindow(),
                     title.empty() ? QStringLiteral("Salvar como") : ToQ(title));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // Replacing an existing file is asked by TSaveDialog, the same way for every answerer.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  dialog.setLabelText(QFileDialog::LookIn, QString::fromUtf8("Salvar em:"));
  dialog.setLabelText(QFileDialog::FileName, QString::fromUtf8("Nome do arquivo:"));
  dialog.setLabelText(QFileDialog::FileType, QString::fromUtf8("Tipo:"));
  dialog.setLabelText(QFileDialog::Accept, QString::fromUtf8("&Salvar"));
  dialog.setLabelText(QFileDialog::Reject, QString::fromUtf8("Cancelar"));
  QStringList filters = QtFilters(filter);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    // The caller counts filters from 1 and the list from 0, so 2 selects filters[1]. A number
    // outside the list leaves the dialog's own first choice.
    if (filter_index >= 1 && filter_index <= filters.size())
      dialog.selectNameFilter(filters[filter_index - 1]);
  }
  QString start_name = QString::fromStdString(AnsiToUtf8(start));
  // The directory is set before the file, so a start name that carries a full path has the last
  // word over initial_dir.
  if (!initial_dir.empty()) dialog.setDirectory(QString::fromStdString(AnsiToUtf8(initial_dir)));
  if (!start_name.isEmpty()) dialog.selectFile(start_name);
  dialog.setWindowModality(Qt::ApplicationModal);
  // On cancel, chosen and filter_index keep the values the caller passed in.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  chosen = Utf8ToAnsi(dialog.selectedFiles().first().toStdString());
  // Back to counting from 1: the second filter is found at 1 and reported as 2. A filter that is
  // not in the list, as when none were given, leaves the caller's number alone.
  int index = filters.indexOf(dialog.selectedNameFilter());
  if (index >= 0) filter_index = index + 1;
  return true;
}

void SetPrintDialogWatcher(std::function<void(const ShownPrintDialog&)> watcher) {
  PrintWatcher() = std::move(watcher);
}

bool ShowPrintDialog(bool print_to_file, bool disable_print_to_file) {
  EnsureApplication();
  QPrinter& printer = Printer()->State()->Device();
  QPrintDialog dialog(&printer, QApplication::activeWindow());
  QAbstractPrintDialog::PrintDialogOptions options;
  // Without an installed printer a file is the only output left, so the choice is offered even
  // when not asked for. disable_print_to_file wins over both reasons.
  const bool no_printer = QPrinterInfo::availablePrinters().isEmpty();
  if ((print_to_file || no_printer) && !disable_print_to_file)
    options |= QAbstractPrintDialog::PrintToFile;
  options |= QAbstractPrintDialog::PrintShowPageSize;
  // setOptions replaces the whole set, so options not named above are switched off.
  dialog.setOptions(options);
  dialog.setWindowModality(Qt::ApplicationModal);
  // Qt's dialog offers its page range whatever the options say, and shows it again as it
  // comes up; the whole page is always printed, so the range goes once the dialog is up.
  QTimer::singleShot(0, &dialog, [&dialog] {
    // gbPrintRange is the object name of a group inside Qt's own dialog. Where the dialog has no
    // such child the loop finds nothing and the dialog stays as it is.
    for (QWidget* range : dialog.findChildren<QWidget*>(QStringLiteral("gbPrintRange")))
      range->hide();
  });
  if (PrintWatcher()) {
    // Queued after the timer that hides the range, so the watcher sees the dialog as the user
    // would, with the hiding already done.
    QTimer::singleShot(0, &dialog, [&dialog] {
      ShownPrintDialog seen;
      seen.title = FromQ(dialog.windowTitle());
      for (QWidget* range : dialog.findChildren<QWidget*>(QStringLiteral("gbPrintRange")))
        seen.page_range |= !range->isHidden() && range->isEnabled();
      // The printers box is also looked up by Qt's internal name; if it is absent the list stays
      // empty.
      if (auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers")))
        for (int i = 0; i < printers->count(); ++i)
          seen.printers.push_back(FromQ(printers->itemText(i)));
      PrintWatcher()(seen);
      // Rejecting ends exec(), so with a watcher set the function returns false and nothing goes
      // on to print.
      dialog.reject();
    });
  }
  if (dialog.exec() != QDialog::Accepted) return false;
  // The sheet stays whole: margins are the page view's and the picture window's own.
  printer.setFullPage(true);
  // The dialog writes its settings into the printer when accepted, so the range is reset after it
  // has closed, not before.
  printer.setPrintRange(QPrinter::AllPages);
  return true;
}

}  // namespace plat::qt
