#include "platform/imaging/pngheader.h"
#include "platform/imaging/pngreduced.h"
#include "platform/imaging/regionreaders.h"

namespace zv::region {

std::optional<ImageLoad> readPngRegion(const QString& path, QRect region, QSize fullSize)
{
    (void)fullSize; // the reader takes the size from the file itself
    return readRegion(path, region, png::readPixels, [](QIODevice* device) -> std::optional<QString> {
        // As for the whole picture: data that cannot expand to the rows claimed is refused
        // before any is decoded.
        if (!png::dataCoversHeader(device))
            return QStringLiteral("picture data cannot cover its size");
        return std::nullopt;
    });
}

} // namespace zv::region
