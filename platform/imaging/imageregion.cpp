/*
 * Reads one rectangle of a picture file. The header gives the type and size, and the rectangle is
 * clipped to the picture. A reader made for that type is then tried. When it answers nothing, the
 * whole picture is decoded and the clipped part is copied out, so a type without a reader still
 * gets its rectangle.
 */
#include "platform/imaging/imageregion.h"

#include "platform/imaging/imagefile.h"
#include "platform/imaging/regionreaders.h"

namespace zv {

ImageLoad loadImageRegion(const QString& path, QRect region)
{
    const ImageInfo info = readImageInfo(path);
    if (!info.ok())
        return ImageLoad::failure(info.result.status, info.result.message);
    // For example, (-10,-10, 50x50) on a 100x80 picture clips to (0,0, 40x40); a rectangle wholly
    // outside clips to empty and fails below, with the picture's size kept.
    const QRect clipped = region.intersected(QRect(QPoint(0, 0), info.size));
    if (clipped.isEmpty())
        return ImageLoad::failure(ImageStatus::BadArgument, QStringLiteral("the rectangle is outside the picture"),
                                  info.size);
    std::optional<ImageLoad> read;
    if (info.type == ImageType::Jpeg) {
        read = region::readJpegRegion(path, clipped, info.size);
        // When the first JPEG reader answers nothing, a second one is tried before falling back to
        // a whole decode.
        if (!read)
            read = region::readProgressiveJpegRegion(path, clipped, info.size);
    } else {
        read = region::readRowRegion(info.type, path, clipped);
    }
    if (read)
        return *read;
    ImageLoad whole = loadImage(path);
    if (!whole.ok())
        return whole;
    ImageLoad cut;
    // The decoded image's size stands in when the whole load gives no valid fullSize.
    cut.fullSize = whole.fullSize.isValid() ? whole.fullSize : whole.image.size();
    cut.image = whole.image.copy(clipped);
    cut.incomplete = whole.incomplete; // the picture's note, whichever part of it is shown
    return cut;
}

} // namespace zv
