#pragma once
// Small pictures and picture files made in code for the imaging tests.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRgb>

namespace zv::test {

// A picture from rows of pixels (all rows the same length).
QImage pixels(const QList<QList<QRgb>>& rows);
QList<QList<QRgb>> rowsOf(const QImage& image);

// The bytes of the picture written by Qt in a format it writes ("png", "bmp", "tiff", "ico", "jpeg").
QByteArray encodedByQt(const QImage& image, const char* format, int quality = -1);

// A Windows metafile with a placeable header: a width x height rectangle at 96 units per inch,
// filled with the colour (COLORREF form 0x00BBGGRR) and outlined by the default black pen.
QByteArray tinyWmf(int width, int height, quint32 colorref);

// The ICO file of the picture turned into a cursor file (type 2, hot spot 0,0).
QByteArray cursorFromIcon(const QByteArray& ico);

// A JPEG whose Exif data carries the given JPEG as its IFD1 thumbnail.
QByteArray jpegWithExifThumbnail(const QByteArray& mainJpeg, const QByteArray& thumbnail);

// A JPEG whose frame header claims width x height.
QByteArray jpegClaimingSize(const QByteArray& jpeg, int width, int height);

// A PNG signature and IHDR chunk (with its CRC) claiming width x height, nothing after.
QByteArray pngHeaderClaiming(quint32 width, quint32 height);

// A BMP header (no pixels) claiming width x height at 24 bits.
QByteArray bmpHeaderClaiming(qint32 width, qint32 height);

} // namespace zv::test
