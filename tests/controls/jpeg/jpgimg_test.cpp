/*
 * These tests drive the JPEG control through its public properties and compare the bitmap it
 * shows, its stored bytes and its errors with expected values. Loading stores the file name and
 * bytes and then decodes them into the picture; encoding goes the other way, from the picture's
 * bitmap to a stream or file. Several setters decode the stored bytes again, so the order of calls
 * in a test decides how often a decode runs and with which settings. The first half covers
 * decoding, layouts and failures, and the second half covers encoding and saving. Plain libjpeg
 * calls serve as the independent reference.
 */
#include "controls/jpeg/JpgImg.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "platform/base/files.h"
#include "platform/base/streams.h"
#include "platform/gdi/bitmap.h"
#include "platform/ui/form_reader.h"
#include "platform/ui/form_writer.h"
#include "tests/controls/jpeg/jpeg_test_support.h"
#include "tests/support/temp_dir.h"

namespace {

using jpeg_test::Fixture;
using jpeg_test::PlainDecode;

// Packs three bytes in red, green, blue order into a TColor, with red lowest: 10, 20, 30 gives 10
// + 20 * 256 + 30 * 65536 = 1971210.
TColor Rgb(const std::uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16);
}

// The control, on its own, holding a fixture's bytes with the given settings.
class JpegControl : public ::testing::Test {
 protected:
  // The control gets no owner, so TearDown has to delete it. That runs before the fixture's
  // members are destroyed, so the temporary folder outlives the control.
  void SetUp() override { image = new TJPEGImage(nullptr); }
  void TearDown() override { delete image; }

  std::string Write(const std::string& name, const std::string& bytes) {
    return dir.Write(name, bytes);
  }
  // Loads a copy from the temporary folder, so the control's file name is that of the copy and not
  // of the fixture.
  void Load(const std::string& fixture) { image->LoadJpegFile(Write(fixture, Fixture(fixture))); }
  // Null when the picture is empty and also when it holds another kind of graphic, such as an
  // icon.
  TBitmap* Bitmap() { return dynamic_cast<TBitmap*>(image->Picture()->Graphic()); }
  // Counts the decodes that reach the end of their rows (rows3.jpg fires once per decode).
  int CountEvents(const std::function<void()>& action) {
    int events = 0;
    image->OnProgress = [&](TObject* sender) {
      EXPECT_EQ(sender, image);
      ++events;
    };
    action();
    // The handler refers to the local counter, so it must be gone before this function returns.
    image->OnProgress = nullptr;
    return events;
  }
  // Returns the message of a JPEG library error, or an empty string when the action succeeds.
  // Exceptions of other types pass through and fail the test.
  std::string ErrorOf(const std::function<void()>& action) {
    try {
      action();
    } catch (const EJpegLibError& e) {
      return e.Message();
    }
    return "";
  }

  TempDir dir;
  TJPEGImage* image = nullptr;
};

TEST_F(JpegControl, StartsEmptyWithItsDefaults) {
  EXPECT_EQ(image->Picture()->Graphic(), nullptr);
  EXPECT_EQ(image->JpegData->Size(), 0);
  EXPECT_EQ(image->NumOfColors(), TNumOfColors::_256);
  EXPECT_EQ(image->DCTMethod(), TDCTMethod::Integ);
  EXPECT_EQ(image->Dither(), TDither::FS);
  // One flag that starts as true is enough to fail this check.
  EXPECT_FALSE(image->FastProcessing() || image->GrayScale() || image->NoSmooth() ||
               image->OnePass() || image->Progressive());
  EXPECT_EQ(image->ProgressStep(), 10);
  EXPECT_EQ(image->Quality(), 75);
  EXPECT_EQ(image->FileName(), "");
  EXPECT_FALSE(image->OnProgress);
}

TEST_F(JpegControl, EveryDecodingWriteEmptiesAPictureWhenNoJpegIsHeld) {
  const std::vector<std::function<void()>> writes = {
      [&] { image->SetNumOfColors(TNumOfColors::TrueColor); },
      [&] { image->SetDCTMethod(TDCTMethod::FastInteg); },
      [&] { image->SetDither(TDither::None); },
      [&] { image->SetFastProcessing(true); },
      [&] { image->SetGrayScale(true); },
      [&] { image->SetNoSmooth(true); },
      [&] { image->SetOnePass(true); },
      [&] { image->SetFileName(""); }};
  for (std::size_t i = 0; i < writes.size(); ++i) {
    // Asking for the bitmap creates one when the picture is empty, so each turn starts with a
    // graphic that the write has to remove.
    image->Picture()->Bitmap()->SetSize(5, 5);
    writes[i]();
    EXPECT_EQ(image->Picture()->Graphic(), nullptr) << "write " << i;
  }
}

