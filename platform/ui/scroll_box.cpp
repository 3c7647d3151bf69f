/*
 * Shows contents larger than the window through two bars, each with a range and a position. Laying
 * out the children sets the ranges; the window's size less its frame and shown bars gives the
 * client extent, and range less extent limits the position. Changes of size, range or visibility
 * go through UpdateScrollBars, which clamps both positions and tells the backend; a plain scroll
 * goes through SetPosition and ScrollBy. Scrolling leaves the children's own Left and Top as they
 * are.
 */
#include "platform/ui/scroll_box.h"

#include <algorithm>

#include "platform/gdi/draw.h"
#include "platform/ui/backend.h"

TControlScrollBar::TControlScrollBar(TScrollingWinControl* Control, TScrollBarKind Kind)
    : control_(Control), kind_(Kind) {}

void TControlScrollBar::SetVisible(bool Value) {
  if (Value == visible_) return;
  visible_ = Value;
  control_->UpdateScrollBars();
}

int TControlScrollBar::ControlExtent() const {
  return kind_ == sbHorizontal ? control_->ClientWidth() : control_->ClientHeight();
}

// Held at 0 or more because std::clamp needs an upper bound no lower than its lower one. A range
// of 300 with a client extent of 83 gives 217.
int TControlScrollBar::MaxPosition() const {
  return std::max(0, range_ - ControlExtent());
}

bool TControlScrollBar::IsScrollBarVisible() const {
  return visible_ && range_ > ControlExtent();
}

void TControlScrollBar::SetRange(int Value) {
  Value = std::max(0, Value);
  if (Value == range_) return;
  range_ = Value;
  control_->UpdateScrollBars();
}

// A hidden bar is held at 0, so hiding one brings its direction back to the start.
void TControlScrollBar::ClampPosition() {
  int p = visible_ ? std::clamp(position_, 0, MaxPosition()) : 0;
  if (p != position_) {
    position_ = p;
    control_->ScrollBy(0, 0);
  }
}

void TControlScrollBar::SetPosition(int Value) {
  int p = visible_ ? std::clamp(Value, 0, MaxPosition()) : 0;
  if (p == position_) return;
  position_ = p;
  control_->ScrollBy(0, 0);
}

void TControlScrollBar::UserScrolled(int NewPosition) {
  SetPosition(NewPosition);
}

TScrollingWinControl::TScrollingWinControl(TComponent* AOwner)
    : TWinControl(AOwner),
      horz_(std::make_unique<TControlScrollBar>(this, sbHorizontal)),
      vert_(std::make_unique<TControlScrollBar>(this, sbVertical)) {}

TScrollingWinControl::~TScrollingWinControl() = default;

// Turning it off keeps the last measured ranges, as AlignControls then returns before measuring.
void TScrollingWinControl::SetAutoScroll(bool Value) {
  if (Value == auto_scroll_) return;
  auto_scroll_ = Value;
  Realign();
}

namespace {

// Whether each bar shows, given the box's inside without bars: a bar that shows takes room from
// the other direction, which may make the other one show too.
void BarsShown(const TControlScrollBar* h, const TControlScrollBar* v, int inner_w, int inner_h,
               bool& show_h, bool& show_v) {
  // With 100 by 100 inside and ranges of 90 and 150, the vertical bar shows and leaves 83 across,
  // so the horizontal one shows too. IsScrollBarVisible cannot be used here: it asks for the
  // client extent, which calls this function again without end.
  int size = TControlScrollBar::Size();
  bool h0 = h->Visible() && h->Range() > inner_w;
  bool v0 = v->Visible() && v->Range() > inner_h;
  show_h = h->Visible() && h->Range() > inner_w - (v0 ? size : 0);
  show_v = v->Visible() && v->Range() > inner_h - (h0 || show_h ? size : 0);
}

}  // namespace

// A width of 185 with a frame of 2 leaves 181, or 164 when the vertical bar shows.
int TScrollingWinControl::ClientWidth() const {
  int inner = std::max(0, Width() - 2 * FrameWidth());
  bool sh, sv;
  BarsShown(horz_.get(), vert_.get(), inner, std::max(0, Height() - 2 * FrameWidth()), sh, sv);
  return std::max(0, inner - (sv ? TControlScrollBar::Size() : 0));
}

