#include "bench/app/qt_baselines.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>

namespace baseline {

namespace {
QImage Wrap(const std::uint8_t* rgb, int W, int H) {
  return QImage(rgb, W, H, W * 3, QImage::Format_RGB888);
}
}  // namespace

std::uint32_t SmoothScale(const std::uint8_t* rgb, int W, int H, int FW, int FH) {
  const QImage scaled =
      Wrap(rgb, W, H).scaled(FW, FH, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return scaled.pixel(FW / 2, FH / 2);
}

void PrintToPdf(const std::uint8_t* rgb, int W, int H, int X, int Y, int DW, int DH,
                const std::string& pdf) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setFullPage(true);
  printer.setResolution(600);
  printer.setOutputFileName(QString::fromStdString(pdf));
  QPainter painter(&printer);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  painter.drawImage(QRect(X, Y, DW, DH), Wrap(rgb, W, H));
  painter.end();
}

}  // namespace baseline
