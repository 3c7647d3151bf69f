/*
 * Checks how a file's bytes become lines, and how editing, searching and bad indexes behave on a
 * list held in memory.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/base/base.h"
#include "tests/support/temp_dir.h"

TEST(TStringList, LoadFromFileSplitsAtEveryKindOfLineBreak) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
  };
  // CR LF together is one break, but LF CR is two. A break at the end closes the last line without
  // opening another, so a file of one break holds one empty line and an empty file holds none.
  const Case cases[] = {
      {"crlf", "a\r\nb\r\n", {"a", "b"}},
      {"cr", "a\rb\r", {"a", "b"}},
      {"lf", "a\nb\n", {"a", "b"}},
      {"mixed", "a\r\nb\rc\nd", {"a", "b", "c", "d"}},
      {"no final break", "a\r\nb", {"a", "b"}},
      {"blank lines kept", "a\r\n\r\n\nb", {"a", "", "", "b"}},
      {"lf cr is two breaks", "a\n\rb", {"a", "", "b"}},
      {"empty file", "", {}},
      {"only a break", "\r\n", {""}},
  };
  TempDir dir;
  for (const auto& c : cases) {
    std::string path = dir.Write("list.txt", c.bytes);
    TStringList list;
    list.LoadFromFile(path);
    EXPECT_EQ(list.Lines(), c.lines) << c.name;
  }
}

TEST(TStringList, EditingAndErrors) {
  TStringList list;
  list.Add("a");
  list.Add("c");
  list.Insert(1, "b");
  list.Put(2, "d");
  EXPECT_EQ(list.Lines(), (std::vector<std::string>{"a", "b", "d"}));
  EXPECT_EQ(list.IndexOf("d"), 2);
  // The search tells upper from lower case.
  EXPECT_EQ(list.IndexOf("D"), -1);
  list.Delete(0);
  EXPECT_EQ(list.Get(0), "b");
  // Two lines remain after the deletion, so index 2 is the first one outside.
  EXPECT_THROW(list.Get(2), EListError);
  EXPECT_THROW(list.Delete(-1), EListError);
  EXPECT_THROW(list.LoadFromFile("/nonexistent/tarvo.idx"), EFOpenError);
}
