// Helpers for the JPEG control's tests: fixture files, a plain libjpeg decode to compare
// against, and JPEG streams made by libjpeg's compressor from known pixels.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "controls/jpeg/jpeg_layer.h"
#include "controls/jpeg/wrbmp.h"
#include "platform/base/streams.h"

namespace jpeg_test {

inline std::string Fixture(const std::string& name) {
  std::string path = std::string(JPEG_FIXTURE_DIR) + "/" + name;
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The JPEG with the size in its (baseline) frame header changed; the data stays that of the
// original picture.
inline std::string WithClaimedSize(std::string jpeg, unsigned width, unsigned height) {
  const std::size_t sof = jpeg.find("\xFF\xC0");
  if (sof == std::string::npos || sof + 9 > jpeg.size()) return jpeg;
  jpeg[sof + 5] = static_cast<char>(height >> 8);
  jpeg[sof + 6] = static_cast<char>(height & 0xFF);
  jpeg[sof + 7] = static_cast<char>(width >> 8);
  jpeg[sof + 8] = static_cast<char>(width & 0xFF);
  return jpeg;
}

struct Image {
  int width = 0;
  int height = 0;
  int components = 0;
  std::vector<std::uint8_t> pixels;  // rows top-down, no padding
  const std::uint8_t* Row(int y) const {
    return pixels.data() + static_cast<std::size_t>(y) * width * components;
  }
  // Colour map of a quantised decode: rows of 3 (or 1) components.
  std::vector<std::vector<std::uint8_t>> colormap;
};

// Decodes with libjpeg straight into memory; `tune` may change settings after the header.
inline Image PlainDecode(const std::string& jpeg, void (*tune)(j_decompress_ptr cinfo) = nullptr) {
  Image image;
  jpeg_decompress_struct cinfo{};
  jpeg_layer::ErrorManager err;
  cinfo.err = jpeg_layer::SetUpErrorManager(err);
  JSAMPROW row = nullptr;
  auto body = [&] {
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size());
    jpeg_read_header(&cinfo, TRUE);
    if (tune) tune(&cinfo);
    jpeg_start_decompress(&cinfo);
    image.width = static_cast<int>(cinfo.output_width);
    image.height = static_cast<int>(cinfo.output_height);
    image.components = cinfo.output_components;
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * image.components);
    while (cinfo.output_scanline < cinfo.output_height) {
      row = image.pixels.data() +
            static_cast<std::size_t>(cinfo.output_scanline) * image.width * image.components;
      jpeg_read_scanlines(&cinfo, &row, 1);
    }
    if (cinfo.colormap != nullptr) {
      image.colormap.resize(static_cast<std::size_t>(cinfo.out_color_components));
      for (int c = 0; c < cinfo.out_color_components; ++c)
        image.colormap[c].assign(cinfo.colormap[c],
                                 cinfo.colormap[c] + cinfo.actual_number_of_colors);
    }
    jpeg_finish_decompress(&cinfo);
  };
  const bool ok = jpeg_layer::Guard(err, body);
  jpeg_destroy_decompress(&cinfo);
  if (!ok) jpeg_layer::Raise(err);
  return image;
}

struct EncodeOptions {
  J_COLOR_SPACE space = JCS_RGB;  // JCS_GRAYSCALE or JCS_CMYK for other component counts
  int quality = 90;
  bool progressive = false;
  int density_unit = 0;
  int x_density = 1;
  int y_density = 1;
  // Sampling factors of the first component (the library's default is 2 by 2 for colour).
  int h_sampling = 0;
  int v_sampling = 0;
};

