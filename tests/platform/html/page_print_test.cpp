/*
 * Prints a long generated page through the shared Printer() into a PDF in a temporary directory,
 * then judges the file with the command-line tools pdfinfo and pdftoppm. The fixture names the
 * output file and loads the page before each test, and clears the name afterwards, so the
 * printer's state does not carry over. Page counts come from pdfinfo's text; margins are checked
 * by turning each page into a grey image and finding the outermost dark pixels.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/html/page_view.h"
#include "platform/sys/printer.h"
#include "tests/support/temp_dir.h"

namespace {

// Collects the command's standard output until end of file. The exit status is dropped, so a tool
// that fails or is absent shows up as empty output.
std::string Run(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[512];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

// Yields -1 when pdfinfo prints no "Pages:" line, as for a missing file, so a failed print cannot
// match an expected count.
int PdfPages(const std::string& pdf) {
  std::string info = Run("pdfinfo '" + pdf + "' 2>/dev/null");
  auto at = info.find("Pages:");
  return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

// A grey page image from pdftoppm (binary PGM).
struct Gray {
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;
  bool Dark(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x] < 160; }
};

// With -singlefile the output is exactly page.pgm, without a page number, and each call overwrites
// it. An unreadable image comes back with width 0, which the caller must check.
Gray Render(const std::string& pdf, int page, int dpi, const TempDir& dir) {
  std::string base = dir.File("page");
  Run("pdftoppm -gray -singlefile -r " + std::to_string(dpi) + " -f " + std::to_string(page) +
      " -l " + std::to_string(page) + " '" + pdf + "' '" + base + "'");
  Gray g;
  std::ifstream in(base + ".pgm", std::ios::binary);
  std::string magic;
  int maxval = 0;
  in >> magic >> g.width >> g.height >> maxval;
  // Exactly one whitespace byte separates the PGM header from the pixels; left in place, it would
  // shift the whole image by one.
  in.get();
  g.pixels.resize(static_cast<std::size_t>(g.width) * g.height);
  in.read(reinterpret_cast<char*>(g.pixels.data()), static_cast<std::streamsize>(g.pixels.size()));
  if (magic != "P5" || !in) g = Gray{};
  return g;
}

class PagePrint : public ::testing::Test {
 protected:
  void SetUp() override {
    pdf_ = dir_.File("out.pdf");
    Printer()->SetOutputFileName(pdf_);
    view_.SetBounds(0, 0, 600, 800);
    AnsiString page;
    for (int i = 0; i < 120; ++i)
      page += "<p>Linha " + std::to_string(i) + " da página impressa, com texto.</p>\r\n";
    view_.LoadFromString(page, "");
  }
  void TearDown() override { Printer()->SetOutputFileName(""); }
  TempDir dir_;
  std::string pdf_;
  plat::PageView view_;
  plat::PrintLayout layout_;  // 2 cm on every side
};

TEST_F(PagePrint, PrintsAsManyPagesAsItCountsWithinTheMargins) {
  ASSERT_GE(view_.DocumentHeight(), 3 * 800);
  const int pages = view_.NumPrinterPages(layout_);
  ASSERT_GE(pages, 2);
  view_.Print(1, pages, layout_);
  EXPECT_FALSE(Printer()->Printing());
  ASSERT_EQ(PdfPages(pdf_), pages);

  const int dpi = 40;
  const int margin = static_cast<int>(2.0 / 2.54 * dpi);  // 31 pixels
  for (int page = 1; page <= pages; ++page) {
    Gray g = Render(pdf_, page, dpi, dir_);
    ASSERT_GT(g.width, 0) << "page " << page;
    // Starts as an inverted box, so a page without ink leaves right at -1.
    int left = g.width, top = g.height, right = -1, bottom = -1;
    for (int y = 0; y < g.height; ++y)
      for (int x = 0; x < g.width; ++x)
        if (g.Dark(x, y)) {
          left = std::min(left, x), right = std::max(right, x);
          top = std::min(top, y), bottom = std::max(bottom, y);
        }
    ASSERT_GE(right, 0) << "page " << page << " is blank";
    // Ink only inside the margins, and the text begins right at the top-left corner of them.
    EXPECT_GE(left, margin - 1) << "page " << page;
    EXPECT_GE(top, margin - 1) << "page " << page;
    EXPECT_LE(right, g.width - margin) << "page " << page;
    EXPECT_LE(bottom, g.height - margin) << "page " << page;
    EXPECT_LE(left, margin + 3) << "page " << page;
    // The last page may end early, so just the pages before it must reach within 30 pixels (about
    // 1.9 cm) of the bottom margin.
    if (page < pages) {
      EXPECT_GE(bottom, g.height - margin - 30) << "page " << page << " not full";
    }
  }
}

TEST_F(PagePrint, PrintsTheAskedRangeOnly) {
  const int pages = view_.NumPrinterPages(layout_);
  // Bounds outside the document are clamped: 0 to pages + 5 prints the same as 1 to pages.
  struct Case {
    int first, last, expected;
  } cases[] = {{2, 2, 1}, {1, pages, pages}, {0, pages + 5, pages}, {2, pages, pages - 1}};
  for (const Case& c : cases) {
    // Without this, a print that wrote nothing would be judged by the PDF of the previous case.
    std::remove(pdf_.c_str());
    view_.Print(c.first, c.last, layout_);
    EXPECT_EQ(PdfPages(pdf_), c.expected) << c.first << ".." << c.last;
  }
}

TEST_F(PagePrint, WiderMarginsNeedMorePages) {
  plat::PrintLayout wide;
  wide.margin_top_cm = wide.margin_bottom_cm = 8.0;
  EXPECT_GT(view_.NumPrinterPages(wide), view_.NumPrinterPages(layout_));
}

TEST(Printer, BeginDocWithoutPrinterOrFileFails) {
  // With the PDF output chosen but no file named there is nothing to print on.
  Printer()->SetOutputFileName("x.pdf");
  Printer()->SetOutputFileName("");
  // BeginDoc is expected to throw just where no printer is set up; elsewhere the test checks
  // nothing.
  if (Printer()->PrinterName().empty()) {
    EXPECT_THROW(Printer()->BeginDoc(), EPrinter);
    EXPECT_FALSE(Printer()->Printing());
  }
}

}  // namespace
