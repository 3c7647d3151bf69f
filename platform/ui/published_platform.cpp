/*
 * Starts the publishing of the class library and holds the tables that give integer properties
 * readable names. PublishPlatformClasses declares the two root classes, then hands over to the
 * graphics and control publishers, whose property declarations ask the functions here for their
 * tables. Each table is a static inside its function: it is built on the first call and shared by
 * reference afterwards, so callers do not depend on the order in which source files are
 * initialised.
 */
#include "platform/ui/published_platform.h"

#include <cstdint>

#include "platform/ui/component.h"
#include "platform/ui/published.h"

namespace plat {

namespace {

// Sets the top bit to mark a system colour and keeps the index in the low bits. The cast to a
// signed 32-bit integer makes the result negative: index 15 gives 0x8000000F, which is
// -2147483633. Without it the value would widen to a positive 2147483663 and not match a colour
// held in a signed 32-bit integer.
constexpr long long SystemColor(int index) {
  return static_cast<std::int32_t>(0x80000000u | static_cast<unsigned>(index));
}

}  // namespace

const IntIdents& ColorIdents() {
  // Plain colours hold red in the lowest byte, then green, then blue, the reverse of web notation:
  // clRed is 0x0000FF and clBlue 0xFF0000.
  static const IntIdents table = {
      {"clBlack", 0x000000},
      {"clMaroon", 0x000080},
      {"clGreen", 0x008000},
      {"clOlive", 0x008080},
      {"clNavy", 0x800000},
      {"clPurple", 0x800080},
      {"clTeal", 0x808000},
      {"clGray", 0x808080},
      {"clSilver", 0xC0C0C0},
      {"clRed", 0x0000FF},
      {"clLime", 0x00FF00},
      {"clYellow", 0x00FFFF},
      {"clBlue", 0xFF0000},
      {"clFuchsia", 0xFF00FF},
      {"clAqua", 0xFFFF00},
      {"clWhite", 0xFFFFFF},
      {"clNone", 0x1FFFFFFF},
      {"clDefault", 0x20000000},
      {"clScrollBar", SystemColor(0)},
      {"clBackground", SystemColor(1)},
      {"clActiveCaption", SystemColor(2)},
      {"clInactiveCaption", SystemColor(3)},
      {"clMenu", SystemColor(4)},
      {"clWindow", SystemColor(5)},
      {"clWindowFrame", SystemColor(6)},
      {"clMenuText", SystemColor(7)},
      {"clWindowText", SystemColor(8)},
      {"clCaptionText", SystemColor(9)},
      {"clActiveBorder", SystemColor(10)},
      {"clInactiveBorder", SystemColor(11)},
      {"clAppWorkSpace", SystemColor(12)},
      {"clHighlight", SystemColor(13)},
      {"clHighlightText", SystemColor(14)},
      {"clBtnFace", SystemColor(15)},
      {"clBtnShadow", SystemColor(16)},
      {"clGrayText", SystemColor(17)},
      {"clBtnText", SystemColor(18)},
      {"clInactiveCaptionText", SystemColor(19)},
      {"clBtnHighlight", SystemColor(20)},
      {"cl3DDkShadow", SystemColor(21)},
      {"cl3DLight", SystemColor(22)},
      {"clInfoText", SystemColor(23)},
      {"clInfoBk", SystemColor(24)},
  };
  return table;
}

const IntIdents& CursorIdents() {
  // The numbers are not contiguous: no entry has -5, so names cannot be found by counting
  // positions.
  static const IntIdents table = {
      {"crDefault", 0},     {"crNone", -1},     {"crArrow", -2},      {"crCross", -3},
      {"crIBeam", -4},      {"crSizeNESW", -6}, {"crSizeNS", -7},     {"crSizeNWSE", -8},
      {"crSizeWE", -9},     {"crUpArrow", -10}, {"crHourGlass", -11}, {"crDrag", -12},
      {"crNoDrop", -13},    {"crHSplit", -14},  {"crVSplit", -15},    {"crMultiDrag", -16},
      {"crSQLWait", -17},   {"crNo", -18},      {"crAppStart", -19},  {"crHelp", -20},
      {"crHandPoint", -21}, {"crSizeAll", -22},
  };
  return table;
}

const IntIdents& CharsetIdents() {
  // DEFAULT_CHARSET is 1, not 0; a font with charset 0 is ANSI_CHARSET and differs from the
  // default declared for TFont.
  static const IntIdents table = {
      {"ANSI_CHARSET", 0},      {"DEFAULT_CHARSET", 1},    {"SYMBOL_CHARSET", 2},
      {"MAC_CHARSET", 77},      {"SHIFTJIS_CHARSET", 128}, {"HANGEUL_CHARSET", 129},
      {"JOHAB_CHARSET", 130},   {"GB2312_CHARSET", 134},   {"CHINESEBIG5_CHARSET", 136},
      {"GREEK_CHARSET", 161},   {"TURKISH_CHARSET", 162},  {"VIETNAMESE_CHARSET", 163},
      {"HEBREW_CHARSET", 177},  {"ARABIC_CHARSET", 178},   {"BALTIC_CHARSET", 186},
      {"RUSSIAN_CHARSET", 204}, {"THAI_CHARSET", 222},     {"EASTEUROPE_CHARSET", 238},
      {"OEM_CHARSET", 255},
  };
  return table;
}

const IntIdents& ModalResultIdents() {
  static const IntIdents table = {
      {"mrNone", 0},   {"mrOk", 1},  {"mrCancel", 2}, {"mrAbort", 3}, {"mrRetry", 4},
      {"mrIgnore", 5}, {"mrYes", 6}, {"mrNo", 7},     {"mrAll", 8},
  };
  return table;
}

// Goes from the roots outwards: TPersistent, TComponent, then the graphics classes and the
// controls built on them.
void PublishPlatformClasses() {
  { ClassBuilder<TPersistent> c("TPersistent"); }
  {
    ClassBuilder<TComponent> c("TComponent");
    c.Base<TPersistent>();
    // Controls and timers inherit this entry through TComponent.
    c.Property("Tag", &TComponent::Tag, &TComponent::SetTag).Default(0);
  }
  // Runs before the controls so that TFont and TPicture are already published when TControl and
  // TImage expose them as nested objects.
  PublishGraphicsClasses();
  PublishControlClasses();
}

}  // namespace plat
