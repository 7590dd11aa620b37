#include "platform/threads/paralleljobs.h"

#include "platform/threads/processorquota.h"

#include <QThread>
#include <QThreadPool>

#include <dlfcn.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace zv {

namespace {

// The process this library was loaded into. A child forked from it without exec has only
// the forking thread, while Qt's shared pool still counts the parent's threads as its own
// and would never run what it is given: there the jobs get threads of their own.
const pid_t g_startedIn = ::getpid();

// Set on a thread while it runs jobs of a run.
thread_local bool t_runsJobs = false;

// How many windows now go first (nested runs), and the jobs waiting for them.
std::atomic<int> g_windowFirst{0};
std::mutex g_windowFirstMutex;
std::condition_variable g_windowDone;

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

// What the workers and the caller share: each job's result slot, the next job to take, how
// many are done and how many run. The caller and every worker own it together: a worker the
// pool starts after the run has ended finds it closed and leaves without touching the jobs.
struct JobBoard
{
    JobBoard(int count, const std::function<bool(int)>& job, bool stopAtFailure)
        : results(size_t(count), 0), count(count), job(&job), stopAtFailure(stopAtFailure)
    {
    }

    // The next job to run, or -1 once the run is closed, stopped or out of jobs.
    int take()
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (closed || stop || next >= count)
            return -1;
        ++running;
        return next++;
    }

    void run(int i)
    {
        const bool ok = runGuarded(*job, i);
        {
            std::lock_guard<std::mutex> lock(mutex);
            results[size_t(i)] = ok ? 1 : 0;
            if (!ok && stopAtFailure)
                stop = true;
            ++done;
            --running;
        }
        changed.notify_one();
    }

    // Whether a job may still be taken.
    bool jobsLeft()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return !closed && !stop && next < count;
    }

    // A worker's loop: takes jobs until none is left or the run is stopped.
    void work()
    {
        t_runsJobs = true;
        for (int i = take(); i >= 0; i = take())
            run(i);
        t_runsJobs = false;
    }

    // Whether no job will start or run any more; then the run is closed. Under the lock.
    bool finishedLocked()
    {
        if (running > 0 || (next < count && !stop))
            return false;
        closed = true;
        return true;
    }

    // The caller's part: tells each completion, polls for a stop and runs whileWaiting, and
    // (when asked) runs jobs itself, until no job runs any more.
    void drive(const ParallelJobsOptions& options)
    {
        int reported = 0;
        const auto report = [&](int now) {
            if (now > reported && options.onDone)
                options.onDone(now);
            reported = now;
            if (stopRequested(options)) {
                std::lock_guard<std::mutex> lock(mutex);
                stop = true;
            }
            if (options.whileWaiting)
                options.whileWaiting();
        };
        if (options.callerWorks) {
            for (int i = take(); i >= 0; i = take()) {
                run(i);
                int now = 0;
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    now = done;
                }
                report(now);
            }
        }
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            if (!finishedLocked() && done == reported)
                changed.wait_for(lock, std::chrono::milliseconds(40));
            // Once finished, no job runs and the count of done ones is final.
            const bool finished = finishedLocked();
            const int now = done;
            lock.unlock();
            report(now);
            lock.lock();
            if (finished)
                return;
        }
    }

    std::vector<char> results;
    const int count;
    const std::function<bool(int)>* job;
    const bool stopAtFailure;
    std::mutex mutex;
    std::condition_variable changed;
    int next = 0;
    int done = 0;
    int running = 0;
    bool stop = false;
    bool closed = false;
};

// The pool Qt does its image work on, where the workers of a run take their jobs. Qt converts
// and scales a large image in parts queued on that pool and waits for them, unless the caller
// is one of its threads: then it does the work in place. So a job's image work never queues
// there, and the window's painting, which hands its parts there too, never sleeps behind the
// jobs' parts (a conversion of a 144-megapixel picture is two thousand parts; eight jobs
// scaling camera pictures kept a small conversion of the window thread asleep up to 174 ms
// beside a busy machine). The pool keeps room beside the workers for that image work: a
// processor's worth of threads more than it runs.
QThreadPool& workersPool()
{
    static QThreadPool* const pool = [] {
        QThreadPool* p = &qtImageWorkPool();
        // Its threads stay once made: each thread loads the fonts it draws with under Qt's one
        // font lock, which the window's own painting of text waits for.
        p->setExpiryTimeout(-1);
        return p;
    }();
    return *pool;
}

// Makes room on a workers' pool for `threads` more workers, beside those running and (on
// Qt's pool) Qt's own image work.
void makeRoomFor(QThreadPool& pool, int threads)
{
    static std::mutex roomMutex;
    const std::lock_guard<std::mutex> lock(roomMutex);
    const int wanted = pool.activeThreadCount() + threads + usableCores();
    if (pool.maxThreadCount() < wanted)
        pool.setMaxThreadCount(wanted);
}

// Starts `threads` workers on the pool. Each starts the next before it takes a job, so the
// caller makes one thread at most (a thread's making costs a fraction of a millisecond, more
// than many short jobs), and none is started once the jobs are all taken.
void startPoolWorkers(QThreadPool* pool, const std::shared_ptr<JobBoard>& board, int threads)
{
    if (threads <= 0 || !board->jobsLeft())
        return;
    pool->start([pool, board, threads] {
        startPoolWorkers(pool, board, threads - 1);
        board->work();
    });
}

