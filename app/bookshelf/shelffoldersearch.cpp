#include "app/bookshelf/shelffoldersearch.h"

#include "app/bookshelf/bookfiles.h"
#include "platform/fs/fileops.h"
#include "platform/fs/pathjoin.h"
#include "platform/fs/safewrite.h"
#include "platform/fs/treewalk.h"
#include "platform/threads/paralleljobs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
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

// One folder of the tree as its worker left it.
struct TreeFolder
{
    QString path;
    int depth = 0;
    int parent = -1;
    QList<int> children; // in name order
    bool done = false;   // listed (or found unreadable) and read
    bool listed = false;
    bool loop = false; // the folder of one of its parents again: not entered
    quint64 device = 0;
    quint64 inode = 0;
    QStringList subFolders;
    FolderRead read;
};

// The stages' shares of the progress.
constexpr double kOwnEnd = 0.5;
constexpr double kOthersEnd = 0.55;

std::atomic<void (*)(const QString&)> g_folderHook{nullptr};

// Jobs a stage is cut into: enough for every core to stay busy to the end, few enough that
// handing them out and reporting them (the calling thread wakes for each) costs nothing next
// to a folder's reading.
constexpr int kJobsPerStage = 256;

// Runs work(i) for i = 0..count-1 on all cores, a run of consecutive ones per job, while the
// calling thread reports progress from `from` to `to`; answers how many of the first ones ran:
// all of them unless the user stopped the search (jobs start in order, and every started one
// finishes; a stage that does not honour a stop runs them all). A work that throws sets
// `failed`.
int runStage(int count, const std::function<void(int)>& work, const ShelfSearchHooks& hooks, double from, double to,
             bool honourStop, std::atomic<bool>& failed)
{
    if (count <= 0)
        return 0;
    const int each = (count + kJobsPerStage - 1) / kJobsPerStage;
    const int jobs = (count + each - 1) / each;
    std::vector<char> ran(size_t(count), 0);
    ParallelJobsOptions options;
    options.onDone = [&](int done) {
        if (hooks.progress)
            hooks.progress(from + (to - from) * double(done) / double(jobs));
    };
    if (honourStop)
        options.stopRequested = hooks.stopRequested;
    options.whileWaiting = hooks.whileWaiting;
    runParallelJobs(
        jobs,
        [&](int job) {
            for (int i = job * each; i < std::min(count, (job + 1) * each); ++i) {
                try {
                    work(i);
                } catch (...) {
                    failed = true;
                }
                ran[size_t(i)] = 1;
            }
            return true;
        },
        options);
    return int(std::find(ran.begin(), ran.end(), 0) - ran.begin());
}

bool stopRequested(const ShelfSearchHooks& hooks)
{
    return hooks.stopRequested && hooks.stopRequested();
}

// Lists the tree one depth at a time on all cores, each folder's own information read by the
// worker that listed it, and answers the folders in the order of one walk of the tree, as far
// as that order is known: up to the first folder a stop left unread, or the first one that
// could not be listed (the root excepted, which always stands first). `stopped` tells whether a
// stop cut the list short. Progress goes from 0 to `to`.
QList<int> listAndReadTree(const QString& root, const BookFolderReader& reader, std::vector<TreeFolder>& tree,
                           const ShelfSearchHooks& hooks, double to, bool& stopped, std::atomic<bool>& failed)
{
    TreeFolder top;
    top.path = root;
    tree.push_back(std::move(top));
    std::vector<int> level{0};
    double from = 0;
    for (int depth = 0; !level.empty() && !stopRequested(hooks); ++depth) {
        // The depths take ever smaller shares, as the tree's size is not known.
        const double end = from + (to - from) / 2;
        runStage(
            int(level.size()),
            [&](int k) {
                TreeFolder& f = tree[size_t(level[size_t(k)])];
                if (const auto hook = g_folderHook.load())
                    hook(f.path);
                SubFolderListing listing;
                f.listed = depth <= kMaxWalkDepth && listWalkedSubFolders(f.path, listing, [](const QString& name) {
                                                         return !BookFolderReader::isInfoFolderName(name);
                                                     }).ok();
                f.device = listing.device;
                f.inode = listing.inode;
                for (int p = f.parent; f.listed && p >= 0; p = tree[size_t(p)].parent)
                    f.loop = f.loop || (tree[size_t(p)].device == f.device && tree[size_t(p)].inode == f.inode);
                if (f.listed && !f.loop) {
                    for (const QString& name : std::as_const(listing.names))
                        f.subFolders.append(childPath(f.path, name));
                }
                // A folder after an unreadable one is never taken, but a missing root is.
                if ((f.listed || f.parent < 0) && !f.loop)
                    f.read.own = reader.readOwn(f.path, f.read.book);
                f.done = true;
            },
            hooks, from, end, true, failed);
        from = end;
        std::vector<int> next;
        for (const int i : level) {
            for (const QString& path : std::as_const(tree[size_t(i)].subFolders)) {
                TreeFolder child;
                child.path = path;
                child.depth = depth + 1;
                child.parent = i;
                tree[size_t(i)].children.append(int(tree.size()));
                next.push_back(int(tree.size()));
                tree.push_back(std::move(child));
            }
        }
        level = std::move(next);
    }

    // One walk's order; a folder seen before (a second mount of it) is left out with its tree.
    QList<int> order;
    QSet<QPair<quint64, quint64>> seen;
    stopped = false;
    std::vector<int> stack{0};
    while (!stack.empty()) {
        const int i = stack.back();
        stack.pop_back();
        const TreeFolder& f = tree[size_t(i)];
        if (!f.done) {
            stopped = true;
            break;
        }
        if (!f.listed) {
            if (i == 0)
                order.append(0);
            break;
        }
        if (f.loop || seen.contains({f.device, f.inode}))
            continue;
        seen.insert({f.device, f.inode});
        order.append(i);
        for (auto c = f.children.crbegin(); c != f.children.crend(); ++c)
            stack.push_back(*c);
    }
    if (hooks.progress)
        hooks.progress(to);
    return order;
}

