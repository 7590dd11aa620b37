#include "platform/threads/paralleljobs.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QImage>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <pthread.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace zv {
namespace {

// Waits until `condition` holds, polling; false only when it never did within a bound that
// tells a hang from a slow machine (a verdict never rests on how long it took).
template <typename Condition> bool eventually(Condition condition)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// How often the calling thread has gone to sleep so far (on a lock, a condition, a timer):
// its voluntary context switches. A busy machine's preemptions are not among them, so a call
// that never waits adds none however loaded the machine is.
long sleepsSoFar()
{
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

// After a failure (or a stop asked for) no further job starts: every job before the first
// false one ran and succeeded, and none after the failing one ran unless it was running. The
// jobs after the tenth are held until the run has taken the failure or the stop in, so each
// worker has one job at most under way then, however the machine schedules them.
TEST(ParallelJobs, AFailureOrAStopStartsNoFurtherJob)
{
    for (const bool byStop : {false, true}) {
        SCOPED_TRACE(byStop ? "stop" : "failure");
        std::atomic<int> started{0};
        std::atomic<bool> stopNow{false};
        std::atomic<bool> stopSeen{false};
        std::atomic<bool> stopTaken{false};
        std::atomic<int> reportedDone{0};
        ParallelJobsOptions options;
        options.threads = 2;
        options.stopAtFailure = !byStop;
        if (byStop) {
            options.stopRequested = [&] {
                stopSeen = stopNow.load();
                return stopSeen.load();
            };
        }
        // Both are told on the calling thread after the run has taken the stop in.
        options.whileWaiting = [&] { stopTaken = stopSeen.load(); };
        options.onDone = [&](int done) { reportedDone = done; };
        std::atomic<bool> heldForGood{false};
        const QList<bool> results = runParallelJobs(
            200,
            [&](int i) {
                ++started;
                if (i == 10) {
                    stopNow = true;
                    return !options.stopAtFailure;
                }
                // Jobs 0-10 done, the failing one among them: the run has stopped by then.
                if (i > 10 && !eventually([&] { return byStop ? stopTaken.load() : reportedDone.load() >= 11; }))
                    heldForGood = true;
                return true;
            },
            options);
        EXPECT_FALSE(heldForGood.load()) << "the run never took the failure or the stop in";
        ASSERT_EQ(results.size(), 200);
        const qsizetype firstFalse = results.indexOf(false);
        ASSERT_GE(firstFalse, 10);
        for (qsizetype i = 0; i < firstFalse; ++i)
            EXPECT_TRUE(results[i]) << i;
        // A failure stops the workers themselves; a stop is seen by the caller's next poll.
        EXPECT_LE(started.load(), 10 + 1 + options.threads) << "the run went on after it was stopped";
    }
}

// The calling thread is told each completion, ending with the count, and runs whileWaiting
// while the jobs run (a window paints meanwhile): the jobs here end only once it has run.
TEST(ParallelJobs, TheCallerIsToldEachCompletionAndRunsItsCallbackWhileWaiting)
{
    QList<int> reported;
    std::atomic<int> waits{0};
    ParallelJobsOptions options;
    options.threads = 3;
    options.onDone = [&](int done) { reported << done; };
    options.whileWaiting = [&] { ++waits; };
    const QList<bool> results = runParallelJobs(
        12, [&](int) { return eventually([&] { return waits.load() > 0; }); }, options);
    EXPECT_EQ(results, QList<bool>(12, true)) << "the callback did not run while the jobs ran";
    ASSERT_FALSE(reported.isEmpty());
    EXPECT_EQ(reported.last(), 12);
    EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
}

// With callerWorks the calling thread takes jobs itself, the first of them before any worker
// (the workers here hold their first job until the caller has one), and the workers still
// starting as the run ends run no job (the run's jobs, and what they refer to, are gone by
// then).
TEST(ParallelJobs, TheCallerWorksBesideTheWorkersAndLateWorkersRunNothing)
{
    for (int round = 0; round < 20; ++round) {
        std::atomic<int> calls{0};
        const Qt::HANDLE caller = QThread::currentThreadId();
        std::atomic<int> onCaller{0};
        QList<int> reported;
        ParallelJobsOptions options;
        options.threads = 4;
        options.callerWorks = true;
        options.onDone = [&](int done) { reported << done; };
        int callsAtReturn = 0;
        {
            const QList<bool> results = runParallelJobs(
                20,
                [&](int i) {
                    ++calls;
                    if (QThread::currentThreadId() == caller)
                        ++onCaller;
                    else
                        eventually([&] { return onCaller.load() > 0; });
                    return i != 7;
                },
                options);
            callsAtReturn = calls.load();
            QList<bool> expected(20, true);
            expected[7] = false;
            EXPECT_EQ(results, expected);
        }
        EXPECT_GE(onCaller.load(), 1);
        ASSERT_FALSE(reported.isEmpty());
        EXPECT_EQ(reported.last(), 20);
        QThreadPool::globalInstance()->waitForDone();
        EXPECT_EQ(callsAtReturn, 20);
        EXPECT_EQ(calls.load(), 20) << "a worker ran a job after the run had ended";
    }
}

// Qt converts and scales large images (a window's painting among them) in parts on its
// shared pool and waits for them. The jobs run there with room left beside them: image work
// of the waiting thread is not held up by jobs on every core (the jobs here hold their threads
// until the waiting thread's conversion is done: parts queued behind them would never run),
// and jobs run while Qt's pool is all taken by other work (held until the jobs are done).
TEST(ParallelJobs, QtsSharedPoolStaysFreeForItsImageWorkWhileJobsRun)
{
    QImage picture(512, 512, QImage::Format_ARGB32);
    picture.fill(0xff336699);
    const int cores = std::max(2, QThread::idealThreadCount());
    std::atomic<bool> converted{false};
    ParallelJobsOptions options;
    options.whileWaiting = [&] {
        const QImage image = picture.convertToFormat(QImage::Format_RGB888);
        EXPECT_FALSE(image.isNull());
        converted = true;
    };
    EXPECT_EQ(runParallelJobs(
                  cores, [&](int) { return eventually([&] { return converted.load(); }); }, options),
              QList<bool>(cores, true))
        << "the waiting thread's conversion queued behind the jobs";

    QThreadPool* const qtPool = QThreadPool::globalInstance();
    QSemaphore release;
    QSemaphore blocked;
    const int qtThreads = qtPool->maxThreadCount();
    for (int t = 0; t < qtThreads; ++t) {
        qtPool->start([&] {
            blocked.release();
            release.acquire();
        });
    }
    blocked.acquire(qtThreads);
    // Qt's pool is let go once the jobs are done, or when they never are, so that the test ends.
    std::atomic<bool> jobsDone{false};
    std::atomic<bool> letGoByGuard{false};
    std::thread letGo([&] {
        letGoByGuard = !eventually([&] { return jobsDone.load(); });
        release.release(qtThreads);
    });
    std::atomic<int> ran{0};
    EXPECT_EQ(runParallelJobs(
                  16,
                  [&](int) {
                      ++ran;
                      return true;
                  },
                  ParallelJobsOptions{}),
              QList<bool>(16, true));
    jobsDone = true;
    letGo.join();
    EXPECT_FALSE(letGoByGuard.load()) << "the jobs waited for Qt's pool";
    EXPECT_EQ(ran.load(), 16);
    qtPool->waitForDone();
}

// Jobs that do no image work (reading, hashing and copying files) take no thread of Qt's image
// work pool, nor of the pool of tasks started beside the window: while they run, Qt's pool has
// exactly the threads active it had before, and the window's painting finds them all. Jobs that
// do image work run on Qt's pool, where that work is done in place. A run started from inside
// either kind of job runs in order on the job's thread.
struct PoolCase
{
    const char* name;
    bool qtImageWork;
};
class ParallelJobsPool : public ::testing::TestWithParam<PoolCase>
{
};

TEST_P(ParallelJobsPool, JobsTakeQtsImageWorkPoolOnlyForImageWork)
{
    const PoolCase c = GetParam();
    QThreadPool& qtPool = qtImageWorkPool();
    qtPool.waitForDone();
    const int activeBefore = qtPool.activeThreadCount();
    constexpr int kJobs = 24;
    std::vector<char> onQtPool(kJobs, 0);
    std::vector<char> onTaskPool(kJobs, 0);
    std::vector<char> nestedHere(kJobs, 0);
    std::atomic<int> started{0};
    std::atomic<int> mostActiveOnQtPool{0};
    ParallelJobsOptions options;
    options.threads = 8;
    options.qtImageWork = c.qtImageWork;
    const QList<bool> results = runParallelJobs(
        kJobs,
        [&](int i) {
            ++started;
            // Every worker is under way before any one leaves: the pool's count then holds them all.
            eventually([&] { return started.load() >= std::min(kJobs, options.threads); });
            onQtPool[size_t(i)] = qtPool.contains(QThread::currentThread());
            onTaskPool[size_t(i)] = jobThreadPool().contains(QThread::currentThread());
            const int active = qtPool.activeThreadCount();
            for (int seen = mostActiveOnQtPool.load();
                 seen < active && !mostActiveOnQtPool.compare_exchange_weak(seen, active);) {
            }
            const std::thread::id self = std::this_thread::get_id();
            std::atomic<bool> allHere{true};
            runParallelJobs(3, [&](int) {
                allHere = allHere && std::this_thread::get_id() == self;
                return true;
            });
            nestedHere[size_t(i)] = allHere.load();
            return true;
        },
        options);
    EXPECT_EQ(results, QList<bool>(kJobs, true));
    for (int i = 0; i < kJobs; ++i) {
        EXPECT_EQ(bool(onQtPool[size_t(i)]), c.qtImageWork) << i;
        EXPECT_FALSE(onTaskPool[size_t(i)]) << i;
        EXPECT_TRUE(nestedHere[size_t(i)]) << i;
    }
    if (c.qtImageWork)
        EXPECT_GE(mostActiveOnQtPool.load(), activeBefore + 1);
    else
        EXPECT_EQ(mostActiveOnQtPool.load(), activeBefore) << "jobs without image work took threads of Qt's pool";
}

INSTANTIATE_TEST_SUITE_P(Kinds, ParallelJobsPool,
                         ::testing::Values(PoolCase{"ImageWork", true}, PoolCase{"FilesOnly", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A job's own image work (a large conversion) is done on its thread, never queued in parts on
// Qt's pool, where the window's painting would wait behind it: here every other thread of
// that pool is taken while the job converts, and the conversion still ends (parts queued there
// would wait until the pool is let go, which is only once the conversion has ended, or by a
// guard of a minute).
TEST(ParallelJobs, AJobsImageWorkIsDoneInPlaceNotQueuedOnQtsPool)
{
    QThreadPool* const qtPool = QThreadPool::globalInstance();
    std::atomic<bool> timedOut{true};
    ParallelJobsOptions one;
    one.threads = 1;
    const QList<bool> results = runParallelJobs(
        1,
        [&](int) {
            QSemaphore release;
            int taken = 0;
            while (qtPool->tryStart([&release] { release.acquire(); }))
                ++taken;
            std::atomic<bool> done{false};
            std::thread letGo([&] {
                timedOut = !eventually([&] { return done.load(); });
                release.release(taken);
            });
            QImage picture(4096, 4096, QImage::Format_ARGB32);
            picture.fill(0xff336699);
            const QImage converted = picture.convertToFormat(QImage::Format_RGB888);
            done = true;
            letGo.join();
            return converted.pixel(4095, 4095) == qRgb(0x33, 0x66, 0x99);
        },
        one);
    qtPool->waitForDone();
    EXPECT_EQ(results, QList<bool>{true});
    EXPECT_FALSE(timedOut.load()) << "the job's conversion waited for Qt's pool";
}

// Whichever pool the running Qt splits its image work over (its shared pool, or one of its
// own in later versions), a job's large conversion runs on the job's own thread: the processor
// time the process spends on it is that thread's. The same conversion from a thread outside
// Qt's pools is done in parts on other threads, as the window's is: a job's parts done so
// would queue beside the window's.
TEST(ParallelJobs, AJobsImageWorkRunsOnItsOwnThreadWhicheverPoolQtUses)
{
    QImage picture(4096, 4096, QImage::Format_ARGB32);
    picture.fill(0xff336699);
    // The test's own thread only waits meanwhile, yet its wakes (every 40 ms in
    // runParallelJobs) cost a fifth of a conversion's time on a busy machine: left out.
    clockid_t waiting{};
    ASSERT_EQ(::pthread_getcpuclockid(::pthread_self(), &waiting), 0);
    // The share of the process's processor time spent converting that was the calling thread's.
    const auto ownShare = [&picture, waiting] {
        const auto nanoseconds = [](clockid_t clock) {
            timespec t{};
            ::clock_gettime(clock, &t);
            return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
        };
        const qint64 thread0 = nanoseconds(CLOCK_THREAD_CPUTIME_ID);
        const qint64 process0 = nanoseconds(CLOCK_PROCESS_CPUTIME_ID) - nanoseconds(waiting);
        const QImage converted = picture.convertToFormat(QImage::Format_RGB888);
        EXPECT_EQ(converted.pixel(4095, 4095), qRgb(0x33, 0x66, 0x99));
        const qint64 thread = nanoseconds(CLOCK_THREAD_CPUTIME_ID) - thread0;
        const qint64 process = nanoseconds(CLOCK_PROCESS_CPUTIME_ID) - nanoseconds(waiting) - process0;
        return process > 0 ? double(thread) / double(process) : 0.0;
    };
    double inJob = 0;
    ParallelJobsOptions one;
    one.threads = 1;
    EXPECT_EQ(runParallelJobs(
                  1,
                  [&](int) {
                      inJob = ownShare();
                      return true;
                  },
                  one),
              QList<bool>{true});
    double outside = 1;
    std::thread([&] { outside = ownShare(); }).join();
    qtImageWorkPool().waitForDone();
    EXPECT_GT(inJob, 0.8) << "the job's conversion was done in parts on other threads";
    EXPECT_LT(outside, 0.5) << "Qt no longer splits a large conversion: this test shows nothing";
}

// While the window has the fonts first, a job's font work waits (asleep) until the window is
// done, and comes back by its bound while the window keeps them (a question shown); the
// window's own thread, and any thread not running a job, never waits. Each wait is told by
// whether the thread went to sleep, which no load of the machine changes.
TEST(ParallelJobs, JobsHoldBackTheirFontWorkWhileTheWindowHasTheFontsFirst)
{
    awaitWindowsTurn(); // its code is loaded before any sleep is counted
    {
        std::atomic<bool> held{false};
        std::atomic<bool> jobBack{false};
        std::atomic<long> jobSleeps{-1};
        long windowSleeps = -1;
        bool letGoByGuard = false;
        std::unique_ptr<WindowGoesFirst> fonts;
        QDeadlineTimer guard;
        ParallelJobsOptions options;
        options.threads = 1;
        // The window takes the fonts first and keeps them until the job is back (or, when its
        // wait had no bound, until the guard lets go so that the test ends).
        options.whileWaiting = [&] {
            if (!fonts && !held.load()) {
                fonts = std::make_unique<WindowGoesFirst>();
                guard.setRemainingTime(60000);
                const long before = sleepsSoFar();
                awaitWindowsTurn(); // the window's thread goes on
                windowSleeps = sleepsSoFar() - before;
                held = true;
            }
            if (fonts && !jobBack.load() && guard.hasExpired()) {
                fonts.reset();
                letGoByGuard = true;
            }
        };
        runParallelJobs(
            1,
            [&](int) {
                if (!eventually([&] { return held.load(); }))
                    return false;
                const long before = sleepsSoFar();
                awaitWindowsTurn();
                jobSleeps = sleepsSoFar() - before;
                jobBack = true;
                return true;
            },
            options);
        fonts.reset();
        EXPECT_EQ(windowSleeps, 0) << "the window's own thread waited";
        EXPECT_GE(jobSleeps.load(), 1) << "the job's font work did not wait while the window had the fonts first";
        EXPECT_FALSE(letGoByGuard) << "the job's wait had no bound";
    }
    const WindowGoesFirst fonts;
    long threadSleeps = -1;
    std::thread([&threadSleeps] {
        const long before = sleepsSoFar();
        awaitWindowsTurn();
        threadSleeps = sleepsSoFar() - before;
    }).join();
    EXPECT_EQ(threadSleeps, 0) << "a thread that runs no job waited";

    // A run started from inside the window's events: its jobs' font work goes ahead.
    std::atomic<long> jobSleeps{0};
    {
        const WindowFirstLifted lifted;
        runParallelJobs(4, [&jobSleeps](int) {
            for (int k = 0; k < 10; ++k) {
                const long before = sleepsSoFar();
                awaitWindowsTurn();
                jobSleeps += sleepsSoFar() - before;
            }
            return true;
        });
    }
    EXPECT_EQ(jobSleeps.load(), 0) << "the jobs of a run started from the window's events waited";
}

} // namespace
} // namespace zv
