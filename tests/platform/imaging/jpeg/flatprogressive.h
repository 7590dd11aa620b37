#pragma once
// Progressive JPEGs written bit by bit for the tests of hostile files: grey, every block flat,
// so that a huge picture of many scans is a few hundred kilobytes and is made in moments.

#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace zv::test {

namespace flatjpeg {

// Entropy-coded bits, with a zero byte stuffed after each 0xFF and the last byte padded with ones.
class BitWriter
{
public:
    void put(uint32_t value, int count)
    {
        for (int i = count - 1; i >= 0; --i) {
            m_byte = (m_byte << 1) | (value >> i & 1);
            if (++m_count == 8)
                flush();
        }
    }
    QByteArray finish()
    {
        while (m_count != 0) {
            m_byte = (m_byte << 1) | 1;
            if (++m_count == 8)
                flush();
        }
        return m_out;
    }

private:
    void flush()
    {
        m_out.append(char(m_byte));
        if (m_byte == 0xFF)
            m_out.append('\0');
        m_byte = 0;
        m_count = 0;
    }
    QByteArray m_out;
    uint32_t m_byte = 0;
    int m_count = 0;
};

inline void segment(QByteArray& out, uint8_t marker, const QByteArray& body)
{
    out.append(char(0xFF));
    out.append(char(marker));
    out.append(char((body.size() + 2) >> 8));
    out.append(char((body.size() + 2) & 0xFF));
    out.append(body);
}

// A Huffman table of the symbols, each coded in `length` bits in their order.
inline QByteArray huffmanTable(int tableClass, const std::vector<uint8_t>& symbols, int length)
{
    QByteArray body;
    body.append(char(tableClass << 4));
    for (int i = 1; i <= 16; ++i)
        body.append(char(i == length ? symbols.size() : 0));
    for (const uint8_t s : symbols)
        body.append(char(s));
    return body;
}

inline QByteArray scanHeader(int ss, int se, int ah, int al)
{
    QByteArray body;
    body.append(char(1)); // one component
    body.append(char(1));
    body.append(char(0x00)); // DC and AC table 0
    body.append(char(ss));
    body.append(char(se));
    body.append(char(ah << 4 | al));
    return body;
}

} // namespace flatjpeg

// A grey progressive JPEG of width x height whose first scan gives each block the DC
// difference dcDifference (the DC table has the one size it needs), followed by scans - 1
// valid AC scans in which every block stays empty: for coefficient 1, 2, ... its first scan at
// the lowest precision and then its refinements bit by bit, as an encoder may write them.
inline QByteArray flatProgressive(int width, int height, int scans, int dcDifference = 0)
{
    QByteArray out("\xFF\xD8", 2);
    QByteArray quant(1, '\0');
    quant.append(QByteArray(64, char(1)));
    flatjpeg::segment(out, 0xDB, quant);
    QByteArray frame;
    frame.append(char(8));
    frame.append(char(height >> 8));
    frame.append(char(height & 0xFF));
    frame.append(char(width >> 8));
    frame.append(char(width & 0xFF));
    frame.append(char(1));
    frame.append(char(1));
    frame.append(char(0x11));
    frame.append(char(0));
    flatjpeg::segment(out, 0xC2, frame);
    int size = 0;
    while (size < 15 && (1 << size) <= dcDifference)
        ++size;
    flatjpeg::segment(out, 0xC4, flatjpeg::huffmanTable(0, {uint8_t(size)}, 1));
    // The end-of-band runs EOB0..EOB14, four bits each.
    std::vector<uint8_t> runs;
    for (int r = 0; r <= 14; ++r)
        runs.push_back(uint8_t(r << 4));
    flatjpeg::segment(out, 0xC4, flatjpeg::huffmanTable(1, runs, 4));

    const qint64 blocks = qint64((width + 7) / 8) * ((height + 7) / 8);
    flatjpeg::segment(out, 0xDA, flatjpeg::scanHeader(0, 0, 0, 0));
    flatjpeg::BitWriter dc;
    for (qint64 i = 0; i < blocks; ++i) {
        dc.put(0, 1);
        if (size)
            dc.put(uint32_t(dcDifference), size);
    }
    out.append(dc.finish());
    for (int n = 1; n < scans; ++n) {
        const int k = 1 + (n - 1) / 14; // coefficient
        const int step = (n - 1) % 14;  // 0: its first scan at precision 13, then refinements
        flatjpeg::segment(out, 0xDA,
                          step == 0 ? flatjpeg::scanHeader(k, k, 0, 13)
                                    : flatjpeg::scanHeader(k, k, 14 - step, 13 - step));
        flatjpeg::BitWriter ac;
        for (qint64 left = blocks; left > 0;) {
            const int run = int(std::min<qint64>(left, 32767));
            int r = 0;
            while ((2 << r) <= run)
                ++r;
            ac.put(uint32_t(r), 4);
            ac.put(uint32_t(run - (1 << r)), r);
            left -= run;
        }
        out.append(ac.finish());
    }
    out.append("\xFF\xD9", 2);
    return out;
}

} // namespace zv::test
