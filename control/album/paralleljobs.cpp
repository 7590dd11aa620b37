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

} // namespace

QList<bool> ParallelJobs::run(int count, const std::function<bool(int)>& work, const std::function<void(int)>& onDone,
                              int threads)
{
    if (count <= 0)
        return {};
    std::vector<char> results(size_t(count), 0);
    if (threads <= 0)
        threads = int(std::max(1u, std::thread::hardware_concurrency()));
    threads = std::min(threads, count);

    // The workers are threads of Qt's shared pool. Qt scales and converts a large image by
    // handing parts of it to that pool and waiting, unless the calling thread is one of the
    // pool's own: on a thread of our own every picture's resize would wait for a pool thread
    // to be given a core, which on a busy machine costs a third of an album's open. From one
    // of the pool's threads (a job that runs jobs) the work is done here, in order, as
    // waiting for the pool from inside it could wait for ever.
    QThreadPool* const pool = QThreadPool::globalInstance();
    if (pool->contains(QThread::currentThread())) {
        for (int i = 0; i < count; ++i) {
            results[size_t(i)] = runGuarded(work, i) ? 1 : 0;
            if (onDone)
                onDone(i + 1);
        }
        return QList<bool>(results.begin(), results.end());
    }

    std::atomic<int> next{0};
    std::mutex mutex;
    std::condition_variable changed;
    int done = 0;
    int workersLeft = threads;

    auto worker = [&] {
        for (;;) {
            const int i = next.fetch_add(1);
            if (i >= count)
                break;
            results[size_t(i)] = runGuarded(work, i) ? 1 : 0;
            {
                std::lock_guard<std::mutex> lock(mutex);
                ++done;
            }
            changed.notify_one();
        }
        // The last touch of this frame's variables: run() returns only after every worker
        // has passed here, including one the pool started late.
        std::lock_guard<std::mutex> lock(mutex);
        --workersLeft;
        changed.notify_one();
    };
    std::vector<std::thread> own;
    if (::getpid() == g_startedIn) {
        for (int t = 0; t < threads; ++t)
            pool->start(worker);
    } else {
        own.reserve(size_t(threads));
        for (int t = 0; t < threads; ++t)
            own.emplace_back(worker);
    }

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
    lock.unlock();
    for (std::thread& t : own)
        t.join();
    return QList<bool>(results.begin(), results.end());
}

} // namespace orvi
