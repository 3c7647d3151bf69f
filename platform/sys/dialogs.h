// The save and print dialogs. Execute asks through the interaction seam
// (platform/sys/interaction.h): a test's answerer, or the real dialog when none is installed.
#pragma once

#include "platform/base/base.h"
#include "platform/ui/component.h"

enum TOpenOption {
  ofReadOnly,
  ofOverwritePrompt,
  ofHideReadOnly,
  ofNoChangeDir,
  ofShowHelp,
  ofNoValidate,
  ofAllowMultiSelect,
  ofExtensionDifferent,
  ofPathMustExist,
  ofFileMustExist,
  ofCreatePrompt,
  ofShareAware,
  ofNoReadOnlyReturn,
  ofNoTestFileCreate,
};
using TOpenOptions = TSet<TOpenOption>;

class TSaveDialog : public TComponent {
 public:
  explicit TSaveDialog(TComponent* AOwner);

  const AnsiString& DefaultExt() const { return default_ext_; }
  void SetDefaultExt(const AnsiString& ext);  // without the dot ("jpg"); a leading dot is dropped
  // "Name|*.ext|Name|*.ext"
  const AnsiString& Filter() const { return filter_; }
  void SetFilter(const AnsiString& filter) { filter_ = filter; }
  // 1-based; after Execute, the filter the user chose.
  int FilterIndex() const { return filter_index_; }
  void SetFilterIndex(int index) { filter_index_ = index; }
  TOpenOptions Options() const { return options_; }
  void SetOptions(TOpenOptions options) { options_ = options; }
  // The name the dialog opens with and, after a confirmed Execute, the chosen one. Kept from one
  // Execute to the next.
  const AnsiString& FileName() const { return file_name_; }
  void SetFileName(const AnsiString& name) { file_name_ = name; }
  const AnsiString& InitialDir() const { return initial_dir_; }
  void SetInitialDir(const AnsiString& dir) { initial_dir_ = dir; }
  const AnsiString& Title() const { return title_; }
  void SetTitle(const AnsiString& title) { title_ = title; }

  // True when the user confirmed a name. The default extension is added to a name without
  // one; with ofPathMustExist a name in a missing folder, and with ofOverwritePrompt an existing
  // file the user will not replace, send the user back to the dialog.
  virtual bool Execute();

 private:
  AnsiString default_ext_, filter_, file_name_, initial_dir_, title_;
  int filter_index_ = 1;
  TOpenOptions options_{ofHideReadOnly};
};

enum TPrintDialogOption {
  poPrintToFile,
  poPageNums,
  poSelection,
  poWarning,
  poHelp,
  poDisablePrintToFile,
};
using TPrintDialogOptions = TSet<TPrintDialogOption>;

// Chooses and sets up the printer of Printer() and the number of copies, which the printer
// keeps. Where no printer is installed it offers printing into a PDF file.
class TPrintDialog : public TComponent {
 public:
  explicit TPrintDialog(TComponent* AOwner);

  TPrintDialogOptions Options() const { return options_; }
  void SetOptions(TPrintDialogOptions options) { options_ = options; }
  int Copies() const;
  void SetCopies(int copies);

  virtual bool Execute();

 private:
  TPrintDialogOptions options_;
};
