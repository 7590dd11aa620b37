#pragma once
// The bits of a JPEG scan's entropy-coded data and the Huffman codes in them, for the scan
// reader (jpegscans.cpp): inline, since every coefficient of a huge picture passes here.

#include "platform/imaging/jpeg/jpegscanbytes.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zv::jpeg {

// Codes up to this many bits are decoded by one look-up.
constexpr int kLookBits = 9;

// One Huffman table in the canonical form of the standard's decoder (T.81 F.2.2.3), with a table
// of the short codes.
struct Huffman
{
    bool defined = false;
    bool dcSymbols = false; // every symbol a DC difference's size (0..15), as libjpeg wants of a DC table
    std::array<int, 18> maxCode{};
    std::array<int, 17> valOffset{};
    std::array<uint8_t, 256> values{};
    int count = 0;
    std::array<uint16_t, 1 << kLookBits> fast{}; // (length << 8) | symbol; 0: a longer code

    bool define(const uint8_t* counts, const uint8_t* symbols, int total)
    {
        values.fill(0);
        std::copy(symbols, symbols + total, values.begin());
        dcSymbols = std::all_of(symbols, symbols + total, [](uint8_t symbol) { return symbol <= 15; });
        count = total;
        fast.fill(0);
        int code = 0;
        int k = 0;
        for (int length = 1; length <= 16; ++length) {
            const int n = counts[length - 1];
            valOffset[size_t(length)] = k - code;
            if (code + n > (1 << length))
                return false;
            for (int i = 0; i < n && length <= kLookBits; ++i) {
                const int shift = kLookBits - length;
                const int first = (code + i) << shift;
                for (int j = 0; j < (1 << shift); ++j)
                    fast[size_t(first + j)] = uint16_t(length << 8 | values[size_t(k + i)]);
            }
            code += n;
            k += n;
            maxCode[size_t(length)] = n ? code - 1 : -1;
            code <<= 1;
        }
        maxCode[17] = INT32_MAX;
        defined = true;
        return true;
    }
};

// Where a BitReader stands: the next byte not yet taken and the bits taken ahead of it.
struct BitState
{
    size_t at = 0;
    uint64_t buffer = 0;
    int count = 0;
    int zeroBits = 0;
    bool atMarker = false;
};

// The entropy-coded data of one scan: bits in order, the stuffed zero after 0xFF dropped. A
// marker or the end of the data is followed by zero bits; reading any of them is noted. The
// bytes come from the scan source a part at a time.
class BitReader
{
public:
    BitReader(ScanBytes& bytes, size_t at) : m_bytes(bytes), m_base(at) {}
    BitReader(ScanBytes& bytes, const BitState& state)
        : m_bytes(bytes), m_base(state.at), m_buffer(state.buffer), m_count(state.count), m_zeroBits(state.zeroBits),
          m_atMarker(state.atMarker)
    {
    }

    BitState state() const { return {m_base + m_at, m_buffer, m_count, m_zeroBits, m_atMarker}; }
    // The next byte not yet taken into the bits.
    size_t offset() const { return m_base + m_at; }

    int bit()
    {
        if (m_count < 1)
            fill();
        const int b = int(m_buffer >> 63);
        m_buffer <<= 1;
        --m_count;
        return b;
    }

    int bits(int n)
    {
        if (n == 0)
            return 0;
        if (m_count < n)
            fill();
        const int value = int(m_buffer >> (64 - n));
        m_buffer <<= n;
        m_count -= n;
        return value;
    }

