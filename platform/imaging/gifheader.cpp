#include "platform/imaging/gifheader.h"

#include <QtEndian>

#include <array>

namespace zv::gif {

namespace {

constexpr int kMaxCodeBits = 12;
constexpr int kMaxCodes = 1 << kMaxCodeBits;

// Reads the LZW codes of an image's sub-blocks, least significant bit first.
class CodeReader
{
public:
    CodeReader(const uchar* p, qsizetype n, qsizetype at) : m_p(p), m_n(n), m_blockEnd(at), m_at(at) {}

    // The next code of `bits` bits; nothing at the end of the data.
    std::optional<int> next(int bits)
    {
        while (m_held < bits) {
            if (m_at == m_blockEnd) { // start of the next sub-block
                if (m_at >= m_n || m_p[m_at] == 0)
                    return std::nullopt;
                m_blockEnd = m_at + 1 + m_p[m_at];
                ++m_at;
                if (m_blockEnd > m_n)
                    m_blockEnd = m_n;
                continue;
            }
            m_buffer |= quint32(m_p[m_at++]) << m_held;
            m_held += 8;
        }
        const int code = int(m_buffer & ((1u << bits) - 1));
        m_buffer >>= bits;
        m_held -= bits;
        return code;
    }

private:
    const uchar* m_p;
    qsizetype m_n;
    qsizetype m_blockEnd;
    qsizetype m_at;
    quint32 m_buffer = 0;
    int m_held = 0;
};

// How many pixel values the LZW stream at `at` (the code size byte) yields, counting no
// further than `wanted`. Only the lengths of the table's strings are kept.
qint64 lzwPixelCount(const uchar* p, qsizetype n, qsizetype at, qint64 wanted)
{
    if (at >= n)
        return 0;
    const int minBits = p[at];
    if (minBits < 1 || minBits > kMaxCodeBits - 1)
        return 0;
    const int clear = 1 << minBits;
    const int end = clear + 1;
    std::array<qint64, kMaxCodes> length{};
    CodeReader reader(p, n, at + 1);
    int bits = minBits + 1;
    int next = clear + 2;
    qint64 previous = 0; // length of the previous code's string; 0 right after a clear code
    qint64 count = 0;
    while (count < wanted) {
        const auto code = reader.next(bits);
        if (!code || *code == end)
            break;
        if (*code == clear) {
            bits = minBits + 1;
            next = clear + 2;
            previous = 0;
            continue;
        }
        qint64 produced = 0;
        if (*code < clear)
            produced = 1;
        else if (*code<next&& * code> end)
            produced = length[size_t(*code)];
        else if (*code == next && previous > 0)
            produced = previous + 1;
        else
            break; // a code the table does not hold yet: decoders stop here
        if (previous > 0 && next < kMaxCodes) {
            length[size_t(next)] = previous + 1;
            ++next;
            if (next == (1 << bits) && bits < kMaxCodeBits)
                ++bits;
        }
        previous = produced;
        count += produced;
    }
    return count;
}

qint64 tableSize(uchar packed)
{
    return (packed & 0x80) ? 3 * (qint64(2) << (packed & 7)) : 0;
}

qint64 skipSubBlocks(const uchar* p, qint64 n, qint64 at)
{
    while (at < n && p[at] != 0)
        at += 1 + p[at];
    return at < n ? at + 1 : -1;
}

// Where the first image descriptor starts; -1 when the file ends or breaks before it.
qint64 firstImageAt(const uchar* p, qint64 n)
{
    if (n < 13)
        return -1;
    qint64 at = 13 + tableSize(p[10]);
    while (at >= 0 && at < n) {
        if (p[at] == 0x2c)
            return at + 10 <= n ? at : -1;
        if (p[at] != 0x21)
            return -1;
        at = at + 2 <= n ? skipSubBlocks(p, n, at + 2) : -1; // extension: label, then sub-blocks
    }
    return -1;
}

} // namespace

std::optional<QSize> screenSize(QByteArrayView head)
{
    if (head.size() < 10 || !(head.startsWith("GIF87a") || head.startsWith("GIF89a")))
        return std::nullopt;
    const auto* p = reinterpret_cast<const uchar*>(head.data());
    return QSize(qFromLittleEndian<quint16>(p + 6), qFromLittleEndian<quint16>(p + 8));
}

std::optional<QSize> pictureSize(QByteArrayView file)
{
    const auto screen = screenSize(file);
    if (!screen || !screen->isEmpty())
        return screen;
    const auto* p = reinterpret_cast<const uchar*>(file.data());
    const qint64 at = firstImageAt(p, file.size());
    if (at < 0)
        return QSize();
    const int right = qFromLittleEndian<quint16>(p + at + 1) + qFromLittleEndian<quint16>(p + at + 5);
    const int bottom = qFromLittleEndian<quint16>(p + at + 3) + qFromLittleEndian<quint16>(p + at + 7);
    return QSize(screen->width() > 0 ? screen->width() : right, screen->height() > 0 ? screen->height() : bottom);
}

bool firstImageComplete(QByteArrayView file)
{
    const auto* p = reinterpret_cast<const uchar*>(file.data());
    const qsizetype n = file.size();
    qint64 at = firstImageAt(p, n);
    if (at < 0)
        return false;
    // The descriptor, its colour table, the code size, the sub-blocks.
    const qint64 pixels = qint64(qFromLittleEndian<quint16>(p + at + 5)) * qFromLittleEndian<quint16>(p + at + 7);
    at += 10 + tableSize(p[at + 9]);
    if (at + 1 > n || skipSubBlocks(p, n, at + 1) < 0)
        return false;
    return lzwPixelCount(p, n, at, pixels) >= pixels;
}

} // namespace zv::gif
