#include "platform/imaging/gifreduced.h"
#include "platform/imaging/regionreaders.h"

namespace zv::region {

std::optional<ImageLoad> readGifRegion(const QString& path, QRect region, QSize fullSize)
{
    (void)fullSize; // the reader takes the size from the file itself
    return readRegion(path, region, gif::readPixels);
}

} // namespace zv::region
