#pragma once
// The picture of a progressive JPEG at an eighth of its size, read from its DC coefficients
// and, for chroma at half the resolution both ways, a few AC coefficients. libjpeg decodes a
// file of several scans only by holding the coefficients of the whole picture (two bytes a
// sample: about 600 MB for 14000 x 14000), even when it is asked for an eighth; an eighth is
// one pixel an 8 x 8 block, which is what the block's DC coefficient gives where a component
// has a sample a pixel. Chroma at half the resolution both ways libjpeg decodes at 2 x 2
// samples a block from the 24 AC coefficients of rows and columns 1, 3, 5, 7 with the DC; they
// are kept for those blocks only, so that the pixels are libjpeg's. So the thumbnail and the
// fitted view of a huge progressive picture hold a sixth of libjpeg's memory in 4:2:0 and a
// few megabytes in 4:4:4. Thread-safe.

#include "platform/imaging/imageresult.h"
#include "platform/imaging/jpeg/jpegscanbytes.h"

#include <QByteArrayView>

#include <optional>

namespace zv::jpeg {

// The picture in bytes at (width + 7) / 8 x (height + 7) / 8 pixels (Format_RGB32): a
// progressive, Huffman-coded JPEG of 8-bit samples in YCbCr (three components) or grey (one).
// Nothing when the file is of another kind, or damaged where libjpeg may read on and holds no
// more than kMaxProgressiveCoefficientBytes (the caller then decodes it with libjpeg, which
// says what is wrong); a failure with the reason for a file of too many scans or otherwise
// damaged, in memory bounded by the picture's size; fullSize is the picture's. A file whose
// data ends early gives what its scans hold (ImageLoad::incomplete says so).
std::optional<ImageLoad> decodeProgressiveEighth(ScanBytes& bytes);
std::optional<ImageLoad> decodeProgressiveEighth(QByteArrayView bytes);

// What decodeProgressiveEighth holds beside the bytes and the result for a picture of this
// size, at the most (two components at half the resolution both ways).
qint64 progressiveEighthBytes(QSize fullSize);

} // namespace zv::jpeg
