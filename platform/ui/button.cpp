/*
 * Turns mouse, keyboard and focus messages into a button's pressed and active states, its clicks
 * and its painting. A completed mouse or space press sends CN_COMMAND to the button itself, and
 * that case calls Click; Enter, Esc and accelerator letters call Click directly. The mouse and key
 * flags remember where a press began, so a release without its press does nothing. Painting reads
 * the same state, or passes it on in a CN_DRAWITEM request when the button is owner-drawn.
 */
#include "platform/ui/button.h"

#include "platform/gdi/draw.h"
#include "platform/ui/backend.h"
#include "platform/ui/forms.h"

bool IsAccel(char Key, const AnsiString& Caption) {
  // Writing the bound as i + 1 keeps an empty caption from wrapping below zero and ignores a
  // trailing "&". In "R&&D &Go" the pair is skipped and only G matches.
  for (std::size_t i = 0; i + 1 < Caption.size(); ++i) {
    if (Caption[i] != '&') continue;
    if (Caption[i + 1] == '&') {
      ++i;  // "&&" shows one ampersand
      continue;
    }
    return AnsiUpperChar(Caption[i + 1]) == AnsiUpperChar(Key);
  }
  return false;
}

TButtonControl::TButtonControl(TComponent* AOwner) : TWinControl(AOwner) {}

TButton::TButton(TComponent* AOwner) : TButtonControl(AOwner) {
  SetBounds(0, 0, 75, 25);
  SetTabStop(true);
  SetColor(clBtnFace);
}

void TButton::SetDefault(bool Value) {
  if (Value == default_) return;
  default_ = Value;
  if (HandleAllocated()) {
    // The focus has not moved: the form's focused control decides as on a focus change.
    TCustomForm* form = GetParentForm(this);
    // Replays the focus message to this button alone, so active_ follows the new default_ by the
    // usual rule. With an edit box focused, setting Default makes the button active at once.
    if (form != nullptr && form->Active()) {
      TMessage m;
      m.Msg = CM_FOCUSCHANGED;
      m.LParam = reinterpret_cast<LPARAM>(form->ActiveControl());
      WndProc(m);
    }
  }
}

void TButton::Click() {
  // Set before OnClick fires, so the handler can still change the form's result, for example back
  // to 0 to keep a modal form open.
  if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(modal_result_);
  TButtonControl::Click();
}

void TButton::SetActiveLook(bool Value) {
  (void)Value;
  // The standard look draws its dark frame from active_, which the focus change has set.
  Repaint();
}

