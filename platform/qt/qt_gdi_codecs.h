// Private to the graphics layer: PNG and icon decoding shared by the picture classes and the
// cursor loader.
#pragma once

#include <QImage>
#include <cstddef>
#include <string>

#include "platform/qt/qt_gdi_objects.h"

namespace plat::gdi {

// Any PNG to ARGB32; raises EInvalidGraphic.
QImage DecodePng(const unsigned char* data, std::size_t size);
// The same at most max_side pixels a side: a larger picture is decoded at a reduced scale, one
// row at a time, so that only the result is held (an interlaced one that large is refused).
QImage DecodePngWithin(const unsigned char* data, std::size_t size, int max_side);
std::string EncodePng(const QImage& image);
// An icon (type 1) or cursor (type 2) file: its largest, deepest image with its hot spot;
// raises EInvalidGraphic.
CursorObject* ReadIconFile(const unsigned char* data, std::size_t size);

}  // namespace plat::gdi
