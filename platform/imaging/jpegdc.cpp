#include "platform/imaging/jpegdc.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace zv::jpeg {

namespace {

// One Huffman table in the canonical form of the standard's decoder (F.2.2.3).
struct Huffman
{
    bool defined = false;
    std::array<int, 18> maxCode{};
    std::array<int, 17> valOffset{};
    std::vector<uint8_t> values;

    bool define(const uint8_t* counts, const uint8_t* symbols, int total)
    {
        values.assign(symbols, symbols + total);
        int code = 0;
        int k = 0;
        for (int length = 1; length <= 16; ++length) {
            const int n = counts[length - 1];
            valOffset[size_t(length)] = k - code;
            code += n;
            k += n;
            maxCode[size_t(length)] = n ? code - 1 : -1;
            if (code > (1 << length))
                return false;
            code <<= 1;
        }
        maxCode[17] = INT32_MAX;
        defined = true;
        return true;
    }
};

struct Component
{
    int id = 0;
    int h = 1, v = 1;
    int quantTable = 0;
    int dcQuant = 0;        // the DC step, latched at the component's first DC scan
    bool dcStarted = false; // its first DC scan was read
    int blocksWide = 0;     // its blocks in the picture
    int blocksHigh = 0;
    int stride = 0;          // blocks a row in `dc`, the padding of whole MCUs included
    std::vector<int16_t> dc; // the DC coefficient of each block, in the file's scaling
};

// The entropy-coded data of one scan: bits in order, the stuffed zero after 0xFF dropped;
// a marker ends the data (zero bits are read past it, and noted).
class BitReader
{
public:
    BitReader(const uint8_t* data, size_t size, size_t at) : m_data(data), m_size(size), m_at(at) {}

    int bit()
    {
        if (m_count == 0)
            fill();
        --m_count;
        return (m_buffer >> m_count) & 1;
    }

    int bits(int n)
    {
        int value = 0;
        for (int i = 0; i < n; ++i)
            value = (value << 1) | bit();
        return value;
    }

    // Drops the bits left of the byte and reads the restart marker that must follow.
    bool restart()
    {
        m_count = 0;
        m_buffer = 0;
        if (m_marker < 0 && m_at + 1 < m_size && m_data[m_at] == 0xFF) {
            m_marker = m_data[m_at + 1];
            m_at += 2;
        } else if (m_marker >= 0) {
            m_at = m_markerAt + 2;
        }
        const bool ok = m_marker >= 0xD0 && m_marker <= 0xD7;
        m_marker = -1;
        return ok;
    }

    bool overran() const { return m_overran; }

private:
    void fill()
    {
        m_buffer = 0;
        m_count = 8;
        if (m_marker >= 0 || m_at >= m_size) {
            m_overran = true;
            return;
        }
        const uint8_t byte = m_data[m_at];
        if (byte == 0xFF) {
            const uint8_t next = m_at + 1 < m_size ? m_data[m_at + 1] : 0xD9;
            if (next != 0x00) {
                m_marker = next;
                m_markerAt = m_at;
                m_overran = true;
                return;
            }
            m_at += 2;
        } else {
            ++m_at;
        }
        m_buffer = byte;
    }

