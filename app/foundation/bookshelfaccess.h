#pragma once
// What the main window uses of one bookshelf (the set of album folders under a root
// folder, kept in BookShelfInfo-<slot>.afi). The bookshelf class implements it; the main
// window creates five through a factory it is given, so that it never includes the
// bookshelf module. UI thread only.

#include <QString>

#include <functional>
#include <memory>

namespace zv {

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
};

using BookShelfFactory = std::function<std::unique_ptr<BookShelfAccess>(int slot)>;

} // namespace zv
