// Which pages hold which pairs of neighbouring characters, upper-cased: a page that holds a
// word holds every pair of the word, so a page that lacks one of them cannot hold it and need
// not be scanned. Kept pair by pair, a bit per page, so a search reads a few short rows instead
// of a digest of every page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace ormeca {

class PairIndex {
 public:
  // Forgets everything and makes room for pages 0 .. pages-1, none holding any pair.
  void Reset(std::size_t pages);
  void AddText(std::size_t page, std::string_view text);
  // The slots of the pairs of an upper-cased word (none for a word of one character).
  static std::vector<unsigned> WordSlots(std::string_view upper_word);
  // Bit p of the result (word p / 64, bit p % 64) is set when page p may hold every slot;
  // every page may for no slots.
  std::vector<std::uint64_t> MayHold(const std::vector<unsigned>& word_slots) const;

  static bool Test(const std::vector<std::uint64_t>& pages, std::size_t page) {
    return (pages[page >> 6] >> (page & 63) & 1) != 0;
  }

 private:
  static constexpr unsigned kSlots = 2048;
  std::size_t pages_ = 0;
  std::size_t row_words_ = 0;        // 64-bit words of one slot's row
  std::vector<std::uint64_t> rows_;  // kSlots rows, slot by slot
};

}  // namespace ormeca
