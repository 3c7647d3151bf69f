// Colours as the class library holds them: an RGB value 0x00BBGGRR, or a system colour
// 0x80000000 | index resolved through one table of classic desktop values.
#pragma once

#include <cstdint>

#include "platform/gdi/win_types.h"

using TColor = std::int32_t;

constexpr TColor clBlack = 0x000000;
// Red is the low byte, the reverse of web notation: web #800000 is written 0x000080.
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
// The same values as clSilver and clGray, so a comparison cannot tell the names apart, nor can one
// switch have cases for both.
constexpr TColor clLtGray = 0xC0C0C0;
constexpr TColor clDkGray = 0x808080;
constexpr TColor clWhite = 0xFFFFFF;
// A marker outside the 24-bit range yet positive, so ColorToRGB returns it unchanged; test for it
// before using the value as a colour.
constexpr TColor clNone = 0x1FFFFFFF;
// TBitmap starts its transparent colour at this marker, which no RGB value can equal.
constexpr TColor clDefault = 0x20000000;

// System colour indexes (GetSysColor).
constexpr int COLOR_SCROLLBAR = 0;
// Each index is a position in the table in colors.cpp, so the numbers and the table's order must
// change together.
constexpr int COLOR_BACKGROUND = 1;
constexpr int COLOR_ACTIVECAPTION = 2;
constexpr int COLOR_INACTIVECAPTION = 3;
constexpr int COLOR_MENU = 4;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_MENUTEXT = 7;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_CAPTIONTEXT = 9;
constexpr int COLOR_ACTIVEBORDER = 10;
constexpr int COLOR_INACTIVEBORDER = 11;
constexpr int COLOR_APPWORKSPACE = 12;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_3DDKSHADOW = 21;
constexpr int COLOR_3DLIGHT = 22;
constexpr int COLOR_INFOTEXT = 23;
// The table's last entry; GetSysColor returns 0 for anything higher.
constexpr int COLOR_INFOBK = 24;
// These aliases share an index with the button colours, so they always resolve to the same value.
constexpr int COLOR_3DFACE = COLOR_BTNFACE;
constexpr int COLOR_3DSHADOW = COLOR_BTNSHADOW;
constexpr int COLOR_3DHILIGHT = COLOR_BTNHIGHLIGHT;

// The top bit makes the value negative, which is how ColorToRGB recognises a system colour. Index
// 15 becomes 0x8000000F; its low byte gives back 15, and the table yields 0xC0C0C0. An index must
// fit in that byte.
constexpr TColor SystemColor(int index) {
  return static_cast<TColor>(0x80000000u | static_cast<unsigned>(index));
}

// These constants hold an index, not a colour: GetRValue(clBtnFace) would give 15. Pass them
// through ColorToRGB before taking them apart.
constexpr TColor clScrollBar = SystemColor(COLOR_SCROLLBAR);
constexpr TColor clBackground = SystemColor(COLOR_BACKGROUND);
constexpr TColor clActiveCaption = SystemColor(COLOR_ACTIVECAPTION);
constexpr TColor clInactiveCaption = SystemColor(COLOR_INACTIVECAPTION);
constexpr TColor clMenu = SystemColor(COLOR_MENU);
constexpr TColor clWindow = SystemColor(COLOR_WINDOW);
constexpr TColor clWindowFrame = SystemColor(COLOR_WINDOWFRAME);
constexpr TColor clMenuText = SystemColor(COLOR_MENUTEXT);
constexpr TColor clWindowText = SystemColor(COLOR_WINDOWTEXT);
constexpr TColor clCaptionText = SystemColor(COLOR_CAPTIONTEXT);
constexpr TColor clActiveBorder = SystemColor(COLOR_ACTIVEBORDER);
constexpr TColor clInactiveBorder = SystemColor(COLOR_INACTIVEBORDER);
constexpr TColor clAppWorkSpace = SystemColor(COLOR_APPWORKSPACE);
constexpr TColor clHighlight = SystemColor(COLOR_HIGHLIGHT);
constexpr TColor clHighlightText = SystemColor(COLOR_HIGHLIGHTTEXT);
constexpr TColor clBtnFace = SystemColor(COLOR_BTNFACE);
constexpr TColor clBtnShadow = SystemColor(COLOR_BTNSHADOW);
constexpr TColor clGrayText = SystemColor(COLOR_GRAYTEXT);
constexpr TColor clBtnText = SystemColor(COLOR_BTNTEXT);
constexpr TColor clInactiveCaptionText = SystemColor(COLOR_INACTIVECAPTIONTEXT);
constexpr TColor clBtnHighlight = SystemColor(COLOR_BTNHIGHLIGHT);
constexpr TColor cl3DDkShadow = SystemColor(COLOR_3DDKSHADOW);
constexpr TColor cl3DLight = SystemColor(COLOR_3DLIGHT);
constexpr TColor clInfoText = SystemColor(COLOR_INFOTEXT);
constexpr TColor clInfoBk = SystemColor(COLOR_INFOBK);

// Arguments outside 0 to 255 are cut to their low eight bits on conversion to BYTE. RGB(255, 255,
// 225) gives 0xE1FFFF, with the top byte zero. Being constexpr, it can fill the constant table in
// colors.cpp.
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
  return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) |
         (static_cast<COLORREF>(b) << 16);
}
// The three readers undo RGB and ignore the top byte, so they return plausible numbers even for
// markers: CLR_NONE reads as 255 in each.
constexpr BYTE GetRValue(COLORREF c) {
  return static_cast<BYTE>(c & 0xFF);
}
constexpr BYTE GetGValue(COLORREF c) {
  return static_cast<BYTE>((c >> 8) & 0xFF);
}
constexpr BYTE GetBValue(COLORREF c) {
  return static_cast<BYTE>((c >> 16) & 0xFF);
}

// The classic desktop value of a system colour index (0 for an unknown index).
COLORREF GetSysColor(int index);

// A system colour becomes its table value; any other colour is returned as it is.
TColor ColorToRGB(TColor color);

// "No colour" in the Win32 calls that take one (ImageList_DrawEx).
constexpr COLORREF CLR_NONE = 0xFFFFFFFF;
// The top byte is set, so no result of RGB equals this; masked to 24 bits it would turn into
// black.
constexpr COLORREF CLR_DEFAULT = 0xFF000000;
// The same value as CLR_NONE, so only the call it came from tells which is meant. Compare before
// masking, since the low 24 bits alone are white.
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
