#include "app/foundation/albumfiles.h"

#include "control/base/albuminfofiles.h"
#include "control/base/infofileaccess.h"
#include "control/base/infofileoptions.h"
#include "control/base/pathhelpers.h"
#include "platform/fs/attributes.h"
#include "platform/fs/dirlookup.h"
#include "platform/fs/fileops.h"
#include "platform/fs/pathjoin.h"
#include "platform/text/rounding.h"

#include <QTime>

namespace zv {

bool SaveAlbumInfo(const QString& infoFolder, orvi::AlbumInfo& album, orvi::PictureTable& pictures)
{
    if (infoFolder.isEmpty())
        return false;
    if (album.AlbDate == 0 && album.PicN != 0) {
        if (album.IndexPicNo < 0 || album.IndexPicNo >= int(pictures.size()))
            return false;
        album.AlbDate = pictures[size_t(album.IndexPicNo)].TakeDate;
    }
    // The control's writer makes a missing sFolder visible; this writer's is hidden.
    if (!orvi::infofile::folderFound(childPath(infoFolder, orvi::kSFolderName), Attr::Hidden | Attr::Directory)) {
        const QString sFolder = childPath(infoFolder, orvi::kSFolderName);
        if (!makeFolder(sFolder).ok() || !setFileAttributes(sFolder, Attr::Hidden).ok())
            return false;
    }
    const orvi::SaveResult result =
        orvi::SaveAlbumInfo(infoFolder, album, pictures, /*force=*/true, orvi::InfoFileOptions::mainProgram({}));
    return result.status == orvi::SaveStatus::Saved;
}

bool CanRenameFolder(const QString& folder)
{
    if (folder.isEmpty() || !(fileAttributes(folder) & Attr::Directory))
        return false;
    QString parent;
    QString name;
    splitLastPart(folder, parent, name);
    if (name.isEmpty())
        return false;
    const double seconds = roundHalfEven(QTime::currentTime().msecsSinceStartOfDay() / 1000.0);
    const QString digits = QStringLiteral("%1").arg(qint64(seconds), 3, 10, QLatin1Char('0')).right(4);
    const QString temporary = childPath(parent, QStringLiteral("FDWC") + digits);
    if (!renameNoReplace(folder, temporary).ok())
        return false;
    // The folder must not be left under the temporary name: a failed way back is tried once
    // more, and the test says no either way.
    if (renameNoReplace(temporary, folder).ok())
        return true;
    renameNoReplace(temporary, folder);
    return false;
}

bool IsAlbumFolder(const QString& folder)
{
    if (folder.isEmpty())
        return false;
    for (const QString& name : {orvi::kPicInfo3Name, orvi::kPicInfo2Name, orvi::kPicInfo1Name}) {
        if (!orvi::infofile::sFolderFilePath(folder, name).isEmpty())
            return true;
    }
    return false;
}

bool HoldsAlbumInformation(const QString& infoFolder)
{
    if (infoFolder.isEmpty())
        return false;
    const QString sFolder = childPath(infoFolder, orvi::kSFolderName);
    for (const QString& name : {orvi::kPicInfo3Name, orvi::kPicInfo2Name, orvi::kPicInfo1Name})
        if (!orvi::SafeDir(childPath(sFolder, name), orvi::kMaskHiddenFiles).isEmpty())
            return true;
    for (const QString& name : orvi::kTextInfoNames)
        if (!orvi::SafeDir(childPath(infoFolder, name), orvi::kMaskHiddenFiles).isEmpty())
            return true;
    return false;
}

} // namespace zv
