#pragma once
// TargetAlbumRecords: the album information of the folder that pictures were moved or
// copied into, read from and written to its information files directly (the target is
// not the open album). The arriving pictures' records are appended unchanged but for
// their file names; a folder without information gets information made of them alone.
// UI thread; the files are opened and closed within each call.

#include "control/base/albuminfo.h"
#include "control/base/pictureinfo.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

namespace zv {

class TargetAlbumRecords
{
public:
    TargetAlbumRecords();

    // OpenAlbumInfo of the target information folder: 1..6 the version read, -1 none,
    // -2 unreadable.
    int read(const QString& infoFolder);
    // True when the target had no information to append to.
    bool newInformation() const { return m_read <= 0; }

    // Appends, in list order, the source records of the pictures that arrived, each named
    // with its destination name. PicN, TotalSize (and for new information IndexPicNo 0
    // and the first picture's shooting date as album date) follow. False when the table
    // would exceed 300 records (nothing appended then).
    bool append(const orvi::PictureTable& source, const QList<int16_t>& picNos, const QStringList& destinationNames,
                const QList<bool>& arrived);

    // SaveAlbumInfo into the folder read from; false when it could not be written, after
    // the information as it was read has been put back (or, for a folder that had none,
    // the half-written file removed).
    bool write();
    // The system's reason of the last failed write (a full disk), for the user.
    const QString& failureReason() const { return m_failure; }

    // Back to the information as it was read, in memory (before another append).
    void reset();
    // Puts the information as it was read back on the disk (for a folder that had none,
    // removes the written file); false when that failed.
    bool takeBack();

    const orvi::AlbumInfo& album() const { return m_album; }
    const orvi::PictureTable& pictures() const { return *m_pictures; }
    // The thumbnail base path of the index picture in the information folder.
    QString indexThumbnailBase() const;

private:
    QString m_infoFolder;
    int m_read = -1;
    bool m_hadText = false;
    QString m_failure;
    orvi::AlbumInfo m_album;
    std::unique_ptr<orvi::PictureTable> m_pictures;
    orvi::AlbumInfo m_readAlbum;
    std::unique_ptr<orvi::PictureTable> m_readPictures;
};

} // namespace zv
