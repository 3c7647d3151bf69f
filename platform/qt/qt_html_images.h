// Private to platform/: the picture loader of the page view. Reads a local file that a page
// names as an image and decodes it by its content: JPEG through libjpeg, PNG, BMP and ICO
// through the graphics layer. Never anything but a regular local file.
#pragma once

#include <QImage>
#include <QString>

namespace plat::qt {

// Null image when the file is missing, not a regular file, too large, or not decodable.
QImage LoadPageImage(const QString& path);

// JPEG bytes to an RGB32 image (grey, RGB and CMYK sources); null on any decoding error.
QImage DecodeJpeg(const unsigned char* data, std::size_t size);

}  // namespace plat::qt
