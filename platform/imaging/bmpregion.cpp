#include "platform/imaging/bmpreduced.h"
#include "platform/imaging/regionreaders.h"

namespace zv::region {

std::optional<ImageLoad> readBmpRegion(const QString& path, QRect region, QSize fullSize)
{
    (void)fullSize; // the reader takes the size from the file itself
    return readRegion(path, region, bmp::readPixels);
}

} // namespace zv::region
