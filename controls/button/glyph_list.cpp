/*
 * Hands out numbered image slots in lists kept per cell size. A bit in UsedSlots marks an occupied
 * slot, UsedCount counts them, and the cache frees a list only when that count is zero.
 */
#include "controls/button/glyph_list.h"

TGlyphCache* SharedGlyphCache = nullptr;

TGlyphList::TGlyphList(int width, int height) : TImageList(width, height), UsedSlots(new TBits) {}

TGlyphList::~TGlyphList() {
  delete UsedSlots;
}

int TGlyphList::TakeFreeSlot() {
  int index = UsedSlots->OpenBit();
  // With slots 0 to 2 all taken, OpenBit gives 3, the size, so a blank image 3 is appended and the
  // bits grow to 4.
  if (index >= UsedSlots->Size()) {
    index = Add(nullptr, nullptr);
    UsedSlots->SetSize(index + 1);
  }
  UsedSlots->Set(index, true);
  return index;
}

int TGlyphList::AddImage(TBitmap* image, TBitmap* mask) {
  int index = TakeFreeSlot();
  Replace(index, image, mask);
  ++UsedCount;
  return index;
}

int TGlyphList::AddMaskedImage(TBitmap* image, TColor mask_color) {
  int index = TakeFreeSlot();
  ReplaceMasked(index, image, mask_color);
  ++UsedCount;
  return index;
}

void TGlyphList::ReleaseSlot(int index) {
  // The bit test keeps a second release from lowering UsedCount again, which could let ReleaseList
  // free a list still in use.
  if (index >= 0 && index < UsedSlots->Size() && UsedSlots->Get(index)) {
    --UsedCount;
    UsedSlots->Set(index, false);
  }
}

TGlyphCache::TGlyphCache() : GlyphLists(new TList) {}

TGlyphCache::~TGlyphCache() {
  delete GlyphLists;
}

TGlyphList* TGlyphCache::ListForSize(int width, int height) {
  for (int i = GlyphLists->Count() - 1; i >= 0; --i) {
    auto* list = static_cast<TGlyphList*>(GlyphLists->Get(i));
    if (list->Width() == width && list->Height() == height) return list;
  }
  auto* list = new TGlyphList(width, height);
  GlyphLists->Add(list);
  return list;
}

void TGlyphCache::ReleaseList(TGlyphList* list) {
  if (list != nullptr && list->UsedCount == 0) {
    GlyphLists->Remove(list);
    delete list;
  }
}

bool TGlyphCache::IsEmpty() const {
  return GlyphLists->Count() == 0;
}
