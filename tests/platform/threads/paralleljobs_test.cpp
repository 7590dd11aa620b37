#include "platform/threads/paralleljobs.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <time.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

namespace zv {
namespace {

// After a failure (or a stop asked for) no further job starts: every job before the first
// false one ran and succeeded, and none after the failing one ran unless it was running.
TEST(ParallelJobs, AFailureOrAStopStartsNoFurtherJob)
{
    for (const bool byStop : {false, true}) {
        std::atomic<int> started{0};
        std::atomic<bool> stopNow{false};
        ParallelJobsOptions options;
        options.threads = 2;
        options.stopAtFailure = !byStop;
        if (byStop)
            options.stopRequested = [&] { return stopNow.load(); };
        const QList<bool> results = runParallelJobs(
            200,
            [&](int i) {
                ++started;
                QThread::msleep(i > 10 ? 20 : 1);
                if (i == 10) {
                    stopNow = true;
                    return !options.stopAtFailure;
                }
                return true;
            },
            options);
        ASSERT_EQ(results.size(), 200);
        const qsizetype firstFalse = results.indexOf(false);
        ASSERT_GE(firstFalse, 10) << byStop;
        for (qsizetype i = 0; i < firstFalse; ++i)
            EXPECT_TRUE(results[i]) << i;
        // A failure stops the workers themselves; a stop is seen by the caller's next poll.
        if (byStop)
            EXPECT_LT(started.load(), 200) << "the run went on after it was stopped";
        else
            EXPECT_LE(started.load(), 10 + 1 + options.threads) << "the run went on after a failure";
    }
}

// The calling thread is told each completion, ending with the count, and runs whileWaiting
// while the jobs run (a window paints meanwhile).
TEST(ParallelJobs, TheCallerIsToldEachCompletionAndRunsItsCallbackWhileWaiting)
{
    QList<int> reported;
    int waits = 0;
    ParallelJobsOptions options;
    options.threads = 3;
    options.onDone = [&](int done) { reported << done; };
    options.whileWaiting = [&] { ++waits; };
    const QList<bool> results = runParallelJobs(
        12,
        [](int) {
            QThread::msleep(30);
            return true;
        },
        options);
    EXPECT_EQ(results, QList<bool>(12, true));
    ASSERT_FALSE(reported.isEmpty());
    EXPECT_EQ(reported.last(), 12);
    EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
    EXPECT_GT(waits, 0);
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
                    if (QThread::currentThreadId() == caller) {
                        ++onCaller;
                    } else {
                        QElapsedTimer bound;
                        bound.start();
                        while (onCaller.load() == 0 && bound.elapsed() < 10000)
                            QThread::msleep(1);
                    }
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
// of the waiting thread is not held up by jobs on every core, and jobs run while Qt's pool is
// all taken by other work.
TEST(ParallelJobs, QtsSharedPoolStaysFreeForItsImageWorkWhileJobsRun)
{
    QImage picture(512, 512, QImage::Format_ARGB32);
    picture.fill(0xff336699);
    const int cores = std::max(2, QThread::idealThreadCount());
    qint64 longestConversion = 0;
    ParallelJobsOptions options;
    options.whileWaiting = [&] {
        QElapsedTimer clock;
        clock.start();
        const QImage converted = picture.convertToFormat(QImage::Format_RGB888);
        EXPECT_FALSE(converted.isNull());
        longestConversion = std::max(longestConversion, clock.elapsed());
    };
    const QList<bool> results = runParallelJobs(
        cores,
        [](int) {
            QThread::msleep(1500);
            return true;
        },
        options);
    EXPECT_EQ(results, QList<bool>(cores, true));
    // A freeze lasts as long as the jobs (1.5 s); a loaded machine delays a conversion by far less.
    EXPECT_LT(longestConversion, 700);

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
    // Qt's pool is let go after 3 s in any case, so that jobs waiting for it end too.
    std::thread letGo([&] {
        QThread::msleep(3000);
        release.release(qtThreads);
    });
    QElapsedTimer clock;
    clock.start();
    std::atomic<int> ran{0};
    EXPECT_EQ(runParallelJobs(
                  16,
                  [&](int) {
                      ++ran;
                      return true;
                  },
                  ParallelJobsOptions{}),
              QList<bool>(16, true));
    EXPECT_LT(clock.elapsed(), 2000) << "the jobs waited for Qt's pool";
    EXPECT_EQ(ran.load(), 16);
    letGo.join();
    qtPool->waitForDone();
}

// A job's own image work (a large conversion) is done on its thread, never queued in parts on
// Qt's pool, where the window's painting would wait behind it: here every other thread of
// that pool is taken while the job converts, and the conversion still ends (parts queued there
// would wait until the pool is let go, five seconds later).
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
                QElapsedTimer clock;
                clock.start();
                while (!done.load() && clock.elapsed() < 5000)
                    QThread::msleep(5);
                timedOut = !done.load();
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
    // The share of the process's processor time spent converting that was the calling thread's.
    const auto ownShare = [&picture] {
        const auto nanoseconds = [](clockid_t clock) {
            timespec t{};
            ::clock_gettime(clock, &t);
            return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
        };
        const qint64 thread0 = nanoseconds(CLOCK_THREAD_CPUTIME_ID);
        const qint64 process0 = nanoseconds(CLOCK_PROCESS_CPUTIME_ID);
        const QImage converted = picture.convertToFormat(QImage::Format_RGB888);
        EXPECT_EQ(converted.pixel(4095, 4095), qRgb(0x33, 0x66, 0x99));
        const qint64 thread = nanoseconds(CLOCK_THREAD_CPUTIME_ID) - thread0;
        const qint64 process = nanoseconds(CLOCK_PROCESS_CPUTIME_ID) - process0;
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

// While the window has the fonts first, a job's font work waits until the window is done,
// for a tenth of a second at most; the window's own thread, and any thread not running a
// job, never waits.
TEST(ParallelJobs, JobsHoldBackTheirFontWorkWhileTheWindowHasTheFontsFirst)
{
    struct Case
    {
        qint64 heldMs; // how long the window keeps the fonts first
        qint64 waitAtLeast, waitBelow;
    };
    for (const Case c : {Case{60, 20, 400}, Case{800, 80, 500}}) {
        SCOPED_TRACE(c.heldMs);
        std::atomic<bool> held{false};
        std::atomic<qint64> waited{-1};
        ParallelJobsOptions options;
        std::unique_ptr<WindowGoesFirst> fonts;
        QElapsedTimer heldFor;
        options.whileWaiting = [&] {
            if (!fonts && waited.load() < 0) {
                fonts = std::make_unique<WindowGoesFirst>();
                heldFor.start();
                QElapsedTimer own;
                own.start();
                awaitWindowsTurn(); // the window's thread goes on
                EXPECT_LT(own.elapsed(), 20);
                held = true;
            }
            if (fonts && heldFor.elapsed() >= c.heldMs)
                fonts.reset();
        };
        options.threads = 1;
        runParallelJobs(
            1,
            [&](int) {
                while (!held.load())
                    QThread::msleep(1);
                QElapsedTimer clock;
                clock.start();
                awaitWindowsTurn();
                waited = clock.elapsed();
                return true;
            },
            options);
        fonts.reset();
        EXPECT_GE(waited.load(), c.waitAtLeast);
        EXPECT_LT(waited.load(), c.waitBelow);
    }
    QElapsedTimer clock;
    clock.start();
    const WindowGoesFirst fonts;
    std::thread([] { awaitWindowsTurn(); }).join();
    EXPECT_LT(clock.elapsed(), 50) << "a thread that runs no job waited";

    // A run started from inside the window's events: its jobs' font work goes ahead.
    clock.restart();
    {
        const WindowFirstLifted lifted;
        runParallelJobs(4, [](int) {
            for (int k = 0; k < 10; ++k)
                awaitWindowsTurn();
            return true;
        });
    }
    EXPECT_LT(clock.elapsed(), 500) << "the jobs of a run started from the window's events waited";
}

} // namespace
} // namespace zv
