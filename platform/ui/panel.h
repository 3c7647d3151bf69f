// A panel: a box with bevels and an optional border line, that holds other controls and shows
// its caption.
#pragma once

#include "platform/ui/controls.h"

using TBevelWidth = int;

class TCustomPanel : public TCustomControl {
 public:
  explicit TCustomPanel(TComponent* AOwner);
  AnsiString ClassName() const override { return "TCustomPanel"; }

  TBevelCut BevelInner() const { return bevel_inner_; }
  void SetBevelInner(TBevelCut Value);
  TBevelCut BevelOuter() const { return bevel_outer_; }
  void SetBevelOuter(TBevelCut Value);
  TBevelWidth BevelWidth() const { return bevel_width_; }
  void SetBevelWidth(TBevelWidth Value);
  // Space between the bevels, in the panel's colour.
  int BorderWidth() const { return border_width_; }
  void SetBorderWidth(int Value);
  // bsSingle draws a line around the panel (two lines, sunken, when Ctl3D is on) outside its
  // client area.
  TBorderStyle BorderStyle() const { return border_style_; }
  void SetBorderStyle(TBorderStyle Value);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment Value);

  void AdjustClientRect(TRect& Rect) const override;
  int FrameWidth() const override;
  void Paint() override;

 protected:
  void PaintFrame() override;

 private:
  TBevelCut bevel_inner_ = bvNone;
  TBevelCut bevel_outer_ = bvRaised;
  TBevelWidth bevel_width_ = 1;
  int border_width_ = 0;
  TBorderStyle border_style_ = bsNone;
  TAlignment alignment_ = taCenter;
};

class TPanel : public TCustomPanel {
 public:
  explicit TPanel(TComponent* AOwner) : TCustomPanel(AOwner) {}
  AnsiString ClassName() const override { return "TPanel"; }
};
