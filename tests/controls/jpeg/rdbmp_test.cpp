/*
 * Builds BMP files byte by byte, runs the reader over them and compares the rows it hands out with
 * rows worked out from the same description. A description goes through Build to become bytes, and
 * ReadBmp feeds those bytes to the reader and gathers what came out or the message it failed with.
 * ExpectedRows takes the same description and applies the pixel and table formulas directly, so a
 * change to either formula moves input and expectation together. The last test feeds the reader
 * the BMP writer's output instead and compares it with a plain JPEG decode.
 */
#include "controls/jpeg/RdBmp.h"

#include <gtest/gtest.h>

#include "controls/jpeg/wrbmp.h"
#include "platform/base/streams.h"
#include "tests/controls/jpeg/jpeg_test_support.h"
#include "tests/support/temp_dir.h"

namespace {

// A hand-made BMP stream. Pixel bytes follow a fixed pattern so the expected rows can be
// worked out independently of the reader.
struct Bmp {
  // The defaults describe a valid 24-bit, 3x2 image, so a test case sets just the fields in which
  // it differs.
  std::string signature = "BM";
  int header_size = 40;
  int width = 3, height = 2;
  int planes = 1, bpp = 24, compression = 0;
  int x_per_metre = 0, y_per_metre = 0;
  int colours_used = 0;
  int table_entries = -1;  // entries written; -1: as the reader expects
  int gap = 0;             // bytes between the table and the rows
  // An explicit value changes the offset field alone: Build still lays table, gap and rows out in
  // the same places.
  int offset = -1;         // pixel offset; -1: right after table and gap
  long cut = -1;           // keep only this many bytes
  // Makes 8-bit pixels point past the end of the colour table.
  bool out_of_table_index = false;

