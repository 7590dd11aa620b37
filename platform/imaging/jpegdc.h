#pragma once
// The picture of a progressive JPEG at an eighth of its size, read from its DC coefficients
// alone. libjpeg decodes a file of several scans only by holding the coefficients of the
// whole picture (two bytes a sample: about 600 MB for 14000 x 14000), even when it is asked
// for an eighth; an eighth is one pixel an 8 x 8 block, which is what the block's DC
// coefficient gives. So the thumbnail and the fitted view of a huge progressive picture hold
// a few megabytes: the DC values of each component, then the pixels. Thread-safe.

#include "platform/imaging/imageresult.h"

#include <QByteArrayView>

#include <optional>

namespace zv::jpeg {

// The picture in bytes at (width + 7) / 8 x (height + 7) / 8 pixels (Format_RGB32): a
// progressive, Huffman-coded JPEG of 8-bit samples in YCbCr (three components) or grey (one).
// Nothing when the file is of another kind or something in it is not as expected (the
// caller then decodes it with libjpeg, which says what is wrong); fullSize is the picture's.
std::optional<ImageLoad> decodeProgressiveEighth(QByteArrayView bytes);

} // namespace zv::jpeg
