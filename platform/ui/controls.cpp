/*
 * Keeps a tree of controls in step with their native backends: a change to position, visibility,
 * color, font or hint is stored here first, then passed on to the backend, the parent's layout or
 * the children as needed. Many property changes and all input given to plat::DeliverInput() go
 * through the virtual WndProc(), which calls the overridable handlers that fire the events. A
 * window control frees the children in controls_, holds the focus order in tab_list_ and gets its
 * handle after its parent has one. Layout requests meet in TWinControl::Realign(), which waits
 * while the control or an ancestor is loading or has alignment disabled. Controls without a window
 * borrow their parent's backend to repaint.
 */
#include "platform/ui/controls.h"

#include <algorithm>
#include <iterator>
#include <unordered_set>

#include "platform/gdi/draw.h"
#include "platform/ui/backend.h"
#include "platform/ui/forms.h"
#include "platform/ui/scroll_box.h"

namespace {

// Window controls that have a handle now. AfterHandleCreated() adds to the set and DestroyHandle()
// takes out, so FindControl() can test a handle without reading the memory behind it.
std::unordered_set<TWinControl*>& LiveHandles() {
  static std::unordered_set<TWinControl*> handles;
  return handles;
}

// The message that DeliverInput is delivering, and whether it reached a default handler (a
// message sent on the way, such as CM_DIALOGKEY, is another record and does not count).
const TMessage* g_delivering = nullptr;
bool g_default_reached = false;

// Translates the key mask of a mouse message. Alt is not looked at, so a mouse event's shift state
// says nothing about it.
TShiftState KeysToShift(WPARAM keys) {
  TShiftState s;
  if (keys & MK_SHIFT) s.Include(ssShift);
  if (keys & MK_CONTROL) s.Include(ssCtrl);
  if (keys & MK_LBUTTON) s.Include(ssLeft);
  if (keys & MK_RBUTTON) s.Include(ssRight);
  if (keys & MK_MBUTTON) s.Include(ssMiddle);
  return s;
}

}  // namespace

namespace plat {

// One disabled ancestor is enough to refuse input for everything below it. A null control skips
// the loop and is refused by the last line.
bool InputAllowed(const TControl* control) {
  for (const TControl* c = control; c != nullptr; c = c->Parent())
    if (!c->Enabled()) return false;
  return control != nullptr;
}

// Returns true when the native widget should not act on the message: either input is refused, or
// WndProc() finished without reaching DefaultHandler(). The previous message and flag are kept in
// locals because a handler may cause another delivery before this one ends; the inner result must
// not replace the outer one.
bool DeliverInput(TControl* control, TMessage& message) {
  if (!InputAllowed(control)) return true;  // refused: nobody sees it, the widget neither
  const TMessage* saved_message = g_delivering;
  bool saved = g_default_reached;
  g_delivering = &message;
  g_default_reached = false;
  control->WndProc(message);
  bool handled = !g_default_reached;
  g_delivering = saved_message;
  g_default_reached = saved;
  return handled;
}

}  // namespace plat

