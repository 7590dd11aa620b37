/*
 * Answers what the album open needs to know about a folder before it picks a mode. The room check
 * compares the free bytes plus the size of any existing information against an estimate built from
 * the picture count. The album check looks for a binary information file in sFolder or for a text
 * one. The picture checks share one listing of plain files. They keep non-empty files with a
 * picture extension, let the service count the loadable ones, or compare the names with the
 * picture table and show the differences in a box.
 */
#include "control/album/albumfolderprobe.h"

#include "control/album/openmessages.h"
#include "control/base/controlsetup.h"
#include "control/base/infofileoptions.h"
#include "control/base/pathhelpers.h"
#include "platform/drives/driveservice.h"
#include "platform/fs/attributes.h"
#include "platform/fs/dirlookup.h"
#include "platform/fs/fileops.h"
#include "platform/prompt/prompt.h"

#include <QStringList>

#include <algorithm>

namespace orvi {

namespace {

// Matches folders whether hidden or not, so a hidden sFolder is still found.
constexpr int kDirHidden = zv::Attr::Directory | zv::Attr::Hidden;

// Room the information of an album needs: 20,000 bytes a picture and 100,000 besides;
// above 9,100,000 free bytes nobody counts.
constexpr qint64 kPlentyFree = 9100000;
// Example: 50 pictures need 20,000 × 50 + 100,000 = 1,100,000 bytes.
constexpr qint64 kBytesPerPicture = 20000;
constexpr qint64 kBytesBesides = 100000;

bool found(const QString& path, int mask)
{
    return !SafeDir(path, mask).isEmpty();
}

// Plain files of a folder ("*.*", no hidden files, no folders); empty when unreadable.
QList<zv::DirEntry> plainFiles(const QString& folder)
{
    QList<zv::DirEntry> entries;
    // An unreadable folder yields an empty list, so every count built on it is zero.
    if (!zv::dirList(childPath(folder, QStringLiteral("*.*")), zv::Attr::Normal, entries))
        return {};
    return entries;
}

} // namespace

bool AlbumFolderProbe::HasRoomForAlbumInfo(ControlState& state, OpenServices& services, const QString& folder,
                                           bool& writable)
{
    if (folder.isEmpty())
        return false;
    writable = services.isFolderWritable(folder);
    if (!writable)
        return false;
    const qint64 free = services.getDiskFreeBytes(folder);
    // With this much free space, the existing information and the pictures are not measured.
    if (free > kPlentyFree)
        return true;

    // The sizes of the existing sFolder, rFolder and text information file are added to the free
    // bytes.
    double size = 0;
    for (const QString& name : {kSFolderName, kRFolderName}) {
        const QString foundName = SafeDir(childPath(folder, name), kMaskHiddenFolders);
        if (!foundName.isEmpty())
            size += services.treeSize(childPath(folder, foundName));
    }
    const QString text = SafeDir(childPath(folder, kTextPicInfo3Name), kMaskHiddenFiles);
    if (!text.isEmpty())
        size += std::max<qint64>(zv::fileLength(childPath(folder, text)), 0);

    qint64 count = 0;
    for (const zv::DirEntry& entry : plainFiles(folder)) {
        if (isPicExtension(state, entry.name))
            ++count;
    }
    // Example: 500,000 free plus 700,000 existing is 1,200,000. That is at least 1,100,000 for 50
    // pictures, so the answer is true.
    return double(free) + size >= double(kBytesPerPicture * count + kBytesBesides);
}

bool AlbumFolderProbe::IsAlbumFolder(const QString& folder)
{
    const QString sFolder = SafeDir(childPath(folder, kSFolderName), kDirHidden);
    if (!sFolder.isEmpty()) {
        const QString inside = childPath(folder, sFolder);
        // Any one of the three binary file names makes the folder an album.
        for (const char* name : {"PicInfo3.afi", "PicInfo2.afi", "PicInfo.afi"}) {
            if (found(childPath(inside, QLatin1String(name)), kMaskFiles))
                return true;
        }
    }
    for (const QString& name : kTextInfoNames) {
        if (found(childPath(folder, name), kMaskFiles))
            return true;
    }
    return false;
}

QStringList AlbumFolderProbe::PictureFileCandidates(const ControlState& state, const QString& folder)
{
    QStringList paths;
    for (const zv::DirEntry& entry : plainFiles(folder)) {
        if (entry.size > 0 && isPicExtension(state, entry.name))
            paths << childPath(folder, entry.name);
    }
    return paths;
}

int16_t AlbumFolderProbe::ListPictureFiles(ControlState& state, OpenServices& services, const QString& folder)
{
    // The count is capped at 32767 so that it fits in int16_t.
    return int16_t(std::min(services.countRightPicFiles(state, PictureFileCandidates(state, folder)), 32767));
}

bool AlbumFolderProbe::CheckAlbumInfoFileMatch(const ControlState& state, const QString& folder, const AlbumInfo& album,
                                               const PictureTable& pictures)
{
    const zv::DriveResult drive = zv::drives().drive(folder);
    // A drive that cannot be read also skips the check and shows nothing.
    if (!drive.ok() || drive.info.type == zv::DriveType::Fixed)
        return false;

    QStringList names;
    for (const zv::DirEntry& entry : plainFiles(folder)) {
        if (entry.size > 0 && isPicExtension(state, entry.name))
            names.append(entry.name);
    }

    QString text;
    // When the counts differ, only the counts are reported and no names are compared.
    if (names.size() != album.PicN) {
        text = OpenMessages::countMismatch(album.PicN, int(names.size()));
    } else {
        QString lines;
        int missing = 0;
        // Names are compared ignoring case, and the index stays within the picture table's bounds.
        for (int i = 0; i < album.PicN && i < kMaxPictures; ++i) {
            if (names.contains(pictures[i].FileName, Qt::CaseInsensitive))
                continue;
            ++missing;
            lines += OpenMessages::missingFileLine(missing, pictures[i].FileName);
            // After eight missing names, one closing line replaces the rest.
            if (missing == 8) {
                lines += OpenMessages::missingFilesMore();
                break;
            }
        }
        if (missing == 0)
            return false;
        text = OpenMessages::missingFilesHead() + lines;
    }
    zv::msgBox(text, zv::MsgButtons::OK, OpenMessages::kTitleFileMatch);
    return true;
}

} // namespace orvi
