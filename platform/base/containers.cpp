/*
 * Implements an index-checked list of untyped pointers and a bit set that grows on demand, both
 * over std::vector. The list stores the pointers alone and never deletes what they point to; a bad
 * index throws EListError before the vector is touched. The bit set rejects only negative values,
 * with EBitsError.
 */
#include "platform/base/containers.h"

#include <algorithm>

namespace {

[[noreturn]] void list_index_error(int index) {
  throw EListError("List index out of bounds (" + IntToStr(index) + ")");
}

}  // namespace

void* TList::Get(int index) const {
  if (index < 0 || index >= Count()) list_index_error(index);
  return items_[static_cast<std::size_t>(index)];
}

void TList::Put(int index, void* item) {
  if (index < 0 || index >= Count()) list_index_error(index);
  items_[static_cast<std::size_t>(index)] = item;
}

int TList::Add(void* item) {
  items_.push_back(item);
  return Count() - 1;
}

void TList::Insert(int index, void* item) {
  // Count itself is a valid place here, unlike in Delete, and appends.
  if (index < 0 || index > Count()) list_index_error(index);
  items_.insert(items_.begin() + index, item);
}

void TList::Delete(int index) {
  if (index < 0 || index >= Count()) list_index_error(index);
  items_.erase(items_.begin() + index);
}

int TList::IndexOf(void* item) const {
  auto it = std::find(items_.begin(), items_.end(), item);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

int TList::Remove(void* item) {
  int index = IndexOf(item);
  if (index >= 0) Delete(index);
  return index;
}

void TBits::SetSize(int size) {
  if (size < 0) throw EBitsError("Bits index out of range");
  bits_.resize(static_cast<std::size_t>(size), false);
}

bool TBits::Get(int index) const {
  if (index < 0) throw EBitsError("Bits index out of range");
  // A bit past the end reads as clear without growing the set.
  return index < Size() && bits_[static_cast<std::size_t>(index)];
}

void TBits::Set(int index, bool value) {
  if (index < 0) throw EBitsError("Bits index out of range");
  if (index >= Size()) SetSize(index + 1);
  bits_[static_cast<std::size_t>(index)] = value;
}

int TBits::OpenBit() const {
  // With three bits, all set, the result is 3, and passing that to Set adds a fourth bit.
  for (std::size_t i = 0; i < bits_.size(); ++i)
    if (!bits_[i]) return static_cast<int>(i);
  return Size();
}
