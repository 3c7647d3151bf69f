// Contexts over Qt surfaces: a window's paint image (with origin and clip) and a painter.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <memory>

#include "platform/gdi/gdi.h"
#include "platform/qt/qt_application.h"
#include "platform/qt/qt_gdi_canvas.h"

namespace {
// Converts Qt's pixel to a TColor, whose red is in the low byte, so that it compares with the cl
// constants. Alpha is dropped.
TColor At(const QImage& img, int x, int y) {
  QRgb p = img.pixel(x, y);
  return static_cast<TColor>(RGB(qRed(p), qGreen(p), qBlue(p)));
}
}  // namespace

TEST(Surface, ImageContextHonoursOriginAndClip) {
  QImage surface(20, 10, QImage::Format_RGB32);
  surface.fill(Qt::white);
  HDC dc = plat::qt::CreateImageDC(&surface);
  plat::qt::SetDCOrigin(dc, 5, 2);
  // The clip is given in surface pixels, not relative to the origin: the canvas then reports 10 -
  // 5 by 6 - 2, that is (0, 0, 5, 4).
  plat::qt::SetDCClip(dc, Rect(5, 2, 10, 6));
  std::unique_ptr<TCanvas> canvas(plat::qt::CreateCanvas(dc));
  canvas->Brush()->SetColor(clRed);
  // Larger than the whole surface, so only the clip can keep the outer pixels white.
  canvas->FillRect(Rect(0, 0, 100, 100));
  EXPECT_EQ(canvas->ClipRect(), Rect(0, 0, 5, 4));
  // The canvas draws through the context, so it goes first.
  canvas.reset();
  DeleteDC(dc);
  // Right and bottom are exclusive: columns 5 to 9 and rows 2 to 5 turn red, and the three white
  // pixels lie just outside.
  EXPECT_EQ(At(surface, 5, 2), clRed);
  EXPECT_EQ(At(surface, 9, 5), clRed);
  EXPECT_EQ(At(surface, 4, 2), clWhite);
  EXPECT_EQ(At(surface, 10, 5), clWhite);
  EXPECT_EQ(At(surface, 9, 6), clWhite);
}

TEST(Surface, PainterContextDrawsShapesAndDibs) {
  plat::qt::EnsureApplication();
  QImage page(40, 20, QImage::Format_RGB32);
  page.fill(Qt::white);
  QPainter painter(&page);
  HDC dc = plat::qt::CreatePainterDC(&painter);
  std::unique_ptr<TCanvas> canvas(plat::qt::CreateCanvas(dc));
  canvas->Brush()->SetColor(clBlue);
  // The outline takes the fill's colour, so the rectangle is blue throughout.
  canvas->Pen()->SetColor(clBlue);
  canvas->Rectangle(0, 0, 10, 10);

  TBitmap tile;
  tile.SetSize(2, 2);
  tile.SetPixelFormat(pf24bit);
  tile.Canvas()->Brush()->SetColor(clLime);
  tile.Canvas()->FillRect(Rect(0, 0, 2, 2));
  unsigned header = 0, size = 0;
  // The first call only reports the sizes, so that both buffers can be allocated before GetDIB
  // fills them.
  GetDIBSizes(tile.Handle(), header, size);
  std::vector<unsigned char> info(header), bits(size);
  GetDIB(tile.Handle(), nullptr, info.data(), bits.data());
  // Stretches the 2 by 2 tile over columns 20 to 39 and all 20 rows. Pixel (30, 10) is in its
  // middle, and (15, 5) lies in the gap after the rectangle.
  StretchDIBits(canvas->Handle(), 20, 0, 20, 20, 0, 0, 2, 2, bits.data(),
                reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS, SRCCOPY);
  canvas.reset();
  DeleteDC(dc);
  // Painting ends before the page is read, after the canvas and the context that use the painter
  // are gone.
  painter.end();
  EXPECT_EQ(At(page, 5, 5), clBlue);
  EXPECT_EQ(At(page, 15, 5), clWhite);
  EXPECT_EQ(At(page, 30, 10), clLime);
}

TEST(Surface, FontNamesAreSubstituted) {
  TBitmap b;
  b.SetSize(10, 10);
  TCanvas* c = b.Canvas();
  c->Font()->SetHeight(-12);
  c->Font()->SetName("Courier New");
  // Equal widths for the narrowest and widest letters show a fixed-pitch face whichever font
  // stands in for the name; Arial must show the opposite.
  int mono_i = c->TextWidth("iiii"), mono_m = c->TextWidth("mmmm");
  EXPECT_EQ(mono_i, mono_m);  // a fixed-pitch face
  c->Font()->SetName("Arial");
  EXPECT_LT(c->TextWidth("iiii"), c->TextWidth("mmmm"));
}

TEST(Surface, CursorResourceGivesItsPictureAndHotSpot) {
  HCURSOR hand = LoadCursorA(HInstance, "MAO");
  ASSERT_NE(hand, nullptr);
  // This is a reference, so the cursor is destroyed only after the last pixel is read.
  const QImage& image = plat::qt::CursorImage(hand);
  ASSERT_FALSE(image.isNull());
  TPoint hot = plat::qt::CursorHotSpot(hand);
  EXPECT_GE(hot.x, 0);
  EXPECT_LT(hot.x, image.width());
  EXPECT_LT(hot.y, image.height());
  // Some pixels are transparent, some are not.
  int clear = 0, opaque = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) (qAlpha(image.pixel(x, y)) == 0 ? clear : opaque)++;
  EXPECT_GT(clear, 0);
  EXPECT_GT(opaque, 0);
  DestroyCursor(hand);
}
