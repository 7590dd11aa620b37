#pragma once
// Reading picture files: the album's ten types (jpg, jpeg, gif, bmp, wmf, ico, cur, tif, tiff,
// png). The type is told by the file's content, never by its extension, so a text file named
// x.jpg is "not a picture" and a PNG named x.jpg still loads. Multi-picture files give their
// first picture (page 0). Decoded pictures are QImage::Format_RGB32 (24-bit colour; the
// alpha of transparent pictures is laid on white). Sizes beyond kMaxImageSide /
// kMaxImagePixels are refused from the header, before pixel memory is allocated, and so is a
// file whose data cannot cover the size its header claims. A PNG, GIF, BMP or TIFF cut
// short shows what decoded, the rest kMissingPixel, and says so in ImageLoad::incomplete.
// All functions are thread-safe: thumbnails may be made on several threads at once.

#include "platform/imaging/imageresult.h"

#include <QByteArrayView>
#include <QString>

namespace zv {

enum class ImageType { Unknown, Jpeg, Png, Gif, Bmp, Ico, Cur, Tiff, Wmf };

// The type of a picture from the first bytes of its file (16 are enough; 40 for a metafile).
ImageType sniffImageType(QByteArrayView head);

struct ImageInfo
{
    QSize size; // pixel size of page 0
    ImageType type = ImageType::Unknown;
    ImageResult result;

    bool ok() const { return result.ok(); }
};

// The pixel size of a picture file from its header, without decoding the pixels.
ImageInfo readImageInfo(const QString& path);
// The same of a picture file's bytes read whole (so that a file is read once for its
// header, its dates and its pixels).
ImageInfo readImageInfoData(QByteArrayView bytes);

// The whole picture at full size.
ImageLoad loadImage(const QString& path);

// The picture for a copy of at least minimumSize (a thumbnail or a display copy): a JPEG
// is reduced inside the decoder (by 1/2, 1/4 or 1/8) as far as it still covers minimumSize;
// a PNG (also an icon's PNG picture), a TIFF (in strips, or in tiles of a bounded size), a BMP
// (uncompressed, with colour masks or run-length) and a GIF are read row by row (an interlaced
// one pass by pass) and reduced by whole-number boxes as far as they still cover minimumSize,
// never holding the whole picture; a metafile is drawn just large enough; other types and
// forms are decoded whole. The row readers read their forms at full size too (see
// reducedReadFor in imagefile.cpp), so that every road gives the same pixels. A PNG's data is
// inflated only as far as its last row, and its text chunks are never unpacked. fullSize
// tells the picture's own size. A metafile is never drawn larger than wmf::kMaxRenderSide a
// side, so its image may be smaller than fullSize in loadImage() too.
ImageLoad loadImageForSize(const QString& path, QSize minimumSize);

// The memory that loadImageForSize(path, minimumSize) of a picture with this header takes
// at its peak, at the most: a JPEG's reduced frame and, for a progressive one reduced less
// than to an eighth, the coefficients of the whole picture (up to
// jpeg::kMaxProgressiveCoefficientBytes; above, a band of them and the masks); a metafile's
// drawn bitmap; for the other types the
// decoded frame and its 32-bit copy. Nothing is read; 0 for an empty size.
qint64 decodeMemoryEstimate(ImageType type, QSize fullSize, QSize minimumSize, bool progressiveJpeg = true);

// The same for a picture file, from its header (a JPEG's markers tell whether it is
// progressive; a picture that is read row by row counts that read's rows and result, not its
// whole frame); -1 when the header cannot be read.
qint64 decodeMemoryEstimate(const QString& path, QSize minimumSize);
qint64 decodeMemoryEstimateData(QByteArrayView bytes, QSize minimumSize);

// The same from bytes in memory (an embedded thumbnail, a picture handed over).
ImageLoad loadImageData(QByteArrayView bytes, QSize minimumSize = {});

// An image of any format as Format_RGB32, transparent parts laid on white.
QImage toRgb32(const QImage& image);

} // namespace zv
