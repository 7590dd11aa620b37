#include "platform/imaging/boxreduce.h"

#include <algorithm>

namespace zv {

namespace {

// One pixel of straight alpha laid on white, as a picture decoded whole is.
inline void addOnWhite(uint32_t* sum, const uint8_t* p)
{
    const uint32_t a = p[3];
    if (a == 255) {
        sum[0] += p[0];
        sum[1] += p[1];
        sum[2] += p[2];
        return;
    }
    const uint32_t white = 255 * (255 - a) + 127;
    sum[0] += (p[0] * a + white) / 255;
    sum[1] += (p[1] * a + white) / 255;
    sum[2] += (p[2] * a + white) / 255;
}

} // namespace

int reductionFor(QSize fullSize, QSize minimumSize)
{
    if (!minimumSize.isValid() || minimumSize.isEmpty() || fullSize.isEmpty())
        return 1;
    return std::max(1, std::min(fullSize.width() / minimumSize.width(), fullSize.height() / minimumSize.height()));
}

BoxReducer::BoxReducer(int width, int height, int factor)
    : m_width(width), m_height(height), m_factor(std::max(1, factor))
{
    const int outW = (width + m_factor - 1) / m_factor;
    const int outH = (height + m_factor - 1) / m_factor;
    m_image = QImage(outW, outH, QImage::Format_RGB32);
    if (!m_image.isNull())
        m_sums.assign(size_t(outW) * 3, 0);
}

qint64 BoxReducer::bytesFor(int width, int height, int factor)
{
    factor = std::max(1, factor);
    const qint64 outW = (qint64(width) + factor - 1) / factor;
    const qint64 outH = (qint64(height) + factor - 1) / factor;
    return outW * outH * 4 + outW * 3 * qint64(sizeof(uint64_t));
}

void BoxReducer::addRow(const uint8_t* rgba, Alpha alpha)
{
    if (m_image.isNull() || m_outY >= m_image.height())
        return;
    const bool premultiplied = alpha == Alpha::Premultiplied;
    uint64_t* sum = m_sums.data();
    for (int x0 = 0; x0 < m_width; x0 += m_factor, sum += 3) {
        const uint8_t* p = rgba + size_t(x0) * 4;
        const uint8_t* end = rgba + size_t(std::min(m_width, x0 + m_factor)) * 4;
        // A box row's part of at most 65535 pixels of 255 fits 32 bits.
        uint32_t r = 0, g = 0, b = 0;
        for (; p != end; p += 4) {
            const uint32_t a = p[3];
            if (a == 255) {
                r += p[0];
                g += p[1];
                b += p[2];
            } else if (!premultiplied) {
                uint32_t s[3] = {0, 0, 0};
                addOnWhite(s, p);
                r += s[0];
                g += s[1];
                b += s[2];
            } else {
                // Laid on white: c + (255 - a), the same as addOnWhite gives.
                r += p[0] + 255 - a;
                g += p[1] + 255 - a;
                b += p[2] + 255 - a;
            }
        }
        sum[0] += r;
        sum[1] += g;
        sum[2] += b;
    }
    ++m_rowsAdded;
    if (++m_rowsInBox == m_factor || m_rowsAdded == m_height)
        emitRow();
}

void BoxReducer::emitRow()
{
    auto* line = reinterpret_cast<QRgb*>(m_image.scanLine(m_outY++));
    const uint64_t* s = m_sums.data();
    for (int x = 0; x < m_image.width(); ++x, s += 3) {
        const int boxW = std::min(m_factor, m_width - x * m_factor);
        const uint64_t n = uint64_t(boxW) * uint64_t(m_rowsInBox);
        line[x] = qRgb(int((s[0] + n / 2) / n), int((s[1] + n / 2) / n), int((s[2] + n / 2) / n));
    }
    std::fill(m_sums.begin(), m_sums.end(), 0);
    m_rowsInBox = 0;
}

BoxAccumulator::BoxAccumulator(int width, int height, int factor)
    : m_width(width), m_height(height), m_factor(std::clamp(factor, 1, kMaxFactor)),
      m_outW((width + m_factor - 1) / m_factor), m_outH((height + m_factor - 1) / m_factor)
{
    if (width > 0 && height > 0)
        m_sums.assign(size_t(m_outW) * size_t(m_outH) * 3, 0);
}

qint64 BoxAccumulator::bytesFor(int width, int height, int factor)
{
    factor = std::clamp(factor, 1, kMaxFactor);
    const qint64 outW = (qint64(width) + factor - 1) / factor;
    const qint64 outH = (qint64(height) + factor - 1) / factor;
    return outW * outH * (4 + 3 * qint64(sizeof(uint32_t)));
}

void BoxAccumulator::addPixels(int y, int x0, int step, const uint8_t* rgba, int count)
{
    if (m_sums.empty() || y < 0 || y >= m_height)
        return;
    uint32_t* row = m_sums.data() + size_t(y / m_factor) * size_t(m_outW) * 3;
    int x = x0;
    for (int i = 0; i < count && x < m_width; ++i, x += step, rgba += 4)
        addOnWhite(row + size_t(x / m_factor) * 3, rgba);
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
        const uint32_t boxH = uint32_t(std::min(m_factor, m_height - oy * m_factor));
        for (int ox = 0; ox < m_outW; ++ox, s += 3) {
            const uint32_t n = uint32_t(std::min(m_factor, m_width - ox * m_factor)) * boxH;
            line[ox] = qRgb(int((uint64_t(s[0]) + n / 2) / n), int((uint64_t(s[1]) + n / 2) / n),
                            int((uint64_t(s[2]) + n / 2) / n));
        }
    }
    m_sums = {};
    return image;
}

} // namespace zv
