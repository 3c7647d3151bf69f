// Decoding and encoding a 1920 x 1080 picture through the control, set up as the picture window
// sets it (true colour, the integer DCT), against plain libjpeg from and into memory with the same
// settings (decoding into a new, uninitialised picture buffer), and the peak memory of one decode
// through the control.
// The targets (control at most 1.3 times plain, both ways) are read from the ratio counters of
// BM_DecodeRatio and BM_EncodeRatio; the separate benchmarks show each side alone.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "bench/support/take_turns.h"
#include "controls/jpeg/JpgImg.h"
#include "controls/jpeg/jpeg_layer.h"
#include "platform/base/streams.h"
#include "platform/gdi/bitmap.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// Smooth shapes with some texture, so that the entropy coder has photo-like work.
const std::vector<std::uint8_t>& Pixels() {
  static const std::vector<std::uint8_t> pixels = [] {
    std::vector<std::uint8_t> p(static_cast<std::size_t>(kWidth) * kHeight * 3);
    unsigned noise = 12345;
    std::size_t i = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        noise = noise * 1103515245u + 12345u;
        const int n = static_cast<int>((noise >> 16) & 15);
        p[i++] = static_cast<std::uint8_t>((x * 255 / kWidth + n) & 0xFF);
        p[i++] =
            static_cast<std::uint8_t>((y * 255 / kHeight + ((x / 64 + y / 64) % 2) * 60) & 0xFF);
        p[i++] = static_cast<std::uint8_t>(((x + y) * 127 / (kWidth + kHeight) + n * 2) & 0xFF);
      }
    return p;
  }();
  return pixels;
}

