// Indexes and topic texts shaped to make the engine's work grow faster than its input: each
// gives the results that the rules give, without a page remembered or made per entry where
// entries share their text.
#include <gtest/gtest.h>

#include "engine/ormeca_engine.h"
#include "platform/ui/panel.h"
#include "platform/ui/tree_view.h"
#include "tests/support/temp_dir.h"

namespace {

struct Engine {
  TempDir dir;
  TTreeView tree{nullptr};
  TPanel strip{nullptr};
  std::unique_ptr<TDiradezi> engine;
  Engine(const std::string& index, const std::string& data) {
    dir.Write("tarvo.idx", index);
    dir.Write("tarvo.dat", data);
    engine = std::make_unique<TDiradezi>(dir.File("tarvo.idx"), &tree, &strip);
  }
  ~Engine() { engine.reset(); }
};

// The same topic 2,000 times over a text of 200 KB: one page serves them all (remembered once
// per entry, they took 800 MB).
TEST(HostileTextTest, DuplicateEntriesShareTheirPage) {
  std::string index = "P\r\n";
  for (int i = 0; i < 2000; ++i) index += "+a\r\n";
  std::string text = "+a\r\n[img:f.jpg|rei|c] ";
  while (text.size() < 200000) text += "palavra comum de um texto longo\r\n";
  Engine e(index, text);
  ASSERT_EQ(e.engine->EntryCount(), 2001);
  EXPECT_TRUE(e.engine->FilterEntries("REI"));
  EXPECT_EQ(e.engine->EntryCount(), 2001);
  EXPECT_EQ(e.engine->FMedia->Count(), 1);
  EXPECT_FALSE(e.engine->FilterEntries("ausente"));
  e.engine->FilterEntries("");
  e.engine->FCurrent = 1999;
  e.engine->FSearchWord = "comum";
  const AnsiString page = e.engine->GetTopicHtml();
  EXPECT_GT(page.size(), text.size());
  EXPECT_NE(page.find("de Refer\xEAncia"), AnsiString::npos);
  EXPECT_NE(page.find("<font color=\"#FF0000\"><b>comum</b></font>"), AnsiString::npos);
}

}  // namespace
