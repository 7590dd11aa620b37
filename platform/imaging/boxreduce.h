#pragma once
// Reducing a picture by whole-number boxes while its rows arrive one at a time (from a PNG or
// TIFF decoder): each output pixel is the mean of its k x k box of the picture, so a
// thumbnail of a huge picture is made from a few rows of memory. Transparent parts are laid
// on white, as for a picture decoded whole.

#include <QImage>
#include <QSize>

#include <cstdint>
#include <vector>

namespace zv {

// The whole-number reduction that still covers minimumSize in both directions (1: none).
int reductionFor(QSize fullSize, QSize minimumSize);

class BoxReducer
{
public:
    enum class Alpha { Straight, Premultiplied };

    // A reducer of a picture of width x height by `factor`: ceil(width / factor) x
    // ceil(height / factor) pixels of QImage::Format_RGB32, the last boxes partial.
    BoxReducer(int width, int height, int factor);

    // False when there was no memory for the result.
    bool ok() const { return !m_image.isNull(); }
    int width() const { return m_width; }

    // The next row of the picture: `width` pixels of four bytes, R, G, B and A.
    void addRow(const uint8_t* rgba, Alpha alpha);

    // The result once every row is in (rows not given stay black).
    QImage take() { return std::move(m_image); }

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
// GIF): the sums of every box of the result are kept until the end. Pixels are laid on white
// by their straight alpha.
class BoxAccumulator
{
public:
    // Boxes above this side could overflow the 32-bit sums; a larger reduction is made with
    // boxes of this side (the result is then larger than asked, never smaller).
    static constexpr int kMaxFactor = 4096;

    BoxAccumulator(int width, int height, int factor);

    bool ok() const { return !m_sums.empty(); }

    // `count` pixels of row y, of four bytes R, G, B and A, standing at x0, x0 + step, ...
    void addPixels(int y, int x0, int step, const uint8_t* rgba, int count);

    // The result once every pixel is in; a null image when there is no memory for it.
    QImage take();

    static qint64 bytesFor(int width, int height, int factor);

private:
    int m_width;
    int m_height;
    int m_factor;
    int m_outW;
    int m_outH;
    std::vector<uint32_t> m_sums; // R, G, B of each box of the result
};

} // namespace zv
