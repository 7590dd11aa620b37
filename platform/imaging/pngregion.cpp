#include "platform/imaging/pngheader.h"
#include "platform/imaging/pngreduced.h"
#include "platform/imaging/regionreaders.h"

namespace zv::region {

std::optional<ImageLoad> readPngRegion(const QString& path, QRect region, QSize fullSize)
{
    (void)fullSize; // the reader takes the size from the file itself
    return readRegion(path, region, png::readPixels, png::dataCoversHeader);
}

} // namespace zv::region
