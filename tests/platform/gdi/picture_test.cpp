// Pictures by extension (BMP, ICO, PNG), resources, image lists and device-independent bitmaps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/base/exceptions.h"
#include "platform/base/streams.h"
#include "platform/gdi/gdi.h"
#include "tests/support/temp_dir.h"

namespace {

// The tests make their sample pictures with an external tool and skip themselves where the shell
// cannot run it. Its output is discarded, so just the exit status counts.
bool HaveConvert() {
  return std::system("convert -version > /dev/null 2>&1") == 0;
}

// The arguments go through the shell, so they carry their own quoting. A failed command is
// recorded as a test failure, but the path is still returned and the caller runs on.
std::string Make(const TempDir& dir, const std::string& name, const std::string& args) {
  std::string path = dir.File(name);
  // A format prefix ("PNG32:") sticks to the file name.
  std::string sep = !args.empty() && args.back() == ':' ? "" : " ";
  std::string cmd = "convert " + args + sep + path + " 2>/dev/null";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  return path;
}

std::string Cut(const std::string& path, std::size_t keep, const TempDir& dir) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The length kept and the full size go into the name so that cuts of different files stay apart.
  // The extension is carried over because the picture class chooses its reader by it.
  return dir.Write("cut" + std::to_string(keep) + "-" + std::to_string(bytes.size()) +
                       path.substr(path.rfind('.')),
                   bytes.substr(0, std::min(keep, bytes.size())));
}

// A picture drawn onto a grey background, read back.
TColor DrawnPixel(TGraphic* g, int x, int y) {
  TBitmap view;
  view.SetSize(g->Width(), g->Height());
  // Grey differs from the colours the sample pictures use, so a transparent pixel can be told from
  // a painted one. The fill has to come before the drawing.
  view.Canvas()->Brush()->SetColor(clGray);
  view.Canvas()->FillRect(Rect(0, 0, g->Width(), g->Height()));
  view.Canvas()->Draw(0, 0, g);
  return view.Canvas()->Pixels(x, y);
}

}  // namespace

TEST(Picture, LoadsByExtensionAndRefusesUnknownOnes) {
  if (!HaveConvert()) GTEST_SKIP() << "no ImageMagick";
  TempDir dir;
  std::string bmp = Make(dir, "a.bmp", "-size 3x2 xc:red -type truecolor BMP3:");
  std::string ico = Make(dir, "a.ico", "-size 16x16 xc:blue -fill red -draw 'point 0,0' ICO:");
  std::string png = Make(dir, "a.png", "-size 4x4 xc:none -fill red -draw 'point 1,1' PNG32:");
  TPicture p;
  int changes = 0;
  p.OnChange = [&](TObject*) { ++changes; };
  p.LoadFromFile(bmp);
  EXPECT_NE(dynamic_cast<TBitmap*>(p.Graphic()), nullptr);
  EXPECT_EQ(p.Width(), 3);
  p.LoadFromFile(ico);
  ASSERT_NE(dynamic_cast<TIcon*>(p.Graphic()), nullptr);
  EXPECT_EQ(p.Width(), 16);
  EXPECT_EQ(DrawnPixel(p.Graphic(), 0, 0), clRed);
  EXPECT_EQ(DrawnPixel(p.Graphic(), 5, 5), clBlue);
  p.LoadFromFile(png);
  ASSERT_NE(dynamic_cast<TPNGImage*>(p.Graphic()), nullptr);
  EXPECT_TRUE(p.Graphic()->Transparent());
  // One notification for each successful load. The count is taken before the failing loads below.
  EXPECT_EQ(changes, 3);

  // The extension alone decides here, so the contents do not matter.
  std::string jpe = dir.Write("a.jpe", "not read");
  try {
    p.LoadFromFile(jpe);
    FAIL() << "no error";
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(e.Message(), "Unknown picture file extension (.jpe)");
  }
  EXPECT_NE(dynamic_cast<TPNGImage*>(p.Graphic()), nullptr);  // kept
  EXPECT_THROW(p.LoadFromFile(dir.Write("noext", "x")), EInvalidGraphic);
}