  // The 12-byte header goes with three-byte table entries; the longer ones add a fourth byte to
  // each entry.
  int EntrySize() const { return header_size == 12 ? 3 : 4; }
  int Entries() const {
    // An explicit count wins even at 24 bits, where 2 entries put 8 table bytes in front of the
    // rows.
    if (table_entries >= 0) return table_entries;
    if (bpp != 8) return 0;
    return colours_used <= 0 ? 256 : colours_used;
  }
  // Bytes a row takes in the file, rounded up to a multiple of 4: three 24-bit pixels need 9 bytes
  // and take 12.
  int RowWidth() const {
    int w = bpp == 24 ? width * 3 : width;
    while (w % 4 != 0) ++w;
    return w;
  }
  std::uint8_t Pixel(int file_row, int byte) const {
    if (bpp == 8) {
      // With 16 entries the pixels of a row become 16, 17, 18 and so on, the first index already
      // being one too high.
      if (out_of_table_index) return static_cast<std::uint8_t>(Entries() + byte);
      // The remainder keeps each index inside the table. The lower bound of 1 avoids dividing by
      // zero when a case writes no table.
      return static_cast<std::uint8_t>((file_row * 5 + byte * 3) % std::max(Entries(), 1));
    }
    // Padding bytes follow the pattern as well: bytes 9 to 11 of file row 0 are 64, 71 and 78, so
    // padding taken for pixels would show up in the comparison.
    return static_cast<std::uint8_t>(file_row * 40 + byte * 7 + 1);
  }
  // Colour table entry i as blue, green, red.
  std::uint8_t Table(int i, int k) const { return static_cast<std::uint8_t>(i * 3 + k * 50 + 9); }
};

void Put16(std::string& s, int v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
// Writes the low 32 bits, lowest byte first. A height of -2 becomes FE FF FF FF, which is how a
// negative value gets into the header.
void Put32(std::string& s, long long v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::string Build(const Bmp& b) {
  const int table = b.Entries() * b.EntrySize();
  // For the default image this is 14 + 40 = 54; a gap of 10 moves it to 64.
  const int offset = b.offset >= 0 ? b.offset : 14 + b.header_size + table + b.gap;
  std::string s = b.signature;
  Put32(s, 0);  // file size: not read
  Put32(s, 0);
  Put32(s, offset);
  std::string info;
  Put32(info, b.header_size);
  if (b.header_size == 12) {
    Put16(info, b.width);
    Put16(info, b.height);
    Put16(info, b.planes);
    Put16(info, b.bpp);
  } else {
    Put32(info, b.width);
    Put32(info, b.height);
    Put16(info, b.planes);
    Put16(info, b.bpp);
    Put32(info, b.compression);
    Put32(info, 0);
    Put32(info, b.x_per_metre);
    Put32(info, b.y_per_metre);
    Put32(info, b.colours_used);
    Put32(info, 0);
  }
  // Fits the fields to the stated length: 64 gets 24 zero bytes after the 40 written, while 11
  // cuts the fields short. At least 4 bytes stay, so the length field itself is kept whole.
  info.resize(static_cast<std::size_t>(std::max(b.header_size, 4)), '\0');
  s += info;
  for (int i = 0; i < b.Entries(); ++i) {
    for (int k = 0; k < 3; ++k) s += static_cast<char>(b.Table(i, k));
    if (b.EntrySize() == 4) s += '\x7F';  // never read as colour
  }
  s.append(static_cast<std::size_t>(b.gap), '\xEE');
  // A negative height still gets its rows, so that case cannot fail merely for want of pixel data.
  if (b.width > 0 && b.height != 0) {
    const int rows = b.height < 0 ? -b.height : b.height;
    for (int r = 0; r < rows; ++r)
      for (int i = 0; i < b.RowWidth(); ++i) s += static_cast<char>(b.Pixel(r, i));
  }
  s += "trailing bytes are never read";
  // Cutting comes last, so it can fall in any part. A cut at 54 + 12 + 5 leaves one whole row and
  // 5 bytes of the next.
  if (b.cut >= 0) s.resize(static_cast<std::size_t>(b.cut));
  return s;
}

// Rows the reader must deliver: top row (the file's last) first, red, green, blue.
std::vector<std::string> ExpectedRows(const Bmp& b) {
  std::vector<std::string> rows;
  for (int y = 0; y < b.height; ++y) {
    // With a height of 2, output row 0 comes from file row 1.
    const int file_row = b.height - 1 - y;
    std::string row;
    for (int x = 0; x < b.width; ++x) {
      if (b.bpp == 24) {
        for (int k = 2; k >= 0; --k) row += static_cast<char>(b.Pixel(file_row, x * 3 + k));
      } else {
        // The formula may yield an index at or above the entry count; such a pixel is expected as
        // black.
        const int index = b.Pixel(file_row, x);
        for (int k = 2; k >= 0; --k)
          row += static_cast<char>(index < b.Entries() ? b.Table(index, k) : 0);
      }
    }
    rows.push_back(row);
  }
  return rows;
}

// What one run left behind. Fields filled in after the point of failure keep their defaults, so a
// failed run has an end position of -1.
struct ReadRun {
  std::string error;
  bool started = false;  // StartInput returned
  JDIMENSION width = 0, height = 0;
  UINT8 density_unit = 0;
  UINT16 x_density = 0, y_density = 0;
  std::vector<std::string> rows;
  std::int64_t end_position = -1;  // of the stream, after the last row
};

// Runs the reader as the control does: StartInput, then every row. The reader takes the rows
// of a memory stream where they lie and copies those of any other stream, so either kind can
// be asked for: a memory stream, or a file holding the bytes.
// `before` stands in the stream before the image; the stream starts at the image.
ReadRun ReadBmp(const std::string& bytes, int trace_level = 0, bool from_file = false,
                const std::string& before = "") {
  ReadRun run;
  const std::string all = before + bytes;
  TMemoryStream memory;
  memory.Write(all.data(), static_cast<std::int64_t>(all.size()));
  TempDir dir;
  TFileStream* file = nullptr;
  // The file object is deleted by hand at the end, before the temporary directory goes out of
  // scope.
  if (from_file) file = new TFileStream(dir.Write("in.bmp", all), fmOpenRead);
  TStream& in = from_file ? static_cast<TStream&>(*file) : memory;
  in.SetPosition(static_cast<std::int64_t>(before.size()));
  // Zeroed at the start, so the destroy call below also works if creating the compressor fails.
  jpeg_compress_struct cinfo{};
  jpeg_layer::ErrorManager err;
  cinfo.err = jpeg_layer::SetUpErrorManager(err);
  TBmpSource* source = nullptr;
  auto body = [&] {
    jpeg_create_compress(&cinfo);
    // The colour space has to be set before jpeg_set_defaults, which chooses its settings from it.
    cinfo.in_color_space = JCS_RGB;
    // Also puts the density fields at unit 0 and 1x1, so it must run before StartInput, or it
    // would overwrite what the reader found.
    jpeg_set_defaults(&cinfo);
    cinfo.err->trace_level = trace_level;
    source = CreateBmpReader(&cinfo);
    source->InputStream = &in;
    source->StartInput(&cinfo, source);
    // Tells a refusal of the headers from a failure while rows are being fetched.
    run.started = true;
    run.width = cinfo.image_width;
    run.height = cinfo.image_height;
    run.density_unit = cinfo.density_unit;
    run.x_density = cinfo.X_density;
    run.y_density = cinfo.Y_density;
    (*cinfo.mem->realize_virt_arrays)(reinterpret_cast<j_common_ptr>(&cinfo));
    for (JDIMENSION r = 0; r < cinfo.image_height; ++r) {
      EXPECT_EQ(source->GetPixelRows(&cinfo, source), 1u);
      // The row is copied out before the next GetPixelRows call can change the buffer.
      run.rows.emplace_back(reinterpret_cast<const char*>(source->Buffer[0]),
                            cinfo.image_width * 3);
    }
    source->FinishInput(&cinfo, source);
    run.end_position = in.Position();
  };
  // An error leaves the body early and its text becomes the result; the clean-up below then runs
  // for both outcomes.
  if (!jpeg_layer::Guard(err, body)) run.error = err.message;
  jpeg_destroy_compress(&cinfo);
  delete file;
  return run;
}

struct ReaderCase {
  const char* name;
  Bmp bmp;
  const char* error;  // "" when the image reads
  bool fails_in_rows = false;
};

// Takes a plain function pointer, to which the captureless lambdas in the case list convert.
Bmp With(void (*edit)(Bmp&)) {
  Bmp b;
  edit(b);
  return b;
}

const char* const kEof = "Premature end of input file";
const char* const kBadHeader = "Invalid BMP file: bad header length";
const char* const kDepth = "Only 8- and 24-bit BMP files are supported";
const char* const kCompressed = "Sorry, compressed BMPs not yet supported";

class Reader : public ::testing::TestWithParam<ReaderCase> {};

// Each case runs on both kinds of stream and must give the same outcome on each.
TEST_P(Reader, ReadsOrRefusesWithItsMessage) {
  const ReaderCase& c = GetParam();
  for (bool from_file : {false, true}) {
    SCOPED_TRACE(from_file ? "file stream" : "memory stream");
    ReadRun run = ReadBmp(Build(c.bmp), 0, from_file);
    EXPECT_EQ(run.error, c.error);
    if (*c.error == '\0') {
      EXPECT_EQ(run.width, static_cast<JDIMENSION>(c.bmp.width));
      EXPECT_EQ(run.height, static_cast<JDIMENSION>(c.bmp.height));
      EXPECT_EQ(run.rows, ExpectedRows(c.bmp));
    } else {
      EXPECT_EQ(run.started, c.fails_in_rows);
      // This holds for the cut in the rows too: the top row is the file's last one, so the missing
      // bytes already belong to the first row asked for.
      EXPECT_TRUE(run.rows.empty());
    }
  }
}

// Several cases sit right at a limit: width 65500 reads and 65501 does not, and an offset of 53 is
// one short of the 54 bytes before the rows. Others fix the order of the checks. A 108-byte header
// is refused by its length even when the stream ends early, while a 52-byte one cut at 64 bytes
// reports the early end, so its bytes are read first. The case with 300 colours writes no table,
// so the count alone must cause the refusal.
INSTANTIATE_TEST_SUITE_P(
    Cases, Reader,
    ::testing::Values(
        ReaderCase{"rgb3x2", Bmp{}, ""},
        ReaderCase{"rgb4x1NoPad", With([](Bmp& b) { b.width = 4, b.height = 1; }), ""},
        ReaderCase{"rgbOffset64SkipsTen", With([](Bmp& b) { b.gap = 10; }), ""},
        ReaderCase{"rgbGapHoldsATable", With([](Bmp& b) { b.table_entries = 2; }), ""},
        ReaderCase{"header64", With([](Bmp& b) { b.header_size = 64; }), ""},
        ReaderCase{"os2Rgb", With([](Bmp& b) { b.header_size = 12; }), ""},
        ReaderCase{"os2Mapped", With([](Bmp& b) { b.header_size = 12, b.bpp = 8; }), ""},
        ReaderCase{"mappedUsed0Is256", With([](Bmp& b) { b.bpp = 8, b.width = 7; }), ""},
        ReaderCase{"mappedUsed16", With([](Bmp& b) { b.bpp = 8, b.colours_used = 16; }), ""},
        ReaderCase{"mappedUsed16WithGap",
                   With([](Bmp& b) { b.bpp = 8, b.colours_used = 16, b.gap = 3; }), ""},
        ReaderCase{
            "indexBeyondTableIsBlack",
            With([](Bmp& b) { b.bpp = 8, b.colours_used = 16, b.out_of_table_index = true; }), ""},
        ReaderCase{"width65500", With([](Bmp& b) { b.width = 65500, b.height = 1; }), ""},
        ReaderCase{"mappedUsed300",
                   With([](Bmp& b) { b.bpp = 8, b.colours_used = 300, b.table_entries = 0; }),
                   "Unsupported BMP colormap format"},
        ReaderCase{"mappedOffsetInsideTable", With([](Bmp& b) { b.bpp = 8, b.offset = 54; }),
                   kBadHeader},
        ReaderCase{"offsetInsideHeader", With([](Bmp& b) { b.offset = 50; }), kBadHeader},
        ReaderCase{"offsetOneByteIntoTheHeader", With([](Bmp& b) { b.offset = 53; }), kBadHeader},
        ReaderCase{"mappedOffsetOneByteIntoTheTable",
                   With([](Bmp& b) { b.bpp = 8, b.colours_used = 16, b.offset = 54 + 64 - 1; }),
                   kBadHeader},
        ReaderCase{"header108", With([](Bmp& b) { b.header_size = 108; }), kBadHeader},
        ReaderCase{"header108CutIsStillBadLength",
                   With([](Bmp& b) { b.header_size = 108, b.cut = 14 + 4 + 10; }), kBadHeader},
        ReaderCase{"header52", With([](Bmp& b) { b.header_size = 52; }), kBadHeader},
        ReaderCase{"header52ReadsItsBytesFirst",
                   With([](Bmp& b) { b.header_size = 52, b.cut = 14 + 50; }), kEof},
        ReaderCase{"header11", With([](Bmp& b) { b.header_size = 11; }), kBadHeader},
        ReaderCase{"depth1", With([](Bmp& b) { b.bpp = 1; }), kDepth},
        ReaderCase{"depth4", With([](Bmp& b) { b.bpp = 4; }), kDepth},
        ReaderCase{"depth16", With([](Bmp& b) { b.bpp = 16; }), kDepth},
        ReaderCase{"depth32", With([](Bmp& b) { b.bpp = 32; }), kDepth},
        ReaderCase{"os2Depth16", With([](Bmp& b) { b.header_size = 12, b.bpp = 16; }), kDepth},
        ReaderCase{"depthBeforePlanes", With([](Bmp& b) { b.bpp = 16, b.planes = 0; }), kDepth},
        ReaderCase{"planes0", With([](Bmp& b) { b.planes = 0; }),
                   "Invalid BMP file: biPlanes not equal to 1"},
        ReaderCase{"os2Planes2", With([](Bmp& b) { b.header_size = 12, b.planes = 2; }),
                   "Invalid BMP file: biPlanes not equal to 1"},
        ReaderCase{"compressionRle", With([](Bmp& b) { b.compression = 1; }), kCompressed},
        ReaderCase{"compressionBitFields", With([](Bmp& b) { b.compression = 3; }), kCompressed},
        ReaderCase{"notBm", With([](Bmp& b) { b.signature = "MB"; }),
                   "Not a BMP file - does not start with BM"},
        ReaderCase{"negativeHeight", With([](Bmp& b) { b.height = -2; }),
                   "Empty JPEG image (DNL not supported)"},
        ReaderCase{"width0", With([](Bmp& b) { b.width = 0; }),
                   "Empty JPEG image (DNL not supported)"},
        ReaderCase{"width65501", With([](Bmp& b) { b.width = 65501, b.height = 1; }),
                   "Maximum supported image dimension is 65500 pixels"},
        ReaderCase{"emptyStream", With([](Bmp& b) { b.cut = 0; }), kEof},
        ReaderCase{"cutInFileHeader", With([](Bmp& b) { b.cut = 13; }), kEof},
        ReaderCase{"cutInColourTable", With([](Bmp& b) { b.bpp = 8, b.cut = 54 + 100; }), kEof},
        ReaderCase{"cutInGap", With([](Bmp& b) { b.gap = 10, b.cut = 60; }), kEof},
        ReaderCase{"cutInRows", With([](Bmp& b) { b.cut = 54 + 12 + 5; }), kEof, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Per-metre values are divided by 100 and rounded down, so 5699 gives 56 dots per centimetre. If
// either value is zero or negative, neither is used.
TEST(ReaderDensity, TakesBothPerMetreValuesOrNone) {
  struct Case {
    int x, y;
    UINT8 unit;
    UINT16 xd, yd;
  } cases[] = {
      {3780, 3780, 2, 37, 37},
      {2800, 5699, 2, 28, 56},
      {7000000, 100, 2, 70000 & 0xFFFF, 1},  // the 16-bit field keeps the low bits
      {0, 3780, 0, 1, 1},                    // jpeg_set_defaults' values stay
      {3780, -5, 0, 1, 1},
  };
  for (const Case& c : cases) {
    Bmp b;
    b.x_per_metre = c.x;
    b.y_per_metre = c.y;
    ReadRun run = ReadBmp(Build(b));
    ASSERT_EQ(run.error, "");
    EXPECT_EQ(run.density_unit, c.unit) << c.x << "x" << c.y;
    EXPECT_EQ(run.x_density, c.xd) << c.x << "x" << c.y;
    EXPECT_EQ(run.y_density, c.yd) << c.x << "x" << c.y;
  }
  // The 12-byte header has no density fields, so the default unit must remain.
  Bmp os2;
  os2.header_size = 12;
  EXPECT_EQ(ReadBmp(Build(os2)).density_unit, 0);
}

// Trace messages show only from trace level 1; formatting them proves the add-on table.
TEST(ReaderTrace, ImageKindIsTracedAtLevelOne) {
  struct Case {
    int header, bpp;
    const char* text;
  } cases[] = {{40, 24, "3x2 24-bit BMP image"},
               {64, 8, "3x2 8-bit colormapped BMP image"},
               {12, 24, "3x2 24-bit OS2 BMP image"},
               {12, 8, "3x2 8-bit colormapped OS2 BMP image"}};
  for (const Case& c : cases) {
    Bmp b;
    b.header_size = c.header;
    b.bpp = c.bpp;
    // At level 1 the trace text ends up as the run's error, which lets the test compare the
    // formatted message.
    EXPECT_EQ(ReadBmp(Build(b), 1).error, c.text);
    EXPECT_EQ(ReadBmp(Build(b), 0).error, "");
  }
}

// The image is read from the stream's position on, and nothing after its last pixel row.
TEST(ReaderStream, ReadsFromThePositionAndStopsAfterTheRows) {
  const Bmp b;
  for (bool from_file : {false, true}) {
    ReadRun run = ReadBmp(Build(b), 0, from_file, "lead");
    ASSERT_EQ(run.error, "") << from_file;
    EXPECT_EQ(run.rows, ExpectedRows(b)) << from_file;
    // Counts the lead, the file header, the info header and two padded rows: 4 + 14 + 40 + 24 =
    // 82. The trailing text that Build adds must stay unread.
    EXPECT_EQ(run.end_position, 4 + 14 + b.header_size + b.height * b.RowWidth()) << from_file;
  }
}

// Writer then reader: every decoded pixel comes back unchanged, 24-bit and colour-mapped.
TEST(BmpRoundTrip, ReaderGivesBackWhatTheWriterWrote) {
  // Both widths need padding: 37 colour pixels take 111 bytes and are stored in 112, 30 mapped
  // ones are stored in 32.
  struct Case {
    const char* name;
    bool quantise;
    int width, height;
  } cases[] = {{"true colour", false, 37, 23}, {"mapped", true, 30, 17}};
  for (const Case& c : cases) {
    const std::string jpeg =
        jpeg_test::EncodeRaw(c.width, c.height, jpeg_test::Pattern(c.width, c.height, 3));
    // The plus sign turns the lambda into a function pointer, giving both branches of the
    // conditional a common type.
    auto tune =
        c.quantise ? +[](j_decompress_ptr cinfo) { cinfo->quantize_colors = TRUE; } : nullptr;
    // The reference decode uses the same settings as the BMP decode below; otherwise the two could
    // differ without any fault in reader or writer.
    const jpeg_test::Image plain = jpeg_test::PlainDecode(jpeg, tune);

    TMemoryStream bmp;
    ASSERT_EQ(jpeg_test::DecodeToBmp(jpeg, bmp, false, tune).error, "") << c.name;

    const std::string bytes(static_cast<const char*>(bmp.Memory()),
                            static_cast<std::size_t>(bmp.Size()));
    ReadRun run = ReadBmp(bytes);
    ASSERT_EQ(run.error, "") << c.name;
    ASSERT_EQ(run.rows.size(), static_cast<std::size_t>(c.height));
    for (int y = 0; y < c.height; ++y) {
      std::string expect;
      for (int x = 0; x < c.width; ++x) {
        for (int k = 0; k < 3; ++k) {
          if (c.quantise) {
            // A quantised decode yields one index per pixel, so the expected colour is looked up
            // in the decoder's own map, red, green and blue in turn.
            expect += static_cast<char>(plain.colormap[k][plain.Row(y)[x]]);
          } else {
            expect += static_cast<char>(plain.Row(y)[x * 3 + k]);
          }
        }
      }
      ASSERT_EQ(run.rows[y], expect) << c.name << " row " << y;
    }
  }
}

}  // namespace
