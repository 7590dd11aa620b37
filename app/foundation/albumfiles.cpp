#include "app/foundation/albumfiles.h"

#include "control/base/albuminfofiles.h"
#include "control/base/infofileaccess.h"
#include "control/base/infofileoptions.h"
#include "control/base/pathhelpers.h"
#include "platform/fs/attributes.h"
#include "platform/fs/dirlookup.h"
#include "platform/fs/fileops.h"
#include "platform/fs/pathjoin.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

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
    if (name.isEmpty() || parent.isEmpty())
        return false;
    // Asked of the file system rather than tried: a trial rename to a temporary name and
    // back would leave the album under that name if the program were killed in between.
    struct stat self = {};
    struct stat above = {};
    if (::lstat(QFile::encodeName(folder).constData(), &self) != 0 || !S_ISDIR(self.st_mode) ||
        ::stat(QFile::encodeName(parent).constData(), &above) != 0)
        return false;
    // A mount point cannot be renamed; nor can an entry of a folder we may not write.
    if (self.st_dev != above.st_dev || ::access(QFile::encodeName(parent).constData(), W_OK | X_OK) != 0)
        return false;
    // In a sticky folder (like /tmp) only the owner of the entry or of the folder renames it.
    const uid_t user = ::geteuid();
    if ((above.st_mode & S_ISVTX) && user != 0 && user != self.st_uid && user != above.st_uid)
        return false;
    return true;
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
