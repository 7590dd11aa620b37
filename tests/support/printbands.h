#pragma once
// A printed picture handed over in bands (PictureSource::Draw) put back together, as a
// document shows it: each band in its rows, a later band drawn over the row it shares.

#include "platform/printing/printpage.h"

#include <QImage>

#include <cstring>
#include <functional>

namespace zv::test {

struct AssembledBands
{
    QImage image; // null when nothing was handed
    int bands = 0;
    bool tiled = true; // every band started on the last row of the one before (or at the top)
};

inline AssembledBands assembleBands(const std::function<void(const PictureSource::Draw&)>& make)
{
    AssembledBands out;
    int next = 0;
    make([&](const QImage& band, int top, int height) {
        if (out.image.isNull()) {
            out.image = QImage(band.width(), height, QImage::Format_RGB32);
            out.image.fill(Qt::magenta);
        }
        out.tiled = out.tiled && top == std::max(0, next - 1) && band.width() == out.image.width();
        next = top + band.height();
        for (int r = 0; r < band.height() && top + r < out.image.height(); ++r)
            std::memcpy(out.image.scanLine(top + r), band.constScanLine(r), size_t(band.width()) * 4);
        ++out.bands;
    });
    out.tiled = out.tiled && next == out.image.height();
    return out;
}

} // namespace zv::test
