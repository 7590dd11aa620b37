#pragma once
// Reading a GIF's first picture reduced as it is read: its LZW data is decoded from the file
// as it streams in and each row summed into boxes of k x k pixels (rows of an interlaced file
// into the sums of the whole result), so that a picture of 14000 x 14000 pixels is shown or
// made a thumbnail of without holding it whole. Transparent pixels are laid on white, as for a
// picture decoded whole. Thread-safe (no shared state).

#include "platform/imaging/boxreduce.h"
#include "platform/imaging/imageresult.h"

#include <QIODevice>
#include <QSize>

#include <optional>

namespace zv::gif {

// Decodes the first picture of the GIF on `device` (from its start) into the sink `makeSink`
// gives, as a picture decoded whole shows it: its screen, the parts that the first image
// leaves in the background colour (white where the picture has a transparent colour), the
// image's rows placed on it. Its data is decoded to the last row on the screen whichever rows
// are wanted, so that ImageLoad::incomplete tells alike on every road whether the data ends
// before a pixel of the picture (those pixels kMissingPixel); data that gives no pixel fails
// with NotAPicture.
ImageLoad readPixels(QIODevice* device, const SinkMaker& makeSink);

// Decodes the first picture of the GIF on `device` (from its start), as readPixels shows it,
// reduced by `factor`: ceil(width / factor) x ceil(height / factor) pixels of
// QImage::Format_RGB32, each the mean of its box. An empty first image or screen fails with
// BadArgument and is left to the reader of whole pictures; data that ends before the last
// pixel fails with NotAPicture.
ImageLoad decodeReduced(QIODevice* device, int factor);

// The picture size of a GIF as decodeReduced reads it (its screen, a side of 0 taken from the
// first image's edge), read from its start up to the first image's descriptor; nothing when
// the file breaks before it, or its first image or picture is empty (left to the reader of
// whole pictures). Every other GIF is read here on every road: Qt's reader misreads a first
// image that leaves part of its screen (it writes the values that the image's data holds
// beyond its last row onto the screen below it, and shuffles the rows of an interlaced image
// that runs past the screen's bottom), and holds the whole screen however small the copy
// asked. The device is left at its start.
std::optional<QSize> rowReadSize(QIODevice* device);

// Whether the first image's data, as long as its sub-blocks are, could give a value for each
// of its pixels: no LZW code yields more than 4096 values, and none is shorter than 3 bits. A
// file of bytes claiming a picture of gigapixels is refused before any pixel memory is made.
// Read from the device's start; the device is left at its start.
bool dataCoversHeader(QIODevice* device);

// The memory decodeReduced takes at its peak for a picture of `size` (the larger of the two
// row orders).
qint64 reducedPeakBytes(QSize size, int factor);

} // namespace zv::gif
