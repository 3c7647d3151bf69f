/*
 * Keeps a top-level window's size, visibility, modal state and focus in step with each other and
 * with the backend. SetBounds reads setting_client_ to tell a client-size change from an outer
 * one; the outcome is kept in keep_client_, which WindowFrameChanged consults when the real frame
 * becomes known. Showing runs through SetVisible, which fires OnShow and then calls Activated, and
 * Activated updates Screen and restores the focus through FocusControl. ShowModal runs Show inside
 * a message loop driven by modal_result_, which Close sets instead of hiding a modal form.
 */
#include "platform/ui/forms.h"

#include <algorithm>

#include "platform/sys/interaction.h"
#include "platform/ui/application.h"
#include "platform/ui/backend.h"
#include "platform/ui/button.h"
#include "platform/ui/screen.h"

namespace {

// The frame a window manager of the classic desktop draws: a sizeable frame of 4 pixels, a
// fixed one of 3, and a 26-pixel caption bar (design sizes in layouts count them).
constexpr int kSizeableFrame = 4;
constexpr int kFixedFrame = 3;
constexpr int kCaption = 26;
constexpr int kToolCaption = 18;

}  // namespace

TCustomForm::TCustomForm(TComponent* AOwner) : TScrollingWinControl(AOwner) {
  form_ = true;
  SetVisible(false);
  SetColor(clBtnFace);
  SetParentFont(false);
  // This is the outer size: with the default sizeable frame it leaves a client area of 312 by 206.
  SetBounds(0, 0, 320, 240);
  HorzScrollBar()->SetVisible(false);
  VertScrollBar()->SetVisible(false);
  plat::EnsureApplicationObject();
  if (Screen != nullptr) Screen->AddForm(this);
}

TCustomForm::~TCustomForm() {
  Destroying();
  // Leaving the screen's list is what lets ShowModal find out, through IndexOfForm, that a form
  // was destroyed while its loop ran.
  if (Screen != nullptr) Screen->RemoveForm(this);
  if (Application != nullptr) Application->FormDestroyed(this);
  form_ = false;  // what is left is a scrolling window control
}

void TCustomForm::BeforeDestruction() {
  if (destroy_fired_) return;
  // Set before the handler runs, so OnDestroy fires at most once even if this is entered again
  // from inside it.
  destroy_fired_ = true;
  if (OnDestroy) {
    try {
      OnDestroy(this);
    } catch (Exception&) {
      if (Application != nullptr) Application->HandleException(this);
    }
  }
}

void TCustomForm::SetBorderStyle(TBorderStyle Value) {
  if (Value == border_style_) return;
  // The client area keeps its size; the frame around it changes.
  int cw = ClientWidth(), ch = ClientHeight();
  // The client size has to be read before this assignment, because FrameExtents depends on the
  // style. Going from bsSizeable to bsNone with the classic frame turns an outer 320 by 240 into
  // 312 by 206.
  border_style_ = Value;
  frame_known_ = false;  // the window system tells the new one when it draws it
  TRect f = FrameExtents();
  // The flag stops SetBounds from taking this as a new outer size and clearing keep_client_.
  setting_client_ = true;
  SetBounds(Left(), Top(), cw + f.Left + f.Right, ch + f.Top + f.Bottom);
  setting_client_ = false;
  if (Backend()) Backend()->StyleChanged();
}

void TCustomForm::SetBorderIcons(TBorderIcons Value) {
  if (Value == border_icons_) return;
  border_icons_ = Value;
  if (Backend()) Backend()->StyleChanged();
}

void TCustomForm::SetFormStyle(TFormStyle Value) {
  if (Value == form_style_) return;
  form_style_ = Value;
  if (Backend()) Backend()->StyleChanged();
}

void TCustomForm::SetWindowState(TWindowState Value) {
  if (Value == window_state_) return;
  window_state_ = Value;
  if (Backend()) Backend()->StyleChanged();
}

int TCustomForm::FrameWidth() const {
  switch (border_style_) {
    case bsNone:
      return 0;
    case bsSizeable:
    case bsSizeToolWin:
      return kSizeableFrame;
    // bsToolWindow lands here too: its caption is lower, but its frame is as wide as that of other
    // fixed windows.
    default:
      return kFixedFrame;
  }
}

int TCustomForm::CaptionHeight() const {
  switch (border_style_) {
    case bsNone:
      return 0;
    case bsToolWindow:
    case bsSizeToolWin:
      return kToolCaption;
    default:
      return kCaption;
  }
}

