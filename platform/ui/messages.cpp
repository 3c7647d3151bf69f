/*
 * Answers window calls by finding the TWinControl behind the handle and using its methods
 * directly. An unknown handle gives 0 and changes nothing. The long values cover GWL_STYLE alone;
 * other indexes give 0.
 */
#include "platform/ui/messages.h"

#include "platform/ui/controls.h"

LONG GetWindowLongA(HWND hWnd, int nIndex) {
  TWinControl* control = TWinControl::FindControl(hWnd);
  if (control == nullptr) return 0;
  if (nIndex == GWL_STYLE) return static_cast<LONG>(control->WindowStyle());
  return 0;
}

LONG SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong) {
  TWinControl* control = TWinControl::FindControl(hWnd);
  if (control == nullptr) return 0;
  if (nIndex != GWL_STYLE) return 0;
  // Read before the change, because the caller gets the old style back.
  LONG previous = static_cast<LONG>(control->WindowStyle());
  control->SetWindowStyle(static_cast<DWORD>(dwNewLong));
  return previous;
}

LRESULT SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  TWinControl* control = TWinControl::FindControl(hWnd);
  return control != nullptr ? control->Perform(Msg, wParam, lParam) : 0;
}
