#pragma once
// Pixel comparison for the fuzz targets that check a reader against the whole decode.

#include <QImage>

namespace zv::fuzz {

// Whether two pictures of Format_RGB32 have the same size and colours (QImage's == also
// compares the colour space a reader attached, which is no pixel).
inline bool samePixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            if ((p[x] & 0xFFFFFF) != (q[x] & 0xFFFFFF))
                return false;
    }
    return true;
}

} // namespace zv::fuzz
