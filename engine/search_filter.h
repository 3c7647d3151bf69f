// Which entries a word search keeps, given whether each entry's page holds the word.
#pragma once

#include <functional>
#include <vector>

namespace ormeca {

// levels: the level of every entry of the complete entry list; holds(i) tells whether the page
// of entry i holds the word (asked only for entries of level 1 or more, once each, in order).
// Result: the indexes of the kept entries, in the order of the kept list: every matching entry;
// the topic last dropped, put back before the first matching sub-topic behind it; and the
// periods behind which something was kept.
std::vector<int> FilterEntries(const std::vector<int>& levels,
                               const std::function<bool(int)>& holds);

}  // namespace ormeca
