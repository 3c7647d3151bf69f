// Finds an entry's text inside the topic text file. The file never changes once loaded, so the
// places that matter are found once: where each key first occurs and where texts end.
#pragma once

#include <cstddef>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/base/ansi_string.h"

namespace ormeca {

class TopicText {
 public:
  // Indexes data, which must outlive this object and stay unchanged, as must the bytes of keys.
  // keys are the entries that will be asked for most; their first occurrences are found in one
  // pass over data.
  void Index(std::string_view data, const std::vector<std::string_view>& keys);
  template <typename Key>
  void Index(std::string_view data, const std::vector<Key>& keys) {
    Index(data, std::vector<std::string_view>(keys.begin(), keys.end()));
  }

  // The text of key: everything behind the key's first occurrence up to the first CR LF that
  // is followed by ">>>" or "+", or to the end. false when data does not hold the key.
  bool Find(std::string_view key, std::string_view& text) const;

 private:
  std::size_t FirstOccurrence(std::string_view key) const;
  // Finds the first occurrences of every key of plus_keys_ in one pass, and empties it.
  void FindPlusKeys() const;
  std::size_t TextEnd(std::size_t start) const;

  std::string_view data_;
  // Positions of every CR LF that is followed by "+" or ">>>", once ends_ is 2 (0: no text end
  // asked for yet, 1: one).
  mutable std::vector<std::size_t> breaks_;
  mutable int ends_ = 0;
  // First occurrence of each key given to Index (npos when absent, kUnknown until looked for),
  // keyed by the caller's bytes; and of each other key asked for so far.
  static constexpr std::size_t kUnknown = std::string_view::npos - 1;
  mutable std::unordered_map<std::string_view, std::size_t> first_;
  mutable std::unordered_map<AnsiString, std::size_t> asked_;
  // The keys given to Index that begin with "+", while their first occurrences are not found
  // yet; whether a key of first_ has been looked for on its own.
  mutable std::vector<std::string_view> plus_keys_;
  mutable bool looked_up_ = false;
};

}  // namespace ormeca
