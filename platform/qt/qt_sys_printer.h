// Private to platform/: the Qt side of TPrinter.
#pragma once

#include <QPainter>
#include <QPrinter>
#include <memory>

#include "platform/gdi/win_types.h"

class TCanvas;

namespace plat::qt {

class PrinterState {
 public:
  PrinterState();
  ~PrinterState();
  QPrinter& Device() { return *printer_; }
  // Valid while a job runs.
  QPainter* Painter() { return painter_.get(); }

  void Begin();
  void NewPage();
  void End();
  void Abort();
  bool Printing() const { return painter_ != nullptr; }
  int PageNumber() const { return page_; }
  TCanvas* Canvas();

 private:
  void ReleaseCanvas();
  std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<QPainter> painter_;
  TCanvas* canvas_ = nullptr;
  HDC dc_ = nullptr;
  int page_ = 0;
};

}  // namespace plat::qt
