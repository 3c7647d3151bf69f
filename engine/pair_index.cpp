/*
 * Keeps a bit row per hashed character pair, with a column for each page. Reset must size the rows
 * before AddText sets a page's bits; MayHold then ANDs the rows named by WordSlots. Different
 * pairs may share a slot, so a set bit makes a page only a candidate.
 */
#include "engine/pair_index.h"

#include <array>

#include "platform/base/ansi_string.h"

namespace ormeca {

namespace {

inline unsigned Slot(unsigned char a, unsigned char b) {
  return ((static_cast<unsigned>(a) << 8 | b) * 0x9E3779B1u) >> 21;  // 11 bits
}

}  // namespace

void PairIndex::Reset(std::size_t pages) {
  pages_ = pages;
  row_words_ = (pages + 63) / 64;
  rows_.assign(kSlots * row_words_, 0);
}

void PairIndex::AddText(std::size_t page, std::string_view text) {
  if (page >= pages_) return;
  // The page's pairs are gathered first, so each row is written once per page.
  std::array<std::uint64_t, kSlots / 64> seen{};
  const unsigned char* up = AnsiUpperTable();
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  // Starting at 1 leaves a text of fewer than two characters without pairs.
  for (std::size_t i = 1; i < text.size(); ++i) {
    const unsigned slot = Slot(up[s[i - 1]], up[s[i]]);
    seen[slot >> 6] |= std::uint64_t{1} << (slot & 63);
  }
  const std::uint64_t bit = std::uint64_t{1} << (page & 63);
  for (unsigned w = 0; w < seen.size(); ++w)
    for (std::uint64_t m = seen[w]; m != 0; m &= m - 1) {
      const unsigned slot = w * 64 + static_cast<unsigned>(__builtin_ctzll(m));
      // Page 70 is bit 6 of word 1 in the slot's row; ORing lets several texts add to one page.
      rows_[slot * row_words_ + (page >> 6)] |= bit;
    }
}

std::vector<unsigned> PairIndex::WordSlots(std::string_view upper_word) {
  std::vector<unsigned> slots;
  const auto* s = reinterpret_cast<const unsigned char*>(upper_word.data());
  for (std::size_t i = 1; i < upper_word.size(); ++i) slots.push_back(Slot(s[i - 1], s[i]));
  return slots;
}

std::vector<std::uint64_t> PairIndex::MayHold(const std::vector<unsigned>& word_slots) const {
  // With no slots this stays all ones, including the bits beyond the last page in the final word.
  std::vector<std::uint64_t> pages(row_words_, ~std::uint64_t{0});
  for (unsigned slot : word_slots) {
    const std::uint64_t* row = rows_.data() + slot * row_words_;
    for (std::size_t w = 0; w < row_words_; ++w) pages[w] &= row[w];
  }
  return pages;
}

}  // namespace ormeca
