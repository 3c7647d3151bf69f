/*
 * Turns PNG bytes into 32-bit images and back with libpng, and wraps the result as a graphic that
 * can be loaded, saved, copied and drawn. Ordinary pictures go through libpng's simplified
 * interface in one call; DecodePngWithin sends those with a side over a limit to a row-by-row
 * decoder that keeps a thinned-out grid of pixels. TPNGImage reads the rest of a stream, decodes
 * it whole and owns the resulting bitmap object. Decoding failures surface as EInvalidGraphic,
 * failed allocations of the full image as EOutOfMemory.
 */
#include "platform/gdi/png_image.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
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

namespace {
constexpr long long kMaxPngPixels = kMaxBitmapPixels;
}  // namespace

QImage DecodePng(const unsigned char* data, std::size_t size) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) {
    throw EInvalidGraphic(AnsiString("PNG image is not valid: ") + image.message);
  }
  // Checked on the header alone, before pixel memory is allocated. The product is taken in 64 bits
  // because two 32-bit sides can overflow 32.
  if (static_cast<long long>(image.width) * image.height > kMaxPngPixels) {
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
  // The stride is counted in components, which equals bytes here because each component is 8 bits
  // wide.
  if (!png_image_finish_read(&image, nullptr, out.bits(),
                             static_cast<png_int_32>(out.bytesPerLine()), nullptr)) {
    AnsiString message = image.message;
    png_image_free(&image);
    throw EInvalidGraphic("PNG image is not valid: " + message);
  }
  return out;
}

