/*
 * Encodes a QImage as a complete uncompressed Windows bitmap at one of six depths. encode first
 * sizes the file, then has the image converted either to a palette of 2^bits entries (toPalette)
 * or to 32-bit colour (toRgb32). It writes the two headers, the colour table and then the rows
 * from the bottom up, each padded to a multiple of 4 bytes. After each row it reports progress
 * through reportRows.
 */
#include "platform/imaging/bmpwriter.h"

#include "platform/imaging/imagefile.h"
#include "platform/imaging/littleendian.h"
#include "platform/imaging/palette.h"
#include "platform/threads/workprogress.h"

#include <QtEndian>

namespace zv::bmp {

namespace {

// Windows bitmap file layout: BITMAPFILEHEADER (14 bytes) then BITMAPINFOHEADER (40 bytes).
constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;
constexpr quint32 kPixelsPerMetre96Dpi = 3780;

using le::put16;
using le::put32;

} // namespace

bool supportedDepth(int bitsPerPixel)
{
    return bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8 || bitsPerPixel == 16 || bitsPerPixel == 24 ||
           bitsPerPixel == 32;
}

std::optional<QByteArray> encode(const QImage& image, int bits)
{
    if (image.isNull() || !supportedDepth(bits))
        return std::nullopt;
    const qint64 width = image.width();
    const qint64 height = image.height();
    // Each row's bits are rounded up to whole 32-bit words: width 5 at 4 bits is 20 bits, so (20 +
    // 31) / 32 = 1 word, which is 4 bytes.
    const qint64 stride = ((width * bits + 31) / 32) * 4;
    // Only depths of 8 or fewer bits carry a table; 4 bits gives 16 entries, so the pixels start
    // at 14 + 40 + 64 = 118.
    const int paletteEntries = bits <= 8 ? (1 << bits) : 0;
    const qint64 offset = kFileHeaderSize + kInfoHeaderSize + qint64(paletteEntries) * 4;
    const qint64 fileSize = offset + stride * height;
    // Larger files are refused so the total size fits the header's 32-bit size field as a positive
    // value.
    if (fileSize > 0x7fffffff)
        return std::nullopt;

    QImage pixels = bits <= 8 ? toPalette(image, paletteEntries) : toRgb32(image);
    if (pixels.isNull())
        return std::nullopt;

    QByteArray out;
    out.reserve(qsizetype(fileSize));
    out.append("BM", 2);
    put32(out, quint32(fileSize));
    put32(out, 0); // two reserved words
    put32(out, quint32(offset));
    put32(out, kInfoHeaderSize);
    put32(out, quint32(width));
    put32(out, quint32(height)); // positive: rows stored bottom-up
    put16(out, 1);               // planes
    put16(out, quint16(bits));
    put32(out, 0); // BI_RGB, uncompressed
    put32(out, quint32(stride * height));
    put32(out, kPixelsPerMetre96Dpi);
    put32(out, kPixelsPerMetre96Dpi);
    put32(out, 0); // colours used: all of the table
    put32(out, 0); // colours important: all
    if (paletteEntries) {
        const QList<QRgb> table = pixels.colorTable();
        for (int i = 0; i < paletteEntries; ++i) {
            // Entries the converted table lacks are written as black, so the table always has
            // exactly paletteEntries quads.
            const QRgb c = i < table.size() ? table[i] : 0;
            const char quad[4] = {char(qBlue(c)), char(qGreen(c)), char(qRed(c)), 0};
            out.append(quad, 4);
        }
    }

    QByteArray row(qsizetype(stride), '\0');
    // The height is written as positive, so the last image row must come first in the file.
    for (qint64 y = height - 1; y >= 0; --y) {
        // The 1- and 4-bit cases OR bits into the bytes, and padding must stay zero, so each row
        // starts cleared.
        row.fill('\0');
        auto* dst = reinterpret_cast<uchar*>(row.data());
        const uchar* src = pixels.constScanLine(int(y));
        const auto* rgb = reinterpret_cast<const QRgb*>(src);
        for (qint64 x = 0; x < width; ++x) {
            switch (bits) {
            case 1:
                // The leftmost pixel takes the high bit: x = 10 lands in byte 1 at shift 7 - 2 =
                // 5.
                dst[x / 8] |= uchar((src[x] & 1) << (7 - x % 8));
                break;
            case 4:
                dst[x / 2] |= uchar((src[x] & 0x0f) << (x % 2 ? 0 : 4));
                break;
            case 8:
                dst[x] = src[x];
                break;
            case 16: {
                const QRgb c = rgb[x];
                // Each channel keeps its top 5 bits, packed red-green-blue with the top bit zero:
                // red 255 gives 31 << 10.
                const quint16 v = quint16(((qRed(c) >> 3) << 10) | ((qGreen(c) >> 3) << 5) | (qBlue(c) >> 3));
                qToLittleEndian(v, dst + x * 2);
                break;
            }
            case 24:
                dst[x * 3] = uchar(qBlue(rgb[x]));
                dst[x * 3 + 1] = uchar(qGreen(rgb[x]));
                dst[x * 3 + 2] = uchar(qRed(rgb[x]));
                break;
            default:
                dst[x * 4] = uchar(qBlue(rgb[x]));
                dst[x * 4 + 1] = uchar(qGreen(rgb[x]));
                dst[x * 4 + 2] = uchar(qRed(rgb[x]));
                dst[x * 4 + 3] = 0;
                break;
            }
        }
        out.append(row);
        // Rows done so far: the first pass (y = height - 1) reports 1 of height.
        reportRows(height - y, height);
    }
    return out;
}

} // namespace zv::bmp
