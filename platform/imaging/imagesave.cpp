/*
 * Turns an image into a file's bytes in the chosen format, after checking that the format takes
 * the requested bit depth, and writes those bytes to a path. encodeImage checks, encodes and
 * reports why it failed through an optional ImageResult. saveImage calls it, then refuses an
 * existing file whose owner lacks write permission. It then chooses between a plain replacing
 * write and an atomic one by options.durable.
 */
#include "platform/imaging/imagesave.h"

#include "platform/fs/safewrite.h"
#include "platform/imaging/bmpwriter.h"
#include "platform/imaging/gifwriter.h"
#include "platform/imaging/imagefile.h"
#include "platform/imaging/jpeg/jpegcodec.h"
#include "platform/imaging/palette.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>

#include <cerrno>

namespace zv {

namespace {

std::optional<QByteArray> encodePng(const QImage& image, const SaveOptions& options)
{
    QImage out;
    if (options.bitsPerPixel <= 8)
        out = toPalette(image, 1 << std::clamp(options.bitsPerPixel, 1, 8), options.transparentColour);
    else
        out = toRgb32(image);
    if (out.isNull())
        return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(out))
        return std::nullopt;
    return bytes;
}

} // namespace

std::optional<QByteArray> encodeImage(const QImage& image, SaveFormat format, const SaveOptions& options,
                                      ImageResult* why)
{
    // A refused depth or null image is BadArgument, while an encoder that answers nothing is
    // WriteFailed below, so a caller can tell the two apart.
    auto refuse = [why](const QString& text) -> std::optional<QByteArray> {
        if (why)
            *why = ImageResult::failure(ImageStatus::BadArgument, text);
        return std::nullopt;
    };
    if (image.isNull())
        return refuse(QStringLiteral("no picture to save"));
    const int bits = options.bitsPerPixel;
    std::optional<QByteArray> bytes;
    switch (format) {
    case SaveFormat::Jpeg:
        if (bits != 24)
            return refuse(QStringLiteral("JPEG is saved at 24 bits per pixel only"));
        bytes = jpeg::encode(image, jpeg::qualityFromFactor(options.qualityFactor));
        break;
    case SaveFormat::Bmp:
        if (!bmp::supportedDepth(bits))
            return refuse(QStringLiteral("BMP takes 32, 24, 16, 8, 4 or 1 bits per pixel"));
        bytes = bmp::encode(image, bits);
        break;
    case SaveFormat::Gif:
        if (bits != 1 && bits != 4 && bits != 8)
            return refuse(QStringLiteral("GIF takes 8, 4 or 1 bits per pixel"));
        // GIF is always written from a palette image of 2, 16 or 256 colours.
        bytes = gif::encode(toPalette(image, 1 << bits, options.transparentColour));
        break;
    case SaveFormat::Png:
        if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
            return refuse(QStringLiteral("PNG takes 32, 24, 8, 4 or 1 bits per pixel"));
        bytes = encodePng(image, options);
        break;
    }
    if (!bytes && why)
        *why = ImageResult::failure(ImageStatus::WriteFailed, QStringLiteral("the picture could not be encoded"));
    return bytes;
}

ImageResult saveImage(const QImage& image, const QString& path, SaveFormat format, const SaveOptions& options)
{
    ImageResult why;
    const auto bytes = encodeImage(image, format, options, &why);
    if (!bytes)
        return why;
    // A read-only file (no write permission for its owner) is not replaced, whoever we run as.
    const QFileInfo existing(path);
    // The check comes before any write, and the reason text is the system's own text for EACCES,
    // as if the write itself had been refused.
    if (existing.exists() && !existing.permissions().testFlag(QFileDevice::WriteOwner))
        return ImageResult::failure(ImageStatus::WriteFailed, systemReasonText(EACCES));
    if (!options.durable) {
        // The write layer supplies its own reason text through lastWriteFailure, so the system's
        // message reaches the caller unchanged.
        if (!writeFileReplacing(path, *bytes))
            return ImageResult::failure(ImageStatus::WriteFailed, lastWriteFailure());
        return ImageResult::success();
    }
    // Through the program's own temporary, which a killed run's next start knows by its name
    // and a maker by its record, flushed before it takes the name.
    if (!writeFileAtomically(path, *bytes))
        return ImageResult::failure(ImageStatus::WriteFailed, lastWriteFailure());
    return ImageResult::success();
}

} // namespace zv
