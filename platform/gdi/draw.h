// The Win32 drawing calls, over the device context of a canvas (TCanvas::Handle).
#pragma once

#include "platform/base/ansi_string.h"
#include "platform/gdi/colors.h"
#include "platform/gdi/win_types.h"

// DrawText formats.
constexpr UINT DT_TOP = 0x0000;
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_BOTTOM = 0x0008;
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_EXPANDTABS = 0x0040;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_CALCRECT = 0x0400;
constexpr UINT DT_NOPREFIX = 0x0800;

// Draws Text (Count bytes, or up to its end when Count is -1) into Rect with the context's
// font and text colour (and background when its mode is OPAQUE). "&" underlines the next
// letter and "&&" shows one "&" unless DT_NOPREFIX. DT_CALCRECT draws nothing and sets Rect's
// right and bottom to bound the text. Returns the height of the text.
int DrawText(HDC hDC, const char* Text, int Count, TRect* Rect, UINT Format);
inline int DrawTextA(HDC hDC, const char* Text, int Count, TRect* Rect, UINT Format) {
  return DrawText(hDC, Text, Count, Rect, Format);
}
inline int DrawText(HDC hDC, const AnsiString& Text, TRect* Rect, UINT Format) {
  return DrawText(hDC, Text.c_str(), static_cast<int>(Text.size()), Rect, Format);
}

// DrawEdge edges and flags.
constexpr UINT BDR_RAISEDOUTER = 0x0001;
constexpr UINT BDR_SUNKENOUTER = 0x0002;
constexpr UINT BDR_RAISEDINNER = 0x0004;
constexpr UINT BDR_SUNKENINNER = 0x0008;
constexpr UINT EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
constexpr UINT EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
constexpr UINT EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;
constexpr UINT EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;
constexpr UINT BF_LEFT = 0x0001;
constexpr UINT BF_TOP = 0x0002;
constexpr UINT BF_RIGHT = 0x0004;
constexpr UINT BF_BOTTOM = 0x0008;
constexpr UINT BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM;
constexpr UINT BF_MIDDLE = 0x0800;
constexpr UINT BF_SOFT = 0x1000;
constexpr UINT BF_ADJUST = 0x2000;
constexpr UINT BF_FLAT = 0x4000;
constexpr UINT BF_MONO = 0x8000;

// Draws the edge in the classic 3-D colours; BF_ADJUST shrinks Rect by the edge's width.
BOOL DrawEdge(HDC hdc, TRect* qrc, UINT edge, UINT grfFlags);
// A dotted frame, drawn by inverting: drawing it twice restores the pixels.
BOOL DrawFocusRect(HDC hDC, const TRect* lprc);

BOOL InflateRect(TRect* lprc, int dx, int dy);
BOOL OffsetRect(TRect* lprc, int dx, int dy);
BOOL SetRect(TRect* lprc, int xLeft, int yTop, int xRight, int yBottom);
BOOL IntersectRect(TRect* lprcDst, const TRect* lprcSrc1, const TRect* lprcSrc2);
BOOL PtInRect(const TRect* lprc, TPoint pt);

// A frame in the context's pen around a fill in its brush; right and bottom exclusive.
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
int FillRect(HDC hDC, const TRect* lprc, HBRUSH hbr);
int FrameRect(HDC hDC, const TRect* lprc, HBRUSH hbr);

// Block transfers. A monochrome source drawn onto colour takes the destination's text colour
// for clear pixels and its background colour for set ones; a colour source drawn onto a
// monochrome destination sets the pixels of the source's background colour. Any ternary
// raster operation works (SRCCOPY, DSPDxax, ...); the pattern is the destination's brush.
BOOL BitBlt(HDC hdcDest, int nXDest, int nYDest, int nWidth, int nHeight, HDC hdcSrc, int nXSrc,
            int nYSrc, DWORD dwRop);
// Nearest-pixel stretching.
BOOL StretchBlt(HDC hdcDest, int nXOriginDest, int nYOriginDest, int nWidthDest, int nHeightDest,
                HDC hdcSrc, int nXOriginSrc, int nYOriginSrc, int nWidthSrc, int nHeightSrc,
                DWORD dwRop);
BOOL PatBlt(HDC hdc, int nXLeft, int nYLeft, int nWidth, int nHeight, DWORD dwRop);

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
COLORREF SetTextColor(HDC hdc, COLORREF crColor);
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF crColor);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int iBkMode);
int GetBkMode(HDC hdc);
COLORREF GetPixel(HDC hdc, int nXPos, int nYPos);
COLORREF SetPixel(HDC hdc, int X, int Y, COLORREF crColor);
int GetClipBox(HDC hdc, TRect* lprc);

// Memory contexts: a context over a selected bitmap.
HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);
// Selects a bitmap into a memory context (or a brush into any context); returns the object
// selected before.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ hgdiobj);
BOOL DeleteObject(HGDIOBJ hObject);
HBRUSH CreateSolidBrush(COLORREF crColor);

// Device-independent bitmaps.
constexpr UINT DIB_RGB_COLORS = 0;
// Draws the DIB (Bits laid out as Info says) stretched onto the context.
int StretchDIBits(HDC hdc, int XDest, int YDest, int nDestWidth, int nDestHeight, int XSrc,
                  int YSrc, int nSrcWidth, int nSrcHeight, const void* lpBits,
                  const BITMAPINFO* lpBitsInfo, UINT iUsage, DWORD dwRop);
// The sizes of the DIB header with its colour table and of the pixel rows (each padded to 4
// bytes) of a bitmap in its own pixel format (24 bits for device bitmaps).
void GetDIBSizes(HBITMAP Bitmap, unsigned int& InfoHeaderSize, unsigned int& ImageSize);
// Fills such a header and pixel block, bottom-up.
bool GetDIB(HBITMAP Bitmap, HPALETTE Palette, void* BitmapInfo, void* Bits);

// A BITMAP resource of the program by name; 0 when there is none. The caller owns the result
// (DeleteObject, or hand it to TBitmap::SetHandle).
HBITMAP LoadBitmapA(HINSTANCE hInstance, const char* lpBitmapName);
// A CURSOR resource (.cur file) by name; 0 when there is none or it cannot be read.
HCURSOR LoadCursorA(HINSTANCE hInstance, const char* lpCursorName);
BOOL DestroyCursor(HCURSOR hCursor);
BOOL DestroyIcon(HICON hIcon);
