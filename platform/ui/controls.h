// Controls: the base of everything placed in a window (TControl), controls with a window of
// their own that hold other controls and take the focus (TWinControl), and the two painting
// bases (TGraphicControl without a window, TCustomControl with one).
//
// Our objects hold all state (bounds, alignment, visibility, enabling, captions, colours,
// fonts, focus); the Qt backend realises a window and its controls when the window is shown
// or a handle is needed, and keeps the widgets in step. Geometry is ours: alignment places
// every control, the widgets never move themselves.
#pragma once

#include <memory>
#include <vector>

#include "platform/base/base.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/colors.h"
#include "platform/gdi/graphics_objects.h"
#include "platform/gdi/win_types.h"
#include "platform/ui/component.h"
#include "platform/ui/cursors.h"
#include "platform/ui/messages.h"

class TWinControl;
class TCustomForm;
class QWidget;  // realised widget; only the backend under platform/ uses it

namespace plat {
class ControlBackend;
}

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TTextLayout { tlTop, tlCenter, tlBottom };
enum TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
enum TShiftStateItem : int { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateItem>;
enum TMouseButton { mbLeft, mbRight, mbMiddle };
using TCaption = AnsiString;
using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;
constexpr TModalResult mrAll = 8;

using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;
using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;

// What a window is created with; a control adjusts it in CreateParams before its window is
// made, and the backend reads the style bits from it (an owner-drawn button, a tree without
// tool tips).
struct TCreateParams {
  AnsiString Caption;
  DWORD Style = 0;
  DWORD ExStyle = 0;
  int X = 0, Y = 0, Width = 0, Height = 0;
  HWND WndParent = nullptr;
  AnsiString WinClassName;
};

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;
  AnsiString ClassName() const override { return "TControl"; }