// Encodes rows of `components` bytes per pixel with libjpeg into a JPEG stream.
inline std::string EncodeRaw(int width, int height, const std::vector<std::uint8_t>& pixels,
                             const EncodeOptions& options = {}) {
  jpeg_compress_struct cinfo{};
  jpeg_layer::ErrorManager err;
  cinfo.err = jpeg_layer::SetUpErrorManager(err);
  unsigned char* out = nullptr;
  unsigned long out_size = 0;
  JSAMPROW row = nullptr;
  auto body = [&] {
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &out, &out_size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.in_color_space = options.space;
    cinfo.input_components = options.space == JCS_GRAYSCALE ? 1 : options.space == JCS_CMYK ? 4 : 3;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, options.quality, TRUE);
    if (options.progressive) jpeg_simple_progression(&cinfo);
    if (options.h_sampling > 0) cinfo.comp_info[0].h_samp_factor = options.h_sampling;
    if (options.v_sampling > 0) cinfo.comp_info[0].v_samp_factor = options.v_sampling;
    cinfo.density_unit = static_cast<UINT8>(options.density_unit);
    cinfo.X_density = static_cast<UINT16>(options.x_density);
    cinfo.Y_density = static_cast<UINT16>(options.y_density);
    jpeg_start_compress(&cinfo, TRUE);
    const std::size_t stride = static_cast<std::size_t>(width) * cinfo.input_components;
    while (cinfo.next_scanline < cinfo.image_height) {
      row = const_cast<JSAMPROW>(pixels.data() + cinfo.next_scanline * stride);
      jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
  };
  const bool ok = jpeg_layer::Guard(err, body);
  jpeg_destroy_compress(&cinfo);
  std::string result(reinterpret_cast<const char*>(out), out_size);
  std::free(out);
  if (!ok) jpeg_layer::Raise(err);
  return result;
}

// A colourful test pattern: components bytes per pixel.
inline std::vector<std::uint8_t> Pattern(int width, int height, int components) {
  std::vector<std::uint8_t> p(static_cast<std::size_t>(width) * height * components);
  std::size_t i = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < components; ++c)
        p[i++] = static_cast<std::uint8_t>((x * 37 + y * 11 + c * 85) & 0xFF);
  return p;
}

inline std::uint32_t LE32(const std::string& s, std::size_t at) {
  return static_cast<std::uint8_t>(s[at]) | (static_cast<std::uint8_t>(s[at + 1]) << 8) |
         (static_cast<std::uint8_t>(s[at + 2]) << 16) |
         (static_cast<std::uint32_t>(static_cast<std::uint8_t>(s[at + 3])) << 24);
}
inline unsigned LE16(const std::string& s, std::size_t at) {
  return static_cast<std::uint8_t>(s[at]) | (static_cast<std::uint8_t>(s[at + 1]) << 8);
}

struct WriteRun {
  std::string error;  // empty on success
  bool stream_positioned_at_end = false;
};

// Runs the decompression cycle with the writer as the control does, into `out`.
inline WriteRun DecodeToBmp(const std::string& jpeg, TStream& out, bool is_os2 = false,
                            void (*tune)(j_decompress_ptr) = nullptr) {
  WriteRun run;
  TMemoryStream input;
  input.Write(jpeg.data(), static_cast<std::int64_t>(jpeg.size()));
  input.SetPosition(0);
  jpeg_decompress_struct cinfo{};
  jpeg_layer::ErrorManager err;
  cinfo.err = jpeg_layer::SetUpErrorManager(err);
  TBmpDest* dest = nullptr;
  auto body = [&] {
    jpeg_create_decompress(&cinfo);
    jpeg_layer::InstallSource(&cinfo, &input);
    jpeg_read_header(&cinfo, TRUE);
    if (tune) tune(&cinfo);
    // As the control names its stream: a memory stream then takes the rows in place.
    dest = CreateBmpWriter(&cinfo, is_os2, &out);
    jpeg_start_decompress(&cinfo);
    dest->StartOutput(&cinfo, dest);
    while (cinfo.output_scanline < cinfo.output_height) {
      JDIMENSION n = jpeg_read_scanlines(&cinfo, dest->Buffer, dest->BufferHeight);
      dest->PutPixelRows(&cinfo, dest, n);
    }
    dest->FinishOutput(&cinfo, dest);
    run.stream_positioned_at_end = out.Position() == out.Size();
    jpeg_finish_decompress(&cinfo);
  };
  if (!jpeg_layer::Guard(err, body)) run.error = err.message;
  jpeg_destroy_decompress(&cinfo);
  return run;
}

}  // namespace jpeg_test
