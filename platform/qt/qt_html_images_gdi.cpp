// PNG, BMP and ICO pictures of pages.
#include <QImage>
#include <vector>

namespace plat::qt {

QImage DecodeOtherImage(const std::vector<unsigned char>& bytes) {
  // Until the graphics layer's decoders are wired in, Qt's own readers stand in.
  QImage image;
  image.loadFromData(bytes.data(), static_cast<int>(bytes.size()));
  return image;
}

}  // namespace plat::qt
