// Damaged files of every picture format load or raise EInvalidGraphic; nothing reads outside
// the bytes (the sanitizers watch) and a damaged metafile still plays.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "platform/base/exceptions.h"
#include "platform/base/streams.h"
#include "platform/gdi/gdi.h"
#include "tests/platform/gdi/metafile_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

// The extra parentheses around the first iterator keep the line from being parsed as a function
// declaration. A file that cannot be opened gives an empty string, which the caller's ASSERT_FALSE
// catches.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Passes when the load succeeds or raises one of the two caught exceptions; another exception
// escapes and fails the test.
void LoadAndDraw(TGraphic& g, const std::string& bytes) {
  TMemoryStream m;
  m.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  // Writing leaves the position at the end, so without this the loader would see no bytes.
  m.SetPosition(0);
  try {
    g.LoadFromStream(&m);
  } catch (const EInvalidGraphic&) {
    return;
  } catch (const EOutOfMemory&) {
    return;
  }
  // A damaged header may still load with a huge size, so only pictures up to 4096 on each side are
  // drawn.
  if (g.Empty() || g.Width() > 4096 || g.Height() > 4096) return;
  TBitmap view;
  view.SetSize(32, 32);
  view.Canvas()->StretchDraw(Rect(0, 0, 32, 32), &g);
}

}  // namespace

TEST(Robustness, DamagedFilesLoadOrRaise) {
  if (std::system("convert -version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no ImageMagick";
  TempDir dir;
  struct Source {
    std::string args;
    TGraphicClass make;
  } sources[] = {
      {"-size 9x7 gradient:red-blue -type palette -compress RLE BMP3:",
       [] { return static_cast<TGraphic*>(new TBitmap); }},
      {"-size 9x7 gradient:red-blue BMP3:", [] { return static_cast<TGraphic*>(new TBitmap); }},
      {"-size 9x7 gradient:red-blue PNG32:", [] { return static_cast<TGraphic*>(new TPNGImage); }},
      {"-size 16x16 gradient:red-blue ICO:", [] { return static_cast<TGraphic*>(new TIcon); }},
      {"WMF", [] { return static_cast<TGraphic*>(new TMetafile); }},
      {"EMF", [] { return static_cast<TGraphic*>(new TMetafile); }},
  };
  // The fixed seed gives the same sequence on every run, so a failing input can be produced again.
  std::mt19937 random(20261219);
  int n = 0;
  for (const Source& s : sources) {
    std::string good;
    if (s.args == "WMF" || s.args == "EMF") {
      good = s.args == "WMF" ? metafile_fixture::Wmf() : metafile_fixture::Emf();
    } else {
      std::string path = dir.File("f" + std::to_string(n++));
      // The arguments end in a format prefix such as "BMP3:", so the path follows without a space
      // and the format does not depend on a file extension.
      ASSERT_EQ(std::system(("convert " + s.args + path + " 2>/dev/null").c_str()), 0) << s.args;
      good = Slurp(path);
    }
    ASSERT_FALSE(good.empty());
    for (int round = 0; round < 200; ++round) {
      // Each round starts from the good bytes, so damage does not pile up.
      std::string bad = good;
      int changes = 1 + static_cast<int>(random() % 4);
      for (int i = 0; i < changes; ++i) {
        // Damage the headers most often: that is where sizes and offsets live.
        std::size_t at =
            random() % (random() % 2 ? std::min<std::size_t>(bad.size(), 64) : bad.size());
        bad[at] = static_cast<char>(random() % 2 ? random() : (random() % 2 ? 0xFF : 0x00));
      }
      // About one round in four also cuts the file, to between 0 and size - 1 bytes, so empty
      // input can occur. The cut comes after the changes because they take a remainder by the
      // size.
      if (random() % 4 == 0) bad.resize(random() % bad.size());
      std::unique_ptr<TGraphic> g(s.make());
      LoadAndDraw(*g, bad);
    }
  }
}
