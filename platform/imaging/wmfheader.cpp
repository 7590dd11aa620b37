/*
 * Recognises a Windows metafile by its headers, checks every size it claims against the file
 * before the metafile library sees it, and works out the bitmap size it is drawn at. looksLikeWmf
 * and checkInput both skip a placeable header when its key is present, then test the plain header
 * that follows. checkInput goes on to walk the records one by one until the end-of-file record.
 * renderSize works only from sizes and never looks at the bytes.
 */
#include "platform/imaging/wmfheader.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace zv::wmf {

namespace {

// Header facts of the Windows metafile format.
constexpr quint32 kPlaceableKey = 0x9AC6CDD7; // placeable header, little-endian at offset 0
constexpr qsizetype kPlaceableHeaderSize = 22;
constexpr quint16 kMetaHeaderWords = 9; // METAHEADER size in 16-bit words
constexpr qsizetype kMetaHeaderBytes = 2 * kMetaHeaderWords;
constexpr quint32 kMinRecordWords = 3; // size and function
constexpr quint16 kEndOfFile = 0x0000;

const uchar* bytesOf(QByteArrayView b)
{
    return reinterpret_cast<const uchar*>(b.data());
}

// The 18-byte plain header must fit at `at` before its type, length and version are read; only
// types 1 and 2 and versions 0x0100 and 0x0300 pass.
bool plainHeaderAt(QByteArrayView b, qsizetype at)
{
    if (b.size() < at + kMetaHeaderBytes)
        return false;
    const uchar* p = bytesOf(b) + at;
    const quint16 type = qFromLittleEndian<quint16>(p);
    const quint16 words = qFromLittleEndian<quint16>(p + 2);
    const quint16 version = qFromLittleEndian<quint16>(p + 4);
    return (type == 1 || type == 2) && words == kMetaHeaderWords && (version == 0x0100 || version == 0x0300);
}

bool placeable(QByteArrayView b)
{
    return b.size() >= kPlaceableHeaderSize && qFromLittleEndian<quint32>(bytesOf(b)) == kPlaceableKey;
}

} // namespace

bool looksLikeWmf(QByteArrayView bytes)
{
    return placeable(bytes) ? plainHeaderAt(bytes, kPlaceableHeaderSize) : plainHeaderAt(bytes, 0);
}

QString checkInput(QByteArrayView bytes)
{
    if (!looksLikeWmf(bytes))
        return QStringLiteral("not a Windows metafile");
    qsizetype at = 0;
    if (placeable(bytes)) {
        const uchar* p = bytesOf(bytes);
        const qint16 left = qFromLittleEndian<qint16>(p + 6);
        const qint16 top = qFromLittleEndian<qint16>(p + 8);
        const qint16 right = qFromLittleEndian<qint16>(p + 10);
        const qint16 bottom = qFromLittleEndian<qint16>(p + 12);
        const quint16 unitsPerInch = qFromLittleEndian<quint16>(p + 14);
        // The placeable header's box and units per inch give the picture its size, so a zero unit
        // count or an empty box is refused here.
        if (unitsPerInch == 0 || left == right || top == bottom)
            return QStringLiteral("metafile header gives no size");
        at = kPlaceableHeaderSize;
    }
    const uchar* header = bytesOf(bytes) + at;
    // Offset 12 of the plain header holds the largest record in 16-bit words; doubling it in 64
    // bits cannot overflow, and the result must fit in the bytes after the header. A claim of
    // 0x80000000 words is 4 GiB, so it is refused for any file up to 64 MiB.
    const qint64 maxRecordBytes = 2 * qint64(qFromLittleEndian<quint32>(header + 12));
    at += kMetaHeaderBytes;
    if (maxRecordBytes > bytes.size() - at)
        return QStringLiteral("metafile header claims records larger than the file");
    const uchar* p = bytesOf(bytes);
    // Each record starts with a 32-bit size in words and a 16-bit function. A record under 3 words
    // would not cover its own fields, and one reaching past the end is refused. The walk stops at
    // the end-of-file record, and bytes after it are not looked at.
    while (at + 6 <= bytes.size()) {
        const quint32 words = qFromLittleEndian<quint32>(p + at);
        const quint16 function = qFromLittleEndian<quint16>(p + at + 4);
        if (words < kMinRecordWords || 2 * qint64(words) > bytes.size() - at)
            return QStringLiteral("metafile record runs past the end of the file");
        if (function == kEndOfFile)
            return {};
        at += 2 * qint64(words);
    }
    return QStringLiteral("metafile ends early");
}

QSize renderSize(QSize full, QSize minimumSize, int maxSide)
{
    if (full.isEmpty() || maxSide < 1)
        return {};
    double scale = 1.0;
    if (minimumSize.isValid() && !minimumSize.isEmpty())
        scale = std::min(
            1.0, std::max(double(minimumSize.width()) / full.width(), double(minimumSize.height()) / full.height()));
    // With full 8000 x 2000 and minimum 400 x 400, the scale is max(0.05, 0.2) = 0.2, giving 1600
    // x 400. With no minimum, the scale starts at 1 and maxSide gives min(0.512, 2.048), so the
    // bitmap is 4096 x 1024.
    scale = std::min({scale, double(maxSide) / full.width(), double(maxSide) / full.height()});
    // The 1e-9 keeps a product that should be whole but lands just above it from rounding up a
    // pixel; the clamp keeps a thin picture at least one pixel wide.
    auto side = [scale, maxSide](int length) { return std::clamp(int(std::ceil(length * scale - 1e-9)), 1, maxSide); };
    return QSize(side(full.width()), side(full.height()));
}

} // namespace zv::wmf
