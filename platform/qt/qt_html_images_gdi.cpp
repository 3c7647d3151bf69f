// PNG, BMP and ICO pictures of pages, decoded by the graphics layer's codecs straight into
// the one image the page keeps.
#include <QImage>
#include <memory>
#include <vector>

#include "platform/base/exceptions.h"
#include "platform/qt/qt_gdi_bmp.h"
#include "platform/qt/qt_gdi_codecs.h"
#include "platform/qt/qt_html_images.h"

namespace plat::qt {

namespace {

bool FitsPage(const QImage& image) {
  return !image.isNull() && image.width() <= kMaxPageImageSide &&
         image.height() <= kMaxPageImageSide;
}

}  // namespace

QImage DecodeOtherImage(const std::vector<unsigned char>& b) {
  const unsigned char* data = b.data();
  const std::size_t size = b.size();
  try {
    if (size >= 8 && b[0] == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G')
      return gdi::DecodePngWithin(data, size, kMaxPageImageSide);
    if (size >= 2 && b[0] == 'B' && b[1] == 'M') {
      // Refused from its header when larger than a page shows, before any pixel is made.
      int width = 0, height = 0;
      if (!gdi::BmpDimensions(data, size, width, height) || width > kMaxPageImageSide ||
          height > kMaxPageImageSide) {
        return QImage();
      }
      std::unique_ptr<BitmapObject> bitmap(gdi::ReadBmp(data, size));
      return bitmap->image;
    }
    if (size >= 4 && b[0] == 0 && b[1] == 0 && b[2] == 1 && b[3] == 0) {
      std::unique_ptr<CursorObject> icon(gdi::ReadIconFile(data, size));
      return FitsPage(icon->image) ? icon->image : QImage();
    }
  } catch (const std::exception&) {
  }
  return QImage();
}

}  // namespace plat::qt
