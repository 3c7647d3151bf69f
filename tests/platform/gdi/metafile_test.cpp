// Metafiles: sizes from their headers and playback of their records.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/exceptions.h"
#include "platform/base/streams.h"
#include "platform/gdi/gdi.h"
#include "tests/platform/gdi/metafile_fixture.h"

namespace {

using metafile_fixture::Emf;
using metafile_fixture::Wmf;

void Load(TMetafile& m, const std::string& bytes) {
  TMemoryStream s;
  s.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  // Writing leaves the position at the end, so without the rewind the metafile would find no bytes
  // to read.
  s.SetPosition(0);
  m.LoadFromStream(&s);
}

TColor Drawn(TMetafile& m, int size, int x, int y) {
  TBitmap view;
  view.SetSize(size, size);
  view.Canvas()->StretchDraw(Rect(0, 0, size, size), &m);
  return view.Canvas()->Pixels(x, y);
}

}  // namespace

TEST(Metafile, PlaceableWmfSizesAndPlays) {
  TMetafile m;
  Load(m, Wmf());
  EXPECT_FALSE(m.Enhanced());
  // The box is 1000 units at 1000 to the inch, so one inch, or 96 pixels. The rectangle spans half
  // the window extent and ends at 48: 46 is inside, 60 outside.
  EXPECT_EQ(m.Width(), 96);
  EXPECT_EQ(m.Height(), 96);
  EXPECT_EQ(Drawn(m, 96, 10, 10), clRed);
  EXPECT_EQ(Drawn(m, 96, 46, 46), clRed);
  EXPECT_EQ(Drawn(m, 96, 60, 60), clWhite);
  EXPECT_EQ(Drawn(m, 192, 90, 90), clRed);  // stretched with the picture
}

TEST(Metafile, EnhancedMetafileSizesAndPlays) {
  TMetafile m;
  Load(m, Emf());
  EXPECT_TRUE(m.Enhanced());
  // The frame is 2540 hundredths of a millimetre, again one inch.
  EXPECT_EQ(m.Width(), 96);
  EXPECT_EQ(Drawn(m, 100, 75, 75), clBlue);
  EXPECT_EQ(Drawn(m, 100, 25, 25), clWhite);
}

TEST(Metafile, BadFilesRaiseAndKeepThePicture) {
  TMetafile m;
  Load(m, Wmf());
  for (const std::string& bad : {std::string(), Wmf().substr(0, 30), Emf().substr(0, 50),
                                 std::string("GIF89a....................................")}) {
    EXPECT_THROW(Load(m, bad), EInvalidGraphic);
    // A failed load must leave the earlier picture in place, so the width is still that of the
    // good file.
    EXPECT_EQ(m.Width(), 96);
  }
  // Records cut short are skipped without reading past the end.
  std::string cut = Wmf();
  // The end record has 6 bytes, so cutting 10 also takes the last 4 of the rectangle record.
  cut.resize(cut.size() - 10);
  Load(m, cut);
  EXPECT_EQ(Drawn(m, 96, 60, 60), clWhite);
}
