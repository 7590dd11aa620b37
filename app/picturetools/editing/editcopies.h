#pragma once
// Loading the full-size source of a copy and writing the copy: a picture with a corrected
// copy is read from it (its current name, then the older one), any other from the album
// folder; a copy is written to a temporary name in its folder and renamed over the target,
// so a failed write keeps the file that was there. UI thread.

#include "control/base/pictureinfo.h"
#include "platform/imaging/imagesave.h"

#include <QImage>
#include <QSize>
#include <QString>

namespace zv {

class ImagingComponent;

// The corrected copy of a picture marked PicModified; empty when neither name exists.
QString correctedCopyPath(const QString& infoFolder, const QString& fileName, int aviExcuteEnable);
// The source of a copy: the corrected copy (when modified) or the album's file.
QString copySourcePath(const QString& openAlbFolder, const QString& infoFolder, const QString& fileName,
                       bool picModified, int aviExcuteEnable);
// Loads the file as 24-bit colour, through the picture loader for the types the component
// does not read itself. With a minimumSize the picture is decoded only as large as needed to
// cover it (the component's fullSize() tells its own size); without one, at full size.
bool loadCopySource(ImagingComponent& lead, const QString& path, QSize minimumSize = {});
// Writes the image to the path through a temporary file; false when nothing was replaced.
bool writeCopyFile(const QImage& image, const QString& path, SaveFormat format, int bitsPerPixel, int qualityFactor);

// Why loadCopySource failed on path: the file is missing, or it is no picture it can read.
QString copySourceFailure(const QString& path);
// Why writeCopyFile failed on path, on this thread: the path and the system's reason.
QString copyWriteFailure(const QString& path);

} // namespace zv