// The control as a window control, or nullptr: what dynamic_cast answers, without its cost
// on paths that run for every control of a rebuilt strip.
TWinControl* AsWinControl(TControl* Control) {
  // The static_cast is valid only while windowed_ is true. TWinControl's constructor sets the flag
  // and its destructor clears it, so during TControl's own construction and destruction the answer
  // is nullptr.
  return Control != nullptr && Control->windowed_ ? static_cast<TWinControl*>(Control) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// TControl

TControl::TControl(TComponent* AOwner) : TComponent(AOwner), font_(std::make_unique<TFont>()) {
  // Edits made directly on the font object come back through this callback, so they reach the
  // backend and end the link to the parent's font just as a setter would.
  font_->OnChange = [this](TObject* Sender) { FontChanged(Sender); };
}

// A control without a window leaves its parent here. A window control has already left in
// ~TWinControl(), so parent_ is null by now and the removal does not run twice.
TControl::~TControl() {
  Destroying();
  if (parent_ != nullptr) parent_->RemoveControl(this);
}

void TControl::Destroying() {
  TComponent::Destroying();
}

// The control owns its backend; the one held before is destroyed by the assignment, and nullptr
// just drops it.
void TControl::SetBackend(std::unique_ptr<plat::ControlBackend> Backend) {
  backend_ = std::move(Backend);
}

// Leaving the old parent destroys a window control's handle, and InsertControl() has it made again
// if the new parent has one. A null AParent leaves the control without a parent.
void TControl::SetParent(TWinControl* AParent) {
  if (AParent == parent_) return;
  if (AParent == this) throw EInvalidOperation("A control cannot have itself as its parent"_ansi);
  if (parent_ != nullptr) parent_->RemoveControl(this);
  if (AParent != nullptr) AParent->InsertControl(this);
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  DoSetBounds(ALeft, ATop, AWidth, AHeight, true);
}

// Used by AlignControls() to place a child. It does not ask the parent to align again, as
// SetBounds() does, because the parent is the one doing the placing.
void TControl::UpdateBoundsRect(const TRect& R) {
  DoSetBounds(R.Left, R.Top, R.Width(), R.Height(), false);
}

// Common path for all bounds changes. Negative sizes become 0 before the comparison, so asking for
// width -5 on a control of width 0 counts as no change. The early return for equal bounds also
// stops layout passes from setting off further work.
void TControl::DoSetBounds(int ALeft, int ATop, int AWidth, int AHeight, bool realign) {
  if (AWidth < 0) AWidth = 0;
  if (AHeight < 0) AHeight = 0;
  if (ALeft == left_ && ATop == top_ && AWidth == width_ && AHeight == height_) return;
  // Must be worked out before the fields are overwritten below.
  bool resized = AWidth != width_ || AHeight != height_;
  // A graphic control repaints the area it leaves and the one it takes.
  if (parent_ != nullptr && AsWinControl(this) == nullptr) Invalidate();
  left_ = ALeft;
  top_ = ATop;
  width_ = AWidth;
  height_ = AHeight;
  // Called after the fields are stored, so the backend can read the new bounds from the control.
  if (backend_) backend_->BoundsChanged();
  if (parent_ != nullptr && AsWinControl(this) == nullptr) Invalidate();
  // A plain move leaves the children's layout alone, since they are placed relative to the client
  // area. OnResize is held back while loading.
  if (resized) {
    if (auto* self = AsWinControl(this)) self->Realign();
    if (!ComponentState().Contains(csLoading)) Resize();
  }
  if (realign && parent_ != nullptr) parent_->NotifyAlignChanged();
}

// The frame is taken off both sides and the result never drops below 0: width 100 with a frame of
// 2 gives 96, width 3 gives 0.
int TControl::ClientWidth() const {
  return std::max(0, width_ - 2 * FrameWidth());
}
int TControl::ClientHeight() const {
  return std::max(0, height_ - 2 * FrameWidth());
}

// Adds the present difference between outer and client width. With width 100 and a frame of 2 the
// difference is 4, so asking for 50 sets the width to 54.
void TControl::SetClientWidth(int Value) {
  SetWidth(Value + (width_ - ClientWidth()));
}
void TControl::SetClientHeight(int Value) {
  SetHeight(Value + (height_ - ClientHeight()));
}

TPoint TControl::ClientOrigin() const {
  return Point(FrameWidth(), FrameWidth());
}

// Climbs to the top of the tree, adding each control's frame and position; the topmost control's
// position counts as its place on the screen. A scrolling parent's offset is subtracted because
// children keep unscrolled positions: a frameless control at (10, 20) in a box scrolled by (0, 30)
// maps (0, 0) to (10, -10) in the box's client area.
TPoint TControl::ClientToScreen(const TPoint& P) const {
  TPoint r = P;
  const TControl* c = this;
  while (c != nullptr) {
    TPoint o = c->ClientOrigin();
    r.x += o.x + c->left_;
    r.y += o.y + c->top_;
    const TWinControl* p = c->parent_;
    if (auto* box = dynamic_cast<const TScrollingWinControl*>(p)) {
      TPoint off = box->ScrollOffset();
      r.x -= off.x;
      r.y -= off.y;
    }
    c = p;
  }
  return r;
}

// The climb in ClientToScreen() only shifts points, so taking away the screen position of the
// client origin reverses it.
TPoint TControl::ScreenToClient(const TPoint& P) const {
  TPoint origin = ClientToScreen(Point(0, 0));
  return Point(P.x - origin.x, P.y - origin.y);
}

// The parent is told even when the new value is alNone, since the siblings may then take the space
// this control gives up.
void TControl::SetAlign(TAlign Value) {
  if (Value == align_) return;
  align_ = Value;
  if (parent_ != nullptr) parent_->NotifyAlignChanged();
}

// The area is invalidated both before and after the flag changes, so hiding erases the control and
// showing paints it. The parent aligns last because AlignControls() leaves out hidden children.
void TControl::SetVisible(bool Value) {
  if (Value == visible_) return;
  if (parent_ != nullptr && AsWinControl(this) == nullptr) Invalidate();
  visible_ = Value;
  Perform(CM_VISIBLECHANGED, Value ? 1 : 0, 0);
  if (backend_) backend_->VisibleChanged();
  if (parent_ != nullptr && AsWinControl(this) == nullptr) Invalidate();
  if (parent_ != nullptr) parent_->NotifyAlignChanged();
}

void TControl::Show() {
  if (parent_ != nullptr) {
    // Showing a control inside a hidden window does not show the window.
  }
  SetVisible(true);
}

void TControl::Hide() {
  SetVisible(false);
}

// True only if the control and all its ancestors are visible and the top of the tree is a visible
// form; a tree not yet placed on a form is not showing.
bool TControl::Showing() const {
  for (const TControl* c = this; c != nullptr; c = c->parent_)
    if (!c->visible_) return false;
  const TCustomForm* form = GetParentForm(this);
  return form != nullptr && form->Visible();
}

void TControl::SetEnabled(bool Value) {
  if (Value == enabled_) return;
  enabled_ = Value;
  Perform(CM_ENABLEDCHANGED, 0, 0);
}

// Setting the color it already has still matters while the color comes from the parent: the call
// then turns the value into the control's own and ends the link.
void TControl::SetColor(TColor Value) {
  if (Value == color_ && !parent_color_) return;
  color_ = Value;
  parent_color_ = false;
  Perform(CM_COLORCHANGED, 0, 0);
}

// Without a parent only the flag is stored; InsertControl() fetches the color once there is one.
void TControl::SetParentColor(bool Value) {
  if (Value == parent_color_) return;
  parent_color_ = Value;
  if (Value && parent_ != nullptr) ParentColorChanged();
}

// Writes color_ directly because SetColor() would clear parent_color_.
void TControl::ParentColorChanged() {
  if (!parent_color_ || parent_ == nullptr) return;
  color_ = parent_->Color();
  Perform(CM_COLORCHANGED, 0, 0);
  // Restores the link in case a handler of the message above went through SetColor(), which clears
  // it.
  parent_color_ = true;
}

void TControl::SetParentFont(bool Value) {
  if (Value == parent_font_) return;
  parent_font_ = Value;
  if (Value && parent_ != nullptr) ParentFontChanged();
}

// Called for any change of the font. One that does not come from ParentFontChanged() makes the
// font the control's own, so later changes of the parent's font pass it by.
void TControl::FontChanged(TObject*) {
  if (!font_from_parent_) parent_font_ = false;
  Perform(CM_FONTCHANGED, 0, 0);
}

void TControl::ParentFontChanged() {
  if (!parent_font_ || parent_ == nullptr) return;
  // The flag is up during Assign() so that the change it reports is not taken for a font set on
  // this control, which would clear parent_font_.
  font_from_parent_ = true;
  font_->Assign(parent_->Font());
  font_from_parent_ = false;
}

void TControl::SetCursor(TCursor Value) {
  if (Value == cursor_) return;
  cursor_ = Value;
  Perform(CM_CURSORCHANGED, 0, 0);
}

void TControl::SetHint(const AnsiString& Value) {
  if (Value == hint_) return;
  hint_ = Value;
  if (backend_) backend_->HintChanged();
}

// An explicit value ends the link to the parent. The children are told even if the value is the
// same, and those still linked copy it.
void TControl::SetShowHint(bool Value) {
  show_hint_ = Value;
  parent_show_hint_ = false;
  if (backend_) backend_->HintChanged();
  if (auto* self = AsWinControl(this))
    for (int i = 0; i < self->ControlCount(); ++i) self->Controls(i)->ParentShowHintChanged();
}

void TControl::SetParentShowHint(bool Value) {
  if (Value == parent_show_hint_) return;
  parent_show_hint_ = Value;
  if (Value) ParentShowHintChanged();
}

// The backend is told even when nothing is copied, so this also serves as a plain refresh after a
// change of parent.
void TControl::ParentShowHintChanged() {
  if (parent_show_hint_ && parent_ != nullptr) show_hint_ = parent_->ShowHint();
  if (backend_) backend_->HintChanged();
}

void TControl::SetText(const AnsiString& Value) {
  if (Value == text_) return;
  text_ = Value;
  Perform(CM_TEXTCHANGED, 0, 0);
}

// A window control without a backend has nothing on screen, so the call does nothing. A control
// without a window invalidates its parent's whole surface.
void TControl::Invalidate() {
  if (backend_) {
    backend_->Invalidate();
    return;
  }
  // A control without a window of its own is painted by its parent.
  if (parent_ != nullptr && AsWinControl(this) == nullptr && parent_->Backend())
    parent_->Backend()->Invalidate();
}

void TControl::Repaint() {
  if (backend_) {
    backend_->Repaint();
    return;
  }
  if (parent_ != nullptr && AsWinControl(this) == nullptr && parent_->Backend())
    parent_->Backend()->Repaint();
}

void TControl::Update() {
  Repaint();
}

// The end of controls_ is the front. The erase relies on a rule kept by InsertControl() and
// RemoveControl(): a control with a parent is in that parent's list. The order also decides ties
// in AlignControls().
void TControl::BringToFront() {
  if (parent_ == nullptr) return;
  auto& list = parent_->controls_;
  list.erase(std::find(list.begin(), list.end(), this));
  list.push_back(this);
  if (backend_) backend_->ZOrderChanged();
  Invalidate();
}

void TControl::SendToBack() {
  if (parent_ == nullptr) return;
  auto& list = parent_->controls_;
  list.erase(std::find(list.begin(), list.end(), this));
  list.insert(list.begin(), this);
  if (backend_) backend_->ZOrderChanged();
  Invalidate();
}

// Calls WndProc() directly and returns when it is done, without the check for disabled controls.
// The message is a fresh record, so its reaching DefaultHandler() does not mark the input being
// delivered as unhandled.
LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
  TMessage m;
  m.Msg = Msg;
  m.WParam = WParam;
  m.LParam = LParam;
  WndProc(m);
  return m.Result;
}

