// Damaged and hostile picture files that once read as something they are not: icons with the
// small OS/2 header, bad compressed BMP pixels, short declared BMP sizes, metafiles whose sizes
// do not fit. Each is built byte by byte, so the case shows the one thing that is wrong.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/exceptions.h"
#include "platform/base/streams.h"
#include "platform/gdi/gdi.h"

namespace {

struct Bytes {
  std::string s;
  Bytes& u8(int v) {
    s.push_back(static_cast<char>(v & 0xFF));
    return *this;
  }
  Bytes& u16(int v) { return u8(v).u8(v >> 8); }
  Bytes& u32(std::uint32_t v) {
    return u16(static_cast<int>(v & 0xFFFF)).u16(static_cast<int>(v >> 16));
  }
  Bytes& raw(const std::string& b) {
    s += b;
    return *this;
  }
};

void Load(TGraphic& g, const std::string& bytes) {
  TMemoryStream m;
  m.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  m.SetPosition(0);
  g.LoadFromStream(&m);
}

// A BMP file: the file header, the given info header and table, then the pixel bytes.
std::string Bmp(const std::string& header_and_table, const std::string& pixels,
                std::uint32_t declared = 0) {
  const std::uint32_t off = 14 + static_cast<std::uint32_t>(header_and_table.size());
  Bytes b;
  b.raw("BM").u32(declared != 0 ? declared : off + static_cast<std::uint32_t>(pixels.size()));
  b.u32(0).u32(off).raw(header_and_table).raw(pixels);
  return b.s;
}

std::string InfoHeader(int width, int height, int bits, int compression, int size = 40) {
  Bytes b;
  b.u32(static_cast<std::uint32_t>(size)).u32(static_cast<std::uint32_t>(width));
  b.u32(static_cast<std::uint32_t>(height))
      .u16(1)
      .u16(bits)
      .u32(static_cast<std::uint32_t>(compression));
  b.u32(0).u32(2835).u32(2835).u32(0).u32(0);
  b.s.resize(static_cast<std::size_t>(size), '\0');
  return b.s;
}

// A table of n grey levels 0, 1, 2, ... (entry i is i * 16 in every component).
std::string GreyTable(int n) {
  Bytes b;
  for (int i = 0; i < n; ++i) b.u8(i * 16).u8(i * 16).u8(i * 16).u8(0);
  return b.s;
}

std::string Rle(std::initializer_list<int> codes) {
  Bytes b;
  for (int c : codes) b.u8(c);
  return b.s;
}

}  // namespace

TEST(HostileIcons, TheSmallHeaderIsReadAsItself) {
  // 4 by 4, 24 bits, under a 12-byte header (16-bit width and height, height counting the
  // mask rows too); every colour row blue, the mask clearing the left half of the top row.
  const int w = 4, h = 4;
  Bytes image;
  image.u32(12).u16(w).u16(2 * h).u16(1).u16(24);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) image.u8(0xFF).u8(0).u8(0);
  }
  for (int y = 0; y < h; ++y) image.u32(y == h - 1 ? 0xC0 : 0);  // rows bottom-up
  Bytes file;
  file.u16(0).u16(1).u16(1);
  file.u8(w).u8(h).u8(0).u8(0).u16(1).u16(24);
  file.u32(static_cast<std::uint32_t>(image.s.size())).u32(6 + 16);
  file.raw(image.s);

  TIcon icon;
  Load(icon, file.s);
  ASSERT_EQ(icon.Width(), w);
  ASSERT_EQ(icon.Height(), h);
  TBitmap view;
  view.SetSize(w, h);
  view.Canvas()->Brush()->SetColor(clLime);
  view.Canvas()->FillRect(Rect(0, 0, w, h));
  view.Canvas()->Draw(0, 0, &icon);
  EXPECT_EQ(view.Canvas()->Pixels(0, 0), clLime);  // cleared by the mask
  EXPECT_EQ(view.Canvas()->Pixels(1, 0), clLime);
  EXPECT_EQ(view.Canvas()->Pixels(2, 0), clBlue);
  EXPECT_EQ(view.Canvas()->Pixels(0, 3), clBlue);
}

