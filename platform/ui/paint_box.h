// A paint box: an area that its OnPaint handler draws on.
#pragma once

#include "platform/ui/controls.h"

class TPaintBox : public TGraphicControl {
 public:
  explicit TPaintBox(TComponent* AOwner);
  AnsiString ClassName() const override { return "TPaintBox"; }
  TNotifyEvent OnPaint;
  void Paint() override;
};
