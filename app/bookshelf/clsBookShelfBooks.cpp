// clsBookShelf, second half: building the books from the root folder, the books' order,
// and the changes that keep a shelf in order one book at a time.

#include "app/bookshelf/bookfiles.h"
#include "app/bookshelf/bookfolderreader.h"
#include "app/bookshelf/bookorderrules.h"
#include "app/bookshelf/clsBookShelf.h"
#include "app/bookshelf/shelffoldersearch.h"
#include "control/base/olevariant.h"
#include "platform/text/textcompare.h"

#include <QCoreApplication>
#include <QFile>

namespace zv {

namespace {

// Messages that stay in ErrorMsg when these operations stop part-way.
const QString kRenewalError = QStringLiteral("本棚情報を更新でエラーを起こしました。");
const QString kReOrderError = QStringLiteral("BookReOrder Error");
const QString kAddError = QStringLiteral("Error in NewBookAdd");
const QString kDeleteError = QStringLiteral("本棚情報削除でエラーを起こしました。");
const QString kInfoDeleteError = QStringLiteral("オープン前の状態に戻すでエラーを起こしました。");

// The root without a trailing "/" (the file-system root stays "/").
QString bareRoot(const QString& root)
{
    // "/mnt/pics/" becomes "/mnt/pics"; "/" and "" are returned as they are.
    return root.size() > 1 && root.endsWith(QLatin1Char('/')) ? root.chopped(1) : root;
}

// True when the folder is the root or lies below it; a sibling whose name merely begins
// with the root's name does not.
bool isAtOrBelow(const QString& folder, const QString& root)
{
    const QString r = bareRoot(root);
    if (r.isEmpty())
        return false;
    if (r == QLatin1String("/"))
        return folder.startsWith(QLatin1Char('/'));
    // The root's own length decides where the folder's head ends. With root "/mnt/pics",
    // "/mnt/pics2/a" finds "/" at 10, head "/mnt/pics2", false; "/mnt/pics/a" finds "/" at 9, head
    // "/mnt/pics", true. "/mnt/pics" itself has no later slash and matches whole.
    const int slash = int(folder.indexOf(QLatin1Char('/'), r.size()));
    const QString head = slash < 0 ? folder : folder.left(slash);
    return equalsIgnoreCase(head.toLower(), r.toLower());
}

// The shelf file holds its texts in CP932: a book whose texts it cannot hold would make
// every later save fail, so such a folder never becomes a book.
bool storable(const BookInfo& b)
{
    // Checks the four texts, each with the book's kept bytes; the ExAlbInfo values are not checked
    // here.
    return orvi::isStorableText(b.AlbFolder, &b.readTexts) && orvi::isStorableText(b.ThumbnailFileName, &b.readTexts) &&
           orvi::isStorableText(b.AlbTitle, &b.readTexts) && orvi::isStorableText(b.AlbComment, &b.readTexts);
}

bool sameVariant(const QVariant& a, const QVariant& b)
{
    return equalsIgnoreCase(orvi::variantText(a), orvi::variantText(b));
}

// The number of the book of the folder, -1 when the shelf has none.
int bookOfFolder(const QList<BookInfo>& books, int bookN, const QString& folder)
{
    // Linear search over the used records only, with case ignored.
    for (int i = 0; i < bookN; ++i) {
        if (equalsIgnoreCase(books[i].AlbFolder.toLower(), folder.toLower()))
            return i;
    }
    return -1;
}

// True when the album's values differ from what its book holds.
bool bookDiffers(const BookInfo& old, const BookInfo& album)
{
    // Matches the setters' rules: the thumbnail path ignores case, title and comment compare
    // exactly. AlbFolder, ThumbFileNo and PicInfoNo are not compared, being the match key or the
    // shelf's own.
    return !equalsIgnoreCase(old.ThumbnailFileName, album.ThumbnailFileName) || old.AlbTitle != album.AlbTitle ||
           old.AlbComment != album.AlbComment || old.ThumbL != album.ThumbL || old.ThumbT != album.ThumbT ||
           old.ThumbW != album.ThumbW || old.ThumbH != album.ThumbH || old.PicN != album.PicN ||
           old.TotalSize != album.TotalSize || old.IndexPicNo != album.IndexPicNo ||
           old.ReadOnlyAlb != album.ReadOnlyAlb || old.AlbDate != album.AlbDate ||
           !sameVariant(old.ExAlbInfo0, album.ExAlbInfo0) || !sameVariant(old.ExAlbInfo1, album.ExAlbInfo1);
}

// The number of the first book the album comes before in the order; bookN when none.
int placeInOrder(const QString& order, const BookInfo& album, const QList<BookInfo>& books, int bookN)
{
    // If comesBefore first holds at book 2 of five, the result is 2 and the album goes in front of
    // that book; if it never holds, the album goes last.
    for (int i = 0; i < bookN; ++i) {
        if (BookOrderRules::comesBefore(order, album, books[i]))
            return i;
    }
    return bookN;
}

} // namespace

void clsBookShelf::clearBooks()
{
    // Only the used records need resetting; the rest are already default.
    for (int i = 0; i < m_header.BookN && i < kBookMax; ++i)
        m_books[i] = BookInfo();
    m_header.BookN = 0;
}

void clsBookShelf::removeRecord(int bookNo)
{
    // Removing and appending keeps the table at exactly kBookMax records while later books move
    // down by one.
    m_books.removeAt(bookNo);
    m_books.append(BookInfo());
    --m_header.BookN;
}

int clsBookShelf::FreeBookFileNo() const
{
    // File numbers outside 0..kBookMax-1 are ignored. Books using 0, 1 and 3 leave 2 as the
    // answer.
    std::vector<bool> used(size_t(kBookMax), false);
    for (int i = 0; i < m_header.BookN; ++i) {
        const int n = m_books[i].ThumbFileNo;
        if (n >= 0 && n < kBookMax)
            used[size_t(n)] = true;
    }
    for (int n = 0; n < kBookMax; ++n) {
        if (!used[size_t(n)])
            return n;
    }
    return -1;
}

// --- Building from folders ---

bool clsBookShelf::SearchAlbumFolders()
{
    // The table and the shelf folder's copies are emptied before any reading, so a failure below
    // leaves an empty table.
    clearBooks();
    m_searchDoing = true;
    m_folderSearching = true;
    m_processCancel = false;
    m_percentDone = 0;
    // 5% is shown before the tree is read; progress then maps 0..1 onto 0.05..1.0, so half done
    // shows 0.525.
    m_percentDone = 0.05;

    const QString root = bareRoot(m_header.BookShelfRootFolder);
    if (!BookFiles::DeleteAllFiles(m_places.ShelfFolder)) {
        m_searchDoing = false;
        m_folderSearching = false;
        return false;
    }

    // The tree is listed and read and the copies made on all cores while the window paints
    // the progress; a stop takes effect before the next folder.
    const BookFolderReader reader(m_places.StockRootFolder, m_places.Types);
    ShelfSearchHooks hooks;
    hooks.progress = [this](double done) { m_percentDone = 0.95 * done + 0.05; };
    hooks.treeListed = [this] { m_folderSearching = false; };
    hooks.stopRequested = [this] { return m_processCancel; };
    hooks.whileWaiting = [] { QCoreApplication::processEvents(); };
    // Passing storable drops folders whose texts the shelf file cannot hold.
    ShelfSearchOutcome found = searchShelfTree(root, reader, m_places.ShelfFolder, storable, hooks);
    int32_t total = 0;
    // Found books are stored and counted even when the search then reports failure.
    for (BookInfo& book : found.books) {
        total += book.PicN;
        m_books[m_header.BookN] = std::move(book);
        ++m_header.BookN;
    }
    m_searchDoing = false;
    // On failure the total and the stopped flag keep their earlier values.
    if (found.tooMany || found.failed)
        return false;
    // A stopped search still succeeds, but the flag makes the next open with the same name and
    // root build again.
    m_processCanceled = found.stopped;
    m_header.BookShelfTotalPicN = total;
    return true;
}

bool clsBookShelf::NewPicFolderAdd(const QString& picFolder)
{
    if (!m_opened)
        return false;
    const QString root = bareRoot(m_header.BookShelfRootFolder);
    const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    // The folder must lie strictly below the root: with root "/mnt/pics", the prefix is
    // "/mnt/pics/" and the root itself is rejected by length.
    if (picFolder.size() <= root.size() || !equalsIgnoreCase(picFolder.left(prefix.size()), prefix))
        return false;
    for (int i = 0; i < m_header.BookN; ++i) {
        if (equalsIgnoreCase(m_books[i].AlbFolder, picFolder))
            return false;
    }
    if (m_header.BookN >= kBookMax)
        return false;
    const BookFolderReader reader(m_places.StockRootFolder, m_places.Types);
    BookInfo book;
    QString infoFolder;
    // A folder that cannot be read or whose texts the shelf file cannot hold is refused.
    if (!reader.read(picFolder, book, infoFolder) || !storable(book))
        return false;
    const int fileNo = FreeBookFileNo();
    if (fileNo < 0)
        return false;
    book.ThumbFileNo = int16_t(fileNo);
    // Copies are made only for a folder with album information and pictures. The book is appended
    // at the end, not placed in the order.
    if (book.PicInfoNo > 0 && book.PicN > 0)
        BookFiles::CopyBookInfoFiles(m_places.ShelfFolder, infoFolder, book.ThumbnailFileName, fileNo, book.PicInfoNo,
                                     true);
    m_books[m_header.BookN] = book;
    ++m_header.BookN;
    m_header.BookShelfTotalPicN += book.PicN;
    return true;
}

bool clsBookShelf::RenewalBookShelfInfo(const QString& newBookOrder)
{
    // An unknown order name is refused before anything changes.
    if (!m_opened || !BookOrderRules::isOrderName(newBookOrder))
        return false;
    m_errorMsg = kRenewalError;
    m_header.BookOrder = newBookOrder;
    // The shelf file stays until the renewed shelf replaces it, so a renewal that fails
    // half-way leaves the last saved shelf to open next time.
    const bool ok = SearchAlbumFolders() && SortBooks(m_header.BookOrder) && SaveBookShelfInfo();
    // A renewal's result also decides whether the root counts as detected.
    m_rootFolderDetected = ok;
    if (ok)
        m_errorMsg.clear();
    return ok;
}

bool clsBookShelf::DeleteBookShelf()
{
    // A closed shelf has nothing to delete and reports success.
    if (!m_opened)
        return true;
    // The shelf closes first, so it is closed even when a deletion fails.
    m_opened = false;
    clearBooks();
    const QString file = BookFiles::existing(m_places.ShelfInfoFile);
    // Both deletions are tried even when the first fails; a missing shelf file counts as deleted.
    bool ok = file.isEmpty() || QFile::remove(file);
    ok = BookFiles::DeleteAllFiles(m_places.ShelfFolder) && ok;
    m_errorMsg = ok ? QString() : QStringLiteral("本棚ファイルを削除できませんでした。");
    return ok;
}

// --- Order and updates ---

bool clsBookShelf::SortBooks(const QString& order)
{
    m_percentDone = 0;
    // Sorts the first BookN records in place; this method always reports success.
    BookOrderRules::sortBooks(order, m_books, m_header.BookN, [this](double p) { m_percentDone = p; });
    return true;
}

void clsBookShelf::BookReOrder(const QString& newBookOrder)
{
    m_errorMsg = kReOrderError;
    if (SortBooks(newBookOrder)) {
        m_header.BookOrder = newBookOrder;
        m_changed = true;
        m_errorMsg.clear();
    }
}

bool clsBookShelf::belongsToShelf(const QString& volumeName, const QString& folder) const
{
    // The album must be on the shelf's volume, ignoring case, and at or below its root.
    return equalsIgnoreCase(volumeName, m_header.BookShelVolumeName) &&
           isAtOrBelow(folder, m_header.BookShelfRootFolder);
}

void clsBookShelf::fillFromAlbum(BookInfo& book, const BookInfo& album) const
{
    // Keeps the shelf's file number. A 1 by 1 thumbnail box marks a plain folder: ThumbW 1 and
    // ThumbH 1 give kPlainFolderInfoNo, anything else 1.
    const int16_t fileNo = book.ThumbFileNo;
    book = album;
    book.ThumbFileNo = fileNo;
    book.PicInfoNo = album.ThumbW == 1 && album.ThumbH == 1 ? kPlainFolderInfoNo : int16_t(1);
}

void clsBookShelf::NewBookAdd(const QString& volumeName, const BookInfo& album, bool thumbChange,
                              const QString& openMode)
{
    (void)openMode;
    // openMode is not used.
    if (!m_opened)
        return;
    m_errorMsg = kAddError;
    // An album outside the shelf, or with texts the file cannot hold, changes nothing, and
    // ErrorMsg is still cleared.
    if (belongsToShelf(volumeName, album.AlbFolder) && storable(album)) {
        const int own = bookOfFolder(m_books, m_header.BookN, album.AlbFolder);
        if (own >= 0)
            updateBook(own, album, thumbChange);
        else
            insertBook(album);
    }
    m_errorMsg.clear();
}

void clsBookShelf::updateBook(int own, const BookInfo& album, bool thumbChange)
{
    const QString& order = m_header.BookOrder;
    const int bookN = m_header.BookN;
    const BookInfo& old = m_books[own];
    // With no new thumbnail and no differing value the book is left alone.
    if (!thumbChange && !bookDiffers(old, album))
        return;
    int place = own;
    // The book keeps its place when the order name is unknown, when ordering by folder (the folder
    // is the match key), or when the album's sort key equals the old one.
    const bool stays = !BookOrderRules::isOrderName(order) || equalsIgnoreCase(order, u"AlbFolder") ||
                       BookOrderRules::sameKey(order, album, old);
    if (!stays) {
        // k counts the book itself at own. With own 2 and k 5 the book moves to 4, since removing
        // it shifts the later books down; k equal to bookN means the last place, and k at or
        // before own is used as it is.
        const int k = placeInOrder(order, album, m_books, bookN);
        if (k == bookN)
            place = bookN - 1;
        else if (k > own)
            place = k - 1;
        else
            place = k;
        if (place != own)
            m_books.move(own, place);
    }
    BookInfo& book = m_books[place];
    fillFromAlbum(book, album);
    // Filled and copied after the move, through the record's new place.
    BookFiles::CopyBookInfoFiles(m_places.ShelfFolder, album.AlbFolder, album.ThumbnailFileName, book.ThumbFileNo, 0,
                                 true);
    m_changed = true;
}

void clsBookShelf::insertBook(const BookInfo& album)
{
    const QString& order = m_header.BookOrder;
    const int bookN = m_header.BookN;
    // With an unknown order name the album is appended at the end.
    const int k = BookOrderRules::isOrderName(order) ? placeInOrder(order, album, m_books, bookN) : bookN;
    // A full shelf takes only a book that comes before its last one.
    if (bookN >= kBookMax) {
        // A full shelf takes only a book that comes before its last one.
        if (k >= kBookMax)
            return;
        // The last book drops off; its number is free for the new book.
        m_books[kBookMax - 1] = BookInfo();
        --m_header.BookN;
    }
    BookInfo book;
    // Taken before fillFromAlbum, which keeps it; on a full shelf the dropped book's number is
    // free again.
    book.ThumbFileNo = int16_t(FreeBookFileNo());
    fillFromAlbum(book, album);
    m_books.insert(k, book);
    // The insert made the table one record longer; dropping the last, a default record, restores
    // kBookMax.
    m_books.removeLast();
    ++m_header.BookN;
    BookFiles::CopyBookInfoFiles(m_places.ShelfFolder, album.AlbFolder, album.ThumbnailFileName, book.ThumbFileNo, 0,
                                 true);
    m_changed = true;
}

void clsBookShelf::NewBookAdd(const ShelfBook& album, bool thumbChange, const QString& openMode)
{
    BookInfo b;
    b.AlbFolder = album.AlbFolder;
    b.ThumbnailFileName = album.ThumbnailBase;
    b.ThumbL = int16_t(album.ThumbL);
    b.ThumbT = int16_t(album.ThumbT);
    b.ThumbW = int16_t(album.ThumbW);
    b.ThumbH = int16_t(album.ThumbH);
    b.AlbTitle = album.Title;
    b.AlbComment = album.Comment;
    b.AlbDate = album.Date;
    b.PicN = int16_t(album.PicN);
    b.TotalSize = album.TotalSize;
    b.IndexPicNo = int16_t(album.IndexPicNo);
    b.ReadOnlyAlb = album.ReadOnly;
    b.ExAlbInfo0 = album.ExAlbInfo0;
    b.ExAlbInfo1 = album.ExAlbInfo1;
    // Keeps the album's bytes for the texts the book copies, so the shelf is saved with them.
    b.keepAlbumTextBytes(album.readTexts);
    NewBookAdd(album.VolumeName, b, thumbChange, openMode);
}

ShelfBook clsBookShelf::BookValues(int bookNo) const
{
    ShelfBook v;
    if (!validBook(bookNo))
        return v;
    const BookInfo& b = m_books[bookNo];
    // Every book reports the shelf's own volume name.
    v.VolumeName = m_header.BookShelVolumeName;
    v.AlbFolder = b.AlbFolder;
    v.ThumbnailBase = b.ThumbnailFileName;
    v.ThumbL = b.ThumbL;
    v.ThumbT = b.ThumbT;
    v.ThumbW = b.ThumbW;
    v.ThumbH = b.ThumbH;
    v.Title = b.AlbTitle;
    v.Comment = b.AlbComment;
    v.Date = b.AlbDate;
    v.PicN = b.PicN;
    v.TotalSize = b.TotalSize;
    v.IndexPicNo = b.IndexPicNo;
    v.ReadOnly = b.ReadOnlyAlb;
    v.ExAlbInfo0 = b.ExAlbInfo0;
    v.ExAlbInfo1 = b.ExAlbInfo1;
    v.readTexts = b.readTexts;
    return v;
}

void clsBookShelf::BookDelete(int bookNo)
{
    // Checks only the range of used books, not whether the shelf is open.
    if (bookNo < 0 || bookNo >= m_header.BookN)
        return;
    m_errorMsg = kDeleteError;
    const int fileNo = m_books[bookNo].ThumbFileNo;
    // If the bitmap copy cannot be removed, the book and its other files stay and ErrorMsg keeps
    // the delete message.
    if (!BookFiles::removeIfExists(BookFiles::thumbCopy(m_places.ShelfFolder, fileNo, QStringLiteral(".bmp"))))
        return;
    BookFiles::DeleteBookFiles(m_places.ShelfFolder, fileNo);
    // Later books move down by one, so their numbers drop by one.
    removeRecord(bookNo);
    m_changed = true;
    m_errorMsg.clear();
}

void clsBookShelf::BookInfoDelete(int bookNo)
{
    if (bookNo < 0 || bookNo >= m_header.BookN)
        return;
    m_errorMsg = kInfoDeleteError;
    BookInfo& book = m_books[bookNo];
    // A book with pictures loses its copies and becomes a plain folder book with a 1 by 1 box; a
    // book without pictures is removed from the table.
    if (book.PicN != 0) {
        BookFiles::DeleteBookFiles(m_places.ShelfFolder, book.ThumbFileNo);
        book.ThumbL = 0;
        book.ThumbT = 0;
        book.ThumbW = 1;
        book.ThumbH = 1;
        book.PicInfoNo = kPlainFolderInfoNo;
    } else {
        removeRecord(bookNo);
    }
    m_changed = true;
    m_errorMsg.clear();
}

} // namespace zv