TEST_F(JpegControl, TrueColorDecodeMatchesThePlainDecode) {
  // The default of 256 colours would quantise the picture, and its pixels could then not equal
  // those of the plain decode.
  image->SetNumOfColors(TNumOfColors::TrueColor);
  for (const char* file : {"rgb.jpg", "progressive.jpg"}) {
    Load(file);
    // The control's default transform and upsampling are also libjpeg's defaults, which is why the
    // pixels can be compared exactly and without a tolerance.
    const jpeg_test::Image plain = PlainDecode(Fixture(file));
    TBitmap* bitmap = Bitmap();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->PixelFormat(), pf24bit) << file;
    ASSERT_EQ(bitmap->Width(), plain.width);
    ASSERT_EQ(bitmap->Height(), plain.height);
    for (int y = 0; y < plain.height; ++y)
      for (int x = 0; x < plain.width; ++x)
        ASSERT_EQ(bitmap->Canvas()->Pixels(x, y), Rgb(plain.Row(y) + 3 * x))
            << file << " at " << x << "," << y;
  }
}

TEST_F(JpegControl, CommentMarkersAreSkipped) {
  image->SetNumOfColors(TNumOfColors::TrueColor);
  Load("rgb.jpg");
  TBitmap plain;
  // The next load replaces the control's picture, so the first result has to be copied to be
  // compared later.
  plain.Assign(Bitmap());
  // Such a comment cannot be skipped within one filling of the buffer, so the skip has to carry on
  // across a refill.
  Load("comment.jpg");  // one comment longer than the 4096-byte input buffer
  TBitmap* bitmap = Bitmap();
  ASSERT_EQ(bitmap->Width(), plain.Width());
  for (int y = 0; y < plain.Height(); ++y)
    for (int x = 0; x < plain.Width(); ++x)
      ASSERT_EQ(bitmap->Canvas()->Pixels(x, y), plain.Canvas()->Pixels(x, y));
}

// One combination of settings and file, with the colour table it should give. When grey_table is
// set, most_colours is not looked at.
struct Settings {
  const char* name;
  const char* file;
  TNumOfColors colors;
  bool gray;
  int most_colours;  // entries of the table in use; the rest must be zero
  bool grey_table;
};

class JpegSettings : public JpegControl, public ::testing::WithParamInterface<Settings> {};

TEST_P(JpegSettings, GiveAnEightBitPicture) {
  const Settings& s = GetParam();
  // The settings go in before the load, while no bytes are held, so the load is the first decode
  // and already uses both.
  image->SetNumOfColors(s.colors);
  image->SetGrayScale(s.gray);
  Load(s.file);
  TBitmap* bitmap = Bitmap();
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->PixelFormat(), pf8bit);
  const std::vector<RGBQUAD> table = bitmap->ColorTable();
  // The table has full length even for a 16-colour decode, so the checks below can cover the
  // unused tail.
  ASSERT_EQ(table.size(), 256u);
  for (std::size_t i = 0; i < table.size(); ++i) {
    const RGBQUAD& q = table[i];
    if (s.grey_table) {
      // A grey table maps each index to the same level, so entry 200 must be 200, 200, 200 and a
      // pixel's index is its brightness.
      EXPECT_TRUE(q.rgbRed == i && q.rgbGreen == i && q.rgbBlue == i) << "entry " << i;
    } else if (static_cast<int>(i) >= s.most_colours) {
      // For colours16 this covers entries 16 to 255. For colours256 there is no tail, and the
      // branch is not reached.
      EXPECT_TRUE(q.rgbRed == 0 && q.rgbGreen == 0 && q.rgbBlue == 0) << "entry " << i;
    }
  }
  if (!s.grey_table) {
    // Every pixel is one of the first entries.
    for (int y = 0; y < bitmap->Height(); ++y)
      for (int x = 0; x < bitmap->Width(); ++x) {
        // The canvas returns a colour and not a table index, so the pixel is looked up by colour
        // among the entries in use.
        const TColor c = bitmap->Canvas()->Pixels(x, y);
        bool found = false;
        for (int i = 0; i < s.most_colours && !found; ++i)
          found = c == (table[i].rgbRed | (table[i].rgbGreen << 8) | (table[i].rgbBlue << 16));
        ASSERT_TRUE(found) << x << "," << y;
      }
  }
}

