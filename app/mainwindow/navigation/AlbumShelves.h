#pragma once
// The five bookshelf objects (BookShelfObj 0..4) as album navigation uses them: the
// records of the open album are carried into every opened shelf whose root holds it.
// The bookshelf subsystem implements this over its clsBookShelf objects; until it
// exists, NoBookShelves stands in: no slot has a shelf file, so every slot stays
// closed and receives nothing, which is what a program without shelves does.

#include "app/foundation/bookshelfaccess.h"

#include <QString>
#include <QVariant>

#include <cstdint>

namespace zv {

class AlbumShelves
{
public:
    static constexpr int kSlots = 5;
    virtual ~AlbumShelves() = default;

    virtual bool BookShelfOpened(int slot) = 0;
    virtual void BookShelfOpen(int slot, const QString& name, const QString& rootFolder, const QString& bookOrder,
                               bool folderCheck, int bookShelfTitleDisp) = 0;
    virtual int BookN(int slot) = 0;
    virtual QString AlbFolder(int slot, int bookNo) = 0;
    virtual void NewBookAdd(int slot, const ShelfBook& book, bool thumbChange, const QString& openMode) = 0;
    virtual void BookDelete(int slot, int bookNo) = 0;
    virtual void BookInfoDelete(int slot, int bookNo) = 0;
    virtual void UpdateSaveBookShelfInfo(int slot, bool intense) = 0;
    virtual double PercentDone(int slot) = 0;

    // What the folder operations use to carry books along when album folders move, are
    // copied or deleted.
    virtual QString BookShelfRootFolder(int slot) = 0;
    virtual void setAlbFolder(int slot, int bookNo, const QString& folder) = 0;
    // The book's values as NewBookAdd took them (ThumbnailBase: its thumbnail path).
    virtual ShelfBook Book(int slot, int bookNo) = 0;
};

class NoBookShelves : public AlbumShelves
{
public:
    bool BookShelfOpened(int) override { return false; }
    void BookShelfOpen(int, const QString&, const QString&, const QString&, bool, int) override {}
    int BookN(int) override { return 0; }
    QString AlbFolder(int, int) override { return QString(); }
    void NewBookAdd(int, const ShelfBook&, bool, const QString&) override {}
    void BookDelete(int, int) override {}
    void BookInfoDelete(int, int) override {}
    void UpdateSaveBookShelfInfo(int, bool) override {}
    double PercentDone(int) override { return 0; }
    QString BookShelfRootFolder(int) override { return QString(); }
    void setAlbFolder(int, int, const QString&) override {}
    ShelfBook Book(int, int) override { return ShelfBook(); }
};

} // namespace zv
