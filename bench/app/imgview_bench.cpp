// The picture window with a 4000 x 3000 JPEG photo on a 1024 x 768 screen. Showing it, from the
// start of FormShow to the fitted view, against reading and decoding the same file with plain
// libjpeg plus one smooth Qt scaling to the same fitted size (target: at most 1.6 times); and
// printing it into a PDF page against Qt alone writing the same picture, scaled to the same
// printed size, into a PDF (target: at most 3 times). The ratios are the counters of
// BM_ShowRatio and BM_PrintRatio, whose two sides take turns within each iteration.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "app/ormeca.h"
#include "app/ormeca_imgview.h"
#include "bench/app/qt_baselines.h"
#include "bench/support/take_turns.h"
#include "engine/ormeca_engine.h"
#include "tests/app/fixture.h"
#include "tests/controls/jpeg/jpeg_test_support.h"
#include "tests/support/private_single_instance.h"

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

TempDir& Folder() {
  static TempDir dir;
  return dir;
}

// Photo-like pixels: broad gradients, soft round shapes, and fine grain for the coder.
std::vector<std::uint8_t> PhotoPixels() {
  std::vector<std::uint8_t> p(static_cast<std::size_t>(kWidth) * kHeight * 3);
  unsigned noise = 2463534242u;
  std::size_t i = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      noise ^= noise << 13;
      noise ^= noise >> 17;
      noise ^= noise << 5;
      const int grain = static_cast<int>(noise & 15) - 8;
      const int dx = x % 700 - 350, dy = y % 600 - 300;
      const int disc = dx * dx + dy * dy < 250 * 250 ? 40 : 0;
      auto clamp = [](int v) { return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
      p[i++] = clamp(60 + x * 150 / kWidth + disc + grain);
      p[i++] = clamp(90 + y * 120 / kHeight - disc / 2 + grain);
      p[i++] = clamp(180 - (x + y) * 100 / (kWidth + kHeight) + grain);
    }
  return p;
}

// Written once with plain libjpeg at quality 85, as a camera or photo editor would.
const std::string& PhotoFile() {
  static const std::string path = [] {
    jpeg_test::EncodeOptions options;
    options.quality = 85;
    return Folder().Write("foto.jpg",
                          jpeg_test::EncodeRaw(kWidth, kHeight, PhotoPixels(), options));
  }();
  return path;
}

// 32-bit pixels laid out as Qt keeps them (blue, green, red, padding): the layout its
// scaling takes without a conversion.
void DecodeForQt(j_decompress_ptr cinfo) {
  cinfo->out_color_space = JCS_EXT_BGRX;
}

// Reads the file and decodes it into memory.
jpeg_test::Image PlainDecode(const std::string& file) {
  std::FILE* in = std::fopen(file.c_str(), "rb");
  std::fseek(in, 0, SEEK_END);
  std::string bytes(static_cast<std::size_t>(std::ftell(in)), '\0');
  std::fseek(in, 0, SEEK_SET);
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), in));
  std::fclose(in);
  return jpeg_test::PlainDecode(bytes, DecodeForQt);
}

// The program's windows over a small content folder, on an offscreen 1024 x 768 screen, every
// print dialog answered with a PDF file.
TformImageViewer* Viewer() {
  static TformImageViewer* viewer = [] {
    const std::string screen = Folder().Write(
        "screen.json", R"({"screens": [{"x": 0, "y": 0, "width": 1024, "height": 768}]})");
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screen).c_str(), 1);
    // A single-instance name of its own, beside a running program.
    setenv("XDG_RUNTIME_DIR", Folder().Path().c_str(), 1);
    test_support::PrivateSingleInstanceNames();
    static TempDir content;
    ProgramDir = fixture::Write(content);
    static plat::ScriptedAnswerer answers;
    answers.answer_modal_shows = true;
    answers.fallback = plat::Answer{1, AnsiString(Folder().File("impresso.pdf")), 1};
    if (!OrmecaStartUp()) std::abort();
    formImageViewer->FFileName = AnsiString(PhotoFile());
    return formImageViewer;
  }();
  return viewer;
}

TSize FittedSize(TformImageViewer* viewer) {
  TGraphic* g = viewer->iView->Picture()->Graphic();
  return g ? TSize{g->Width(), g->Height()} : TSize{0, 0};
}

void BM_ShowRatio(benchmark::State& state) {
  TformImageViewer* viewer = Viewer();
  viewer->FormShow(viewer);
  const TSize fitted = FittedSize(viewer);
  if (fitted.cx != 766 || fitted.cy != 575) {
    state.SkipWithError("the photo was not fitted to 766 x 575");
    return;
  }
  bench::TakeTurns(
      state, "window", [&] { viewer->FormShow(viewer); }, "plain",
      [&] {
        const jpeg_test::Image decoded = PlainDecode(PhotoFile());
        benchmark::DoNotOptimize(
            baseline::SmoothScale(decoded.pixels.data(), kWidth, kHeight, fitted.cx, fitted.cy));
      });
}
BENCHMARK(BM_ShowRatio)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_PrintRatio(benchmark::State& state) {
  TformImageViewer* viewer = Viewer();
  viewer->FormShow(viewer);
  const jpeg_test::Image decoded = PlainDecode(PhotoFile());
  // The page as the printer measures it, in a job of its own.
  Printer()->SetOutputFileName(AnsiString(Folder().File("measure.pdf")));
  Printer()->BeginDoc();
  const int pw = Printer()->PageWidth(), ph = Printer()->PageHeight();
  Printer()->Abort();
  const TPicturePrintLayout layout = LayOutPicturePrint(kWidth, kHeight, pw, ph);
  const std::string plain_pdf = Folder().File("qt.pdf");
  bench::TakeTurns(
      state, "window", [&] { viewer->bImprimirClick(viewer); }, "plain",
      [&] {
        baseline::PrintToPdf(decoded.pixels.data(), kWidth, kHeight, layout.X0, layout.Y, layout.DW,
                             layout.DH, plain_pdf);
      });
  std::ifstream printed(Folder().File("impresso.pdf"), std::ios::binary | std::ios::ate);
  std::ifstream plain(plain_pdf, std::ios::binary | std::ios::ate);
  state.counters["window_pdf_kb"] = static_cast<double>(printed.tellg()) / 1024;
  state.counters["plain_pdf_kb"] = static_cast<double>(plain.tellg()) / 1024;
}
BENCHMARK(BM_PrintRatio)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace
