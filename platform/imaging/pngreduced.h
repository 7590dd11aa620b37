#pragma once
// Reading a PNG reduced as it is read: the rows are decoded one at a time by libpng and
// summed into boxes of k x k pixels, so that a thumbnail of a picture of 14000 x 14000
// pixels takes a few rows of memory, not the whole picture. Transparent parts are laid on
// white, as for a picture decoded whole. Thread-safe (no shared state).

#include "platform/imaging/boxreduce.h"
#include "platform/imaging/imageresult.h"

#include <QIODevice>
#include <QSize>

namespace zv::png {

// Why a PNG shows only the rows before a damaged byte (ImageLoad::incomplete), the rest
// kMissingPixel; also why one damaged before its first row is no picture.
inline QString dataDamaged()
{
    return QStringLiteral("PNG data is damaged");
}

// Decodes the PNG on `device` (from its start) row by row into the sink `makeSink` gives,
// every kind of PNG as 8-bit colour laid on white as a picture decoded whole is. The rows of
// an interlaced file come pass by pass; rows in order stop after the sink's last wanted row.
// ImageLoad::fullSize is the picture's own size. Data cut or damaged after some rows shows
// them, the rest kMissingPixel, and says why in ImageLoad::incomplete (dataEndsEarly(), or
// dataDamaged() where a chunk's check fails: the rows before its damaged byte show, found from
// the check where one byte explains it and zlib's check holds with that byte put right, or the
// rows of the data the check finds where a length is damaged, else those before the chunk; a
// chunk between two IDAT chunks, or one shaped as an IDAT before them, is damage there);
// before any row it fails with NotAPicture. Pixels' data that inflates soundly to its end is
// whole whatever its chunks' checks say: it shows whole, with no note.
ImageLoad readPixels(QIODevice* device, const SinkMaker& makeSink);

// Decodes the PNG on `device` (from its start) reduced by `factor` in both directions:
// ceil(width / factor) x ceil(height / factor) pixels, each the mean of its box, as
// QImage::Format_RGB32. ImageLoad::fullSize is the picture's own size. An interlaced file
// is read pass by pass into the sums of the result's boxes. Damaged or cut data is shown as
// readPixels shows it.
ImageLoad decodeReduced(QIODevice* device, int factor);

// The memory decodeReduced takes at its peak for a picture of `size`: the result and a few
// rows, and for an interlaced file the sums of every box of the result.
qint64 reducedPeakBytes(QSize size, int factor, bool interlaced);

} // namespace zv::png