    // The next symbol of the table; -1 for a code the table does not have.
    int decode(const Huffman& table)
    {
        // The bits are filled when libjpeg's decoder fills them (HUFF_DECODE's look-ahead of 8
        // bits, then jpeg_huff_decode bit by bit), so that what it has read ahead at a scan's
        // end, and so whether it finds data before the next marker, is the same.
        if (m_count < 8)
            fill();
        const uint16_t entry = table.fast[size_t(m_buffer >> (64 - kLookBits))];
        if (entry && (entry >> 8) <= 8) {
            const int length = entry >> 8;
            m_buffer <<= length;
            m_count -= length;
            return entry & 0xFF;
        }
        for (int length = 9; length <= 16; ++length) {
            if (m_count < length)
                fill();
            const int code = int(m_buffer >> (64 - length));
            if (code <= table.maxCode[size_t(length)]) {
                m_buffer <<= length;
                m_count -= length;
                const int index = table.valOffset[size_t(length)] + code;
                return index >= 0 && index < 256 ? table.values[size_t(index)] : 0;
            }
        }
        // No code of 16 bits or fewer: damage that libjpeg's decoder (jpeg_huff_decode) reads
        // on past, taking 17 bits as the symbol 0, and calls corrupt.
        noteCorrupt();
        m_buffer <<= 16;
        m_count -= 16;
        bit();
        return 0;
    }

    // Passes over n bits, filled as libjpeg fills them read one at a time.
    void skip(int n)
    {
        while (n > 0) {
            if (m_count < 1)
                fill();
            const int take = std::min(n, m_count);
            m_buffer <<= take;
            m_count -= take;
            n -= take;
        }
    }

    // Whether bits past the data were read.
    bool overran() const { return m_count < m_zeroBits; }

    // Whether the data was found corrupt where libjpeg's decoder says so (see noteCorrupt).
    bool corrupt() const { return m_corrupt; }
    // Bits wanted past a marker that is not the data's end: libjpeg's "premature end of data
    // segment".
    void noteOverran()
    {
        if (overran())
            noteCorrupt();
    }
    // At the end of a scan's data: libjpeg reads the next marker from the byte after those in
    // its bits, and calls any data passed over before it corrupt (the data ends before the
    // scan's last unit took it), once it finds a marker: the data's end comes first. The
    // reader then stands at that marker.
    void noteScanEnd()
    {
        if (m_atMarker)
            return;
        const size_t before = m_base + m_at;
        if (seekMarker() >= 0 && m_base + m_at != before)
            noteCorrupt();
    }

    // A restart boundary, as libjpeg's decoder takes it (read_restart_marker and
    // jpeg_resync_to_restart in jdmarker.c), so that every road reads a damaged file alike:
    // the bits left of the byte are dropped and the next marker is found, passing over any
    // data before it. The expected restart marker, or one too far off to belong to a nearby
    // interval, is taken and the data resumes (true). A marker of one of the next two intervals
    // or any other marker (the end of the data among them) is left where it stands, so that
    // the data reads as ended until a later boundary takes it (false). An earlier interval's
    // marker is passed over.
    bool restart(int expected)
    {
        // A whole byte of data left in the bits, or data passed over before the marker, is
        // what libjpeg calls extraneous data; a marker other than the expected one needs a
        // resync: both corrupt.
        bool extraneous = m_count - m_zeroBits >= 8;
        m_buffer = 0;
        m_count = 0;
        m_zeroBits = 0;
        for (bool first = true;; first = false) {
            const size_t before = m_base + m_at;
            const int marker = seekMarker();
            extraneous = extraneous || (first && m_base + m_at != before && !m_atMarker);
            if (marker >= 0 && (extraneous || marker != 0xD0 + (expected & 7)))
                noteCorrupt();
            int action = 1;
            if (marker < 0 || (marker >= 0xC0 && (marker < 0xD0 || marker > 0xD7)))
                action = 3; // another marker, or the end of the data (libjpeg's end-of-image)
            else if (marker < 0xC0)
                action = 2;
            else if (marker == 0xD0 + ((expected + 1) & 7) || marker == 0xD0 + ((expected + 2) & 7))
                action = 3;
            else if (marker == 0xD0 + ((expected - 1) & 7) || marker == 0xD0 + ((expected - 2) & 7))
                action = 2;
            if (action == 3) {
                m_atMarker = true;
                return false;
            }
            // Past the marker's bytes.
            while (m_at < m_have && m_view[m_at] == 0xFF) {
                ++m_at;
                load();
            }
            ++m_at;
            if (action == 1) {
                m_atMarker = false;
                return true;
            }
        }
    }

private:
    // Damage once every byte of the data has been taken is the cut's, as libjpeg counts
    // nothing once its source has run out.
    void noteCorrupt()
    {
        if (m_base + m_at < m_bytes.size())
            m_corrupt = true;
    }

