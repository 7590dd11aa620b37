#pragma once
// The reading and copying of a shelf's folder search, on all cores. Each folder's own album
// information is read on a worker; the folders without it ask the stock on the calling
// thread (the drive service lives there) and are then read from their stock folder or as
// plain folders on the workers. The books are numbered in folder order, as one folder after
// another would number them, and their copies are made on the workers into the emptied
// shelf folder without a flush each; the shelf folder's disk is flushed once at the end, so
// the shelf file saved after the search never names a copy the disk does not hold yet. The
// calling thread keeps the window painting, shows the progress and passes the user's stop on.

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
};

struct ShelfSearchOutcome
{
    QList<BookInfo> books; // in folder order, ThumbFileNo 0, 1, ...; at most kBookMax
    // The user stopped the search while the folders were read: the books of the folders
    // before the first one not read.
    bool stopped = false;
    // The folders make more than kBookMax books: the first kBookMax are kept with their copies.
    bool tooMany = false;
    // A folder could not be read for another reason than its content (the search then fails
    // as a whole), or the copies could not be flushed to the disk.
    bool failed = false;
};

// Reads the folders into books (keepBook refuses a book the shelf cannot hold) and makes their
// copies in shelfFolder, which holds no file.
ShelfSearchOutcome searchShelfFolders(const QStringList& folders, const BookFolderReader& reader,
                                      const QString& shelfFolder, const std::function<bool(const BookInfo&)>& keepBook,
                                      const ShelfSearchHooks& hooks);

} // namespace zv
