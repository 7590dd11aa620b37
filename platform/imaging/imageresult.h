#pragma once
// Result values of the imaging layer: what went wrong with a picture file or an
// operation, as a code the caller branches on plus a text for logs and messages.

#include <QImage>
#include <QSize>
#include <QString>

namespace zv {

enum class ImageStatus {
    Ok,
    FileMissing, // no such file, or it cannot be opened for reading
    NotAPicture, // empty, truncated, damaged, or of a type the layer does not read
    TooLarge,    // the header states a size beyond the limits below; nothing was allocated
    BadArgument, // the operation's arguments leave no picture (zero size, rectangle outside)
    WriteFailed, // the file could not be written (the old file, if any, is left as it was)
};

struct ImageResult
{
    ImageStatus status = ImageStatus::Ok;
    QString message;

    bool ok() const { return status == ImageStatus::Ok; }
    static ImageResult success() { return {}; }
    static ImageResult failure(ImageStatus status, const QString& message) { return {status, message}; }
};

// A decoded picture, or why there is none.
struct ImageLoad
{
    QImage image;
    QSize fullSize; // the picture's own pixel size (the image may be a reduced decode of it)
    ImageResult result;
    // Non-empty when the file ends or breaks before its last pixel and the image holds what
    // decoded, the rest filled plainly: why it is incomplete (result stays Ok).
    QString incomplete;

    bool ok() const { return result.ok(); }
    // No picture, and why; fullSize as far as the header told it.
    static ImageLoad failure(ImageStatus status, const QString& why, QSize fullSize = {})
    {
        ImageLoad load;
        load.fullSize = fullSize;
        load.result = ImageResult::failure(status, why);
        return load;
    }
};

// Pictures larger than this are refused before any pixel memory is allocated.
constexpr int kMaxImageSide = 65535;
constexpr qint64 kMaxImagePixels = 200'000'000;

inline bool imageSizeAllowed(qint64 width, qint64 height)
{
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
           width * height <= kMaxImagePixels;
}

} // namespace zv