  TWinControl* Parent() const { return parent_; }
  // Moves the control into AParent's child list (nullptr takes it out); the parent realigns.
  virtual void SetParent(TWinControl* AParent);

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int Value) { SetBounds(Value, top_, width_, height_); }
  void SetTop(int Value) { SetBounds(left_, Value, width_, height_); }
  void SetWidth(int Value) { SetBounds(left_, top_, Value, height_); }
  void SetHeight(int Value) { SetBounds(left_, top_, width_, Value); }
  // Stores the bounds (relative to the parent's client area), tells the parent to realign and
  // fires Resize when the size changed.
  virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  TRect BoundsRect() const { return Bounds(left_, top_, width_, height_); }
  void SetBoundsRect(const TRect& R) { SetBounds(R.Left, R.Top, R.Width(), R.Height()); }

  // The client area: the control less its frame (a form's caption and borders, a bordered
  // panel's line, a scroll box's bars).
  virtual int ClientWidth() const;
  virtual int ClientHeight() const;
  void SetClientWidth(int Value);
  void SetClientHeight(int Value);
  TRect ClientRect() const { return Rect(0, 0, ClientWidth(), ClientHeight()); }
  // Where the client area's (0, 0) lies within the control's bounds.
  virtual TPoint ClientOrigin() const;
  // Screen coordinates of a client point and back (from the top-level window's position).
  TPoint ClientToScreen(const TPoint& P) const;
  TPoint ScreenToClient(const TPoint& P) const;

  TAlign Align() const { return align_; }
  void SetAlign(TAlign Value);

  bool Visible() const { return visible_; }
  virtual void SetVisible(bool Value);
  void Show();
  void Hide();
  // Visible here and in every parent up to a shown window.
  bool Showing() const;

  bool Enabled() const { return enabled_; }
  virtual void SetEnabled(bool Value);

  TColor Color() const { return color_; }
  void SetColor(TColor Value);
  bool ParentColor() const { return parent_color_; }
  void SetParentColor(bool Value);
  TFont* Font() const { return font_.get(); }
  void SetFont(TFont* Value) { font_->Assign(Value); }
  bool ParentFont() const { return parent_font_; }
  void SetParentFont(bool Value);

  // A screen cursor index (crDefault, crHandPoint, 1 for a cursor the program registered).
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor Value);

  const AnsiString& Hint() const { return hint_; }
  void SetHint(const AnsiString& Value);
  bool ShowHint() const { return show_hint_; }
  void SetShowHint(bool Value);
  bool ParentShowHint() const { return parent_show_hint_; }
  void SetParentShowHint(bool Value);

  // Caption and Text are one string, as in the class library.
  const AnsiString& Caption() const { return GetText(); }
  void SetCaption(const AnsiString& Value) { SetText(Value); }
  virtual const AnsiString& GetText() const { return text_; }
  const AnsiString& Text() const { return GetText(); }
  virtual void SetText(const AnsiString& Value);

  int HelpContext() const { return help_context_; }
  void SetHelpContext(int Value) { help_context_ = Value; }

  // Asks for a repaint later (the next time messages run).
  virtual void Invalidate();
  // Paints now.
  virtual void Repaint();
  void Refresh() { Repaint(); }
  virtual void Update();
  void BringToFront();
  void SendToBack();

  // Sends a message through the control's window procedure and returns its result.
  LRESULT Perform(UINT Msg, WPARAM WParam, LPARAM LParam);
  // The window procedure: every message goes through it. A descendant overrides it, handles
  // the messages it wants and passes the rest on to the inherited one.
  virtual void WndProc(TMessage& Message);
  // Where a message ends that no handler took: the native widget, if any, then handles the
  // input itself.
  virtual void DefaultHandler(TMessage& Message);

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TNotifyEvent OnResize;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;

  // Fires OnClick.
  virtual void Click();
  virtual void DblClick();

  // The control's palette for the backend; none by default.
  virtual HPALETTE GetPalette() { return nullptr; }

  // The window's frame width for one side, used by the client area and the backend.
  virtual int FrameWidth() const { return 0; }

  // Backend access (see platform/qt/qt_ui_backend.h). Not for program code.
  plat::ControlBackend* Backend() const { return backend_.get(); }
  void SetBackend(std::unique_ptr<plat::ControlBackend> Backend);

 protected:
  void Loaded() override;
  // Called after the size changed; fires OnResize.
  virtual void Resize();
  virtual void Changed() {}
  // Called when the font changes (also through ParentFont); the default sends CM_FONTCHANGED.
  void FontChanged(TObject* Sender);
  // The parent's font or colour changed: follow it while ParentFont / ParentColor is on.
  virtual void ParentFontChanged();
  virtual void ParentColorChanged();
  virtual void ParentShowHintChanged();
  void Destroying() override;

  // Mouse handling of the default window procedure; a click is a press and a release over the
  // control.
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseMove(TShiftState Shift, int X, int Y);

  void RequestAlign();
  // Stores bounds without realigning the parent (used by alignment itself).
  void UpdateBoundsRect(const TRect& R);

  bool mouse_pressed_ = false;

 private:
  friend class TWinControl;
  friend TWinControl* AsWinControl(TControl* Control);
  friend class TCustomForm;
  friend TCustomForm* GetParentForm(const TControl* Control);
  void DoSetBounds(int ALeft, int ATop, int AWidth, int AHeight, bool realign);

  // Set while the object is a TWinControl, and while it is a TCustomForm: the hot paths ask
  // these, not the type system.
  bool windowed_ = false;
  bool form_ = false;

  TWinControl* parent_ = nullptr;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  TAlign align_ = alNone;
  bool visible_ = true;
  bool enabled_ = true;
  TColor color_ = clWindow;
  bool parent_color_ = false;
  std::unique_ptr<TFont> font_;
  bool parent_font_ = true;
  bool font_from_parent_ = false;
  TCursor cursor_ = crDefault;
  AnsiString hint_;
  bool show_hint_ = false;
  bool parent_show_hint_ = true;
  AnsiString text_;
  int help_context_ = 0;
  std::unique_ptr<plat::ControlBackend> backend_;
};

