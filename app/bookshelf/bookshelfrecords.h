#pragma once
// The records of one bookshelf: a book per album folder or plain picture folder under the
// shelf's root, and the shelf's header. Field order is the order of the shelf file.

#include "control/base/readtexts.h"

#include <QString>
#include <QVariant>

#include <cstdint>

namespace zv {

// Books a shelf can hold; the table and the shelf file always have this many records.
constexpr int kBookMax = 6400;

// PicInfoNo of a folder of pictures without album information.
constexpr int16_t kPlainFolderInfoNo = -3;

struct BookInfo
{
    QString AlbFolder;         // the album or picture folder, without a trailing "/"
    QString ThumbnailFileName; // the index thumbnail's base path; callers add "j.jpg" or ".bmp"
    int16_t ThumbL = 0;
    int16_t ThumbT = 0;
    int16_t ThumbW = 0;
    int16_t ThumbH = 0;
    int16_t ThumbFileNo = 0; // names the book's files in the shelf folder; stays with the book
    int16_t PicInfoNo = 0;   // 1..6 the information file read, kPlainFolderInfoNo for a plain folder
    QString AlbTitle;
    QString AlbComment;
    double AlbDate = 0;
    int16_t PicN = 0;
    int32_t TotalSize = 0;
    int16_t IndexPicNo = 0;
    bool ReadOnlyAlb = false;
    QVariant ExAlbInfo0;
    QVariant ExAlbInfo1;
    // Not a field of the file: the bytes this book's texts were read with, where they
    // would be written otherwise (a damaged byte), so a save keeps them.
    orvi::ReadTexts readTexts{};

    // Takes into readTexts the bytes the album's record (`album`, its readTexts) read the
    // texts the book copies with, so the shelf is saved with this album's own bytes.
    void keepAlbumTextBytes(const orvi::ReadTexts& album)
    {
        for (const QString& text : {AlbTitle, AlbComment, ExAlbInfo0.toString(), ExAlbInfo1.toString()})
            readTexts.keepFrom(album, text);
    }
};

struct BookShelfHeader
{
    int16_t BookShelfInstanceNo = 0;
    QString BookShelfName;
    QString BookShelfRootFolder;
    int16_t BookN = 0;
    int32_t BookShelfTotalPicN = 0;
    QString BookOrder;
    int16_t BookShelfTitleDisp = 0;
    QString BookShelVolumeName;
    orvi::ReadTexts readTexts{}; // as in BookInfo
};

} // namespace zv
