#pragma once
// How one folder becomes a book: from the album information in the folder, from the
// album's stock folder, or as a plain folder of pictures; a folder with neither, and the
// information folders sFolder, rFolder and pFolder, give no book. UI thread.

#include "app/bookshelf/bookshelfrecords.h"
#include "app/foundation/pathhelpers.h"
#include "control/base/albuminfo.h"
#include "control/base/pictureinfo.h"

#include <QString>

namespace zv {

// The album folder's stock folder (<stock root>/StocFolder<NNNN>) by the stock table in
// the stock root; empty when the table cannot be read or has no row for the folder.
QString StockFolderOfAlbum(const QString& stockRootFolder, const QString& folder);

class BookFolderReader
{
public:
    BookFolderReader(QString stockRootFolder, PictureTypes types);

    // Fills every field of `book` but ThumbFileNo; true when the folder makes a book.
    // infoFolder receives the folder the album information came from (the folder or its
    // stock folder; empty for a plain folder).
    bool read(const QString& folder, BookInfo& book, QString& infoFolder) const;

    // The album information kept for the folder in its stock folder: the information
    // number (1..6), or -1 when the stock table, the folder's row or its information is
    // missing or unreadable. stockFolder and thumbBase (the index picture's thumbnail base
    // path there) are set for a result above 0.
    int OpenStockAlbumInfo(const QString& folder, orvi::AlbumInfo& album, orvi::PictureTable& pictures,
                           QString& stockFolder, QString& thumbBase) const;

private:
    // A folder without album information: a book when it holds pictures.
    bool readPlainFolder(const QString& folder, BookInfo& book) const;

    QString m_stockRoot;
    PictureTypes m_types;
};

} // namespace zv
