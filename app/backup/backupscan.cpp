/*
 * Decides whether one folder is an album whose information agrees with its picture files, a folder
 * of bare pictures, or neither, and fills a BackupAlbum with the picture paths, count, bytes and
 * date the allocation needs. CheckBackupAlbum first finds the information: the folder's own
 * sFolder holding a picture information file, else the album's stock folder looked up in the
 * BackupStock table, else the folder itself when it has a text information file. With none of
 * these, or when the information cannot be opened, checkPicturesOnly judges the folder by its
 * files alone. With information, findListedPictures resolves every listed name on disk and
 * checkUnlistedPictures sums their bytes and rejects any readable picture the information does not
 * list. measureExtras later works on the InfoFolder chosen here.
 */
#include "app/backup/backupscan.h"

#include "app/foundation/stocklookup.h"
#include "control/base/albuminfofiles.h"
#include "control/base/pathhelpers.h"
#include "control/stock/stockinfofile.h"
#include "platform/fs/attributes.h"
#include "platform/fs/dirlookup.h"
#include "platform/fs/entryhelpers.h"
#include "platform/fs/fileops.h"
#include "platform/fs/treewalk.h"
#include "platform/imaging/imagefile.h"
#include "platform/imaging/stdpicture.h"
#include "platform/text/datevalue.h"
#include "platform/text/textcompare.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <memory>

namespace zv {

namespace {

// A name from an information file names one file of the album folder only when it is a
// single plain name: no separator, no wildcard, not "." or "..".
bool isPlainFileName(const QString& name)
{
    // "." and ".." would point back at the folder or out of it, and a separator or wildcard would
    // let one name reach another folder or match several files.
    return !name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('*')) && !name.contains(QLatin1Char('?')) &&
           !name.contains(QChar(0));
}

// The on-disk name of a fixed name in a folder (found ignoring case), or empty.
QString foundName(const QString& folder, const QString& name, int mask)
{
    return orvi::SafeDir(childPath(folder, name), mask);
}

// True when the album keeps its information in its own sFolder.
bool hasOwnInformation(const QString& folder)
{
    // The sFolder counts only when it is a real folder holding at least one of the three picture
    // information files; an sFolder without them leaves the album to the stock lookup.
    const QString sFolder = foundName(folder, orvi::kSFolderName, orvi::kMaskHiddenFolders);
    if (sFolder.isEmpty() || !isFolder(childPath(folder, sFolder)))
        return false;
    for (const QString& name : {orvi::kPicInfo3Name, orvi::kPicInfo2Name, orvi::kPicInfo1Name}) {
        if (!foundName(childPath(folder, sFolder), name, orvi::kMaskFiles).isEmpty())
            return true;
    }
    return false;
}

bool hasTextInformation(const QString& folder)
{
    // Any one of the three text information files is enough; the third one is looked for among
    // hidden files, the other two among plain files.
    return !foundName(folder, orvi::kTextPicInfo3Name, orvi::kMaskHiddenFiles).isEmpty() ||
           !foundName(folder, orvi::kTextPicInfo2Name, orvi::kMaskFiles).isEmpty() ||
           !foundName(folder, orvi::kTextPicInfo1Name, orvi::kMaskFiles).isEmpty();
}

// Each picture the information names, found in the folder; Mismatch when one is missing
// or is not a plain name.
AlbumCheck findListedPictures(const QString& folder, const orvi::PictureTable& pictures, BackupAlbum& record)
{
    // Stops at the first bad or absent name, so PicPaths may then hold only the paths found before
    // it; the caller returns Mismatch and does not use them.
    for (int i = 0; i < record.PicFileCount; ++i) {
        const QString& name = pictures[size_t(i)].FileName;
        if (!isPlainFileName(name))
            return AlbumCheck::Mismatch;
        const QString onDisk = foundName(folder, name, orvi::kMaskFiles);
        if (onDisk.isEmpty())
            return AlbumCheck::Mismatch;
        // The on-disk spelling is stored so the path equals the one checkUnlistedPictures builds
        // from the folder listing.
        record.PicPaths.append(childPath(folder, onDisk));
    }
    return AlbumCheck::Album;
}

} // namespace

