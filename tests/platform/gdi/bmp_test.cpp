// Reading and writing Windows BMP files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/base/exceptions.h"
#include "platform/base/streams.h"
#include "platform/gdi/gdi.h"
#include "tests/support/temp_dir.h"

namespace {

// The 4 by 3 picture that the foreign files hold, row by row from the top.
const TColor kPicture[3][4] = {
    {clRed, clLime, clBlue, clWhite},
    {clBlack, clOlive, clTeal, clRed},
    {clYellow, clBlack, clWhite, clBlue},
};

// Writes kPicture as a plain-text PPM, so that the other program gets its input without any of our
// own BMP code taking part.
std::string Ppm() {
  std::string s = "P3\n4 3\n255\n";
  for (auto& row : kPicture) {
    for (TColor c : row) {
      s += std::to_string(GetRValue(c)) + " " + std::to_string(GetGValue(c)) + " " +
           std::to_string(GetBValue(c)) + " ";
    }
    s += "\n";
  }
  return s;
}

std::string Bytes(TBitmap& b) {
  TMemoryStream m;
  b.SaveToStream(&m);
  return std::string(static_cast<const char*>(m.Memory()), static_cast<std::size_t>(m.Size()));
}

// Writing leaves the position at the end, so it must go back to 0: loading from there would find
// nothing, which empties the bitmap without an error.
void Load(TBitmap& b, const std::string& bytes) {
  TMemoryStream m;
  m.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  m.SetPosition(0);
  b.LoadFromStream(&m);
}

// Copies the bytes because a field such as the one at offset 10 need not be aligned. The value is
// taken in the machine's byte order, which has to be the file's little-endian one.
std::uint32_t U32At(const std::string& s, std::size_t at) {
  std::uint32_t v;
  std::memcpy(&v, s.data() + at, 4);
  return v;
}
std::uint16_t U16At(const std::string& s, std::size_t at) {
  std::uint16_t v;
  std::memcpy(&v, s.data() + at, 2);
  return v;
}

}  // namespace

