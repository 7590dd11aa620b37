#include "app/bookshelf/shelffoldersearch.h"

#include "app/bookshelf/bookfiles.h"
#include "platform/fs/safewrite.h"
#include "platform/threads/paralleljobs.h"

#include <QElapsedTimer>

#include <algorithm>
#include <atomic>
#include <vector>

namespace zv {

namespace {

// What one folder gave.
struct FolderRead
{
    BookFolderReader::OwnInfo own = BookFolderReader::OwnInfo::Skipped;
    QString stockFolder;
    bool made = false;
    BookInfo book;
    QString infoFolder;
};

// The stages' shares of the progress.
constexpr double kOwnEnd = 0.5;
constexpr double kOthersEnd = 0.55;

// Runs work(i) for i = 0..count-1 on all cores while the calling thread reports progress
// from `from` to `to`; answers how many of the first jobs ran: all of them unless the user
// stopped the search (jobs start in order, and every started one finishes; a stage that
// does not honour a stop runs them all). A job that throws sets `failed`.
int runStage(int count, const std::function<void(int)>& work, const ShelfSearchHooks& hooks, double from, double to,
             bool honourStop, std::atomic<bool>& failed)
{
    if (count <= 0)
        return 0;
    std::vector<char> ran(size_t(count), 0);
    ParallelJobsOptions options;
    options.onDone = [&](int done) {
        if (hooks.progress)
            hooks.progress(from + (to - from) * double(done) / double(count));
    };
    if (honourStop)
        options.stopRequested = hooks.stopRequested;
    options.whileWaiting = hooks.whileWaiting;
    runParallelJobs(
        count,
        [&](int i) {
            try {
                work(i);
            } catch (...) {
                failed = true;
            }
            ran[size_t(i)] = 1;
            return true;
        },
        options);
    return int(std::find(ran.begin(), ran.end(), 0) - ran.begin());
}

bool stopRequested(const ShelfSearchHooks& hooks)
{
    return hooks.stopRequested && hooks.stopRequested();
}

} // namespace

ShelfSearchOutcome searchShelfFolders(const QStringList& folders, const BookFolderReader& reader,
                                      const QString& shelfFolder, const std::function<bool(const BookInfo&)>& keepBook,
                                      const ShelfSearchHooks& hooks)
{
    ShelfSearchOutcome outcome;
    std::atomic<bool> failed{false};
    // A stop asked for before the first folder ends the search with no book.
    if (hooks.whileWaiting)
        hooks.whileWaiting();
    int n = stopRequested(hooks) ? 0 : int(folders.size());
    std::vector<FolderRead> reads(static_cast<size_t>(n));

    // The folders' own information, on all cores. A stop takes effect here: the stages after
    // it finish the folders read by then.
    n = runStage(
        n, [&](int i) { reads[size_t(i)].own = reader.readOwn(folders[i], reads[size_t(i)].book); }, hooks, 0, kOwnEnd,
        true, failed);

    // The stock of the folders without information of their own, here.
    std::vector<int> others;
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    for (int i = 0; i < n; ++i) {
        FolderRead& read = reads[size_t(i)];
        if (read.own == BookFolderReader::OwnInfo::Read) {
            read.made = true;
            read.infoFolder = folders[i];
        } else if (read.own == BookFolderReader::OwnInfo::Missing) {
            if (sinceEvents.elapsed() >= 40 && hooks.whileWaiting) {
                hooks.whileWaiting();
                sinceEvents.restart();
            }
            read.stockFolder = reader.stockFolderOf(folders[i]);
            others.push_back(i);
        }
    }

    // Those folders from their stock folder or as plain folders, on all cores.
    runStage(
        int(others.size()),
        [&](int k) {
            FolderRead& read = reads[size_t(others[size_t(k)])];
            read.made = reader.readWithoutOwn(folders[others[size_t(k)]], read.stockFolder, read.book, read.infoFolder);
        },
        hooks, kOwnEnd, kOthersEnd, false, failed);

    // The books in folder order, numbered as they come.
    std::vector<int> bookFolder;
    for (int i = 0; i < n; ++i) {
        FolderRead& read = reads[size_t(i)];
        if (!read.made || !keepBook(read.book))
            continue;
        if (outcome.books.size() >= kBookMax) {
            outcome.tooMany = true;
            break;
        }
        read.book.ThumbFileNo = int16_t(outcome.books.size());
        outcome.books.append(std::move(read.book));
        bookFolder.push_back(i);
    }

    // Their copies, on all cores. An album without pictures has none.
    std::vector<int> copied;
    for (int b = 0; b < int(outcome.books.size()); ++b) {
        const BookInfo& book = outcome.books[b];
        if (book.PicInfoNo > 0 && book.PicN > 0)
            copied.push_back(b);
    }
    const int copiesMade = runStage(
        int(copied.size()),
        [&](int k) {
            const int b = copied[size_t(k)];
            const BookInfo& book = outcome.books[b];
            BookFiles::CopyNewBookFiles(shelfFolder, reads[size_t(bookFolder[size_t(b)])].infoFolder,
                                        book.ThumbnailFileName, book.ThumbFileNo, book.PicInfoNo);
        },
        hooks, kOthersEnd, 1, false, failed);
    outcome.stopped = n < int(folders.size()) && !outcome.tooMany;
    outcome.failed = failed || (copiesMade > 0 && !syncFileSystemOf(shelfFolder));
    return outcome;
}

} // namespace zv