// Mouse messages fire the handler first and then go to DefaultHandler(), so the native widget
// still gets them. The CM_ changes arrive after the setter has stored the new value; they bring
// the backend up to date and stop here.
void TControl::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
      TMouseButton b = Message.Msg == WM_LBUTTONDOWN   ? mbLeft
                       : Message.Msg == WM_RBUTTONDOWN ? mbRight
                                                       : mbMiddle;
      if (b == mbLeft) mouse_pressed_ = true;
      MouseDown(b, KeysToShift(Message.WParam), GET_X_LPARAM(Message.LParam),
                GET_Y_LPARAM(Message.LParam));
      DefaultHandler(Message);
      return;
    }
    // mouse_pressed_ is not set here, so the release that follows a double click does not fire a
    // second Click(). The order of events is down, click, up, double click, down, up.
    case WM_LBUTTONDBLCLK: {
      DblClick();
      TShiftState s = KeysToShift(Message.WParam);
      s.Include(ssDouble);
      MouseDown(mbLeft, s, GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
      DefaultHandler(Message);
      return;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
      int x = GET_X_LPARAM(Message.LParam), y = GET_Y_LPARAM(Message.LParam);
      TMouseButton b = Message.Msg == WM_LBUTTONUP   ? mbLeft
                       : Message.Msg == WM_RBUTTONUP ? mbRight
                                                     : mbMiddle;
      // A click needs a left press on this control and a release inside its client area; the right
      // and bottom edges are outside, so x = 50 misses a client width of 50. The flag is cleared
      // before Click(), so it is already down if the handler causes more input. Click() comes
      // before MouseUp().
      if (b == mbLeft && mouse_pressed_) {
        mouse_pressed_ = false;
        TRect r = ClientRect();
        if (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom) Click();
      }
      MouseUp(b, KeysToShift(Message.WParam), x, y);
      DefaultHandler(Message);
      return;
    }
    case WM_MOUSEMOVE:
      MouseMove(KeysToShift(Message.WParam), GET_X_LPARAM(Message.LParam),
                GET_Y_LPARAM(Message.LParam));
      DefaultHandler(Message);
      return;
    case WM_MOUSEWHEEL: {
      // The wheel belongs to the form: a control hands it on to its form, as the class library
      // does; the form's own handler, if any, takes it.
      TCustomForm* form = GetParentForm(this);
      // The same record is passed on, so if the form leaves it to its default handler,
      // DeliverInput() still sees it as unhandled. The comparison keeps a form from calling itself
      // without end.
      if (form != nullptr && form != static_cast<TControl*>(this)) {
        form->WndProc(Message);
        return;
      }
      DefaultHandler(Message);
      return;
    }
    case CM_ENABLEDCHANGED:
      if (backend_) backend_->EnabledChanged();
      Invalidate();
      return;
    case CM_FONTCHANGED:
      if (backend_) backend_->FontChanged();
      Invalidate();
      return;
    case CM_COLORCHANGED:
      if (backend_) backend_->ColorChanged();
      Invalidate();
      return;
    case CM_TEXTCHANGED:
      if (backend_) backend_->TextChanged();
      Invalidate();
      return;
    case CM_CURSORCHANGED:
      if (backend_) backend_->CursorChanged();
      return;
    case CM_PARENTFONTCHANGED:
      ParentFontChanged();
      return;
    case CM_PARENTCOLORCHANGED:
      ParentColorChanged();
      return;
    case CM_PARENTSHOWHINTCHANGED:
      ParentShowHintChanged();
      return;
    default:
      DefaultHandler(Message);
  }
}

