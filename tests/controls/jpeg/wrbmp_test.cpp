#include "controls/jpeg/wrbmp.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/base/streams.h"
#include "tests/controls/jpeg/jpeg_test_support.h"
#include "tests/support/temp_dir.h"

namespace {

using jpeg_test::DecodeToBmp;
using jpeg_test::EncodeRaw;
using jpeg_test::Fixture;
using jpeg_test::LE16;
using jpeg_test::LE32;
using jpeg_test::Pattern;
using jpeg_test::PlainDecode;
using jpeg_test::WriteRun;

std::string Bytes(TMemoryStream& s) {
  return std::string(static_cast<const char*>(s.Memory()), static_cast<std::size_t>(s.Size()));
}

void Quantise216OnePass(j_decompress_ptr cinfo) {
  cinfo->quantize_colors = TRUE;
  cinfo->desired_number_of_colors = 216;
  cinfo->two_pass_quantize = FALSE;
}

// Checks the pixel rows against a plain decode: bottom row first, 24-bit rows as blue, green,
// red, 8-bit rows as the decoder's bytes, every row padded with zeros.
void ExpectRowsMatch(const std::string& bmp, const jpeg_test::Image& plain, std::size_t offset,
                     std::size_t row_width) {
  const int bpp = plain.components;
  for (int y = 0; y < plain.height; ++y) {
    const std::size_t at = offset + static_cast<std::size_t>(plain.height - 1 - y) * row_width;
    const std::uint8_t* expect = plain.Row(y);
    for (int x = 0; x < plain.width; ++x) {
      for (int c = 0; c < bpp; ++c) {
        const int src = bpp == 3 ? 2 - c : c;
        ASSERT_EQ(static_cast<std::uint8_t>(bmp[at + x * bpp + c]), expect[x * bpp + src])
            << "row " << y << " column " << x;
      }
    }
    for (std::size_t pad = static_cast<std::size_t>(plain.width) * bpp; pad < row_width; ++pad)
      ASSERT_EQ(bmp[at + pad], 0) << "pad byte of row " << y;
  }
}

struct LayoutCase {
  const char* name;
  int width, height;
  J_COLOR_SPACE space;
  bool os2;
  unsigned bits, offset, row_width, file_size, colours_used;
};

class WriterLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(WriterLayout, HeadersPaddingAndBottomUpRows) {
  const LayoutCase& c = GetParam();
  const int comps = c.space == JCS_GRAYSCALE ? 1 : 3;
  jpeg_test::EncodeOptions opt;
  opt.space = c.space;
  const std::string jpeg = EncodeRaw(c.width, c.height, Pattern(c.width, c.height, comps), opt);
  TMemoryStream out;
  WriteRun run = DecodeToBmp(jpeg, out, c.os2);
  ASSERT_EQ(run.error, "");
  const std::string bmp = Bytes(out);
  ASSERT_EQ(bmp.size(), c.file_size);
  EXPECT_TRUE(run.stream_positioned_at_end);
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  EXPECT_EQ(LE32(bmp, 2), c.file_size);
  EXPECT_EQ(LE32(bmp, 6), 0u);
  EXPECT_EQ(LE32(bmp, 10), c.offset);
  if (c.os2) {
    EXPECT_EQ(LE32(bmp, 14), 12u);
    EXPECT_EQ(LE16(bmp, 18), static_cast<unsigned>(c.width));
    EXPECT_EQ(LE16(bmp, 20), static_cast<unsigned>(c.height));
    EXPECT_EQ(LE16(bmp, 22), 1u);
    EXPECT_EQ(LE16(bmp, 24), c.bits);
  } else {
    EXPECT_EQ(LE32(bmp, 14), 40u);
    EXPECT_EQ(LE32(bmp, 18), static_cast<unsigned>(c.width));
    EXPECT_EQ(LE32(bmp, 22), static_cast<unsigned>(c.height));
    EXPECT_EQ(LE16(bmp, 26), 1u);
    EXPECT_EQ(LE16(bmp, 28), c.bits);
    EXPECT_EQ(LE32(bmp, 30), 0u);
    EXPECT_EQ(LE32(bmp, 34), 0u);
    EXPECT_EQ(LE32(bmp, 46), c.colours_used);
    EXPECT_EQ(LE32(bmp, 50), 0u);
  }
  if (c.bits == 8) {
    // The grey ramp, 4 or 3 bytes an entry.
    const std::size_t entry = c.os2 ? 3 : 4;
    const std::size_t table = c.os2 ? 26 : 54;
    for (std::size_t i = 0; i < 256; ++i) {
      for (std::size_t k = 0; k < 3; ++k)
        ASSERT_EQ(static_cast<std::uint8_t>(bmp[table + i * entry + k]), i) << "entry " << i;
      if (entry == 4) {
        ASSERT_EQ(bmp[table + i * entry + 3], 0);
      }
    }
  }
  ExpectRowsMatch(bmp, PlainDecode(jpeg), c.offset, c.row_width);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WriterLayout,
    ::testing::Values(LayoutCase{"rgb3x2", 3, 2, JCS_RGB, false, 24, 54, 12, 78, 0},
                      LayoutCase{"rgb4x3", 4, 3, JCS_RGB, false, 24, 54, 12, 90, 0},
                      LayoutCase{"rgb5x2", 5, 2, JCS_RGB, false, 24, 54, 16, 86, 0},
                      LayoutCase{"grey10x10", 10, 10, JCS_GRAYSCALE, false, 8, 1078, 12, 1198, 256},
                      LayoutCase{"os2rgb3x2", 3, 2, JCS_RGB, true, 24, 26, 12, 50, 0},
                      LayoutCase{"os2grey10x10", 10, 10, JCS_GRAYSCALE, true, 8, 794, 12, 914,
                                 256}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Writer, QuantisedOutputWritesTheMapThenZeros) {
  const std::string jpeg = EncodeRaw(40, 30, Pattern(40, 30, 3));
  TMemoryStream out;
  ASSERT_EQ(DecodeToBmp(jpeg, out, false, Quantise216OnePass).error, "");
  const jpeg_test::Image plain = PlainDecode(jpeg, Quantise216OnePass);
  ASSERT_EQ(plain.colormap.size(), 3u);
  ASSERT_EQ(plain.colormap[0].size(), 216u);
  const std::string bmp = Bytes(out);
  EXPECT_EQ(LE16(bmp, 28), 8u);
  EXPECT_EQ(LE32(bmp, 46), 256u);
  EXPECT_EQ(LE32(bmp, 10), 1078u);
  for (std::size_t i = 0; i < 256; ++i) {
    const std::size_t at = 54 + 4 * i;
    const bool mapped = i < 216;
    EXPECT_EQ(static_cast<std::uint8_t>(bmp[at]), mapped ? plain.colormap[2][i] : 0) << i;
    EXPECT_EQ(static_cast<std::uint8_t>(bmp[at + 1]), mapped ? plain.colormap[1][i] : 0) << i;
    EXPECT_EQ(static_cast<std::uint8_t>(bmp[at + 2]), mapped ? plain.colormap[0][i] : 0) << i;
    EXPECT_EQ(bmp[at + 3], 0) << i;
  }
  ExpectRowsMatch(bmp, plain, 1078, 40);
}

TEST(Writer, QuantisedGreyRepeatsTheMapLevel) {
  const std::string jpeg = Fixture("grey.jpg");
  TMemoryStream out;
  auto tune = [](j_decompress_ptr cinfo) {
    cinfo->quantize_colors = TRUE;
    cinfo->desired_number_of_colors = 5;
  };
  ASSERT_EQ(DecodeToBmp(jpeg, out, false, tune).error, "");
  const jpeg_test::Image plain = PlainDecode(jpeg, tune);
  ASSERT_EQ(plain.colormap.size(), 1u);
  const std::string bmp = Bytes(out);
  for (std::size_t i = 0; i < 256; ++i) {
    const std::uint8_t level = i < plain.colormap[0].size() ? plain.colormap[0][i] : 0;
    for (std::size_t k = 0; k < 3; ++k)
      EXPECT_EQ(static_cast<std::uint8_t>(bmp[54 + 4 * i + k]), level) << i;
  }
}

TEST(Writer, DensityInDotsPerCentimetreOnly) {
  struct Case {
    const char* file;
    std::uint32_t per_metre;
  } cases[] = {{"density28.jpg", 2800}, {"density72dpi.jpg", 0}, {"rgb.jpg", 0}};
  for (const Case& c : cases) {
    TMemoryStream out;
    ASSERT_EQ(DecodeToBmp(Fixture(c.file), out).error, "") << c.file;
    const std::string bmp = Bytes(out);
    EXPECT_EQ(LE32(bmp, 38), c.per_metre) << c.file;
    EXPECT_EQ(LE32(bmp, 42), c.per_metre) << c.file;
  }
}

TEST(Writer, CmykIsRefusedBeforeAnythingIsWritten) {
  TMemoryStream out;
  EXPECT_EQ(DecodeToBmp(Fixture("cmyk.jpg"), out).error, "BMP output must be grayscale or RGB");
  EXPECT_EQ(out.Size(), 0);
}

// A memory stream gets its rows decoded in place, any other stream gets them from the whole
// image at the end: both must hold the same file, and a memory stream that held more bytes
// before ends at the file's size.
TEST(Writer, MemoryAndFileStreamsGetTheSameImage) {
  struct Case {
    const char* name;
    std::string jpeg;
    bool os2;
    void (*tune)(j_decompress_ptr);
  } cases[] = {
      {"rgb5x3", EncodeRaw(5, 3, Pattern(5, 3, 3)), false, nullptr},
      {"rgb37x21", EncodeRaw(37, 21, Pattern(37, 21, 3)), false, nullptr},
      {"grey", Fixture("grey.jpg"), false, nullptr},
      {"quantised", EncodeRaw(40, 30, Pattern(40, 30, 3)), false, Quantise216OnePass},
      // The merged upsampler makes two rows at a time and hands out one: a decoder that wrote
      // past a row would spoil the row decoded before it, which in the stream comes next.
      {"rgb37x21Unsmoothed", EncodeRaw(37, 21, Pattern(37, 21, 3)), false,
       [](j_decompress_ptr cinfo) { cinfo->do_fancy_upsampling = FALSE; }},
      {"rgb37x21Fast", EncodeRaw(37, 21, Pattern(37, 21, 3)), false,
       [](j_decompress_ptr cinfo) {
         cinfo->do_fancy_upsampling = FALSE;
         cinfo->dct_method = JDCT_IFAST;
       }},
      {"os2rgb", EncodeRaw(7, 5, Pattern(7, 5, 3)), true, nullptr},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMemoryStream memory;
    const std::string junk(70000, 'j');
    memory.Write(junk.data(), static_cast<std::int64_t>(junk.size()));
    WriteRun run = DecodeToBmp(c.jpeg, memory, c.os2, c.tune);
    ASSERT_EQ(run.error, "");
    EXPECT_TRUE(run.stream_positioned_at_end);
    const std::string in_memory = Bytes(memory);
    ASSERT_EQ(LE32(in_memory, 2), in_memory.size());

    const std::string path = dir.File(std::string(c.name) + ".bmp");
    {
      TFileStream file(path, fmCreate);
      run = DecodeToBmp(c.jpeg, file, c.os2, c.tune);
      ASSERT_EQ(run.error, "");
      EXPECT_TRUE(run.stream_positioned_at_end);
    }
    std::ifstream read(path, std::ios::binary);
    const std::string on_disk((std::istreambuf_iterator<char>(read)), {});
    EXPECT_EQ(on_disk, in_memory);
  }
}

// The library hands the colour rows over in the BMP's own order (blue, green, red): for every
// sampling of the picture, both upsamplers and every DCT, the rows must be exactly the plain
// decode's pixels with red and blue exchanged.
struct TrueColourDecode {
  J_DCT_METHOD dct;
  boolean fancy;
};
TrueColourDecode g_decode;

TEST(Writer, TrueColourRowsAreThePlainDecodeForEverySamplingAndUpsampler) {
  const int samplings[][2] = {{1, 1}, {2, 1}, {1, 2}, {2, 2}};
  const TrueColourDecode decodes[] = {{JDCT_ISLOW, TRUE}, {JDCT_ISLOW, FALSE},
                                      {JDCT_IFAST, TRUE}, {JDCT_IFAST, FALSE},
                                      {JDCT_FLOAT, TRUE}, {JDCT_FLOAT, FALSE}};
  auto tune = [](j_decompress_ptr cinfo) {
    cinfo->dct_method = g_decode.dct;
    cinfo->do_fancy_upsampling = g_decode.fancy;
  };
  for (const auto& sampling : samplings) {
    jpeg_test::EncodeOptions options;
    options.h_sampling = sampling[0];
    options.v_sampling = sampling[1];
    const std::string jpeg = EncodeRaw(37, 21, Pattern(37, 21, 3), options);
    for (const TrueColourDecode& decode : decodes) {
      SCOPED_TRACE(testing::Message() << "sampling " << sampling[0] << "x" << sampling[1]
                                      << ", dct " << decode.dct << ", fancy " << decode.fancy);
      g_decode = decode;
      TMemoryStream out;
      ASSERT_EQ(DecodeToBmp(jpeg, out, false, tune).error, "");
      ExpectRowsMatch(Bytes(out), PlainDecode(jpeg, tune), 54, 112);
    }
  }
}

// A memory stream named at the writer's creation takes the rows in place, so the writer holds no
// whole image of its own: a memory budget far below the picture's size is enough for it. Any
// other stream needs the whole image, which the budget then refuses.
TEST(Writer, AMemoryStreamNeedsNoWholeImageBesideIt) {
  const std::string jpeg = EncodeRaw(200, 100, Pattern(200, 100, 3));
  auto tight = [](j_decompress_ptr cinfo) { cinfo->mem->max_memory_to_use = 20000; };
  TMemoryStream memory;
  EXPECT_EQ(DecodeToBmp(jpeg, memory, false, tight).error, "");
  EXPECT_EQ(memory.Size(), 54 + 600 * 100);
  TempDir dir;
  TFileStream file(dir.File("whole.bmp"), fmCreate);
  EXPECT_EQ(DecodeToBmp(jpeg, file, false, tight).error, "Backing store not supported");
}

// Takes at most `limit` bytes, like a full disk.
class ShortStream : public TStream {
 public:
  explicit ShortStream(std::int64_t limit) : limit_(limit) {}
  std::int64_t Read(void*, std::int64_t) override { return 0; }
  std::int64_t Write(const void*, std::int64_t count) override {
    std::int64_t n = std::min(count, limit_ - position_);
    if (n < 0) n = 0;
    position_ += n;
    if (position_ > size_) size_ = position_;
    return n;
  }
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override {
    position_ = origin == soBeginning ? offset
                : origin == soCurrent ? position_ + offset
                                      : size_ + offset;
    return position_;
  }
  void SetSize(std::int64_t size) override { size_ = size; }

