#pragma once
// The part of a PNG file read by ourselves before Qt's reader: whether its compressed data
// can cover the size its header claims. Qt's reader allocates the whole picture first, so
// a file of a kilobyte claiming 14000 x 14000 pixels would take 750 MB before its data ran
// out. Deflate expands by at most 1,032 : 1, so IDAT data shorter than the rows the header
// claims divided by that cannot be the picture.

#include <QIODevice>
#include <QSize>

#include <optional>

namespace zv::png {

// Deflate's largest expansion (a run of 258 bytes in two bits).
constexpr qint64 kDeflateRatio = 1032;

struct Header
{
    QSize size;
    int bitDepth = 0;
    int colourType = 0;
    bool interlaced = false;
    bool transparencyChunk = false; // a tRNS chunk (one colour or palette entries transparent)
    qint64 idatBytes = 0;           // IDAT data present in the file, up to IEND or the file's end
};

// The header and IDAT total of the PNG file on `device` (read from its start; the position
// is restored); nothing when the file is no PNG or its first chunk is no sound IHDR.
std::optional<Header> readHeader(QIODevice* device);

// Bytes the decompressed data of `header` holds at the least (rows and their filter bytes).
qint64 minimumInflatedBytes(const Header& header);

// Whether the file's IDAT data can expand to the rows its header claims.
bool dataCoversHeader(QIODevice* device);

} // namespace zv::png
