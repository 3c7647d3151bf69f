/*
 * Runs the save and print dialogs without a user. A scripted answerer replies to each question
 * from its queue, in order, and records what was asked, so the tests push answers, call Execute
 * and then compare the result with the record. A file name given to the save dialog still goes
 * through the extension, folder and overwrite handling, which can ask further questions. An
 * accepted print answer reaches the shared Printer(), which then writes a real PDF. The last test
 * has no answerer, so the real print dialog comes up and a watcher inspects it.
 */
#include "platform/sys/dialogs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/qt/qt_sys_dialogs.h"
#include "platform/qt/qt_sys_probe.h"
#include "platform/sys/interaction.h"
#include "platform/sys/message_box.h"
#include "platform/sys/printer.h"
#include "tests/support/temp_dir.h"

namespace {

using plat::DialogKind;

// Each test gets a new fixture, so the folder, the answer queue and the dialog's last name start
// afresh.
class SaveDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    save_.SetDefaultExt("jpg");
    save_.SetFilter("Imagem JPEG|*.jpg|Imagem Bitmap|*.bmp");
    save_.SetOptions({ofOverwritePrompt, ofHideReadOnly, ofPathMustExist});
  }
  TempDir dir_;
  plat::ScriptedAnswerer answers_;
  TSaveDialog save_{nullptr};
};

TEST_F(SaveDialogTest, ChosenNameGetsTheDefaultExtensionAndIsKeptForTheNextRun) {
  struct Case {
    const char* typed;
    const char* kept;
  } cases[] = {{"foto", "foto.jpg"},
               {"foto.bmp", "foto.bmp"},
               {"foto.", "foto.jpg"},
               {"pasta.x/foto", "pasta.x/foto.jpg"}};
  ::mkdir(dir_.File("pasta.x").c_str(), 0700);
  // Only a dot in the last part of the path counts as an extension: "pasta.x/foto" still gains
  // ".jpg", and "foto." becomes "foto.jpg" without a doubled dot. The folder has to exist because
  // ofPathMustExist is set.
  for (const Case& c : cases) {
    answers_.PushFileName(dir_.File(c.typed));
    ASSERT_TRUE(save_.Execute()) << c.typed;
    EXPECT_EQ(save_.FileName(), dir_.File(c.kept));
  }
  // The next run opens on the last name; a cancel keeps it.
  answers_.PushCancel();
  EXPECT_FALSE(save_.Execute());
  EXPECT_EQ(save_.FileName(), dir_.File("pasta.x/foto.jpg"));
  const plat::Question& last = answers_.asked.back();
  EXPECT_EQ(last.kind, DialogKind::SaveDialog);
  EXPECT_EQ(last.file_name, dir_.File("pasta.x/foto.jpg"));
  EXPECT_EQ(last.filter, "Imagem JPEG|*.jpg|Imagem Bitmap|*.bmp");
  EXPECT_EQ(last.default_ext, "jpg");
}

TEST_F(SaveDialogTest, ReplacingAnExistingFileIsAskedAndARefusalReturnsToTheDialog) {
  const std::string existing = dir_.Write("velha.jpg", "x");
  answers_.PushFileName(existing);
  // This answers the overwrite question, so it must sit between the two file names. The questions
  // then come as dialog, message box, dialog, which makes the three counted below.
  answers_.Push(plat::Answer{IDNO, {}, 1});
  answers_.PushFileName(dir_.File("nova.jpg"));
  ASSERT_TRUE(save_.Execute());
  EXPECT_EQ(save_.FileName(), dir_.File("nova.jpg"));
  ASSERT_EQ(answers_.asked.size(), 3u);
  EXPECT_EQ(answers_.asked[1].kind, DialogKind::MessageBox);
  EXPECT_NE(answers_.asked[1].text.find(existing), AnsiString::npos);
  // The low four bits of the flags hold the button set; the mask drops the icon and other bits.
  EXPECT_EQ(answers_.asked[1].flags & 0xF, MB_YESNO);
  // The dialog came back with the refused name.
  EXPECT_EQ(answers_.asked[2].file_name, existing);

  answers_.PushFileName(existing);
  answers_.Push(plat::Answer{IDYES, {}, 1});
  ASSERT_TRUE(save_.Execute());
  EXPECT_EQ(save_.FileName(), existing);
}