TEST(Picture, BitmapTurnsAnotherGraphicIntoAnEmptyBitmap) {
  TPicture p;
  TBitmap* b = p.Bitmap();
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->Empty());
  p.SetGraphic(nullptr);
  // Called for its effect: asking for an icon makes the picture hold one, and the next line then
  // asks for a bitmap, which has to replace it with an empty one.
  p.Icon();
  EXPECT_TRUE(p.Bitmap()->Empty());
  // The pointer is fetched again because the first one belonged to a graphic that has been
  // replaced since.
  b = p.Bitmap();
  b->SetSize(2, 2);
  TPicture copy;
  copy.Assign(&p);
  // Assign makes a bitmap of its own with the same size, so the two pictures do not share one
  // object.
  ASSERT_NE(copy.Bitmap(), b);
  EXPECT_EQ(copy.Width(), 2);
}

TEST(Png, ColourTypesAndDepthsDecode) {
  if (!HaveConvert()) GTEST_SKIP() << "no ImageMagick";
  TempDir dir;
  // Palette, 8-bit and 16-bit samples, with and without alpha, and an interlaced file whose pixels
  // arrive in several passes. The same picture must come out of them.
  const char* kinds[] = {"PNG8:", "PNG24:", "PNG32:", "PNG48:", "PNG64:", "-interlace PNG PNG24:"};
  int n = 0;
  for (const char* kind : kinds) {
    std::string path = Make(dir, "k" + std::to_string(n++) + ".png",
                            std::string("-size 3x3 xc:white -fill red -draw 'point 1,1' ") + kind);
    TPNGImage png;
    ASSERT_NO_THROW(png.LoadFromFile(path)) << kind;
    EXPECT_EQ(png.Width(), 3) << kind;
    EXPECT_EQ(DrawnPixel(&png, 1, 1), clRed) << kind;
    EXPECT_EQ(DrawnPixel(&png, 0, 0), clWhite) << kind;
  }
  // At one bit per sample both pixels share one byte, and a sample of 1 has to be scaled up to
  // full white.
  std::string grey =
      Make(dir, "g.png",
           "-size 2x1 xc:black -fill white -draw 'point 1,0' -type grayscale -depth 1 PNG:");
  TPNGImage g;
  g.LoadFromFile(grey);
  EXPECT_EQ(DrawnPixel(&g, 0, 0), clBlack);
  EXPECT_EQ(DrawnPixel(&g, 1, 0), clWhite);
}

TEST(Png, TransparencyShowsTheBackground) {
  if (!HaveConvert()) GTEST_SKIP() << "no ImageMagick";
  TempDir dir;
  std::string path = Make(dir, "t.png",
                          "-size 3x1 xc:none -fill red -draw 'point 0,0' -fill 'rgba(0,0,255,0.5)' "
                          "-draw 'point 1,0' PNG32:");
  TPNGImage png;
  png.LoadFromFile(path);
  EXPECT_EQ(DrawnPixel(&png, 0, 0), clRed);
  EXPECT_EQ(DrawnPixel(&png, 2, 0), clGray);  // fully transparent
  TColor half = DrawnPixel(&png, 1, 0);
  // Half-transparent blue over grey 128 gives red 0.5 * 128 = 64 and blue 0.5 * 255 + 64 = 191.
  // The tolerance of 2 covers the rounding of alpha to 8 bits.
  EXPECT_NEAR(GetRValue(half), 64, 2);
  EXPECT_NEAR(GetBValue(half), 191, 2);
}

