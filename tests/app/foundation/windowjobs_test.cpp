// Jobs run from a window: the window keeps handling its timers and painting while it waits,
// and the system's request to end stops the jobs (they finish and are joined) before any
// window closes.

#include "app/foundation/paralleljobs.h"
#include "tests/support/testenv.h"
#include "tests/support/windowgap.h"

#include <gtest/gtest.h>

#include <QThread>
#include <QTimer>

#include <atomic>

using namespace zv;

namespace {

// Jobs on every core for nearly two seconds: the window's timers and Qt's image
// work for its painting go on meanwhile, and its progress moves.
TEST(WindowJobs, TheWindowKeepsHandlingEventsWhileJobsFillEveryCore)
{
    int done = 0;
    test::WindowGapProbe probe([&] { return done; });
    ParallelJobsOptions options;
    options.onDone = [&](int now) { done = now; };
    const int jobs = 6 * std::max(2, QThread::idealThreadCount());
    probe.start();
    const QList<bool> results = runWindowJobs(
        jobs,
        [](int) {
            QThread::msleep(300);
            return true;
        },
        options);
    probe.stop();
    EXPECT_EQ(results, QList<bool>(jobs, true));
    EXPECT_TRUE(probe.answered());
    EXPECT_GE(probe.progressValuesSeen(), 3);
}

// An end asked for while jobs run: no further job starts, those running finish, and the
// run returns before anything closes. Until the end is dealt with no run starts a job.
TEST(WindowJobs, AnEndAskedWhileJobsRunStopsThemAndLaterRunsUntilItIsDealtWith)
{
    std::atomic<int> started{0};
    std::atomic<int> running{0};
    bool runningWhenAsked = false;
    QTimer::singleShot(150, [&] {
        runningWhenAsked = windowJobsRunning();
        endWindowJobs();
    });
    ParallelJobsOptions options;
    options.threads = 2;
    const QList<bool> results = runWindowJobs(
        200,
        [&](int) {
            ++started;
            ++running;
            QThread::msleep(20);
            --running;
            return true;
        },
        options);
    EXPECT_TRUE(runningWhenAsked);
    EXPECT_FALSE(windowJobsRunning());
    EXPECT_TRUE(windowJobsEnding());
    EXPECT_EQ(running.load(), 0) << "a job ran on after its run returned";
    ASSERT_EQ(results.size(), 200);
    const qsizetype firstShort = results.indexOf(false);
    ASSERT_GT(firstShort, 0);
    EXPECT_LT(started.load(), 200);
    EXPECT_EQ(results.count(true), started.load());

    int later = 0;
    EXPECT_EQ(runWindowJobs(5,
                            [&](int) {
                                ++later;
                                return true;
                            }),
              QList<bool>(5, false));
    EXPECT_EQ(later, 0);
    clearWindowJobsEnd();
    EXPECT_FALSE(windowJobsEnding());
    EXPECT_EQ(runWindowJobs(5,
                            [&](int) {
                                ++later;
                                return true;
                            }),
              QList<bool>(5, true));
    EXPECT_EQ(later, 5);
}

// A flush of folders' names is made beside the window, a missing folder failing with the
// system's reason; as the program ends it is still made (on the calling thread), while the
// flush of a whole disk is not run then.
TEST(WindowJobs, FoldersAreFlushedEvenAsTheProgramEndsAndAFailureSaysWhy)
{
    const QString folder = test::tempDir();
    const QString missing = folder + QStringLiteral("/missing");
    QString why;
    EXPECT_TRUE(flushFoldersBesideWindow({folder, folder}, &why));
    EXPECT_FALSE(flushFoldersBesideWindow({folder, missing}, &why));
    EXPECT_FALSE(why.isEmpty());

    endWindowJobs();
    why.clear();
    const bool namesFlushed = flushFoldersBesideWindow({folder}, &why);
    const bool failureTold = !flushFoldersBesideWindow({missing}, &why) && !why.isEmpty();
    const bool diskFlushed = flushBesideWindow(folder);
    clearWindowJobsEnd();
    EXPECT_TRUE(namesFlushed);
    EXPECT_TRUE(failureTold);
    EXPECT_FALSE(diskFlushed);
}

} // namespace
