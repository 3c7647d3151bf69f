// Windows metafiles: placeable metafiles (.wmf) and enhanced metafiles (.emf), sized from their
// headers and played onto a canvas record by record (unknown records are skipped).
#pragma once

#include <string>

#include "platform/gdi/graphic.h"

class TMetafile : public TGraphic {
 public:
  AnsiString ClassName() const override { return "TMetafile"; }
  TGraphic* NewOfSameClass() const override { return new TMetafile; }
  void Assign(TPersistent* Source) override;

  bool Empty() const override { return data_.empty(); }
  // In screen pixels (96 per inch).
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void SetWidth(int value) override;
  void SetHeight(int value) override;
  bool Enhanced() const { return enhanced_; }
  // Size in hundredths of a millimetre.
  int MMWidth() const;
  int MMHeight() const;

  void Draw(TCanvas* ACanvas, const TRect& Rect) override;
  void LoadFromStream(TStream* Stream) override;
  void SaveToStream(TStream* Stream) override;

 private:
  std::string data_;
  bool enhanced_ = false;
  int width_ = 0;
  int height_ = 0;
};
