#include "platform/imaging/regionreaders.h"
#include "platform/imaging/tiffheader.h"
#include "platform/imaging/tiffreduced.h"

namespace zv::region {

std::optional<ImageLoad> readTiffRegion(const QString& path, QRect region, QSize fullSize)
{
    (void)fullSize; // the reader takes the size from the file itself
    return readRegion(path, region, tiff::readPixels, tiff::dataCoversHeader);
}

} // namespace zv::region
