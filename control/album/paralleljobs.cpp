#include "control/album/paralleljobs.h"

#include <QThread>
#include <QThreadPool>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace orvi {

namespace {

// The process this library was loaded into. A child forked from it without exec has only
// the forking thread, while Qt's shared pool still counts the parent's threads as its own
// and would never run what it is given: there the jobs get threads of their own.
const pid_t g_startedIn = ::getpid();

// A job that throws counts as failed; nothing crosses into the worker thread's end.
bool runGuarded(const std::function<bool(int)>& work, int i)
{
    try {
        return work(i);
    } catch (...) {
        return false;
    }
}

// Runs every job here, in order: for a caller that is itself one of the pool's threads,
// which could wait for ever on the pool it is part of.
QList<bool> runInOrder(int count, const std::function<bool(int)>& work, const std::function<void(int)>& onDone)
{
    QList<bool> results;
    results.reserve(count);
    for (int i = 0; i < count; ++i) {
        results.append(runGuarded(work, i));
        if (onDone)
            onDone(i + 1);
    }
    return results;
}

// What the workers and the waiting caller share: each job's result slot, the next job to
// take, and how many are done and how many workers are still inside their loop.
struct JobBoard
{
    JobBoard(int count, int threads) : results(size_t(count), 0), count(count), workersLeft(threads) {}

    // A worker's loop: takes jobs until none is left.
    void work(const std::function<bool(int)>& job)
    {
        for (;;) {
            const int i = next.fetch_add(1);
            if (i >= count)
                break;
            results[size_t(i)] = runGuarded(job, i) ? 1 : 0;
            {
                std::lock_guard<std::mutex> lock(mutex);
                ++done;
            }
            changed.notify_one();
        }
        // The last touch of the board: the caller returns only after every worker has
        // passed here, including one the pool started late.
        std::lock_guard<std::mutex> lock(mutex);
        --workersLeft;
        changed.notify_one();
    }

    // The caller's wait: tells each completion, then waits for every worker to leave.
    void waitReporting(const std::function<void(int)>& onDone)
    {
        int reported = 0;
        std::unique_lock<std::mutex> lock(mutex);
        while (reported < count) {
            changed.wait(lock, [&] { return done > reported; });
            reported = done;
            if (onDone) {
                lock.unlock();
                onDone(reported);
                lock.lock();
            }
        }
        changed.wait(lock, [&] { return workersLeft == 0; });
    }

    std::vector<char> results;
    const int count;
    std::atomic<int> next{0};
    std::mutex mutex;
    std::condition_variable changed;
    int done = 0;
    int workersLeft;
};

// Starts the workers on Qt's shared pool, or on threads of their own in a forked child
// (which the pool cannot serve); answers the own threads, to be joined.
std::vector<std::thread> startWorkers(JobBoard& board, int threads, const std::function<bool(int)>& work)
{
    auto worker = [&board, &work] { board.work(work); };
    std::vector<std::thread> own;
    if (::getpid() == g_startedIn) {
        for (int t = 0; t < threads; ++t)
            QThreadPool::globalInstance()->start(worker);
    } else {
        own.reserve(size_t(threads));
        for (int t = 0; t < threads; ++t)
            own.emplace_back(worker);
    }
    return own;
}

} // namespace

QList<bool> ParallelJobs::run(int count, const std::function<bool(int)>& work, const std::function<void(int)>& onDone,
                              int threads)
{
    if (count <= 0)
        return {};
    if (threads <= 0)
        threads = int(std::max(1u, std::thread::hardware_concurrency()));
    threads = std::min(threads, count);

    // The workers are threads of Qt's shared pool. Qt scales and converts a large image by
    // handing parts of it to that pool and waiting, unless the calling thread is one of the
    // pool's own: on a thread of our own every picture's resize would wait for a pool thread
    // to be given a core, which on a busy machine costs a third of an album's open.
    if (QThreadPool::globalInstance()->contains(QThread::currentThread()))
        return runInOrder(count, work, onDone);

    JobBoard board(count, threads);
    std::vector<std::thread> own = startWorkers(board, threads, work);
    board.waitReporting(onDone);
    for (std::thread& t : own)
        t.join();
    return QList<bool>(board.results.begin(), board.results.end());
}

} // namespace orvi
