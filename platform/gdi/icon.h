// Windows icons (.ico): the largest image of the file, drawn through its transparency.
#pragma once

#include "platform/gdi/graphic.h"

class TIcon : public TGraphic {
 public:
  TIcon();
  ~TIcon() override;
  AnsiString ClassName() const override { return "TIcon"; }
  TGraphic* NewOfSameClass() const override { return new TIcon; }
  void Assign(TPersistent* Source) override;

  bool Empty() const override;
  int Width() const override;
  int Height() const override;
  // An icon's size comes from its file.
  void SetWidth(int value) override;
  void SetHeight(int value) override;
  HICON Handle() const { return handle_; }

  void Draw(TCanvas* ACanvas, const TRect& Rect) override;
  void LoadFromStream(TStream* Stream) override;
  void SaveToStream(TStream* Stream) override;  // the bytes that were loaded

 private:
  HICON handle_ = nullptr;
};
