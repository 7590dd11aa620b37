#pragma once
// A progressive JPEG decoded in bands of MCU rows, each band exact, in memory bounded whatever
// the picture's size. libjpeg decodes a file of several scans only by holding the
// coefficients of the whole picture (1.2 GB for a 14000 x 14000 full-colour one, 144 MB for a
// camera's 24 megapixels), at any scale. Here a first reading of the scans (jpegscans.h) keeps
// the whole coefficients of the first band only, the nonzero masks of every block, and notes
// where each row of every scan begins; each later band is read from those notes, only its own
// rows of each scan. Each band's blocks, with one MCU row around them for the upsampling of
// the chroma, become pixels through libjpeg (jpegcoefficientrect.h) at the scale asked: the same pixels as
// libjpeg's decode of the whole picture. Thread-safe (no shared state).

#include "platform/imaging/imageresult.h"
#include "platform/imaging/jpeg/jpegscanbytes.h"

#include <QByteArrayView>

#include <optional>

namespace zv::jpeg {

// The coefficients a band keeps at the most (2 bytes each).
constexpr qint64 kBandCoefficientBytes = qint64(32) << 20;

// The picture in bytes at scaleNumerator / 8 (1, 2, 4 or 8) as jpeg::decode gives it, as
// Format_RGB32: a progressive, Huffman-coded JPEG of 8-bit samples in YCbCr (three components),
// grey (one) or inks (four: CMYK or YCCK). Beside the bytes and the result it holds a band's coefficients (bandBytes),
// the masks (an eighth of the picture's coefficients) and the notes (a few bytes a row of each
// scan). Nothing when the file is of another form (the caller decodes it with libjpeg); a
// damaged file fails (NotAPicture) with the reason; one whose data ends early gives what its
// scans hold (ImageLoad::incomplete says so).
std::optional<ImageLoad> decodeProgressiveInBands(ScanBytes& bytes, unsigned scaleNumerator,
                                                  qint64 bandBytes = kBandCoefficientBytes);
std::optional<ImageLoad> decodeProgressiveInBands(QByteArrayView bytes, unsigned scaleNumerator,
                                                  qint64 bandBytes = kBandCoefficientBytes);

} // namespace zv::jpeg
