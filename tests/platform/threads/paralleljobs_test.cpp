#include "platform/threads/paralleljobs.h"

#include <gtest/gtest.h>

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <atomic>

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

// With callerWorks the calling thread takes jobs itself: the run ends while every thread of
// the pool is busy elsewhere, and the workers the pool starts afterwards run no job (the
// run's jobs, and what they refer to, are gone by then).
TEST(ParallelJobs, TheCallerWorksWhileThePoolIsBusyAndLateWorkersRunNothing)
{
    QThreadPool* const pool = QThreadPool::globalInstance();
    QSemaphore release;
    QSemaphore blocked;
    const int poolThreads = pool->maxThreadCount();
    for (int t = 0; t < poolThreads; ++t) {
        pool->start([&] {
            blocked.release();
            release.acquire();
        });
    }
    blocked.acquire(poolThreads);

    std::atomic<int> calls{0};
    const Qt::HANDLE caller = QThread::currentThreadId();
    std::atomic<int> onCaller{0};
    QList<int> reported;
    ParallelJobsOptions options;
    options.threads = 4;
    options.callerWorks = true;
    options.onDone = [&](int done) { reported << done; };
    {
        const QList<bool> results = runParallelJobs(
            20,
            [&](int i) {
                ++calls;
                if (QThread::currentThreadId() == caller)
                    ++onCaller;
                return i != 7;
            },
            options);
        QList<bool> expected(20, true);
        expected[7] = false;
        EXPECT_EQ(results, expected);
    }
    EXPECT_EQ(onCaller.load(), 20);
    ASSERT_FALSE(reported.isEmpty());
    EXPECT_EQ(reported.last(), 20);

    release.release(poolThreads);
    pool->waitForDone();
    EXPECT_EQ(calls.load(), 20);
}

} // namespace
} // namespace zv
