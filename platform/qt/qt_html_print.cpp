// Printing a page: laid out once more on the printer's sheet less the margins, in the units of
// the screen (96 per inch) and scaled to the printer, so a printed page looks as on screen.
#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>

#include "platform/qt/qt_html_view.h"
#include "platform/qt/qt_sys_printer.h"
#include "platform/sys/printer.h"

namespace plat {

namespace {

constexpr double kLayoutDpi = 96.0;

struct Sheet {
  QRectF content;    // in printer pixels
  QSizeF page_size;  // the content in layout units
  double factor;     // printer pixels per layout unit
};

Sheet Measure(TPrinter& printer, const PrintLayout& layout) {
  const double dpi_x = printer.XDpi(), dpi_y = printer.YDpi();
  const double left = layout.margin_left_cm / 2.54 * dpi_x;
  const double right = layout.margin_right_cm / 2.54 * dpi_x;
  const double top = layout.margin_top_cm / 2.54 * dpi_y;
  const double bottom = layout.margin_bottom_cm / 2.54 * dpi_y;
  Sheet s;
  s.content = QRectF(left, top, std::max(1.0, printer.PageWidth() - left - right),
                     std::max(1.0, printer.PageHeight() - top - bottom));
  const double scale = layout.scale > 0 ? layout.scale : 1.0;
  s.factor = dpi_x / kLayoutDpi * scale;
  s.page_size = QSizeF(s.content.width() / s.factor, s.content.height() / s.factor);
  return s;
}

}  // namespace

int PageView::NumPrinterPages(const PrintLayout& layout) {
  Sheet sheet = Measure(*Printer(), layout);
  auto doc = impl_->PrintDocument(sheet.page_size);
  return std::max(1, doc->pageCount());
}

void PageView::Print(int first, int last, const PrintLayout& layout) {
  TPrinter& printer = *Printer();
  Sheet sheet = Measure(printer, layout);
  auto doc = impl_->PrintDocument(sheet.page_size);
  const int count = std::max(1, doc->pageCount());
  first = std::max(first, 1);
  last = std::min(last, count);
  if (first > last) return;
  printer.BeginDoc();
  try {
    QPainter& painter = *printer.State()->Painter();
    for (int page = first; page <= last; ++page) {
      if (page > first) printer.NewPage();
      painter.save();
      painter.setClipRect(sheet.content);
      painter.translate(sheet.content.topLeft());
      painter.scale(sheet.factor, sheet.factor);
      const double top = (page - 1) * sheet.page_size.height();
      painter.translate(0, -top);
      QAbstractTextDocumentLayout::PaintContext context;
      context.clip = QRectF(0, top, sheet.page_size.width(), sheet.page_size.height());
      context.palette.setColor(QPalette::Text, Qt::black);
      doc->documentLayout()->draw(&painter, context);
      painter.restore();
    }
  } catch (...) {
    printer.Abort();
    throw;
  }
  printer.EndDoc();
}

}  // namespace plat
