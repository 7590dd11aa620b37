#pragma once
// clsBookShelf: one bookshelf, the album folders under a root folder shown as books. It
// keeps a header and a fixed table of kBookMax books, its shelf file, and per book a copy
// of the album's index thumbnail and newest information file in its shelf folder, so the
// shelf can be browsed while the albums' disk is away. It shows no messages: operations
// report through their result or ErrorMsg (the text of the operation that failed last).
// Texts are compared ignoring case. UI thread only; a folder search lets pending window
// events run between folders.

#include "app/bookshelf/bookshelfrecords.h"
#include "app/foundation/bookshelfaccess.h"
#include "app/foundation/pathhelpers.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

namespace zv {

// Where a slot's shelf lives and what a folder search needs.
struct BookShelfPlaces
{
    QString ShelfInfoFile;   // <data>/BookShelf3/BookShelfInfo-<slot>.afi
    QString ShelfFolder;     // <data>/BookShelf3/BookShelf-<slot>
    QString StockRootFolder; // the stock root, for albums whose information lies in the stock
    PictureTypes Types;      // what counts as a picture in a plain folder
};
using BookShelfPlacesOf = std::function<BookShelfPlaces(int slot)>;

class clsBookShelf : public BookShelfAccess
{
public:
    explicit clsBookShelf(BookShelfPlacesOf placesOf);

    // The five shelf objects of a program: slots 0..4 get their places from placesOf.
    static BookShelfFactory factory(BookShelfPlacesOf placesOf);

    QString ErrorMsg() const { return m_errorMsg; }
    double PercentDone() const override { return m_percentDone; }
    void setProcessCancel(bool cancel) { m_processCancel = cancel; }
    bool ProcessCanceled() const { return m_processCanceled; }
    bool SearchDoing() const { return m_searchDoing; }
    bool FolderSearching() const { return m_folderSearching; }
    bool BookShelfOpened() const override { return m_opened; }
    bool RootFolderDetected() const { return m_rootFolderDetected; }
    // The slot's shelf folder, which holds the books' copies.
    QString ShelfFolder() const { return m_places.ShelfFolder; }
    // A test and the periodic save read it: the books or header differ from the file.
    bool ShelfChanged() const { return m_changed; }

    // Header (0 or empty while closed).
    int BookShelfInstanceNo() const;
    QString BookShelfName() const;
    void setBookShelfName(const QString& name);
    QString BookShelfRootFolder() const override;
    QString BookShelVolumeName() const;
    int BookN() const override;
    int32_t BookShelfTotalPicN() const;
    QString BookOrder() const override;
    int BookShelfTitleDisp() const;
    void setBookShelfTitleDisp(int titleDisp);

    // Books, by number 0..BookN-1 (0 or empty for another number or a closed shelf).
    QString AlbFolder(int bookNo) const override;
    void setAlbFolder(int bookNo, const QString& folder) override;
    QString ThumbnailFileName(int bookNo) const;
    void setThumbnailFileName(int bookNo, const QString& base);
    int ThumbFileNo(int bookNo) const;
    // The book's thumbnail copy in the shelf folder without its extension (".jpg" or
    // ".bmp" follows); empty for another number or a closed shelf.
    QString GetBookShelfThumbPath(int bookNo) const;
    int PicInfoNo(int bookNo) const;
    void setPicInfoNo(int bookNo, int value);
    int ThumbL(int bookNo) const;
    void setThumbL(int bookNo, int value);
    int ThumbT(int bookNo) const;
    void setThumbT(int bookNo, int value);
    int ThumbW(int bookNo) const;
    void setThumbW(int bookNo, int value);
    int ThumbH(int bookNo) const;
    void setThumbH(int bookNo, int value);
    QString AlbTitle(int bookNo) const;
    void setAlbTitle(int bookNo, const QString& title);
    QString AlbComment(int bookNo) const;
    void setAlbComment(int bookNo, const QString& comment);
    double AlbDate(int bookNo) const;
    void setAlbDate(int bookNo, double date);
    int PicN(int bookNo) const;
    void setPicN(int bookNo, int value);
    int32_t TotalSize(int bookNo) const;
    int IndexPicNo(int bookNo) const;
    void setIndexPicNo(int bookNo, int value);
    bool ReadOnlyAlb(int bookNo) const;
    void setReadOnlyAlb(int bookNo, bool value);
    QVariant ExAlbInfo0(int bookNo) const;
    void setExAlbInfo0(int bookNo, const QVariant& value);
    QVariant ExAlbInfo1(int bookNo) const;
    void setExAlbInfo1(int bookNo, const QVariant& value);
    // The whole record (empty for another number or a closed shelf).
    BookInfo Book(int bookNo) const;
    // The same as the main window's album records hold them.
    ShelfBook BookValues(int bookNo) const override;

    // Opening, root check, saving, closing.
    void BookShelfOpen(int slot, const QString& name = QString(), const QString& rootFolder = QString(),
                       const QString& bookOrder = QString(), bool folderCheck = false, int titleDisplay = -1) override;
    void RootFolderDetect();
    void BookShelfClose() override;
    void UpdateSaveBookShelfInfo(bool intense = false) override;

    // Building from folders.
    bool NewPicFolderAdd(const QString& picFolder) override;
    bool RenewalBookShelfInfo(const QString& newBookOrder) override;
    // ErrorMsg names a file that could not be deleted.
    bool DeleteBookShelf() override;

    // Order and updates. `album` carries the open album's values: AlbFolder, the index
    // thumbnail's base path and box, the album record's fields (ThumbFileNo and PicInfoNo
    // are the shelf's own). volumeName is the volume name of the album's drive.
    void BookReOrder(const QString& newBookOrder) override;
    void NewBookAdd(const QString& volumeName, const BookInfo& album, bool thumbChange = false,
                    const QString& openMode = QString());
    // The same from the main window's album values (the volume name inside).
    void NewBookAdd(const ShelfBook& album, bool thumbChange, const QString& openMode) override;
    void BookDelete(int bookNo) override;
    void BookInfoDelete(int bookNo) override;
    // The lowest file number no book uses, -1 when all are taken.
    int FreeBookFileNo() const;

private:
    bool validBook(int bookNo) const { return m_opened && bookNo >= 0 && bookNo < m_header.BookN; }
    template <typename T> void letBook(int bookNo, T BookInfo::*field, const T& value);
    void letBookText(int bookNo, QString BookInfo::*field, const QString& value);
    void letBookVariant(int bookNo, QVariant BookInfo::*field, const QVariant& value);

    bool LoadBookShelfInfo();
    bool SaveBookShelfInfo();
    bool SortBooks(const QString& order);
    bool SearchAlbumFolders();
    bool belongsToShelf(const QString& volumeName, const QString& folder) const;
    void fillFromAlbum(BookInfo& book, const BookInfo& album) const;
    // NewBookAdd's two cases: the album's own book takes its new values (and moves to its
    // place in the order), or the album becomes a new book at its place.
    void updateBook(int own, const BookInfo& album, bool thumbChange);
    void insertBook(const BookInfo& album);
    void removeRecord(int bookNo);
    void clearBooks();

    BookShelfPlacesOf m_placesOf;
    BookShelfPlaces m_places;
    BookShelfHeader m_header;
    QList<BookInfo> m_books;
    bool m_opened = false;
    bool m_rootFolderDetected = false;
    bool m_searchDoing = false;
    bool m_folderSearching = false;
    bool m_processCancel = false;
    bool m_processCanceled = false;
    bool m_changed = false;
    QString m_errorMsg;
    double m_percentDone = 0;
};

} // namespace zv
