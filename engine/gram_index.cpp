/*
 * Builds a bit matrix, a row per gram slot and a column per page, and answers a word query by
 * ANDing rows. After Reset, AddPage collects one block of 64 pages in group_bits_, and FlushGroup
 * ORs that block into rows_ when the block changes or at Finish. AddPage and WordSlots hash
 * through the same Slot, so a collision can add a candidate page but not remove one.
 */
#include "engine/gram_index.h"

#include <array>

#include "engine/topic_page.h"

namespace ormeca {

// The slot of the gram held in t, its first character in the high byte.
inline unsigned GramIndex::Slot(std::uint32_t t) {
  return (t * 0x9E3779B1u) >> (32 - kSlotBits);
}

void GramIndex::Reset(std::size_t pages) {
  pages_ = pages;
  // Rounded up to whole words: 130 pages take 3.
  row_words_ = (pages + 63) / 64;
  rows_.assign(kSlots * row_words_, 0);
  unknown_.assign(row_words_, 0);
  group_bits_.assign(kSlots, 0);
  group_ = 0;
  group_dirty_ = false;
}

void GramIndex::FlushGroup() {
  if (!group_dirty_) return;
  for (unsigned slot = 0; slot < kSlots; ++slot) {
    rows_[slot * row_words_ + group_] |= group_bits_[slot];
    group_bits_[slot] = 0;
  }
  group_dirty_ = false;
}

void GramIndex::AddPage(std::size_t page, std::string_view visible) {
  if (page >= pages_) return;
  // Page 130 belongs to group 2, bit 2; leaving group 1 writes its bits out before the buffer is
  // used again.
  if (page >> 6 != group_) {
    FlushGroup();
    group_ = page >> 6;
  }
  // The page's slots are gathered first, so each is written once per page.
  std::array<std::uint64_t, kSlots / 64> seen{};
  const auto* s = reinterpret_cast<const unsigned char*>(visible.data());
  std::uint32_t t = 0;
  std::size_t run = 0;  // characters since the last "<"
  for (std::size_t i = 0; i < visible.size(); ++i) {
    if (s[i] == '<') {
      run = 0;
      continue;
    }
    t = t << 8 | s[i];
    // t needs no clearing at "<": by the time run reaches 4, four shifts have pushed out every
    // older byte.
    if (++run >= kGram) {
      const unsigned slot = Slot(t);
      seen[slot >> 6] |= std::uint64_t{1} << (slot & 63);
    }
  }
  const std::uint64_t bit = std::uint64_t{1} << (page & 63);
  for (unsigned w = 0; w < seen.size(); ++w)
    for (std::uint64_t m = seen[w]; m != 0; m &= m - 1)
      group_bits_[w * 64 + static_cast<unsigned>(__builtin_ctzll(m))] |= bit;
  group_dirty_ = true;
}

void GramIndex::AddUnknownPage(std::size_t page) {
  if (page < pages_) unknown_[page >> 6] |= std::uint64_t{1} << (page & 63);
}

void GramIndex::Finish() {
  FlushGroup();
  // The buffer is gone after this, so Reset must come before another AddPage.
  group_bits_.clear();
  group_bits_.shrink_to_fit();
}

std::vector<unsigned> GramIndex::WordSlots(std::string_view upper_word) {
  std::vector<unsigned> slots;
  // An occurrence of a word that holds "<", "+" or ">" may run into markup or skipped text.
  if (!VisibleText::Serves(upper_word)) return slots;
  const auto* s = reinterpret_cast<const unsigned char*>(upper_word.data());
  std::uint32_t t = 0;
  for (std::size_t i = 0; i < upper_word.size(); ++i) {
    t = t << 8 | s[i];
    if (i + 1 >= kGram) slots.push_back(Slot(t));
  }
  return slots;
}

std::vector<std::uint64_t> GramIndex::MayHold(const std::vector<unsigned>& word_slots) const {
  std::vector<std::uint64_t> pages(row_words_, ~std::uint64_t{0});
  if (word_slots.empty()) return pages;
  for (unsigned slot : word_slots) {
    const std::uint64_t* row = rows_.data() + slot * row_words_;
    for (std::size_t w = 0; w < row_words_; ++w) pages[w] &= row[w];
  }
  // Unknown pages have no bits in the rows, so they are put back after the ANDs.
  for (std::size_t w = 0; w < row_words_; ++w) pages[w] |= unknown_[w];
  return pages;
}

}  // namespace ormeca
