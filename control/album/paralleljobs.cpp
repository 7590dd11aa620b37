#include "control/album/paralleljobs.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace orvi {

namespace {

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

    std::atomic<int> next{0};
    std::mutex mutex;
    std::condition_variable finished;
    int done = 0;

    auto worker = [&] {
        for (;;) {
            const int i = next.fetch_add(1);
            if (i >= count)
                return;
            results[size_t(i)] = runGuarded(work, i) ? 1 : 0;
            {
                std::lock_guard<std::mutex> lock(mutex);
                ++done;
            }
            finished.notify_one();
        }
    };

    std::vector<std::thread> pool;
    pool.reserve(size_t(threads));
    for (int t = 0; t < threads; ++t)
        pool.emplace_back(worker);

    int reported = 0;
    {
        std::unique_lock<std::mutex> lock(mutex);
        while (reported < count) {
            finished.wait(lock, [&] { return done > reported; });
            reported = done;
            if (onDone) {
                lock.unlock();
                onDone(reported);
                lock.lock();
            }
        }
    }
    for (std::thread& t : pool)
        t.join();

    QList<bool> out;
    out.reserve(count);
    for (char r : results)
        out << (r != 0);
    return out;
}

} // namespace orvi
