/*
 * Leaves all drawing to the OnPaint handler, drawing nothing without one.
 */
#include "platform/ui/paint_box.h"

TPaintBox::TPaintBox(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetBounds(0, 0, 105, 105);
  SetParentColor(true);
}

void TPaintBox::Paint() {
  if (OnPaint) OnPaint(this);
}
