// The printer page's canvas: the graphics layer's canvas over the job's painter.
#include "platform/gdi/canvas.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/graphics_objects.h"
#include "platform/qt/qt_gdi_canvas.h"
#include "platform/qt/qt_sys_printer.h"

namespace plat::qt {

TCanvas* PrinterState::Canvas() {
  if (!painter_) return nullptr;
  if (canvas_ == nullptr) {
    dc_ = CreatePainterDC(painter_.get());
    canvas_ = CreateCanvas(dc_);
    // Fonts in points come out at the printer's size.
    canvas_->Font()->SetPixelsPerInch(printer_->resolution());
  }
  return canvas_;
}

void PrinterState::ReleaseCanvas() {
  delete canvas_;
  canvas_ = nullptr;
  if (dc_) DeleteDC(dc_);
  dc_ = nullptr;
}

}  // namespace plat::qt
