// Private to platform/: the picture loader of the page view. Reads a local file that a page
// names as an image and decodes it by its content: JPEG through libjpeg, PNG, BMP and ICO
// through the graphics layer. Never anything but a regular local file.
#pragma once

#include <QImage>
#include <QString>

namespace plat::qt {

// The longest side of a page picture: more than a page can show. A JPEG or PNG that is larger
// is decoded at a reduced scale to fit; a larger BMP or icon is refused.
constexpr int kMaxPageImageSide = 4096;

// Null image when the file is missing, not a regular file, too large, damaged or not
// decodable: a page shows a damaged picture as no picture at all, never in part.
QImage LoadPageImage(const QString& path);

// JPEG bytes to an RGB32 image (grey, RGB and CMYK sources), at 1/2, 1/4 or 1/8 scale when that
// is needed to fit kMaxPageImageSide; null on any decoding error and on any warning of the
// library (corrupt or truncated data), and when even 1/8 does not fit.
QImage DecodeJpeg(const unsigned char* data, std::size_t size);

}  // namespace plat::qt
