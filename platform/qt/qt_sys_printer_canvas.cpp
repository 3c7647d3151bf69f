// The printer page's canvas.
#include "platform/qt/qt_sys_printer.h"

namespace plat::qt {

TCanvas* PrinterState::Canvas() {
  // Drawing through TCanvas arrives with the graphics layer's canvas over a QPainter.
  return canvas_;
}

}  // namespace plat::qt
