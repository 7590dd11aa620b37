#include "platform/imaging/regionreaders.h"
#include "platform/imaging/tiffheader.h"
#include "platform/imaging/tiffreduced.h"

namespace zv::region {

std::optional<ImageLoad> readTiffRegion(const QString& path, QRect region, QSize fullSize)
{
    (void)fullSize; // the reader takes the size from the file itself
    return readRegion(path, region, tiff::readPixels, [](QIODevice* device) -> std::optional<QString> {
        // As for the whole picture: strips that cannot expand to the pixels claimed are
        // refused before any is decoded.
        if (!tiff::dataCoversHeader(device))
            return QStringLiteral("picture data cannot cover its size");
        return std::nullopt;
    });
}

} // namespace zv::region
