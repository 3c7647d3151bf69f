/*
 * Drives the printer, the bitmap blit and the clipboard through their global accessors. The page
 * test prints a red bitmap to a PDF in a temporary folder, renders that PDF back and samples
 * pixels around the edges of the picture. The other two check that job calls throw while no job is
 * open, and that a bitmap's handle can be given to the clipboard.
 */
#include "platform/sys/printer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/sys/clipboard.h"
#include "tests/support/pdf_page.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(PrinterCanvas, StretchDIBitsPlacesABitmapOnThePage) {
  TempDir dir;
  const std::string pdf = dir.File("foto.pdf");
  Printer()->SetOutputFileName(pdf);
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(64, 32);
  bitmap.Canvas()->Brush()->SetColor(clRed);
  bitmap.Canvas()->FillRect(Rect(0, 0, 64, 32));

  Printer()->SetTitle("Quiltara");
  Printer()->BeginDoc();
  const int pw = Printer()->PageWidth(), ph = Printer()->PageHeight();
  // The middle quarter of the sheet, as the picture window places a picture.
  TRect dest = Rect(pw / 4, ph / 4, pw * 3 / 4, ph * 3 / 4);
  // GetDIBSizes sets both byte counts, so it has to run before the vectors are sized and GetDIB
  // fills them.
  unsigned header = 0, image = 0;
  GetDIBSizes(bitmap.Handle(), header, image);
  std::vector<unsigned char> info(header), bits(image);
  GetDIB(bitmap.Handle(), nullptr, info.data(), bits.data());
  StretchDIBits(Printer()->Canvas()->Handle(), dest.Left, dest.Top, dest.Right - dest.Left,
                dest.Bottom - dest.Top, 0, 0, 64, 32, bits.data(),
                reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS, SRCCOPY);
  Printer()->EndDoc();
  // Printer() outlives this test, so the path must not stay set for a later job.
  Printer()->SetOutputFileName("");

  RenderedPage r = RenderPdfPage(pdf, 20, dir.File("r"));
  ASSERT_GT(r.width, 0);
  // A TColor keeps red in its low byte, then green, then blue. White also has a high red byte, so
  // the low green and blue limits are what tell the picture from bare paper.
  auto red = [](TColor c) {
    return (c & 255) > 200 && ((c >> 8) & 255) < 60 && ((c >> 16) & 255) < 60;
  };
  EXPECT_TRUE(red(r.At(r.width / 2, r.height / 2)));
  // The samples sit 2 or 3 pixels from the edge to absorb rounding: on a page 200 wide the edge is
  // at 50, with 52 inside and 47 outside.
  EXPECT_TRUE(red(r.At(r.width / 4 + 2, r.height / 4 + 2)));
  EXPECT_FALSE(red(r.At(r.width / 4 - 3, r.height / 2)));
  EXPECT_FALSE(red(r.At(r.width / 2, r.height * 3 / 4 + 3)));
}

TEST(PrinterJob, CallsOutsideAJobAreRefused) {
  EXPECT_FALSE(Printer()->Printing());
  EXPECT_THROW(Printer()->EndDoc(), EPrinter);
  EXPECT_THROW(Printer()->NewPage(), EPrinter);
  EXPECT_THROW(Printer()->Canvas(), EPrinter);
}

TEST(ClipboardBitmap, ABitmapHandedOverIsOnTheClipboard) {
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(5, 4);
  WORD format = 0;
  THandle data = 0;
  HPALETTE palette = nullptr;
  bitmap.SaveToClipboardFormat(format, data, palette);
  ASSERT_EQ(format, CF_BITMAP);
  Clipboard()->Open();
  // Clearing first drops formats left from earlier, which the CF_TEXT check below depends on.
  Clipboard()->Clear();
  Clipboard()->SetAsHandle(format, data);  // the clipboard frees the handle
  Clipboard()->Close();
  EXPECT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
  EXPECT_FALSE(Clipboard()->HasFormat(CF_TEXT));
}

}  // namespace