// Compares addresses, not contents, so a nested message of the same kind is not mistaken for the
// one being delivered.
void TControl::DefaultHandler(TMessage& Message) {
  if (&Message == g_delivering) g_default_reached = true;
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) {
  if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

// Takes the parent's font and color again, as they may have changed since this control was
// inserted, then has the parent place it with its final bounds and alignment.
void TControl::Loaded() {
  TComponent::Loaded();
  if (parent_ != nullptr) {
    if (parent_font_) ParentFontChanged();
    if (parent_color_) ParentColorChanged();
    parent_->NotifyAlignChanged();
  }
}

void TControl::Resize() {
  if (OnResize) OnResize(this);
}

void TControl::RequestAlign() {
  if (parent_ != nullptr) parent_->NotifyAlignChanged();
}

// ---------------------------------------------------------------------------------------------
// TWinControl

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {
  // From here on AsWinControl() recognizes the object.
  windowed_ = true;
}

TWinControl::~TWinControl() {
  Destroying();
  // Leave the parent while this is still a window control, so its tab list lets go too.
  if (parent_ != nullptr) parent_->RemoveControl(this);
  // A window takes its child controls with it, whoever owns them.
  while (!controls_.empty()) {
    TControl* c = controls_.back();
    RemoveControl(c);
    c->BeforeDestruction();
    delete c;
  }
  // With a parent, RemoveControl() has already done this; the call is for a control at the top of
  // a tree.
  DestroyHandle();
  windowed_ = false;  // what is left is a TControl
}

void TWinControl::Destroying() {
  TControl::Destroying();
}

TControl* TWinControl::Controls(int Index) const {
  if (Index < 0 || Index >= ControlCount())
    throw EListError(Format("List index out of bounds (%d)", Index));
  return controls_[static_cast<std::size_t>(Index)];
}

// Expects AControl to have left its former parent, which SetParent() sees to. Null and a control
// that is already a child are ignored. A new child goes to the front and to the end of the tab
// order.
void TWinControl::InsertControl(TControl* AControl) {
  if (AControl == nullptr || AControl->parent_ == this) return;
  // Climbing from here to the top catches an attempt to put a control inside its own descendant,
  // which would make every walk along the parents endless.
  for (TWinControl* p = this; p != nullptr; p = p->parent_)
    if (p == AControl) throw EInvalidOperation("A control cannot be its own parent"_ansi);
  controls_.push_back(AControl);
  AControl->parent_ = this;
  if (auto* win = AsWinControl(AControl)) tab_list_.push_back(win);
  // Inherited font, color and hint setting are taken before the window is made, so the backend
  // starts with the final values.
  AControl->ParentFontChanged();
  AControl->ParentColorChanged();
  AControl->ParentShowHintChanged();
  if (auto* win = AsWinControl(AControl)) {
    // If this control has no handle yet, the child waits; AfterHandleCreated() makes both later.
    if (HandleAllocated()) win->HandleNeeded();
  } else {
    AControl->Invalidate();
  }
  if (Backend()) Backend()->ChildAdded(AControl);
  NotifyAlignChanged();
}

void TWinControl::RemoveControl(TControl* AControl) {
  // Both lists are searched from the back: children usually go last first (a window freeing
  // its children, a strip rebuilt), which keeps each removal constant.
  auto it = std::find(controls_.rbegin(), controls_.rend(), AControl);
  // Not a child of this control: nothing is changed and nobody is told.
  if (it == controls_.rend()) return;
  // The form is told, and the area invalidated, while the child still has its parent; Invalidate()
  // on a control without a window needs parent_ to find a backend.
  if (TCustomForm* form = GetParentForm(this)) form->ControlRemoving(AControl);
  if (AsWinControl(AControl) == nullptr) AControl->Invalidate();
  // A reverse iterator's base() points one past its element, hence the step first. With three
  // children and a match on the last, it.base() is end() and std::next(it).base() is index 2.
  controls_.erase(std::next(it).base());
  if (auto* win = AsWinControl(AControl)) {
    auto tab = std::find(tab_list_.rbegin(), tab_list_.rend(), win);
    if (tab != tab_list_.rend()) tab_list_.erase(std::next(tab).base());
    // Its window goes with it; it is made again under a new parent.
    win->DestroyHandle();
  }
  AControl->parent_ = nullptr;
  NotifyAlignChanged();
}

bool TWinControl::ContainsControl(TControl* Control) const {
  for (TControl* c = Control; c != nullptr; c = c->Parent())
    if (c == this) return true;
  return false;
}

// Makes the handle on first use, parents first. Only a form may lack a parent; any other control
// raises EInvalidOperation.
HWND TWinControl::Handle() {
  if (handle_ == nullptr) {
    if (parent_ != nullptr) {
      parent_->HandleNeeded();
      if (handle_ != nullptr) return handle_;  // the parent made ours with its own
    } else if (dynamic_cast<TCustomForm*>(this) == nullptr) {
      throw EInvalidOperation(Format("Control '%s' has no parent window", Name().c_str()));
    }
    // Reached when the parent already had its handle, or for a form at the top of its tree.
    AfterHandleCreated();
  }
  return handle_;
}

// The handle is only compared with the live ones and not followed, so a stale, foreign or null
// handle gives nullptr.
TWinControl* TWinControl::FindControl(HWND Handle) {
  auto* c = reinterpret_cast<TWinControl*>(Handle);
  return LiveHandles().count(c) != 0 ? c : nullptr;
}

void TWinControl::SetWindowStyle(DWORD Style) {
  if (Style == style_) return;
  style_ = Style;
  if (Backend()) Backend()->StyleChanged();
  Invalidate();
}

void TWinControl::AdjustWindowStyle(TCreateParams& Params) {
  Params.Caption = Text();
  Params.Style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  if (Visible()) Params.Style |= WS_VISIBLE;
  if (!Enabled()) Params.Style |= WS_DISABLED;
  if (tab_stop_) Params.Style |= WS_TABSTOP;
  Params.X = Left();
  Params.Y = Top();
  Params.Width = Width();
  Params.Height = Height();
  // Reads the parent's field and not Handle(), which would make a window as a side effect;
  // Handle() has seen to the parent beforehand.
  Params.WndParent = parent_ != nullptr ? parent_->handle_ : nullptr;
  Params.WinClassName = ClassName();
}

void TWinControl::AfterHandleCreated() {
  if (handle_ != nullptr) return;
  TCreateParams params;
  AdjustWindowStyle(params);
  // The style starts again from AdjustWindowStyle() each time a handle is made.
  style_ = params.Style;
  // The handle is the control's own address, which is what lets FindControl() turn it back. It is
  // stored before the backend is created, so code run from there already finds the control with a
  // handle.
  handle_ = reinterpret_cast<HWND>(this);
  LiveHandles().insert(this);
  SetBackend(plat::CreateControlBackend(this));
  // A separate step after SetBackend(), so that Backend() already answers while the backend
  // attaches.
  if (Backend()) Backend()->Attached();
  // Children get their windows with their parent's.
  for (TControl* c : std::vector<TControl*>(controls_))
    if (auto* win = AsWinControl(c)) win->HandleNeeded();
}

// Children's windows go before their parent's. The children stay in controls_, so a later
// AfterHandleCreated() brings their windows back.
void TWinControl::DestroyHandle() {
  if (handle_ == nullptr) return;
  for (TControl* c : controls_)
    if (auto* win = AsWinControl(c)) win->DestroyHandle();
  SetBackend(nullptr);
  LiveHandles().erase(this);
  handle_ = nullptr;
}

void TWinControl::PaintNonClient(HDC) {}
void TWinControl::PaintWindow(HDC) {}

QWidget* TWinControl::CreateNativeWidget(QWidget*) {
  return nullptr;
}

int TWinControl::TabOrder() const {
  if (parent_ == nullptr) return -1;
  auto& list = parent_->tab_list_;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// The wish is stored first because a place cannot be settled while siblings are still missing: 3
// would be cut to 1 beside a single sibling. While loading or with alignment disabled, the list is
// sorted by wishes instead.
void TWinControl::SetTabOrder(int Value) {
  tab_request_ = Value;
  if (parent_ == nullptr) return;
  if (ComponentState().Contains(csLoading) || parent_->AlignDisabled()) {
    parent_->FixupTabList();
    return;
  }
  auto& list = parent_->tab_list_;
  // The control is taken out before the range is checked, so Value counts places among the others.
  // In A, B, C, moving C to 0 gives C, A, B; a negative or too large value means last.
  list.erase(std::find(list.begin(), list.end(), this));
  int count = static_cast<int>(list.size());
  if (Value < 0 || Value > count) Value = count;
  list.insert(list.begin() + Value, this);
  // Wishes are brought in line with actual places, so a later FixupTabList() does not undo the
  // move.
  for (std::size_t i = 0; i < list.size(); ++i) list[i]->tab_request_ = static_cast<int>(i);
}

void TWinControl::FixupTabList() {
  // Layouts give each control its place; those read without one keep theirs, after the others.
  std::stable_sort(tab_list_.begin(), tab_list_.end(), [](TWinControl* a, TWinControl* b) {
    // No request sorts as a very large number, which puts it last; the stable sort keeps such
    // controls in their order of insertion.
    int ka = a->tab_request_ < 0 ? 1 << 30 : a->tab_request_;
    int kb = b->tab_request_ < 0 ? 1 << 30 : b->tab_request_;
    return ka < kb;
  });
}

std::vector<TWinControl*> TWinControl::TabList() const {
  return tab_list_;
}

void TWinControl::SetCtl3D(bool Value) {
  if (Value == ctl3d_) return;
  ctl3d_ = Value;
  if (Backend()) Backend()->StyleChanged();
  NotifyAlignChanged();
  Realign();
  Invalidate();
}

// The form remembers its focused control while inactive, so the form must be active as well.
bool TWinControl::Focused() const {
  const TCustomForm* form = GetParentForm(this);
  return form != nullptr && form->Active() && form->focused_control_ == this;
}

bool TWinControl::CanFocus() const {
  const TCustomForm* form = GetParentForm(this);
  if (form == nullptr) return false;
  for (const TControl* c = this; c != nullptr; c = c->Parent()) {
    if (!c->Visible() || !c->Enabled()) return false;
    if (c == form) break;
  }
  return true;
}

// Without a form the call does nothing; with one, a hidden or disabled control or ancestor raises
// EInvalidOperation.
void TWinControl::SetFocus() {
  TCustomForm* form = GetParentForm(this);
  if (form == nullptr) return;
  if (!CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window"_ansi);
  form->FocusControl(this);
}

// A lock or loading state on any ancestor holds back the whole branch, so a form being loaded is
// not laid out piece by piece.
bool TWinControl::AlignDisabled() const {
  for (const TWinControl* p = this; p != nullptr; p = p->parent_)
    if (p->align_disabled_ > 0 || p->ComponentState().Contains(csLoading)) return true;
  return false;
}

void TWinControl::DisableAlign() {
  ++align_disabled_;
}

// Calls nest: only the one that brings the count to 0 aligns, and only if no ancestor still holds
// a lock. Extra calls leave the count at 0.
void TWinControl::EnableAlign() {
  if (align_disabled_ > 0) --align_disabled_;
  if (align_disabled_ == 0 && !AlignDisabled()) Realign();
}

// Requests that arrive during this control's own layout are dropped, such as from a child's
// OnResize that moves a sibling. Realign() would note them as pending instead.
void TWinControl::NotifyAlignChanged() {
  if (aligning_) return;
  Realign();
}

void TWinControl::Realign() {
  // The request is remembered in align_pending_; the parent's next Realign() picks it up in the
  // loop at its end.
  if (AlignDisabled() || aligning_) {
    align_pending_ = true;
    return;
  }
  align_pending_ = false;
  aligning_ = true;
  try {
    TRect rect = ClientRect();
    AdjustClientRect(rect);
    AlignControls(nullptr, rect);
  } catch (...) {
    // Without this reset an exception from a handler would leave the flag up, and every later
    // layout request would be ignored.
    aligning_ = false;
    throw;
  }
  aligning_ = false;
  // Children whose own alignment waited (their parent was loading) catch up now.
  for (TControl* c : std::vector<TControl*>(controls_))
    if (auto* win = AsWinControl(c); win && win->align_pending_) win->Realign();
}

void TWinControl::AdjustClientRect(TRect&) const {}

// Each group cuts its strip off Rect and the next gets what is left. In 200 by 100, a top control
// 20 high and a left one 50 wide leave the client control 150 by 80 at (50, 20). All alClient
// children get the same rectangle; hidden children and other alignments are not moved.
void TWinControl::AlignControls(TControl*, TRect& Rect) {
  static constexpr TAlign kOrder[] = {alTop, alBottom, alLeft, alRight, alClient};
  for (TAlign align : kOrder) {
    std::vector<TControl*> list;
    for (TControl* c : controls_)
      if (c->Visible() && c->Align() == align) list.push_back(c);
    // Sorts by present position, so controls on one side keep their order, the outermost first.
    // Far edges are negated: bottoms at 100 and 80 give -100 and -80, so the one at 100 is placed
    // first and stays lowest.
    auto key = [align](const TControl* c) {
      switch (align) {
        case alTop:
          return c->Top();
        case alBottom:
          return -(c->Top() + c->Height());
        case alLeft:
          return c->Left();
        case alRight:
          return -(c->Left() + c->Width());
        default:
          return 0;
      }
    };
    std::stable_sort(list.begin(), list.end(),
                     [&](const TControl* a, const TControl* b) { return key(a) < key(b); });
    for (TControl* c : list) {
      int w = c->Width(), h = c->Height();
      TRect r;
      switch (align) {
        case alTop:
          r = Bounds(Rect.Left, Rect.Top, Rect.Width(), h);
          Rect.Top += h;
          break;
        case alBottom:
          r = Bounds(Rect.Left, Rect.Bottom - h, Rect.Width(), h);
          Rect.Bottom -= h;
          break;
        case alLeft:
          r = Bounds(Rect.Left, Rect.Top, w, Rect.Height());
          Rect.Left += w;
          break;
        case alRight:
          r = Bounds(Rect.Right - w, Rect.Top, w, Rect.Height());
          Rect.Right -= w;
          break;
        default:
          r = Rect;
          break;
      }
      // Once the strips have used up more than the room, the remaining size is negative and
      // becomes empty here: two top controls of 20 in a height of 30 leave -10 for a left one.
      if (r.Right < r.Left) r.Right = r.Left;
      if (r.Bottom < r.Top) r.Bottom = r.Top;
      c->UpdateBoundsRect(r);
    }
  }
}

// Goes depth first, each child before its own children; this control does not get the message
// itself. No result stops it. The list is copied because a handler may add or remove children.
void TWinControl::Broadcast(TMessage& Message) {
  for (TControl* c : std::vector<TControl*>(controls_)) {
    c->WndProc(Message);
    if (auto* win = AsWinControl(c)) win->Broadcast(Message);
  }
}

void TWinControl::KeyPress(char& Key) {
  if (OnKeyPress) OnKeyPress(this, Key);
}

void TWinControl::KeyDown(WORD& Key, TShiftState Shift) {
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(WORD& Key, TShiftState Shift) {
  if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

void TWinControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
  if (OnExit) OnExit(this);
}

int TWinControl::FrameWidth() const {
  return 0;
}

void TWinControl::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      WORD key = static_cast<WORD>(Message.WParam);
      TShiftState shift = plat::KeyboardShiftState();
      TCustomForm* form = GetParentForm(this);
      bool down = Message.Msg == WM_KEYDOWN || Message.Msg == WM_SYSKEYDOWN;
      // With KeyPreview the form sees the key before the control does. The comparison keeps a form
      // that has the focus itself from handling it twice.
      if (form != nullptr && form != static_cast<TWinControl*>(this) && form->KeyPreview()) {
        if (down)
          form->KeyDown(key, shift);
        else
          form->KeyUp(key, shift);
        // Handlers get the key by reference; setting it to 0 swallows it, and neither the control,
        // the dialog keys nor the default handler sees it.
        if (key == 0) return;
      }
      if (down)
        KeyDown(key, shift);
      else
        KeyUp(key, shift);
      if (key == 0) return;
      // A handler may have changed the key, so the new value is what the default handler gets.
      Message.WParam = key;
      // Alt+F4 is the system menu's Close.
      if (Message.Msg == WM_SYSKEYDOWN && key == VK_F4 && form != nullptr &&
          form->BorderIcons().Contains(biSystemMenu)) {
        form->Close();
        return;
      }
      // Tab, Enter and Esc that the control leaves go to its form's dialog keys.
      if (down && form != nullptr && form->Perform(CM_DIALOGKEY, key, 0) != 0) return;
      DefaultHandler(Message);
      return;
    }
    case WM_CHAR:
    case WM_SYSCHAR: {
      char key = static_cast<char>(Message.WParam);
      TCustomForm* form = GetParentForm(this);
      // Alt and a letter, or a letter typed while a control that takes no text has the focus,
      // clicks the button whose accelerator it is.
      if (form != nullptr && (Message.Msg == WM_SYSCHAR || !WantsChars())) {
        // The cast avoids sign extension where char is signed: the byte 0xE9 would otherwise be
        // sent as a huge value instead of 233.
        if (form->Perform(CM_DIALOGCHAR, static_cast<unsigned char>(key), 0) != 0) return;
      }
      // Characters typed with Alt serve only as accelerators and do not reach KeyPress().
      if (Message.Msg == WM_SYSCHAR) {
        DefaultHandler(Message);
        return;
      }
      if (form != nullptr && form != static_cast<TWinControl*>(this) && form->KeyPreview()) {
        form->KeyPress(key);
        if (key == 0) return;
      }
      KeyPress(key);
      if (key == 0) return;
      Message.WParam = static_cast<unsigned char>(key);
      DefaultHandler(Message);
      return;
    }
    case WM_SETFOCUS:
      DoEnter();
      return;
    case WM_KILLFOCUS:
      DoExit();
      return;
    case CM_FONTCHANGED:
      // The control handles its own change before the children are told. A child linked to this
      // font copies it, which sends it the same message and carries the change further down; a
      // child with its own font ends the chain.
      TControl::WndProc(Message);
      for (TControl* c : std::vector<TControl*>(controls_)) c->Perform(CM_PARENTFONTCHANGED, 0, 0);
      return;
    case CM_COLORCHANGED:
      TControl::WndProc(Message);
      for (TControl* c : std::vector<TControl*>(controls_)) c->Perform(CM_PARENTCOLORCHANGED, 0, 0);
      return;
    default:
      TControl::WndProc(Message);
  }
}

bool TWinControl::WantsChars() const {
  return false;
}

void TWinControl::Loaded() {
  TControl::Loaded();
  // The wish read from the layout is known now, so the parent sorts its tab list again as each
  // child finishes.
  if (parent_ != nullptr) parent_->FixupTabList();
  Realign();
}

void TWinControl::ParentFontChanged() {
  TControl::ParentFontChanged();
}
void TWinControl::ParentColorChanged() {
  TControl::ParentColorChanged();
}

// Goes down the whole branch; each control copies the value only if it is linked, so one with its
// own setting passes that on to its children.
void TWinControl::ParentShowHintChanged() {
  TControl::ParentShowHintChanged();
  for (TControl* c : controls_) c->ParentShowHintChanged();
}

// ---------------------------------------------------------------------------------------------
// Painting bases

namespace {

TCanvas* MadeCanvas(std::unique_ptr<TCanvas>& canvas) {
  if (!canvas) canvas = std::make_unique<TCanvas>();
  return canvas.get();
}

// Lends dc to the canvas only while paint runs. The handle is taken back on both ways out, so the
// canvas does not keep a device context after the paint call has ended.
template <typename F>
void WithCanvas(TCanvas* canvas, const TControl* control, HDC dc, F paint) {
  canvas->SetHandle(dc);
  // Done for every paint, so font changes made while painting do not carry over to the next one.
  canvas->Font()->Assign(control->Font());
  try {
    paint();
  } catch (...) {
    canvas->SetHandle(nullptr);
    throw;
  }
  canvas->SetHandle(nullptr);
}

}  // namespace

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) {}

