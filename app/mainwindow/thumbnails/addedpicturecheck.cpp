/*
 * Decides whether a file may join the album. An avi passes unread when movies are enabled. A file
 * passes if the imaging component reads its header with a non-zero width and height, unless
 * loadCheck is -1. Any other file must load through the standard picture loader.
 */
#include "app/mainwindow/thumbnails/addedpicturecheck.h"

#include "platform/imaging/imagingcomponent.h"
#include "platform/imaging/stdpicture.h"

namespace zv {

namespace {
QString extensionOf(const QString& path)
{
    const int slash = int(path.lastIndexOf(QLatin1Char('/')));
    const int dot = int(path.lastIndexOf(QLatin1Char('.')));
    // Only a dot after the last slash starts an extension, so "a.b/c" has none.
    return dot > slash ? path.mid(dot + 1) : QString();
}
} // namespace

bool CheckAddedPictureFiles(const QString& filePath, int loadCheck, int aviExcuteEnable)
{
    if (aviExcuteEnable == 1 && extensionOf(filePath).compare(QLatin1String("avi"), Qt::CaseInsensitive) == 0)
        return true;
    ImagingComponent lead;
    if (lead.fileInfo(filePath).ok() && lead.infoWidth() != 0 && lead.infoHeight() != 0 && loadCheck != -1)
        return true;
    StdPicture picture;
    return picture.load(filePath).ok();
}

} // namespace zv
