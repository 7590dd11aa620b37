#pragma once
// The part of a TIFF file read by ourselves before Qt's reader: whether the strips or tiles
// of its first picture can cover the size its directory claims. Qt's reader allocates the
// whole picture first, so a file of a kilobyte claiming 14000 x 14000 pixels would take
// 750 MB before its data ran out. The data counted is what the strip or tile byte counts
// give, as far as it lies inside the file; each compression expands by at most its ratio
// (none 1 : 1, PackBits 128 : 1, LZW 3,641 : 1, Deflate 1,032 : 1, JPEG 512 : 1 per
// sample); others are only required to have data at all.

#include <QIODevice>
#include <QSize>
#include <QString>

#include <optional>

namespace zv::tiff {

struct Directory
{
    QSize size;
    int compression = 1;
    int photometric = -1;
    qint64 bitsPerPixel = 0;        // all samples of a pixel
    int bitsPerSample = 0;          // of the first sample
    bool planesApart = false;       // each sample stored in a plane of its own (PlanarConfiguration 2)
    bool unassociatedAlpha = false; // an extra sample of alpha not multiplied into the colours
    bool associatedAlpha = false;   // an extra sample of alpha said to be multiplied into them
    bool floatingPoint = false;     // samples of floating point (SampleFormat 3)
    qint64 dataBytes = 0;           // strip or tile data present in the file
    qint64 parts = 0;               // strips or tiles
    // Of the parts, how much lies in the file: the sum of each one's bytes there over its byte
    // count (parts when the file holds them all).
    double partsHeld = 0;
    bool cut = false; // a part runs past the file's end (a file cut short)
};

// The first directory of the TIFF file on `device` (read from its start; the position is
// restored); nothing when the file is no TIFF, its directory is cut or damaged, or it names
// no strip or tile data.
std::optional<Directory> readDirectory(QIODevice* device);

// The largest expansion of a compression code, or 0 when none is known.
qint64 expansionRatio(int compression);

// Whether the first picture's data can expand to the pixels its directory claims. Of a file
// cut short, the parts it holds are counted by the share of their bytes it holds; the parts
// past its end need nothing but that the data held could cover the whole picture at the densest
// compression, so that a few bytes claiming 14000 x 14000 pixels stay refused.
bool dataCoversHeader(QIODevice* device);

// The reason for a TIFF file that ends before its directory.
inline QString endsBeforeItsDirectory()
{
    return QStringLiteral("the TIFF file ends before its directory");
}

// Whether the TIFF file on `device` ends before its first directory (or the strip or tile
// tables it names) does: a file cut short whose writer put the directory after the pixels.
// The position is restored.
bool endsBeforeDirectory(QIODevice* device);

// Bytes of the file to read in place of its own: the strip or tile byte counts of the first
// directory, each part that runs past the file's end counting only its bytes in the file, so
// that a decoder reads no byte the file does not hold.
struct CountsRewrite
{
    qint64 at = 0; // where the counts stand in the file
    QByteArray bytes;
};

// The rewrite of the file on `device`; nothing when no part runs past its end or the counts
// cannot be found. The position is restored.
std::optional<CountsRewrite> countsEndingAtFileEnd(QIODevice* device);

} // namespace zv::tiff
