// JPEG files made with libjpeg for the page view's tests.
#pragma once

#include <jpeglib.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace fixture {

// A solid-colour JPEG; grey when components == 1.
inline std::string SolidJpeg(int width, int height, int components, unsigned char r,
                             unsigned char g, unsigned char b) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  // The standard handler ends the program on a libjpeg error, so no call below needs a result
  // check.
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // With a null buffer and size 0 libjpeg allocates the memory itself and enlarges it as needed.
  jpeg_mem_dest(&cinfo, &out, &size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = components;
  cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  // The defaults depend on in_color_space, so it is set first, and the quality is set after them.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 95, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  // One row serves the whole picture, since all rows are alike. A grey picture uses r alone as its
  // level.
  std::vector<unsigned char> row(static_cast<std::size_t>(width) * components);
  for (int x = 0; x < width; ++x) {
    if (components == 1) {
      row[static_cast<std::size_t>(x)] = r;
    } else {
      row[static_cast<std::size_t>(x) * 3] = r;
      row[static_cast<std::size_t>(x) * 3 + 1] = g;
      row[static_cast<std::size_t>(x) * 3 + 2] = b;
    }
  }
  // The library advances next_scanline as it takes each row.
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  // Flushes the last data and sets out and size to their final values, so neither is read earlier.
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::string bytes(reinterpret_cast<char*>(out), size);
  // Destroying the compressor does not release the output buffer; it came from malloc and is the
  // caller's to free.
  std::free(out);
  return bytes;
}

}  // namespace fixture
