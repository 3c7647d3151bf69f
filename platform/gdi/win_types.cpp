/*
 * Implements the module handle and the integer scaling and rectangle helpers of the drawing calls;
 * the rectangle functions change their target in place and report null pointers as FALSE.
 */
#include "platform/gdi/win_types.h"

#include <cstdlib>

#include "platform/gdi/draw.h"

HINSTANCE HInstance = reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(0x400000));

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  long long p = static_cast<long long>(a) * b;
  // Adding half the divisor, with the sign of p, before a truncating division does the rounding: 7
  // * 1 / 2 becomes 8 / 2 = 4, and -7 * 1 / 2 becomes -8 / 2 = -4.
  long long half = std::llabs(static_cast<long long>(c)) / 2;
  // Round half away from zero.
  if ((p < 0) != (c < 0)) return static_cast<int>((p - ((p < 0) ? half : -half)) / c);
  return static_cast<int>((p + ((p < 0) ? -half : half)) / c);
}

// Negative amounts shrink the rectangle.
BOOL InflateRect(TRect* r, int dx, int dy) {
  if (r == nullptr) return FALSE;
  r->Left -= dx;
  r->Top -= dy;
  r->Right += dx;
  r->Bottom += dy;
  return TRUE;
}

BOOL OffsetRect(TRect* r, int dx, int dy) {
  if (r == nullptr) return FALSE;
  r->Left += dx;
  r->Top += dy;
  r->Right += dx;
  r->Bottom += dy;
  return TRUE;
}

BOOL SetRect(TRect* r, int left, int top, int right, int bottom) {
  if (r == nullptr) return FALSE;
  *r = TRect{left, top, right, bottom};
  return TRUE;
}

BOOL IntersectRect(TRect* dst, const TRect* a, const TRect* b) {
  if (dst == nullptr || a == nullptr || b == nullptr) return FALSE;
  // Built in a local, so dst may be a or b. Rectangles that only touch, such as 0..10 and 10..20,
  // count as empty.
  TRect r{a->Left > b->Left ? a->Left : b->Left, a->Top > b->Top ? a->Top : b->Top,
          a->Right < b->Right ? a->Right : b->Right, a->Bottom < b->Bottom ? a->Bottom : b->Bottom};
  if (r.IsEmpty()) {
    *dst = TRect{};
    return FALSE;
  }
  *dst = r;
  return TRUE;
}

BOOL PtInRect(const TRect* r, TPoint p) {
  return r != nullptr && p.x >= r->Left && p.x < r->Right && p.y >= r->Top && p.y < r->Bottom;
}
