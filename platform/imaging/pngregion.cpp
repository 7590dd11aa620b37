#include "platform/imaging/regionreaders.h"

namespace zv::region {

std::optional<ImageLoad> readPngRegion(const QString& path, QRect region, QSize fullSize)
{
    (void)path;
    (void)region;
    (void)fullSize;
    return std::nullopt;
}

} // namespace zv::region