int TScrollingWinControl::ClientHeight() const {
  int inner = std::max(0, Height() - 2 * FrameWidth());
  bool sh, sv;
  BarsShown(horz_.get(), vert_.get(), std::max(0, Width() - 2 * FrameWidth()), inner, sh, sv);
  return std::max(0, inner - (sh ? TControlScrollBar::Size() : 0));
}

TPoint TScrollingWinControl::ScrollOffset() const {
  return Point(horz_->Position(), vert_->Position());
}

void TScrollingWinControl::AlignControls(TControl* AControl, TRect& Rect) {
  // The inherited layout comes first, so that the edges measured below are the new ones.
  TWinControl::AlignControls(AControl, Rect);
  if (!auto_scroll_) return;
  // The ranges follow the contents: the farthest edge of the children that are not stretched
  // across that direction.
  int right = 0, bottom = 0;
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (!c->Visible()) continue;
    if (c->Align() != alClient && c->Align() != alTop && c->Align() != alBottom)
      right = std::max(right, c->Left() + c->Width());
    if (c->Align() != alClient && c->Align() != alLeft && c->Align() != alRight)
      bottom = std::max(bottom, c->Top() + c->Height());
  }
  updating_ = true;
  // Written directly, not through SetRange, so that clamping happens once both ranges are new: one
  // bar's range can change the other's extent.
  horz_->range_ = right;
  vert_->range_ = bottom;
  updating_ = false;
  UpdateScrollBars();
}

void TScrollingWinControl::UpdateScrollBars() {
  if (updating_) return;
  updating_ = true;
  horz_->ClampPosition();
  vert_->ClampPosition();
  updating_ = false;
  if (Backend()) Backend()->ContentChanged();
  Invalidate();
}

void TScrollingWinControl::ScrollBy(int, int) {
  if (Backend()) Backend()->ContentChanged();
  Invalidate();
}

// Moves no farther than needed: with 100 across and position 0, a child at 150 with width 40 gives
// position 90, which puts its right edge at the view's.
void TScrollingWinControl::ScrollInView(TControl* AControl) {
  if (AControl == nullptr || AControl->Parent() != this) return;
  TPoint off = ScrollOffset();
  if (AControl->Left() < off.x)
    horz_->SetPosition(AControl->Left());
  else if (AControl->Left() + AControl->Width() > off.x + ClientWidth())
    horz_->SetPosition(AControl->Left() + AControl->Width() - ClientWidth());
  if (AControl->Top() < off.y)
    vert_->SetPosition(AControl->Top());
  else if (AControl->Top() + AControl->Height() > off.y + ClientHeight())
    vert_->SetPosition(AControl->Top() + AControl->Height() - ClientHeight());
}

// A larger box lowers the largest position, so the old one may now lie past the end.
void TScrollingWinControl::Resize() {
  UpdateScrollBars();
  TWinControl::Resize();
}

void TScrollingWinControl::Loaded() {
  TWinControl::Loaded();
  UpdateScrollBars();
}

TScrollBox::TScrollBox(TComponent* AOwner) : TScrollingWinControl(AOwner) {
  SetBounds(0, 0, 185, 41);
  SetColor(clBtnFace);
  SetTabStop(false);
}

void TScrollBox::SetBorderStyle(TBorderStyle Value) {
  if (Value == border_style_) return;
  border_style_ = Value;
  Realign();
  Invalidate();
  if (Backend()) Backend()->StyleChanged();
}

int TScrollBox::FrameWidth() const {
  if (border_style_ != bsSingle) return 0;
  return Ctl3D() ? 2 : 1;
}

void TScrollBox::PaintNonClient(HDC DC) {
  if (border_style_ != bsSingle) return;
  TRect r = Rect(0, 0, Width(), Height());
  if (Ctl3D()) {
    DrawEdge(DC, &r, EDGE_SUNKEN, BF_RECT);
  } else {
    TCanvas canvas;
    canvas.SetHandle(DC);
    canvas.Brush()->SetColor(clWindowFrame);
    canvas.FrameRect(r);
    // The DC belongs to the caller; the canvas lets go of it before it is destroyed.
    canvas.SetHandle(nullptr);
  }
}
