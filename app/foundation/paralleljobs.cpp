#include "app/foundation/paralleljobs.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace zv {

namespace {

bool runGuarded(const std::function<bool(int)>& work, int i)
{
    try {
        return work(i);
    } catch (...) {
        return false;
    }
}

// Paint and timer events of the calling thread, when it is the one the windows live on.
void letWindowsPaint()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

QList<bool> runParallelJobs(int count, const std::function<bool(int)>& work, const ParallelJobsOptions& options)
{
    if (count <= 0)
        return {};
    std::vector<char> results(size_t(count), 0);
    std::atomic<bool> stop{false};

    // From a thread of the shared pool (a job running jobs) the jobs run here, in order:
    // waiting for the pool from inside it could wait for ever.
    QThreadPool* const pool = QThreadPool::globalInstance();
    if (pool->contains(QThread::currentThread())) {
        for (int i = 0; i < count; ++i) {
            if (options.stopRequested && options.stopRequested())
                break;
            results[size_t(i)] = runGuarded(work, i) ? 1 : 0;
            if (options.onDone)
                options.onDone(i + 1);
            if (!results[size_t(i)] && options.stopAtFailure)
                break;
        }
        return QList<bool>(results.begin(), results.end());
    }

    int threads = options.threads > 0 ? options.threads : int(std::max(1u, std::thread::hardware_concurrency()));
    threads = std::min(threads, count);
    std::atomic<int> next{0};
    std::mutex mutex;
    std::condition_variable changed;
    int done = 0;
    int workersLeft = threads;
    auto worker = [&] {
        for (;;) {
            if (stop.load())
                break;
            const int i = next.fetch_add(1);
            if (i >= count)
                break;
            const bool ok = runGuarded(work, i);
            results[size_t(i)] = ok ? 1 : 0;
            if (!ok && options.stopAtFailure)
                stop = true;
            {
                std::lock_guard<std::mutex> lock(mutex);
                ++done;
            }
            changed.notify_one();
        }
        // The last touch of this frame's variables: the caller returns only after every
        // worker has passed here, including one the pool started late.
        std::lock_guard<std::mutex> lock(mutex);
        --workersLeft;
        changed.notify_one();
    };
    pool->setMaxThreadCount(std::max(pool->maxThreadCount(), threads));
    for (int t = 0; t < threads; ++t)
        pool->start(worker);

    int reported = 0;
    std::unique_lock<std::mutex> lock(mutex);
    while (workersLeft > 0) {
        changed.wait_for(lock, std::chrono::milliseconds(40), [&] { return done > reported || workersLeft == 0; });
        const int now = done;
        lock.unlock();
        if (now > reported && options.onDone)
            options.onDone(now);
        reported = now;
        if (options.stopRequested && options.stopRequested())
            stop = true;
        letWindowsPaint();
        lock.lock();
    }
    return QList<bool>(results.begin(), results.end());
}

} // namespace zv
