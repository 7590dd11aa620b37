/*
 * Finds, loads and writes the full-size copies that picture editing makes. The source is the
 * corrected copy for a modified picture, else the album's file. Loading tries ImagingComponent
 * first and StdPicture second, and writing encodes the image before any file is touched. The two
 * failure helpers build the message for whichever step failed.
 */
#include "app/picturetools/editing/editcopies.h"

#include "control/base/derivednames.h"
#include "control/base/pathhelpers.h"
#include "platform/fs/safewrite.h"
#include "platform/imaging/imagingcomponent.h"
#include "platform/imaging/stdpicture.h"

#include <QFileInfo>

namespace zv {

QString correctedCopyPath(const QString& infoFolder, const QString& fileName, int aviExcuteEnable)
{
    const QString current = orvi::GetRotatedFilePath(infoFolder, fileName, aviExcuteEnable);
    // The current name is preferred; the old name is tried only when the current one is empty or
    // is not a regular file.
    if (!current.isEmpty() && QFileInfo(current).isFile())
        return current;
    const QString old = orvi::GetOldRotatedFilePath(infoFolder, fileName);
    if (!old.isEmpty() && QFileInfo(old).isFile())
        return old;
    return {};
}

QString copySourcePath(const QString& openAlbFolder, const QString& infoFolder, const QString& fileName,
                       bool picModified, int aviExcuteEnable)
{
    if (picModified)
        return correctedCopyPath(infoFolder, fileName, aviExcuteEnable);
    return openAlbFolder + QLatin1Char('/') + fileName;
}

bool loadCopySource(ImagingComponent& lead, const QString& path, QSize minimumSize)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    if (lead.loadForSize(path, minimumSize).ok())
        return true;
    // When the component cannot read the file, the picture loader's result is handed to it, and
    // success then depends on the component holding a bitmap.
    StdPicture picture;
    if (!picture.load(path).ok() || picture.isNull())
        return false;
    lead.setPicture(picture);
    return lead.hasBitmap();
}

bool writeCopyFile(const QImage& image, const QString& path, SaveFormat format, int bitsPerPixel, int qualityFactor)
{
    SaveOptions options;
    options.bitsPerPixel = bitsPerPixel;
    options.qualityFactor = qualityFactor;
    const auto bytes = encodeImage(image, format, options);
    // An encoding failure returns before any write, so the existing file is left alone.
    if (!bytes)
        return false;
    return writeFileAtomically(path, *bytes);
}

QString copySourceFailure(const QString& path)
{
    return QFileInfo(path).isFile() ? QStringLiteral("画像ファイルを読み込めません。")
                                    : QStringLiteral("画像ファイルがありません。");
}

QString copyWriteFailure(const QString& path)
{
    return path + QStringLiteral("\r\n") + QStringLiteral("に書き込めません。") + lastWriteFailure();
}

} // namespace zv
