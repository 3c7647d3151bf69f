#include "engine/search_filter.h"

namespace ormeca {

std::vector<int> FilterEntries(const std::vector<int>& levels,
                               const std::function<bool(int)>& holds) {
  // The kept list is built by appending; it always equals the front of the list that deleting
  // the dropped entries in place would leave, so the rules read the same.
  std::vector<int> kept;
  int pending = -1;  // the topic last dropped, held back for its sub-topics
  auto kept_level = [&](std::size_t k) { return levels[static_cast<std::size_t>(kept[k])]; };
  for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
    const int level = levels[static_cast<std::size_t>(i)];
    if (level == 0) {
      // A period right behind another: the earlier one kept nothing.
      if (!kept.empty() && kept_level(kept.size() - 1) == 0) kept.pop_back();
      kept.push_back(i);
      continue;
    }
    if (holds(i)) {
      if (level == 2 && pending >= 0) {
        kept.push_back(pending);
        pending = -1;
      } else if (level == 1) {
        pending = -1;
      }
      kept.push_back(i);
    } else if (level == 1) {
      pending = i;
    }
  }
  if (!kept.empty() && kept_level(kept.size() - 1) == 0) kept.pop_back();
  return kept;
}

}  // namespace ormeca
