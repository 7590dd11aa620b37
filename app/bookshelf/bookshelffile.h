#pragma once
// BookShelfInfo-<slot>.afi, one shelf's file. Layout, little-endian, texts in CP932 with a
// 2-byte byte count, variants as a 2-byte type tag and the value:
//   35-byte signature (no count)
//   header: InstanceNo (2), Name, RootFolder, BookN (2), TotalPicN (4), BookOrder,
//           TitleDisp (2), VolumeName
//   6400 books: AlbFolder, ThumbnailFileName, ThumbL, ThumbT, ThumbW, ThumbH, ThumbFileNo,
//           PicInfoNo (2 each), AlbTitle, AlbComment, AlbDate (8), PicN (2), TotalSize (4),
//           IndexPicNo (2), ReadOnlyAlb (2: -1 or 0), ExAlbInfo0, ExAlbInfo1 (variants)
//   ProcessCanceled (2)
// Books beyond BookN carry no meaning: they are written empty and read as empty. A text
// read from the file and not changed since is written back with the bytes it was read
// with (the records' readTexts), so only a text given since can make a save fail.
// The file is written whole to a temporary name and renamed into place, so a failed save
// leaves the last good file. The reader never reads past the end and hands back nothing
// unless the whole file was sound, so a damaged file never half-replaces a shelf.

#include "app/bookshelf/bookshelfrecords.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace zv {

class BookShelfFile
{
public:
    struct Content
    {
        BookShelfHeader header;
        QList<BookInfo> books; // kBookMax records
        bool processCanceled = false;
    };

    enum class ReadStatus { Read, Missing, Foreign, Damaged };

    // The file's bytes; nothing when a text cannot be stored unaltered (CP932, its count),
    // the table does not hold kBookMax records or BookN lies outside 0..kBookMax.
    static std::optional<QByteArray> encode(const Content& content);
    // Foreign: the first 27 signature characters differ. Damaged: an item runs past the
    // end, an unknown variant tag, a slot outside 0..4, BookN outside 0..6400, or a book in
    // use whose file number lies outside 0..6399 or is used twice, or whose PicInfoNo is
    // neither 1..6 nor kPlainFolderInfoNo.
    static ReadStatus decode(const QByteArray& bytes, Content& out);

    // Reads the file (hidden or not); `out` is touched only when the status is Read.
    static ReadStatus load(const QString& path, Content& out);
    // Writes the file through a temporary file renamed into place; false on any failure,
    // the old file then unchanged.
    static bool save(const QString& path, const Content& content);
};

} // namespace zv
