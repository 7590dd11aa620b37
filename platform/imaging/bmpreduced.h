#pragma once
// Reading a BMP reduced as it is read: its rows are taken from the file one band at a time
// (a run-length picture's one row at a time, each from its own codes), top row first whatever
// order the file keeps them in, and summed into boxes of k x k pixels, so that a picture of
// 14000 x 14000 pixels is shown or made a thumbnail of from a few rows of memory. Thread-safe
// (no shared state).

#include "platform/imaging/boxreduce.h"
#include "platform/imaging/imageresult.h"

#include <QIODevice>
#include <QSize>

namespace zv::bmp {

// Decodes the BMP on `device` into the sink `makeSink` gives, its rows in order whatever
// order the file keeps them in: only the wanted rows, and of them the bytes of the wanted
// columns, are read. The forms decodeReduced leaves to the caller fail with BadArgument here
// too; a file holding none of its rows fails with NotAPicture before any is read.
ImageLoad readPixels(QIODevice* device, const SinkMaker& makeSink);

// Decodes the BMP on `device` (from its start) reduced by `factor`: ceil(width / factor) x
// ceil(height / factor) pixels of QImage::Format_RGB32, each the mean of its box. Only the
// forms read here (a Windows header; 1, 4, 8, 24 and 32 bits a pixel uncompressed, 16 and 32
// bits with colour masks, 16 bits 5-5-5, 8 and 4 bits run-length) are read; any
// other fails with BadArgument and is left to the reader of whole pictures. Data that ends
// early (or a run-length picture's end mark before its last row) shows the rows held, the rest
// kMissingPixel, and says so in ImageLoad::incomplete; with no row held it fails with
// NotAPicture. A 16-bit pixel's colours (and alpha) are scaled to 8 bits: a
// field of all ones is 255. The pixels a run-length picture's codes skip are colour 0.
ImageLoad decodeReduced(QIODevice* device, int factor);

// Whether the BMP on `device` (at its start) is of a form read here, which is then read here at
// full size too, so that every road gives the same pixels: the whole-picture reader holds a
// run-length one whole however small the copy asked, shifts a 16-bit one's colours to 8 bits
// instead of scaling them (white would be 248) and masks of more than 8 bits to nothing, and
// refuses a colour count beyond what the bits can index.
bool readByRowsWhole(QIODevice* device);

// The memory decodeReduced takes at its peak for a picture of `size`, of any form it reads.
qint64 reducedPeakBytes(QSize size, int factor);

} // namespace zv::bmp
