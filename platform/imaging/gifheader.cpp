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

} // namespace

std::optional<QSize> screenSize(QByteArrayView head)
{
    if (head.size() < 10 || !(head.startsWith("GIF87a") || head.startsWith("GIF89a")))
        return std::nullopt;
    const auto* p = reinterpret_cast<const uchar*>(head.data());
    return QSize(qFromLittleEndian<quint16>(p + 6), qFromLittleEndian<quint16>(p + 8));
}

bool firstImageComplete(QByteArrayView file)
{
    const auto* p = reinterpret_cast<const uchar*>(file.data());
    const qsizetype n = file.size();
    auto tableSize = [](uchar packed) { return (packed & 0x80) ? 3 * (qint64(2) << (packed & 7)) : 0; };
    auto skipSubBlocks = [&](qint64 at) -> qint64 {
        while (at < n && p[at] != 0)
            at += 1 + p[at];
        return at < n ? at + 1 : -1;
    };
    if (n < 13)
        return false;
    qint64 at = 13 + tableSize(p[10]);
    while (at >= 0 && at < n) {
        if (p[at] == 0x21) { // extension: label, then sub-blocks
            at = at + 2 <= n ? skipSubBlocks(at + 2) : -1;
        } else if (p[at] == 0x2c) { // image: descriptor, colour table, code size, sub-blocks
            if (at + 10 > n)
                return false;
            const qint64 pixels =
                qint64(qFromLittleEndian<quint16>(p + at + 5)) * qFromLittleEndian<quint16>(p + at + 7);
            at += 10 + tableSize(p[at + 9]);
            if (at + 1 > n || skipSubBlocks(at + 1) < 0)
                return false;
            return lzwPixelCount(p, n, at, pixels) >= pixels;
        } else {
            return false;
        }
    }
    return false;
}

} // namespace zv::gif
