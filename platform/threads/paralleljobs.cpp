#include "platform/threads/paralleljobs.h"

#include <QThread>
#include <QThreadPool>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace zv {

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

bool stopRequested(const ParallelJobsOptions& options)
{
    return options.stopRequested && options.stopRequested();
}

// Runs every job here, in order: for a caller that is itself one of the pool's threads,
// which could wait for ever on the pool it is part of.
QList<bool> runInOrder(int count, const std::function<bool(int)>& work, const ParallelJobsOptions& options)
{
    QList<bool> results(count, false);
    for (int i = 0; i < count; ++i) {
        if (stopRequested(options))
            break;
        results[i] = runGuarded(work, i);
        if (options.onDone)
            options.onDone(i + 1);
        if (!results[i] && options.stopAtFailure)
            break;
    }
    return results;
}

// What the workers and the waiting caller share: each job's result slot, the next job to
// take, and how many are done and how many workers are still inside their loop.
struct JobBoard
{
    JobBoard(int count, int threads) : results(size_t(count), 0), count(count), workersLeft(threads) {}

    // A worker's loop: takes jobs until none is left or the run is stopped.
    void work(const std::function<bool(int)>& job, bool stopAtFailure)
    {
        while (!stop.load()) {
            const int i = next.fetch_add(1);
            if (i >= count)
                break;
            const bool ok = runGuarded(job, i);
            results[size_t(i)] = ok ? 1 : 0;
            if (!ok && stopAtFailure)
                stop = true;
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

    // The caller's wait: tells each completion, polls for a stop and runs whileWaiting,
    // until every worker has left.
    void waitReporting(const ParallelJobsOptions& options)
    {
        int reported = 0;
        std::unique_lock<std::mutex> lock(mutex);
        while (workersLeft > 0 || done > reported) {
            changed.wait_for(lock, std::chrono::milliseconds(40), [&] { return done > reported || workersLeft == 0; });
            const int now = done;
            lock.unlock();
            if (now > reported && options.onDone)
                options.onDone(now);
            reported = now;
            if (stopRequested(options))
                stop = true;
            if (options.whileWaiting)
                options.whileWaiting();
            lock.lock();
        }
    }

    std::vector<char> results;
    const int count;
    std::atomic<int> next{0};
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable changed;
    int done = 0;
    int workersLeft;
};

// Starts the workers on Qt's shared pool, or on threads of their own in a forked child;
// answers the own threads, to be joined.
std::vector<std::thread> startWorkers(JobBoard& board, int threads, const std::function<bool(int)>& work,
                                      bool stopAtFailure)
{
    auto worker = [&board, &work, stopAtFailure] { board.work(work, stopAtFailure); };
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

QList<bool> runParallelJobs(int count, const std::function<bool(int)>& work, const ParallelJobsOptions& options)
{
    if (count <= 0)
        return {};
    int threads = options.threads > 0 ? options.threads : int(std::max(1u, std::thread::hardware_concurrency()));
    threads = std::min(threads, count);

    // The workers are threads of Qt's shared pool. Qt scales and converts a large image by
    // handing parts of it to that pool and waiting, unless the calling thread is one of the
    // pool's own: on a thread of our own every picture's resize would wait for a pool thread
    // to be given a core, which on a busy machine costs a third of an album's open.
    if (QThreadPool::globalInstance()->contains(QThread::currentThread()))
        return runInOrder(count, work, options);

    JobBoard board(count, threads);
    std::vector<std::thread> own = startWorkers(board, threads, work, options.stopAtFailure);
    board.waitReporting(options);
    for (std::thread& t : own)
        t.join();
    return QList<bool>(board.results.begin(), board.results.end());
}

} // namespace zv
