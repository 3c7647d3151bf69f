// BMP reader module: feeds an 8- or 24-bit uncompressed BMP image (Windows or OS/2 header) to
// the compressor, top row first, as red, green, blue.
#pragma once

#include "controls/jpeg/CdJpeg.h"

// The record lives in the compressor's image pool. Set InputStream (positioned at the image's
// first byte), then call StartInput after jpeg_set_defaults and before jpeg_start_compress.
TBmpSource* CreateBmpReader(j_compress_ptr cinfo);
