// Forms: top-level windows. A form is created hidden; Show shows it modelessly, ShowModal runs
// a nested message loop until its ModalResult is set or it closes.
//
// Width and Height are the outer size (frame and caption included, as the class library
// counts them); ClientWidth and ClientHeight the inside, where the controls lie.
#pragma once

#include "platform/ui/scroll_box.h"

enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = TSet<TBorderIcon>;
enum TPosition {
  poDesigned,
  poDefault,
  poDefaultPosOnly,
  poDefaultSizeOnly,
  poScreenCenter,
  poDesktopCenter,
  poMainFormCenter,
  poOwnerFormCenter
};
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TFormStateItem { fsCreating, fsVisible, fsShowing, fsModal, fsCreatedMDIChild, fsActivated };
using TFormState = TSet<TFormStateItem>;

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

class TCustomForm : public TScrollingWinControl {
 public:
  explicit TCustomForm(TComponent* AOwner);
  ~TCustomForm() override;
  AnsiString ClassName() const override { return "TCustomForm"; }

  TBorderStyle BorderStyle() const { return border_style_; }
  void SetBorderStyle(TBorderStyle Value);
  TBorderIcons BorderIcons() const { return border_icons_; }
  void SetBorderIcons(TBorderIcons Value);
  TPosition Position() const { return position_; }
  void SetPosition(TPosition Value) { position_ = Value; }
  TFormStyle FormStyle() const { return form_style_; }
  void SetFormStyle(TFormStyle Value);
  TWindowState WindowState() const { return window_state_; }
  void SetWindowState(TWindowState Value);
  bool Scaled() const { return scaled_; }
  void SetScaled(bool Value) { scaled_ = Value; }
  bool KeyPreview() const { return key_preview_; }
  void SetKeyPreview(bool Value) { key_preview_ = Value; }
  TFormState FormState() const { return form_state_; }

  // The frame of the classic desktop: borders and caption, by BorderStyle.
  int FrameWidth() const override;
  int CaptionHeight() const;
  // The frame around the client area (left, top, right, bottom widths): the window system's
  // once it has told (WindowFrameChanged), until then the classic desktop's.
  TRect FrameExtents() const;
  int ClientWidth() const override;
  int ClientHeight() const override;
  TPoint ClientOrigin() const override;
  // The client size named by the program holds when the frame turns out to differ.
  void SetClientWidth(int Value);
  void SetClientHeight(int Value);
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  // Called by the backend with the frame that the window system (its window manager) draws.
  // The size the program gave last holds: the client size after ClientWidth or
  // ClientHeight, else the outer size.
  void WindowFrameChanged(const TRect& Extents);

  // Shows the form modelessly and brings it to the front; it becomes the active form.
  void Show();
  // Shows the form modally: the other windows are disabled until it closes; returns its
  // ModalResult. Raises EInvalidOperation "Cannot make a visible window modal" for a form
  // that is already shown, disabled or modal. A test can answer it through the interaction
  // seam (a question of kind ModalShow, caption the form's Name): the form is then shown,
  // OnShow runs, and it closes at once with the answer's result (0 counts as its close box).
  int ShowModal();
  // Asks OnCloseQuery, then OnClose with the action caHide; a modal form sets ModalResult to
  // mrCancel instead, and its loop closes it. Closing the main form ends the application.
  void Close();
  bool CloseQuery();
  void Hide();
  void Release();

  TModalResult ModalResult() const { return modal_result_; }
  void SetModalResult(TModalResult Value) { modal_result_ = Value; }

  // The control that has, or gets, the focus in this form.
  TWinControl* ActiveControl() const { return active_control_; }
  // Raises EInvalidOperation when the form is shown and the control cannot take the focus.
  void SetActiveControl(TWinControl* Control);
  // Moves the focus to Control (nullptr: the form itself), fires OnExit/OnEnter, and tells
  // every button of the form through CM_FOCUSCHANGED.
  void FocusControl(TWinControl* Control);
  // The control that has the focus while the form is active (nullptr: the form itself).
  TWinControl* FocusedControl() const { return focused_control_; }
  // Whether the form is the active window now.
  bool Active() const { return active_; }
  void SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop);

  bool Focused() const override;
  bool CanFocus() const override;
  void SetFocus() override;
  void SetVisible(bool Value) override;
  void SetEnabled(bool Value) override;

  void WndProc(TMessage& Message) override;
  void KeyPress(char& Key) override;
  void KeyDown(WORD& Key, TShiftState Shift) override;

  // Runs OnCreate; an error raised there goes to the application's default error report and
  // the form stays created. Called once by Application->CreateForm after the layout is read.
  void DoCreate();
  void BeforeDestruction() override;

  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;

  // Called by the backend: the user asked to close the window, the window was activated or
  // resized by the window manager.
  void UserClose();
  void Activated(bool Value);
  void UserResized(int NewClientWidth, int NewClientHeight);
  // A control leaves the form: the focus and ActiveControl let go of it.
  void ControlRemoving(TControl* Control);
  // The least outer size WM_GETMINMAXINFO gives (the window manager keeps the window at
  // least this big).
  TPoint MinTrackSize();

 protected:
  virtual void DoShow();
  virtual void DoHide();
  virtual void DoClose(TCloseAction& Action);
  void AdjustWindowStyle(TCreateParams& Params) override;
  void Resize() override;
  void Loaded() override;
  void PlaceOnScreen();

 private:
  friend class TApplication;
  friend class TWinControl;
  void CloseModal();
  void SelectFirst(TWinControl*& Target);
  static void CollectTabOrder(TWinControl* Parent, std::vector<TWinControl*>& Order);
  TBorderStyle border_style_ = bsSizeable;
  TBorderIcons border_icons_{biSystemMenu, biMinimize, biMaximize};
  TPosition position_ = poDesigned;
  TFormStyle form_style_ = fsNormal;
  TWindowState window_state_ = wsNormal;
  bool scaled_ = true;
  bool key_preview_ = false;
  TFormState form_state_;
  TModalResult modal_result_ = mrNone;
  TWinControl* active_control_ = nullptr;
  TWinControl* focused_control_ = nullptr;
  bool active_ = false;
  bool shown_once_ = false;
  bool destroy_fired_ = false;
  TRect frame_{};
  bool frame_known_ = false;
  bool keep_client_ = false;
  bool setting_client_ = false;
};

class TForm : public TCustomForm {
 public:
  explicit TForm(TComponent* AOwner) : TCustomForm(AOwner) {}
  AnsiString ClassName() const override { return "TForm"; }
};
