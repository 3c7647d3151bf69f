/*
 * Keeps two pictures of its own from construction to destruction and copies assigned ones into
 * them; setters end in Changed.
 */
#include "controls/button/bitmap_button.h"

TBitmapButton::TBitmapButton() : image_up_(new TPicture), image_dn_(new TPicture) {}

TBitmapButton::~TBitmapButton() {
  delete image_up_;
  delete image_dn_;
}

void TBitmapButton::Changed() {
  // Until the owner assigns OnChange it is empty, and writes are stored silently.
  if (OnChange) OnChange(this);
}

void TBitmapButton::SetImageUp(TPicture* value) {
  image_up_->Assign(value);
  Changed();
}

void TBitmapButton::SetImageDn(TPicture* value) {
  image_dn_->Assign(value);
  Changed();
}

void TBitmapButton::SetUseBitmaps(bool value) {
  use_bitmaps_ = value;
  Changed();
}

void TBitmapButton::SetDrawText(bool value) {
  draw_text_ = value;
  Changed();
}

void TBitmapButton::SetBitmapBorderWidth(int value) {
  bitmap_border_width_ = value;
  Changed();
}
