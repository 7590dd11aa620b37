/*
 * Plans the disk backup. It orders the albums, cuts the ordered list into consecutive runs that
 * each fit a disk's usable bytes, and names the disk folders and the albums' folders on each disk.
 * It also tells where the destination stands against the source by comparing folder identities.
 * BackupTable holds parallel per-disk lists (first album, bytes, over, name, done) that openDisk
 * extends in step, so index d means the same disk in each. allocateAlbumsToDisks fills them and
 * sets m_Complete only when every album was placed; the remaining functions format sizes, times
 * and lists for the dialog.
 */
#include "app/backup/backupplan.h"

#include "platform/text/cp932.h"
#include "platform/text/crlf.h"
#include "platform/text/rounding.h"
#include "platform/text/textcompare.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <sys/stat.h>

#include <cmath>
#include <utility>

namespace zv {

bool BackupTable::allDone() const
{
    // A table without disks counts as not done, so an empty plan never reads as a finished copy.
    if (m_DiskDone.isEmpty())
        return false;
    for (bool done : m_DiskDone) {
        if (!done)
            return false;
    }
    return true;
}

void BackupTable::clearDone()
{
    for (bool& done : m_DiskDone)
        done = false;
}

void BackupTable::clear()
{
    m_Albums.clear();
    m_DiskFirst.clear();
    m_DiskBytes.clear();
    m_DiskOver.clear();
    m_DiskNames.clear();
    m_DiskDone.clear();
    m_TotalBytes = 0;
    // Only an allocation that runs through every album sets this back to true.
    m_Complete = false;
}

void BackupTable::openDisk(int first, const QString& name)
{
    // The five lists grow together. The disk's byte count starts at zero and is written when the
    // allocation closes the disk.
    m_DiskFirst.append(first);
    m_DiskBytes.append(0);
    m_DiskOver.append(false);
    m_DiskNames.append(name);
    m_DiskDone.append(false);
}

double diskReserve(double diskSizeMb)
{
    // Ten percent of the disk plus 100,000 bytes is held back: for 650 MB that is 65,100,000
    // bytes, leaving 584,900,000 usable.
    return diskSizeMb * 1000000.0 * 0.1 + 100000.0;
}

double usableDiskBytes(double diskSizeMb)
{
    return diskSizeMb * 1000000.0 - diskReserve(diskSizeMb);
}

QString diskFolderName(const QString& name, int initialNumber, int d)
{
    // The number wraps into 0..999 and stays non-negative before being padded to three digits:
    // initial number 998 on disk 3 gives 1001 → "001", and -1 gives 999.
    const int number = ((initialNumber + d) % 1000 + 1000) % 1000;
    return name + QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0'));
}

int codePageByteCount(const QString& text)
{
    int bytes = 0;
    // Counted one QChar at a time, so each character's encoded length is added on its own.
    for (const QChar c : text) {
        // A character the code page cannot hold would be stored as one "?".
        const auto encoded = toCp932(QString(c));
        bytes += encoded ? int(encoded->size()) : 1;
    }
    return bytes;
}

bool parseNumeric(const QString& text, double& value)
{
    // Only the C locale's form is read (a dot for decimals, whatever the user's locale).
    // Infinities and NaN are refused, and value is left untouched on any failure.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

namespace {

// True when the key of a is less than the key of b.
bool keyLess(const BackupAlbum& a, const BackupAlbum& b, BackupOrder order)
{
    switch (order) {
    case BackupOrder::Date:
        return a.AlbumDate < b.AlbumDate;
    case BackupOrder::FolderName:
        return compareIgnoreCase(a.FolderPath, b.FolderPath) < 0;
    case BackupOrder::PictureCount:
        return a.PicFileCount < b.PicFileCount;
    case BackupOrder::Size:
        return a.AlbumBytes < b.AlbumBytes;
    }
    return false;
}

} // namespace

bool sortBackupAlbums(QList<BackupAlbum>& albums, BackupOrder order, const std::function<bool(int i, int j)>& step)
{
    const int n = int(albums.size());
    // An exchange sort: albums[i] is swapped with every later album whose key is larger. After row
    // i it holds the largest key of the rest, so the list ends in descending order, and equal keys
    // keep no set order.
    for (int i = 0; i < n; ++i) {
        // Size order reports each compared pair, and the other orders report each row with -1 for
        // j. A step returning false stops the sort and leaves the list partly ordered.
        if (order != BackupOrder::Size && step && !step(i, -1))
            return false;
        for (int j = i + 1; j < n; ++j) {
            if (order == BackupOrder::Size && step && !step(i, j))
                return false;
            if (keyLess(albums[i], albums[j], order))
                std::swap(albums[i], albums[j]);
        }
    }
    return true;
}

AllocationResult allocateAlbumsToDisks(BackupTable& table, const AllocationInput& input,
                                       const std::function<AlbumExtras(int k)>& measure,
                                       const std::function<bool(int k)>& tick)
{
    const double usable = usableDiskBytes(input.diskSizeMb);
    // The albums stay; only the disk lists and totals are rebuilt, and m_Complete stays false
    // until the loop ends.
    table.m_DiskFirst.clear();
    table.m_DiskBytes.clear();
    table.m_DiskOver.clear();
    table.m_DiskNames.clear();
    table.m_DiskDone.clear();
    table.m_TotalBytes = 0;
    table.m_Complete = false;
    table.openDisk(0, diskFolderName(input.diskFolderName, input.diskInitialNumber, 0));

    double cur = 0;
    QStringList missing; // albums whose information folder lacks its text file
    // Writes the running total into the last opened disk, marks that disk over when it passes the
    // usable bytes, and adds it to the table's total.
    const auto closeDisk = [&] {
        const int d = table.diskCount() - 1;
        table.m_DiskBytes[d] = cur;
        table.m_DiskOver[d] = cur > usable;
        table.m_TotalBytes += cur;
    };
    const int n = table.albumCount();
    for (int k = 0; k < n; ++k) {
        // A stop by tick returns at once with the table incomplete, carrying the missing
        // information folders found so far.
        if (tick && !tick(k))
            return {true, missing.isEmpty() ? QString() : missing.join(QString())};
        const BackupAlbum& album = table.m_Albums[k];
        double size = double(album.AlbumBytes);
        AlbumExtras extras;
        if (!album.InfoFolder.isEmpty() && measure)
            extras = measure(k);
        if (!album.InfoFolder.isEmpty()) {
            if (extras.infoTextMissing)
                missing.append(album.FolderPath + kCrLf);
            else
                size += double(extras.infoTextBytes);
        }
        // Missing information files are gathered and reported together: at the last album when any
        // were found, or as soon as ten are found.
        if ((k == n - 1 && !missing.isEmpty()) || missing.size() > 9) {
            return {true, QStringLiteral("以下のアルバム情報ファイルがありません。") + kCrLf + kCrLf +
                              missing.join(QString())};
        }
        if (!album.InfoFolder.isEmpty() && input.incThumbRot) {
            if (extras.thumbFolderMissing)
                return {true, album.FolderPath + kCrLf + QStringLiteral("のサムネールのフォルダがありません。")};
            size += double(extras.thumbFolderBytes);
        }
        // Albums go onto the current disk in order until one would pass the usable bytes; that
        // album opens the next disk. The first album never opens one, and an album larger than a
        // disk ends up on a disk of its own, marked over when closed. With 584,900,000 usable,
        // 500,000,000 on the disk plus 100,000,000 opens a new disk holding 100,000,000.
        if (k > 0 && cur + size > usable) {
            closeDisk();
            table.openDisk(k, diskFolderName(input.diskFolderName, input.diskInitialNumber, table.diskCount()));
            cur = size;
        } else {
            cur += size;
        }
    }
    closeDisk();
    table.m_Complete = true;
    return {};
}

QStringList albumFolderNamesOnDisk(const QStringList& lastNames)
{
    QStringList used;
    const auto taken = [](const QStringList& list, const QString& name) {
        for (const QString& s : list) {
            if (equalsIgnoreCase(s, name))
                return true;
        }
        return false;
    };
    for (const QString& name : lastNames) {
        QString chosen = name;
        // A numbered name must not meet a name of its own either, nor one still to come.
        for (int n = 2; taken(used, chosen); ++n) {
            chosen = name + QStringLiteral("(%1)").arg(n);
            if (taken(lastNames, chosen))
                chosen = name;
        }
        used.append(chosen);
    }
    return used;
}

QString scanRemainingText(double seconds)
{
    // Up to a minute is shown in seconds; beyond it, whole minutes rounded half to even, so both
    // 90 s and 150 s show 2 分.
    if (seconds > 60)
        return QStringLiteral("残り ") + QString::number(roundHalfEven(seconds / 60)) + QStringLiteral(" 分");
    return QStringLiteral("残り ") + QString::number(roundHalfEven(seconds)) + QStringLiteral(" 秒");
}

QString copyRemainingText(double seconds)
{
    // Above an hour, the hours are floored and the rest is rounded to minutes: 5430 s shows 1 時間
    // 30 分, as 30.5 rounds to 30.
    if (seconds > 3600) {
        const double h = std::floor(seconds / 3600);
        return QStringLiteral("残り ") + QString::number(h) + QStringLiteral(" 時間 ") +
               QString::number(roundHalfEven(seconds / 60 - h * 60)) + QStringLiteral(" 分");
    }
    return scanRemainingText(seconds);
}

QString elapsedText(double seconds)
{
    // Negative time shows as zero, and hours take at least two digits and grow past 99: 3725.5 s
    // rounds to 3726 and shows 01:02:06.
    const qint64 s = qint64(roundHalfEven(std::max(0.0, seconds)));
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

QString albumNamesText(const QStringList& names, double columnWidth, const std::function<double(const QString&)>& width)
{
    if (names.isEmpty())
        return QString();
    QString text = names.first();
    // The first name always stands. More are added while the text so far fits the column, so the
    // last name added may run past it.
    for (int i = 1; i < names.size() && width(text) <= columnWidth; ++i)
        text += QStringLiteral(", ") + names[i];
    return text;
}

QString megabytesText(double bytes)
{
    // Decimal megabytes to one place, the tenths rounded half to even. DefaultNumberOptions turns
    // on the C locale's group separator, so 1,234,567,890 bytes show as 1,234.6.
    const double mb = bytes * 0.000001;
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::DefaultNumberOptions);
    return c.toString(roundHalfEven(mb * 10) / 10, 'f', 1);
}

namespace {

// A folder's device and inode: two paths to one folder compare equal however they are spelled or
// linked.
struct FolderId
{
    dev_t dev = 0;
    ino_t ino = 0;
    bool operator==(const FolderId& o) const { return dev == o.dev && ino == o.ino; }
};

bool folderId(const QString& path, FolderId& id)
{
    struct stat st
    {
    };
    // stat follows links. A missing path, or anything but a folder, gives false and leaves id as
    // it was.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    id = {st.st_dev, st.st_ino};
    return true;
}

// True when `folder` (canonical) or one of the folders above it is `target`.
bool isAtOrBelow(const QString& folder, const FolderId& target)
{
    // Climbs the canonical path by its text one folder at a time up to "/", comparing identities
    // at each level; the guard bounds the climb at 4096 levels.
    QString path = folder;
    for (int guard = 0; guard < 4096; ++guard) {
        FolderId id;
        if (folderId(path, id) && id == target)
            return true;
        if (path == QStringLiteral("/") || path.isEmpty())
            return false;
        const int slash = path.lastIndexOf(QLatin1Char('/'));
        path = slash <= 0 ? QStringLiteral("/") : path.left(slash);
    }
    return false;
}

} // namespace

DestinationPlace placeOfDestination(const QString& source, const QString& destination)
{
    // Canonical paths are empty for paths that do not exist, which gives Unknown. The order
    // matters: identity first, then the destination below the source, then above it; only what
    // passes all three is Apart.
    const QString src = QFileInfo(source).canonicalFilePath();
    const QString dst = QFileInfo(destination).canonicalFilePath();
    FolderId srcId, dstId;
    if (src.isEmpty() || dst.isEmpty() || !folderId(src, srcId) || !folderId(dst, dstId))
        return DestinationPlace::Unknown;
    if (srcId == dstId)
        return DestinationPlace::Same;
    if (isAtOrBelow(dst, srcId))
        return DestinationPlace::Inside;
    if (isAtOrBelow(src, dstId))
        return DestinationPlace::Above;
    return DestinationPlace::Apart;
}

} // namespace zv