// Starts the workers on the pool, or on threads of their own in a forked child; answers the
// own threads, to be joined.
std::vector<std::thread> startWorkers(QThreadPool& pool, const std::shared_ptr<JobBoard>& board, int threads)
{
    std::vector<std::thread> own;
    if (::getpid() == g_startedIn) {
        makeRoomFor(pool, threads);
        startPoolWorkers(&pool, board, threads);
    } else {
        own.reserve(size_t(threads));
        for (int t = 0; t < threads; ++t)
            own.emplace_back([board] { board->work(); });
    }
    return own;
}

} // namespace

int usableCores()
{
    static const int cores = [] {
        int count = 0;
        cpu_set_t set;
        CPU_ZERO(&set);
        if (::sched_getaffinity(0, sizeof(set), &set) == 0)
            count = CPU_COUNT(&set);
        if (count <= 0)
            count = int(std::max(1u, std::thread::hardware_concurrency()));
        return coresWithinLimit(count, controlGroupProcessorLimit());
    }();
    return cores;
}

QThreadPool& qtImageWorkPool()
{
    // Qt 6.4 hands image work to its shared pool; later versions to a pool of the GUI module's
    // own, reached through a function outside Qt's public interface: looked up in the running
    // Qt, so that the program built against one version finds the pool of the one it runs on.
    static QThreadPool* const pool = [] {
        using PoolFunction = QThreadPool* (*)();
        if (auto* guiPool = reinterpret_cast<PoolFunction>(
                ::dlsym(RTLD_DEFAULT, "_ZN22QGuiApplicationPrivate15qtGuiThreadPoolEv"))) {
            if (QThreadPool* p = guiPool())
                return p;
        }
        return QThreadPool::globalInstance();
    }();
    return *pool;
}

QThreadPool& jobThreadPool()
{
    // Apart from Qt's shared pool, for a single task started on its own (a view's picture),
    // whose image work Qt then spreads over its pool. Never destroyed: a task may still be
    // leaving it as the program ends. Its threads stay once made: each thread loads the fonts
    // it draws with under Qt's one font lock, which the window's own painting of text waits
    // for, so threads made afresh for every run stopped the window.
    static QThreadPool* const pool = [] {
        auto* p = new QThreadPool;
        p->setObjectName(QStringLiteral("zv-jobs"));
        p->setExpiryTimeout(-1);
        p->setMaxThreadCount(usableCores());
        return p;
    }();
    return *pool;
}

QThreadPool& fileJobPool()
{
    // Never destroyed, as jobThreadPool(). Its threads go after a while unused: they draw no
    // text, so they hold no fonts worth keeping.
    static QThreadPool* const pool = [] {
        auto* p = new QThreadPool;
        p->setObjectName(QStringLiteral("zv-file-jobs"));
        p->setMaxThreadCount(usableCores());
        return p;
    }();
    return *pool;
}

WindowGoesFirst::WindowGoesFirst()
{
    ++g_windowFirst;
}

WindowGoesFirst::~WindowGoesFirst()
{
    {
        std::lock_guard<std::mutex> lock(g_windowFirstMutex);
        --g_windowFirst;
    }
    g_windowDone.notify_all();
}

WindowFirstLifted::WindowFirstLifted()
{
    {
        std::lock_guard<std::mutex> lock(g_windowFirstMutex);
        m_held = g_windowFirst.exchange(0);
    }
    g_windowDone.notify_all();
}

WindowFirstLifted::~WindowFirstLifted()
{
    std::lock_guard<std::mutex> lock(g_windowFirstMutex);
    g_windowFirst += m_held;
}

void awaitWindowsTurn()
{
    if (!t_runsJobs || g_windowFirst.load() == 0)
        return;
    // Bounded: a window that stays in its events long (a question shown) holds no job back
    // for good.
    std::unique_lock<std::mutex> lock(g_windowFirstMutex);
    g_windowDone.wait_for(lock, std::chrono::milliseconds(100), [] { return g_windowFirst.load() == 0; });
}

QList<bool> runParallelJobs(int count, const std::function<bool(int)>& work, const ParallelJobsOptions& options)
{
    if (count <= 0)
        return {};
    int threads = options.threads > 0 ? options.threads : usableCores();
    threads = std::min(threads, count);

    // A job that runs jobs runs them itself: its pool's threads may all be waiting on it.
    // So does a thread of Qt's pools, which Qt's own image work may be waiting on. (A forked
    // child leaves the pools alone: their locks may have been held at the fork.)
    if (::getpid() == g_startedIn &&
        (jobThreadPool().contains(QThread::currentThread()) || workersPool().contains(QThread::currentThread()) ||
         fileJobPool().contains(QThread::currentThread()) ||
         QThreadPool::globalInstance()->contains(QThread::currentThread())))
        return runInOrder(count, work, options);

    const auto board = std::make_shared<JobBoard>(count, work, options.stopAtFailure);
    // Jobs without image work leave Qt's pool to the window's painting: the thirty-two hashing
    // and copying threads of a maker's add held it while the painting of its progress waited
    // on the pool for its parts.
    QThreadPool& pool = options.qtImageWork ? workersPool() : fileJobPool();
    std::vector<std::thread> own = startWorkers(pool, board, options.callerWorks ? threads - 1 : threads);
    board->drive(options);
    for (std::thread& t : own)
        t.join();
    return QList<bool>(board->results.begin(), board->results.end());
}

} // namespace zv
