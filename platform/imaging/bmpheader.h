#pragma once
// The header of a BMP file read by ourselves: Qt's reader reports a top-down picture
// (negative height, a valid and common form) with that negative height, and fills what is
// missing at the end of a cut file instead of failing. Both checks here read only bytes that
// the file really holds.

#include <QByteArrayView>
#include <QSize>

#include <optional>

namespace zv::bmp {

// Bytes of the file and information headers that readHeader() needs at most.
constexpr qsizetype kHeaderBytes = 34;

struct Header
{
    quint32 dataOffset = 0; // where the pixel data starts
    qint64 width = 0;
    qint64 height = 0; // always positive; topDown tells the row order
    bool topDown = false;
    int bitsPerPixel = 0;
    quint32 compression = 0; // 0 none, 1 RLE8, 2 RLE4, 3 and 6 bit fields, 4 JPEG, 5 PNG

    QSize size() const;
};

// The header of a BMP file from its first bytes (at least 26 for the old OS/2 header, 34 for
// every other); nothing when they are too few or no BMP header.
std::optional<Header> readHeader(QByteArrayView head);

// The bytes from the data offset to the end of the last row of an uncompressed picture;
// nothing for a compressed one.
std::optional<qint64> uncompressedBytes(const Header& header);

// Whether the file's pixel data covers every row the header promises: an uncompressed picture
// holds all its rows; a run-length stream, walked without decoding, reaches the last row
// before it ends. Other compressions are left to their decoders.
bool dataCoversHeader(QByteArrayView file, const Header& header);

} // namespace zv::bmp