    // Bytes asked of the source at once.
    static constexpr size_t kPart = size_t(64) << 10;
    // Bytes at hand before a fill: eight bits from at most two bytes each, and fill bytes
    // before a restart marker.
    static constexpr size_t kAtHand = 64;

    // The next marker at or after the next byte, its bytes left in place (the view's next byte
    // is its first 0xFF): data, stuffed zeros and fill bytes before it are passed over. -1 at
    // the end of the data.
    int seekMarker()
    {
        for (;;) {
            load();
            if (m_at >= m_have)
                return -1;
            const void* found = std::memchr(m_view + m_at, 0xFF, m_have - m_at);
            if (!found) {
                m_at = m_have;
                continue;
            }
            m_at = size_t(static_cast<const uint8_t*>(found) - m_view);
            const size_t marker = m_at;
            size_t next = m_at + 1;
            while (next < m_have && m_view[next] == 0xFF)
                ++next;
            if (next >= m_have) {
                // Fill bytes up to the view's end: the data may go on past them.
                if (m_base + m_have >= m_bytes.size())
                    return -1;
                m_at = next - 1;
                load();
                continue;
            }
            if (m_view[next] != 0x00) {
                m_at = marker;
                return m_view[next];
            }
            m_at = next + 1; // a stuffed zero: data
        }
    }

    // Brings the next bytes into the view unless enough are there or the data ends in it.
    void load()
    {
        if (m_have - m_at >= kAtHand || m_base + m_have >= m_bytes.size())
            return;
        m_base += m_at;
        m_at = 0;
        size_t count = 0;
        m_view = m_bytes.view(m_base, kPart, &count);
        m_have = m_view ? count : 0;
    }

    void fill()
    {
        load();
        // Most data holds no 0xFF: then the bytes that fit go in at once.
        if (!m_atMarker && m_have - m_at >= 8) {
            const auto word = qFromBigEndian<quint64>(m_view + m_at);
            const uint64_t inverse = ~word;
            if (((inverse - 0x0101010101010101u) & ~inverse & 0x8080808080808080u) == 0) {
                const int take = (64 - m_count) / 8;
                const uint64_t bytes = take == 8 ? word : word & ~(~uint64_t(0) >> (8 * take));
                m_buffer |= bytes >> m_count;
                m_count += 8 * take;
                m_at += size_t(take);
                return;
            }
        }
        while (m_count <= 56) {
            uint8_t byte = 0;
            if (m_atMarker || m_at >= m_have) {
                m_zeroBits += 8;
            } else if (m_view[m_at] != 0xFF) {
                byte = m_view[m_at++];
            } else if (m_at + 1 < m_have && m_view[m_at + 1] == 0x00) {
                byte = 0xFF;
                m_at += 2;
            } else {
                m_atMarker = true;
                m_zeroBits += 8;
            }
            m_buffer |= uint64_t(byte) << (56 - m_count);
            m_count += 8;
        }
    }

    ScanBytes& m_bytes;
    const uint8_t* m_view = nullptr; // the bytes from m_base on
    size_t m_base;                   // the offset of the view in the data
    size_t m_have = 0;               // bytes in the view
    size_t m_at = 0;                 // the next byte in the view
    uint64_t m_buffer = 0;           // the next bits from the top
    int m_count = 0;
    int m_zeroBits = 0; // zero bits put behind the data at its end, the last of the buffer
    bool m_atMarker = false;
    bool m_corrupt = false;
};

} // namespace zv::jpeg
