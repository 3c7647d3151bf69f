#include "controls/jpeg/CdJpeg.h"

const char* const kBmpAddonMessages[cdLastAddonCode - cdFirstAddonCode + 1] = {
    nullptr,
    "Unsupported BMP colormap format",
    "Only 8- and 24-bit BMP files are supported",
    "Invalid BMP file: bad header length",
    "Invalid BMP file: biPlanes not equal to 1",
    "BMP output must be grayscale or RGB",
    "Sorry, compressed BMPs not yet supported",
    "Not a BMP file - does not start with BM",
    "%dx%d 24-bit BMP image",
    "%dx%d 8-bit colormapped BMP image",
    "%dx%d 24-bit OS2 BMP image",
    "%dx%d 8-bit colormapped OS2 BMP image",
    nullptr,
    nullptr,
    "Output file format cannot handle %d colormap entries",
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};
