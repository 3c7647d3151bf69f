// Which pages hold which runs of four neighbouring characters, upper-cased, in the stretches
// that the word scan compares: a page that holds a word holds every such run of the word, so a
// page that lacks one of them cannot hold it and need not be made and scanned. The runs are
// hashed into slots; a slot's row holds a bit per page, so a search ANDs a few short rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace ormeca {

class GramIndex {
 public:
  // Characters of one gram.
  static constexpr std::size_t kGram = 4;

  // Forgets everything and makes room for pages 0 .. pages-1, none holding any gram.
  void Reset(std::size_t pages);
  // Adds the grams of page's stretches: visible holds them upper-cased, each followed by a
  // "<" (VisibleText's form); no gram that holds a "<" is kept. Pages come in ascending order.
  void AddPage(std::size_t page, std::string_view visible);
  // A page that was not looked at may hold any word.
  void AddUnknownPage(std::size_t page);
  // Writes what was added into the rows; MayHold needs it after the last AddPage.
  void Finish();

  // The slots of the grams of an upper-cased word; none for a word shorter than a gram or one
  // that holds "<", "+" or ">", which the index then rules out nowhere.
  static std::vector<unsigned> WordSlots(std::string_view upper_word);
  // Bit p of the result (word p / 64, bit p % 64) is set when page p may hold every slot.
  std::vector<std::uint64_t> MayHold(const std::vector<unsigned>& word_slots) const;

  static bool Test(const std::vector<std::uint64_t>& pages, std::size_t page) {
    return (pages[page >> 6] >> (page & 63) & 1) != 0;
  }

 private:
  static constexpr unsigned kSlotBits = 13;
  static constexpr unsigned kSlots = 1u << kSlotBits;

  static unsigned Slot(std::uint32_t gram);
  void FlushGroup();

  std::size_t pages_ = 0;
  std::size_t row_words_ = 0;        // 64-bit words of one slot's row
  std::vector<std::uint64_t> rows_;  // kSlots rows, slot by slot
  std::vector<std::uint64_t> unknown_;
  // The 64 pages being added, slot by slot (bit k: page group_ * 64 + k), written into the
  // rows a group at a time rather than page by page all over them.
  std::vector<std::uint64_t> group_bits_;
  std::size_t group_ = 0;
  bool group_dirty_ = false;
};

}  // namespace ormeca
