/*
 * Runs ormeca::FilterEntries over hand-made level lists, with no engine, files or pages behind it.
 * A lambda stands for the page scan: it answers from a set of indexes and logs each index it is
 * asked about. Both the kept indexes and that log are compared.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/search_filter.h"

namespace {

struct FilterCase {
  const char* what;
  std::vector<int> levels;
  std::set<int> holding;
  std::vector<int> kept;
};

TEST(SearchFilterTest, KeptEntries) {
  const FilterCase cases[] = {
      {"a topic stays without its sub-topics", {0, 1, 2, 2}, {1}, {0, 1}},
      {"a matching sub-topic brings its topic back once", {0, 1, 2, 2, 2}, {2, 4}, {0, 1, 2, 4}},
      {"a matching topic and its sub-topic: no other topic put back",
       {0, 1, 1, 2},
       {2, 3},
       {0, 2, 3}},
      {"a period whose topics all went disappears", {0, 1, 0, 1, 0, 1}, {3}, {2, 3}},
      {"so does the last period", {0, 1, 0, 1}, {1}, {0, 1}},
      {"nothing holds the word", {0, 1, 2, 0, 1}, {}, {}},
      {"a level-3 entry stays without its dropped parents", {0, 1, 2, 3}, {3}, {0, 3}},
      {"no period at all", {1, 1}, {1}, {1}},
  };
  for (const auto& c : cases) {
    std::vector<int> asked;
    auto kept = ormeca::FilterEntries(c.levels, [&](int i) {
      asked.push_back(i);
      return c.holding.count(i) > 0;
    });
    EXPECT_EQ(kept, c.kept) << c.what;
    // Level 0 entries must not be asked about and the others once each, in order: {0, 1, 0, 1}
    // asks for 1 and 3.
    std::vector<int> want_asked;
    for (int i = 0; i < static_cast<int>(c.levels.size()); ++i)
      if (c.levels[static_cast<std::size_t>(i)] > 0) want_asked.push_back(i);
    EXPECT_EQ(asked, want_asked) << c.what;
  }
}

}  // namespace
