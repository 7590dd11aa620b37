/*
 * Builds a complete single-picture GIF89a file from an Indexed8 image. encode checks the input,
 * then writes the header, a global colour table padded to a power of two, a graphic control
 * extension when an entry has alpha 0, and the image descriptor. It then hands the pixel indices
 * to compress. compress runs LZW over all rows as one stream of indices and gives each code to a
 * CodeWriter, which packs the codes into bytes and the bytes into length-prefixed sub-blocks after
 * the minimum code size byte.
 */
#include "platform/imaging/gifwriter.h"

#include "platform/imaging/littleendian.h"

#include <QHash>

#include <vector>

namespace zv::gif {

namespace {

// GIF89a format facts.
constexpr int kMaxCodeBits = 12;
// 4096 entries: once nextCode reaches this, no entry is added and the table is cleared instead.
constexpr int kMaxCodes = 1 << kMaxCodeBits;
constexpr uchar kExtensionIntroducer = 0x21;
constexpr uchar kGraphicControlLabel = 0xF9;
constexpr uchar kImageSeparator = 0x2C;
constexpr uchar kTrailer = 0x3B;

using le::put16;

// Packs variable-width codes least significant bit first into 255-byte sub-blocks.
class CodeWriter
{
public:
    explicit CodeWriter(QByteArray& out) : m_out(out) {}
    // New bits go in above those still pending; at most 7 pending plus 12 new bits fit the 32-bit
    // accumulator, and each full byte leaves from the low end.
    void put(int code, int bits)
    {
        m_acc |= quint32(code) << m_count;
        m_count += bits;
        while (m_count >= 8) {
            byte(uchar(m_acc & 0xff));
            m_acc >>= 8;
            m_count -= 8;
        }
    }
    // Call once after the last code: pads the last partial byte with zero bits, writes the short
    // final block, then the zero-length block that ends the data.
    void finish()
    {
        if (m_count > 0)
            byte(uchar(m_acc & 0xff));
        flushBlock();
        m_out.append('\0'); // block terminator
    }

private:
    void byte(uchar b)
    {
        m_block.push_back(b);
        // 255 is the largest length that one sub-block's count byte can state.
        if (m_block.size() == 255)
            flushBlock();
    }
    void flushBlock()
    {
        if (m_block.empty())
            return;
        m_out.append(char(m_block.size()));
        m_out.append(reinterpret_cast<const char*>(m_block.data()), qsizetype(m_block.size()));
        m_block.clear();
    }

    QByteArray& m_out;
    std::vector<uchar> m_block;
    quint32 m_acc = 0;
    int m_count = 0;
};

void compress(const QImage& indexed, int minCodeSize, QByteArray& out)
{
    // For minCodeSize 2: clear is 4, end is 5, the first new entry is 6, and codes start 3 bits
    // wide.
    const int clearCode = 1 << minCodeSize;
    const int endCode = clearCode + 1;
    CodeWriter writer(out);
    QHash<quint32, int> table; // (prefix code << 8 | next index) -> code
    int nextCode = endCode + 1;
    int codeBits = minCodeSize + 1;
    writer.put(clearCode, codeBits);

    int prefix = -1;
    for (int y = 0; y < indexed.height(); ++y) {
        const uchar* line = indexed.constScanLine(y);
        for (int x = 0; x < indexed.width(); ++x) {
            const int k = line[x];
            // The first pixel only starts the current string; nothing is written yet.
            if (prefix < 0) {
                prefix = k;
                continue;
            }
            const quint32 key = (quint32(prefix) << 8) | quint32(k);
            const auto found = table.constFind(key);
            // The string extended by k is already known, so it keeps growing instead of being
            // written.
            if (found != table.constEnd()) {
                prefix = *found;
                continue;
            }
            writer.put(prefix, codeBits);
            if (nextCode < kMaxCodes) {
                table.insert(key, nextCode);
                // Widen once the new entry's number equals 1 << codeBits: with codeBits 3, entry 8
                // makes the codes written after it 4 bits wide.
                if (nextCode == (1 << codeBits) && codeBits < kMaxCodeBits)
                    ++codeBits;
                ++nextCode;
            } else {
                // The table is full: start a fresh one.
                writer.put(clearCode, codeBits);
                table.clear();
                nextCode = endCode + 1;
                codeBits = minCodeSize + 1;
            }
            prefix = k;
        }
    }
    if (prefix >= 0)
        writer.put(prefix, codeBits);
    writer.put(endCode, codeBits);
    writer.finish();
}

} // namespace

std::optional<QByteArray> encode(const QImage& indexed)
{
    if (indexed.isNull() || indexed.format() != QImage::Format_Indexed8 || indexed.width() > 0xffff ||
        indexed.height() > 0xffff)
        return std::nullopt;
    const QList<QRgb> colours = indexed.colorTable();
    if (colours.isEmpty() || colours.size() > 256)
        return std::nullopt;
    // Smallest tableBits of at least 1 whose 2^tableBits entries hold the colours: 3 colours give
    // 2 bits and a table of 4, and 1 colour gives a table of 2.
    int tableBits = 1;
    while ((1 << tableBits) < colours.size())
        ++tableBits;
    int transparentIndex = -1;
    // Only the first entry with alpha 0 becomes the transparent index; other such entries keep
    // their RGB.
    for (int i = 0; i < colours.size(); ++i) {
        if (qAlpha(colours[i]) == 0) {
            transparentIndex = i;
            break;
        }
    }

    QByteArray out("GIF89a");
    put16(out, indexed.width());
    put16(out, indexed.height());
    out.append(char(0x80 | ((tableBits - 1) << 4) | (tableBits - 1))); // global table, its size
    out.append('\0');                                                  // background index
    out.append('\0');                                                  // no aspect ratio
    for (int i = 0; i < (1 << tableBits); ++i) {
        // Padding entries are written black.
        const QRgb c = i < colours.size() ? colours[i] : 0;
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }
    if (transparentIndex >= 0) {
        out.append(char(kExtensionIntroducer));
        out.append(char(kGraphicControlLabel));
        // Block size 4, then the flags, the delay, the index and the block terminator.
        out.append(char(4));
        out.append(char(0x01)); // transparent colour flag
        put16(out, 0);          // no delay
        out.append(char(transparentIndex));
        out.append('\0');
    }
    out.append(char(kImageSeparator));
    put16(out, 0);
    put16(out, 0);
    put16(out, indexed.width());
    put16(out, indexed.height());
    out.append('\0'); // no local table, not interlaced
    // The minimum code size is never below 2, so a two-colour table is still coded with 2.
    const int minCodeSize = std::max(2, tableBits);
    out.append(char(minCodeSize));
    compress(indexed, minCodeSize, out);
    out.append(char(kTrailer));
    return out;
}

} // namespace zv::gif
