// One drawing request of a 112 by 25 button with the shipped skin and a caption: the skin is
// drawn afresh for every request (a new bitmap from the picture, then nine stretched pieces).
#include <benchmark/benchmark.h>

#include "controls/button/ColorButton.h"
#include "platform/gdi/gdi.h"

namespace {

void LoadSkin(TPicture* picture, const char* resource) {
  TBitmap bitmap;
  bitmap.LoadFromResourceName(HInstance, resource);
  picture->SetGraphic(&bitmap);
}

void PaintSkinnedButton(benchmark::State& state, UINT item_state) {
  TColorBitBtn button(nullptr);
  button.SetBounds(0, 0, 112, 25);
  button.SetCaption("&Imprimir");
  button.Font()->SetName("Arial");
  button.Font()->SetHeight(-12);
  button.Font()->SetStyle({fsBold});
  button.Font()->SetColor(clBlack);
  LoadSkin(button.BitmapButton->ImageUp(), "SKINUP");
  LoadSkin(button.BitmapButton->ImageDn(), "SKINDN");
  button.BitmapButton->SetUseBitmaps(true);

  TBitmap surface;
  surface.SetSize(112, 25);
  DRAWITEMSTRUCT request;
  request.itemState = item_state;
  request.hDC = surface.Canvas()->Handle();
  request.rcItem = button.ClientRect();
  for (auto _ : state) {
    button.Perform(CN_DRAWITEM, 0, reinterpret_cast<LPARAM>(&request));
    benchmark::ClobberMemory();
  }
}

void BM_PaintSkinnedButton(benchmark::State& state) {
  PaintSkinnedButton(state, 0);
}
void BM_PaintSkinnedButtonPressed(benchmark::State& state) {
  PaintSkinnedButton(state, ODS_SELECTED);
}

}  // namespace

BENCHMARK(BM_PaintSkinnedButton);
BENCHMARK(BM_PaintSkinnedButtonPressed);
