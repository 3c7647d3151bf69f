#include "controls/jpeg/CdJpeg.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Every width around the five-pixel steps, with guard bytes after the row that must survive.
TEST(SwapRedAndBlue, ExchangesTheOuterBytesOfEveryPixelAndWritesNoFurther) {
  for (JDIMENSION width = 0; width <= 40; ++width) {
    std::vector<JSAMPLE> in(3 * width + 16), out(3 * width + 16, 0xAB);
    for (std::size_t i = 0; i < in.size(); ++i) in[i] = static_cast<JSAMPLE>(i * 7 + 1);
    SwapRedAndBlue(in.data(), out.data(), width);
    for (JDIMENSION p = 0; p < width; ++p) {
      ASSERT_EQ(out[3 * p], in[3 * p + 2]) << width << " pixel " << p;
      ASSERT_EQ(out[3 * p + 1], in[3 * p + 1]) << width << " pixel " << p;
      ASSERT_EQ(out[3 * p + 2], in[3 * p]) << width << " pixel " << p;
    }
    for (std::size_t i = 3 * width; i < out.size(); ++i) ASSERT_EQ(out[i], 0xAB) << width;
  }
}

}  // namespace
