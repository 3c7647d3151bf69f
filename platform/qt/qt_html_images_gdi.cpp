// PNG, BMP and ICO pictures of pages, decoded by the graphics layer.
#include <QImage>
#include <memory>
#include <vector>

#include "platform/base/streams.h"
#include "platform/gdi/gdi.h"
#include "platform/qt/qt_gdi_canvas.h"

namespace plat::qt {

namespace {

std::unique_ptr<TGraphic> GraphicFor(const std::vector<unsigned char>& b) {
  if (b.size() >= 8 && b[0] == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G')
    return std::make_unique<TPNGImage>();
  if (b.size() >= 2 && b[0] == 'B' && b[1] == 'M') return std::make_unique<TBitmap>();
  if (b.size() >= 4 && b[0] == 0 && b[1] == 0 && b[2] == 1 && b[3] == 0)
    return std::make_unique<TIcon>();
  return nullptr;
}

}  // namespace

QImage DecodeOtherImage(const std::vector<unsigned char>& bytes) {
  std::unique_ptr<TGraphic> graphic = GraphicFor(bytes);
  if (!graphic) return QImage();
  try {
    TMemoryStream stream;
    stream.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    stream.SetPosition(0);
    graphic->LoadFromStream(&stream);
    if (auto* bitmap = dynamic_cast<TBitmap*>(graphic.get())) return BitmapImage(bitmap);
    const int w = graphic->Width(), h = graphic->Height();
    if (w <= 0 || h <= 0) return QImage();
    // Drawn onto transparency, so that a picture's own transparency stays.
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    struct Dc {
      HDC dc;
      ~Dc() { DeleteDC(dc); }
    } dc{CreateImageDC(&image)};
    std::unique_ptr<TCanvas> canvas(CreateCanvas(dc.dc));
    graphic->Draw(canvas.get(), Rect(0, 0, w, h));
    canvas.reset();
    return image;
  } catch (const std::exception&) {
    return QImage();
  }
}

}  // namespace plat::qt
