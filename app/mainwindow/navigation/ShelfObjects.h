/*
 * Adapts the main window's per-slot BookShelfAccess objects to AlbumShelves. The slot is resolved
 * through the lookup function on every call, so objects made after construction are found. The
 * call is then forwarded to that object with the slot dropped, except in BookShelfOpen. An
 * unresolved slot gives false, 0 or empty to queries and ignores commands.
 */
#pragma once
// The main window's five bookshelf objects as album navigation and the folder operations
// use them: each call goes to the slot's BookShelfAccess, and a slot without an object
// (no factory was given, or before the shelves were made) behaves as NoBookShelves does.

#include "app/foundation/bookshelfaccess.h"
#include "app/mainwindow/navigation/AlbumShelves.h"

#include <functional>

namespace zv {

class ShelfObjects : public AlbumShelves
{
public:
    using Lookup = std::function<BookShelfAccess*(int slot)>;
    // The lookup may be empty; at() then resolves no slot.
    explicit ShelfObjects(Lookup lookup) : m_lookup(std::move(lookup)) {}

    bool BookShelfOpened(int slot) override
    {
        BookShelfAccess* s = at(slot);
        return s && s->BookShelfOpened();
    }
    void BookShelfOpen(int slot, const QString& name, const QString& rootFolder, const QString& bookOrder,
                       bool folderCheck, int bookShelfTitleDisp) override
    {
        if (BookShelfAccess* s = at(slot))
            s->BookShelfOpen(slot, name, rootFolder, bookOrder, folderCheck, bookShelfTitleDisp);
    }
    int BookN(int slot) override
    {
        BookShelfAccess* s = at(slot);
        return s ? s->BookN() : 0;
    }
    QString AlbFolder(int slot, int bookNo) override
    {
        BookShelfAccess* s = at(slot);
        return s ? s->AlbFolder(bookNo) : QString();
    }
    void NewBookAdd(int slot, const ShelfBook& book, bool thumbChange, const QString& openMode) override
    {
        if (BookShelfAccess* s = at(slot))
            s->NewBookAdd(book, thumbChange, openMode);
    }
    void BookDelete(int slot, int bookNo) override
    {
        if (BookShelfAccess* s = at(slot))
            s->BookDelete(bookNo);
    }
    void BookInfoDelete(int slot, int bookNo) override
    {
        if (BookShelfAccess* s = at(slot))
            s->BookInfoDelete(bookNo);
    }
    void UpdateSaveBookShelfInfo(int slot, bool intense) override
    {
        if (BookShelfAccess* s = at(slot))
            s->UpdateSaveBookShelfInfo(intense);
    }
    double PercentDone(int slot) override
    {
        BookShelfAccess* s = at(slot);
        return s ? s->PercentDone() : 0;
    }
    QString BookShelfRootFolder(int slot) override
    {
        BookShelfAccess* s = at(slot);
        return s ? s->BookShelfRootFolder() : QString();
    }
    void setAlbFolder(int slot, int bookNo, const QString& folder) override
    {
        if (BookShelfAccess* s = at(slot))
            s->setAlbFolder(bookNo, folder);
    }
    ShelfBook Book(int slot, int bookNo) override
    {
        BookShelfAccess* s = at(slot);
        // Book is answered by the object's BookValues.
        return s ? s->BookValues(bookNo) : ShelfBook();
    }

private:
    // An empty std::function is never called, and slots outside 0..4 never reach the lookup, so it
    // only has to answer for the five shelves. A null it returns is handled as a missing object.
    BookShelfAccess* at(int slot) const { return m_lookup && slot >= 0 && slot < kSlots ? m_lookup(slot) : nullptr; }

    Lookup m_lookup;
};

} // namespace zv