TRect TCustomForm::FrameExtents() const {
  if (frame_known_) return frame_;
  const int side = FrameWidth();
  // The caption counts as part of the top extent, so a sizeable form gets 4, 30, 4, 4.
  return Rect(side, side + CaptionHeight(), side, side);
}

int TCustomForm::ClientWidth() const {
  TRect f = FrameExtents();
  // A window narrower than its frame reports zero, not a negative width.
  return std::max(0, Width() - f.Left - f.Right);
}

int TCustomForm::ClientHeight() const {
  TRect f = FrameExtents();
  return std::max(0, Height() - f.Top - f.Bottom);
}

TPoint TCustomForm::ClientOrigin() const {
  TRect f = FrameExtents();
  return Point(f.Left, f.Top);
}

void TCustomForm::SetClientWidth(int Value) {
  setting_client_ = true;
  // The frame's share is the outer width minus the client width: at 320 outer and 312 client, a
  // Value of 400 sets the width to 408.
  SetWidth(Value + (Width() - ClientWidth()));
  setting_client_ = false;
  // One flag covers both dimensions, so naming only the width also makes a later frame change
  // preserve the client height.
  keep_client_ = true;
}

void TCustomForm::SetClientHeight(int Value) {
  setting_client_ = true;
  SetHeight(Value + (Height() - ClientHeight()));
  setting_client_ = false;
  keep_client_ = true;
}

void TCustomForm::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // A pure move leaves the rule alone. A size change from outside, including one made by the user,
  // makes the outer size the one to hold.
  if (!setting_client_ && (AWidth != Width() || AHeight != Height())) keep_client_ = false;
  TScrollingWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TCustomForm::WindowFrameChanged(const TRect& Extents) {
  if (frame_known_ && Extents == frame_) return;
  // Measured under the old frame, so it must come before frame_ is replaced.
  const int cw = ClientWidth(), ch = ClientHeight();
  frame_ = Extents;
  frame_known_ = true;
  // Suppose the classic 4, 30, 4, 4 was assumed for a 320 by 240 form and 8, 31, 8, 8 is reported.
  // With keep_client_ the form grows to 328 by 245 around its 312 by 206 client; without it the
  // outer size stays and the client shrinks to 304 by 201.
  if (keep_client_) {
    setting_client_ = true;
    SetBounds(Left(), Top(), cw + Extents.Left + Extents.Right, ch + Extents.Top + Extents.Bottom);
    setting_client_ = false;
    if (cw == ClientWidth() && ch == ClientHeight()) return;
  }
  // Different frames can add up to the same sums, such as 4 + 4 and 3 + 5. Then only the client
  // origin moves and the controls need no realigning.
  if (cw == ClientWidth() && ch == ClientHeight()) {
    if (Backend()) Backend()->BoundsChanged();
    return;
  }
  // The outer size holds; the client area is what changed.
  if (Backend()) Backend()->BoundsChanged();
  Realign();
  if (!ComponentState().Contains(csLoading)) Resize();
}

void TCustomForm::AdjustWindowStyle(TCreateParams& Params) {
  TScrollingWinControl::AdjustWindowStyle(Params);
  // Done after the base class has filled Params, so that nothing there makes the form a child
  // window again.
  Params.Style &= ~WS_CHILD;
  Params.WndParent = nullptr;
}

void TCustomForm::PlaceOnScreen() {
  if (Screen == nullptr) return;
  // With no main form yet, poMainFormCenter falls back to the centre of the screen. A position not
  // named in either branch keeps the bounds as they are.
  if (position_ == poScreenCenter || position_ == poDesktopCenter ||
      (position_ == poMainFormCenter && Application != nullptr &&
       Application->MainForm() == nullptr)) {
    SetBounds((Screen->Width() - Width()) / 2, (Screen->Height() - Height()) / 2, Width(),
              Height());
  } else if (position_ == poMainFormCenter || position_ == poOwnerFormCenter) {
    TCustomForm* main = Application != nullptr ? Application->MainForm() : nullptr;
    if (main != nullptr && main != this)
      SetBounds(main->Left() + (main->Width() - Width()) / 2,
                main->Top() + (main->Height() - Height()) / 2, Width(), Height());
  }
}

