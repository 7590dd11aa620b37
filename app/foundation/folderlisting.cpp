/*
 * Reads folders through dirList and walkTree, drive facts through the drive service, and formats
 * sizes and paths for display. Sub-folder decisions share one rule: a directory entry that is not
 * a symbolic link and is not named sFolder, rFolder or pFolder in any case. Byte totals are summed
 * in 64 bits, and a total beyond int32 fails the call. The two version queries return fixed
 * numbers.
 */
#include "app/foundation/folderlisting.h"

#include "control/pictures/takedate.h"
#include "platform/drives/driveservice.h"
#include "platform/fs/dirlookup.h"
#include "platform/fs/fileops.h"
#include "platform/fs/pathjoin.h"
#include "platform/fs/treewalk.h"
#include "platform/text/datevalue.h"
#include "platform/text/rounding.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <limits>

namespace zv {

namespace {

bool isInfoFolderName(const QString& name)
{
    return name.compare(QLatin1String("sFolder"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("rFolder"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("pFolder"), Qt::CaseInsensitive) == 0;
}

bool isListedSubFolder(const DirEntry& e)
{
    // Excluding symbolic links keeps walks and counts from entering linked folders.
    return (e.attributes & Attr::Directory) && !e.isSymlink && !isInfoFolderName(e.name);
}

QString pattern(const QString& folder)
{
    return childPath(folder, QStringLiteral("*"));
}

FsResult walkListing(const QString& folder, QStringList& list, const std::function<bool()>& keepGoing)
{
    WalkCallbacks cb;
    cb.visit = [&](const WalkFolder& f) {
        // keepGoing is checked before the folder is added, so the folder being visited when the
        // walk stops is not listed.
        if (!keepGoing())
            return WalkStep::Stop;
        list.append(f.path);
        return WalkStep::Continue;
    };
    // Only children passing the shared rule are entered, so the whole tree below an excluded
    // folder is skipped.
    cb.descend = [](const WalkFolder&, const DirEntry& e) { return isListedSubFolder(e); };
    cb.onError = [](const QString&, const FsResult&) { return false; };
    return walkTree(folder, Attr::Directory, cb);
}

} // namespace

FsResult ListSubFolders(const QString& folder, QStringList& list)
{
    return walkListing(folder, list, [] { return true; });
}

FsResult ListSubFoldersTimed(const QString& folder, QStringList& list, double limitSeconds, double& usedSeconds)
{
    // A budget that is already spent returns a default result without walking.
    if (usedSeconds > limitSeconds)
        return {};
    QElapsedTimer clock;
    clock.start();
    // The time since the last visit is the time the walk spent reading that folder.
    return walkListing(folder, list, [&] {
        usedSeconds += double(clock.restart()) / 1000.0;
        // The first folder is added whatever the time, as long as the list is still empty.
        // Example: with a limit of 2.0 and 1.5 used, a 0.3 s read gives 1.8 and continues; a
        // further 0.5 s read gives 2.3 and stops.
        return list.isEmpty() || usedSeconds <= limitSeconds;
    });
}

bool HasSubFolder(const QString& folder)
{
    QList<DirEntry> entries;
    // The listing result is ignored: a failure yields no entries and false.
    dirList(pattern(folder), Attr::Directory, entries);
    for (const DirEntry& e : entries) {
        if (isListedSubFolder(e))
            return true;
    }
    return false;
}

int CountFolderContents(const QString& folder, int& fileCount, int32_t& pictureBytes, bool& hasSubFolders,
                        const PictureTypes& types)
{
    // The outputs are reset first, so a -1 return leaves them holding whatever had been counted up
    // to that point.
    fileCount = 0;
    pictureBytes = 0;
    hasSubFolders = false;
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.isDir())
        return -1;
    QList<DirEntry> entries;
    // Hidden entries are included in the listing, both files and folders.
    if (!dirList(pattern(folder), Attr::Hidden | Attr::Directory, entries).ok())
        return -1;
    int pictures = 0;
    qint64 bytes = 0;
    for (const DirEntry& e : entries) {
        if (e.attributes & Attr::Directory) {
            if (!isInfoFolderName(e.name) && !e.isSymlink)
                hasSubFolders = true;
            continue;
        }
        // Every non-directory entry is counted, whether it is a picture or not.
        ++fileCount;
        if (types.IsPictureFile(e.name)) {
            ++pictures;
            bytes += e.size;
            // Going over this limit returns -1, with pictureBytes still holding the last total
            // that fit.
            if (bytes > std::numeric_limits<int32_t>::max())
                return -1;
            pictureBytes = int32_t(bytes);
        }
    }
    return pictures;
}

bool GetFolderPictureSummary(const QString& folder, QString& firstPicturePath, double& takeDate, int& pictureCount,
                             int32_t& pictureBytes, const PictureTypes& types)
{
    auto clear = [&] {
        firstPicturePath.clear();
        takeDate = 0;
        pictureCount = 0;
        pictureBytes = 0;
    };
    clear();
    QList<DirEntry> entries;
    if (!dirList(pattern(folder), Attr::Normal, entries).ok()) {
        clear();
        return false;
    }
    qint64 bytes = 0;
    for (const DirEntry& e : entries) {
        if (!types.IsPictureFile(e.name))
            continue;
        ++pictureCount;
        bytes += e.size;
        // The 32768th picture fails the whole call and clears every output.
        if (bytes > std::numeric_limits<int32_t>::max() || pictureCount > 32767) {
            clear();
            return false;
        }
        // Only the first picture found in listing order provides the path and the date.
        if (pictureCount == 1) {
            firstPicturePath = childPath(folder, e.name);
            double date = 0;
            if (orvi::ReadTakeDate(firstPicturePath, date))
                takeDate = date;
            else
                takeDate = dateValueFromDateTime(modificationTime(firstPicturePath));
        }
    }
    pictureBytes = int32_t(bytes);
    // A folder without pictures returns false with every output cleared.
    if (pictureCount > 0)
        return true;
    clear();
    return false;
}

qint64 GetFolderFilesSize(const QString& folder)
{
    QList<DirEntry> entries;
    // The listing result is ignored, so a folder that cannot be read totals 0.
    dirList(pattern(folder), Attr::Hidden, entries);
    qint64 total = 0;
    for (const DirEntry& e : entries)
        total += e.size;
    return total;
}

QString FormatByteSize(double bytes)
{
    auto grouped = [](double v) {
        QString digits = QString::number(qlonglong(roundHalfEven(v)));
        // Commas are inserted every three digits from the right. The isDigit test stops before a
        // leading minus sign, so "-123456" becomes "-123,456".
        for (qsizetype i = digits.size() - 3; i > 0 && digits.at(i - 1).isDigit(); i -= 3)
            digits.insert(i, QLatin1Char(','));
        return digits;
    };
    // The limits are strict and values are rounded half to even. 10,000,000,000 bytes gives
    // "10,000 M バイト", and 12,500 bytes gives "12 k バイト".
    if (bytes > 10000000000.0)
        return grouped(bytes / 1000000000.0) + QStringLiteral(" G バイト");
    if (bytes > 10000000.0)
        return grouped(bytes / 1000000.0) + QStringLiteral(" M バイト");
    if (bytes > 10000.0)
        return grouped(bytes / 1000.0) + QStringLiteral(" k バイト");
    // Up to 10,000 bytes, the exact byte count is shown without grouping.
    return QString::number(qlonglong(roundHalfEven(bytes))) + QStringLiteral(" バイト");
}

DriveFacts GetDriveInfo(const QString& path)
{
    DriveFacts facts;
    if (path.isEmpty())
        return facts;
    const DriveResult d = drives().drive(QFileInfo(path).absoluteFilePath());
    facts.ready = d.ok();
    if (!d.ok())
        return facts;
    // For a network drive only typeText is set. The type code stays 0, and the serial number and
    // volume name stay empty.
    if (d.info.type == DriveType::Network) {
        facts.typeText = d.info.device; // the share
        return facts;
    }
    facts.driveType = int(d.info.type);
    static const char* const names[] = {"不明のドライブ", "リムーバブル ディスク", "ハード ディスク", "",
                                        "CD-ROM",         "RAM ディスク"};
    // A type code outside 0..5 leaves typeText empty.
    if (facts.driveType >= 0 && facts.driveType <= 5)
        facts.typeText = QString::fromUtf8(names[facts.driveType]);
    facts.serialNumber = d.info.serialNumber;
    facts.volumeName = d.info.volumeName;
    return facts;
}

QString GetRemovableVolumeName(const QString& drivePath, bool& noIdentity)
{
    // A path that does not start with "/" returns at once and leaves noIdentity as the caller set
    // it.
    if (drivePath.isEmpty() || !drivePath.startsWith(QLatin1Char('/')))
        return {};
    noIdentity = false;
    const DriveResult d = drives().drive(drivePath);
    if (!d.ok() || (d.info.type != DriveType::Removable && d.info.type != DriveType::CdRom))
        return {};
    // noIdentity is true only when there is no label and the serial number is 0.
    noIdentity = d.info.volumeName.isEmpty() && d.info.serialNumber == 0;
    return d.info.volumeName;
}

double GetFolderDateCreated(const QString& folder)
{
    if (folder.isEmpty())
        return -1;
    const QDateTime created = drives().folderCreated(folder);
    return created.isValid() ? dateValueFromDateTime(created) : -1;
}

// This is a fixed number; the system is not queried.
int GetWindowsVersionCode()
{
    return 25;
}

int GetWindowsMinorVersion()
{
    return 1;
}

QString WrapMyDocumentsPath(const QString& path, const QString& documentsName)
{
    const qsizetype n = path.size();
    const qsizetype nameLength = documentsName.size();
    // A name longer than the path allows, or an empty name, returns the path unchanged.
    if (nameLength == 0 || n < nameLength + 3)
        return path;
    // At least two characters must follow the name for the path to be broken.
    const qsizetype hit = path.indexOf(documentsName, 0, Qt::CaseInsensitive);
    if (hit < 0 || hit + nameLength + 2 > n)
        return path;
    return path.left(hit + nameLength) + QStringLiteral("\r\n   ") + path.mid(hit + nameLength);
}

} // namespace zv
