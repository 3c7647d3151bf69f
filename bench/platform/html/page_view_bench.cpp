// Loading a topic page of about 200 KB into the page view, laid out whole.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/html/page_view.h"
#include "tests/platform/html/page_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

// Headings, paragraphs with some markup, and a picture table every few paragraphs, as the
// engine writes them.
AnsiString BigPage(const AnsiString& program_dir, std::size_t bytes) {
  AnsiString page = fixture::PictureHeader();
  int n = 0;
  while (page.size() < bytes) {
    page += "\r\n<font size=\"+1\"><b><li>Período " + std::to_string(n) + "</b></font>\r\n";
    for (int p = 0; p < 4; ++p)
      page +=
          "Durante o século <b>XVI</b>, a colonização avançou pela costa e pelo interior, "
          "com <i>engenhos</i>, vilas e missões que mudaram a paisagem e a vida dos povos "
          "que ali viviam.<br>\r\n"_ansi;
    page += fixture::ReferenceBlock(n, program_dir, "dados\\img.bmp", "Mapa " + std::to_string(n));
    page += "<p>";
    ++n;
  }
  return page;
}

void BM_LoadLargePage(benchmark::State& state) {
  TempDir dir;
  dir.Write("dados/img.bmp", fixture::SolidBmp(32, 32, 200, 40, 40));
  const AnsiString page = BigPage(dir.Path() + "/", 200 * 1024);
  plat::PageView view;
  view.SetBounds(0, 0, 607, 254);
  for (auto _ : state) {
    view.LoadFromString(page, "");
    benchmark::DoNotOptimize(view.DocumentHeight());
  }
  state.counters["page_bytes"] = static_cast<double>(page.size());
  state.counters["height_px"] = view.DocumentHeight();
}
BENCHMARK(BM_LoadLargePage)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
