// Private to the graphics layer: the Windows BMP format and device-independent bitmaps.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/qt/qt_gdi_objects.h"

namespace plat::gdi {

// A BMP file image, file header first. Raises EInvalidGraphic on a bad or truncated image;
// never reads outside the bytes given.
BitmapObject* ReadBmp(const unsigned char* data, std::size_t size);

// The bytes that the headers of a BMP file image call for, from its first byte to the end of
// its last pixel row (for compressed pixels, to their start only); 0 when the headers cannot be
// read from the size bytes given.
std::size_t BmpNeededSize(const unsigned char* data, std::size_t size);

// The width and height (rows, whether stored top-down or bottom-up) that the headers of a BMP
// file image declare; false when they cannot be read.
bool BmpDimensions(const unsigned char* data, std::size_t size, int& width, int& height);

struct DibSource {
  const unsigned char* header = nullptr;  // the info header, then the colour table (and masks)
  std::size_t header_size = 0;            // bytes available from header on
  const unsigned char* bits = nullptr;    // the pixel rows; nullptr: right after the table
  std::size_t bits_size = 0;              // bytes available from bits on
  int rows = 0;                           // rows to decode; 0: the header's height
  bool keep_alpha = false;                // 32-bit pixels keep their fourth byte as alpha
};
// A DIB from its parts; the same errors as ReadBmp.
BitmapObject* ReadDib(const DibSource& source);
// Size of the colour table and pixel rows that a DIB header announces, for callers that hold
// a DIB in one block: header bytes (with table and masks) and bytes of rows.
bool DibLayout(const unsigned char* header, std::size_t header_size, std::size_t& table_end,
               std::size_t& rows_size);

// The BMP file image of a bitmap (empty for an empty bitmap).
std::string WriteBmp(const BitmapObject& bitmap);
// The same image written into a block of BmpFileSize bytes, for callers that own the memory.
std::size_t BmpFileSize(const BitmapObject& bitmap);
void WriteBmpInto(const BitmapObject& bitmap, unsigned char* out);
// The DIB a bitmap is saved as: bits per pixel, colour table, and the rows bottom-up.
int DibBitCount(const BitmapObject& bitmap);
std::vector<RGBQUAD> DibColors(const BitmapObject& bitmap, int bits);
std::size_t DibRowBytes(int width, int bits);
void WriteDibRows(const BitmapObject& bitmap, int bits, const std::vector<RGBQUAD>& colors,
                  unsigned char* out);

}  // namespace plat::gdi
