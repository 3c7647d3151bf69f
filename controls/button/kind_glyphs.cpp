/*
 * Holds the presets of the button kinds in tables indexed by the kind's ordinal, and loads a
 * kind's bitmap on first request. KindGlyphs owns the bitmaps: LoadKindGlyph fills its entries and
 * FreeKindGlyphs empties them, at the latest when static objects are destroyed.
 */
#include "controls/button/kind_glyphs.h"

#include "platform/base/resources.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/draw.h"

const char* const KindResourceNames[kColorBitBtnKindCount] = {
    nullptr,    "BBCOK",    "BBCCANCEL", "BBCHELP",   "BBCYES", "BBCNO",
    "BBCCLOSE", "BBCABORT", "BBCRETRY",  "BBCIGNORE", "BBCALL"};

const std::uint16_t KindCaptionIds[kColorBitBtnKindCount] = {
    0, 61508, 61509, 61512, 61510, 61511, 61513, 61516, 61515, 61514, 61517};

// mrNone 0, mrOk 1, mrCancel 2, mrAbort 3, mrRetry 4, mrIgnore 5, mrYes 6, mrNo 7, mrAll 8.
const std::int32_t KindModalResults[kColorBitBtnKindCount] = {0, 1, 2, 0, 6, 7, 0, 3, 4, 5, 8};

TBitmap* KindGlyphs[kColorBitBtnKindCount] = {};

TBitmap* LoadKindGlyph(TColorBitBtnKind kind) {
  TBitmap*& entry = KindGlyphs[kind];
  if (entry == nullptr) {
    // Stored before the name is checked, so a kind without a bitmap also gets an entry and is not
    // looked up again.
    entry = new TBitmap;
    if (KindResourceNames[kind] != nullptr) {
      entry->SetHandle(LoadBitmapA(HInstance, KindResourceNames[kind]));
    }
  }
  return entry;
}

void FreeKindGlyphs() {
  for (TBitmap*& entry : KindGlyphs) {
    delete entry;
    // Cleared so that a second call deletes nothing and LoadKindGlyph can load anew.
    entry = nullptr;
  }
}

AnsiString LoadKindCaption(std::uint16_t id) {
  if (id == 0) return AnsiString();
  plat::ResourceBytes bytes = plat::FindResource("STRING", IntToStr(id));
  if (!bytes) return AnsiString();
  return AnsiString(reinterpret_cast<const char*>(bytes.data), bytes.size);
}

namespace {

// The unit's finalization: the kind bitmaps go when the program ends.
struct KindGlyphsFinalization {
  ~KindGlyphsFinalization() { FreeKindGlyphs(); }
} kind_glyphs_finalization;

}  // namespace
