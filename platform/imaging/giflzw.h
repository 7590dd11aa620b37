#pragma once
// The LZW codes of a GIF image, shared by the check that a file holds its whole first picture
// and by the reader that decodes it reduced: the codes are read least significant bit first
// from any source of the image's data bytes (its sub-blocks joined), and each code's string
// of pixel values is handed on as it is decoded.

#include <QtGlobal>

#include <array>
#include <cstdint>
#include <optional>

namespace zv::gif {

constexpr int kMaxCodeBits = 12;
constexpr int kMaxCodes = 1 << kMaxCodeBits;

// The data bytes of an image's sub-blocks in memory, from the code size byte's successor.
class MemoryBlocks
{
public:
    MemoryBlocks(const uchar* p, qsizetype n, qsizetype at) : m_p(p), m_n(n), m_blockEnd(at), m_at(at) {}

    // The next data byte; -1 at the end of the sub-blocks or of the bytes.
    int next()
    {
        while (m_at == m_blockEnd) { // start of the next sub-block
            if (m_at >= m_n || m_p[m_at] == 0)
                return -1;
            m_blockEnd = std::min(m_n, m_at + 1 + m_p[m_at]);
            ++m_at;
        }
        return m_p[m_at++];
    }

private:
    const uchar* m_p;
    qsizetype m_n;
    qsizetype m_blockEnd;
    qsizetype m_at;
};

// Decodes the LZW stream whose data bytes `bytes` gives (Bytes::next(): a byte, -1 at the
// end), for a code size of minBits, until `wanted` values are produced, the end code comes or
// the data ends (or holds a code the table does not hold yet, where decoders stop). `onString`
// gets each code's string (const uint8_t*, int length). The number of values produced.
template <class Bytes, class Emit> qint64 decodeLzw(int minBits, Bytes& bytes, qint64 wanted, Emit&& onString)
{
    if (minBits < 1 || minBits > kMaxCodeBits - 1)
        return 0;
    const int clear = 1 << minBits;
    const int end = clear + 1;
    // Each code's string is its prefix code's string and one last value.
    std::array<uint16_t, kMaxCodes> prefix{};
    std::array<uint8_t, kMaxCodes> last{};
    std::array<uint8_t, kMaxCodes> firstOf{};
    std::array<uint16_t, kMaxCodes> length{};
    std::array<uint8_t, kMaxCodes> string{};
    for (int c = 0; c < clear; ++c) {
        last[size_t(c)] = uint8_t(c);
        firstOf[size_t(c)] = uint8_t(c);
        length[size_t(c)] = 1;
    }
    quint32 buffer = 0;
    int held = 0;
    auto nextCode = [&](int bits) -> std::optional<int> {
        while (held < bits) {
            const int b = bytes.next();
            if (b < 0)
                return std::nullopt;
            buffer |= quint32(b) << held;
            held += 8;
        }
        const int code = int(buffer & ((1u << bits) - 1));
        buffer >>= bits;
        held -= bits;
        return code;
    };
    int bits = minBits + 1;
    int next = clear + 2;
    int previous = -1; // the previous code; -1 right after a clear code
    qint64 count = 0;
    while (count < wanted) {
        const auto code = nextCode(bits);
        if (!code || *code == end)
            break;
        if (*code == clear) {
            bits = minBits + 1;
            next = clear + 2;
            previous = -1;
            continue;
        }
        int first = 0; // the first value of this code's string
        if (*code < clear || (*code<next&& * code> end))
            first = firstOf[size_t(*code)];
        else if (*code == next && previous >= 0)
            first = firstOf[size_t(previous)];
        else
            break;
        if (previous >= 0 && next < kMaxCodes) {
            prefix[size_t(next)] = uint16_t(previous);
            last[size_t(next)] = uint8_t(first);
            firstOf[size_t(next)] = firstOf[size_t(previous)];
            length[size_t(next)] = uint16_t(length[size_t(previous)] + 1);
            ++next;
            if (next == (1 << bits) && bits < kMaxCodeBits)
                ++bits;
        }
        // The string written backwards from its last value.
        const int n = length[size_t(*code)];
        int c = *code;
        for (int i = n - 1; i >= 0; --i) {
            string[size_t(i)] = last[size_t(c)];
            c = prefix[size_t(c)];
        }
        onString(static_cast<const uint8_t*>(string.data()), n);
        previous = *code;
        count += n;
    }
    return count;
}

} // namespace zv::gif