void TCustomForm::SetVisible(bool Value) {
  if (Value == Visible()) return;
  if (Value) {
    // Only the first show places the window, so hiding and showing it again keeps where the user
    // moved it.
    if (!shown_once_ && !ComponentState().Contains(csLoading)) PlaceOnScreen();
    HandleNeeded();
    TScrollingWinControl::SetVisible(true);
    form_state_.Include(fsVisible);
    // Read before shown_once_ is set, which in turn happens before any handler runs, so a handler
    // that hides and reshows the form does not count as a first show.
    bool first = !shown_once_;
    shown_once_ = true;
    // A window is sized once more when it first shows, as the system does.
    if (first) Resize();
    // OnShow comes before activation, so an ActiveControl chosen there is the one Activated gives
    // the focus to.
    DoShow();
    Activated(true);
  } else {
    TScrollingWinControl::SetVisible(false);
    form_state_.Exclude(fsVisible);
    DoHide();
    Activated(false);
  }
}

void TCustomForm::SetEnabled(bool Value) {
  TScrollingWinControl::SetEnabled(Value);
}

void TCustomForm::Show() {
  if (ComponentState().Contains(csDestroying)) return;
  SetVisible(true);
  // For a form that is already visible SetVisible returns at once, so raising and activating it is
  // left to these two calls.
  if (Backend()) Backend()->ZOrderChanged();
  Activated(true);
}

void TCustomForm::Hide() {
  SetVisible(false);
}

void TCustomForm::Release() {
  // No deferred freeing is needed here: the form is hidden, and its owner frees it.
  Hide();
}

void TCustomForm::DoShow() {
  if (OnShow) OnShow(this);
}

void TCustomForm::DoHide() {
  if (OnHide) OnHide(this);
}

void TCustomForm::DoClose(TCloseAction& Action) {
  if (OnClose) OnClose(this, Action);
}

bool TCustomForm::CloseQuery() {
  bool can_close = true;
  if (OnCloseQuery) OnCloseQuery(this, can_close);
  return can_close;
}

