// The presets of the button kinds: glyph resource, caption string id and modal result, and the
// unit-wide cache of the loaded kind bitmaps.
#pragma once

#include <cstdint>

#include "controls/button/button_types.h"
#include "platform/base/ansi_string.h"

class TBitmap;

extern const char* const KindResourceNames[kColorBitBtnKindCount];  // nullptr for bkCustom
extern const std::uint16_t KindCaptionIds[kColorBitBtnKindCount];   // 0 for bkCustom
extern const std::int32_t KindModalResults[kColorBitBtnKindCount];

inline bool KindIsDefault(TColorBitBtnKind kind) {
  return kind == bkOK || kind == bkYes;
}
inline bool KindIsCancel(TColorBitBtnKind kind) {
  return kind == bkCancel || kind == bkNo;
}

// Entry k holds the loaded bitmap of kind k once a button took that kind; the entries belong
// to this unit and live until the program ends. Buttons copy them, never keep them.
extern TBitmap* KindGlyphs[kColorBitBtnKindCount];

// The kind's entry, loaded from the program's bitmap resources on first use. A missing
// resource leaves an empty bitmap in the entry, and nothing is reported.
TBitmap* LoadKindGlyph(TColorBitBtnKind kind);
void FreeKindGlyphs();

// The program's string resource under the id (resource STRING named by the decimal id); the
// empty string when there is none or the id is 0.
AnsiString LoadKindCaption(std::uint16_t id);
