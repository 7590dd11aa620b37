/*
 * Receivers for pixels that row readers hand over while decoding, plus the helpers that choose and
 * wrap them. A SinkMaker builds the sink once the size is known. boxSinks picks a BoxReducer,
 * which holds one box row of sums, when rows arrive in order. Otherwise it picks a BoxAccumulator
 * holding sums for every output pixel, or a full-size RegionCutter at factor 1. regionSinks builds
 * a RegionCutter only for a rectangle inside the picture. readRegion opens the file, runs a reader
 * with that maker and turns a BadArgument result into nothing, so the caller decodes whole.
 */
#include "platform/imaging/boxreduce.h"

#include "platform/fs/regularfile.h"

#include <QFile>

#include <algorithm>
#include <cstring>

namespace zv {

std::optional<ImageLoad> sinkRefusal(const PixelSink* sink, QSize fullSize)
{
    // A null sink becomes BadArgument, which readRegion turns into nothing.
    if (!sink)
        return ImageLoad::failure(ImageStatus::BadArgument, QStringLiteral("no part of the picture is asked"),
                                  fullSize);
    if (!sink->ok())
        return ImageLoad::failure(ImageStatus::TooLarge, QStringLiteral("no memory for the picture"), fullSize);
    return std::nullopt;
}

ImageLoad loadFromSink(PixelSink& sink, QSize fullSize)
{
    ImageLoad load;
    load.fullSize = fullSize;
    // take moves the image out; a null image means the sink's result could not be allocated.
    load.image = sink.take();
    if (load.image.isNull())
        return ImageLoad::failure(ImageStatus::TooLarge, QStringLiteral("no memory for the picture"), fullSize);
    return load;
}

int reductionFor(QSize fullSize, QSize minimumSize)
{
    if (!minimumSize.isValid() || minimumSize.isEmpty() || fullSize.isEmpty())
        return 1;
    // The smaller whole ratio keeps both sides at or above the minimum: 4000x3000 against
    // 1000x1000 gives min(4, 3) = 3, which is 1334x1000.
    return std::max(1, std::min(fullSize.width() / minimumSize.width(), fullSize.height() / minimumSize.height()));
}

BoxReducer::BoxReducer(int width, int height, int factor)
    : m_width(width), m_height(height), m_factor(std::max(1, factor))
{
    const int outW = (width + m_factor - 1) / m_factor;
    const int outH = (height + m_factor - 1) / m_factor;
    m_image = QImage(outW, outH, QImage::Format_RGB32);
    // ok() tests only the image, so sums are allocated just when it exists.
    if (!m_image.isNull())
        m_sums.assign(size_t(outW) * 3, 0);
}

qint64 BoxReducer::bytesFor(int width, int height, int factor)
{
    factor = std::max(1, factor);
    const qint64 outW = (qint64(width) + factor - 1) / factor;
    const qint64 outH = (qint64(height) + factor - 1) / factor;
    // Four bytes per output pixel plus three 64-bit sums for each output column of the current box
    // row.
    return outW * outH * 4 + outW * 3 * qint64(sizeof(uint64_t));
}

void BoxReducer::addPixels(int y, int x0, int step, const QRgb* pixels, int count)
{
    // Only whole rows in order are summed (the readers give nothing else to this sink).
    if (m_image.isNull() || m_outY >= m_image.height() || y != m_rowsAdded || x0 != 0 || step != 1 || count < m_width)
        return;
    // Rows that skip ahead, come partially or come after the last output row are ignored; every
    // accepted row advances m_rowsAdded by one.
    uint64_t* sum = m_sums.data();
    for (int bx = 0; bx < m_width; bx += m_factor, sum += 3) {
        const QRgb* p = pixels + bx;
        // The last box column is cut at the picture's width.
        const QRgb* end = pixels + std::min(m_width, bx + m_factor);
        // A box row's part of at most 65535 pixels of 255 fits 32 bits.
        uint32_t r = 0, g = 0, b = 0;
        for (; p != end; ++p) {
            r += uint32_t(qRed(*p));
            g += uint32_t(qGreen(*p));
            b += uint32_t(qBlue(*p));
        }
        sum[0] += r;
        sum[1] += g;
        sum[2] += b;
    }
    ++m_rowsAdded;
    // With height 10 and factor 4, rows are emitted after input rows 4, 8 and 10, so the last
    // output row averages only 2 rows.
    if (++m_rowsInBox == m_factor || m_rowsAdded == m_height)
        emitRow();
}

void BoxReducer::emitRow()
{
    auto* line = reinterpret_cast<QRgb*>(m_image.scanLine(m_outY++));
    const uint64_t* s = m_sums.data();
    for (int x = 0; x < m_image.width(); ++x, s += 3) {
        // A partial last column divides by its real width: width 10, factor 4, x = 2 gives min(4,
        // 2) = 2.
        const int boxW = std::min(m_factor, m_width - x * m_factor);
        const uint64_t n = uint64_t(boxW) * uint64_t(m_rowsInBox);
        // Adding n / 2 before dividing rounds the mean to nearest.
        line[x] = qRgb(int((s[0] + n / 2) / n), int((s[1] + n / 2) / n), int((s[2] + n / 2) / n));
    }
    // The sums are cleared for the next box row.
    std::fill(m_sums.begin(), m_sums.end(), 0);
    m_rowsInBox = 0;
}

BoxAccumulator::BoxAccumulator(int width, int height, int factor)
    : m_width(width), m_height(height), m_factor(std::clamp(factor, 1, kMaxFactor)),
      m_outW((width + m_factor - 1) / m_factor), m_outH((height + m_factor - 1) / m_factor)
{
    // An empty picture leaves the sums empty, so ok() is false and every addPixels call is
    // ignored.
    if (width > 0 && height > 0)
        m_sums.assign(size_t(m_outW) * size_t(m_outH) * 3, 0);
}

qint64 BoxAccumulator::bytesFor(int width, int height, int factor)
{
    factor = std::clamp(factor, 1, kMaxFactor);
    const qint64 outW = (qint64(width) + factor - 1) / factor;
    const qint64 outH = (qint64(height) + factor - 1) / factor;
    // Per output pixel: its 4-byte result plus three 32-bit sums.
    return outW * outH * (4 + 3 * qint64(sizeof(uint32_t)));
}

void BoxAccumulator::addPixels(int y, int x0, int step, const QRgb* pixels, int count)
{
    if (m_sums.empty() || y < 0 || y >= m_height || x0 < 0 || step < 1)
        return;
    // All pixels of input row y add into output row y / factor, in whatever order they arrive.
    uint32_t* row = m_sums.data() + size_t(y / m_factor) * size_t(m_outW) * 3;
    int x = x0;
    // Pixels past the picture's width are dropped; the column advances by step for each given
    // pixel.
    for (int i = 0; i < count && x < m_width; ++i, x += step) {
        uint32_t* sum = row + size_t(x / m_factor) * 3;
        sum[0] += uint32_t(qRed(pixels[i]));
        sum[1] += uint32_t(qGreen(pixels[i]));
        sum[2] += uint32_t(qBlue(pixels[i]));
    }
}

QImage BoxAccumulator::take()
{
    if (m_sums.empty())
        return {};
    QImage image(m_outW, m_outH, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    const uint32_t* s = m_sums.data();
    for (int oy = 0; oy < m_outH; ++oy) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(oy));
        // The bottom boxes may hold fewer than factor rows.
        const uint32_t boxH = uint32_t(std::min(m_factor, m_height - oy * m_factor));
        for (int ox = 0; ox < m_outW; ++ox, s += 3) {
            const uint32_t n = uint32_t(std::min(m_factor, m_width - ox * m_factor)) * boxH;
            line[ox] = qRgb(int((uint64_t(s[0]) + n / 2) / n), int((uint64_t(s[1]) + n / 2) / n),
                            int((uint64_t(s[2]) + n / 2) / n));
        }
    }
    // The sums are freed, so ok() turns false and a second take returns a null image.
    m_sums = {};
    return image;
}