    const uint8_t* m_data;
    size_t m_size;
    size_t m_at;
    uint32_t m_buffer = 0;
    int m_count = 0;
    int m_marker = -1;
    size_t m_markerAt = 0;
    bool m_overran = false;
};

// Position of the next marker other than a restart marker or a stuffed zero at or after at:
// the end of a scan's data.
size_t nextMarker(const uint8_t* data, size_t size, size_t at)
{
    while (at + 1 < size) {
        const void* found = std::memchr(data + at, 0xFF, size - at - 1);
        if (!found)
            return size;
        at = size_t(static_cast<const uint8_t*>(found) - data);
        const uint8_t next = data[at + 1];
        if (next != 0x00 && next != 0xFF && !(next >= 0xD0 && next <= 0xD7))
            return at;
        at += next == 0xFF ? 1 : 2;
    }
    return size;
}

int decodeSymbol(BitReader& in, const Huffman& table)
{
    int code = in.bit();
    int length = 1;
    while (code > table.maxCode[size_t(length)]) {
        code = (code << 1) | in.bit();
        if (++length > 16)
            return -1;
    }
    const int index = table.valOffset[size_t(length)] + code;
    return index >= 0 && index < int(table.values.size()) ? table.values[size_t(index)] : -1;
}

int extend(int value, int size)
{
    return value < (1 << (size - 1)) ? value - (1 << size) + 1 : value;
}

class Decoder
{
public:
    Decoder(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    // False when the file is not one this decoder reads, or not as expected.
    bool run()
    {
        if (m_size < 4 || m_data[0] != 0xFF || m_data[1] != 0xD8)
            return false;
        size_t at = 2;
        for (;;) {
            while (at < m_size && m_data[at] != 0xFF)
                ++at; // bytes between markers, as libjpeg skips them
            while (at < m_size && m_data[at] == 0xFF)
                ++at;
            if (at >= m_size)
                return false;
            const uint8_t marker = m_data[at++];
            if (marker == 0xD9)
                return m_frame && m_sawDcOf == int(m_components.size());
            if (marker >= 0xD0 && marker <= 0xD7)
                continue;
            if (at + 2 > m_size)
                return false;
            const size_t length = size_t(m_data[at]) << 8 | m_data[at + 1];
            if (length < 2 || at + length > m_size)
                return false;
            const uint8_t* segment = m_data + at + 2;
            const size_t body = length - 2;
            at += length;
            bool ok = true;
            switch (marker) {
            case 0xC2:
                ok = frame(segment, body);
                break;
            case 0xC4:
                ok = huffmanTables(segment, body);
                break;
            case 0xDB:
                ok = quantTables(segment, body);
                break;
            case 0xDD:
                ok = body >= 2 && (m_restartInterval = segment[0] << 8 | segment[1], true);
                break;
            case 0xDA:
                ok = m_frame && scan(segment, body, &at);
                break;
            default:
                // Any other frame type (baseline, lossless, arithmetic, hierarchical) and DNL
                // are libjpeg's; application and comment segments are skipped.
                ok = !(marker >= 0xC0 && marker <= 0xCF) && marker != 0xDC;
                break;
            }
            if (!ok)
                return false;
        }
    }

    int width() const { return m_width; }
    int height() const { return m_height; }

    // The picture at an eighth, as libjpeg's one-pixel inverse DCT gives each block.
    QImage picture() const
    {
        const int outW = (m_width + 7) / 8;
        const int outH = (m_height + 7) / 8;
        QImage image(outW, outH, QImage::Format_RGB32);
        if (image.isNull())
            return image;
        auto sample = [](const Component& c, int bx, int by) {
            const int value = ((int(c.dc[size_t(by) * size_t(c.stride) + size_t(bx)]) * c.dcQuant + 4) >> 3) + 128;
            return std::clamp(value, 0, 255);
        };
        // Each component's block under an output pixel: its own sampling over the largest.
        auto blockX = [this](const Component& c, int x) { return std::min(x * c.h / m_maxH, c.blocksWide - 1); };
        auto blockY = [this](const Component& c, int y) { return std::min(y * c.v / m_maxV, c.blocksHigh - 1); };
        for (int y = 0; y < outH; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            if (m_components.size() == 1) {
                const Component& g = m_components[0];
                for (int x = 0; x < outW; ++x) {
                    const int s = sample(g, blockX(g, x), blockY(g, y));
                    line[x] = qRgb(s, s, s);
                }
                continue;
            }
            const Component& cy = m_components[0];
            const Component& cb = m_components[1];
            const Component& cr = m_components[2];
            for (int x = 0; x < outW; ++x) {
                // libjpeg's fixed-point conversion (jdcolor.c), so that the colours are its own.
                const int l = sample(cy, blockX(cy, x), blockY(cy, y));
                const int b = sample(cb, blockX(cb, x), blockY(cb, y)) - 128;
                const int r = sample(cr, blockX(cr, x), blockY(cr, y)) - 128;
                constexpr int kBits = 16;
                constexpr int kHalf = 1 << (kBits - 1);
                auto fix = [](double v) { return int(v * (1 << kBits) + 0.5); };
                const int red = l + ((fix(1.40200) * r + kHalf) >> kBits);
                const int green = l + ((-fix(0.34414) * b - fix(0.71414) * r + kHalf) >> kBits);
                const int blue = l + ((fix(1.77200) * b + kHalf) >> kBits);
                line[x] = qRgb(std::clamp(red, 0, 255), std::clamp(green, 0, 255), std::clamp(blue, 0, 255));
            }
        }
        return image;
    }

private:
    bool frame(const uint8_t* s, size_t n)
    {
        if (m_frame || n < 6 || s[0] != 8)
            return false;
        m_height = s[1] << 8 | s[2];
        m_width = s[3] << 8 | s[4];
        const int count = s[5];
        if (m_width <= 0 || m_height <= 0 || !(count == 1 || count == 3) || n < size_t(6 + 3 * count))
            return false;
        for (int i = 0; i < count; ++i) {
            Component c;
            c.id = s[6 + 3 * i];
            c.h = s[7 + 3 * i] >> 4;
            c.v = s[7 + 3 * i] & 15;
            c.quantTable = s[8 + 3 * i];
            if (c.h < 1 || c.h > 4 || c.v < 1 || c.v > 4 || c.quantTable > 3)
                return false;
            m_maxH = std::max(m_maxH, c.h);
            m_maxV = std::max(m_maxV, c.v);
            m_components.push_back(std::move(c));
        }
        m_mcusWide = (m_width + 8 * m_maxH - 1) / (8 * m_maxH);
        m_mcusHigh = (m_height + 8 * m_maxV - 1) / (8 * m_maxV);
        for (Component& c : m_components) {
            // Chroma sampled at a fraction that does not divide the largest is libjpeg's.
            if (m_maxH % c.h || m_maxV % c.v)
                return false;
            const int64_t wide = (int64_t(m_width) * c.h + m_maxH - 1) / m_maxH;
            const int64_t high = (int64_t(m_height) * c.v + m_maxV - 1) / m_maxV;
            c.blocksWide = int((wide + 7) / 8);
            c.blocksHigh = int((high + 7) / 8);
            c.stride = m_mcusWide * c.h;
            c.dc.assign(size_t(c.stride) * size_t(m_mcusHigh * c.v), 0);
        }
        m_frame = true;
        return true;
    }

    bool huffmanTables(const uint8_t* s, size_t n)
    {
        while (n > 0) {
            if (n < 17)
                return false;
            const int kind = s[0] >> 4;
            const int slot = s[0] & 15;
            int total = 0;
            for (int i = 0; i < 16; ++i)
                total += s[1 + i];
            if (kind > 1 || slot > 3 || n < size_t(17 + total) || total > 256)
                return false;
            if (kind == 0 && !m_dcTables[size_t(slot)].define(s + 1, s + 17, total))
                return false;
            s += 17 + total;
            n -= size_t(17 + total);
        }
        return true;
    }

    bool quantTables(const uint8_t* s, size_t n)
    {
        while (n > 0) {
            const int precision = s[0] >> 4;
            const int slot = s[0] & 15;
            const size_t size = precision ? 129 : 65;
            if (precision > 1 || slot > 3 || n < size)
                return false;
            // The DC step is the first of the table's values.
            m_quant[size_t(slot)] = precision ? (s[1] << 8 | s[2]) : s[1];
            m_quantDefined[size_t(slot)] = true;
            s += size;
            n -= size;
        }
        return true;
    }

    // One scan: a DC scan is decoded, any other passed over to the next marker.
    bool scan(const uint8_t* s, size_t n, size_t* at)
    {
        if (n < 1)
            return false;
        const int count = s[0];
        if (count < 1 || count > 4 || n < size_t(4 + 2 * count))
            return false;
        std::vector<Component*> inScan;
        std::vector<const Huffman*> tables;
        for (int i = 0; i < count; ++i) {
            const int id = s[1 + 2 * i];
            const auto found =
                std::find_if(m_components.begin(), m_components.end(), [id](const Component& c) { return c.id == id; });
            if (found == m_components.end())
                return false;
            inScan.push_back(&*found);
            tables.push_back(&m_dcTables[size_t(s[2 + 2 * i] >> 4)]);
        }
        const int ss = s[1 + 2 * count];
        const int ah = s[3 + 2 * count] >> 4;
        const int al = s[3 + 2 * count] & 15;
        const size_t dataStart = *at;
        const size_t dataEnd = nextMarker(m_data, m_size, dataStart);
        *at = dataEnd;
        if (ss != 0)
            return true;
        if (al > 13)
            return false;
        for (size_t i = 0; i < inScan.size(); ++i) {
            Component& c = *inScan[i];
            if (ah == 0) {
                if (c.dcStarted || !tables[i]->defined || !m_quantDefined[size_t(c.quantTable)])
                    return false;
                c.dcStarted = true;
                c.dcQuant = m_quant[size_t(c.quantTable)];
                ++m_sawDcOf;
            } else if (!c.dcStarted) {
                return false;
            }
        }
        BitReader in(m_data, dataEnd, dataStart);
        std::array<int, 4> predictor{};
        auto block = [&](size_t k, int bx, int by) {
            Component& c = *inScan[k];
            int16_t& dc = c.dc[size_t(by) * size_t(c.stride) + size_t(bx)];
            if (ah != 0) {
                if (in.bit())
                    dc = int16_t(dc | (1 << al));
                return true;
            }
            const int size = decodeSymbol(in, *tables[k]);
            if (size < 0 || size > 15)
                return false;
            const int diff = size ? extend(in.bits(size), size) : 0;
            predictor[k] += diff;
            dc = int16_t(predictor[k] * (1 << al));
            return true;
        };
        int untilRestart = m_restartInterval;
        auto unitDone = [&]() {
            if (m_restartInterval == 0 || --untilRestart > 0)
                return true;
            untilRestart = m_restartInterval;
            predictor = {};
            return in.restart();
        };
        bool ok = true;
        if (inScan.size() == 1) {
            // One component alone: its blocks in rows, without the padding of whole MCUs.
            const Component& c = *inScan[0];
            const int64_t units = int64_t(c.blocksWide) * c.blocksHigh;
            for (int64_t u = 0; u < units && ok; ++u) {
                ok = block(0, int(u % c.blocksWide), int(u / c.blocksWide));
                if (ok && u + 1 < units)
                    ok = unitDone();
            }
        } else {
            const int64_t units = int64_t(m_mcusWide) * m_mcusHigh;
            for (int64_t u = 0; u < units && ok; ++u) {
                const int mx = int(u % m_mcusWide);
                const int my = int(u / m_mcusWide);
                for (size_t k = 0; k < inScan.size() && ok; ++k) {
                    const Component& c = *inScan[k];
                    for (int v = 0; v < c.v && ok; ++v)
                        for (int h = 0; h < c.h && ok; ++h)
                            ok = block(k, mx * c.h + h, my * c.v + v);
                }
                if (ok && u + 1 < units)
                    ok = unitDone();
            }
        }
        // Data that ran out before the scan's last block is a cut or damaged file.
        return ok && !in.overran();
    }

    const uint8_t* m_data;
    size_t m_size;
    bool m_frame = false;
    int m_width = 0, m_height = 0;
    int m_maxH = 1, m_maxV = 1;
    int m_mcusWide = 0, m_mcusHigh = 0;
    int m_restartInterval = 0;
    int m_sawDcOf = 0; // components whose first DC scan was read
    std::vector<Component> m_components;
    std::array<Huffman, 4> m_dcTables;
    std::array<int, 4> m_quant{};
    std::array<bool, 4> m_quantDefined{};
};

} // namespace

std::optional<ImageLoad> decodeProgressiveEighth(QByteArrayView bytes)
{
    Decoder decoder(reinterpret_cast<const uint8_t*>(bytes.data()), size_t(bytes.size()));
    if (!decoder.run())
        return std::nullopt;
    ImageLoad load;
    load.fullSize = QSize(decoder.width(), decoder.height());
    load.image = decoder.picture();
    if (load.image.isNull())
        return std::nullopt;
    return load;
}

} // namespace zv::jpeg
