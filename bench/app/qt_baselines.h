// What Qt alone does for the picture window's two timed paths: one smooth scaling of a decoded
// picture, and writing a picture scaled onto a PDF page.
#pragma once

#include <cstdint>
#include <string>

namespace baseline {

// The pictures are W x H rows of 32-bit pixels (blue, green, red, padding).
// Scales the picture smoothly to FW x FH; returns a pixel of the result, so that the work
// cannot be left out.
std::uint32_t SmoothScale(const std::uint8_t* pixels, int W, int H, int FW, int FH);

// Writes one PDF page of 600 pixels an inch, the whole sheet, with the picture stretched
// smoothly into (X, Y, DW, DH).
void PrintToPdf(const std::uint8_t* pixels, int W, int H, int X, int Y, int DW, int DH,
                const std::string& pdf);

}  // namespace baseline