RegionCutter::RegionCutter(QRect region) : m_region(region)
{
    // With no image (empty region or a size the check refuses), ok() is false and addPixels does
    // nothing.
    if (!region.isEmpty() && imageSizeAllowed(region.width(), region.height()))
        m_image = QImage(region.size(), QImage::Format_RGB32);
}

void RegionCutter::addPixels(int y, int x0, int step, const QRgb* pixels, int count)
{
    if (m_image.isNull() || y < m_region.top() || y > m_region.bottom() || step < 1 || count <= 0)
        return;
    // The pixels from the first at or right of the left edge to the last at or left of the right.
    const qint64 first = x0 >= m_region.left() ? 0 : (qint64(m_region.left()) - x0 + step - 1) / step;
    // With right = 20 this gives (20 - 1) / 4 = 4, which is column 17, capped at the last pixel
    // given.
    const qint64 last = std::min<qint64>(count - 1, (qint64(m_region.right()) - x0) / step);
    if (qint64(m_region.right()) < x0 || first > last)
        return;
    auto* line = reinterpret_cast<QRgb*>(m_image.scanLine(y - m_region.top()));
    // The output column of pixel `first`, relative to the region's left edge.
    const qint64 at = x0 + first * step - m_region.left();
    if (step == 1) {
        // Contiguous pixels are copied in one block.
        std::memcpy(line + at, pixels + first, size_t(last - first + 1) * sizeof(QRgb));
        return;
    }
    for (qint64 i = first, x = at; i <= last; ++i, x += step)
        line[x] = pixels[i];
}

