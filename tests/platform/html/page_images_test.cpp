// The page view's picture loader on damaged and oversized pictures: a damaged picture shows
// as none, never in part; a picture larger than a page shows is decoded at a reduced scale
// when its format allows, and refused from its header otherwise.
#include "platform/qt/qt_html_images.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/platform/html/jpeg_fixture.h"
#include "tests/platform/html/page_fixture.h"
#include "tests/platform/html/png_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using plat::qt::kMaxPageImageSide;

// A JPEG's frame header claiming another size: the data then runs out far too early.
std::string WithClaimedSize(std::string jpeg, int width, int height) {
  const std::size_t sof = jpeg.find("\xFF\xC0");
  jpeg[sof + 5] = static_cast<char>(height >> 8);
  jpeg[sof + 6] = static_cast<char>(height & 0xFF);
  jpeg[sof + 7] = static_cast<char>(width >> 8);
  jpeg[sof + 8] = static_cast<char>(width & 0xFF);
  return jpeg;
}

// An 8-bit RLE BMP header claiming a size, with one end-of-bitmap code as its pixels.
std::string RleBmpClaiming(int width, int height) {
  std::string s = "BM";
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
  };
  auto u16 = [&](int v) {
    s.push_back(static_cast<char>(v));
    s.push_back(static_cast<char>(v >> 8));
  };
  u32(14 + 40 + 8 + 2);
  u32(0);
  u32(14 + 40 + 8);
  u32(40);
  u32(static_cast<std::uint32_t>(width));
  u32(static_cast<std::uint32_t>(height));
  u16(1);
  u16(8);
  u32(1);  // RLE8
  for (int i = 0; i < 5; ++i) u32(i == 3 ? 2 : 0);
  u32(0);
  u32(0x00FFFFFF);
  s += std::string("\x00\x01", 2);
  return s;
}

}  // namespace

TEST(PageImages, DamagedPicturesShowAsNone) {
  const std::string jpeg = fixture::SolidJpeg(64, 64, 3, 0, 0, 255);
  const std::size_t third = jpeg.size() / 3;
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"a JPEG cut in half", jpeg.substr(0, jpeg.size() / 2)},
      {"a JPEG missing its middle", jpeg.substr(0, third) + jpeg.substr(2 * third)},
      {"a JPEG claiming 8000 by 8000 pixels", WithClaimedSize(jpeg, 8000, 8000)},
  };
  TempDir dir;
  for (const Case& c : cases) {
    const std::string path = dir.Write("p.jpg", c.bytes);
    EXPECT_TRUE(plat::qt::LoadPageImage(QString::fromStdString(path)).isNull()) << c.what;
  }
  // The whole file still shows.
  const QImage whole = plat::qt::LoadPageImage(QString::fromStdString(dir.Write("p.jpg", jpeg)));
  ASSERT_FALSE(whole.isNull());
  EXPECT_EQ(whole.width(), 64);
}

TEST(PageImages, PicturesLargerThanAPageShowsAreReducedOrRefused) {
  const int over = kMaxPageImageSide + 4;  // needs half the size
  struct Case {
    const char* what;
    std::string bytes;
    int width, height;  // 0: refused
    QRgb colour;
  } cases[] = {
      {"a wide JPEG, halved", fixture::SolidJpeg(over, 16, 3, 0, 255, 0), over / 2, 8,
       qRgb(0, 255, 0)},
      {"a JPEG too wide even at an eighth",
       fixture::SolidJpeg(8 * kMaxPageImageSide + 8, 8, 1, 9, 9, 9), 0, 0, 0},
      {"a tall PNG, halved", fixture::SolidPng(3, over, 255, 0, 0, 255), 2, over / 2,
       qRgb(255, 0, 0)},
      {"a BMP wider than a page", fixture::SolidBmp(over, 1, 0, 0, 255), 0, 0, 0},
      {"a few bytes of BMP claiming 8000 by 8000", RleBmpClaiming(8000, 8000), 0, 0, 0},
  };
  TempDir dir;
  for (const Case& c : cases) {
    const QImage image =
        plat::qt::LoadPageImage(QString::fromStdString(dir.Write("picture", c.bytes)));
    if (c.width == 0) {
      EXPECT_TRUE(image.isNull()) << c.what;
      continue;
    }
    ASSERT_FALSE(image.isNull()) << c.what;
    EXPECT_EQ(image.width(), c.width) << c.what;
    EXPECT_EQ(image.height(), c.height) << c.what;
    const QRgb got = image.pixel(image.width() / 2, image.height() / 2);
    EXPECT_NEAR(qRed(got), qRed(c.colour), 8) << c.what;
    EXPECT_NEAR(qGreen(got), qGreen(c.colour), 8) << c.what;
    EXPECT_NEAR(qBlue(got), qBlue(c.colour), 8) << c.what;
  }
}
