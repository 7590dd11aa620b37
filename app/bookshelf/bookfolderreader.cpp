/*
 * Turns one folder into a book from one of three sources, tried in order: the album information in
 * the folder itself, the information kept for it in its stock folder, or a summary of a plain
 * folder's pictures. read() chains readOwn, stockFolderOf and readWithoutOwn. A search can call
 * these apart so that only the stock look-up stays on the UI thread. The stock table is read at
 * most once per reader and cached in m_stockTable, including the outcome that it could not be
 * read. fillAlbumBook fills the fields both album sources share; only the way the index
 * thumbnail's base path is found differs between them.
 */
#include "app/bookshelf/bookfolderreader.h"

#include "app/foundation/folderlisting.h"
#include "app/foundation/stocklookup.h"
#include "control/base/albuminfofiles.h"
#include "control/base/derivednames.h"
#include "control/stock/stockinfofile.h"
#include "platform/fs/pathjoin.h"
#include "platform/fs/regularfile.h"
#include "platform/text/textcompare.h"

#include <QFile>

#include <algorithm>
#include <functional>
#include <memory>

namespace zv {

namespace {

// The no-thumbnail state is a 1 by 1 box at 0,0 with no file name. fillAlbumBook applies it first,
// so a book whose index picture is out of range keeps it.
void setEmptyBox(BookInfo& book)
{
    book.ThumbnailFileName.clear();
    book.ThumbL = 0;
    book.ThumbT = 0;
    book.ThumbW = 1;
    book.ThumbH = 1;
}

// The album record's fields of the book; result is the information's number.
void fillFromAlbumInfo(BookInfo& book, const orvi::AlbumInfo& a, int result)
{
    // The information number (1..6) is stored narrowed to int16_t.
    book.PicInfoNo = int16_t(result);
    book.AlbTitle = a.AlbTitle;
    book.AlbComment = a.AlbComment;
    book.AlbDate = a.AlbDate;
    book.PicN = a.PicN;
    book.IndexPicNo = a.IndexPicNo;
    book.ReadOnlyAlb = a.ReadOnlyAlb;
    book.ExAlbInfo0 = a.ExAlbInfo0;
    book.ExAlbInfo1 = a.ExAlbInfo1;
    // An album without pictures always gets a total size of 0, whatever its record holds.
    book.TotalSize = a.PicN > 0 ? a.TotalSize : 0;
    book.readTexts = orvi::ReadTexts();
    book.keepAlbumTextBytes(a.readTexts);
}

// The base path of the index picture's thumbnail in the album folder, by the form of its
// information (1 and 2 the current one, above that the old one); empty when the file is
// not there.
QString indexThumbnailBase(const QString& folder, const orvi::PictureInfo& index, int result)
{
    // Information 1 and 2 use the current naming, where either the "j.jpg" or the ".bmp" file
    // counts. Numbers 3..6 fall through to the old naming, where only ".bmp" is looked for.
    if (result <= 2) {
        const QString base = orvi::GetThumbnailBasePath(folder, index);
        return isRegularFile(base + QStringLiteral("j.jpg")) || isRegularFile(base + QStringLiteral(".bmp"))
                   ? base
                   : QString();
    }
    // The old base path is built from the folder and the index picture's file name alone.
    const QString base = orvi::GetOldThumbnailBasePath(folder, index.FileName);
    return isRegularFile(base + QStringLiteral(".bmp")) ? base : QString();
}

// The newest album information of a folder, as the shelf reads it.
int openInfo(const QString& folder, orvi::AlbumInfo& album, orvi::PictureTable& pictures)
{
    // old is filled by the call and not used here.
    bool old = false;
    orvi::InfoFileOptions options;
    options.sizeFactor = 1000;
    // The information number comes back positive; every caller treats 0 or below as no readable
    // information.
    return orvi::OpenAlbumInfo(folder, album, pictures, old, options);
}

// The book of an album's information (result 1..6): the album record's fields and the index
// picture's box, with the thumbnail base path thumbBase gives for the index picture.
void fillAlbumBook(BookInfo& book, const orvi::AlbumInfo& a, const orvi::PictureTable& pictures, int result,
                   const std::function<QString(const orvi::PictureInfo&)>& thumbBase)
{
    fillFromAlbumInfo(book, a, result);
    // The box is reset after the album fields are filled, so an index outside the pictures leaves
    // no stale thumbnail.
    setEmptyBox(book);
    // An index outside the pictures in use has no record to take a thumbnail from.
    if (a.PicN > 0 && a.IndexPicNo >= 0 && a.IndexPicNo < a.PicN) {
        const orvi::PictureInfo& index = pictures[size_t(a.IndexPicNo)];
        book.ThumbL = index.ThumbL;
        book.ThumbT = index.ThumbT;
        book.ThumbW = index.ThumbW;
        book.ThumbH = index.ThumbH;
        book.ThumbnailFileName = thumbBase(index);
    }
}

// Gives nothing when there is no stock root, the table file cannot be opened as a regular file, or
// decoding fails.
std::optional<orvi::StockInfoFile::Table> readStockTable(const QString& stockRootFolder)
{
    if (stockRootFolder.isEmpty())
        return std::nullopt;
    QFile file(childPath(stockRootFolder, orvi::StockInfoFile::kFileName));
    if (!openRegularFile(file))
        return std::nullopt;
    return orvi::StockInfoFile::decode(file.readAll());
}

QString stockFolderIn(const QString& stockRootFolder, const orvi::StockInfoFile::Table& table, const QString& folder)
{
    // The table's own count is clamped to the rows it holds. For example, a count of 12 with 10
    // rows searches 10, and a negative count searches none.
    const int count = std::clamp<int>(table.count, 0, int(table.rows.size()));
    // Without rows nothing can match: no drive look-up for the folder.
    if (count == 0)
        return QString();
    const int row = FindStockEntry(folder, count, table.rows, -1);
    if (row < 0)
        return QString();
    // The folder number is padded to four digits: FolderNo 7 gives StocFolder0007.
    return childPath(stockRootFolder,
                     QStringLiteral("StocFolder%1").arg(table.rows[row].FolderNo, 4, 10, QLatin1Char('0')));
}

} // namespace

// The comparison ignores case, so "SFOLDER" and "sfolder" both match.
bool BookFolderReader::isInfoFolderName(const QString& name)
{
    return equalsIgnoreCase(name, u"sFolder") || equalsIgnoreCase(name, u"rFolder") ||
           equalsIgnoreCase(name, u"pFolder");
}

// Reads the stock table afresh on every call, unlike a reader, which keeps the table it read
// first.
QString StockFolderOfAlbum(const QString& stockRootFolder, const QString& folder)
{
    const auto table = readStockTable(stockRootFolder);
    return table ? stockFolderIn(stockRootFolder, *table, folder) : QString();
}

BookFolderReader::BookFolderReader(QString stockRootFolder, PictureTypes types)
    : m_stockRoot(std::move(stockRootFolder)), m_types(std::move(types))
{
}

// The outer optional means "already looked up"; the inner one is empty when reading failed. A
// table that cannot be read is therefore not retried on later calls.
QString BookFolderReader::stockFolderOf(const QString& folder) const
{
    if (!m_stockTable)
        m_stockTable = readStockTable(m_stockRoot);
    return *m_stockTable ? stockFolderIn(m_stockRoot, **m_stockTable, folder) : QString();
}

// Any failure returns -1, not the opener's own value, and leaves stockFolder and thumbBase
// untouched. thumbBase is empty when the index picture number lies outside the pictures in use.
int BookFolderReader::OpenStockAlbumInfo(const QString& folder, orvi::AlbumInfo& album, orvi::PictureTable& pictures,
                                         QString& stockFolder, QString& thumbBase) const
{
    const QString stock = stockFolderOf(folder);
    if (stock.isEmpty())
        return -1;
    const int result = openInfo(stock, album, pictures);
    if (result <= 0)
        return -1;
    stockFolder = stock;
    const int index = album.IndexPicNo;
    thumbBase =
        index >= 0 && index < album.PicN ? orvi::GetThumbnailBasePath(stock, pictures[size_t(index)]) : QString();
    return result;
}

// The book is reset first, so Skipped and Missing both leave a default book; AlbFolder is set even
// for Missing.
BookFolderReader::OwnInfo BookFolderReader::readOwn(const QString& folder, BookInfo& book) const
{
    book = BookInfo();
    if (isInfoFolderName(GetLastFolderName(folder)))
        return OwnInfo::Skipped;
    // The album record and picture table are allocated on the heap rather than the stack.
    auto album = std::make_unique<orvi::AlbumInfo>();
    auto pictures = std::make_unique<orvi::PictureTable>();
    const int result = openInfo(folder, *album, *pictures);
    book.AlbFolder = folder;
    if (result <= 0)
        return OwnInfo::Missing;
    fillAlbumBook(book, *album, *pictures, result,
                  [&](const orvi::PictureInfo& index) { return indexThumbnailBase(folder, index, result); });
    return OwnInfo::Read;
}

// The stock folder is tried only when one is given; a failed stock read falls through to the
// plain-folder summary.
bool BookFolderReader::readWithoutOwn(const QString& folder, const QString& stockFolder, BookInfo& book,
                                      QString& infoFolder) const
{
    book = BookInfo();
    book.AlbFolder = folder;
    infoFolder.clear();
    if (!stockFolder.isEmpty()) {
        auto album = std::make_unique<orvi::AlbumInfo>();
        auto pictures = std::make_unique<orvi::PictureTable>();
        const int result = openInfo(stockFolder, *album, *pictures);
        if (result > 0) {
            // The stock's thumbnail path is taken as it is, without a look at the disk.
            fillAlbumBook(book, *album, *pictures, result, [&](const orvi::PictureInfo& index) {
                return orvi::GetThumbnailBasePath(stockFolder, index);
            });
            infoFolder = stockFolder;
            return true;
        }
    }
    return readPlainFolder(folder, book);
}

// Own information wins over the stock folder, and the stock folder wins over a plain folder.
bool BookFolderReader::read(const QString& folder, BookInfo& book, QString& infoFolder) const
{
    infoFolder.clear();
    switch (readOwn(folder, book)) {
    case OwnInfo::Skipped:
        return false;
    case OwnInfo::Read:
        infoFolder = folder;
        return true;
    case OwnInfo::Missing:
        break;
    }
    // The stock table is consulted only for folders without readable information of their own.
    return readWithoutOwn(folder, stockFolderOf(folder), book, infoFolder);
}

// A folder with no pictures, or whose summary fails, gives no book. The caller has already set
// AlbFolder.
bool BookFolderReader::readPlainFolder(const QString& folder, BookInfo& book) const
{
    QString first;
    double takeDate = 0;
    int count = 0;
    int32_t bytes = 0;
    if (!GetFolderPictureSummary(folder, first, takeDate, count, bytes, m_types) || count <= 0)
        return false;
    book.PicInfoNo = kPlainFolderInfoNo;
    book.AlbDate = takeDate;
    // PicN is capped to fit int16_t: a folder of 40000 pictures records 32767.
    book.PicN = int16_t(std::min(count, 32767));
    book.TotalSize = bytes;
    setEmptyBox(book);
    return true;
}

} // namespace zv