SinkMaker boxSinks(int factor)
{
    return [factor](QSize size, bool rowsInOrder) -> std::unique_ptr<PixelSink> {
        // Whole: no sums to keep (an interlaced picture's would take four times the picture).
        if (factor <= 1)
            return std::make_unique<RegionCutter>(QRect(QPoint(0, 0), size));
        // Rows in order need only one box row of sums.
        if (rowsInOrder)
            return std::make_unique<BoxReducer>(size.width(), size.height(), factor);
        return std::make_unique<BoxAccumulator>(size.width(), size.height(), factor);
    };
}

qint64 boxSinkBytes(QSize size, int factor, bool rowsInOrder)
{
    // The whole picture at 4 bytes per pixel, the RegionCutter's image.
    if (factor <= 1)
        return qint64(size.width()) * size.height() * 4;
    return rowsInOrder ? BoxReducer::bytesFor(size.width(), size.height(), factor)
                       : BoxAccumulator::bytesFor(size.width(), size.height(), factor);
}

SinkMaker regionSinks(QRect region)
{
    return [region](QSize size, bool) -> std::unique_ptr<PixelSink> {
        // Returning nothing makes the reader's sink refusal report BadArgument.
        if (region.isEmpty() || !QRect(QPoint(0, 0), size).contains(region))
            return nullptr;
        return std::make_unique<RegionCutter>(region);
    };
}

std::optional<ImageLoad> readRegion(const QString& path, QRect region, RowReader reader,
                                    bool (*dataCoversHeader)(QIODevice*))
{
    QFile file(path);
    if (!openRegularFile(file))
        return ImageLoad::failure(ImageStatus::FileMissing, QStringLiteral("not a readable file"));
    // As for the whole picture: data that cannot expand to the size its header claims is
    // refused before any is decoded.
    if (dataCoversHeader && !dataCoversHeader(&file))
        return ImageLoad::failure(ImageStatus::NotAPicture, QStringLiteral("picture data cannot cover its size"));
    ImageLoad load = reader(&file, regionSinks(region));
    // A reader that does not read this form answers BadArgument, so the caller falls back to a
    // whole decode.
    if (load.result.status == ImageStatus::BadArgument)
        return std::nullopt;
    return load;
}

} // namespace zv
