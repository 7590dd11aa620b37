#pragma once
// Reading a TIFF's first picture reduced as it is read, through libtiff: the rows are
// decoded one at a time (a picture in strips) or one row of tiles at a time, converted to
// RGBA by libtiff's own conversions (palette, grey, 16-bit, CMYK, YCbCr, alpha), or by ours
// for floating-point samples (grey or RGB, of 16, 32 or 64 bits, each value taken within 0..1),
// and summed into boxes of k x k pixels, so that a thumbnail of a picture of 14000 x 14000 pixels takes
// a few rows of memory, not the whole picture. The rows are taken in the order the file
// stores them, as for a picture decoded whole (its orientation is the caller's business).
// Thread-safe (no shared state; libtiff's messages go to the reader that caused them).

#include "platform/imaging/boxreduce.h"
#include "platform/imaging/imageresult.h"

#include <QIODevice>

#include <optional>

namespace zv::tiff {

// Decodes the first picture of the TIFF on `device` (from its start) into the sink `makeSink`
// gives, its rows in order, transparent parts laid on white: only the strips or tiles that
// cross the sink's wanted rectangle are read. The forms decodeReduced leaves to the caller
// fail with BadArgument here too.
ImageLoad readPixels(QIODevice* device, const SinkMaker& makeSink);

// Decodes the first picture of the TIFF on `device` (from its start) reduced by `factor` in
// both directions: ceil(width / factor) x ceil(height / factor) pixels, each the mean of its
// box, as QImage::Format_RGB32, transparent parts laid on white. ImageLoad::fullSize is the
// picture's own size. A picture that libtiff cannot convert, or whose one row of tiles (or
// of strips of separate planes) would take more than a bounded band of memory, fails with
// BadArgument (the caller decodes it whole; one of floating-point samples is refused as too
// large); damaged data fails with NotAPicture. Of a file cut
// short, the strips or tiles past its end and the rows of a strip cut by it that its bytes do
// not decide are kMissingPixel, and ImageLoad::incomplete says so wherever in the picture such
// a pixel is, whichever part is wanted; one holding no row fails.
ImageLoad decodeReduced(QIODevice* device, int factor);

// The memory decodeReduced(device, factor) takes at its peak: the result, a row or band, and
// the largest strip or tile libtiff may read whole. Nothing when it would fail with
// BadArgument, so that the caller counts the whole decode; 0 when it refuses the picture
// before holding anything. The device is left at its start.
std::optional<qint64> reducedPeakBytes(QIODevice* device, int factor);

} // namespace zv::tiff
