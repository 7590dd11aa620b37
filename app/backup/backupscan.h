#pragma once
// The check of one folder for the disk backup: does it hold an album whose information
// agrees with its picture files, a folder of pictures without information, or neither;
// where its information lives (the folder itself or its stock folder); and what the
// allocation measures of its information folder. Only reads the disk. UI thread.

#include "app/backup/backupplan.h"
#include "app/foundation/pathhelpers.h"
#include "control/base/stockentry.h"

#include <QList>
#include <QString>

namespace zv {

enum class AlbumCheck {
    NotAlbum = 0, // no pictures, or left out (see leftOut)
    Album = 1,    // information and files agree
    Pictures = 2, // pictures without information
    Mismatch = 3  // information and files disagree
};

// The stock table the scan looks albums up in (read once per table making).
struct BackupStock
{
    QString rootFolder;
    int count = 0;
    QList<orvi::StockEntry> entries;

    // Reads rootFolder/StockInfo.afi; false when it is missing or cannot be read (the
    // entries then stay as they were).
    bool read();
    // True when rootFolder holds a stock table file.
    bool exists() const;
};

// A folder without information may hold at most this many pictures.
inline constexpr int kMaxBackupPictures = 300;

class BackupScanner
{
public:
    BackupScanner(const PictureTypes& types, const BackupStock& stock) : m_types(types), m_stock(stock) {}

    // Checks the folder into record. leftOut tells that a NotAlbum answer hides pictures
    // the backup cannot take (more than 300 without information, or a folder or an
    // information file that could not be read), so the user can be told.
    AlbumCheck CheckBackupAlbum(const QString& folder, BackupAlbum& record, bool& leftOut) const;

    // The album's stock folder, or empty.
    QString StockFolderOfAlbum(const QString& folder) const;

    // True for a picture file that can be read as one (a movie while movies count).
    bool IsReadablePictureFile(const QString& path) const;

    // What the allocation adds for an album with information: its "TextPicInfo3.txt" and,
    // when asked, its whole sFolder.
    AlbumExtras measureExtras(const BackupAlbum& album, bool incThumbRot) const;

private:
    AlbumCheck checkPicturesOnly(const QString& folder, BackupAlbum& record, bool& leftOut) const;
    AlbumCheck checkUnlistedPictures(const QString& folder, BackupAlbum& record, bool& leftOut) const;

    const PictureTypes& m_types;
    const BackupStock& m_stock;
};

} // namespace zv