TEST(Pictures, TruncatedOrBadFilesRaiseAndCrashNothing) {
  if (!HaveConvert()) GTEST_SKIP() << "no ImageMagick";
  TempDir dir;
  std::string png = Make(dir, "a.png", "-size 20x20 gradient:red-blue PNG24:");
  std::string ico = Make(dir, "a.ico", "-size 16x16 xc:blue ICO:");
  std::string bmp = Make(dir, "a.bmp", "-size 20x20 gradient:red-blue BMP3:");
  for (const std::string& path : {png, ico, bmp}) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    // The stream was opened at its end, so the position is the file size.
    std::size_t size = static_cast<std::size_t>(in.tellg());
    // A PNG whose pixels are all there may lack its last bytes; the others may not.
    std::size_t last = path == png ? size / 2 : size - 1;
    // The lengths stop in different places: nothing at all, inside the first header, a little
    // further on, halfway and near the end. For a PNG the last two are the same.
    for (std::size_t keep : {std::size_t{0}, std::size_t{5}, std::size_t{20}, size / 2, last}) {
      TPicture p;
      if (keep == 0 && path == bmp) {
        // An empty bitmap file is an empty bitmap.
        EXPECT_NO_THROW(p.LoadFromFile(Cut(path, keep, dir)));
        auto* empty = dynamic_cast<TBitmap*>(p.Graphic());
        ASSERT_NE(empty, nullptr);
        EXPECT_TRUE(empty->Empty());
        EXPECT_EQ(empty->Width(), 0);
        EXPECT_EQ(empty->Height(), 0);
        continue;
      }
      EXPECT_THROW(p.LoadFromFile(Cut(path, keep, dir)), EInvalidGraphic) << path << " " << keep;
      // The picture is new in each round, so a null graphic shows that the failed load left no
      // half-read object behind.
      EXPECT_EQ(p.Graphic(), nullptr);
    }
  }
}

TEST(Resources, BitmapsAndCursorsByName) {
  HBITMAP ok = LoadBitmapA(HInstance, "BBCOK");
  ASSERT_NE(ok, nullptr);
  TBitmap b;
  // The handle is passed to the bitmap and not deleted here, whereas the cursor below belongs to
  // no object and is destroyed by hand.
  b.SetHandle(ok);
  EXPECT_EQ(b.Width(), 36);
  EXPECT_EQ(b.Height(), 18);
  // Nothing in this test sets a transparent colour, so olive comes from the bitmap itself.
  EXPECT_EQ(b.TransparentColor(), clOlive);
  EXPECT_EQ(LoadBitmapA(HInstance, "NOSUCHBITMAP"), nullptr);

  HCURSOR hand = LoadCursorA(HInstance, "MAO");
  ASSERT_NE(hand, nullptr);
  EXPECT_EQ(LoadCursorA(HInstance, "NOSUCHCURSOR"), nullptr);
  DestroyCursor(hand);
}