void TCustomForm::Close() {
  if (form_state_.Contains(fsModal)) {
    modal_result_ = mrCancel;
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction action = caHide;
  DoClose(action);
  if (action == caNone) return;
  // For the main form every action but caNone ends the application, caMinimize included.
  if (Application != nullptr && Application->MainForm() == this) {
    Hide();
    Application->Terminate();
    return;
  }
  if (action == caMinimize)
    SetWindowState(wsMinimized);
  else
    Hide();
}

void TCustomForm::CloseModal() {
  // Starting from caNone makes a refusal by CloseQuery end like an OnClose that picks caNone: the
  // result goes back to mrNone and the modal loop carries on.
  TCloseAction action = caNone;
  if (CloseQuery()) {
    action = caHide;
    DoClose(action);
  }
  if (action == caNone) modal_result_ = mrNone;
}

int TCustomForm::ShowModal() {
  if (Visible() || !Enabled() || form_state_.Contains(fsModal))
    throw EInvalidOperation("Cannot make a visible window modal"_ansi);
  plat::Question question;
  question.kind = plat::DialogKind::ModalShow;
  question.caption = Name();
  // An empty answer means that the real message loop below runs.
  std::optional<plat::Answer> answer = plat::AskSeam(question);

  // The other windows refuse input while this one runs.
  std::vector<TCustomForm*> disabled;
  if (Screen != nullptr)
    for (int i = 0; i < Screen->FormCount(); ++i) {
      TCustomForm* f = Screen->Forms(i);
      // Windows that were already disabled are not recorded, so they stay disabled afterwards.
      if (f != this && f->Visible() && f->Enabled()) {
        f->SetEnabled(false);
        disabled.push_back(f);
      }
    }
  auto restore = [&] {
    // A form may have been destroyed during the loop, so each pointer is looked up in the screen's
    // list before it is used.
    for (TCustomForm* f : disabled)
      if (Screen != nullptr && Screen->IndexOfForm(f) >= 0) f->SetEnabled(true);
    form_state_.Exclude(fsModal);
  };
  // Taken before Show, which makes this form the active one.
  TCustomForm* previous_active = Screen != nullptr ? Screen->ActiveForm() : nullptr;
  form_state_.Include(fsModal);
  // Cleared before Show, not after it, so a result that OnShow sets ends the loop on its first
  // pass.
  modal_result_ = mrNone;
  try {
    Show();
    if (answer) {
      modal_result_ = answer->result != 0 ? answer->result : mrCancel;
      CloseModal();
      // A given answer has no loop to return to, so a refused close still ends, as mrCancel.
      if (modal_result_ == mrNone) modal_result_ = mrCancel;
    } else {
      Application->ModalStarted();
      while (true) {
        // Tested first: when the application is terminating, the form ends as cancelled without
        // asking CloseQuery.
        if (Application->Terminated()) {
          modal_result_ = mrCancel;
          break;
        }
        if (modal_result_ != mrNone) {
          CloseModal();
          if (modal_result_ != mrNone) break;
        }
        // A handler may have hidden the form without setting a result; waiting on would leave the
        // other windows disabled with nothing to close.
        if (!Visible()) {
          modal_result_ = mrCancel;
          break;
        }
        Application->HandleMessage();
      }
      Application->ModalFinished();
    }
    Hide();
  } catch (...) {
    Application->ModalFinished();
    restore();
    Hide();
    throw;
  }
  restore();
  if (previous_active != nullptr && previous_active != this && Screen != nullptr &&
      Screen->IndexOfForm(previous_active) >= 0 && previous_active->Visible())
    previous_active->Activated(true);
  return modal_result_;
}

void TCustomForm::SetActiveControl(TWinControl* Control) {
  if (Control == active_control_) return;
  // A control of another form is ignored without an error.
  if (Control != nullptr && (GetParentForm(Control) != this)) return;
  // While the form is hidden any of its controls is accepted; whether it can take the focus is
  // checked again on activation.
  if (Control != nullptr && Visible() && !Control->CanFocus())
    throw EInvalidOperation("Cannot focus a disabled or invisible window"_ansi);
  active_control_ = Control;
  if (Visible() && Control != nullptr) FocusControl(Control);
}

void TCustomForm::FocusControl(TWinControl* Control) {
  if (Control == this) Control = nullptr;
  active_control_ = Control;
  // Focusing the same control again only reclaims the window system's focus; no focus messages are
  // sent.
  if (Control == focused_control_) {
    if (Control != nullptr && Control->Backend()) Control->Backend()->TakeFocus();
    return;
  }
  TWinControl* old = focused_control_;
  // Updated before the messages go out, so a handler that asks the form during WM_KILLFOCUS
  // already sees the new control.
  focused_control_ = Control;
  if (old != nullptr) old->Perform(WM_KILLFOCUS, 0, 0);
  if (Control != nullptr) {
    if (Control->Backend()) Control->Backend()->TakeFocus();
    Control->Perform(WM_SETFOCUS, 0, 0);
  }
  TMessage m;
  m.Msg = CM_FOCUSCHANGED;
  m.LParam = reinterpret_cast<LPARAM>(Control);
  Broadcast(m);
}

void TCustomForm::ControlRemoving(TControl* Control) {
  // Walks up the parents, so removing a panel also releases a focus held by a control deep inside
  // it.
  auto inside = [&](TWinControl* c) {
    for (TControl* p = c; p != nullptr; p = p->Parent())
      if (p == Control) return true;
    return false;
  };
  if (active_control_ != nullptr && inside(active_control_)) active_control_ = nullptr;
  if (focused_control_ != nullptr && inside(focused_control_)) {
    // The leaving control gets no WM_KILLFOCUS; the remaining ones learn of the change from the
    // broadcast, whose LParam is left unset here.
    focused_control_ = nullptr;
    TMessage m;
    m.Msg = CM_FOCUSCHANGED;
    Broadcast(m);
  }
}

bool TCustomForm::Focused() const {
  return active_ && focused_control_ == nullptr;
}

bool TCustomForm::CanFocus() const {
  return Visible() && Enabled();
}

void TCustomForm::SetFocus() {
  if (!CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window"_ansi);
  // Activation may hand the focus back to a control, so moving it to the form itself has to come
  // second.
  Activated(true);
  FocusControl(nullptr);
}

void TCustomForm::Activated(bool Value) {
  if (Value == active_) return;
  if (Value) {
    if (Screen != nullptr) {
      TCustomForm* previous = Screen->ActiveForm();
      // The previous form must be deactivated first: it sets the active form to null, which would
      // otherwise wipe out the entry for this one.
      if (previous != nullptr && previous != this) previous->Activated(false);
      Screen->SetActiveForm(this);
    }
    active_ = true;
    form_state_.Include(fsActivated);
    // The focus comes back to the control that had it, or to the first that can take it.
    TWinControl* target = active_control_;
    if (target == nullptr || !target->CanFocus()) {
      target = nullptr;
      // SelectFirst leaves its argument alone when no control qualifies, so the null set above
      // then means the form itself has the focus.
      SelectFirst(target);
    }
    // Deactivation leaves this field set, so without the reset FocusControl would see an unchanged
    // control and skip WM_SETFOCUS.
    focused_control_ = nullptr;
    if (target != nullptr) FocusControl(target);
    if (OnActivate) OnActivate(this);
  } else {
    active_ = false;
    if (Screen != nullptr && Screen->ActiveForm() == this) Screen->SetActiveForm(nullptr);
    if (OnDeactivate) OnDeactivate(this);
  }
}

void TCustomForm::SelectFirst(TWinControl*& Target) {
  std::vector<TWinControl*> order;
  CollectTabOrder(this, order);
  for (TWinControl* c : order)
    if (c->TabStop() && c->CanFocus()) {
      Target = c;
      return;
    }
}

void TCustomForm::CollectTabOrder(TWinControl* Parent, std::vector<TWinControl*>& Order) {
  for (TWinControl* c : Parent->TabList()) {
    // A control comes before its own children, giving a depth-first order in which a panel's
    // contents follow it directly.
    Order.push_back(c);
    CollectTabOrder(c, Order);
  }
}

void TCustomForm::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
  std::vector<TWinControl*> order;
  CollectTabOrder(this, order);
  if (order.empty()) return;
  int n = static_cast<int>(order.size());
  // Stays -1 when CurControl is null or not in the list; the search then begins at the first
  // control going forward, or the last going back.
  int start = -1;
  for (int i = 0; i < n; ++i)
    if (order[static_cast<std::size_t>(i)] == CurControl) start = i;
  for (int step = 1; step <= n; ++step) {
    // The double modulo wraps both ways: with four controls, forward from 3 gives 4 % 4 = 0, and
    // back from 0 gives -1 + 4 = 3. The last step returns to CurControl itself.
    int i = start < 0 ? (GoForward ? step - 1 : n - step)
                      : ((start + (GoForward ? step : -step)) % n + n) % n;
    TWinControl* c = order[static_cast<std::size_t>(i)];
    if ((!CheckTabStop || c->TabStop()) && c->CanFocus()) {
      FocusControl(c);
      return;
    }
  }
}

void TCustomForm::KeyPress(char& Key) {
  TScrollingWinControl::KeyPress(Key);
}

void TCustomForm::KeyDown(WORD& Key, TShiftState Shift) {
  TScrollingWinControl::KeyDown(Key, Shift);
}

void TCustomForm::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_CLOSE:
      Close();
      return;
    case WM_GETMINMAXINFO:
      // Nothing limits the window by default beyond what the window manager keeps.
      return;
    case CM_DIALOGKEY: {
      WORD key = static_cast<WORD>(Message.WParam);
      if (key == VK_TAB) {
        TShiftState shift = plat::KeyboardShiftState();
        // Tab with Ctrl or Alt is not navigation and goes on to the base class.
        if (shift.Contains(ssCtrl) || shift.Contains(ssAlt)) break;
        SelectNext(focused_control_, !shift.Contains(ssShift), true);
        Message.Result = 1;
        return;
      }
      if (key == VK_RETURN || key == VK_ESCAPE) {
        Broadcast(Message);
        return;
      }
      break;
    }
    case CM_DIALOGCHAR:
      Broadcast(Message);
      return;
    default:
      break;
  }
  TScrollingWinControl::WndProc(Message);
}