namespace {

// Shared by the libpng callbacks: the read position, and the error text, which is copied here so
// that it outlives the libpng structures. pos never exceeds size.
struct PngSource {
  const unsigned char* data;
  std::size_t size;
  std::size_t pos;
  char message[160];
};

void PngReadData(png_structp png, png_bytep out, png_size_t count) {
  auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
  // Comparing with the remainder avoids overflow in pos + count. png_error does not return, so the
  // copy below runs only when enough bytes are left.
  if (count > src->size - src->pos) png_error(png, "the file is cut short");
  std::memcpy(out, src->data + src->pos, count);
  src->pos += count;
}

// libpng requires its error handler not to return; the jump lands in the cleanup branch of
// DecodePngReduced.
void PngFail(png_structp png, png_const_charp message) {
  auto* src = static_cast<PngSource*>(png_get_error_ptr(png));
  std::snprintf(src->message, sizeof src->message, "%s", message);
  png_longjmp(png, 1);
}

void PngWarn(png_structp, png_const_charp) {}

// PNG stores numbers with the high byte first: 00 00 04 00 gives 1024.
std::uint32_t Be32(const unsigned char* p) {
  return (static_cast<std::uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

// The reduced decode: rows one at a time, every step-th pixel of every step-th row kept.
// Nothing between setjmp and a longjmp of libpng owns a destructor.
QImage DecodePngReduced(const unsigned char* data, std::size_t size, int max_side) {
  PngSource src{data, size, 0, {}};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &src, PngFail, PngWarn);
  if (png == nullptr) throw EOutOfMemory("Out of memory");
  png_infop info = png_create_info_struct(png);
  // Both pointers change after setjmp, so they must be volatile for the cleanup branch to see
  // their current values. They start as null, which free and delete accept, so a failure at any
  // stage can use the same cleanup.
  QImage* volatile out = nullptr;
  png_bytep volatile row = nullptr;
  if (setjmp(png_jmpbuf(png))) {
    std::free(row);
    delete out;
    png_destroy_read_struct(&png, &info, nullptr);
    throw EInvalidGraphic(AnsiString("PNG image is not valid: ") + src.message);
  }
  // Tested after setjmp, so that this failure too is released through the error branch.
  if (info == nullptr) png_error(png, "out of memory");
  png_set_read_fn(png, &src, PngReadData);
  png_read_info(png, info);
  png_uint_32 width = 0, height = 0;
  int depth = 0, colour = 0, interlace = 0;
  png_get_IHDR(png, info, &width, &height, &depth, &colour, &interlace, nullptr, nullptr);
  if (static_cast<long long>(width) * height > kMaxPngPixels)
    png_error(png, "the picture is too large");
  // Passes over the whole picture would need all of it at once.
  if (interlace != PNG_INTERLACE_NONE) png_error(png, "an interlaced picture too large to reduce");
  // Every colour type and depth as 8-bit blue, green, red, alpha: ARGB32 in memory.
  png_set_expand(png);
  // The expansion above turns palettes, low-depth greys and transparency chunks into full
  // channels. These steps then drop 16-bit samples to 8, widen grey to three channels, add opaque
  // alpha where there is none, and swap red with blue.
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_bgr(png);
  png_read_update_info(png, info);
  // The row buffer holds width * 4 bytes; any other layout would overrun it or misplace pixels.
  if (png_get_rowbytes(png, info) != static_cast<std::size_t>(width) * 4)
    png_error(png, "unexpected row layout");
  const png_uint_32 side = std::max(width, height);
  // Division rounded up, so the longer side fits. For 3000 x 2000 and max_side 1024: (3000 + 1023)
  // / 1024 = 3, and the result is 1000 x 667.
  const png_uint_32 step =
      (side + static_cast<png_uint_32>(max_side) - 1) / static_cast<png_uint_32>(max_side);
  out = new QImage(static_cast<int>((width + step - 1) / step),
                   static_cast<int>((height + step - 1) / step), QImage::Format_ARGB32);
  if (out->isNull()) png_error(png, "out of memory");
  row = static_cast<png_bytep>(std::malloc(static_cast<std::size_t>(width) * 4));
  if (row == nullptr) png_error(png, "out of memory");
  const int out_width = out->width();
  for (png_uint_32 y = 0; y < height; ++y) {
    // Skipped rows must be read too: the rows come from one compressed stream and can be predicted
    // from the row before.
    png_read_row(png, row, nullptr);
    if (y % step != 0) continue;
    auto* dst = reinterpret_cast<std::uint32_t*>(out->scanLine(static_cast<int>(y / step)));
    for (int x = 0; x < out_width; ++x)
      std::memcpy(dst + x, row + static_cast<std::size_t>(x) * step * 4, 4);
  }
  std::free(row);
  // QImage shares its pixels by reference count, so they survive the deletion of out.
  QImage result = *out;
  delete out;
  png_destroy_read_struct(&png, &info, nullptr);
  return result;
}

}  // namespace

// Gives the picture at full size when both sides are within max_side, which must be at least 1
// because the reduction divides by it. Data without a recognisable header goes to DecodePng, which
// reports the error.
QImage DecodePngWithin(const unsigned char* data, std::size_t size, int max_side) {
  // The size stands in the header chunk, first in every PNG.
  if (size >= 24 && std::memcmp(data + 12, "IHDR", 4) == 0 &&
      (Be32(data + 16) > static_cast<std::uint32_t>(max_side) ||
       Be32(data + 20) > static_cast<std::uint32_t>(max_side))) {
    return DecodePngReduced(data, size, max_side);
  }
  return DecodePng(data, size);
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
  // The first call has no buffer and only finds the size needed; the second writes into a string
  // of that size.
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

// Reads from the current position to the end. A position past the end counts as nothing left, and
// a short read shortens the result.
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

// Each image owns its bitmap object, so another PNG's is copied rather than shared. Null empties
// this one. Self-assignment must leave first, since the old object is deleted before the source is
// read.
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
// The size comes from the decoded picture, so setting it does nothing.
void TPNGImage::SetWidth(int) {}
void TPNGImage::SetHeight(int) {}

// Answers from the pixels, not from the flag SetTransparent stores: an image whose alpha is 255
// throughout is not transparent. Opaque images cost a full scan.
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
  // Decoding comes before the old image is deleted, so an exception leaves the current picture
  // untouched.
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

// An empty image writes nothing to the stream.
void TPNGImage::SaveToStream(TStream* Stream) {
  if (Stream == nullptr || Empty()) return;
  std::string bytes = plat::gdi::EncodePng(image_->image);
  Stream->WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}
