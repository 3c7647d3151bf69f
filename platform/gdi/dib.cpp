// Device-independent bitmaps and the program's bitmap resources.
#include <QPainter>
#include <cstring>
#include <memory>

#include "platform/base/exceptions.h"
#include "platform/base/resources.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/draw.h"
#include "platform/qt/qt_gdi_bmp.h"
#include "platform/qt/qt_gdi_draw.h"
#include "platform/qt/qt_gdi_objects.h"

using namespace plat::gdi;

// Measures the two blocks that GetDIB fills, using the same DibBitCount, DibColors and DibRowBytes
// calls, so the sizes fit as long as the bitmap does not change between the two calls. A null
// bitmap reports the bare header and no pixels.
void GetDIBSizes(HBITMAP Bitmap, unsigned int& InfoHeaderSize, unsigned int& ImageSize) {
  InfoHeaderSize = sizeof(BITMAPINFOHEADER);
  ImageSize = 0;
  if (Bitmap == nullptr) return;
  int bits = DibBitCount(*Bitmap);
  // Each colour takes 4 bytes: 256 colours make 40 + 1024 = 1064 bytes.
  InfoHeaderSize += static_cast<unsigned>(DibColors(*Bitmap, bits).size() * sizeof(RGBQUAD));
  ImageSize = static_cast<unsigned>(DibRowBytes(Bitmap->Width(), bits) * Bitmap->Height());
}

// Writes nothing and returns false when a pointer is null. Neither block's length is passed in, so
// both must have at least the sizes GetDIBSizes reports.
bool GetDIB(HBITMAP Bitmap, HPALETTE, void* BitmapInfo, void* Bits) {
  if (Bitmap == nullptr || BitmapInfo == nullptr || Bits == nullptr) return false;
  int bits = DibBitCount(*Bitmap);
  std::vector<RGBQUAD> colors = DibColors(*Bitmap, bits);
  BITMAPINFOHEADER h{};
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biWidth = Bitmap->Width();
  // A positive height marks the rows as bottom-up.
  h.biHeight = Bitmap->Height();
  h.biPlanes = 1;
  h.biBitCount = static_cast<WORD>(bits);
  h.biCompression = BI_RGB;
  h.biSizeImage = static_cast<DWORD>(DibRowBytes(Bitmap->Width(), bits) * Bitmap->Height());
  h.biClrUsed = bits <= 8 ? static_cast<DWORD>(colors.size()) : 0;
  auto* out = static_cast<unsigned char*>(BitmapInfo);
  std::memcpy(out, &h, sizeof h);
  if (!colors.empty()) std::memcpy(out + sizeof h, colors.data(), colors.size() * sizeof(RGBQUAD));
  WriteDibRows(*Bitmap, bits, colors, static_cast<unsigned char*>(Bits));
  return true;
}

// Decodes the DIB into a temporary image and lets Blit do the stretching and the raster operation.
// Failures, including a decoder exception, come back as 0.
int StretchDIBits(HDC hdc, int XDest, int YDest, int nDestWidth, int nDestHeight, int XSrc,
                  int YSrc, int nSrcWidth, int nSrcHeight, const void* lpBits,
                  const BITMAPINFO* lpBitsInfo, UINT, DWORD dwRop) {
  if (hdc == nullptr || lpBits == nullptr || lpBitsInfo == nullptr) return 0;
  const auto* header = reinterpret_cast<const unsigned char*>(lpBitsInfo);
  // The caller's blocks are trusted to be as large as the header announces.
  std::size_t table_end = 0, rows = 0;
  // No block length is passed in, so this bound is built up: 40 + 256 * 4 + 12 = 1076 bytes, plus
  // biSize for a longer header.
  std::size_t header_avail = sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD) + 12;
  if (lpBitsInfo->bmiHeader.biSize > sizeof(BITMAPINFOHEADER)) {
    header_avail += lpBitsInfo->bmiHeader.biSize;
  }
  if (!DibLayout(header, header_avail, table_end, rows)) return 0;
  DibSource src;
  src.header = header;
  src.header_size = table_end;
  src.bits = static_cast<const unsigned char*>(lpBits);
  src.bits_size = rows;
  std::unique_ptr<plat::BitmapObject> image;
  try {
    image.reset(ReadDib(src));
  } catch (const Exception&) {
    return 0;
  }
  // A bottom-up DIB counts its source rows from the bottom.
  int ys = YSrc;
  // With 100 rows, YSrc 10 and nSrcHeight 20, the copy starts at row 100 - 30 = 70 of the image.
  if (lpBitsInfo->bmiHeader.biHeight > 0) ys = image->Height() - (YSrc + nSrcHeight);
  plat::DeviceContext src_dc;
  // The context only points into the image, which must outlive the Blit call.
  src_dc.image = &image->image;
  if (!Blit(hdc, XDest, YDest, nDestWidth, nDestHeight, &src_dc, XSrc, ys, nSrcWidth, nSrcHeight,
            dwRop)) {
    return 0;
  }
  return nSrcHeight;
}

// A missing resource and one that ReadBmp rejects both give nullptr.
HBITMAP LoadBitmapA(HINSTANCE, const char* lpBitmapName) {
  if (lpBitmapName == nullptr) return nullptr;
  plat::ResourceBytes r = plat::FindResource("BITMAP", lpBitmapName);
  if (!r) return nullptr;
  try {
    return ReadBmp(r.data, r.size);
  } catch (const Exception&) {
    return nullptr;
  }
}
