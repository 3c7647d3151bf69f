// BMP loading and saving of a full-screen picture, and the nine-piece stretch of a button skin.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/base/streams.h"
#include "platform/gdi/gdi.h"

namespace {

// Paints the picture in bands 8 rows high, each in its own colour. At height 29 the last band
// covers rows 24 to 32 and reaches past the bottom edge.
std::unique_ptr<TBitmap> Picture(int w, int h) {
  auto b = std::make_unique<TBitmap>();
  b->SetSize(w, h);
  b->SetPixelFormat(pf24bit);
  TCanvas* c = b->Canvas();
  for (int y = 0; y < h; y += 8) {
    // The masks keep each channel within 0 to 255: at y = 264 red is 8, green 792 & 255 = 24 and
    // blue 247.
    c->Brush()->SetColor(static_cast<TColor>(RGB(y & 255, (y * 3) & 255, 255 - (y & 255))));
    c->FillRect(Rect(0, y, w, y + 8));
  }
  return b;
}

void BM_LoadBmp1920x1080(benchmark::State& state) {
  auto b = Picture(1920, 1080);
  TMemoryStream file;
  b->SaveToStream(&file);
  for (auto _ : state) {
    // Saving and each load leave the position after the picture, so every pass must rewind first.
    file.SetPosition(0);
    TBitmap loaded;
    loaded.LoadFromStream(&file);
    benchmark::DoNotOptimize(loaded.Width());
  }
}
BENCHMARK(BM_LoadBmp1920x1080)->Unit(benchmark::kMillisecond);

void BM_SaveBmp1920x1080(benchmark::State& state) {
  auto b = Picture(1920, 1080);
  for (auto _ : state) {
    // A new stream each pass puts the growth of its buffer on the clock; a shared one would append
    // picture after picture.
    TMemoryStream file;
    b->SaveToStream(&file);
    benchmark::DoNotOptimize(file.Size());
  }
}
BENCHMARK(BM_SaveBmp1920x1080)->Unit(benchmark::kMillisecond);

// The skin of a 112 by 25 button from a 132 by 29 picture with a 3-pixel border.
void BM_NinePieceStretch132x29To112x25(benchmark::State& state) {
  auto skin = Picture(132, 29);
  TBitmap button;
  button.SetSize(112, 25);
  const int bw = 3, pw = 132, ph = 29, w = 112, h = 25, c = 3;
  const TRect pieces[9][2] = {
      {Rect(0, 0, bw, bw), Rect(0, 0, c, c)},
      {Rect(0, ph - bw, bw, ph), Rect(0, h - c, c, h)},
      {Rect(pw - bw, 0, pw, bw), Rect(w - c, 0, w, c)},
      {Rect(pw - bw, ph - bw, pw, ph), Rect(w - c, h - c, w, h)},
      {Rect(bw, 0, pw - bw, bw), Rect(c, 0, w - c, c)},
      {Rect(bw, ph - bw, pw - bw, ph), Rect(c, h - c, w - c, h)},
      {Rect(0, bw, bw, ph - bw), Rect(0, c, c, h - c)},
      {Rect(pw - bw, bw, pw, ph - bw), Rect(w - c, c, w, h - c)},
      {Rect(bw, bw, pw - bw, ph - bw), Rect(c, c, w - c, h - c)},
  };
  // Both handles are taken before the loop, which leaves only the nine blits timed.
  HDC src = skin->Canvas()->Handle();
  HDC dst = button.Canvas()->Handle();
  for (auto _ : state) {
    for (const auto& p : pieces) {
      // p[0] is the source and p[1] the target. Corners stay 3 by 3, while the centre shrinks from
      // 126 by 23 to 106 by 19.
      StretchBlt(dst, p[1].Left, p[1].Top, p[1].Width(), p[1].Height(), src, p[0].Left, p[0].Top,
                 p[0].Width(), p[0].Height(), SRCCOPY);
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_NinePieceStretch132x29To112x25)->Unit(benchmark::kMicrosecond);

}  // namespace
