/*
 * Runs one print job at a time on a single QPrinter. The existence of the painter is what marks a
 * job as running: BeginDoc creates it, Canvas and NewPage need it, and EndDoc or Abort destroys
 * it. TPrinter holds the title and the aborted flag and passes the rest to PrinterState, with
 * EPrinter thrown for job calls made at the wrong time. Pages count from 1 during a job and read 0
 * outside one.
 */
#include "platform/qt/qt_sys_printer.h"

#include <QPageLayout>
#include <QPrinterInfo>

#include "platform/qt/qt_application.h"
#include "platform/sys/printer.h"

namespace plat::qt {

namespace {
QString ToQ(const AnsiString& s) {
  return QString::fromStdU16String(AnsiToUtf16(s));
}
AnsiString FromQ(const QString& s) {
  return Utf16ToAnsi(s.toStdU16String());
}
}  // namespace

PrinterState::PrinterState() {
  EnsureApplication();
  printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  // Coordinates cover the whole sheet, so margins are measured from its edges.
  printer_->setFullPage(true);
  // SetOutputFileName uses the same resolution, so page sizes in pixels agree whichever way PDF
  // output was chosen.
  if (printer_->outputFormat() == QPrinter::PdfFormat) printer_->setResolution(600);
}

PrinterState::~PrinterState() {
  End();
}

void PrinterState::Begin() {
  if (painter_) throw EPrinter("Printing in progress");
  if (printer_->outputFormat() == QPrinter::PdfFormat && printer_->outputFileName().isEmpty())
    throw EPrinter("There is no default printer currently selected");
  if (!printer_->isValid()) throw EPrinter("Printer selected is not valid");
  // The painter stays local until begin() succeeds, so a failed start leaves no job running and
  // Begin can be tried again.
  auto painter = std::make_unique<QPainter>();
  if (!painter->begin(printer_.get())) throw EPrinter("Printer selected is not valid");
  painter_ = std::move(painter);
  page_ = 1;
}

void PrinterState::NewPage() {
  if (!painter_) throw EPrinter("Printer is not currently printing");
  printer_->newPage();
  ++page_;
}

void PrinterState::End() {
  // Doing nothing without a job lets the destructor call End unconditionally.
  if (!painter_) return;
  // The canvas and its DC draw through the painter, so they go before it does.
  ReleaseCanvas();
  painter_->end();
  painter_.reset();
  page_ = 0;
}

void PrinterState::Abort() {
  if (!painter_) return;
  ReleaseCanvas();
  printer_->abort();
  painter_->end();
  painter_.reset();
  page_ = 0;
}

}  // namespace plat::qt

TPrinter::TPrinter() : state_(new plat::qt::PrinterState) {}
TPrinter::~TPrinter() {
  delete state_;
}

void TPrinter::BeginDoc() {
  // The name must be set before Begin, where the painter opens the job on the device.
  state_->Device().setDocName(plat::qt::ToQ(title_));
  aborted_ = false;
  state_->Begin();
}
void TPrinter::NewPage() {
  state_->NewPage();
}
void TPrinter::EndDoc() {
  if (!state_->Printing()) throw EPrinter("Printer is not currently printing");
  state_->End();
}
void TPrinter::Abort() {
  if (!state_->Printing()) throw EPrinter("Printer is not currently printing");
  state_->Abort();
  aborted_ = true;
}
bool TPrinter::Printing() const {
  return state_->Printing();
}
int TPrinter::PageNumber() const {
  return state_->PageNumber();
}

int TPrinter::PageWidth() const {
  QPrinter& p = state_->Device();
  // The full sheet with its margins, in device pixels: 8.5 inches at 600 dpi is 5100.
  return p.pageLayout().fullRectPixels(p.resolution()).width();
}
int TPrinter::PageHeight() const {
  QPrinter& p = state_->Device();
  return p.pageLayout().fullRectPixels(p.resolution()).height();
}
int TPrinter::XDpi() const {
  return state_->Device().resolution();
}
int TPrinter::YDpi() const {
  return state_->Device().resolution();
}

TCanvas* TPrinter::Canvas() {
  if (!state_->Printing()) throw EPrinter("Printer is not currently printing");
  return state_->Canvas();
}

int TPrinter::Copies() const {
  return state_->Device().copyCount();
}
void TPrinter::SetCopies(int copies) {
  state_->Device().setCopyCount(copies < 1 ? 1 : copies);
}

AnsiString TPrinter::PrinterName() const {
  QPrinter& p = state_->Device();
  if (p.outputFormat() == QPrinter::PdfFormat) return plat::qt::FromQ(p.outputFileName());
  return plat::qt::FromQ(p.printerName());
}

void TPrinter::SetOutputFileName(const AnsiString& pdf_file) {
  QPrinter& p = state_->Device();
  // An empty name stops output to a file and returns to the system's default printer, if there is
  // one.
  if (pdf_file.empty()) {
    p.setOutputFileName(QString());
    QPrinterInfo def = QPrinterInfo::defaultPrinter();
    if (!def.isNull()) p.setPrinterName(def.printerName());
    return;
  }
  p.setOutputFormat(QPrinter::PdfFormat);
  p.setResolution(600);
  p.setOutputFileName(QString::fromStdString(AnsiToUtf8(pdf_file)));
}

AnsiString TPrinter::OutputFileName() const {
  return plat::qt::FromQ(state_->Device().outputFileName());
}

TPrinter* Printer() {
  static TPrinter* printer = new TPrinter;
  return printer;
}
