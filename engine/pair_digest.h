// A digest of the character pairs of a page, upper-cased: a page that holds a word holds every
// pair of neighbouring characters of the word, so a page whose digest lacks one of them cannot
// hold it and need not be generated again to be sure.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace ormeca {

class PairDigest {
 public:
  void AddText(std::string_view text);
  // Whether the pages holding every slot of word_slots may hold the word (always true for a
  // word of one character, which has no pair).
  bool MayHold(const std::vector<unsigned>& word_slots) const;
  static std::vector<unsigned> WordSlots(std::string_view upper_word);

 private:
  static constexpr unsigned kBits = 2048;
  std::array<std::uint64_t, kBits / 64> bits_{};
};

}  // namespace ormeca