// The last two rows ask for true colour and still expect eight bits, because a decode with one
// component gives a grey picture whatever the colour setting is.
INSTANTIATE_TEST_SUITE_P(
    Cases, JpegSettings,
    ::testing::Values(Settings{"colours16", "rgb.jpg", TNumOfColors::_16, false, 16, false},
                      Settings{"colours256", "rgb.jpg", TNumOfColors::_256, false, 256, false},
                      Settings{"grayScale", "rgb.jpg", TNumOfColors::TrueColor, true, 256, true},
                      Settings{"greyJpeg", "grey.jpg", TNumOfColors::TrueColor, false, 256, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A setter to run on a fresh control, followed by the libjpeg fields expected afterwards. The
// setter is a plain function pointer, so the lambdas in the table must not capture anything.
struct OptionCase {
  const char* name;
  void (*set)(TCustomJPEGImage*);
  boolean quantize;
  int colours;
  J_DCT_METHOD dct;
  J_DITHER_MODE dither;
  boolean two_pass;
  boolean fancy;
  J_COLOR_SPACE space;
};

class DecodeOptions : public JpegControl, public ::testing::WithParamInterface<OptionCase> {};

// The settings as the decompressor sees them after the header reset them.
TEST_P(DecodeOptions, ReachTheDecompressor) {
  const OptionCase& c = GetParam();
  // The control holds no JPEG here, so the setters decode nothing. Their values reach libjpeg only
  // through the ApplyDecodeOptions call below.
  c.set(image);
  const std::string jpeg = Fixture("rgb.jpg");
  jpeg_decompress_struct cinfo{};
  jpeg_layer::ErrorManager err;
  cinfo.err = jpeg_layer::SetUpErrorManager(err);
  // The libjpeg calls run inside Guard, which turns a library error into a false result with the
  // message in err.
  auto body = [&] {
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size());
    jpeg_read_header(&cinfo, TRUE);
    // A value other than 0 makes the later check meaningful: it can pass only if
    // ApplyDecodeOptions resets the level.
    cinfo.err->trace_level = 3;
    image->ApplyDecodeOptions(&cinfo);
  };
  ASSERT_TRUE(jpeg_layer::Guard(err, body)) << err.message;
  EXPECT_EQ(cinfo.err->trace_level, 0);
  EXPECT_EQ(cinfo.quantize_colors, c.quantize);
  // The colour count is checked even when quantising is off, as in the trueColor row, which keeps
  // 256.
  EXPECT_EQ(cinfo.desired_number_of_colors, c.colours);
  EXPECT_EQ(cinfo.dct_method, c.dct);
  EXPECT_EQ(cinfo.dither_mode, c.dither);
  EXPECT_EQ(cinfo.two_pass_quantize, c.two_pass);
  EXPECT_EQ(cinfo.do_fancy_upsampling, c.fancy);
  EXPECT_EQ(cinfo.out_color_space, c.space);
  jpeg_destroy_decompress(&cinfo);
}

// Apart from the rows for fast processing, a row changes at most one setting, so the other columns
// repeat the defaults and show that the setting has no side effects.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeOptions,
    ::testing::Values(
        OptionCase{"defaults", [](TCustomJPEGImage*) {}, TRUE, 256, JDCT_ISLOW, JDITHER_FS, TRUE,
                   TRUE, JCS_RGB},
        OptionCase{"colours16", [](TCustomJPEGImage* i) { i->SetNumOfColors(TNumOfColors::_16); },
                   TRUE, 16, JDCT_ISLOW, JDITHER_FS, TRUE, TRUE, JCS_RGB},
        OptionCase{"trueColor",
                   [](TCustomJPEGImage* i) { i->SetNumOfColors(TNumOfColors::TrueColor); }, FALSE,
                   256, JDCT_ISLOW, JDITHER_FS, TRUE, TRUE, JCS_RGB},
        OptionCase{"fastInteg", [](TCustomJPEGImage* i) { i->SetDCTMethod(TDCTMethod::FastInteg); },
                   TRUE, 256, JDCT_IFAST, JDITHER_FS, TRUE, TRUE, JCS_RGB},
        OptionCase{"float", [](TCustomJPEGImage* i) { i->SetDCTMethod(TDCTMethod::FloatingPoint); },
                   TRUE, 256, JDCT_FLOAT, JDITHER_FS, TRUE, TRUE, JCS_RGB},
        OptionCase{"noDither", [](TCustomJPEGImage* i) { i->SetDither(TDither::None); }, TRUE, 256,
                   JDCT_ISLOW, JDITHER_NONE, TRUE, TRUE, JCS_RGB},
        OptionCase{"ordered", [](TCustomJPEGImage* i) { i->SetDither(TDither::Ordered); }, TRUE,
                   256, JDCT_ISLOW, JDITHER_ORDERED, TRUE, TRUE, JCS_RGB},
        OptionCase{"fastOverridesDctAndDither",
                   [](TCustomJPEGImage* i) {
                     // Both values differ from what fast processing uses, so the expected
                     // JDCT_IFAST and JDITHER_ORDERED prove that it wins over explicit choices.
                     i->SetDCTMethod(TDCTMethod::FloatingPoint);
                     i->SetDither(TDither::None);
                     i->SetFastProcessing(true);
                   },
                   TRUE, 256, JDCT_IFAST, JDITHER_ORDERED, FALSE, FALSE, JCS_RGB},
        OptionCase{"fastTrueColorAsks216",
                   [](TCustomJPEGImage* i) {
                     // Fast processing asks for 216 colours when true colour is chosen. The row
                     // above keeps 256, since there a colour count is in force.
                     i->SetNumOfColors(TNumOfColors::TrueColor);
                     i->SetFastProcessing(true);
                   },
                   FALSE, 216, JDCT_IFAST, JDITHER_ORDERED, FALSE, FALSE, JCS_RGB},
        OptionCase{"grayScale", [](TCustomJPEGImage* i) { i->SetGrayScale(true); }, TRUE, 256,
                   JDCT_ISLOW, JDITHER_FS, TRUE, TRUE, JCS_GRAYSCALE},
        OptionCase{"noSmooth", [](TCustomJPEGImage* i) { i->SetNoSmooth(true); }, TRUE, 256,
                   JDCT_ISLOW, JDITHER_FS, TRUE, FALSE, JCS_RGB},
        OptionCase{"onePass", [](TCustomJPEGImage* i) { i->SetOnePass(true); }, TRUE, 256,
                   JDCT_ISLOW, JDITHER_FS, FALSE, TRUE, JCS_RGB}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(JpegControl, EveryDecodingWriteDecodesAgainEvenWithTheSameValue) {
  // At the default step of 10 this three-row picture gives one event per decode, so the event
  // count below is the number of decodes.
  Load("rows3.jpg");
  const std::vector<std::function<void()>> writes = {
      [&] { image->SetNumOfColors(image->NumOfColors()); },
      [&] { image->SetDCTMethod(image->DCTMethod()); },
      [&] { image->SetDither(image->Dither()); },
      [&] { image->SetFastProcessing(image->FastProcessing()); },
      [&] { image->SetGrayScale(image->GrayScale()); },
      [&] { image->SetNoSmooth(image->NoSmooth()); },
      [&] { image->SetOnePass(image->OnePass()); },
      [&] { image->SetFileName(image->FileName()); }};
  // Each setter is given the value it already holds, so a shortcut for unchanged values would show
  // up as 0 events. Writing the same file name reads and decodes the file again.
  for (std::size_t i = 0; i < writes.size(); ++i) EXPECT_EQ(CountEvents(writes[i]), 1) << i;
  // These three settings affect encoding or reporting but not the decoded picture, so they must
  // not start a decode.
  for (auto write : std::vector<std::function<void()>>{[&] { image->SetQuality(50); },
                                                       [&] { image->SetProgressive(true); },
                                                       [&] { image->SetProgressStep(5); }})
    EXPECT_EQ(CountEvents(write), 0);
}

TEST_F(JpegControl, NothingDecodesWhileLoading) {
  const std::string path = Write("rgb.jpg", Fixture("rgb.jpg"));
  image->SetLoading();
  // EndLoading is inside the counted action, so a decode put off until the end of loading would be
  // caught as well.
  const int events = CountEvents([&] {
    image->SetFileName(path);
    image->SetNumOfColors(TNumOfColors::TrueColor);
    image->SetGrayScale(true);
    image->EndLoading();
  });
  EXPECT_EQ(events, 0);
  EXPECT_EQ(image->Picture()->Graphic(), nullptr);
  // The file name setter does read the file during loading; just the decode is held back.
  EXPECT_EQ(image->JpegData->Size(), static_cast<std::int64_t>(Fixture("rgb.jpg").size()));
  // The first decoding write after loading brings up the picture from the bytes stored earlier.
  image->SetGrayScale(false);
  ASSERT_NE(Bitmap(), nullptr);
  EXPECT_EQ(Bitmap()->Width(), 16);
}

// A layout sets every property through its setter while the control is loading: the file's
// bytes are read, nothing is decoded, not even when the reading ends.
TEST_F(JpegControl, ReadFromALayoutLoadsBytesButDecodesNothing) {
  const std::string path = Write("rgb.jpg", Fixture("rgb.jpg"));
  const std::string text =
      "object JPEGImage: TJPEGImage\n"
      "  NumOfColors = _16\n"
      "  DCTMethod = FloatingPoint\n"
      "  Dither = Ordered\n"
      "  FastProcessing = True\n"
      "  GrayScale = True\n"
      "  NoSmooth = True\n"
      "  OnePass = True\n"
      "  FileName = '" +
      path +
      "'\n"
      "  ProgressStep = 7\n"
      "  Quality = 50\n"
      "  Progressive = True\n"
      "end\n";
  // The component is created without an owner and belongs to this test, which deletes it at the
  // end.
  auto* read = dynamic_cast<TJPEGImage*>(plat::ReadComponentText(text, nullptr, "TEST"));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->NumOfColors(), TNumOfColors::_16);
  EXPECT_EQ(read->DCTMethod(), TDCTMethod::FloatingPoint);
  EXPECT_EQ(read->Dither(), TDither::Ordered);
  EXPECT_TRUE(read->FastProcessing() && read->GrayScale() && read->NoSmooth() && read->OnePass());
  EXPECT_EQ(read->FileName(), path);
  EXPECT_EQ(read->ProgressStep(), 7);
  EXPECT_EQ(read->Quality(), 50);
  EXPECT_TRUE(read->Progressive());
  EXPECT_EQ(read->JpegData->Size(), static_cast<std::int64_t>(Fixture("rgb.jpg").size()));
  EXPECT_EQ(read->Picture()->Graphic(), nullptr);
  // OnePass is already true from the layout, and the write still decodes: a loaded control shows
  // its picture after any of the decoding setters is used.
  read->SetOnePass(true);
  EXPECT_NE(read->Picture()->Graphic(), nullptr);
  delete read;
}

TEST_F(JpegControl, LayoutStoresEverySettingButAFalseProgressive) {
  const AnsiString text = plat::WriteLayoutText(*image);
  // Apart from the missing Progressive line, these are the defaults of a new control, so a value
  // equal to its default is still written.
  for (const char* line : {"NumOfColors = _256", "DCTMethod = Integ", "Dither = FS",
                           "FastProcessing = False", "GrayScale = False", "NoSmooth = False",
                           "OnePass = False", "ProgressStep = 10", "Quality = 75"})
    EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
  // Searching for the bare word works because ProgressStep does not contain it.
  EXPECT_EQ(text.find("Progressive"), std::string::npos) << text;
  image->SetProgressive(true);
  EXPECT_NE(plat::WriteLayoutText(*image).find("Progressive = True"), std::string::npos);
}

TEST_F(JpegControl, EmptyFileNameClearsBytesAndPicture) {
  Load("rgb.jpg");
  ASSERT_NE(Bitmap(), nullptr);
  image->SetFileName("");
  EXPECT_EQ(image->JpegData->Size(), 0);
  EXPECT_EQ(image->Picture()->Graphic(), nullptr);
}

TEST_F(JpegControl, FailedDecodesKeepThePreviousPicture) {
  const std::string rgb = Fixture("rgb.jpg");
  // The cases fail at different stages: cmyk at the bitmap writer, the cut files while their data
  // is read, and the last one at its first two bytes, 0x47 and 0x49, the letters G and I. The file
  // without an end marker lacks just its last two bytes and is still an error, although libjpeg's
  // own sources merely warn there.
  struct Case {
    const char* name;
    std::string bytes;
    const char* error;
  } cases[] = {
      {"cmyk", Fixture("cmyk.jpg"), "BMP output must be grayscale or RGB"},
      {"cut in the scan", rgb.substr(0, rgb.size() - 20), "Premature end of JPEG file"},
      {"no end marker", rgb.substr(0, rgb.size() - 2), "Premature end of JPEG file"},
      {"cut in a comment", Fixture("comment.jpg").substr(0, 5000), "Premature end of JPEG file"},
      {"not a jpeg", "GIF89a and more", "Not a JPEG file: starts with 0x47 0x49"},
  };
  image->SetNumOfColors(TNumOfColors::TrueColor);
  for (const Case& c : cases) {
    // The previous turn leaves its bad bytes in the control, so a good picture has to be loaded
    // again.
    Load("rgb.jpg");
    // The pointer is compared later, so the failed decode must keep the very same graphic object
    // and not put an equal one in its place.
    TGraphic* before = image->Picture()->Graphic();
    const std::string path = Write("bad.jpg", c.bytes);
    EXPECT_EQ(ErrorOf([&] { image->LoadJpegFile(path); }), c.error) << c.name;
    EXPECT_EQ(image->Picture()->Graphic(), before) << c.name;
    EXPECT_EQ(Bitmap()->Width(), 16) << c.name;
    // The name is stored although the decode failed, so it names the bad file while the picture
    // still comes from the good one.
    EXPECT_EQ(image->FileName(), path);
    // The bytes stay, so the next decoding write fails the same way.
    EXPECT_EQ(ErrorOf([&] { image->SetDither(TDither::None); }), c.error) << c.name;
  }
}

TEST_F(JpegControl, MissingFileKeepsBytesAndStoresTheName) {
  Load("rgb.jpg");
  // After a failed open, the name and the bytes belong to different files: the name is the missing
  // one, while the bytes and the picture stay those of rgb.jpg.
  const std::int64_t size = image->JpegData->Size();
  const std::string missing = dir.File("missing.jpg");
  EXPECT_THROW(image->LoadJpegFile(missing), EFOpenError);
  EXPECT_EQ(image->FileName(), missing);
  EXPECT_EQ(image->JpegData->Size(), size);
  EXPECT_NE(Bitmap(), nullptr);
}

TEST_F(JpegControl, ProgressFiresAtEachStepReached) {
  // The counts follow from whole percentages that are multiples of the step. With 1000 rows and
  // step 7 these are 7, 14 up to 98, so 14 events, although ten rows share each percentage. Three
  // rows reach 33, 66 and 100: step 10 matches just 100, and step 33 matches 33 and 66.
  struct Case {
    const char* file;
    int step, events;
  } cases[] = {{"rows1000.jpg", 10, 10}, {"rows1000.jpg", 7, 14}, {"rows1000.jpg", 100, 1},
               {"rows1000.jpg", 1, 100}, {"rows3.jpg", 10, 1},    {"rows3.jpg", 33, 2}};
  image->SetNumOfColors(TNumOfColors::TrueColor);
  for (const Case& c : cases) {
    image->SetProgressStep(static_cast<TDelta>(c.step));
    // The load itself is the counted action, so the step must be set before it.
    EXPECT_EQ(CountEvents([&] { Load(c.file); }), c.events) << c.file << " step " << c.step;
    // Encoding the picture fires by the same rule.
    TMemoryStream out;
    EXPECT_EQ(CountEvents([&] { image->EncodeToStream(&out); }), c.events)
        << c.file << " step " << c.step << " encoding";
  }
}

TEST_F(JpegControl, AHandlerThatRaisesEndsTheDecode) {
  image->SetNumOfColors(TNumOfColors::TrueColor);
  Load("rgb.jpg");
  TGraphic* before = image->Picture()->Graphic();
  // The handler's own exception type has to come out of both the decode and the encode, not a JPEG
  // library error in its place.
  image->OnProgress = [](TObject*) { throw EInvalidOperation("stop"); };
  EXPECT_THROW(image->SetDither(TDither::None), EInvalidOperation);
  TMemoryStream out;
  EXPECT_THROW(image->EncodeToStream(&out), EInvalidOperation);
  // Neither the broken decode nor the broken encode may replace the graphic.
  EXPECT_EQ(image->Picture()->Graphic(), before);
}

TEST_F(JpegControl, TooBigForABmpIsRefused) {
  std::string jpeg = Fixture("rgb.jpg");
  // In a baseline frame header the height starts 5 bytes after the marker and the width 7 bytes
  // after it, each with the high byte first.
  const std::size_t sof = jpeg.find("\xFF\xC0");
  // Together with the next line this makes both sides 0xFFDC = 65500, which libjpeg's own
  // dimension check still accepts. As true colour the picture would need 65500 * 65500 * 3 =
  // 12870750000 bytes, more than the 32-bit size field of a BMP can express.
  jpeg[sof + 5] = jpeg[sof + 7] = static_cast<char>(0xFF);
  jpeg[sof + 6] = jpeg[sof + 8] = static_cast<char>(0xDC);
  image->SetNumOfColors(TNumOfColors::TrueColor);
  EXPECT_EQ(ErrorOf([&] { image->LoadJpegFile(Write("big.jpg", jpeg)); }),
            "Maximum supported image dimension is 65500 pixels");
}

// A header that claims more pixels than a bitmap holds is refused from the header, before any
// decode and before anything is allocated for the picture, and the picture shown stays: a valid
// 9000 x 9000 picture (flat, arithmetic-coded, 208 bytes) would otherwise decode completely, and
// the others hold only the data of a 16 x 8 picture, so a decode would fail on the missing data.
TEST_F(JpegControl, APictureBeyondTheBitmapLimitIsRefusedFromItsHeader) {
  auto claims = [](unsigned width, unsigned height) {
    return jpeg_test::WithClaimedSize(Fixture("rgb.jpg"), width, height);
  };
  // The limit of 67108864 is 8192 * 8192. The grey case exceeds it by one column, 8193 * 8192 =
  // 67117056, and the wide case by its product, 65500 * 1025 = 67137500, though one side is short.
  // The 37000 case would fit a BMP's 32-bit size, 37000 * 37000 * 3 = 4107000000 bytes, so there
  // the pixel count has to be what stops it.
  struct Case {
    const char* name;
    std::string bytes;
    bool grey;
    const char* error;  // null: not refused as too large
  } cases[] = {
      {"valid", Fixture("flat9000.jpg"), false,
       "The picture is too large: 9000 x 9000 pixels (at most 67108864)"},
      {"claims", claims(37000, 37000), false,
       "The picture is too large: 37000 x 37000 pixels (at most 67108864)"},
      {"grey", claims(8193, 8192), true,
       "The picture is too large: 8193 x 8192 pixels (at most 67108864)"},
      {"wide", claims(65500, 1025), true,
       "The picture is too large: 65500 x 1025 pixels (at most 67108864)"},
      {"at the limit", claims(8192, 8192), true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // This drops the bytes of the previous case. Otherwise the two setters below would decode them
    // again and raise outside the try block.
    image->SetFileName("");
    image->SetGrayScale(c.grey);
    image->SetNumOfColors(TNumOfColors::TrueColor);
    Load("rgb.jpg");
    TGraphic* before = image->Picture()->Graphic();
    std::string error;
    try {
      image->LoadJpegFile(Write("claims.jpg", c.bytes));
    } catch (const Exception& e) {
      // Catching the common base class lets one handler read both the refusal and the decoder's
      // error about missing data.
      error = e.Message();
    }
    if (c.error != nullptr) {
      EXPECT_EQ(error, c.error);
    } else {
      EXPECT_NE(error, "") << "the data of the small picture runs out";
      // Exactly 67108864 pixels is allowed, so this case must get past the size check and fail
      // later.
      EXPECT_EQ(error.find("too large"), std::string::npos) << error;
    }
    EXPECT_EQ(image->Picture()->Graphic(), before);
  }
}

// --- Encoding ---

jpeg_decompress_struct* ReadHeader(const std::string& jpeg, jpeg_decompress_struct& cinfo,
                                   jpeg_layer::ErrorManager& err) {
  // The caller owns cinfo and has to destroy it. The err object must live as long as cinfo, which
  // keeps a pointer to the error manager set up here.
  cinfo.err = jpeg_layer::SetUpErrorManager(err);
  auto body = [&] {
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size());
    jpeg_read_header(&cinfo, TRUE);
  };
  EXPECT_TRUE(jpeg_layer::Guard(err, body)) << err.message;
  return &cinfo;
}

std::string Encoded(TCustomJPEGImage* image) {
  TMemoryStream out;
  image->EncodeToStream(&out);
  // The bytes are copied out because the stream and its memory end with this function.
  return std::string(static_cast<const char*>(out.Memory()), static_cast<std::size_t>(out.Size()));
}

TEST_F(JpegControl, EncodingKeepsThePicture) {
  image->SetNumOfColors(TNumOfColors::TrueColor);
  Load("rgb.jpg");
  // The highest quality keeps quantisation loss small, so what remains is mainly the chroma blur.
  image->SetQuality(100);
  const jpeg_test::Image back = PlainDecode(Encoded(image));
  ASSERT_EQ(back.width, 16);
  ASSERT_EQ(back.height, 8);
  ASSERT_EQ(back.components, 3);
  // Chroma subsampling blurs this saturated gradient a little; a flipped, shifted or
  // channel-swapped picture would be far off.
  double error = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) {
      const TColor c = Bitmap()->Canvas()->Pixels(x, y);
      const std::uint8_t* p = back.Row(y) + 3 * x;
      // Shifting by 0, 8 and 16 takes red, green and blue from the TColor, the same order as the
      // decoded bytes.
      for (int k = 0; k < 3; ++k) error += std::abs(p[k] - ((c >> (8 * k)) & 0xFF));
    }
  // The mean is taken over 16 * 8 * 3 = 384 samples, so the summed difference has to stay below
  // 3072.
  EXPECT_LT(error / (16 * 8 * 3), 8.0);
}

TEST_F(JpegControl, GrayScaleEncodesOneComponent) {
  image->SetNumOfColors(TNumOfColors::TrueColor);
  Load("rgb.jpg");
  image->SetGrayScale(true);  // decodes grey
  const std::string gray = Encoded(image);
  jpeg_decompress_struct cinfo{};
  jpeg_layer::ErrorManager err;
  // The component count is in the header, so no pixels need decoding.
  EXPECT_EQ(ReadHeader(gray, cinfo, err)->num_components, 1);
  jpeg_destroy_decompress(&cinfo);
}

TEST_F(JpegControl, QualityThresholdOfBaselineTables) {
  image->SetNumOfColors(TNumOfColors::TrueColor);
  Load("rgb.jpg");
  // Baseline tables hold 8-bit entries. libjpeg scales its standard tables by 5000 / quality
  // percent, and the largest luminance entry is 121. Quality 24 gives 208 percent and 252, which
  // fits; quality 23 gives 217 percent and 263, which is over 255. Progressive files may use wider
  // entries, so the same quality passes there.
  struct Case {
    int quality;
    bool progressive;
    const char* error;
  } cases[] = {{23, false, "Caution: quantization tables are too coarse for baseline JPEG"},
               {1, false, "Caution: quantization tables are too coarse for baseline JPEG"},
               {24, false, ""},
               {23, true, ""},
               {0, true, ""}};
  for (const Case& c : cases) {
    image->SetQuality(static_cast<t_jpeg_quality>(c.quality));
    image->SetProgressive(c.progressive);
    TMemoryStream out;
    EXPECT_EQ(ErrorOf([&] { image->EncodeToStream(&out); }), c.error) << c.quality;
  }
  // 0 is taken as 1.
  image->SetProgressive(true);
  // Progressive has to be on for this comparison, since a baseline encode at such a low quality
  // raises an error.
  image->SetQuality(0);
  const std::string q0 = Encoded(image);
  image->SetQuality(1);
  EXPECT_EQ(q0, Encoded(image));
}

// The standard luminance DC table's code counts, as the first table written without
// optimisation.
TEST_F(JpegControl, FastProcessingWritesTheStandardHuffmanTables) {
  image->SetNumOfColors(TNumOfColors::TrueColor);
  Load("rgb.jpg");
  // The length is given because the bytes include zeros, and without it the string would end at
  // the first one.
  const std::string standard_dc("\xFF\xC4\x00\x1F\x00\x00\x01\x05\x01\x01\x01\x01\x01\x01", 14);
  image->SetFastProcessing(true);
  EXPECT_NE(Encoded(image).find(standard_dc), std::string::npos);
  image->SetFastProcessing(false);
  // Without fast processing the tables are fitted to the picture, so the standard one must be
  // absent. This also shows that the search above does not match by chance.
  EXPECT_EQ(Encoded(image).find(standard_dc), std::string::npos);
}

// No picture, or an icon, turns into an empty bitmap, which saves as nothing.
TEST_F(JpegControl, APictureThatIsNoBitmapEncodesAsAnEmptyOne) {
  EXPECT_EQ(ErrorOf([&] { Encoded(image); }), "Premature end of input file");
  // The failed encode still leaves its mark: the picture now holds the empty bitmap made for it.
  ASSERT_NE(Bitmap(), nullptr);
  EXPECT_TRUE(Bitmap()->Empty());

  // An icon is a graphic but not a bitmap, so the encode replaces it, and the icon is lost even
  // though the encode fails.
  image->Picture()->LoadFromFile(Write("red.ico", Fixture("red.ico")));
  ASSERT_EQ(Bitmap(), nullptr);
  EXPECT_EQ(ErrorOf([&] { Encoded(image); }), "Premature end of input file");
  ASSERT_NE(Bitmap(), nullptr);
  EXPECT_TRUE(Bitmap()->Empty());
}

TEST_F(JpegControl, OnlyEightAndTwentyFourBitBitmapsEncode) {
  struct Case {
    TPixelFormat format;
    const char* error;
  } cases[] = {{pf1bit, "Only 8- and 24-bit BMP files are supported"},
               {pf4bit, "Only 8- and 24-bit BMP files are supported"},
               {pf8bit, ""},
               {pf24bit, ""},
               {pf32bit, "Only 8- and 24-bit BMP files are supported"}};
  for (const Case& c : cases) {
    TBitmap* bitmap = image->Picture()->Bitmap();
    bitmap->SetPixelFormat(c.format);
    // An odd width makes the rows need padding: 9 bytes become 12 at 8 bits, and 27 become 28 at
    // 24 bits.
    bitmap->SetSize(9, 7);
    bitmap->Canvas()->SetPixels(4, 3, clBlack);
    std::string jpeg;
    EXPECT_EQ(ErrorOf([&] { jpeg = Encoded(image); }), c.error) << c.format;
    // An empty expected error means that the encode succeeded and jpeg holds a stream worth
    // decoding.
    if (*c.error == '\0') {
      const jpeg_test::Image back = PlainDecode(jpeg);
      EXPECT_EQ(back.width, 9);
      EXPECT_EQ(back.height, 7);
    }
  }
}

TEST_F(JpegControl, EncodeToNoStreamDoesNothing) {
  image->EncodeToStream(nullptr);
  // An encode to a real stream would have put an empty bitmap into the empty picture, so a null
  // graphic shows that the call returned before touching it.
  EXPECT_EQ(image->Picture()->Graphic(), nullptr);
}

TEST_F(JpegControl, SaveReplacesTheFileOnlyWhenTheEncodeSucceeds) {
  image->SetNumOfColors(TNumOfColors::TrueColor);
  Load("rgb.jpg");
  const std::string target = dir.Write("out/export.jpg", "earlier export");
  // Quality 23 without progressive is a reliable way to make the encode fail, as the threshold
  // test shows.
  image->SetQuality(23);
  EXPECT_EQ(ErrorOf([&] { image->SaveJpegFile(target); }),
            "Caution: quantization tables are too coarse for baseline JPEG");
  EXPECT_EQ(dir.Read("out/export.jpg"), "earlier export");

  image->SetQuality(90);
  image->SaveJpegFile(target);
  const std::string saved = dir.Read("out/export.jpg");
  // Encoding the same picture twice gives the same bytes, so the file can be compared with a fresh
  // encode.
  EXPECT_EQ(saved, Encoded(image));
  EXPECT_EQ(PlainDecode(saved).width, 16);

  // Nothing but the export is left in the folder.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.File("out"))) {
    (void)entry;
    ++files;
  }
  // A leftover working file from either the failed or the successful save would raise this count.
  EXPECT_EQ(files, 1);

  // A file that did not exist is not created by a failed encode.
  image->SetQuality(23);
  EXPECT_NE(ErrorOf([&] { image->SaveJpegFile(dir.File("out/new.jpg")); }), "");
  EXPECT_FALSE(FileExists(dir.File("out/new.jpg")));
}

TEST_F(JpegControl, SaveIntoAMissingFolderRaisesTheFileError) {
  Load("rgb.jpg");
  // The picture itself can be encoded, so the error comes from creating the file and has the file
  // error's type, not the JPEG library's.
  EXPECT_THROW(image->SaveJpegFile(dir.File("no/such/folder/x.jpg")), EFCreateError);
}

}  // namespace
