/*
 * Does the two reference jobs with Qt alone, a smooth scaling in memory and a one-page PDF, both
 * on pixels borrowed from the caller.
 */
#include "bench/app/qt_baselines.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>

namespace baseline {

namespace {
QImage Wrap(const std::uint8_t* pixels, int W, int H) {
  // The image uses the buffer in place, so the pixels must outlive it; W * 4 means rows follow
  // each other without gaps.
  return QImage(pixels, W, H, W * 4, QImage::Format_RGB32);
}
}  // namespace

std::uint32_t SmoothScale(const std::uint8_t* pixels, int W, int H, int FW, int FH) {
  const QImage scaled =
      Wrap(pixels, W, H).scaled(FW, FH, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return scaled.pixel(FW / 2, FH / 2);
}

void PrintToPdf(const std::uint8_t* pixels, int W, int H, int X, int Y, int DW, int DH,
                const std::string& pdf) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setFullPage(true);
  printer.setResolution(600);
  printer.setOutputFileName(QString::fromStdString(pdf));
  QPainter painter(&printer);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  painter.drawImage(QRect(X, Y, DW, DH), Wrap(pixels, W, H));
  painter.end();
}

}  // namespace baseline