// Puts the finished copies' folder in the place of the shelf folder, which holds no file:
// the one rename of the whole folder where the shelf folder is a plain empty folder (or
// missing), else (it holds a folder of its own, or it is a link to a folder) each copy moved
// into it. The folders are flushed after, so the shelf file written next never names copies
// the disk has not got under their names.
bool putInPlace(const QString& copies, const QString& shelfFolder)
{
    const QByteArray from = QFile::encodeName(copies);
    const QByteArray to = QFile::encodeName(shelfFolder);
    struct stat entry = {};
    const bool link = ::lstat(to.constData(), &entry) == 0 && S_ISLNK(entry.st_mode);
    struct stat shelf = {};
    const bool folder = ::stat(to.constData(), &shelf) == 0 && S_ISDIR(shelf.st_mode);
    if (folder)
        ::chmod(from.constData(), shelf.st_mode & 07777);
    if (!link && ::rename(from.constData(), to.constData()) == 0) {
        QString parent, last;
        splitLastPart(shelfFolder, parent, last);
        return syncFolder(parent);
    }
    if (!folder)
        return false;
    bool ok = true;
    for (const QString& name : QDir(copies).entryList(QDir::Files | QDir::Hidden | QDir::System))
        ok = moveEntry(childPath(copies, name), childPath(shelfFolder, name)).ok() && ok;
    return removeFolder(copies).ok() && syncFolder(shelfFolder) && ok;
}

} // namespace

ShelfSearchOutcome searchShelfTree(const QString& root, const BookFolderReader& reader, const QString& shelfFolder,
                                   const std::function<bool(const BookInfo&)>& keepBook, const ShelfSearchHooks& hooks)
{
    ShelfSearchOutcome outcome;
    std::atomic<bool> failed{false};
    // A stop asked for before the first folder ends the search with no book.
    if (hooks.whileWaiting)
        hooks.whileWaiting();
    std::vector<TreeFolder> tree;
    QList<int> order;
    if (stopRequested(hooks))
        outcome.stopped = true;
    else
        order = listAndReadTree(root, reader, tree, hooks, kOwnEnd, outcome.stopped, failed);
    if (hooks.treeListed)
        hooks.treeListed();
    const int n = int(order.size());
    auto readOf = [&](int i) -> FolderRead& { return tree[size_t(order[i])].read; };
    auto folderOf = [&](int i) -> const QString& { return tree[size_t(order[i])].path; };

    // The stock of the folders without information of their own, here.
    std::vector<int> others;
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    for (int i = 0; i < n; ++i) {
        FolderRead& read = readOf(i);
        if (read.own == BookFolderReader::OwnInfo::Read) {
            read.made = true;
            read.infoFolder = folderOf(i);
        } else if (read.own == BookFolderReader::OwnInfo::Missing) {
            if (sinceEvents.elapsed() >= 40 && hooks.whileWaiting) {
                hooks.whileWaiting();
                sinceEvents.restart();
            }
            read.stockFolder = reader.stockFolderOf(folderOf(i));
            others.push_back(i);
        }
    }

    // Those folders from their stock folder or as plain folders, on all cores.
    runStage(
        int(others.size()),
        [&](int k) {
            FolderRead& read = readOf(others[size_t(k)]);
            read.made =
                reader.readWithoutOwn(folderOf(others[size_t(k)]), read.stockFolder, read.book, read.infoFolder);
        },
        hooks, kOwnEnd, kOthersEnd, false, failed);

    // The books in folder order, numbered as they come.
    std::vector<int> bookFolder;
    for (int i = 0; i < n; ++i) {
        FolderRead& read = readOf(i);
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
    if (outcome.tooMany)
        outcome.stopped = false;

    // Their copies, on all cores, into a folder of their own. An album without pictures has none.
    std::vector<int> copied;
    for (int b = 0; b < int(outcome.books.size()); ++b) {
        const BookInfo& book = outcome.books[b];
        if (book.PicInfoNo > 0 && book.PicN > 0)
            copied.push_back(b);
    }
    if (copied.empty()) {
        outcome.failed = failed;
        return outcome;
    }
    const QString copies = temporaryNameBeside(shelfFolder);
    if (!makeFolder(copies).ok()) {
        outcome.failed = true;
        return outcome;
    }
    runStage(
        int(copied.size()),
        [&](int k) {
            const int b = copied[size_t(k)];
            const BookInfo& book = outcome.books[b];
            BookFiles::CopyNewBookFiles(copies, readOf(bookFolder[size_t(b)]).infoFolder, book.ThumbnailFileName,
                                        book.ThumbFileNo, book.PicInfoNo);
        },
        hooks, kOthersEnd, 1, false, failed);
    outcome.failed = failed || !syncFileSystemOf(copies) || !putInPlace(copies, shelfFolder);
    if (outcome.failed)
        deleteTree(copies);
    return outcome;
}

void setShelfFolderHookForTests(void (*hook)(const QString& folder))
{
    g_folderHook = hook;
}

} // namespace zv
