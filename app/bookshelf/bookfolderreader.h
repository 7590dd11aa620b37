#pragma once
// How one folder becomes a book: from the album information in the folder, from the
// album's stock folder, or as a plain folder of pictures; a folder with neither, and the
// information folders sFolder, rFolder and pFolder, give no book. The stock look-up asks the
// drive service and runs on the UI thread; the other steps may run on any thread.

#include "app/bookshelf/bookshelfrecords.h"
#include "app/foundation/pathhelpers.h"
#include "control/base/albuminfo.h"
#include "control/base/pictureinfo.h"
#include "control/stock/stockinfofile.h"

#include <QString>

#include <optional>

namespace zv {

// The album folder's stock folder (<stock root>/StocFolder<NNNN>) by the stock table in
// the stock root; empty when the table cannot be read or has no row for the folder.
QString StockFolderOfAlbum(const QString& stockRootFolder, const QString& folder);

class BookFolderReader
{
public:
    BookFolderReader(QString stockRootFolder, PictureTypes types);

    // sFolder, rFolder and pFolder, whatever the letters' case: they give no book and are not
    // searched.
    static bool isInfoFolderName(const QString& name);

    // Fills every field of `book` but ThumbFileNo; true when the folder makes a book.
    // infoFolder receives the folder the album information came from (the folder or its
    // stock folder; empty for a plain folder). UI thread.
    bool read(const QString& folder, BookInfo& book, QString& infoFolder) const;

    // The steps of read() apart, for a search that reads many folders on all cores.
    enum class OwnInfo { Skipped, Read, Missing };
    // Any thread: the book of the album information in the folder itself (Read; the
    // information folder is the folder), an information folder that gives no book
    // (Skipped), or a folder without readable information of its own (Missing).
    OwnInfo readOwn(const QString& folder, BookInfo& book) const;
    // UI thread: the stock folder the stock table names for the folder; empty when none.
    QString stockFolderOf(const QString& folder) const;
    // Any thread: a folder without information of its own becomes a book from its stock
    // folder (when one is given and readable), else as a plain folder when it holds pictures.
    bool readWithoutOwn(const QString& folder, const QString& stockFolder, BookInfo& book, QString& infoFolder) const;

    // The album information kept for the folder in its stock folder: the information
    // number (1..6), or -1 when the stock table, the folder's row or its information is
    // missing or unreadable. stockFolder and thumbBase (the index picture's thumbnail base
    // path there) are set for a result above 0. UI thread.
    int OpenStockAlbumInfo(const QString& folder, orvi::AlbumInfo& album, orvi::PictureTable& pictures,
                           QString& stockFolder, QString& thumbBase) const;

private:
    // A folder without album information: a book when it holds pictures.
    bool readPlainFolder(const QString& folder, BookInfo& book) const;

    QString m_stockRoot;
    PictureTypes m_types;
    // The stock table, read at the first look-up (nothing when it cannot be read).
    mutable std::optional<std::optional<orvi::StockInfoFile::Table>> m_stockTable;
};

} // namespace zv