TEST(ImageList, CellsSlotsAndReplacement) {
  EXPECT_THROW(TImageList(0, 18), EInvalidOperation);
  EXPECT_THROW(TImageList(18, 0), EInvalidOperation);
  TImageList list(2, 2);
  // Adding without an image still takes a slot and returns its index, which Replace can fill
  // later.
  EXPECT_EQ(list.Add(nullptr, nullptr), 0);
  EXPECT_EQ(list.Add(nullptr, nullptr), 1);
  EXPECT_EQ(list.Count(), 2);

  TBitmap image;
  image.SetSize(2, 2);
  image.Canvas()->Brush()->SetColor(clRed);
  image.Canvas()->FillRect(Rect(0, 0, 2, 2));
  image.Canvas()->SetPixels(1, 1, clOlive);
  // Slot 0 gets no mask and stays opaque. Slot 1 gets a mask made from the key colour, so its
  // olive pixel at (1, 1) becomes transparent.
  list.Replace(0, &image, nullptr);
  list.ReplaceMasked(1, &image, clOlive);
  try {
    // Index 2 equals the count, the first value out of range; Replace does not append.
    list.Replace(2, &image, nullptr);
    FAIL();
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message(), "Unable to Replace Image");
  }
  EXPECT_THROW(list.ReplaceMasked(-1, &image, clOlive), EInvalidOperation);
  EXPECT_THROW(list.Replace(0, nullptr, nullptr), EInvalidOperation);

  TBitmap view;
  // Room for three cells of 2 by 2 at x = 0, 2 and 4. The olive pixel of the image falls at x = 1,
  // 3 and 5, where it shows as olive, as the blue behind it and as the lime background colour.
  view.SetSize(6, 2);
  view.Canvas()->Brush()->SetColor(clBlue);
  view.Canvas()->FillRect(Rect(0, 0, 6, 2));
  HDC dc = view.Canvas()->Handle();
  // Opaque image (no mask): covers its cell; the black cell is black.
  ImageList_DrawEx(list.Handle(), 0, dc, 0, 0, 0, 0, RGB(192, 192, 192), clNone, ILD_NORMAL);
  // Masked image through its mask, with the class library's clNone.
  ImageList_DrawEx(list.Handle(), 1, dc, 2, 0, 0, 0, clNone, clNone, ILD_TRANSPARENT);
  // Masked image with a background colour: the transparent pixel takes it.
  ImageList_DrawEx(list.Handle(), 1, dc, 4, 0, 0, 0, RGB(0, 255, 0), clNone, ILD_NORMAL);
  TCanvas* c = view.Canvas();
  EXPECT_EQ(c->Pixels(1, 1), clOlive);
  EXPECT_EQ(c->Pixels(2, 0), clRed);
  EXPECT_EQ(c->Pixels(3, 1), clBlue);
  EXPECT_EQ(c->Pixels(5, 1), clLime);
  // Drawing an index that does not exist reports false, unlike replacing one, which raises.
  EXPECT_FALSE(ImageList_DrawEx(list.Handle(), 5, dc, 0, 0, 0, 0, 0, 0, ILD_NORMAL));

  // A mask bitmap: its set pixels are transparent.
  TBitmap mask;
  mask.SetSize(2, 2);
  mask.SetMonochrome(true);
  mask.Canvas()->Brush()->SetColor(clBlack);
  mask.Canvas()->FillRect(Rect(0, 0, 2, 2));
  mask.Canvas()->SetPixels(0, 0, clWhite);
  int masked = list.Add(&image, &mask);
  // Replacing filled existing slots, so the new image comes right after the first two.
  EXPECT_EQ(masked, 2);
  ImageList_DrawEx(list.Handle(), masked, dc, 0, 0, 0, 0, CLR_NONE, CLR_NONE, ILD_TRANSPARENT);
  EXPECT_EQ(c->Pixels(0, 0), clRed);  // the cell drawn before shows through
  EXPECT_EQ(c->Pixels(1, 0), clRed);
}

TEST(Dib, SizesFillAndStretchBack) {
  TBitmap b;
  b.SetSize(3, 2);
  // The depth is fixed so that the sizes below can be predicted: 24-bit pixels need no colour
  // table, which leaves a header of 40 bytes.
  b.SetPixelFormat(pf24bit);
  b.Canvas()->SetPixels(0, 0, clRed);
  b.Canvas()->SetPixels(2, 1, clBlue);
  unsigned header = 0, image = 0;
  // This call has to come first, since both buffers are allocated from the sizes it returns.
  GetDIBSizes(b.Handle(), header, image);
  EXPECT_EQ(header, 40u);
  EXPECT_EQ(image, 24u);  // two rows of 9 bytes padded to 12
  std::vector<unsigned char> info(header), bits(image);
  ASSERT_TRUE(GetDIB(b.Handle(), b.Palette(), info.data(), bits.data()));
  TBitmap out;
  out.SetSize(6, 4);
  int rows = StretchDIBits(out.Canvas()->Handle(), 0, 0, 6, 4, 0, 0, 3, 2, bits.data(),
                           reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS, SRCCOPY);
  // The result counts source rows, so it is 2 and not the 4 rows painted.
  EXPECT_EQ(rows, 2);
  // Doubling sends source pixel (0, 0) to columns and rows 0 to 1, and (2, 1) to columns 4 to 5
  // and rows 2 to 3. Red at the top and blue at the bottom show that the rows were not flipped on
  // the way.
  EXPECT_EQ(out.Canvas()->Pixels(1, 1), clRed);
  EXPECT_EQ(out.Canvas()->Pixels(5, 3), clBlue);
  // This comes from source pixel (1, 0), which was never painted: a new bitmap starts out white.
  EXPECT_EQ(out.Canvas()->Pixels(3, 0), clWhite);
}
