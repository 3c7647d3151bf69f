#include <gtest/gtest.h>

#include "engine/topic_page.h"
#include "tests/engine/engine_fixture.h"

namespace {

// Periods P and Q. Under P: topic t1 (holds "rei") with sub-topic s1 (does not); topic t2
// (does not) with sub-topics s2 and s3 (both hold it); topic t3 (only behind "+" and in
// markup). Under Q: topic t4 (only in a picture title) and t5 (only in the header text).
const std::string kIndex = "P\n+t1\n++s1\n+t2\n++s2\n++s3\n+t3\nQ\n+t4\n+t5\n";
const std::string kData =
    "+t1\no rei chegou\n++s1\nnada\n+t2\nnada\n++s2\nrei aqui\n++s3\nREI de novo\n"
    "+t3\n<a href=\"rei\">x</a> e + rei\n+t4\n[img:f.jpg|O rei|c] fim\n"
    "+t5\n[img:g.jpg|foto|c] fim\n";

std::vector<AnsiString> Entries(const TDiradezi& e) {
  return e.FEntries->Lines();
}

TEST(SearchTest, KeptEntriesAndTheFirstTopicShown) {
  const struct {
    const char* word;
    std::vector<AnsiString> kept;
    bool first_highlighted;
  } cases[] = {
      {"rei", {"P", "+t1", "+t2", "++s2", "++s3", "Q", "+t4"}, true},
      {"imagens", {"Q", "+t4", "+t5"}, true},
      // s1 brings back its topic, which is then the first kept topic but does not hold it.
      {"nada", {"P", "+t1", "++s1", "+t2"}, false},
      // t1 and t2 both dropped before s2: the topic put back is s2's own, the last dropped.
      {"aqui", {"P", "+t2", "++s2"}, false},
  };
  for (const auto& c : cases) {
    EngineFixture f(kIndex, kData);
    f.loads = 0;
    f.engine->SetSearchWord(c.word);
    EXPECT_EQ(f.engine->FSearchWord, c.word);
    EXPECT_EQ(Entries(*f.engine), c.kept) << c.word;
    EXPECT_EQ(f.tree->Items()->Count(), static_cast<int>(c.kept.size())) << c.word;
    EXPECT_EQ(f.engine->FCurrent, 1) << c.word;
    EXPECT_EQ(f.SelectedNode(), 1) << c.word;
    EXPECT_EQ(f.loads, 1) << c.word;  // no page for the states in between
    EXPECT_EQ(f.page.find(ormeca::kHighlightOpen) != AnsiString::npos, c.first_highlighted)
        << c.word;
    EXPECT_EQ(f.page, f.engine->GetTopicHtml()) << c.word;
  }
}

TEST(SearchTest, SameWordAndEmptyWordChangeNothing) {
  EngineFixture f(kIndex, kData);
  TTreeNode* first = f.tree->Items()->Item(0);
  f.loads = 0;
  f.engine->SetSearchWord("");  // no search active
  EXPECT_EQ(f.tree->Items()->Item(0), first);
  EXPECT_EQ(f.loads, 0);

  f.engine->SetSearchWord("rei");
  first = f.tree->Items()->Item(0);
  f.loads = 0;
  f.engine->SetSearchWord("rei");
  EXPECT_EQ(f.tree->Items()->Item(0), first);
  EXPECT_EQ(f.loads, 0);

  f.engine->SetSearchWord("REI");  // another case: a new search, same entries
  EXPECT_EQ(f.engine->FSearchWord, "REI");
  EXPECT_EQ(f.engine->EntryCount(), 7);

  f.engine->SetSearchWord("");
  EXPECT_EQ(f.engine->FSearchWord, "");
  EXPECT_EQ(f.engine->EntryCount(), 10);
  EXPECT_EQ(f.engine->FCurrent, 1);
  EXPECT_EQ(f.page.find(ormeca::kHighlightOpen), AnsiString::npos);
}

TEST(SearchTest, NoMatchReturnsToTheCompleteTimeline) {
  for (const char* word : {"ausente", "<a", "+t", ">>>"}) {
    EngineFixture f(kIndex, kData);
    f.engine->SetSearchWord("rei");
    f.loads = 0;
    f.engine->SetSearchWord(word);
    EXPECT_EQ(f.engine->FSearchWord, "") << word;
    EXPECT_EQ(f.engine->EntryCount(), 10) << word;
    EXPECT_EQ(f.tree->Items()->Count(), 10) << word;
    EXPECT_EQ(f.engine->FPanelCount, 7) << word;
    EXPECT_EQ(f.engine->FCurrent, 1) << word;
    EXPECT_EQ(f.SelectedNode(), 1) << word;
    EXPECT_EQ(f.loads, 1) << word;
    EXPECT_TRUE(static_cast<bool>(f.tree->OnChange)) << word;
  }
}

TEST(SearchTest, PageAndReferencesOfTheEngine) {
  EngineFixture f(kIndex, kData);
  f.engine->SelectTopic(8);  // t4
  EXPECT_NE(f.engine->GetTopicHtml().find("O rei"), AnsiString::npos);
  ASSERT_EQ(f.engine->FMedia->Count(), 1);
  EXPECT_EQ(f.engine->FMedia->Get(0), "img:f.jpg|O rei|c");
  f.engine->FCurrent = -1;
  EXPECT_EQ(f.engine->GetTopicHtml(), "");
  EXPECT_EQ(f.engine->FMedia->Count(), 0);
}

TEST(CreateTest, IndexWithoutExtensionAndLinesAsRead) {
  TempDir dir;
  dir.Write("tarvo", "  P \r\n\r\n;c\r\n+a\n+b\r");
  dir.Write("tarvo.dat", "+a\r\nA");
  TTreeView tree(nullptr);
  TPanel strip(nullptr);
  TDiradezi engine(dir.File("tarvo"), &tree, &strip);
  EXPECT_EQ(engine.FIndexLines->Lines(), (std::vector<AnsiString>{"  P ", "", ";c", "+a", "+b"}));
  EXPECT_EQ(engine.FEntries->Lines(), (std::vector<AnsiString>{"P", "+a", "+b"}));
  EXPECT_EQ(engine.FCurrent, 1);
  EXPECT_EQ(engine.GetEntryLevel(-1), 0);
  EXPECT_EQ(engine.GetEntryTitle(3), "");
  EXPECT_EQ(engine.GetTopicHtml(), "\r\nA");
}

TEST(CreateTest, MissingStripPanelWithBothFiles) {
  TempDir dir;
  dir.Write("tarvo.idx", "P\r\n+a\r\n");
  dir.Write("tarvo.dat", "");
  TTreeView tree(nullptr);
  EXPECT_THROW(TDiradezi(dir.File("tarvo.idx"), &tree, nullptr), EInOutError);
}

}  // namespace
