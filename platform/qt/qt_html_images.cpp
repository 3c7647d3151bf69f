#include "platform/qt/qt_html_images.h"

#include <jpeglib.h>
#include <sys/stat.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace plat::qt {

namespace {

// Pages name small pictures; anything bigger is not something a page should make us read.
constexpr long long kMaxFileBytes = 64ll * 1024 * 1024;

struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

void JpegErrorExit(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}
void JpegSilent(j_common_ptr) {}
// A warning means damaged data: the decode stops there, as at an error.
void JpegMessage(j_common_ptr info, int level) {
  if (level < 0) JpegErrorExit(info);
}

// Decodes into `out` (already constructed); returns false on error. Kept free of objects with
// destructors between setjmp and longjmp.
bool DecodeJpegInto(const unsigned char* data, std::size_t size, QImage* out) {
  jpeg_decompress_struct cinfo;
  JpegError err;
  // volatile: its value must survive the longjmp back to setjmp.
  unsigned char* volatile row = nullptr;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = JpegErrorExit;
  err.mgr.output_message = JpegSilent;
  err.mgr.emit_message = JpegMessage;
  if (setjmp(err.jump)) {
    delete[] row;
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(&cinfo, TRUE);
  // The smallest reduction that fits the page, decoded by the library's scaled transform.
  const JDIMENSION side = std::max(cinfo.image_width, cinfo.image_height);
  unsigned denom = 1;
  while (denom < 8 && (side + denom - 1) / denom > static_cast<JDIMENSION>(kMaxPageImageSide))
    denom *= 2;
  if ((side + denom - 1) / denom > static_cast<JDIMENSION>(kMaxPageImageSide)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  cinfo.scale_num = 1;
  cinfo.scale_denom = denom;
  const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  jpeg_start_decompress(&cinfo);
  *out = QImage(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height),
                QImage::Format_RGB32);
  if (out->isNull()) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  const int comps = cinfo.output_components;
  row = new unsigned char[static_cast<std::size_t>(cinfo.output_width) * comps];
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW rows[1] = {row};
    int y = static_cast<int>(cinfo.output_scanline);
    if (jpeg_read_scanlines(&cinfo, rows, 1) != 1) break;
    auto* dst = reinterpret_cast<QRgb*>(out->scanLine(y));
    for (unsigned x = 0; x < cinfo.output_width; ++x) {
      const unsigned char* s = row + static_cast<std::size_t>(x) * comps;
      if (comps == 4) {
        // Adobe writes inverted CMYK; k scales each inverted ink.
        int k = s[3];
        dst[x] = qRgb(s[0] * k / 255, s[1] * k / 255, s[2] * k / 255);
      } else if (comps == 3) {
        dst[x] = qRgb(s[0], s[1], s[2]);
      } else {
        dst[x] = qRgb(s[0], s[0], s[0]);
      }
    }
  }
  delete[] row;
  row = nullptr;
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

bool ReadRegularFile(const std::string& path, std::vector<unsigned char>& bytes) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxFileBytes)
    return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), {});
  return true;
}

}  // namespace

QImage DecodeJpeg(const unsigned char* data, std::size_t size) {
  QImage image;
  if (size < 4 || !DecodeJpegInto(data, size, &image)) return QImage();
  return image;
}

QImage DecodeOtherImage(const std::vector<unsigned char>& bytes);  // qt_html_images_gdi.cpp

QImage LoadPageImage(const QString& path) {
  std::vector<unsigned char> bytes;
  if (!ReadRegularFile(path.toStdString(), bytes) || bytes.size() < 4) return QImage();
  if (bytes[0] == 0xFF && bytes[1] == 0xD8) return DecodeJpeg(bytes.data(), bytes.size());
  return DecodeOtherImage(bytes);
}

}  // namespace plat::qt
