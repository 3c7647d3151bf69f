// Push buttons. A button is a window that takes the focus, clicks on a press and release over
// it, on space, on Enter while it is its form's active button, on Esc when it is the Cancel
// button, and on its accelerator letter (the letter after "&" in the caption).
//
// With the owner-drawn style (BS_OWNERDRAW in the creation parameters) the button does not
// draw itself: every drawing request is sent to it as CN_DRAWITEM, lParam pointing at a
// DRAWITEMSTRUCT whose hDC is set up over the button's surface, rcItem its client rectangle and
// itemState holding ODS_SELECTED while it is held down, ODS_FOCUS while it has the focus and
// ODS_DISABLED while it is disabled. An owner-drawn button takes WM_LBUTTONDBLCLK as a double
// click notification, not as a second press.
#pragma once

#include "platform/ui/controls.h"

class TButtonControl : public TWinControl {
 public:
  explicit TButtonControl(TComponent* AOwner);
  AnsiString ClassName() const override { return "TButtonControl"; }
};

class TButton : public TButtonControl {
 public:
  explicit TButton(TComponent* AOwner);
  AnsiString ClassName() const override { return "TButton"; }

  // Enter clicks it while no other button has the focus.
  bool Default() const { return default_; }
  void SetDefault(bool Value);
  // Esc clicks it.
  bool Cancel() const { return cancel_; }
  void SetCancel(bool Value) { cancel_ = Value; }
  TModalResult ModalResult() const { return modal_result_; }
  void SetModalResult(TModalResult Value) { modal_result_ = Value; }

  // Sets the parent form's ModalResult to the button's (a modal form then closes when it is not
  // 0), then fires OnClick.
  void Click() override;

  // Held down now (the mouse pressed on it and still over it, or space held).
  bool Pressed() const { return pressed_; }
  // The button's look as its form's active button: true when it has the focus, or when the
  // focused control is no button and this one is the Default. Called on every focus change in
  // the form; the standard button repaints with a dark frame.
  virtual void SetActiveLook(bool Value);
  bool Active() const { return active_; }

  void WndProc(TMessage& Message) override;
  void PaintWindow(HDC DC) override;

 protected:
  void AdjustWindowStyle(TCreateParams& Params) override;
  bool OwnerDrawn() const { return (WindowStyle() & BS_TYPEMASK) == BS_OWNERDRAW; }

 private:
  void SetPressed(bool Value);
  void PaintStandard(TCanvas* Canvas);
  bool default_ = false;
  bool cancel_ = false;
  TModalResult modal_result_ = mrNone;
  bool pressed_ = false;
  bool captured_ = false;
  bool key_pressed_ = false;
  bool active_ = false;
};

// The letter after the first single "&" in Caption matches Key (without regard to case).
bool IsAccel(char Key, const AnsiString& Caption);
