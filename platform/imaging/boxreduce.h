#pragma once
// Where the row readers of PNG, TIFF, GIF and BMP files hand a picture's pixels as they
// decode them: a reducer that sums them into whole-number boxes (a thumbnail of a huge picture
// from a few rows of memory) or a cutter that keeps only a rectangle at full resolution (the
// actual-size view of a picture too large to hold whole). The readers lay transparent parts on
// white exactly as a picture decoded whole is (onWhite*), so each sink sees the picture's
// finished pixels.

#include "platform/imaging/imageresult.h"

#include <QIODevice>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zv {

// A pixel of 8-bit straight alpha laid on white, to the bit as a picture decoded whole and
// painted on white is.
inline QRgb onWhite8(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    if (a == 255)
        return qRgb(int(r), int(g), int(b));
    const auto mul = [a](uint32_t c) {
        const uint32_t t = c * a;
        return (t + (t >> 8) + 0x80) >> 8;
    };
    return qRgb(int(mul(r) + 255 - a), int(mul(g) + 255 - a), int(mul(b) + 255 - a));
}

// A pixel whose colour is already multiplied by its 8-bit alpha, laid on white.
inline QRgb onWhitePremultiplied(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    return qRgb(int(std::min<uint32_t>(255, r + 255 - a)), int(std::min<uint32_t>(255, g + 255 - a)),
                int(std::min<uint32_t>(255, b + 255 - a)));
}

// A pixel of 16-bit straight alpha laid on white: multiplied by its alpha at 16 bits, then
// each value taken to 8 bits.
inline QRgb onWhite16(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    const auto to8 = [](uint32_t v) {
        v += 128;
        return (v - (v >> 8)) >> 8;
    };
    if (a == 65535)
        return qRgb(int(to8(r)), int(to8(g)), int(to8(b)));
    const auto mul = [a](uint32_t c) {
        const uint64_t t = uint64_t(c) * a;
        return uint32_t((t + (t >> 16) + 0x8000) >> 16);
    };
    const uint32_t a8 = to8(a);
    return qRgb(int(to8(mul(r)) + 255 - a8), int(to8(mul(g)) + 255 - a8), int(to8(mul(b)) + 255 - a8));
}

// The plain colour of the parts of a cut-short picture that no data reaches.
constexpr QRgb kMissingPixel = 0xff808080;

// The reason a row reader gives for a picture shown with its missing rows filled
// (ImageLoad::incomplete).
inline QString dataEndsEarly()
{
    return QStringLiteral("picture data ends early");
}

// The receiver of a picture's finished (opaque) pixels.
class PixelSink
{
public:
    virtual ~PixelSink() = default;

    // False when there was no memory for the result.
    virtual bool ok() const = 0;

    // The part of the picture kept: a reader converts only these columns, reads no row below
    // them where its rows come in order, and reads no strip or tile outside them.
    virtual QRect wanted() const = 0;

    // `count` pixels of row y standing at x0, x0 + step, ...; pixels outside wanted() may be
    // given and are ignored. A sink made for rows in order gets each row of wanted() once, in
    // order, x0 its left edge and step 1.
    virtual void addPixels(int y, int x0, int step, const QRgb* pixels, int count) = 0;

    // The result once every pixel of wanted() is in.
    virtual QImage take() = 0;
};

// Makes the sink once the reader knows the picture's size and whether its rows come in
// order (an interlaced picture's passes do not); nothing when none can be made.
using SinkMaker = std::function<std::unique_ptr<PixelSink>(QSize size, bool rowsInOrder)>;

// Why a row reader cannot go on with the sink it was given: none was made (no part of the
// picture is asked), or there was no memory for its result; nothing when it can.
std::optional<ImageLoad> sinkRefusal(const PixelSink* sink, QSize fullSize);

// The load of a picture whose every wanted pixel is in the sink.
ImageLoad loadFromSink(PixelSink& sink, QSize fullSize);

// The whole-number reduction that still covers minimumSize in both directions (1: none).
int reductionFor(QSize fullSize, QSize minimumSize);

// Reducing a picture whose rows arrive in order: each output pixel is the mean of its k x k box.
class BoxReducer final : public PixelSink
{
public:
    // A reducer of a picture of width x height by `factor`: ceil(width / factor) x
    // ceil(height / factor) pixels of QImage::Format_RGB32, the last boxes partial.
    BoxReducer(int width, int height, int factor);

    bool ok() const override { return !m_image.isNull(); }
    QRect wanted() const override { return {0, 0, m_width, m_height}; }
    void addPixels(int y, int x0, int step, const QRgb* pixels, int count) override;
    QImage take() override { return std::move(m_image); }

    // The memory a reducer of this size holds: its result and its sums.
    static qint64 bytesFor(int width, int height, int factor);

private:
    void emitRow();

    int m_width;
    int m_height;
    int m_factor;
    int m_rowsInBox = 0;
    int m_rowsAdded = 0;
    int m_outY = 0;
    std::vector<uint64_t> m_sums; // R, G, B of each box of the current box row
    QImage m_image;
};

// The same reduction for pixels that arrive in any order (the passes of an interlaced PNG or
// GIF): the sums of every box of the result are kept until the end.
class BoxAccumulator final : public PixelSink
{
public:
    // Boxes above this side could overflow the 32-bit sums; a larger reduction is made with
    // boxes of this side (the result is then larger than asked, never smaller).
    static constexpr int kMaxFactor = 4096;

    BoxAccumulator(int width, int height, int factor);

    bool ok() const override { return !m_sums.empty(); }
    QRect wanted() const override { return {0, 0, m_width, m_height}; }
    void addPixels(int y, int x0, int step, const QRgb* pixels, int count) override;
    // A null image when there is no memory for it.
    QImage take() override;

    static qint64 bytesFor(int width, int height, int factor);

private:
    int m_width;
    int m_height;
    int m_factor;
    int m_outW;
    int m_outH;
    std::vector<uint32_t> m_sums; // R, G, B of each box of the result
};

// A rectangle of the picture at full resolution, its pixels arriving in any order.
class RegionCutter final : public PixelSink
{
public:
    explicit RegionCutter(QRect region);

    bool ok() const override { return !m_image.isNull(); }
    QRect wanted() const override { return m_region; }
    void addPixels(int y, int x0, int step, const QRgb* pixels, int count) override;
    QImage take() override { return std::move(m_image); }

private:
    QRect m_region;
    QImage m_image;
};

// The sink for a reduced read: in boxes of `factor`, kept per box row when the rows come in
// order; at a factor of 1 the picture itself, its pixels arriving in any order.
SinkMaker boxSinks(int factor);

// The memory the sink of boxSinks(factor) holds for a picture of `size`.
qint64 boxSinkBytes(QSize size, int factor, bool rowsInOrder);

// The sink for a rectangle at full resolution; none when the picture does not hold it.
SinkMaker regionSinks(QRect region);

// A row reader of one type: decodes the picture on `device` (from its start) into the sink
// that `makeSink` gives. BadArgument when it does not read this form of its type.
using RowReader = ImageLoad (*)(QIODevice* device, const SinkMaker& makeSink);

// The rectangle `region` (inside the picture) of the picture file at `path` read by `reader`;
// nothing when the reader does not read this form (the caller decodes the picture whole).
// `dataCoversHeader`, when given, first tells whether the file's data can cover the size its
// header claims; a file whose data cannot is refused.
std::optional<ImageLoad> readRegion(const QString& path, QRect region, RowReader reader,
                                    bool (*dataCoversHeader)(QIODevice*) = nullptr);

} // namespace zv
