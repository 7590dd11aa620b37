/*
 * Entries taken from one folder share one bin, made on that folder's first take and reused after.
 * take() moves each entry into its bin and keeps the named paths, rewritten to where they now are.
 * start() hands each taken folder, and each bin's loose files, to its own thread through run().
 * Each thread writes its result into a slot of m_results and lowers the shared thread count.
 * finish() waits on that count, joins the threads, removes the bins and reports the first failure.
 */
#include "app/foundation/madefiles/asidedeletion.h"

#include "app/foundation/madefiles/maderecord.h"
#include "app/foundation/paralleljobs.h"
#include "platform/fs/entryhelpers.h"
#include "platform/fs/fileops.h"
#include "platform/fs/pathjoin.h"
#include "platform/fs/safewrite.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace zv {

struct AsideDeletion::Running
{
    // Each thread lambda holds its own copy of the shared pointer, so the counter it lowers stays
    // alive.
    std::mutex mutex;
    std::condition_variable ended;
    int threads = 0;
};

AsideDeletion::AsideDeletion() : m_running(std::make_shared<Running>()) {}

FsResult AsideDeletion::binFor(const QString& folder, QString* bin)
{
    auto found = std::find_if(m_bins.begin(), m_bins.end(), [&](const Bin& b) { return b.folder == folder; });
    if (found == m_bins.end()) {
        const QString made = temporaryNameBeside(childPath(folder, QStringLiteral("bin")));
        if (const FsResult result = makeFolder(made); !result.ok())
            return result;
        m_bins.push_back(Bin{folder, made, {}, {}});
        // The new bin is found again by position because push_back may have moved the vector's
        // storage and invalidated the old iterator.
        found = m_bins.end() - 1;
    }
    *bin = found->path;
    return FsResult::success();
}

FsResult AsideDeletion::take(const QString& path, const QStringList& files, const QStringList& folders)
{
    const QString clean = QDir::cleanPath(path);
    const QString folder = QFileInfo(clean).absolutePath();
    QString binPath;
    if (const FsResult made = binFor(folder, &binPath); !made.ok())
        return made;
    const QString target = childPath(binPath, QFileInfo(clean).fileName());
    // Looked at before the move: the entry is gone from path afterwards.
    const bool tree = isRealFolder(clean);
    if (const FsResult moved = renameNoReplace(clean, target); !moved.ok())
        return moved;
    // The named paths, as they are called in the bin.
    auto inBin = [&](const QStringList& paths) {
        QStringList moved;
        for (const QString& p : paths) {
            const QString c = QDir::cleanPath(p);
            // For example, with clean "/a/pics" and target "<bin>/pics", "/a/pics/x.jpg" becomes
            // "<bin>/pics/x.jpg". The '/' in the test keeps "/a/pics2" from matching, and a path
            // outside the entry is dropped.
            if (c == clean || c.startsWith(clean + QLatin1Char('/')))
                moved << target + c.mid(clean.size());
        }
        return moved;
    };
    // binFor succeeded just above, so the bin is in m_bins and this search always finds it.
    Bin& bin = *std::find_if(m_bins.begin(), m_bins.end(), [&](const Bin& b) { return b.folder == folder; });
    if (tree) {
        bin.trees.push_back(Taken{inBin(files), inBin(folders)});
    } else {
        bin.loose.files << inBin(files);
    }
    return FsResult::success();
}

void AsideDeletion::run(const std::function<FsResult()>& job)
{
    // Each result lives on the heap so its address stays fixed while m_results grows; the thread
    // writes through that raw pointer.
    m_results.push_back(std::make_unique<FsResult>());
    {
        const std::lock_guard lock(m_running->mutex);
        // The count goes up before the thread exists, so a wait that starts right after cannot see
        // zero too early.
        ++m_running->threads;
    }
    m_threads.emplace_back([job, result = m_results.back().get(), running = m_running] {
        *result = job();
        const std::lock_guard lock(running->mutex);
        --running->threads;
        running->ended.notify_all();
    });
}

void AsideDeletion::waitForThreads()
{
    // Off the window thread this is a plain wait; on it the window paints between the looks.
    WindowWork window;
    std::unique_lock lock(m_running->mutex);
    while (
        !m_running->ended.wait_for(lock, std::chrono::milliseconds(20), [this] { return m_running->threads == 0; })) {
        // The mutex is released while window events run, so ending threads can lower the count
        // meanwhile.
        lock.unlock();
        window.handleWindowEvents();
        lock.lock();
    }
    lock.unlock();
    for (std::thread& t : m_threads)
        t.join();
    m_threads.clear();
}

void AsideDeletion::start()
{
    for (Bin& bin : m_bins) {
        for (const Taken& tree : bin.trees)
            run([tree] { return DeleteProvedPaths(tree.files, tree.folders, QString()); });
        if (!bin.loose.files.isEmpty())
            run([files = bin.loose.files] { return DeleteProvedPaths(files, {}, QString()); });
        // Cleared so that a later start() does not delete the same paths a second time.
        bin.trees.clear();
        bin.loose = Taken();
    }
}

FsResult AsideDeletion::finish()
{
    start();
    waitForThreads();
    // The bins themselves with their records, empty now unless something else came in; a
    // bin that keeps something keeps its record too, for the next make to go by.
    for (const Bin& bin : m_bins) {
        const QString record = childPath(bin.path, QLatin1String(kMadeRecordName));
        // A bin holding only its record loses the record and then itself; anything else left keeps
        // both, and the failure names it.
        if (const FsResult removed = DeleteProvedPaths({}, {bin.path}, record); !removed.ok())
            m_results.push_back(std::make_unique<FsResult>(removed));
    }
    m_bins.clear();
    FsResult first = FsResult::success();
    for (const auto& result : m_results) {
        // Results are checked in the order they were added: the thread jobs first, then the bin
        // removals.
        if (!*result && first.ok())
            first = *result;
    }
    m_results.clear();
    return first;
}

} // namespace zv
