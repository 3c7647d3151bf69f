// Bitmap handles of the graphics layer as images for the clipboard.
#include <QImage>
#include <cstdint>

namespace plat::qt {

QImage ImageFromBitmapHandle(std::uintptr_t /*handle*/) {
  // Wired to the graphics layer's bitmaps when they land.
  return QImage();
}

}  // namespace plat::qt
