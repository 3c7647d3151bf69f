// A scroll box: a window whose contents are larger than it and scroll under native scroll bars.
#pragma once

#include "platform/ui/controls.h"

class TScrollingWinControl;
enum TScrollBarKind { sbHorizontal, sbVertical };

// One of the box's two bars. Position stays within 0 .. Range - the box's client extent;
// setting it scrolls the contents. Range follows the contents (the right or bottom edge of
// the farthest child) while the box keeps AutoScroll on.
class TControlScrollBar : public TPersistent {
 public:
  TControlScrollBar(TScrollingWinControl* Control, TScrollBarKind Kind);
  AnsiString ClassName() const override { return "TControlScrollBar"; }

  TScrollBarKind Kind() const { return kind_; }
  // Off: the bar never shows and the contents do not scroll that way.
  bool Visible() const { return visible_; }
  void SetVisible(bool Value);
  int Position() const { return position_; }
  void SetPosition(int Value);
  int Range() const { return range_; }
  void SetRange(int Value);
  int Increment() const { return increment_; }
  void SetIncrement(int Value) { increment_ = Value; }
  // The bar shows: visible and the range exceeds the box's extent.
  bool IsScrollBarVisible() const;
  // The largest position.
  int MaxPosition() const;
  // Width (vertical) or height (horizontal) of a shown bar.
  static int Size() { return 17; }

  // Called by the backend when the user moved the bar.
  void UserScrolled(int NewPosition);

 private:
  friend class TScrollingWinControl;
  int ControlExtent() const;
  void ClampPosition();
  TScrollingWinControl* control_;
  TScrollBarKind kind_;
  bool visible_ = true;
  int position_ = 0;
  int range_ = 0;
  int increment_ = 8;
};

class TScrollingWinControl : public TWinControl {
 public:
  explicit TScrollingWinControl(TComponent* AOwner);
  ~TScrollingWinControl() override;
  AnsiString ClassName() const override { return "TScrollingWinControl"; }

  TControlScrollBar* HorzScrollBar() const { return horz_.get(); }
  TControlScrollBar* VertScrollBar() const { return vert_.get(); }
  bool AutoScroll() const { return auto_scroll_; }
  void SetAutoScroll(bool Value);
  // Scrolls so that the control is in view.
  void ScrollInView(TControl* AControl);

  int ClientWidth() const override;
  int ClientHeight() const override;
  // The contents lie shifted by the scroll positions.
  TPoint ScrollOffset() const;

 protected:
  void AlignControls(TControl* AControl, TRect& Rect) override;
  void Resize() override;
  void Loaded() override;

 private:
  friend class TControlScrollBar;
  void UpdateScrollBars();
  void ScrollBy(int DeltaX, int DeltaY);
  std::unique_ptr<TControlScrollBar> horz_;
  std::unique_ptr<TControlScrollBar> vert_;
  bool auto_scroll_ = true;
  bool updating_ = false;
};

class TScrollBox : public TScrollingWinControl {
 public:
  explicit TScrollBox(TComponent* AOwner);
  AnsiString ClassName() const override { return "TScrollBox"; }
  TBorderStyle BorderStyle() const { return border_style_; }
  void SetBorderStyle(TBorderStyle Value);
  int FrameWidth() const override;
  void PaintNonClient(HDC DC) override;

 private:
  TBorderStyle border_style_ = bsSingle;
};