TEST(BmpFiles, FilesFromAnotherWriterLoad) {
  // Without the external program there is nothing to load, so the test is skipped, not failed.
  if (std::system("convert -version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no ImageMagick";
  TempDir dir;
  std::string ppm = dir.Write("in.ppm", Ppm());
  struct Case {
    const char* options;
    TPixelFormat format;
  } cases[] = {
      {"-type palette BMP3:", pf4bit},                // Windows header, 4 bits
      {"-type palette -compress RLE BMP3:", pf8bit},  // RLE8
      {"-type truecolor BMP3:", pf24bit},
      {"-type palette BMP2:", pf4bit},  // OS/2 header
      {"-alpha on BMP:", pf32bit},      // version 5 header, bit fields
      {"-type truecolor BMP:", pf24bit},
  };
  for (const Case& c : cases) {
    std::string out = dir.File("out.bmp");
    // The options end in a format prefix such as "BMP3:", which must stand directly before the
    // file name; it makes the program write that kind of header.
    std::string cmd = "convert " + ppm + " " + c.options + out + " 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    TBitmap b;
    ASSERT_NO_THROW(b.LoadFromFile(out)) << c.options;
    // The format comes from the file's bit count: the picture's eight colours fit in 4 bits, while
    // the RLE file has 8.
    EXPECT_EQ(b.PixelFormat(), c.format) << c.options;
    ASSERT_EQ(b.Width(), 4);
    ASSERT_EQ(b.Height(), 3);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x)
        EXPECT_EQ(b.Canvas()->Pixels(x, y), kPicture[y][x]) << c.options << " " << x << "," << y;
  }
  std::string mono = dir.File("mono.bmp");
  ASSERT_EQ(std::system(("convert " + ppm + " -monochrome BMP3:" + mono).c_str()), 0);
  TBitmap m;
  m.LoadFromFile(mono);
  EXPECT_TRUE(m.Monochrome());
  // Only pixels that were pure white or black before are checked; how the coloured ones turn out
  // is up to the other program's dithering.
  EXPECT_EQ(m.Canvas()->Pixels(3, 0), clWhite);
  EXPECT_EQ(m.Canvas()->Pixels(0, 1), clBlack);
}

TEST(BmpFiles, RoundTripsKeepPixelsAndColourTables) {
  struct Case {
    TPixelFormat format;
    int bits;
    int table;
  } cases[] = {{pf1bit, 1, 2}, {pf4bit, 4, 16}, {pf8bit, 8, 256}, {pf24bit, 24, 0}};
  for (const Case& c : cases) {
    TBitmap b;
    // A width of 5 leaves every format with pad bytes, and the 1-bit and 4-bit rows with a partly
    // used byte as well: 24 bits need 15 bytes padded to 16, 4 bits need 2.5 padded to 4.
    b.SetSize(5, 3);
    b.SetPixelFormat(c.format);
    std::vector<RGBQUAD> table = b.ColorTable();
    ASSERT_EQ(static_cast<int>(table.size()), c.table);
    if (c.table > 0) {
      // A table of our own, so that the entries are not just the defaults.
      for (int i = 0; i < c.table; ++i) {
        // The members stand in the order blue, green, red, reserved. Green differs in every entry,
        // so no colour occurs twice and each pixel has just one entry that matches it; the other
        // two wrap at 256.
        table[i] = RGBQUAD{static_cast<BYTE>(i * 7), static_cast<BYTE>(255 - i),
                           static_cast<BYTE>(i * 3), 0};
      }
      b.SetColorTable(table);
    }
    // Gives pixel i its colour: from the table where there is one, repeating when it runs out (1
    // bit alternates between two entries), else computed.
    auto color_of = [&](int i) -> TColor {
      if (c.table == 0) return static_cast<TColor>(RGB(i * 40, 255 - i * 11, i * 5));
      const RGBQUAD& q = table[i % c.table];
      return static_cast<TColor>(RGB(q.rgbRed, q.rgbGreen, q.rgbBlue));
    };
    for (int i = 0; i < 15; ++i) b.Canvas()->SetPixels(i % 5, i / 5, color_of(i));
    std::string bytes = Bytes(b);
    EXPECT_EQ(U16At(bytes, 28), c.bits);
    // The pixels start after a 14-byte file header, a 40-byte info header and 4 bytes for each
    // colour: with 16 colours that is 118.
    EXPECT_EQ(U32At(bytes, 10), 14u + 40u + 4u * c.table);

    TBitmap back;
    Load(back, bytes);
    EXPECT_EQ(back.PixelFormat(), c.format);
    ASSERT_EQ(back.ColorTable().size(), table.size());
    if (c.table > 0) {
      // Compares the raw entries, so the order of the table must survive and not just its colours.
      EXPECT_EQ(std::memcmp(back.ColorTable().data(), table.data(), table.size() * 4), 0);
    }
    for (int i = 0; i < 15; ++i)
      EXPECT_EQ(back.Canvas()->Pixels(i % 5, i / 5), color_of(i)) << c.bits << " bits, pixel " << i;
  }
}

TEST(BmpFiles, TopDownAndRle4Load) {
  // 2 by 2, 24 bits, top-down: the first row in the file is the top one.
  std::string top;
  auto put32 = [](std::string& s, std::uint32_t v) {
    s.append(reinterpret_cast<const char*>(&v), 4);
  };
  auto put16 = [](std::string& s, std::uint16_t v) {
    s.append(reinterpret_cast<const char*>(&v), 2);
  };
  // Appends the 54 header bytes field by field, so the order of the calls is the file layout.
  // Table and pixels must be appended afterwards, in that order and with the sizes given here, or
  // the offset and file size would not match.
  auto header = [&](std::string& s, int w, int h, int bits, int compression, int colors,
                    std::size_t pixels) {
    s += "BM";
    put32(s, static_cast<std::uint32_t>(54 + colors * 4 + pixels));
    put32(s, 0);
    put32(s, static_cast<std::uint32_t>(54 + colors * 4));
    put32(s, 40);
    put32(s, static_cast<std::uint32_t>(w));
    // A negative height marks a top-down file; -2 is stored as 0xFFFFFFFE.
    put32(s, static_cast<std::uint32_t>(h));
    put16(s, 1);
    put16(s, static_cast<std::uint16_t>(bits));
    put32(s, static_cast<std::uint32_t>(compression));
    put32(s, static_cast<std::uint32_t>(pixels));
    put32(s, 0);
    put32(s, 0);
    put32(s, static_cast<std::uint32_t>(colors));
    put32(s, 0);
  };
  // Each row is 6 bytes of colour and 2 of padding, so two rows make 16.
  header(top, 2, -2, 24, BI_RGB, 0, 16);
  // The bytes of a pixel run blue, green, red. The length is passed because the text contains zero
  // bytes, at which a plain literal would end.
  top += std::string(
      "\x00\x00\xFF"
      "\x00\xFF\x00"
      "\x00\x00",
      8);  // red, lime
  top += std::string(
      "\xFF\x00\x00"
      "\xFF\xFF\xFF"
      "\x00\x00",
      8);  // blue, white
  TBitmap b;
  Load(b, top);
  EXPECT_EQ(b.Canvas()->Pixels(0, 0), clRed);
  EXPECT_EQ(b.Canvas()->Pixels(1, 0), clLime);
  EXPECT_EQ(b.Canvas()->Pixels(0, 1), clBlue);
  EXPECT_EQ(b.Canvas()->Pixels(1, 1), clWhite);

  // 4 by 2, RLE4 with two colours: bottom row a run "0101", top row absolute "1100".
  std::string rle;
  std::string pixels = std::string(
      "\x04\x01"
      "\x00\x00"
      "\x00\x04\x11\x00"
      "\x00\x00"
      "\x00\x01",
      12);
  header(rle, 4, 2, 4, BI_RLE4, 2, pixels.size());
  rle += std::string(
      "\x00\x00\x00\x00"
      "\xFF\xFF\xFF\x00",
      8);
  rle += pixels;
  Load(b, rle);
  // Two table entries would fit in 1 bit, but the header's 4 bits decide the format.
  EXPECT_EQ(b.PixelFormat(), pf4bit);
  // Index 0 is black and 1 is white. The file's first row is the bottom one, so the run 0101 is
  // expected in the second row here and 1100 in the first.
  const TColor want[2][4] = {{clWhite, clWhite, clBlack, clBlack},
                             {clBlack, clWhite, clBlack, clWhite}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(b.Canvas()->Pixels(x, y), want[y][x]) << x << "," << y;
}

TEST(BmpFiles, BadOrTruncatedFilesRaiseAndKeepTheBitmap) {
  TBitmap good;
  good.SetSize(7, 5);
  good.SetPixelFormat(pf8bit);
  std::string bytes = Bytes(good);
  // Copies the good file and overwrites size bytes of one field, so each case has a single fault
  // unless it adds another change.
  auto with = [&](std::size_t at, std::uint32_t value, int size) {
    std::string s = bytes;
    std::memcpy(s.data() + at, &value, static_cast<std::size_t>(size));
    return s;
  };
  // The good file has 54 header bytes, 1024 of colour table and five rows of 8, 1118 in all. A cut
  // at 154 therefore falls inside the table, and losing 9 bytes takes more than a whole row. The
  // RLE8 case changes two fields, as either value is valid alone and only the pair is wrong.
  struct Case {
    const char* what;
    std::string data;
  } cases[] = {
      {"signature only", bytes.substr(0, 2)},
      {"cut in the file header", bytes.substr(0, 10)},
      {"cut in the info header", bytes.substr(0, 30)},
      {"cut in the colour table", bytes.substr(0, 54 + 100)},
      {"cut in the pixels", bytes.substr(0, bytes.size() - 9)},
      {"no signature", with(0, 0x4141, 2)},
      {"pixel offset beyond the end", with(10, 0x7FFFFFFF, 4)},
      {"header size beyond the end", with(14, 0x00FFFFFF, 4)},
      {"zero width", with(18, 0, 4)},
      {"zero height", with(22, 0, 4)},
      {"huge picture", with(18, 0x7FFFFFFF, 4)},
      {"3 bits per pixel", with(28, 3, 2)},
      {"RLE8 with 24 bits", with(30, BI_RLE8, 4).replace(28, 2, std::string("\x18\x00", 2))},
      {"unknown compression", with(30, 9, 4)},
  };
  for (const Case& c : cases) {
    // A small bitmap with one red pixel stands in the way of each bad file; a loader that resized
    // or cleared it before checking the data would be caught by the size or the pixel.
    TBitmap b;
    b.SetSize(3, 2);
    b.Canvas()->SetPixels(0, 0, clRed);
    EXPECT_THROW(Load(b, c.data), EInvalidGraphic) << c.what;
    EXPECT_EQ(b.Width(), 3) << c.what;
    EXPECT_EQ(b.Canvas()->Pixels(0, 0), clRed) << c.what;
  }
}

TEST(BmpFiles, EmptyBitmapSavesAsNothingAndAnEmptyStreamEmpties) {
  TBitmap b;
  EXPECT_TRUE(Bytes(b).empty());
  b.SetSize(2, 2);
  // No bytes at all mean an empty picture, unlike a file cut after its signature, which raises.
  Load(b, "");
  EXPECT_TRUE(b.Empty());
}

TEST(BmpFiles, TwentyFourBitSavesAsTwentyFourBits) {
  TBitmap b;
  b.SetSize(3, 1);
  b.SetPixelFormat(pf24bit);
  b.Canvas()->SetPixels(2, 0, static_cast<TColor>(RGB(1, 2, 3)));
  std::string bytes = Bytes(b);
  EXPECT_EQ(U16At(bytes, 28), 24);
  EXPECT_EQ(bytes.size(), 54u + 12u);  // one row of 9 bytes padded to 12
  // The third pixel starts 6 bytes into the row, and RGB(1, 2, 3) is stored as blue 3, green 2,
  // red 1.
  EXPECT_EQ(bytes.substr(54 + 6, 3), std::string("\x03\x02\x01", 3));
}

TEST(BmpFiles, AnImageInsideALongerStreamEndsAtItsDeclaredSize) {
  TBitmap b;
  b.SetSize(3, 3);
  std::string image = Bytes(b);
  TMemoryStream m;
  std::string all = image + "TAIL";
  m.Write(all.data(), static_cast<std::int64_t>(all.size()));
  m.SetPosition(0);
  TBitmap back;
  back.LoadFromStream(&m);
  EXPECT_EQ(back.Width(), 3);
  // The position must stop where the image ends, so that a caller can go on reading what follows
  // it in the same stream.
  EXPECT_EQ(m.Position(), static_cast<std::int64_t>(image.size()));
}

namespace {

// A bottom-up 24-bit BMP whose every pixel byte differs from its neighbours, with pad bytes
// that are not zero (a reader must ignore them).
std::string Distinct24BitBmp(int width, int height) {
  // Rounds the row up to a multiple of 4: a width of 5 needs 15 bytes and takes 16, a width of 4
  // needs 12 and takes 12.
  const std::size_t row = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
  // Header fields not set below stay zero, among them the compression, where zero means BI_RGB.
  std::string s(54 + row * height, '\0');
  auto put32 = [&](std::size_t at, std::uint32_t v) { std::memcpy(&s[at], &v, 4); };
  s[0] = 'B';
  s[1] = 'M';
  put32(2, static_cast<std::uint32_t>(s.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<std::uint32_t>(width));
  put32(22, static_cast<std::uint32_t>(height));
  s[26] = 1;
  s[28] = 24;
  // The value moves on by 7 at every byte and repeats only after 256, so swapped channels or a
  // shifted pixel show up.
  for (std::size_t i = 54; i < s.size(); ++i) s[i] = static_cast<char>(i * 7 + 1);
  return s;
}

// Reads a pixel straight from the file bytes, independently of the loader, and so supplies the
// expected values. Rows are stored bottom-up: at 3 by 2, pixel (1, 0) lies in the second file row,
// at 54 + 12 + 3 = 69. It holds only for files with a 54-byte header and no colour table.
TColor FileColor(const std::string& bmp, int width, int height, int x, int y) {
  const std::size_t row = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
  const auto* p = reinterpret_cast<const unsigned char*>(bmp.data()) + 54 +
                  row * static_cast<std::size_t>(height - 1 - y) + 3 * x;
  return static_cast<TColor>(RGB(p[2], p[1], p[0]));
}

}  // namespace

// Rows are converted in blocks of pixels with a tail; every width up to a few blocks must come
// out exact, read from a stream block sized to the image (so that nothing past it is read)
// and saved back with zero pad bytes, into a memory stream (after bytes it keeps) or a file.
TEST(BmpFiles, TwentyFourBitRowsOfEveryWidthConvertExactly) {
  TempDir dir;
  for (int width = 1; width <= 19; ++width) {
    SCOPED_TRACE(width);
    const int height = 2;
    const std::string bmp = Distinct24BitBmp(width, height);
    TMemoryStream in;
    // The block is filled through Memory(), which leaves the position at 0, so no rewind is needed
    // before loading.
    in.SetSize(static_cast<std::int64_t>(bmp.size()));
    std::memcpy(in.Memory(), bmp.data(), bmp.size());
    TBitmap b;
    b.LoadFromStream(&in);
    EXPECT_EQ(in.Position(), static_cast<std::int64_t>(bmp.size()));
    ASSERT_EQ(b.Width(), width);
    ASSERT_EQ(b.Height(), height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        ASSERT_EQ(b.Canvas()->Pixels(x, y), FileColor(bmp, width, height, x, y)) << x << "," << y;

    TMemoryStream out;
    // With two bytes already there the image starts at an offset of 2, so saving must append at
    // the position and cope with that alignment.
    out.Write("ab", 2);
    b.SaveToStream(&out);
    ASSERT_EQ(out.Size(), static_cast<std::int64_t>(2 + bmp.size()));
    EXPECT_EQ(out.Position(), out.Size());
    const std::string saved(static_cast<const char*>(out.Memory()) + 2, bmp.size());
    EXPECT_EQ(std::string(static_cast<const char*>(out.Memory()), 2), "ab");
    const std::size_t row = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        ASSERT_EQ(FileColor(saved, width, height, x, y), FileColor(bmp, width, height, x, y));
    // The pad bytes need their own check, since FileColor never looks at them.
    for (int r = 0; r < height; ++r)
      for (std::size_t i = static_cast<std::size_t>(width) * 3; i < row; ++i)
        EXPECT_EQ(saved[54 + row * r + i], '\0') << "pad byte " << i << " of row " << r;

    const std::string file = dir.File("w.bmp");
    {
      // The inner block closes the stream, so that everything is in the file before it is read
      // back.
      TFileStream f(file, fmCreate);
      b.SaveToStream(&f);
    }
    std::ifstream read(file, std::ios::binary);
    const std::string on_disk((std::istreambuf_iterator<char>(read)), {});
    EXPECT_EQ(on_disk, saved);
  }
}

// A picture of some megapixels is converted around the cache, its rows starting at every
// alignment; it must come out as exact as a small one.
TEST(BmpFiles, LargeTwentyFourBitPicturesConvertExactly) {
  // The four widths need 1, 2, 3 and 0 pad bytes: 1361 pixels are 4083 bytes in a row of 4084, and
  // 1364 fill their 4092 exactly.
  for (int width : {1361, 1362, 1363, 1364}) {
    SCOPED_TRACE(width);
    const int height = 800;
    const std::string bmp = Distinct24BitBmp(width, height);
    TBitmap b;
    Load(b, bmp);
    ASSERT_EQ(b.Width(), width);
    ASSERT_EQ(b.Height(), height);
    // These samples check the loaded pixels themselves, at both ends of a row and in its middle.
    // The full comparison below passes through loading and saving, where two errors that undo each
    // other would stay hidden.
    for (int y : {0, 1, 2, 3, height / 2, height - 1})
      for (int x : {0, 1, 2, 3, 4, 5, width / 2, width - 6, width - 2, width - 1})
        ASSERT_EQ(b.Canvas()->Pixels(x, y), FileColor(bmp, width, height, x, y)) << x << "," << y;
    // Every pixel, through the saved file (whose pad bytes are zero where the source's are not).
    const std::string saved = Bytes(b);
    ASSERT_EQ(saved.size(), bmp.size());
    const std::size_t row = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
    for (int r = 0; r < height; ++r) {
      // Only the colour bytes of a row are compared. Both files are bottom-up, so row r has the
      // same offset in each.
      ASSERT_EQ(saved.compare(54 + row * r, static_cast<std::size_t>(width) * 3, bmp, 54 + row * r,
                              static_cast<std::size_t>(width) * 3),
                0)
          << "file row " << r;
    }
  }
}

// Setting one side while the other is still 0 keeps it, in either order, so that the second
// setter gives a bitmap of both sides; shrinking a side to 0 keeps the other as well.
TEST(BitmapSize, EachSideSetAloneIsKept) {
  // One call of a setter: width picks SetWidth or SetHeight, value is its argument, and the last
  // two are the size expected right after it.
  struct Step {
    bool width;
    int value;
    int want_width, want_height;
  };
  const std::vector<std::vector<Step>> cases = {
      {{true, 18, 18, 0}, {false, 18, 18, 18}},
      {{false, 7, 0, 7}, {true, 5, 5, 7}},
      {{true, 4, 4, 0}, {false, 3, 4, 3}, {false, 0, 4, 0}, {false, 2, 4, 2}},
  };
  for (std::size_t c = 0; c < cases.size(); ++c) {
    SCOPED_TRACE(c);
    // Each case starts with a new bitmap, and its steps build on one another: the third goes from
    // 4 by 3 to 4 by 0 and must come back as 4 by 2.
    TBitmap b;
    for (const Step& s : cases[c]) {
      if (s.width) {
        b.SetWidth(s.value);
      } else {
        b.SetHeight(s.value);
      }
      EXPECT_EQ(b.Width(), s.want_width);
      EXPECT_EQ(b.Height(), s.want_height);
      EXPECT_EQ(b.Empty(), s.want_width == 0 || s.want_height == 0);
    }
  }
  TBitmap b;
  b.SetWidth(18);
  b.SetHeight(18);
  // The far corner can hold a colour only if there are pixels for both sides, which the reported
  // sizes alone would not prove.
  b.Canvas()->SetPixels(17, 17, clRed);
  EXPECT_EQ(b.Canvas()->Pixels(17, 17), clRed);
  const std::string bytes = Bytes(b);
  // The saved header carries the width at offset 18 and the height at 22.
  EXPECT_EQ(U32At(bytes, 18), 18u);
  EXPECT_EQ(U32At(bytes, 22), 18u);
}
