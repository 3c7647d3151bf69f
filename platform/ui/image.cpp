/*
 * Shows a picture in a control at its own size, centred or stretched. The setters store a flag and
 * invalidate, so drawing waits for Paint, which takes its position from DestRect. A change in the
 * picture returns through the OnChange hook to PictureChanged, which may resize the control before
 * it repaints.
 */
#include "platform/ui/image.h"

#include "platform/gdi/bitmap.h"

TImage::TImage(TComponent* AOwner)
    : TGraphicControl(AOwner), picture_(std::make_unique<TPicture>()) {
  SetBounds(0, 0, 105, 105);
  picture_->OnChange = [this](TObject* Sender) { PictureChanged(Sender); };
}

TImage::~TImage() {
  // The hook captures this, so it is cleared before the members are destroyed; a late change
  // notice then has nothing to call.
  picture_->OnChange = nullptr;
}

void TImage::SetCenter(bool Value) {
  if (Value == center_) return;
  center_ = Value;
  Invalidate();
}

void TImage::SetStretch(bool Value) {
  if (Value == stretch_) return;
  stretch_ = Value;
  Invalidate();
}

void TImage::SetAutoSize(bool Value) {
  if (Value == auto_size_) return;
  auto_size_ = Value;
  PictureChanged(this);
}

void TImage::SetTransparent(bool Value) {
  if (Value == transparent_) return;
  transparent_ = Value;
  if (picture_->Graphic() != nullptr) picture_->Graphic()->SetTransparent(Value);
  Invalidate();
}

void TImage::PictureChanged(TObject*) {
  TGraphic* g = picture_->Graphic();
  // An empty graphic leaves the bounds alone, so the control does not collapse to 0 by 0.
  if (auto_size_ && g != nullptr && g->Width() > 0 && g->Height() > 0)
    SetBounds(Left(), Top(), g->Width(), g->Height());
  if (g != nullptr && transparent_) g->SetTransparent(true);
  Invalidate();
}

TRect TImage::DestRect() const {
  TGraphic* g = picture_->Graphic();
  int w = g != nullptr ? g->Width() : 0, h = g != nullptr ? g->Height() : 0;
  if (stretch_) return ClientRect();
  TRect r = Rect(0, 0, w, h);
  if (center_) {
    // A graphic larger than the control gets a negative offset and loses both edges equally: width
    // 100 in a client width of 60 gives dx = -20.
    int dx = (ClientWidth() - w) / 2, dy = (ClientHeight() - h) / 2;
    r = Rect(dx, dy, dx + w, dy + h);
  }
  return r;
}

TCanvas* TImage::Canvas() {
  if (picture_->Graphic() == nullptr) {
    TBitmap bitmap;
    bitmap.SetSize(Width(), Height());
    picture_->SetGraphic(&bitmap);
  }
  auto* bitmap = dynamic_cast<TBitmap*>(picture_->Graphic());
  if (bitmap == nullptr)
    throw EInvalidOperation("Can only modify an image if it contains a bitmap"_ansi);
  return bitmap->Canvas();
}

void TImage::Paint() {
  TGraphic* g = picture_->Graphic();
  if (g == nullptr || g->Empty()) return;
  TCanvas* canvas = TGraphicControl::Canvas();
  if (stretch_)
    canvas->StretchDraw(DestRect(), g);
  else {
    TRect r = DestRect();
    canvas->Draw(r.Left, r.Top, g);
  }
}
