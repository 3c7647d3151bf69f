// BMP writer module: turns the decompressor's rows into a complete Windows (or OS/2) BMP image.
#pragma once

#include "controls/jpeg/CdJpeg.h"

// Call after jpeg_read_header and after every decompression setting, before
// jpeg_start_decompress. The record lives in the decompressor's image pool. Set OutputStream
// before StartOutput, or name it here: an in-memory stream named here takes the rows in place,
// so the writer then holds no whole image of its own.
TBmpDest* CreateBmpWriter(j_decompress_ptr cinfo, bool is_os2, TStream* output = nullptr);
