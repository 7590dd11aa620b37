/*
 * Reads the source's header for its size, clamps the requested rectangle into it and loads only
 * that region, resizing it in the width, height and size modes. An empty path or a failed header
 * or region read sets failure to the path and the reason. A failed resize leaves failure empty and
 * image null, so callers must test the image as well.
 */
#include "app/picturetools/editing/trimmedcopy.h"

#include "app/picturetools/editing/editcopies.h"
#include "platform/imaging/imagefile.h"
#include "platform/imaging/imageregion.h"
#include "platform/imaging/imagingcomponent.h"

#include <QRect>

namespace zv {

TrimmedCopy makeTrimmedCopy(const QString& source, const TrimRect& full, const TrimOutput& output)
{
    TrimmedCopy copy;
    const QString unreadable = source + QStringLiteral("\r\n") + copySourceFailure(source);
    const ImageInfo info = source.isEmpty() ? ImageInfo{} : readImageInfo(source);
    if (!info.ok()) {
        copy.failure = unreadable;
        return copy;
    }
    copy.cut = clampTrimRect(full, info.size.width(), info.size.height());
    const ImageLoad region =
        loadImageRegion(source, QRect(copy.cut.left, copy.cut.top, copy.cut.width, copy.cut.height));
    if (!region.ok()) {
        copy.failure = unreadable;
        return copy;
    }
    ImagingComponent lead;
    lead.setBitmap(region.image);
    // Assumes the size modes all compare at or above kTrimWidth; other modes keep the cut's own
    // size.
    if (output.mode >= kTrimWidth) {
        const QSize out = trimOutputSize(output, copy.cut.width, copy.cut.height);
        if (out.width() < 1 || out.height() < 1 || !lead.resize(out.width(), out.height()).ok())
            return copy;
    }
    copy.image = lead.bitmap();
    return copy;
}

} // namespace zv
