/*
 * Keeps the target folder's album information in memory. read loads it and keeps an as-read copy,
 * append adds arriving records, and write saves it and on failure restores the disk through
 * takeBack. The as-read copy in m_readAlbum and m_readPictures backs both reset in memory and
 * takeBack on disk. The expected order is read, then append, then write. newInformation, derived
 * from read's result, decides whether appending starts at 0 or after the existing records.
 */
#include "app/mainwindow/fileops/TargetAlbumRecords.h"

#include "app/foundation/albumfiles.h"
#include "control/base/albuminfofiles.h"
#include "control/base/derivednames.h"
#include "control/base/infofileoptions.h"
#include "platform/fs/attributes.h"
#include "platform/fs/fileops.h"
#include "platform/fs/pathjoin.h"
#include "platform/fs/safewrite.h"

#include <algorithm>
#include <limits>

namespace zv {

TargetAlbumRecords::TargetAlbumRecords()
    : m_pictures(std::make_unique<orvi::PictureTable>()), m_readPictures(std::make_unique<orvi::PictureTable>())
{
}

int TargetAlbumRecords::read(const QString& infoFolder)
{
    m_infoFolder = infoFolder;
    // Notes whether the text information file existed before anything is written.
    m_hadText = fileAttributes(childPath(infoFolder, orvi::kTextPicInfo3Name)) >= 0;
    m_album = orvi::AlbumInfo();
    *m_pictures = orvi::PictureTable();
    bool old = false;
    m_read = orvi::OpenAlbumInfo(infoFolder, m_album, *m_pictures, old);
    if (m_read <= 0) {
        // What a failed reader left is no information: start from an empty record.
        m_album = orvi::AlbumInfo();
        *m_pictures = orvi::PictureTable();
    }
    m_readAlbum = m_album;
    *m_readPictures = *m_pictures;
    return m_read;
}

bool TargetAlbumRecords::append(const orvi::PictureTable& source, const QList<int16_t>& picNos,
                                const QStringList& destinationNames, const QList<bool>& arrived)
{
    QList<int> taken;
    // A picture counts only when it has a destination name and is marked as arrived; a picture
    // past the end of arrived also counts. For example, arrived {true, false} with three pictures
    // takes 0 and 2.
    for (int i = 0; i < picNos.size() && i < destinationNames.size(); ++i)
        if (i >= arrived.size() || arrived[i])
            taken.append(i);
    // New information is written from slot 0, so whatever read left in memory is overwritten.
    const int start = newInformation() ? 0 : m_album.PicN;
    if (start + taken.size() > orvi::kMaxPictures)
        return false;
    // An existing album with no pictures gets its index picture reset to the first slot.
    if (m_album.PicN == 0)
        m_album.IndexPicNo = 0;
    qint64 bytes = 0;
    int at = start;
    for (int i : taken) {
        orvi::PictureInfo rec = source[size_t(picNos[i])];
        rec.FileName = destinationNames[i];
        bytes += rec.FileSize;
        (*m_pictures)[size_t(at++)] = rec;
    }
    // TotalSize is capped at the int32 maximum; for example, 2,100,000,000 existing plus
    // 100,000,000 arriving is stored as 2,147,483,647.
    const qint64 total = (newInformation() ? 0 : qint64(m_album.TotalSize)) + bytes;
    m_album.TotalSize = int32_t(std::min<qint64>(total, std::numeric_limits<int32_t>::max()));
    m_album.PicN = int16_t(at);
    if (newInformation()) {
        m_album.IndexPicNo = 0;
        m_album.AlbDate = taken.isEmpty() ? 0 : source[size_t(picNos[taken.first()])].TakeDate;
    }
    return true;
}

bool TargetAlbumRecords::write()
{
    m_failure.clear();
    if (SaveAlbumInfo(m_infoFolder, m_album, *m_pictures))
        return true;
    // The reason is taken before takeBack, which writes again.
    m_failure = lastWriteFailure();
    // The binary file may have been replaced before the text file failed.
    takeBack();
    return false;
}

void TargetAlbumRecords::reset()
{
    m_album = m_readAlbum;
    *m_pictures = *m_readPictures;
}

bool TargetAlbumRecords::takeBack()
{
    // A folder that had information gets its as-read information saved again.
    if (!newInformation()) {
        orvi::AlbumInfo album = m_readAlbum;
        return SaveAlbumInfo(m_infoFolder, album, *m_readPictures);
    }
    bool ok = true;
    const QString afi = childPath(childPath(m_infoFolder, orvi::kSFolderName), orvi::kPicInfo3Name);
    // Only a regular file is removed; a folder of that name is left.
    if (fileAttributes(afi) >= 0 && !(fileAttributes(afi) & Attr::Directory))
        ok = removeFile(afi).ok();
    // A folder that had no information at all gets none: the text file written with the
    // records goes too (a damaged one that was there stays).
    const QString text = childPath(m_infoFolder, orvi::kTextPicInfo3Name);
    // m_read -1 (no information) removes the text file; -2 (unreadable) keeps it.
    if (m_read == -1 && fileAttributes(text) >= 0 && !(fileAttributes(text) & Attr::Directory)) {
        // Only the Hidden bit is kept, so any other attribute, such as read-only, is cleared
        // before the removal.
        setFileAttributes(text, fileAttributes(text) & Attr::Hidden);
        ok = removeFile(text).ok() && ok;
    }
    return ok;
}

QString TargetAlbumRecords::indexThumbnailBase() const
{
    const int index = m_album.IndexPicNo;
    // An index outside 0..PicN-1, as in an empty album, gives an empty path.
    if (index < 0 || index >= m_album.PicN)
        return QString();
    return orvi::GetThumbnailBasePath(m_infoFolder, (*m_pictures)[size_t(index)]);
}

} // namespace zv