void TButton::AdjustWindowStyle(TCreateParams& Params) {
  TButtonControl::AdjustWindowStyle(Params);
  Params.WinClassName = "BUTTON";
  Params.Style |= default_ ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

void TButton::SetPressed(bool Value) {
  // Mouse moves and key repeats call this again and again; only a real change repaints.
  if (Value == pressed_) return;
  pressed_ = Value;
  Repaint();
}

void TButton::WndProc(TMessage& Message) {
  // Cases that return keep the message from the inherited procedure; those that break pass it on
  // after their own work.
  switch (Message.Msg) {
    case WM_LBUTTONDBLCLK:
      // An owner-drawn button reports a double click; a standard one takes it as a press.
      if (OwnerDrawn()) {
        // The CN_COMMAND case below ignores this code, so Click does not run. captured_ stays
        // false, so the release that follows makes no click either.
        Perform(CN_COMMAND, MAKEWPARAM(0, BN_DOUBLECLICKED), 0);
        if (OnDblClick) OnDblClick(this);
        return;
      }
      [[fallthrough]];
    case WM_LBUTTONDOWN:
      if (CanFocus() && !Focused()) SetFocus();
      captured_ = true;
      SetPressed(true);
      if (OnMouseDown)
        OnMouseDown(this, mbLeft, TShiftState{ssLeft}, GET_X_LPARAM(Message.LParam),
                    GET_Y_LPARAM(Message.LParam));
      return;
    case WM_MOUSEMOVE:
      if (captured_) {
        int x = GET_X_LPARAM(Message.LParam), y = GET_Y_LPARAM(Message.LParam);
        // Dragging off lifts the button and dragging back presses it again. At 75 by 25, (74, 24)
        // is inside and (75, 10) is outside.
        SetPressed(x >= 0 && y >= 0 && x < Width() && y < Height());
      }
      if (OnMouseMove)
        OnMouseMove(this, TShiftState{}, GET_X_LPARAM(Message.LParam),
                    GET_Y_LPARAM(Message.LParam));
      return;
    case WM_LBUTTONUP: {
      // Worked out before the flags are cleared. Both are needed: captured_ says the press began
      // here, pressed_ that the pointer is still over the button.
      bool click = captured_ && pressed_;
      captured_ = false;
      SetPressed(false);
      if (OnMouseUp)
        OnMouseUp(this, mbLeft, TShiftState{}, GET_X_LPARAM(Message.LParam),
                  GET_Y_LPARAM(Message.LParam));
      if (click) Perform(CN_COMMAND, MAKEWPARAM(0, BN_CLICKED), 0);
      return;
    }
    case WM_KEYDOWN:
      if (Message.WParam == VK_SPACE) {
        key_pressed_ = true;
        SetPressed(true);
        return;
      }
      break;
    case WM_KEYUP:
      // A space pressed while another control had the focus and released here does not click.
      if (Message.WParam == VK_SPACE && key_pressed_) {
        key_pressed_ = false;
        SetPressed(false);
        Perform(CN_COMMAND, MAKEWPARAM(0, BN_CLICKED), 0);
        return;
      }
      break;
    case CN_COMMAND:
      if (HIWORD(Message.WParam) == BN_CLICKED) Click();
      return;
    case CM_FOCUSCHANGED: {
      auto* focused = reinterpret_cast<TWinControl*>(Message.LParam);
      // With OK as Default and Cancel focused, Cancel is active and OK is not. When the focus
      // moves to an edit box, or to nothing, OK becomes active again.
      bool active =
          focused == this ||
          ((focused == nullptr || dynamic_cast<TButton*>(focused) == nullptr) && default_);
      active_ = active;
      SetActiveLook(active);
      return;
    }
    case WM_KILLFOCUS:
      // Drops a half-finished press, so a release arriving later does not click.
      if (captured_ || key_pressed_) {
        captured_ = key_pressed_ = false;
        SetPressed(false);
      }
      Invalidate();  // the drawing request's focus state changed
      break;
    case WM_SETFOCUS:
      Invalidate();
      break;
    case CM_DIALOGKEY: {
      WORD key = static_cast<WORD>(Message.WParam);
      TShiftState shift = plat::KeyboardShiftState();
      // active_ rather than default_ decides Enter, so a focused button takes it ahead of the
      // Default one. Result 1 reports the key as used.
      if (((key == VK_RETURN && active_) || (key == VK_ESCAPE && cancel_)) &&
          !shift.Contains(ssShift) && !shift.Contains(ssCtrl) && !shift.Contains(ssAlt) &&
          CanFocus()) {
        Click();
        Message.Result = 1;
      }
      return;
    }
    case CM_DIALOGCHAR:
      // A nonzero Result means the letter is already taken, so a second button with the same
      // accelerator does not click too.
      if (Message.Result == 0 && IsAccel(static_cast<char>(Message.WParam), Caption()) &&
          CanFocus()) {
        SetFocus();
        Click();
        Message.Result = 1;
      }
      return;
    default:
      break;
  }
  TButtonControl::WndProc(Message);
}

void TButton::PaintWindow(HDC DC) {
  if (OwnerDrawn()) {
    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_BUTTON;
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = (pressed_ ? ODS_SELECTED : 0) | (Focused() ? ODS_FOCUS : 0) |
                    (Enabled() ? 0 : ODS_DISABLED);
    // Passes the handle only if there is one, so painting does not create a window.
    dis.hwndItem = HandleAllocated() ? Handle() : nullptr;
    dis.hDC = DC;
    dis.rcItem = ClientRect();
    // The structure is on the stack: the receiver must finish with it before returning.
    Perform(CN_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
    return;
  }
  TCanvas canvas;
  canvas.SetHandle(DC);
  canvas.Font()->Assign(Font());
  PaintStandard(&canvas);
  // The device context belongs to the caller, so the canvas lets go of it before it is destroyed.
  canvas.SetHandle(nullptr);
}

void TButton::PaintStandard(TCanvas* Canvas) {
  TRect r = ClientRect();
  HDC dc = Canvas->Handle();
  if (active_) {
    Canvas->Brush()->SetColor(clWindowFrame);
    Canvas->FrameRect(r);
    // Each frame shrinks r for what follows: a 75 by 25 active button goes on with (1, 1, 74, 24),
    // and a pressed one then fills (2, 2, 73, 23).
    InflateRect(&r, -1, -1);
  }
  if (pressed_) {
    Canvas->Brush()->SetColor(clBtnShadow);
    Canvas->FrameRect(r);
    InflateRect(&r, -1, -1);
    Canvas->Brush()->SetColor(Color());
    Canvas->FillRect(r);
  } else {
    // BF_ADJUST reduces r to the inside of the edge, so the fill below does not cover it.
    DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
    Canvas->Brush()->SetColor(Color());
    Canvas->FillRect(r);
  }
  // Laid out from the whole client area, not from r, so the caption stays put when the dark frame
  // comes or goes. Only a press shifts it, by one pixel right and down.
  TRect text = ClientRect();
  if (pressed_) OffsetRect(&text, 1, 1);
  Canvas->Brush()->SetStyle(bsClear);
  dc = Canvas->Handle();
  if (!Enabled()) SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(clGrayText)));
  DrawText(dc, Caption(), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  if (Focused()) {
    TRect f = ClientRect();
    InflateRect(&f, -4, -4);
    Canvas->DrawFocusRect(f);
  }
}
