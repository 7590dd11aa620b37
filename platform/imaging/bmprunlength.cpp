#include "platform/imaging/bmprunlength.h"

#include <algorithm>
#include <cstring>

namespace zv::bmp {

namespace {

// The part of the file held at once. A jump back to an earlier row keeps half of it before
// the row, where the rows read next (those above it in a bottom-up file) are.
constexpr qint64 kWindowBytes = qint64(256) << 10;

} // namespace

RunLengthRows::RunLengthRows(QIODevice* device, qint64 dataStart, int width, int height, bool fourBit)
    : m_device(device), m_end(device->size()), m_width(width), m_fourBit(fourBit), m_rows(size_t(height))
{
    jumpTo(dataStart);
    qint64 row = 0, x = 0;
    if (height > 0)
        m_rows[0] = {dataStart, 0};
    // The same walk as a decoder's, placing nothing: a row is entered at the start, after an
    // end-of-row mark and after a delta that moves down.
    const auto enter = [&] {
        if (row < height)
            m_rows[size_t(row)] = {m_at, int(x)};
    };
    // Where the codes stop: the rows before the current one are covered, and the current one
    // too when an end-of-picture mark or the codes' end stands between two of its codes (the
    // latter only in the last row, whose end-of-row and end-of-picture marks writers omit).
    const auto stop = [&](bool rowCovered) {
        m_held = int(std::min<qint64>(row + (rowCovered ? 1 : 0), height));
        if (!rowCovered && row < height)
            m_cutRow = int(row);
    };
    while (row < height) {
        const int count = next();
        const int code = next();
        if (code < 0) { // the codes end (one byte alone is no code)
            // The last row is whole without its marks only when its pixels are all placed.
            stop(row >= height - 1 && x >= width);
            return;
        }
        if (count > 0) { // a run of count pixels of one value
            x = std::min<qint64>(x + count, width);
            continue;
        }
        if (code == 0) { // end of row
            ++row;
            x = 0;
            enter();
        } else if (code == 1) { // end of picture
            stop(true);
            return;
        } else if (code == 2) { // move right and down, at most to the last column and row
            const int right = next();
            const int down = next();
            if (down < 0) {
                stop(false);
                return;
            }
            x = std::min<qint64>(x + right, std::max(0, width - 1));
            const qint64 to = std::min<qint64>(row + down, height - 1);
            if (to != row) {
                row = to;
                enter();
            }
        } else { // code pixels given one by one, padded to a 16-bit boundary
            const qint64 bytes = m_fourBit ? (code + 1) / 2 : code;
            // Its padding byte alone missing loses no pixel.
            if (m_end - m_at < bytes) {
                stop(false);
                return;
            }
            skip(std::min(m_end - m_at, bytes + (bytes & 1)));
            x = std::min<qint64>(x + code, width);
        }
    }
    m_held = height;
}

qint64 RunLengthRows::bytesFor(int width, int height)
{
    return qint64(height) * qint64(sizeof(RowStart)) + kWindowBytes + width;
}

int RunLengthRows::next()
{
    if (m_at >= m_end)
        return -1;
    if (m_at < m_windowStart || m_at >= m_windowStart + m_window.size()) {
        if (!load(m_at))
            return -1;
    }
    return static_cast<unsigned char>(m_window[m_at++ - m_windowStart]);
}

bool RunLengthRows::skip(qint64 count)
{
    if (count > m_end - m_at) {
        m_at = m_end;
        return false;
    }
    m_at += count;
    return true;
}

void RunLengthRows::jumpTo(qint64 position)
{
    m_at = position;
    if (position >= m_end || (position >= m_windowStart && position < m_windowStart + m_window.size()))
        return;
    load(std::max<qint64>(0, position - kWindowBytes / 2));
}

bool RunLengthRows::load(qint64 from)
{
    m_window.clear();
    m_windowStart = from;
    if (!m_device->seek(from)) {
        m_failed = true;
        return false;
    }
    m_window = m_device->read(std::min(kWindowBytes, m_end - from));
    if (m_window.size() < std::min(kWindowBytes, m_end - from))
        m_failed = true;
    return !m_window.isEmpty();
}

bool RunLengthRows::readRow(int stored, unsigned char* indexes, int* decided)
{
    std::memset(indexes, 0, size_t(m_width));
    if (decided)
        *decided = m_width;
    if (stored < 0 || size_t(stored) >= m_rows.size() || m_rows[size_t(stored)].offset < 0)
        return !m_failed;
    const RowStart start = m_rows[size_t(stored)];
    jumpTo(start.offset);
    qint64 x = start.x;
    // Where the codes end inside the row, the pixels from there on are none of the file's.
    const auto ended = [&] {
        if (decided)
            *decided = int(std::min<qint64>(x, m_width));
    };
    // A literal run names up to 255 values: 255 bytes at 8 bits, 128 at 4.
    unsigned char given[255] = {};
    for (;;) {
        const int count = next();
        const int code = next();
        if (code < 0) {
            ended();
            break;
        }
        if (count > 0) {
            const qint64 placed = std::clamp<qint64>(m_width - x, 0, count);
            for (qint64 i = 0; i < placed; ++i)
                indexes[x + i] = m_fourBit ? (i % 2 ? code & 0x0F : code >> 4) : code;
            x += count;
            continue;
        }
        if (code == 0 || code == 1)
            break;
        if (code == 2) {
            const int right = next();
            const int down = next();
            if (down < 0) {
                ended();
                break;
            }
            if (down != 0 && size_t(stored) + 1 < m_rows.size())
                break;
            x = std::min<qint64>(x + right, std::max(0, m_width - 1));
            continue;
        }
        const int bytes = m_fourBit ? (code + 1) / 2 : code;
        int got = 0;
        for (int i = 0; i < bytes + (bytes & 1); ++i) {
            const int b = next();
            if (b < 0)
                break;
            if (i < bytes)
                given[got++] = static_cast<unsigned char>(b);
        }
        // A run the file cuts places the pixels of the bytes it holds.
        const int values = got < bytes ? (m_fourBit ? got * 2 : got) : code;
        const qint64 placed = std::clamp<qint64>(m_width - x, 0, values);
        for (qint64 i = 0; i < placed; ++i)
            indexes[x + i] = m_fourBit ? (i % 2 ? given[i / 2] & 0x0F : given[i / 2] >> 4) : given[i];
        x += values;
        if (got < bytes) {
            ended();
            break;
        }
    }
    return !m_failed;
}

} // namespace zv::bmp
