// PNG pictures, decoded with libpng: every colour type and bit depth that PNG allows, drawn
// with their transparency over what the canvas holds.
#pragma once

#include "platform/gdi/graphic.h"

class TPNGImage : public TGraphic {
 public:
  TPNGImage();
  ~TPNGImage() override;
  AnsiString ClassName() const override { return "TPNGImage"; }
  TGraphic* NewOfSameClass() const override { return new TPNGImage; }
  void Assign(TPersistent* Source) override;

  bool Empty() const override;
  int Width() const override;
  int Height() const override;
  void SetWidth(int value) override;
  void SetHeight(int value) override;
  bool Transparent() const override;

  void Draw(TCanvas* ACanvas, const TRect& Rect) override;
  void LoadFromStream(TStream* Stream) override;
  void SaveToStream(TStream* Stream) override;

 private:
  HBITMAP image_ = nullptr;  // 32 bits with alpha
};
