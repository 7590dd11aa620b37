#pragma once
// Our own BMP writer (Windows bitmap, BITMAPINFOHEADER, uncompressed, bottom-up rows), for
// the depths the picture tools save at: 32, 24, 16 (5-5-5), 8, 4 and 1 bits per pixel.
// Pictures with more colours than a palette depth holds are reduced first (see palette.h).

#include <QByteArray>
#include <QImage>

#include <optional>

namespace zv::bmp {

// True for 1, 4, 8, 16, 24 and 32.
bool supportedDepth(int bitsPerPixel);

// The complete file; nothing for a null image, an unsupported depth or a file over 2 GiB.
std::optional<QByteArray> encode(const QImage& image, int bitsPerPixel);

} // namespace zv::bmp
