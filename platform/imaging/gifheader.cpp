#include "platform/imaging/gifheader.h"

#include "platform/imaging/giflzw.h"

#include <QtEndian>

namespace zv::gif {

namespace {

// How many pixel values the LZW stream at `at` (the code size byte) yields, counting no
// further than `wanted`.
qint64 lzwPixelCount(const uchar* p, qsizetype n, qsizetype at, qint64 wanted)
{
    if (at >= n)
        return 0;
    MemoryBlocks blocks(p, n, at + 1);
    return decodeLzw(p[at], blocks, wanted, [](const uint8_t*, int) {});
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
