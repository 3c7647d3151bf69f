// The printer: the one print job of the process, with pages measured in printer pixels.
// It prints on a real printer through the desktop's print system, or into a PDF file when the
// print dialog (or a test's answer to it) chose one.
#pragma once

#include "platform/base/ansi_string.h"
#include "platform/base/exceptions.h"
#include "platform/base/object.h"

class TCanvas;

namespace plat::qt {
class PrinterState;
}

class TPrinter : public TObject {
 public:
  TPrinter();
  ~TPrinter() override;

  const AnsiString& Title() const { return title_; }
  void SetTitle(const AnsiString& title) { title_ = title; }

  // Starts a job; raises EPrinter when no printer or output file can take it.
  void BeginDoc();
  void NewPage();
  void EndDoc();
  void Abort();
  bool Printing() const;
  bool Aborted() const { return aborted_; }
  int PageNumber() const;

  // The whole sheet, in printer pixels.
  int PageWidth() const;
  int PageHeight() const;
  // Printer pixels per inch.
  int XDpi() const;
  int YDpi() const;

  // Valid while printing: drawing onto the current page.
  TCanvas* Canvas();

  int Copies() const;
  void SetCopies(int copies);
  // The printer's name, or the PDF file's name when printing to a file.
  AnsiString PrinterName() const;
  // An empty name prints on the chosen printer again.
  void SetOutputFileName(const AnsiString& pdf_file);
  AnsiString OutputFileName() const;

  plat::qt::PrinterState* State() { return state_; }

 private:
  plat::qt::PrinterState* state_;
  AnsiString title_;
  bool aborted_ = false;
};

// The one printer object of the process.
TPrinter* Printer();
