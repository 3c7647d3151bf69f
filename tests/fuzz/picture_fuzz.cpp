// The graphics layer's picture loader by extension: the first byte picks the extension, the
// rest is the file. A file that loads is then drawn, shrunk into a small canvas and at its own
// size (up to a bound), which plays a metafile's records.
#include <algorithm>
#include <cstdint>

#include "platform/base/exceptions.h"
#include "platform/gdi/gdi.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::EnsureOffscreenApplication();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const char* const kExtensions[] = {"bmp", "ico", "png", "wmf", "emf"};
  if (size < 1) return 0;
  const char* ext = kExtensions[data[0] % 5];
  const std::string path = fuzz::WriteScratch(std::string("picture.") + ext, data + 1, size - 1);
  TPicture picture;
  try {
    picture.LoadFromFile(path.c_str());
  } catch (const Exception&) {
    FUZZ_CHECK(picture.Graphic() == nullptr);
    return 0;
  }
  TGraphic* graphic = picture.Graphic();
  FUZZ_CHECK(graphic != nullptr);
  const int w = graphic->Width(), h = graphic->Height();
  FUZZ_CHECK(w >= 0 && h >= 0);
  TBitmap small;
  small.SetSize(32, 24);
  small.Canvas()->StretchDraw(Rect(0, 0, 32, 24), graphic);
  TBitmap full;
  full.SetSize(std::clamp(w, 1, 256), std::clamp(h, 1, 256));
  full.Canvas()->Draw(0, 0, graphic);
  return 0;
}
