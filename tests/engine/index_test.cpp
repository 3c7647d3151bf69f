/*
 * Covers the steps that turn index lines into entries, then the program folder and the engine's
 * refusal to start. Levels, titles and line cleaning are called directly on strings, while the
 * constructor test writes small files into a temporary folder. Entry text is single-byte, so
 * accented letters are converted from UTF-8 or written as byte escapes.
 */
#include <gtest/gtest.h>

#include "engine/ormeca_engine.h"
#include "engine/topic_index.h"
#include "tests/support/temp_dir.h"

namespace {

struct EntryCase {
  const char* entry;
  int level;
  const char* title;
};

// The level counts only the leading "+" signs and the title runs from there to the first "|x|", so
// "Brasil|x|a|x|b" gives level 0 and "Brasil".
TEST(EntryTest, LevelAndTitle) {
  const EntryCase cases[] = {
      {"+Colônia", 1, "Colônia"},
      {"+ Colônia", 1, " Colônia"},  // only "+" is removed
      {"++Revoltas|x|2", 2, "Revoltas"},
      {"+Revoltas|X|2", 1, "Revoltas|X|2"},  // the cut is case-sensitive
      {"+|x|", 1, ""},
      {"+++", 3, ""},
      {"Brasil|x|a|x|b", 0, "Brasil"},
      {"+a+b", 1, "a+b"},
      {"", 0, ""},
  };
  for (const auto& c : cases) {
    AnsiString e = Utf8ToAnsi(c.entry);
    EXPECT_EQ(ormeca::EntryLevel(e), c.level) << c.entry;
    EXPECT_EQ(ormeca::EntryTitle(e), Utf8ToAnsi(c.title)) << c.entry;
  }
}

TEST(EntryTest, CleaningTrimsAndDropsBlankAndCommentLines) {
  for (const char* brk : {"\r\n", "\n", "\r"}) {
    std::string b = brk;
    TStringList lines;
    // Control characters at the ends are trimmed like blanks, and ";" counts only at the start of
    // the trimmed line: "  ;nota" goes while "+;nota" stays, leaving four of seven lines.
    lines.SetText("   +Col\xF4nia  " + b + b + " \t " + b + "  ;nota" + b + "+;nota" + b +
                  "\x01P\x1F" + b + "; x" + b + "++s");
    ormeca::CleanEntries(lines);
    std::vector<AnsiString> want = {"+Col\xF4nia", "+;nota", "P", "++s"};
    EXPECT_EQ(lines.Lines(), want) << "break " << int(brk[0]);
  }
}

TEST(ProgramDirTest, FolderOfTheProgramPath) {
  // The last separator is kept, so a file name can be appended directly.
  EXPECT_EQ(ProgramFolder("/opt/q/bin/quiltara"), "/opt/q/bin/");
  EXPECT_EQ(ProgramFolder("C:\\Livros\\prog.exe"), "C:\\Livros\\");
  EXPECT_EQ(ProgramFolder("/a\\b/c:d"), "/a\\b/");  // ":" is no separator here
  EXPECT_EQ(ProgramFolder("prog"), "");
  // Set once from this program's path.
  ASSERT_FALSE(ProgramDir.empty());
  EXPECT_EQ(ProgramDir, ProgramFolder(plat::ProgramFileName()));
  EXPECT_EQ(ProgramDir.back(), '/');
}

TEST(CreateTest, MissingFilesOrControlsRaiseTheIndexError) {
  TempDir dir;
  const std::string idx = dir.Write("tarvo.idx", "P\r\n+t\r\n");
  const std::string lone = dir.Write("sozinho.idx", "P\r\n+t\r\n");
  dir.Write("tarvo.dat", "+t\r\ntexto\r\n");
  const std::string noext = dir.Write("semext", "P\r\n");
  const AnsiString message = "Arquivo de índice não encontrado"_ansi;
  struct Case {
    std::string index;
    const char* what;
  } cases[] = {
      {dir.File("nada.idx"), "no index"},
      {lone, "no .dat companion"},
      {noext, "a name without extension and no name.dat"},
      {idx, "no tree"},
  };
  // tarvo.idx has its tarvo.dat, so in the last case only the null controls are left to raise.
  for (const auto& c : cases) {
    try {
      TDiradezi engine(c.index, nullptr, nullptr);
      ADD_FAILURE() << c.what;
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.Message(), message) << c.what;
    }
  }
}

}  // namespace