TEST_F(SaveDialogTest, OptionsDecideWhatIsChecked) {
  const std::string existing = dir_.Write("velha.jpg", "x");
  const std::string in_missing_folder = dir_.File("nada/foto.jpg");
  struct Case {
    TOpenOptions options;
    std::string name;
    bool warned;
  } cases[] = {
      {{ofOverwritePrompt, ofPathMustExist}, in_missing_folder, true},
      {{ofOverwritePrompt}, in_missing_folder, false},
      {{ofPathMustExist}, existing, false},
  };
  for (const Case& c : cases) {
    // A new answerer for each case takes over from answers_, so the counts below start at zero and
    // no answer is left over from the case before.
    plat::ScriptedAnswerer answers;
    save_.SetOptions(c.options);
    answers.PushFileName(c.name);
    bool ok = save_.Execute();  // after a warning the empty queue cancels
    EXPECT_EQ(ok, !c.warned) << c.name;
    // The first question is the save dialog itself, so a warning is the second. For the missing
    // folder with ofPathMustExist the box is answered OK by default, the dialog returns, and the
    // empty queue cancels it.
    bool warned = answers.asked.size() > 1 && answers.asked[1].kind == DialogKind::MessageBox;
    EXPECT_EQ(warned, c.warned) << c.name;
  }
}

TEST(PrintDialogTest, AnswerChoosesThePdfFileAndCopiesThatThePrinterKeeps) {
  TempDir dir;
  TPrintDialog dialog(nullptr);
  plat::ScriptedAnswerer answers;
  answers.PushCancel();
  EXPECT_FALSE(dialog.Execute());
  // The answer carries the result, the PDF's path and the number of copies, here 2.
  answers.Push(plat::Answer{1, dir.File("pagina.pdf"), 2});
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(Printer()->PrinterName(), dir.File("pagina.pdf"));
  EXPECT_EQ(dialog.Copies(), 2);
  ASSERT_EQ(answers.asked.size(), 2u);
  EXPECT_EQ(answers.asked[1].kind, DialogKind::PrintDialog);

  // The chosen file really takes a job.
  Printer()->SetTitle("Quiltara");
  Printer()->BeginDoc();
  EXPECT_TRUE(Printer()->Printing());
  EXPECT_GT(Printer()->PageWidth(), 0);
  Printer()->EndDoc();
  EXPECT_FALSE(Printer()->Printing());
  std::string bytes;
  {
    std::ifstream in(dir.File("pagina.pdf"), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // A search from position 0 backwards can match only at the very start, so this tests the file's
  // first bytes.
  EXPECT_EQ(bytes.rfind("%PDF", 0), 0u);
  // Printer() outlives the test, so its copies and output file are put back for whatever runs
  // next.
  Printer()->SetCopies(1);
  Printer()->SetOutputFileName("");
}

// The real print dialog, as the main window runs it (every option off), speaks Portuguese,
// offers no page range (the whole page is printed), and keeps the PDF printer, the only one on
// a machine without printers.
TEST(PrintDialogTest, TheRealDialogIsPortugueseWithoutAPageRangeAndWithThePdfPrinter) {
  TPrintDialog dialog(nullptr);
  std::vector<plat::qt::ShownPrintDialog> shown;
  // The watcher holds a reference to shown, so it is removed before that vector goes out of scope.
  plat::qt::SetPrintDialogWatcher(
      [&](const plat::qt::ShownPrintDialog& seen) { shown.push_back(seen); });
  EXPECT_FALSE(dialog.Execute()) << "cancelled by the watcher";
  plat::qt::SetPrintDialogWatcher(nullptr);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].title, "Imprimir");
  EXPECT_FALSE(shown[0].page_range);
  bool pdf = false;
  for (const AnsiString& p : shown[0].printers) pdf |= p.find("PDF") != AnsiString::npos;
  EXPECT_TRUE(pdf) << "the PDF printer is offered";
  // Qt's own words elsewhere too (the save dialog's buttons and lists).
  EXPECT_EQ(plat::qt::QtText("QPrintDialog", "Print"), "Imprimir");
}

}  // namespace