TGraphicControl::~TGraphicControl() = default;

TCanvas* TGraphicControl::Canvas() const {
  return MadeCanvas(canvas_);
}

void TGraphicControl::PaintTo(HDC DC) {
  WithCanvas(Canvas(), this, DC, [this] { Paint(); });
}

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {}

TCustomControl::~TCustomControl() = default;

TCanvas* TCustomControl::Canvas() const {
  return MadeCanvas(canvas_);
}

// The frame and the window's inside share one canvas, so each call sets the handle and font again.
void TCustomControl::PaintNonClient(HDC DC) {
  WithCanvas(Canvas(), this, DC, [this] { PaintFrame(); });
}

void TCustomControl::PaintWindow(HDC DC) {
  WithCanvas(Canvas(), this, DC, [this] { Paint(); });
}

// Takes the topmost control and returns it if it is a form, so a form at the top is its own parent
// form. A null control, or a tree that does not end in a form, gives nullptr. Like windowed_, the
// form_ flag makes the static_cast valid without dynamic_cast.
TCustomForm* GetParentForm(const TControl* Control) {
  const TControl* c = Control;
  while (c != nullptr && c->Parent() != nullptr) c = c->Parent();
  return c != nullptr && c->form_ ? static_cast<TCustomForm*>(const_cast<TControl*>(c)) : nullptr;
}