class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* AOwner);
  ~TWinControl() override;
  AnsiString ClassName() const override { return "TWinControl"; }

  int ControlCount() const { return static_cast<int>(controls_.size()); }
  // Children in z-order, back to front; raises EListError out of range.
  TControl* Controls(int Index) const;
  void InsertControl(TControl* AControl);
  void RemoveControl(TControl* AControl);
  bool ContainsControl(TControl* Control) const;

  // The window handle, made on demand: making it realises this control's window and the
  // windows of its parents. Raises EInvalidOperation when a parent is missing for a child
  // control.
  HWND Handle();
  bool HandleAllocated() const { return handle_ != nullptr; }
  void HandleNeeded() { (void)Handle(); }
  // The control that a handle names, or nullptr.
  static TWinControl* FindControl(HWND Handle);
  // The style bits the window was created with and has now (GetWindowLongA / SetWindowLongA).
  DWORD WindowStyle() const { return style_; }
  void SetWindowStyle(DWORD Style);

  int TabOrder() const;
  void SetTabOrder(int Value);
  bool TabStop() const { return tab_stop_; }
  void SetTabStop(bool Value) { tab_stop_ = Value; }
  // The children that take part in tab order, in that order.
  std::vector<TWinControl*> TabList() const;

  bool Ctl3D() const { return ctl3d_; }
  void SetCtl3D(bool Value);

  // Has the keyboard focus now.
  virtual bool Focused() const;
  // Visible and enabled, and so are all its parents up to a shown form.
  virtual bool CanFocus() const;
  // Gives it the focus; raises EInvalidOperation "Cannot focus a disabled or invisible
  // window" when it cannot take it.
  virtual void SetFocus();

  // Alignment: places the aligned children over the client area in the order alTop,
  // alBottom, alLeft, alRight, alClient (each group sorted by its edge, ties in list order).
  void Realign();
  void DisableAlign();
  void EnableAlign();
  bool AlignDisabled() const;
  // The area that aligned children share: the client rectangle, less what a descendant keeps
  // for itself (a panel's bevels and border).
  virtual void AdjustClientRect(TRect& Rect) const;

  // Sends a message to every child (and their children), e.g. CM_FOCUSCHANGED.
  void Broadcast(TMessage& Message);

  // Runs the key-press chain of the focused control: a handler that sets Key to #0 swallows it.
  virtual void KeyPress(char& Key);
  virtual void KeyDown(WORD& Key, TShiftState Shift);
  virtual void KeyUp(WORD& Key, TShiftState Shift);

  TKeyPressEvent OnKeyPress;
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;

  void WndProc(TMessage& Message) override;
  int FrameWidth() const override;

  // Backend hook: a control that is realised as a native widget of its own (a page view)
  // returns it here, created with the given parent; the backend then keeps its geometry,
  // visibility, enabling and focus and routes its input through WndProc first. nullptr lets
  // the backend make the standard widget of the control's class. See
  // platform/qt/qt_ui_backend.h.
  virtual QWidget* CreateNativeWidget(QWidget* Parent);

  // Drops the realised window (it is made again on demand).
  void DestroyHandle();
  // Painting by the backend, for windows we draw (native widgets paint themselves): first the
  // frame outside the client area, origin at the control's top-left; then the client area,
  // origin at its top-left; then the graphic children over it.
  virtual void PaintNonClient(HDC DC);
  virtual void PaintWindow(HDC DC);
  // Typed characters are the control's text (an edit box): letters are then no accelerators.
  virtual bool WantsChars() const;

 protected:
  // The creation-parameters hook: fills the parameters the window is made with; a descendant
  // calls the inherited one and changes them in place (style bits such as BS_OWNERDRAW).
  virtual void AdjustWindowStyle(TCreateParams& Params);
  // Makes the window: fills the creation parameters through AdjustWindowStyle, takes their
  // style bits and has the backend realise the control. A descendant that needs the window
  // overrides it, calls the inherited one, then does its work.
  virtual void AfterHandleCreated();
  void Loaded() override;
  void ParentFontChanged() override;
  void ParentColorChanged() override;
  void ParentShowHintChanged() override;
  void Destroying() override;
  // Focus moved into or out of this control.
  virtual void DoEnter();
  virtual void DoExit();
  virtual void AlignControls(TControl* AControl, TRect& Rect);

 private:
  friend class TControl;
  friend class TCustomForm;
  void FixupTabList();
  void NotifyAlignChanged();

  std::vector<TControl*> controls_;
  std::vector<TWinControl*> tab_list_;
  int tab_request_ = -1;
  bool tab_stop_ = false;
  bool ctl3d_ = true;
  int align_disabled_ = 0;
  bool aligning_ = false;
  bool align_pending_ = false;
  HWND handle_ = nullptr;
  DWORD style_ = 0;
};

// A control without a window of its own, painted by its parent's backend onto the parent's
// surface.
class TGraphicControl : public TControl {
 public:
  explicit TGraphicControl(TComponent* AOwner);
  ~TGraphicControl() override;
  AnsiString ClassName() const override { return "TGraphicControl"; }
  // The canvas of the paint in progress (or a canvas over a scratch surface outside a paint).
  TCanvas* Canvas() const;
  // Paints the control; the backend calls it with the canvas attached to the surface and the
  // origin at the control's top-left.
  virtual void Paint() {}
  // Attaches Canvas to DC (origin at the control's top-left) and runs Paint.
  void PaintTo(HDC DC);

 private:
  // Made at first use: a strip holds many controls that are freed before they ever paint.
  mutable std::unique_ptr<TCanvas> canvas_;
};

// A control with a window of its own that paints itself through Canvas.
class TCustomControl : public TWinControl {
 public:
  explicit TCustomControl(TComponent* AOwner);
  ~TCustomControl() override;
  AnsiString ClassName() const override { return "TCustomControl"; }
  TCanvas* Canvas() const;
  virtual void Paint() {}
  // Attach Canvas to DC and run PaintFrame, and Paint.
  void PaintNonClient(HDC DC) override;
  void PaintWindow(HDC DC) override;

 protected:
  // The part outside the client area (a border line); the default draws nothing.
  virtual void PaintFrame() {}

 private:
  mutable std::unique_ptr<TCanvas> canvas_;  // made at first use, as for graphic controls
};

// The form that holds Control (walking up its parents), or nullptr.
TCustomForm* GetParentForm(const TControl* Control);
