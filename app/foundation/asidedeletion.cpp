/*
 * Deletes entries by first moving each one into a ".zvtmp-" bin folder, one bin for each source
 * folder, then emptying the bins on threads. Each job's FsResult goes into its own heap slot. A
 * counter shared with the threads tells waitForThreads when all of them have ended. finish()
 * starts any pending jobs, waits, removes the bins and returns the first failure.
 */
#include "app/foundation/asidedeletion.h"

#include "app/foundation/paralleljobs.h"
#include "platform/fs/entryhelpers.h"
#include "platform/fs/fileops.h"
#include "platform/fs/pathjoin.h"
#include "platform/fs/safewrite.h"

#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace zv {

// The mutex guards threads, and ended is signalled each time a thread lowers the count.
struct AsideDeletion::Running
{
    std::mutex mutex;
    std::condition_variable ended;
    int threads = 0;
};

AsideDeletion::AsideDeletion() : m_running(std::make_shared<Running>()) {}

FsResult AsideDeletion::take(const QString& path)
{
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    // Two entries from /a share one bin, while an entry from /b gets a second bin.
    auto bin = std::find_if(m_bins.begin(), m_bins.end(), [&](const Bin& b) { return b.folder == folder; });
    if (bin == m_bins.end()) {
        const QString made = temporaryNameBeside(path);
        if (const FsResult result = makeFolder(made); !result.ok())
            return result;
        m_bins.push_back(Bin{folder, made, {}, {}});
        bin = m_bins.end() - 1;
    }
    const QString target = childPath(bin->path, info.fileName());
    // Looked at before the move: the entry is gone from path afterwards.
    const bool tree = isRealFolder(path);
    if (const FsResult moved = renameNoReplace(path, target); !moved.ok())
        return moved;
    (tree ? bin->trees : bin->files) << target;
    return FsResult::success();
}

void AsideDeletion::run(const std::function<FsResult()>& job)
{
    // The slot is heap-held, so the pointer given to the thread stays valid when later calls grow
    // m_results.
    m_results.push_back(std::make_unique<FsResult>());
    {
        const std::lock_guard lock(m_running->mutex);
        // The count is raised before the thread exists, so waitForThreads can never see zero while
        // a job is still to come.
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
        lock.unlock();
        window.handleWindowEvents();
        lock.lock();
    }
    lock.unlock();
    // The count is zero, so each thread is ending, and join only reclaims it.
    for (std::thread& t : m_threads)
        t.join();
    m_threads.clear();
}

void AsideDeletion::start()
{
    for (Bin& bin : m_bins) {
        for (const QString& tree : bin.trees)
            run([tree] { return deleteTree(tree); });
        if (!bin.files.isEmpty()) {
            // The list is captured by copy, so clearing it below does not touch the job.
            run([files = bin.files] {
                for (const QString& file : files) {
                    if (const FsResult removed = deleteTree(file); !removed.ok())
                        return removed;
                }
                return FsResult::success();
            });
        }
        // Cleared so a later start() or finish() does not queue the same entries twice.
        bin.trees.clear();
        bin.files.clear();
    }
}

FsResult AsideDeletion::finish()
{
    start();
    waitForThreads();
    // The bins themselves, empty now unless a delete failed.
    for (const Bin& bin : m_bins) {
        // The bins are deleted only after every thread has ended. A failure is added after the job
        // results.
        if (const FsResult removed = deleteTree(bin.path); !removed.ok())
            m_results.push_back(std::make_unique<FsResult>(removed));
    }
    m_bins.clear();
    FsResult first = FsResult::success();
    // The jobs come first in start order, then the bin failures, and the earliest failure wins.
    for (const auto& result : m_results) {
        if (!*result && first.ok())
            first = *result;
    }
    m_results.clear();
    return first;
}

} // namespace zv