std::string PlainEncode(const std::vector<std::uint8_t>& pixels) {
  jpeg_compress_struct cinfo{};
  jpeg_layer::ErrorManager err;
  cinfo.err = jpeg_layer::SetUpErrorManager(err);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  JSAMPROW row = nullptr;
  auto body = [&] {
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = kWidth;
    cinfo.image_height = kHeight;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    cinfo.optimize_coding = TRUE;  // as the control encodes
    jpeg_set_quality(&cinfo, 75, FALSE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
      row = const_cast<JSAMPROW>(pixels.data() + cinfo.next_scanline * kWidth * 3);
      jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
  };
  const bool ok = jpeg_layer::Guard(err, body);
  jpeg_destroy_compress(&cinfo);
  std::string jpeg(reinterpret_cast<const char*>(out), size);
  std::free(out);
  if (!ok) jpeg_layer::Raise(err);
  return jpeg;
}

const std::string& Jpeg() {
  static const std::string jpeg = PlainEncode(Pixels());
  return jpeg;
}

constexpr std::size_t kPictureBytes = static_cast<std::size_t>(kWidth) * kHeight * 3;

// A decode's own output memory, as the picture of a decode is: not initialised, since the
// decoder writes every byte of it.
std::unique_ptr<std::uint8_t[]> NewPicture() {
  return std::unique_ptr<std::uint8_t[]>(new std::uint8_t[kPictureBytes]);
}

void PlainDecode(const std::string& jpeg, std::uint8_t* pixels) {
  jpeg_decompress_struct cinfo{};
  jpeg_layer::ErrorManager err;
  cinfo.err = jpeg_layer::SetUpErrorManager(err);
  JSAMPROW row = nullptr;
  auto body = [&] {
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size());
    jpeg_read_header(&cinfo, TRUE);
    jpeg_start_decompress(&cinfo);
    while (cinfo.output_scanline < cinfo.output_height) {
      row = pixels + static_cast<std::size_t>(cinfo.output_scanline) * kWidth * 3;
      jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
  };
  const bool ok = jpeg_layer::Guard(err, body);
  jpeg_destroy_decompress(&cinfo);
  if (!ok) jpeg_layer::Raise(err);
}

// The control as the picture window sets it up.
TJPEGImage* LoadedControl() {
  auto* image = new TJPEGImage(nullptr);
  image->SetNumOfColors(TNumOfColors::TrueColor);
  image->SetDCTMethod(TDCTMethod::Integ);
  image->SetDither(TDither::FS);
  image->SetFastProcessing(false);
  image->SetGrayScale(false);
  image->SetNoSmooth(false);
  image->SetOnePass(false);
  image->SetProgressStep(10);
  image->SetQuality(75);
  image->JpegData->Write(Jpeg().data(), static_cast<std::int64_t>(Jpeg().size()));
  image->DecodeImage();
  return image;
}

void BM_DecodePlainLibjpeg(benchmark::State& state) {
  for (auto _ : state) {
    auto pixels = NewPicture();
    PlainDecode(Jpeg(), pixels.get());
    benchmark::DoNotOptimize(pixels.get());
  }
}
BENCHMARK(BM_DecodePlainLibjpeg)->Unit(benchmark::kMillisecond);

// The same into one buffer kept from decode to decode: no page of it is new.
void BM_DecodePlainLibjpegReusedBuffer(benchmark::State& state) {
  auto pixels = NewPicture();
  for (auto _ : state) {
    PlainDecode(Jpeg(), pixels.get());
    benchmark::DoNotOptimize(pixels.get());
  }
}
BENCHMARK(BM_DecodePlainLibjpegReusedBuffer)->Unit(benchmark::kMillisecond);

void BM_DecodeThroughControl(benchmark::State& state) {
  TJPEGImage* image = LoadedControl();
  for (auto _ : state) image->DecodeImage();
  delete image;
}
BENCHMARK(BM_DecodeThroughControl)->Unit(benchmark::kMillisecond);

void BM_EncodePlainLibjpeg(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(PlainEncode(Pixels()));
}
BENCHMARK(BM_EncodePlainLibjpeg)->Unit(benchmark::kMillisecond);

void BM_EncodeThroughControl(benchmark::State& state) {
  TJPEGImage* image = LoadedControl();
  image->SetQuality(75);
  for (auto _ : state) {
    TMemoryStream out;
    image->EncodeToStream(&out);
    benchmark::DoNotOptimize(out.Memory());
  }
  delete image;
}
BENCHMARK(BM_EncodeThroughControl)->Unit(benchmark::kMillisecond);

// The targets compare the control with plain libjpeg under the same conditions, taking turns.
void BM_DecodeRatio(benchmark::State& state) {
  TJPEGImage* image = LoadedControl();
  bench::TakeTurns(
      state, "control", [&] { image->DecodeImage(); }, "plain",
      [&] {
        auto pixels = NewPicture();
        PlainDecode(Jpeg(), pixels.get());
        benchmark::DoNotOptimize(pixels.get());
      });
  delete image;
}
BENCHMARK(BM_DecodeRatio)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_EncodeRatio(benchmark::State& state) {
  TJPEGImage* image = LoadedControl();
  image->SetQuality(75);
  bench::TakeTurns(
      state, "control",
      [&] {
        TMemoryStream out;
        image->EncodeToStream(&out);
        benchmark::DoNotOptimize(out.Memory());
      },
      "plain", [&] { benchmark::DoNotOptimize(PlainEncode(Pixels())); });
  delete image;
}
BENCHMARK(BM_EncodeRatio)->UseManualTime()->Unit(benchmark::kMillisecond);

long StatusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string key = std::string(field) + ":";
  while (std::getline(status, line))
    if (line.compare(0, key.size(), key) == 0)
      return std::strtol(line.c_str() + key.size(), nullptr, 10);
  return -1;
}

// Peak resident memory above the resting state during one decode: the last picture's memory is
// given back to the system and the high-water mark reset first (writing 5 to clear_refs), so the
// figure belongs to this decode alone.
void BM_DecodePeakMemory(benchmark::State& state) {
  TJPEGImage* image = LoadedControl();
  double peak_mb = 0;
  for (auto _ : state) {
    state.PauseTiming();
    image->Picture()->SetGraphic(nullptr);
    ::malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = StatusKb("VmRSS");
    state.ResumeTiming();
    image->DecodeImage();
    state.PauseTiming();
    peak_mb = static_cast<double>(StatusKb("VmHWM") - before) / 1024.0;
    state.ResumeTiming();
  }
  state.counters["peak_MB"] = peak_mb;
  state.counters["picture_MB"] = kWidth * kHeight * 3 / (1024.0 * 1024.0);
  delete image;
}
BENCHMARK(BM_DecodePeakMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
