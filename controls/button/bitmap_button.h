// The skin settings of one colour bitmap button: the released and pressed pictures, the frame
// width kept unscaled at corners and edges, and whether skin and caption are drawn. Draws
// nothing itself: every write tells the owner through OnChange, which repaints.
#pragma once

#include "platform/gdi/graphic.h"

class TBitmapButton : public TPersistent {
 public:
  TBitmapButton();
  ~TBitmapButton() override;

  TPicture* ImageUp() const { return image_up_; }
  // Copies the given picture's graphic (nullptr or an empty picture empties it).
  void SetImageUp(TPicture* value);
  TPicture* ImageDn() const { return image_dn_; }
  void SetImageDn(TPicture* value);
  bool UseBitmaps() const { return use_bitmaps_; }
  void SetUseBitmaps(bool value);
  bool DrawText() const { return draw_text_; }
  void SetDrawText(bool value);
  int BitmapBorderWidth() const { return bitmap_border_width_; }
  void SetBitmapBorderWidth(int value);

  // Fired after every write, changed value or not, with this object as sender.
  TNotifyEvent OnChange;

 private:
  void Changed();

  TPicture* image_up_;
  TPicture* image_dn_;
  int bitmap_border_width_ = 3;
  bool use_bitmaps_ = false;
  bool draw_text_ = true;
};
