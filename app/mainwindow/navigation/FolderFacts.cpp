/*
 * Answers folder questions from the disk. ClassifyFolder looks for album information first (the
 * control's stock folder, then binary files in the hidden sFolder, then text files, newest version
 * first) and only then lists the files for pictures, which FolderHasPictures does alone.
 * GetFolderDriveInfo asks the drive service, and CollectSubFolders walks the tree depth-first with
 * an explicit stack.
 */
#include "app/mainwindow/navigation/FolderFacts.h"

#include "app/mainwindow/navigation/foldertreenodes.h"

#include "control/IORVI.h"
#include "control/base/pathhelpers.h"
#include "platform/drives/driveservice.h"
#include "platform/fs/dirlookup.h"
#include "platform/fs/treewalk.h"
#include "platform/text/datevalue.h"
#include "platform/text/textcompare.h"

#include <QFileInfo>
#include <QSet>

#include <sys/stat.h>

namespace zv {

namespace {

// The information files looked for in the folder itself, newest version first: the
// binary files inside the hidden information folder, then the text files beside it.
struct InfoCandidate
{
    const char* name;
    int mask;
};
const InfoCandidate kBinaryInfo[] = {{"sFolder/PicInfo3.afi", orvi::kMaskFiles},
                                     {"sFolder/PicInfo2.afi", orvi::kMaskFiles},
                                     {"sFolder/PicInfo.afi", orvi::kMaskFiles}};
// Tried only when no binary file was found; the newest text file is matched as a hidden file.
const InfoCandidate kTextInfo[] = {{"TextPicInfo3.txt", orvi::kMaskHiddenFiles},
                                   {"TextPicInfo2.txt", orvi::kMaskFiles},
                                   {"TextPicInfo.txt", orvi::kMaskFiles}};

// Joins the name SafeDir returned to the candidate's own directory: folder /a/b and
// sFolder/PicInfo2.afi give /a/b/sFolder plus that name. Empty when nothing is found.
QString findInfo(const QString& folder, const InfoCandidate& c)
{
    const QString path = childPath(folder, QLatin1String(c.name));
    const QString found = orvi::SafeDir(path, c.mask);
    if (found.isEmpty())
        return QString();
    return childPath(path.left(path.lastIndexOf(QLatin1Char('/'))), found);
}

} // namespace

int FolderFacts::ClassifyFolder(const QString& Folder) const
{
    int picCount = -1;
    int infoPlace = -1;
    QString infoFile;
    return ClassifyFolder(Folder, picCount, infoPlace, infoFile);
}

int FolderFacts::ClassifyFolder(const QString& Folder, int& PicCount, int& InfoPlace, QString& InfoFile) const
{
    InfoFile.clear();
    InfoPlace = -1;
    int result = kPlainFolder;

    // A stock folder known to the control decides "album" before the folder's own files are looked
    // at.
    const QString stock = m_control.SearchStockFolder(Folder);
    if (!stock.isEmpty()) {
        InfoFile = childPath(stock, QStringLiteral("sFolder/PicInfo3.afi"));
        InfoPlace = 1;
        result = kAlbumFolder;
    } else {
        // The binary candidates all lie in sFolder, so they are tried only when it exists; the
        // first one found stops the loop.
        if (!orvi::SafeDir(childPath(Folder, QStringLiteral("sFolder")), orvi::kMaskHiddenFolders).isEmpty())
            for (const InfoCandidate& c : kBinaryInfo)
                if (InfoFile = findInfo(Folder, c); !InfoFile.isEmpty())
                    break;
        if (InfoFile.isEmpty())
            for (const InfoCandidate& c : kTextInfo)
                if (InfoFile = findInfo(Folder, c); !InfoFile.isEmpty())
                    break;
        if (!InfoFile.isEmpty()) {
            InfoPlace = 0;
            result = kAlbumFolder;
        }
    }
    if (result == kAlbumFolder && PicCount == -1)
        return result;

    QList<DirEntry> files;
    // On a failed listing the kind found so far stands and PicCount is unchanged.
    if (!dirList(childPath(Folder, QStringLiteral("*.*")), orvi::kMaskFiles, files).ok())
        return result;
    for (const DirEntry& f : files) {
        if (!m_types.IsPictureFile(f.name))
            continue;
        // In ask mode this is reached only for a non-album, so the first picture decides kind 2.
        if (PicCount == -1)
            return kPictureFolder;
        ++PicCount;
    }
    // An album stays kind 1 with pictures. Example: PicCount 3 on entry and two pictures in a
    // plain folder give PicCount 5 and kind 2.
    if (result != kAlbumFolder && PicCount > 0)
        result = kPictureFolder;
    return result;
}

bool FolderFacts::FolderHasPictures(const QString& Folder) const
{
    QList<DirEntry> files;
    dirList(childPath(Folder, QStringLiteral("*.*")), orvi::kMaskFiles, files);
    for (const DirEntry& f : files)
        if (m_types.IsPictureFile(f.name))
            return true;
    return false;
}

int FolderFacts::GetFolderDriveInfo(const QString& Path)
{
    double date = 0;
    int32_t serial = 0;
    QString volume;
    int root = 0;
    return GetFolderDriveInfo(Path, date, serial, volume, root);
}

int FolderFacts::GetFolderDriveInfo(const QString& Path, double& DateCreated, int32_t& SerialNumber,
                                    QString& VolumeName, int& IsDriveRoot)
{
    // Returns before any out-parameter is touched.
    if (Path.isEmpty())
        return 0;
    const DriveResult drive = drives().drive(Path);
    if (!drive.ok() || !QFileInfo(Path).isDir())
        return 0;
    SerialNumber = drive.info.serialNumber;
    VolumeName = drive.info.volumeName;
    QString path = Path;
    // Trailing slashes go from both sides except a lone "/", so "/media/d/" equals "/media/d";
    // IsDriveRoot is -1 for the root.
    if (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    QString root = drive.info.root;
    if (root.size() > 1 && root.endsWith(QLatin1Char('/')))
        root.chop(1);
    IsDriveRoot = path == root ? -1 : 0;
    const QDateTime created = drives().folderCreated(Path);
    DateCreated = created.isValid() ? dateValueFromDateTime(created) : 0;
    return int(drive.info.type);
}

void FolderFacts::CollectSubFolders(const QString& Folder, QStringList& Folders)
{
    // Each level appends its own sub-folders, then descends into them one after the
    // other; a stack of pending ranges keeps that order without recursion.
    struct Pending
    {
        // Index in Folders of the next sub-folder to descend into; end is one past the level's
        // last.
        qsizetype next;
        qsizetype end;
    };
    // Device and inode pairs already listed, so a folder reached again by another path is listed
    // once.
    QSet<QPair<quint64, quint64>> visited;
    auto identity = [](const QString& path, QPair<quint64, quint64>& id) {
        struct stat st;
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            return false;
        id = {quint64(st.st_dev), quint64(st.st_ino)};
        return true;
    };
    auto appendChildren = [&](const QString& folder) -> Pending {
        const qsizetype start = Folders.size();
        QPair<quint64, quint64> id;
        if (!identity(folder, id) || visited.contains(id))
            return {start, start};
        visited.insert(id);
        QList<DirEntry> entries;
        if (!dirList(childPath(folder, QStringLiteral("*")), Attr::Directory, entries).ok())
            return {start, start};
        for (const DirEntry& e : entries)
            if ((e.attributes & Attr::Directory) && !e.isSymlink && !IsLeftOutFolderName(e.name))
                Folders.append(childPath(folder, e.name));
        return {start, Folders.size()};
    };

    // Folder itself is never appended. Example: A and B under Folder, A1 under A, give A, B, A1,
    // then B's sub-folders.
    QList<Pending> stack{appendChildren(Folder)};
    while (!stack.isEmpty()) {
        Pending& top = stack.last();
        // A range deeper than kMaxWalkDepth stays in Folders, but its folders are not descended
        // into.
        if (top.next >= top.end || stack.size() > kMaxWalkDepth) {
            stack.removeLast();
            continue;
        }
        // A copy, because appendChildren appends to Folders.
        const QString folder = Folders.at(top.next++);
        stack.append(appendChildren(folder));
    }
}

} // namespace zv
