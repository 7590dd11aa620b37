#pragma once
// The plan of a disk backup, without widgets: the albums to back up, their order, their
// packing into numbered disk folders of one disk size each, the names of the album
// folders on a disk, and the texts of the counters. The dialog frmDiskBackupMaker owns
// one BackupTable and draws it; the scan (backupscan.h) fills its albums and the copy
// (backupcopy.h) works from it. Plain values, UI thread.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace zv {

// One album (or folder of pictures) to back up.
struct BackupAlbum
{
    QString FolderPath;   // the album folder as the folder listing gave it
    QString InfoFolder;   // where its information lives (the folder or its stock folder); empty: none
    double AlbumDate = 0; // date value of the album, or of its first picture file
    int PicFileCount = 0;
    qint64 AlbumBytes = 0; // lengths of its picture files
    QStringList PicPaths;  // full paths of the picture files to copy
};

// The album order of the dialog's list "フォルダ順序".
enum class BackupOrder { Date = 0, FolderName = 1, PictureCount = 2, Size = 3 };

// The table: albums in table order and the disks they are packed into. No disk means no
// table. A stopped allocation leaves a table that is shown but not complete.
struct BackupTable
{
    QList<BackupAlbum> m_Albums;
    QList<int> m_DiskFirst; // index of each disk's first album, rising strictly from 0
    QList<double> m_DiskBytes;
    QList<bool> m_DiskOver; // the disk holds more than the usable size ("×")
    QStringList m_DiskNames;
    QList<bool> m_DiskDone; // copied completely ("○")
    double m_TotalBytes = 0;
    bool m_Complete = false; // the allocation ran to its end

    int albumCount() const { return int(m_Albums.size()); }
    int diskCount() const { return int(m_DiskFirst.size()); }
    // One past the disk's last album.
    int diskEnd(int d) const { return d + 1 < diskCount() ? m_DiskFirst[d + 1] : albumCount(); }
    bool allDone() const;
    void clearDone();
    // Empties the table: no albums, no disks, total 0.
    void clear();
    // Opens disk d (= diskCount()) with album `first`.
    void openDisk(int first, const QString& name);
};

// Bytes left free on every disk, and the bytes a disk of that many MB (10^6 bytes) may hold.
double diskReserve(double diskSizeMb);
double usableDiskBytes(double diskSizeMb);

// name + (initialNumber + d) mod 1000 in three digits: BK998, BK999, BK000 ...
QString diskFolderName(const QString& name, int initialNumber, int d);

// Bytes of the text in the system code page: one per character, two for a full-width one.
int codePageByteCount(const QString& text);

// True when the text is a number as the dialog's numeric fields take it; value receives it.
bool parseNumeric(const QString& text, double& value);

// The exchange sort of the table: for each position i and each later j, the two are
// exchanged when the key at i is less than the key at j, so every order is descending
// (newest, Z to A ignoring case, most pictures, largest) and ties come out as this sort
// leaves them. step(i, j) runs once per i (j = -1) for the keys 0 to 2 and once per j for
// the size; false stops the sort where it is. False when stopped.
bool sortBackupAlbums(QList<BackupAlbum>& albums, BackupOrder order, const std::function<bool(int i, int j)>& step);

// What the allocation learns of one album beside its picture bytes.
struct AlbumExtras
{
    bool infoTextMissing = false; // an information folder without "TextPicInfo3.txt"
    qint64 infoTextBytes = 0;
    bool thumbFolderMissing = false; // with thumbnails asked for: an information folder without sFolder
    qint64 thumbFolderBytes = 0;
};

struct AllocationInput
{
    double diskSizeMb = 650;
    QString diskFolderName;
    int diskInitialNumber = 1;
    bool incThumbRot = true;
};

struct AllocationResult
{
    bool stopped = false; // the allocation did not reach its end (the table is not complete)
    QString message;      // what to tell the user, empty for none
};

// Packs the table's albums, in table order, into disks of the usable size (next fit: an
// album that does not fit opens the next disk; the first album always goes on the first
// disk). measure(k) tells the extras of album k (called only for albums with information);
// tick(k) runs before album k and false stops the allocation. The disk being filled when
// it stops is not closed (0 bytes, no "×", not in the total).
AllocationResult allocateAlbumsToDisks(BackupTable& table, const AllocationInput& input,
                                       const std::function<AlbumExtras(int k)>& measure,
                                       const std::function<bool(int k)>& tick);

// The names of the album folders of one disk, from the albums' last folder names: a name
// met before on the disk (ignoring letter case) becomes "Trip(2)", "Trip(3)" ...
QStringList albumFolderNamesOnDisk(const QStringList& lastNames);

// "残り 3 分" / "残り 40 秒" of the folder scan, "残り 2 時間 5 分" ... of the copy.
QString scanRemainingText(double seconds);
QString copyRemainingText(double seconds);
// Elapsed whole seconds as "hh:mm:ss" (hours beyond 99 keep all their digits).
QString elapsedText(double seconds);

// Column "アルバム名": the first name, then ", " and the next names while the text is not
// wider than the column; the name that made it wider stays.
QString albumNamesText(const QStringList& names, double columnWidth,
                       const std::function<double(const QString&)>& width);

// "#,###,##0.0" of bytes in MB.
QString megabytesText(double bytes);

// Where a destination root lies against the source root, judged on the folders
// themselves (symbolic links, "..", a trailing "/" and another spelling of the same
// folder all lead to the same answer).
enum class DestinationPlace { Apart, Same, Inside, Above, Unknown };
DestinationPlace placeOfDestination(const QString& source, const QString& destination);

} // namespace zv
