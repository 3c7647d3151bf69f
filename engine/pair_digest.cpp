/*
 * Hashes each pair of neighbouring characters to one of 2048 bits, so that a word can be ruled out
 * by a missing bit. AddText upper-cases through a table, while WordSlots takes its word as already
 * upper-cased; both must use the same Slot for MayHold to compare like with like.
 */
#include "engine/pair_digest.h"

#include "platform/base/ansi_string.h"

namespace ormeca {

namespace {

const unsigned char* Upper() {
  // Built on the first call and kept, so the loop in AddText costs a lookup per character.
  static const auto table = [] {
    std::array<unsigned char, 256> t{};
    for (int b = 0; b < 256; ++b)
      t[static_cast<std::size_t>(b)] =
          static_cast<unsigned char>(AnsiUpperChar(static_cast<char>(b)));
    return t;
  }();
  return table.data();
}

inline unsigned Slot(unsigned char a, unsigned char b) {
  return ((static_cast<unsigned>(a) << 8 | b) * 0x9E3779B1u) >> 21;  // 11 bits
}

}  // namespace

void PairDigest::AddText(std::string_view text) {
  const unsigned char* up = Upper();
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  // A pair split between two AddText calls is not recorded.
  for (std::size_t i = 1; i < text.size(); ++i) {
    unsigned slot = Slot(up[s[i - 1]], up[s[i]]);
    bits_[slot >> 6] |= std::uint64_t{1} << (slot & 63);
  }
}

bool PairDigest::MayHold(const std::vector<unsigned>& word_slots) const {
  for (unsigned slot : word_slots)
    if ((bits_[slot >> 6] & (std::uint64_t{1} << (slot & 63))) == 0) return false;
  return true;
}

std::vector<unsigned> PairDigest::WordSlots(std::string_view upper_word) {
  std::vector<unsigned> slots;
  const auto* s = reinterpret_cast<const unsigned char*>(upper_word.data());
  for (std::size_t i = 1; i < upper_word.size(); ++i) slots.push_back(Slot(s[i - 1], s[i]));
  return slots;
}

}  // namespace ormeca