 private:
  std::int64_t limit_, position_ = 0, size_ = 0;
};

TEST(Writer, ShortWritesFailAtEveryPart) {
  // Inside the file header, the info header, the colour table and the rows.
  for (std::int64_t limit : {0, 20, 60, 1078 + 5}) {
    ShortStream out(limit);
    EXPECT_EQ(DecodeToBmp(Fixture("grey.jpg"), out).error,
              "Output file write error --- out of disk space?")
        << limit;
  }
}

// SOF0 width and height patched to 65500 x 65500: a 24-bit BMP would need about 12.9 GB.
TEST(Writer, ImageTooBigForTheSizeFieldIsRefusedBeforeAllocating) {
  std::string jpeg = Fixture("rgb.jpg");
  const std::size_t sof = jpeg.find("\xFF\xC0");
  ASSERT_NE(sof, std::string::npos);
  jpeg[sof + 5] = jpeg[sof + 7] = static_cast<char>(0xFF);
  jpeg[sof + 6] = jpeg[sof + 8] = static_cast<char>(0xDC);
  TMemoryStream out;
  EXPECT_EQ(DecodeToBmp(jpeg, out).error, "Maximum supported image dimension is 65500 pixels");
  EXPECT_EQ(out.Size(), 0);
}

}  // namespace