bool BackupStock::read()
{
    QFile file(childPath(rootFolder, orvi::StockInfoFile::kFileName));
    // An empty root answers false before anything is opened; on every false return count and
    // entries stay as they were.
    if (rootFolder.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    const auto table = orvi::StockInfoFile::decode(file.readAll());
    if (!table)
        return false;
    // The count is kept within 0 and the rows read, so the lookup is never handed more entries
    // than exist; a stored count of 12 with 10 rows gives 10.
    count = std::clamp(int(table->count), 0, int(table->rows.size()));
    entries = table->rows;
    return true;
}

bool BackupStock::exists() const
{
    return !rootFolder.isEmpty() && QFileInfo::exists(childPath(rootFolder, orvi::StockInfoFile::kFileName));
}

QString BackupScanner::StockFolderOfAlbum(const QString& folder) const
{
    // With no stock entries no lookup is made and the album has no stock folder.
    if (m_stock.count <= 0)
        return QString();
    return GetStockFolder(m_stock.rootFolder, folder, m_stock.count, m_stock.entries);
}

bool BackupScanner::IsReadablePictureFile(const QString& path) const
{
    // While movies are enabled an .avi counts as readable by its extension alone, without opening
    // it.
    if (m_types.AviExcuteEnable == 1 && equalsIgnoreCase(orvi::GetExtension(path), QStringLiteral("avi")))
        return true;
    // A header read comes first; when it fails or gives a zero width or height, a full load by
    // StdPicture decides.
    const ImageInfo info = readImageInfo(path);
    if (info.ok() && info.size.width() != 0 && info.size.height() != 0)
        return true;
    StdPicture picture;
    return picture.load(path).ok();
}

AlbumCheck BackupScanner::CheckBackupAlbum(const QString& folder, BackupAlbum& record, bool& leftOut) const
{
    // Both outputs are reset so a reused record carries nothing from the previous folder.
    leftOut = false;
    record = BackupAlbum{};
    record.FolderPath = folder;

    // Where the information is.
    if (hasOwnInformation(folder)) {
        record.InfoFolder = folder;
    } else {
        record.InfoFolder = StockFolderOfAlbum(folder);
        // Without its own information or a stock folder, the folder itself serves only when it
        // holds a text information file; otherwise it is judged as bare pictures.
        if (record.InfoFolder.isEmpty() && !hasTextInformation(folder))
            return checkPicturesOnly(folder, record, leftOut);
        if (record.InfoFolder.isEmpty())
            record.InfoFolder = folder;
    }

    orvi::AlbumInfo album;
    auto pictures = std::make_unique<orvi::PictureTable>();
    bool old = false;
    // A result of zero or less also falls back to bare pictures, so an unreadable information file
    // does not by itself exclude the folder.
    if (orvi::OpenAlbumInfo(record.InfoFolder, album, *pictures, old) <= 0)
        return checkPicturesOnly(folder, record, leftOut);
    // Clamped to 0..kMaxPictures before it indexes the picture table in findListedPictures.
    record.PicFileCount = std::clamp(int(album.PicN), 0, orvi::kMaxPictures);
    record.AlbumDate = album.AlbDate;
    // Information that lists no pictures makes the folder no album; there is no fallback to its
    // files here.
    if (record.PicFileCount == 0)
        return AlbumCheck::NotAlbum;
    if (findListedPictures(folder, *pictures, record) == AlbumCheck::Mismatch)
        return AlbumCheck::Mismatch;
    return checkUnlistedPictures(folder, record, leftOut);
}

// Counts the listed pictures' bytes; a readable picture the information does not know
// makes the album a mismatch.
AlbumCheck BackupScanner::checkUnlistedPictures(const QString& folder, BackupAlbum& record, bool& leftOut) const
{
    QList<DirEntry> files;
    // A folder that cannot be listed is excluded and flagged through leftOut so the user can be
    // told.
    if (!dirList(childPath(folder, QStringLiteral("*")), Attr::Normal, files).ok()) {
        leftOut = true;
        return AlbumCheck::NotAlbum;
    }
    record.AlbumBytes = 0;
    for (const DirEntry& file : files) {
        if (!m_types.IsPictureFile(file.name))
            continue;
        const QString path = childPath(folder, file.name);
        // Only listed paths add to AlbumBytes; the match is on the exact path string.
        if (record.PicPaths.contains(path)) {
            record.AlbumBytes += file.size;
            continue;
        }
        // A picture the information does not know, unless it is empty or unreadable.
        if (file.size > 0 && IsReadablePictureFile(path))
            return AlbumCheck::Mismatch;
    }
    return AlbumCheck::Album;
}

AlbumCheck BackupScanner::checkPicturesOnly(const QString& folder, BackupAlbum& record, bool& leftOut) const
{
    // Reset because the record may still hold an InfoFolder from a failed information read;
    // InfoFolder is cleared only once pictures are found.
    record.PicFileCount = 0;
    record.AlbumBytes = 0;
    record.PicPaths.clear();
    QList<DirEntry> files;
    if (!dirList(childPath(folder, QStringLiteral("*")), Attr::Normal, files).ok()) {
        leftOut = true;
        return AlbumCheck::NotAlbum;
    }
    for (const DirEntry& file : files) {
        if (!m_types.IsPictureFile(file.name))
            continue;
        // The 301st picture makes the whole folder left out, with the record emptied, rather than
        // backing up the first 300.
        if (record.PicFileCount >= kMaxBackupPictures) {
            leftOut = true;
            record.PicPaths.clear();
            record.PicFileCount = 0;
            record.AlbumBytes = 0;
            return AlbumCheck::NotAlbum;
        }
        record.PicPaths.append(childPath(folder, file.name));
        record.AlbumBytes += file.size;
        ++record.PicFileCount;
    }
    if (record.PicFileCount == 0)
        return AlbumCheck::NotAlbum;
    record.InfoFolder.clear();
    // The date comes from the modification time of the first picture in listing order.
    record.AlbumDate = dateValueFromDateTime(modificationTime(record.PicPaths.first()));
    return AlbumCheck::Pictures;
}

AlbumExtras BackupScanner::measureExtras(const BackupAlbum& album, bool incThumbRot) const
{
    AlbumExtras extras;
    // Looked for in InfoFolder, which may be the stock folder rather than the album folder.
    const QString text = foundName(album.InfoFolder, orvi::kTextPicInfo3Name, orvi::kMaskHiddenFiles);
    // An absent text file is reported, not counted; a negative length from fileLength counts as 0
    // bytes.
    if (text.isEmpty())
        extras.infoTextMissing = true;
    else
        extras.infoTextBytes = std::max<qint64>(0, fileLength(childPath(album.InfoFolder, text)));
    if (incThumbRot) {
        const QString sFolder = foundName(album.InfoFolder, orvi::kSFolderName, orvi::kMaskHiddenFolders);
        if (sFolder.isEmpty() || !isFolder(childPath(album.InfoFolder, sFolder))) {
            extras.thumbFolderMissing = true;
        } else {
            bool limit = false;
            // The whole sFolder tree is totalled; only the size part of the result is kept.
            extras.thumbFolderBytes = treeSize(childPath(album.InfoFolder, sFolder), 0, 0, limit).size;
        }
    }
    return extras;
}

} // namespace zv
