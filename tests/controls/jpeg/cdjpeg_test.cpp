#include "controls/jpeg/CdJpeg.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Every width around the sixteen-pixel steps, with guard bytes after the row that must survive.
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
    // In place, as the BMP writer swaps a row the decoder wrote into a memory stream.
    std::vector<JSAMPLE> row = in;
    SwapRedAndBlue(row.data(), row.data(), width);
    for (std::size_t i = 0; i < 3 * width; ++i) ASSERT_EQ(row[i], out[i]) << width << " in place";
    for (std::size_t i = 3 * width; i < row.size(); ++i) ASSERT_EQ(row[i], in[i]) << width;
  }
}

}  // namespace
