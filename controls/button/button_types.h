// The enumerations of the bitmap button, each held in one byte.
#pragma once

#include <cstdint>

enum TButtonLayout : std::uint8_t { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

enum TButtonStyle : std::uint8_t { bsAutoDetect, bsWin31, bsNew };

enum TColorBitBtnKind : std::uint8_t {
  bkCustom,
  bkOK,
  bkCancel,
  bkHelp,
  bkYes,
  bkNo,
  bkClose,
  bkAbort,
  bkRetry,
  bkIgnore,
  bkAll
};
constexpr int kColorBitBtnKindCount = bkAll + 1;

// 1 to 4: the number of cells side by side in a glyph picture.
using TNumGlyphs = std::uint8_t;

// The ordinal is also the cell of the state in the glyph picture.
enum TGlyphState : std::uint8_t { gsUp, gsDisabled, gsDown, gsExclusive };
