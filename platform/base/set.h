// A set of enumeration values, as the class library's sets ([fsBold, fsItalic]).
#pragma once

#include <cstdint>
#include <initializer_list>

// Keeps a set of enumeration values as one bit each in a 64-bit word, so that union, difference
// and intersection are single bitwise operations. The enumerators must therefore lie between 0 and
// 63. Include and Exclude change the set itself, while the operators return a new one.
template <typename E>
class TSet {
 public:
  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> items) {
    for (E e : items) bits_ |= bit(e);
  }
  constexpr bool Contains(E e) const { return (bits_ & bit(e)) != 0; }
  constexpr TSet& Include(E e) {
    bits_ |= bit(e);
    return *this;
  }
  constexpr TSet& Exclude(E e) {
    bits_ &= ~bit(e);
    return *this;
  }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr std::uint64_t Bits() const { return bits_; }
  // The reverse of Bits(): 5 gives the set of values 0 and 2.
  static constexpr TSet FromBits(std::uint64_t bits) {
    TSet s;
    s.bits_ = bits;
    return s;
  }
  constexpr TSet operator+(TSet o) const { return FromBits(bits_ | o.bits_); }
  constexpr TSet operator-(TSet o) const { return FromBits(bits_ & ~o.bits_); }
  constexpr TSet operator*(TSet o) const { return FromBits(bits_ & o.bits_); }
  constexpr bool operator==(const TSet&) const = default;

 private:
  // The 1 is 64 bits wide before the shift; a plain int could not reach the upper values.
  static constexpr std::uint64_t bit(E e) { return std::uint64_t{1} << static_cast<unsigned>(e); }
  std::uint64_t bits_ = 0;
};
