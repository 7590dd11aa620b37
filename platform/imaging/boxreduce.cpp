#include "platform/imaging/boxreduce.h"

#include <algorithm>

namespace zv {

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
            } else if (premultiplied) {
                // Laid on white: c + (255 - a), the same as the straight rounding below gives.
                r += p[0] + 255 - a;
                g += p[1] + 255 - a;
                b += p[2] + 255 - a;
            } else {
                const uint32_t white = 255 * (255 - a) + 127;
                r += (p[0] * a + white) / 255;
                g += (p[1] * a + white) / 255;
                b += (p[2] * a + white) / 255;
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

} // namespace zv
