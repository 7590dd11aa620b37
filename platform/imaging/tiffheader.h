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
    qint64 dataBytes = 0;           // strip or tile data present in the file
};

// The first directory of the TIFF file on `device` (read from its start; the position is
// restored); nothing when the file is no TIFF, its directory is cut or damaged, or it names
// no strip or tile data.
std::optional<Directory> readDirectory(QIODevice* device);

// The largest expansion of a compression code, or 0 when none is known.
qint64 expansionRatio(int compression);

// Whether the first picture's data can expand to the pixels its directory claims.
bool dataCoversHeader(QIODevice* device);

} // namespace zv::tiff
