// Image lists shared by every button glyph of one cell size, and the cache that keeps them.
#pragma once

#include "platform/base/containers.h"
#include "platform/gdi/image_list.h"

// An image list whose slots are handed out by index, given back and reused. Images are never
// deleted: a released slot keeps its image until a later add overwrites it, so no index held
// by a glyph ever moves.
class TGlyphList : public TImageList {
 public:
  // Raises EInvalidOperation "Invalid image size" for a width or height below 1.
  TGlyphList(int width, int height);
  ~TGlyphList() override;

  // Puts the image into a free slot with that mask (none: opaque everywhere).
  int AddImage(TBitmap* image, TBitmap* mask);
  // Puts the image into a free slot, every pixel of the mask colour transparent.
  int AddMaskedImage(TBitmap* image, TColor mask_color);
  // Gives the slot back; a slot that is already free is left alone.
  void ReleaseSlot(int index);

  TBits* UsedSlots;  // bit i set: slot i is occupied; size = slots ever created
  int UsedCount = 0;

 private:
  int TakeFreeSlot();
};

// At most one list per cell size.
class TGlyphCache : public TObject {
 public:
  TGlyphCache();
  // Frees only the list of lists: the cache is freed only once it holds none.
  ~TGlyphCache() override;

  TGlyphList* ListForSize(int width, int height);
  // Drops and frees the list once none of its slots is occupied.
  void ReleaseList(TGlyphList* list);
  bool IsEmpty() const;

  TList* GlyphLists;  // of TGlyphList, newest last
};

// The one cache of the process: made on demand by button glyphs, freed by the last of them.
extern TGlyphCache* SharedGlyphCache;
