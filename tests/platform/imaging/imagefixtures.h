#pragma once
// Small pictures and picture files made in code for the imaging tests.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRgb>
#include <QSize>
#include <QString>

#include <functional>

struct jpeg_compress_struct;

namespace zv::test {

// A picture from rows of pixels (all rows the same length).
QImage pixels(const QList<QList<QRgb>>& rows);
QList<QList<QRgb>> rowsOf(const QImage& image);

// The bytes of the picture written by Qt in a format it writes ("png", "bmp", "tiff", "ico", "jpeg").
QByteArray encodedByQt(const QImage& image, const char* format, int quality = -1);

// The picture as a file of one of the album's ten types, told by its extension (jpg, jpeg, gif,
// bmp, wmf, ico, cur, tif, tiff, png); a metafile is a rectangle of the picture's size filled
// with the colour of its top-left pixel. Empty for another extension.
QByteArray fileOfType(const QString& extension, const QImage& image);

// One metafile record: its size, function and 16-bit parameters.
QByteArray wmfRecord(quint16 function, const QList<quint16>& params);
// A metafile with a placeable header of width x height units at unitsPerInch, holding the
// records and an end-of-file record, its header's sizes all true.
QByteArray placeableWmf(int width, int height, int unitsPerInch, const QList<QByteArray>& records);

// A Windows metafile with a placeable header: a width x height rectangle at unitsPerInch units
// per inch (96: one unit a pixel), filled with the colour (COLORREF form 0x00BBGGRR) and
// outlined by the default black pen.
QByteArray tinyWmf(int width, int height, quint32 colorref, int unitsPerInch = 96);

// The ICO file of the picture turned into a cursor file (type 2, hot spot 0,0).
QByteArray cursorFromIcon(const QByteArray& ico);

// A JPEG whose Exif data carries the given JPEG as its IFD1 thumbnail.
QByteArray jpegWithExifThumbnail(const QByteArray& mainJpeg, const QByteArray& thumbnail);

// A camera-like photograph (noise over the colour, so that its coded data is long; 640 x 480 is
// about 150 KB, 1280 x 960 more than the first bytes a preview is looked for in), its Exif data
// carrying a preview of 160 x 120 of another colour: a thumbnail tells which of the two it was
// made from.
QByteArray photoWithPreview(QRgb colour, QRgb previewColour, QSize size = QSize(640, 480));
// The JPEG with 4 KB of its last scan's coded data zeroed, as a bad sector leaves it: libjpeg
// decodes on past it and calls the data corrupt; its Exif data is untouched.
QByteArray withZeroedSector(QByteArray jpeg);

// A JPEG written by libjpeg: width x height pixels of `components` channels in the colour
// space (a J_COLOR_SPACE), every row the same bytes; options (called after the defaults are
// set) chooses the coding, e.g. progressive or another stored colour space.
QByteArray libjpegFile(int width, int height, int components, int colorSpace, const QByteArray& row,
                       const std::function<void(jpeg_compress_struct*)>& options);
// The same with each row's bytes from rowAt(y).
QByteArray libjpegFile(int width, int height, int components, int colorSpace,
                       const std::function<QByteArray(int)>& rowAt,
                       const std::function<void(jpeg_compress_struct*)>& options);

// The JPEG's coefficients written again in the scans of jpeg_simple_progression, as a
// lossless conversion to progressive does.
QByteArray progressiveCopy(const QByteArray& jpeg);
// The same, not progressive but a scan for each component, each giving its coefficients whole
// (non-interleaved scans).
QByteArray scanPerComponentCopy(const QByteArray& jpeg);

// A JPEG whose frame header claims width x height.
QByteArray jpegClaimingSize(const QByteArray& jpeg, int width, int height);

// A PNG signature and IHDR chunk (with its CRC) claiming width x height, nothing after.
QByteArray pngHeaderClaiming(quint32 width, quint32 height);

// A PNG chunk: its length, type, data and the check of type and data.
QByteArray pngChunk(const char* type, const QByteArray& data);

// A whole PNG (signature, IHDR, one IDAT, IEND, every CRC right) of `colourType` at 8 bits a
// sample claiming width x height, its IDAT holding `idat` (any bytes: a zlib stream or not).
QByteArray pngWithData(quint32 width, quint32 height, const QByteArray& idat, int colourType = 2);

// A little-endian TIFF of one strip claiming width x height RGB pixels at 8 bits a sample,
// stored with `compression` (1 none, 5 LZW, 8 Deflate, 32773 PackBits); the strip holds
// `data`, and its byte count says `claimedBytes` (the data's size when negative).
QByteArray tiffWithStrip(quint32 width, quint32 height, quint16 compression, const QByteArray& data,
                         qint64 claimedBytes = -1);

// PackBits data of `bytes` repeated zero bytes (runs of 128 in two bytes each).
QByteArray packBitsZeros(qint64 bytes);

// A 24-bit BMP of one pixel whose header claims width x height.
QByteArray bmpHeaderClaiming(qint32 width, qint32 height);

// A GIF whose screen and first image claim width x height (one data block, nothing after).
QByteArray gifHeaderClaiming(quint16 width, quint16 height);

// A little-endian TIFF (8-bit RGB, one strip of three bytes) whose IFD claims width x height.
QByteArray tiffHeaderClaiming(quint32 width, quint32 height);

// An icon file whose one entry is a PNG claiming width x height.
QByteArray icoWithPngClaiming(quint32 width, quint32 height);

// The picture reduced by whole boxes of factor x factor pixels, each the rounded mean.
QImage boxMean(const QImage& image, int factor);

// Mean difference per channel of two images of one size; 255 when the sizes differ.
double meanDifference(const QImage& a, const QImage& b);

// Writes a PNG with libpng, one row at a time, so that even a huge picture is never held:
// row(y, bytes) fills the row in the file's own layout (a palette picture has four colours:
// red, green, blue, white). False when it cannot be written.
// `transparent`, when given (one value for grey, three for RGB), is written as a tRNS chunk.
bool writePngFile(const QString& path, int width, int height, int colourType, int bitDepth, bool interlaced,
                  const std::function<void(int, unsigned char*)>& row, int compression = 6,
                  const QList<quint16>& transparent = {});

// Row y of a picture width pixels wide as RGB bytes, each pixel colourAt(x, y).
QByteArray rgbRow(int width, int y, const std::function<QRgb(int, int)>& colourAt);

// Writes an 8-bit RGB TIFF with libtiff, rowAt(y) giving each row's RGB bytes: in strips of
// rowsPerStrip rows (0: libtiff's default size) or, when tileSide is not 0, in tiles of that
// side; compressed with `compression` (a TIFF compression code; Deflate at its fastest).
bool writeTiffFile(const QString& path, int width, int height, int compression,
                   const std::function<QByteArray(int)>& rowAt, int rowsPerStrip = 0, int tileSide = 0);

// A run-length BMP (8 or 4 bits: the first 16 colours) of an Indexed8 picture, bottom row
// first: runs where three or more pixels repeat, literal runs between them, single pixels as
// runs of one.
QByteArray rleBmpFile(const QImage& picture, int bits);

// The TIFF file at `path` (of one picture, 8 bits a sample, in strips or tiles) written again
// with its directory first, before the strips or tiles, as cameras and scanners write theirs:
// a file cut short then keeps its directory. Empty when it cannot be read.
QByteArray tiffDirectoryFirst(const QString& path);

// A BMP with a 40-byte header of 1, 4, 8, 24 or 32 bits a pixel, its rows bottom-up or
// top-down; the palette of an indexed one is the picture's colour table.
QByteArray bmpFile(const QImage& picture, int bits, bool topDown);

// Waves of colour and blocks, as an Indexed8 picture of 256 colours (a GIF's or an 8-bit
// BMP's) or in full colour.
QImage pictureOf(int width, int height, bool indexed);

// A GIF of an Indexed8 picture by our own writer, its rows stored interlaced when asked.
QByteArray gifFile(const QImage& indexed, bool interlaced);
// Where the first image descriptor (its 0x2C) of a GIF file stands.
qsizetype gifImageAt(const QByteArray& file);

// What ImagingComponent::loadForSize(path, minimumSize) gave and took in a child process of
// its own, whose peak memory is that of the load and the test program alone.
struct ChildLoad
{
    bool reported = false; // the child answered
    bool ok = false;
    QSize size;            // of the loaded bitmap
    QRgb topRight = 0;     // its top right pixel
    qint64 peakBytes = -1; // the child's peak resident memory (VmHWM)
};
ChildLoad loadForSizeInChild(const QString& path, QSize minimumSize);

} // namespace zv::test
