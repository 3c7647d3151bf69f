#include "platform/gdi/png_image.h"

#include <png.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/base/exceptions.h"
#include "platform/base/streams.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/canvas.h"
#include "platform/qt/qt_gdi_codecs.h"
#include "platform/qt/qt_gdi_draw.h"
#include "platform/qt/qt_gdi_objects.h"

namespace plat::gdi {

QImage DecodePng(const unsigned char* data, std::size_t size) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) {
    throw EInvalidGraphic(AnsiString("PNG image is not valid: ") + image.message);
  }
  if (static_cast<long long>(image.width) * image.height > kMaxBitmapPixels) {
    png_image_free(&image);
    throw EInvalidGraphic("PNG image is not valid: the picture is too large");
  }
  // Every colour type and depth comes out as 8-bit blue, green, red, alpha: ARGB32 in memory.
  image.format = PNG_FORMAT_BGRA;
  QImage out(static_cast<int>(image.width), static_cast<int>(image.height), QImage::Format_ARGB32);
  if (out.isNull()) {
    png_image_free(&image);
    throw EOutOfMemory("Out of memory");
  }
  if (!png_image_finish_read(&image, nullptr, out.bits(),
                             static_cast<png_int_32>(out.bytesPerLine()), nullptr)) {
    AnsiString message = image.message;
    png_image_free(&image);
    throw EInvalidGraphic("PNG image is not valid: " + message);
  }
  return out;
}

std::string EncodePng(const QImage& source) {
  QImage img = source.convertToFormat(QImage::Format_ARGB32);
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(img.width());
  image.height = static_cast<png_uint_32>(img.height());
  image.format = PNG_FORMAT_BGRA;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, img.constBits(),
                                 static_cast<png_int_32>(img.bytesPerLine()), nullptr)) {
    throw EInvalidGraphic(AnsiString("Cannot write PNG image: ") + image.message);
  }
  std::string out(size, '\0');
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, img.constBits(),
                                 static_cast<png_int_32>(img.bytesPerLine()), nullptr)) {
    throw EInvalidGraphic(AnsiString("Cannot write PNG image: ") + image.message);
  }
  out.resize(size);
  return out;
}

std::string ReadRest(TStream* stream) {
  std::int64_t avail = stream->Size() - stream->Position();
  std::string bytes(static_cast<std::size_t>(std::max<std::int64_t>(avail, 0)), '\0');
  std::int64_t got = stream->Read(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(std::max<std::int64_t>(got, 0)));
  return bytes;
}

}  // namespace plat::gdi

TPNGImage::TPNGImage() = default;

TPNGImage::~TPNGImage() {
  delete image_;
}

void TPNGImage::Assign(TPersistent* Source) {
  if (Source == this) return;
  if (Source == nullptr) {
    delete image_;
    image_ = nullptr;
    Changed();
    return;
  }
  if (auto* p = dynamic_cast<TPNGImage*>(Source)) {
    delete image_;
    image_ = p->image_ ? new plat::BitmapObject(*p->image_) : nullptr;
    Changed();
    return;
  }
  TGraphic::Assign(Source);
}

bool TPNGImage::Empty() const {
  return image_ == nullptr || image_->Width() == 0;
}
int TPNGImage::Width() const {
  return image_ ? image_->Width() : 0;
}
int TPNGImage::Height() const {
  return image_ ? image_->Height() : 0;
}
void TPNGImage::SetWidth(int) {}
void TPNGImage::SetHeight(int) {}

bool TPNGImage::Transparent() const {
  if (image_ == nullptr) return false;
  const QImage& img = image_->image;
  for (int y = 0; y < img.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = 0; x < img.width(); ++x)
      if (qAlpha(row[x]) != 255) return true;
  }
  return false;
}

void TPNGImage::Draw(TCanvas* ACanvas, const TRect& Rect) {
  if (ACanvas == nullptr || Empty()) return;
  // Drawn over what the canvas already shows, through the picture's alpha.
  plat::gdi::DrawImage(ACanvas->Handle(), Rect, image_->image,
                       QRect(0, 0, image_->Width(), image_->Height()));
}

void TPNGImage::LoadFromStream(TStream* Stream) {
  if (Stream == nullptr) return;
  std::string bytes = plat::gdi::ReadRest(Stream);
  QImage img =
      plat::gdi::DecodePng(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  auto* b = new plat::BitmapObject;
  b->image = img;
  b->alpha = true;
  b->format = pf32bit;
  delete image_;
  image_ = b;
  Changed();
}

void TPNGImage::SaveToStream(TStream* Stream) {
  if (Stream == nullptr || Empty()) return;
  std::string bytes = plat::gdi::EncodePng(image_->image);
  Stream->WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}
