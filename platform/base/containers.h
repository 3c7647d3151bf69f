// Pointer lists and bit sets.
#pragma once

#include <vector>

#include "platform/base/object.h"

class TList : public TObject {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  void* Get(int index) const;
  void Put(int index, void* item);
  void* operator[](int index) const { return Get(index); }
  int Add(void* item);
  void Insert(int index, void* item);
  void Delete(int index);
  // Removes the first occurrence; returns its former index or -1.
  int Remove(void* item);
  int IndexOf(void* item) const;
  void Clear() { items_.clear(); }

 private:
  std::vector<void*> items_;
};

class TBits : public TObject {
 public:
  int Size() const { return static_cast<int>(bits_.size()); }
  // Shrinking drops the bits past the new size; growing adds clear bits.
  void SetSize(int size);
  bool Get(int index) const;
  // Setting a bit at or past Size grows the set to index + 1.
  void Set(int index, bool value);
  // The index of the first clear bit, or Size when every bit is set.
  int OpenBit() const;

 private:
  std::vector<bool> bits_;
};
