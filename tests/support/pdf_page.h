// Page 1 of a PDF rendered by pdftoppm, for tests that look at what was printed.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gdi/colors.h"

struct RenderedPage {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  // The pixel as a colour value (red in the low byte).
  TColor At(int x, int y) const {
    const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    return static_cast<TColor>(p[0] | (p[1] << 8) | (p[2] << 16));
  }
};

// Renders page 1 of pdf at dpi into base + ".ppm" and reads it; an empty page (width 0) when
// pdftoppm fails.
inline RenderedPage RenderPdfPage(const std::string& pdf, int dpi, const std::string& base) {
  const std::string cmd =
      "pdftoppm -singlefile -r " + std::to_string(dpi) + " '" + pdf + "' '" + base + "'";
  RenderedPage r;
  if (std::system(cmd.c_str()) != 0) return r;
  std::ifstream in(base + ".ppm", std::ios::binary);
  std::string magic;
  int maxval = 0;
  in >> magic >> r.width >> r.height >> maxval;
  in.get();
  r.rgb.resize(static_cast<std::size_t>(r.width) * r.height * 3);
  in.read(reinterpret_cast<char*>(r.rgb.data()), static_cast<std::streamsize>(r.rgb.size()));
  return r;
}