TEST(HostileBmp, CompressedPixelsOutsideThePictureAreAnError) {
  struct Case {
    const char* what;
    int bits;
    std::string codes;
  } cases[] = {
      {"a run past the end of its row", 8, Rle({5, 1, 0, 0, 0, 1})},
      {"a literal run past the end of its row", 8, Rle({0, 5, 1, 2, 3, 4, 5, 0, 0, 1})},
      {"a move past the right edge", 8, Rle({0, 2, 5, 0, 1, 1, 0, 1})},
      {"a move past the top", 8, Rle({0, 2, 0, 3, 0, 1})},
      {"a four-bit run past the end of its row", 4, Rle({6, 0x12, 0, 0, 0, 1})},
  };
  for (const Case& c : cases) {
    TBitmap b;
    const std::string file =
        Bmp(InfoHeader(4, 2, c.bits, c.bits == 8 ? BI_RLE8 : BI_RLE4) + GreyTable(1 << c.bits),
            c.codes);
    EXPECT_THROW(Load(b, file), EInvalidGraphic) << c.what;
    EXPECT_TRUE(b.Empty()) << c.what;
  }
  // The same picture drawn within its edges reads, with a move and an end of line.
  TBitmap b;
  Load(b, Bmp(InfoHeader(4, 2, 8, BI_RLE8) + GreyTable(256),
              Rle({4, 1, 0, 0, 0, 2, 2, 0, 2, 3, 0, 1})));
  EXPECT_EQ(b.Canvas()->Pixels(0, 1), static_cast<TColor>(0x101010));  // bottom row
  EXPECT_EQ(b.Canvas()->Pixels(2, 0), static_cast<TColor>(0x303030));
  EXPECT_EQ(b.Canvas()->Pixels(0, 0), static_cast<TColor>(0x000000));
}

TEST(HostileBmp, ADeclaredSizeShortOfThePixelsIsIgnored) {
  // An OS/2 2.x header (64 bytes): a declared size past the headers but short of the pixels
  // must not cut the picture; one that covers them still ends the image inside a longer stream.
  std::string pixels;
  for (int y = 0; y < 3; ++y) pixels += std::string("\x00\x00\xFF\x00\x00\xFF\x00\x00", 8);
  const std::string header = InfoHeader(2, 3, 24, BI_RGB, 64);
  const std::string whole = Bmp(header, pixels);
  const std::string trailing = "trailing bytes";
  struct Case {
    std::uint32_t declared;
    std::size_t end;  // where the stream is left
  } cases[] = {
      {14 + 64 + 4, whole.size() + trailing.size()},
      {static_cast<std::uint32_t>(whole.size()), whole.size()},
  };
  for (const Case& c : cases) {
    std::string file = Bmp(header, pixels, c.declared) + trailing;
    TMemoryStream m;
    m.Write(file.data(), static_cast<std::int64_t>(file.size()));
    m.SetPosition(0);
    TBitmap b;
    ASSERT_NO_THROW(b.LoadFromStream(&m)) << c.declared;
    EXPECT_EQ(b.Canvas()->Pixels(1, 0), clRed) << c.declared;  // the top row is the last stored
    EXPECT_EQ(m.Position(), static_cast<std::int64_t>(c.end)) << c.declared;
  }
}

TEST(HostileMetafiles, SizesThatDoNotFitAreRefused) {
  auto emf = [](std::int32_t left, std::int32_t right) {
    Bytes b;
    b.u32(1).u32(88).u32(0).u32(0).u32(99).u32(99);
    b.u32(static_cast<std::uint32_t>(left)).u32(0).u32(static_cast<std::uint32_t>(right)).u32(2540);
    b.u32(0x464D4520).u32(0x10000).u32(108).u32(2).u16(0).u16(0).u32(0).u32(0).u32(0);
    b.u32(1024).u32(768).u32(320).u32(240);
    b.u32(14).u32(20).u32(0).u32(0).u32(20);
    return b.s;
  };
  auto wmf = [](int right, int inch) {
    Bytes b;
    b.u32(0x9AC6CDD7).u16(0).u16(0).u16(0).u16(right).u16(100).u16(inch).u32(0).u16(0);
    b.u16(1).u16(9).u16(0x300).u32(12).u16(0).u32(3).u16(0);
    b.u32(3).u16(0);
    return b.s;
  };
  struct Case {
    const char* what;
    std::string file;
    int width;  // 0: refused
  } cases[] = {
      {"an EMF frame of a normal size", emf(0, 2540), 96},
      {"an EMF frame wider than int", emf(INT32_MIN, 2540), 0},
      {"an EMF frame far wider than any page", emf(0, 2000000000), 0},
      {"a WMF of a normal size", wmf(1000, 1000), 96},
      {"a WMF box of huge pixels", wmf(30000, 1), 0},
  };
  for (const Case& c : cases) {
    TMetafile m;
    if (c.width == 0) {
      EXPECT_THROW(Load(m, c.file), EInvalidGraphic) << c.what;
    } else {
      ASSERT_NO_THROW(Load(m, c.file)) << c.what;
      EXPECT_EQ(m.Width(), c.width) << c.what;
    }
  }
}
