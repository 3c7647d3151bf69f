// An image: shows a picture, at its own size from the top-left corner, centred, or stretched.
#pragma once

#include <memory>

#include "platform/gdi/graphic.h"
#include "platform/ui/controls.h"

class TImage : public TGraphicControl {
 public:
  explicit TImage(TComponent* AOwner);
  ~TImage() override;
  AnsiString ClassName() const override { return "TImage"; }

  // The picture; changing it (or its graphic) repaints the image, and sizes it when AutoSize.
  TPicture* Picture() const { return picture_.get(); }
  void SetPicture(TPicture* Value) { picture_->Assign(Value); }
  bool Center() const { return center_; }
  void SetCenter(bool Value);
  bool Stretch() const { return stretch_; }
  void SetStretch(bool Value);
  bool AutoSize() const { return auto_size_; }
  void SetAutoSize(bool Value);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool Value);
  // The picture's bitmap as a drawing surface (made as a bitmap of the image's size when the
  // picture holds none).
  TCanvas* Canvas();

  void Paint() override;

 private:
  void PictureChanged(TObject* Sender);
  TRect DestRect() const;
  std::unique_ptr<TPicture> picture_;
  bool center_ = false;
  bool stretch_ = false;
  bool auto_size_ = false;
  bool transparent_ = false;
};
