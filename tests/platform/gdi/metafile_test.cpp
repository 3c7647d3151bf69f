// Metafiles: sizes from their headers and playback of their records.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/exceptions.h"
#include "platform/base/streams.h"
#include "platform/gdi/gdi.h"

namespace {

struct Bytes {
  std::string s;
  Bytes& u16(int v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>((v >> 8) & 0xFF));
    return *this;
  }
  Bytes& u32(std::uint32_t v) {
    u16(static_cast<int>(v & 0xFFFF));
    return u16(static_cast<int>(v >> 16));
  }
  // A WMF record: size in words, function, parameters.
  Bytes& rec(int fn, std::initializer_list<int> words) {
    u32(static_cast<std::uint32_t>(3 + words.size()));
    u16(fn);
    for (int w : words) u16(w);
    return *this;
  }
};

std::string Wmf() {
  Bytes b;
  b.u32(0x9AC6CDD7).u16(0).u16(0).u16(0).u16(1000).u16(1000).u16(1000).u32(0).u16(0);
  b.u16(1).u16(9).u16(0x300).u32(0).u16(2).u32(0).u16(0);  // header, two objects
  b.rec(0x020B, {0, 0});                                   // window origin
  b.rec(0x020C, {100, 100});                               // window extent
  b.rec(0x02FC, {0, 0x00FF, 0x0000, 0});                   // solid red brush -> object 0
  b.rec(0x012D, {0});
  b.rec(0x02FA, {5, 0, 0, 0, 0});  // null pen -> object 1
  b.rec(0x012D, {1});
  b.rec(0x0999, {1, 2, 3});       // not a record we know
  b.rec(0x041B, {50, 50, 0, 0});  // rectangle 0,0 - 50,50
  b.rec(0x0000, {});
  return b.s;
}

std::string Emf() {
  Bytes b;
  std::uint32_t header[22] = {1,       88, 0, 0, 99, 99, 0, 0,    2540, 2540, 0x464D4520,
                              0x10000, 0,  5, 0, 0,  0,  0, 1000, 1000, 254,  254};
  for (std::uint32_t v : header) b.u32(v);
  b.u32(39).u32(24).u32(1).u32(0).u32(0xFF0000).u32(0);  // blue brush -> object 1
  b.u32(37).u32(12).u32(1);                              // select it
  b.u32(37).u32(12).u32(0x80000008);                     // stock null pen
  b.u32(43).u32(24).u32(50).u32(50).u32(100).u32(100);   // rectangle in device pixels
  b.u32(14).u32(20).u32(0).u32(0).u32(20);
  return b.s;
}

void Load(TMetafile& m, const std::string& bytes) {
  TMemoryStream s;
  s.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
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
    EXPECT_EQ(m.Width(), 96);
  }
  // Records cut short are skipped without reading past the end.
  std::string cut = Wmf();
  cut.resize(cut.size() - 10);
  Load(m, cut);
  EXPECT_EQ(Drawn(m, 96, 60, 60), clWhite);
}
