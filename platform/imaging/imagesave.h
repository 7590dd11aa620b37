#pragma once
// Writing pictures: JPEG at the imaging component's quality factor, BMP at 32/24/16/8/4/1
// bits (our writer), GIF at 8 bits or less (our writer) and PNG at 8 bits (palette) or 24/32.
// The file is written to a temporary name and renamed into place, so a failed save leaves
// the old file untouched; an existing file that is not writable makes the save fail.
// Thread-safe.

#include "platform/imaging/imageresult.h"

#include <QByteArray>

#include <optional>

namespace zv {

enum class SaveFormat { Jpeg, Bmp, Gif, Png };

struct SaveOptions
{
    int bitsPerPixel = 24;
    int qualityFactor = 2;                 // 2 (best) .. 255 (smallest); JPEG only
    std::optional<QRgb> transparentColour; // GIF and palette PNG: pixels of this colour saved transparent
    // False for pictures that can be made again, written many at once: the file is not flushed
    // to the disk by itself (the maker flushes the set once), only renamed into place.
    bool durable = true;
};

// The file's bytes; nothing (with a reason in *why when given) for a null image or a depth
// the format does not take.
std::optional<QByteArray> encodeImage(const QImage& image, SaveFormat format, const SaveOptions& options,
                                      ImageResult* why = nullptr);

ImageResult saveImage(const QImage& image, const QString& path, SaveFormat format, const SaveOptions& options);

} // namespace zv
