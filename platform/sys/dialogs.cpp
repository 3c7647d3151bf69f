/*
 * Runs the save and print dialogs in two stages. Each Execute packs its settings into a Question
 * for AskSeam, and the Qt dialog shows only when no answer comes back. A save name from either
 * source then passes the same extension, folder and overwrite checks, and a rejected one starts
 * another round. The save dialog keeps its results in its own fields, while the print dialog
 * leaves them with Printer(). The tables at the end publish the properties with their defaults.
 */
#include "platform/sys/dialogs.h"

#include <sys/stat.h>

#include "platform/qt/qt_sys_dialogs.h"
#include "platform/sys/interaction.h"
#include "platform/sys/message_box.h"
#include "platform/sys/printer.h"
#include "platform/ui/published.h"

namespace {

// An empty path stands for the current folder, so a bare file name passes the folder check.
bool IsFolder(const AnsiString& path) {
  struct stat st {};
  return ::stat(AnsiToUtf8(path.empty() ? "." : path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A folder of that name counts too, and a failed stat reads as not existing.
bool Exists(const AnsiString& path) {
  struct stat st {};
  return ::stat(AnsiToUtf8(path).c_str(), &st) == 0;
}

// The folder part of a name, "" for a bare name.
AnsiString FolderOf(const AnsiString& name) {
  std::size_t slash = name.find_last_of("/\\");
  // A slash at the very start is kept: "/a.txt" gives "/", while "docs/a.txt" gives "docs".
  return slash == AnsiString::npos ? AnsiString() : name.substr(0, slash == 0 ? 1 : slash);
}

bool HasExtension(const AnsiString& name) {
  std::size_t slash = name.find_last_of("/\\");
  std::size_t dot = name.rfind('.');
  // The dot must come after the last slash and have something behind it: "v1.2/report" and
  // "report." have no extension, but ".profile" counts as having one.
  return dot != AnsiString::npos && (slash == AnsiString::npos || dot > slash) &&
         dot + 1 < name.size();
}

}  // namespace

TSaveDialog::TSaveDialog(TComponent* AOwner) : TComponent(AOwner) {}

void TSaveDialog::SetDefaultExt(const AnsiString& ext) {
  default_ext_ = !ext.empty() && ext[0] == '.' ? ext.substr(1) : ext;
}

// Loops until a name passes or the user cancels. Cancelling leaves file_name_ as it was.
bool TSaveDialog::Execute() {
  AnsiString start = file_name_;
  for (;;) {
    plat::Question q;
    q.kind = plat::DialogKind::SaveDialog;
    q.caption = title_;
    q.flags = static_cast<unsigned>(options_.Bits());
    q.file_name = start;
    q.filter = filter_;
    q.default_ext = default_ext_;
    AnsiString chosen;
    // Every round asks again, so a scripted test needs one answer for each round and one for each
    // message box between them.
    if (auto answer = plat::AskSeam(q)) {
      if (answer->result == 0) return false;
      chosen = answer->file_name;
    } else {
      int index = filter_index_;
      if (!plat::qt::ShowSaveDialog(title_, filter_, initial_dir_, start, chosen, index))
        return false;
      // Kept as soon as the dialog is accepted, even if the name is then rejected and the user
      // cancels.
      filter_index_ = index;
    }
    if (chosen.empty()) return false;
    if (!default_ext_.empty() && !HasExtension(chosen)) {
      // With "jpg" as default, both "report" and "report." become "report.jpg".
      if (chosen.back() != '.') chosen += '.';
      chosen += default_ext_;
    }
    // The next round opens with the rejected name, extension included.
    start = chosen;
    if (options_.Contains(ofPathMustExist) && !IsFolder(FolderOf(chosen))) {
      AnsiString text =
          chosen + "\nO caminho não existe.\nVerifique se o caminho correto foi fornecido."_ansi;
      MessageBoxA(nullptr, text.c_str(), title_.empty() ? "Salvar como" : title_.c_str(),
                  MB_OK | MB_ICONWARNING | MB_TASKMODAL);
      continue;
    }
    // Runs after the extension is added, so typing "report" asks about an existing "report.jpg".
    if (options_.Contains(ofOverwritePrompt) && Exists(chosen)) {
      AnsiString text = chosen + " já existe.\nDeseja substituí-lo?"_ansi;
      // Anything but Yes goes back to the dialog, including the plain OK that ScriptedAnswerer
      // gives when its queue is empty.
      if (MessageBoxA(nullptr, text.c_str(), title_.empty() ? "Salvar como" : title_.c_str(),
                      MB_YESNO | MB_ICONWARNING | MB_TASKMODAL) != IDYES)
        continue;
    }
    file_name_ = chosen;
    return true;
  }
}

TPrintDialog::TPrintDialog(TComponent* AOwner) : TComponent(AOwner) {}

// The count lives in the printer, so all print dialogs share it.
int TPrintDialog::Copies() const {
  return Printer()->Copies();
}
void TPrintDialog::SetCopies(int copies) {
  Printer()->SetCopies(copies);
}

bool TPrintDialog::Execute() {
  plat::Question q;
  q.kind = plat::DialogKind::PrintDialog;
  q.flags = static_cast<unsigned>(options_.Bits());
  if (auto answer = plat::AskSeam(q)) {
    if (answer->result == 0) return false;
    // A test's answer names the PDF file to print into, or none for the current printer.
    Printer()->SetOutputFileName(answer->file_name);
    Printer()->SetCopies(answer->copies);
    return true;
  }
  return plat::qt::ShowPrintDialog(options_.Contains(poPrintToFile),
                                   options_.Contains(poDisablePrintToFile));
}

PUBLISHED_ENUM(TOpenOption, "ofReadOnly", "ofOverwritePrompt", "ofHideReadOnly", "ofNoChangeDir",
               "ofShowHelp", "ofNoValidate", "ofAllowMultiSelect", "ofExtensionDifferent",
               "ofPathMustExist", "ofFileMustExist", "ofCreatePrompt", "ofShareAware",
               "ofNoReadOnlyReturn", "ofNoTestFileCreate");
PUBLISHED_ENUM(TPrintDialogOption, "poPrintToFile", "poPageNums", "poSelection", "poWarning",
               "poHelp", "poDisablePrintToFile");

// These defaults repeat the member initialisers in dialogs.h, so change both together.
PUBLISHED_CLASS(TSaveDialog, TComponent) {
  Property("DefaultExt", &TSaveDialog::DefaultExt, &TSaveDialog::SetDefaultExt);
  Property("FileName", &TSaveDialog::FileName, &TSaveDialog::SetFileName);
  Property("Filter", &TSaveDialog::Filter, &TSaveDialog::SetFilter);
  Property("FilterIndex", &TSaveDialog::FilterIndex, &TSaveDialog::SetFilterIndex).Default(1);
  Property("InitialDir", &TSaveDialog::InitialDir, &TSaveDialog::SetInitialDir);
  Property("Options", &TSaveDialog::Options, &TSaveDialog::SetOptions)
      .Default(TOpenOptions{ofHideReadOnly});
  Property("Title", &TSaveDialog::Title, &TSaveDialog::SetTitle);
}

PUBLISHED_CLASS(TPrintDialog, TComponent) {
  Property("Options", &TPrintDialog::Options, &TPrintDialog::SetOptions)
      .Default(TPrintDialogOptions{});
}
