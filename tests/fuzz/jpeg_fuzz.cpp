// The JPEG control's decode and encode round trip: the first byte picks the decoding settings,
// the rest is the JPEG file. A picture that decodes is encoded again and the result decoded
// by a second control, which must give a picture of the same size.
#include <cstdint>

#include "controls/jpeg/JpgImg.h"
#include "platform/base/exceptions.h"
#include "platform/base/streams.h"
#include "platform/gdi/gdi.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

void ApplySettings(TJPEGImage& image, std::uint8_t s) {
  image.SetNumOfColors(static_cast<TNumOfColors>(s % 3));
  image.SetDCTMethod(static_cast<TDCTMethod>((s / 3) % 3));
  image.SetDither(static_cast<TDither>((s / 9) % 3));
  image.SetGrayScale(s & 0x20);
  image.SetOnePass(s & 0x40);
  image.SetNoSmooth(s & 0x80);
  image.SetProgressive(s & 0x10);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // One control at a time, as the picture window has: the first is gone before the second
  // decodes.
  TMemoryStream encoded;
  int width = 0, height = 0;
  {
    TJPEGImage image(nullptr);
    ApplySettings(image, data[0]);
    image.JpegData->Write(data + 1, static_cast<std::int64_t>(size - 1));
    try {
      image.DecodeImage();
    } catch (const Exception&) {
      return 0;
    }
    TGraphic* decoded = image.Picture()->Graphic();
    if (decoded == nullptr || decoded->Empty()) return 0;
    width = decoded->Width();
    height = decoded->Height();
    image.EncodeToStream(&encoded);
  }
  TJPEGImage again(nullptr);
  again.SetNumOfColors(TNumOfColors::TrueColor);
  encoded.SetPosition(0);
  again.JpegData->CopyFrom(encoded, 0);
  encoded.SetSize(0);
  again.DecodeImage();
  TGraphic* round = again.Picture()->Graphic();
  FUZZ_CHECK(round != nullptr);
  FUZZ_CHECK(round->Width() == width && round->Height() == height);
  return 0;
}
