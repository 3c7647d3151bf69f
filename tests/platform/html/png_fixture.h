// PNG files made with libpng for the page view's tests.
#pragma once

#include <png.h>

#include <string>
#include <vector>

namespace fixture {

// A solid-colour RGBA PNG.
inline std::string SolidPng(int width, int height, unsigned char r, unsigned char g,
                            unsigned char b, unsigned char a) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  // Four bytes a pixel, so 24 by 24 needs 2304. The zero row stride passed below tells libpng that
  // the rows are packed without padding.
  std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 4);
  for (std::size_t i = 0; i < pixels.size(); i += 4) {
    pixels[i] = r;
    pixels[i + 1] = g;
    pixels[i + 2] = b;
    pixels[i + 3] = a;
  }
  // The first call has no buffer and just reports the size needed. The second writes the file and
  // updates size to the bytes used, which out is then cut to; failure gives an empty string.
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
  std::string out(size, '\0');
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr))
    return {};
  out.resize(size);
  return out;
}

}  // namespace fixture
