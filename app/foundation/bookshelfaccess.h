#pragma once
// What the main window uses of one bookshelf (the set of album folders under a root
// folder, kept in BookShelfInfo-<slot>.afi). The bookshelf class implements it; the main
// window creates five through a factory it is given, so that it never includes the
// bookshelf module. UI thread only.

#include "control/base/readtexts.h"

#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>

namespace zv {

// One album as NewBookAdd takes it: the open album's folder, its index thumbnail's base
// path and box, and its album record's values.
struct ShelfBook
{
    QString VolumeName;
    QString AlbFolder;
    QString ThumbnailBase;
    int ThumbL = 0, ThumbT = 0, ThumbW = 0, ThumbH = 0;
    QString Title;
    QString Comment;
    double Date = 0;
    int PicN = 0;
    int32_t TotalSize = 0;
    int IndexPicNo = 0;
    bool ReadOnly = false;
    QVariant ExAlbInfo0;
    QVariant ExAlbInfo1;
    // The bytes the album's record was read with (its readTexts), for the texts copied.
    orvi::ReadTexts readTexts{};
};

class BookShelfAccess
{
public:
    virtual ~BookShelfAccess() = default;

    // Opens the slot's shelf; with empty name and root from its saved file. A title
    // display outside 0..2 keeps the saved one.
    virtual void BookShelfOpen(int slot, const QString& name = QString(), const QString& rootFolder = QString(),
                               const QString& bookOrder = QString(), bool folderCheck = false,
                               int titleDisplay = -1) = 0;
    virtual bool BookShelfOpened() const = 0;
    virtual void BookShelfClose() = 0;
    virtual QString BookShelfRootFolder() const = 0;
    virtual QString BookOrder() const = 0;
    // The book's album folder in the shelf's order; empty when there is none.
    virtual QString AlbFolder(int bookNo) const = 0;
    // True when the folder was added as a new book.
    virtual bool NewPicFolderAdd(const QString& picFolder) = 0;
    virtual void BookReOrder(const QString& newBookOrder) = 0;

    // What album navigation and the folder operations use to keep the books in step with
    // the albums.
    virtual int BookN() const = 0;
    virtual void NewBookAdd(const ShelfBook& album, bool thumbChange, const QString& openMode) = 0;
    virtual void BookDelete(int bookNo) = 0;
    virtual void BookInfoDelete(int bookNo) = 0;
    virtual void UpdateSaveBookShelfInfo(bool intense) = 0;
    virtual double PercentDone() const = 0;
    virtual void setAlbFolder(int bookNo, const QString& folder) = 0;
    // The book's values as NewBookAdd took them (ThumbnailBase: its thumbnail path).
    virtual ShelfBook BookValues(int bookNo) const = 0;

    // Rebuilds the open shelf from its root folder in the given order ("AlbDate",
    // "AlbFolder", "AlbPicN" or "AlbTotalSize"; callers pass the shelf's own BookOrder())
    // and saves it. Pending window events run between folders. True when the shelf was
    // searched, sorted and saved; a closed shelf or another order name changes nothing and
    // gives false.
    virtual bool RenewalBookShelfInfo(const QString& newBookOrder) = 0;
    // Closes the shelf and deletes its file and every file of its shelf folder. False when
    // a file could not be deleted; a closed shelf is left alone and gives true.
    virtual bool DeleteBookShelf() = 0;
};

using BookShelfFactory = std::function<std::unique_ptr<BookShelfAccess>(int slot)>;

} // namespace zv
