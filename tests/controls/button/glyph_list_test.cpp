/*
 * Checks how glyph images are stored: TGlyphList hands out numbered slots in an image list of one
 * cell size, and TGlyphCache keeps such lists by size. A slot is taken by an add and given back by
 * ReleaseSlot, and a list can leave the cache once its slots are free. Solid makes the input
 * images, and ImagePixel draws a stored image to show what a slot holds.
 */
#include <gtest/gtest.h>

#include <memory>

#include "controls/button/glyph_list.h"
#include "platform/gdi/gdi.h"

namespace {

std::unique_ptr<TBitmap> Solid(int width, int height, TColor color) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetSize(width, height);
  bitmap->Canvas()->Brush()->SetColor(color);
  bitmap->Canvas()->FillRect(Rect(0, 0, width, height));
  return bitmap;
}

// The colour of the image's pixel (x, y), drawn on its own onto a white bitmap.
TColor ImagePixel(TGlyphList& list, int index, int x, int y) {
  TBitmap target;
  target.SetSize(list.Width(), list.Height());
  // Extents of 0 draw the whole image. Masked pixels would come out in the background colour given
  // here, white.
  ImageList_DrawEx(list.Handle(), index, target.Canvas()->Handle(), 0, 0, 0, 0, clWhite, clNone,
                   ILD_NORMAL);
  return target.Canvas()->Pixels(x, y);
}

}  // namespace

TEST(GlyphList, SlotsAreHandedOutLowestFirstAndReused) {
  TGlyphList list(18, 18);
  auto red = Solid(18, 18, clRed);
  EXPECT_EQ(list.AddImage(red.get(), nullptr), 0);
  EXPECT_EQ(list.AddImage(red.get(), nullptr), 1);
  EXPECT_EQ(list.UsedCount, 2);
  EXPECT_EQ(list.AddImage(red.get(), nullptr), 2);

  list.ReleaseSlot(0);
  EXPECT_EQ(list.UsedCount, 2);
  // The released slot keeps its image until an add overwrites it.
  EXPECT_EQ(ImagePixel(list, 0, 5, 5), clRed);

  auto blue = Solid(18, 18, clBlue);
  // The blue image has no olive in it, so the mask leaves every pixel solid.
  EXPECT_EQ(list.AddMaskedImage(blue.get(), clOlive), 0);
  // Count() tells the slots created and UsedCount those occupied: the reused slot raises the
  // second from 2 to 3 and leaves the first at 3.
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.UsedCount, 3);
  EXPECT_EQ(ImagePixel(list, 0, 5, 5), clBlue);
  EXPECT_EQ(ImagePixel(list, 1, 5, 5), clRed);
}

TEST(GlyphList, ReleasingAFreeSlotChangesNothing) {
  TGlyphList list(18, 18);
  auto red = Solid(18, 18, clRed);
  list.AddImage(red.get(), nullptr);
  list.ReleaseSlot(0);
  // A second release must not be counted, or UsedCount would fall to -1.
  list.ReleaseSlot(0);
  list.ReleaseSlot(7);  // never created
  EXPECT_EQ(list.UsedCount, 0);
  EXPECT_EQ(list.AddImage(red.get(), nullptr), 0);
  EXPECT_EQ(list.UsedCount, 1);
}

TEST(GlyphList, MaskedAddMakesTheMaskColourTransparent) {
  TGlyphList list(4, 4);
  auto image = Solid(4, 4, clOlive);
  image->Canvas()->SetPixels(1, 1, clRed);
  int index = list.AddMaskedImage(image.get(), clOlive);

  TBitmap target;
  target.SetSize(4, 4);
  // Lime is neither the mask colour nor the image's red, so it shows through only where nothing
  // was drawn.
  target.Canvas()->Brush()->SetColor(clLime);
  target.Canvas()->FillRect(Rect(0, 0, 4, 4));
  ImageList_DrawEx(list.Handle(), index, target.Canvas()->Handle(), 0, 0, 0, 0, clNone, clNone,
                   ILD_TRANSPARENT);
  EXPECT_EQ(target.Canvas()->Pixels(0, 0), clLime);
  EXPECT_EQ(target.Canvas()->Pixels(1, 1), clRed);
}

TEST(GlyphCache, KeepsOneListPerCellSize) {
  TGlyphCache cache;
  EXPECT_TRUE(cache.IsEmpty());
  TGlyphList* square = cache.ListForSize(18, 18);
  EXPECT_EQ(cache.ListForSize(18, 18), square);
  // One pixel more in height is enough for a separate list, since both measures have to match.
  TGlyphList* taller = cache.ListForSize(18, 19);
  EXPECT_NE(taller, square);
  EXPECT_EQ(cache.ListForSize(18, 18), square);
  EXPECT_EQ(cache.GlyphLists->Count(), 2);

  // A list with an occupied slot stays; an unoccupied one goes; nil is ignored.
  auto red = Solid(18, 18, clRed);
  int slot = square->AddImage(red.get(), nullptr);
  cache.ReleaseList(square);
  cache.ReleaseList(nullptr);
  EXPECT_EQ(cache.GlyphLists->Count(), 2);
  cache.ReleaseList(taller);
  EXPECT_EQ(cache.GlyphLists->Count(), 1);
  // The order matters: while the slot is occupied, ReleaseList leaves the list in the cache, as
  // the call above showed.
  square->ReleaseSlot(slot);
  cache.ReleaseList(square);
  EXPECT_TRUE(cache.IsEmpty());
}

TEST(GlyphCache, RefusesAnEmptyCellSize) {
  TGlyphCache cache;
  // The exception is caught by hand so that its message can be compared as well as its type.
  try {
    cache.ListForSize(0, 18);
    FAIL() << "a list of width 0 was made";
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message(), "Invalid image size");
  }
  // The refused size must leave no entry behind.
  EXPECT_TRUE(cache.IsEmpty());
}
