/*
 * Converts between QImage and PixelArray in two row orders: pictures load into and return from
 * bottom-up arrays, while captures and previews use top-down ones. Each conversion goes through
 * RGB32 and copies row by row; on the way in the top byte is cleared, on the way out it is set to
 * opaque.
 */
#include "app/picturetools/trapezoid/trapezoidpixels.h"

#include <cstring>

namespace zv {

namespace {

PixelArray toArray(const QImage& image, bool bottomUp)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    PixelArray a(rgb.width(), rgb.height());
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const uint32_t*>(rgb.constScanLine(y));
        // With bottomUp, picture row y lands in array row height - 1 - y, so the top row of a
        // 3-row picture becomes array row 2.
        const int row = bottomUp ? rgb.height() - 1 - y : y;
        for (int x = 0; x < rgb.width(); ++x)
            a.at(x, row) = line[x] & 0xFFFFFFu;
    }
    return a;
}

QImage toImage(const PixelArray& a, bool bottomUp)
{
    QImage image(a.width, a.height, QImage::Format_RGB32);
    for (int y = 0; y < a.height; ++y) {
        auto* line = reinterpret_cast<uint32_t*>(image.scanLine(y));
        const int row = bottomUp ? a.height - 1 - y : y;
        for (int x = 0; x < a.width; ++x)
            line[x] = 0xFF000000u | (a.at(x, row) & 0xFFFFFFu);
    }
    return image;
}

} // namespace

PixelArray LoadImageToPixels(const QImage& image)
{
    return toArray(image, true);
}

QImage PixelsToImage(const PixelArray& bottomUp)
{
    return toImage(bottomUp, true);
}

PixelArray GetDCPixels(const QImage& image)
{
    return toArray(image, false);
}

QImage PutDCPixels(const PixelArray& topDown)
{
    return toImage(topDown, false);
}

} // namespace zv
