#pragma once
// The listing, reading and copying of a shelf's folder search, on all cores. The tree below
// the root is listed one depth at a time on workers, each folder from its own listing's entry
// types, and each folder's own album information is read by the worker that listed it; the
// folders are then taken in the order of one walk of the tree (each folder before its
// sub-folders, by name). The folders without information of their own ask the stock on the
// calling thread (the drive service lives there) and are then read from their stock folder or
// as plain folders on the workers. The books are numbered in folder order and their copies
// are made on the workers into a fresh ".zvtmp-" folder beside the shelf folder, without a
// temporary and a flush each; that folder's disk is flushed once and the folder renamed into
// the shelf folder's place, so the shelf file saved after the search never names a copy the
// disk does not hold, and a search killed on the way leaves only a temporary the next start
// removes. The calling thread keeps the window painting, shows the progress and passes the
// user's stop on.

#include "app/bookshelf/bookfolderreader.h"
#include "app/bookshelf/bookshelfrecords.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace zv {

struct ShelfSearchHooks
{
    std::function<void(double)> progress; // 0 to 1, on the calling thread
    std::function<bool()> stopRequested;  // polled on the calling thread while folders are read
    std::function<void()> whileWaiting;   // run on the calling thread at least every 40 ms
    std::function<void()> treeListed;     // the whole tree is listed (or the listing stopped)
};

struct ShelfSearchOutcome
{
    QList<BookInfo> books; // in folder order, ThumbFileNo 0, 1, ...; at most kBookMax
    // The user stopped the search while the folders were listed and read: the books of the
    // folders before the first one not read.
    bool stopped = false;
    // The folders make more than kBookMax books: the first kBookMax are kept with their copies.
    bool tooMany = false;
    // A folder could not be read for another reason than its content (the search then fails
    // as a whole), or the copies could not be flushed to the disk or put in place.
    bool failed = false;
};

// Lists the root's tree as ListSubFolders does (a folder that cannot be listed ends the list
// there; a missing root still stands first), reads the folders into books (keepBook refuses a
// book the shelf cannot hold) and puts their copies in shelfFolder, which holds no file.
ShelfSearchOutcome searchShelfTree(const QString& root, const BookFolderReader& reader, const QString& shelfFolder,
                                   const std::function<bool(const BookInfo&)>& keepBook, const ShelfSearchHooks& hooks);

// For tests: called on a worker before each folder of the tree is listed and read, so that a
// test can hold the search at a folder (nullptr: none).
void setShelfFolderHookForTests(void (*hook)(const QString& folder));

} // namespace zv