void TCustomForm::Resize() {
  TScrollingWinControl::Resize();
}

void TCustomForm::Loaded() {
  TScrollingWinControl::Loaded();
}

void TCustomForm::DoCreate() {
  if (!OnCreate) return;
  try {
    OnCreate(this);
  } catch (Exception&) {
    if (Application != nullptr) Application->HandleException(this);
  }
}

void TCustomForm::UserClose() {
  // Sent as a message, not as a direct call to Close, so a derived WndProc can step in.
  Perform(WM_CLOSE, 0, 0);
}

TPoint TCustomForm::MinTrackSize() {
  MINMAXINFO info;
  // These defaults stand unless a WndProc override changes the structure through the pointer in
  // LParam.
  info.ptMinTrackSize = Point(112, 27);
  info.ptMaxTrackSize = Point(Screen != nullptr ? Screen->Width() : 4096,
                              Screen != nullptr ? Screen->Height() : 4096);
  info.ptMaxSize = info.ptMaxTrackSize;
  Perform(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  return info.ptMinTrackSize;
}

void TCustomForm::UserResized(int NewClientWidth, int NewClientHeight) {
  int w = NewClientWidth + (Width() - ClientWidth());
  int h = NewClientHeight + (Height() - ClientHeight());
  TPoint min = MinTrackSize();
  // The minimum applies to the outer size: with the classic sizeable frame a client width of 50
  // makes 58, which is raised to 112.
  SetBounds(Left(), Top(), std::max(w, static_cast<int>(min.x)),
            std::max(h, static_cast<int>(min.y)));
}
