#include "platform/imaging/imageregion.h"

#include "platform/imaging/imagefile.h"
#include "platform/imaging/regionreaders.h"

namespace zv {

ImageLoad loadImageRegion(const QString& path, QRect region)
{
    const ImageInfo info = readImageInfo(path);
    if (!info.ok())
        return ImageLoad::failure(info.result.status, info.result.message);
    const QRect clipped = region.intersected(QRect(QPoint(0, 0), info.size));
    if (clipped.isEmpty())
        return ImageLoad::failure(ImageStatus::BadArgument, QStringLiteral("the rectangle is outside the picture"),
                                  info.size);
    std::optional<ImageLoad> read;
    switch (info.type) {
    case ImageType::Jpeg:
        read = region::readJpegRegion(path, clipped, info.size);
        if (!read)
            read = region::readProgressiveJpegRegion(path, clipped, info.size);
        break;
    case ImageType::Png:
        read = region::readPngRegion(path, clipped, info.size);
        break;
    case ImageType::Tiff:
        read = region::readTiffRegion(path, clipped, info.size);
        break;
    case ImageType::Gif:
        read = region::readGifRegion(path, clipped, info.size);
        break;
    case ImageType::Bmp:
        read = region::readBmpRegion(path, clipped, info.size);
        break;
    default:
        break;
    }
    if (read)
        return *read;
    ImageLoad whole = loadImage(path);
    if (!whole.ok())
        return whole;
    ImageLoad cut;
    cut.fullSize = whole.fullSize.isValid() ? whole.fullSize : whole.image.size();
    cut.image = whole.image.copy(clipped);
    return cut;
}

} // namespace zv
