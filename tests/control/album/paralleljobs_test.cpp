#include "control/album/paralleljobs.h"

#include <gtest/gtest.h>

#include <QThread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

using namespace orvi;

TEST(ParallelJobs, ResultsComeBackInJobOrderAsOneByOne)
{
    // Jobs that finish in another order than they start: later jobs are quicker.
    auto work = [](int i) {
        std::this_thread::sleep_for(std::chrono::microseconds((64 - i) * 50));
        return i % 3 != 0;
    };
    const QList<bool> serial = ParallelJobs::run(64, work, {}, 1);
    const QList<bool> parallel = ParallelJobs::run(64, work, {}, 8);
    ASSERT_EQ(serial.size(), 64);
    EXPECT_EQ(parallel, serial);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(serial[i], i % 3 != 0);
}

TEST(ParallelJobs, UsesSeveralThreadsAndReportsOnTheCallingThread)
{
    std::atomic<int> running{0};
    std::atomic<int> most{0};
    QList<int> reported;
    const std::thread::id caller = std::this_thread::get_id();
    bool reportedElsewhere = false;
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    ParallelJobs::run(
        16,
        [&](int) {
            const int now = ++running;
            int seen = most.load();
            while (now > seen && !most.compare_exchange_weak(seen, now)) {
            }
            // Each job holds its thread until two have run at once (or, where they never do,
            // until a guard that ends the test).
            while (most.load() < 2 && std::chrono::steady_clock::now() < guard)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            --running;
            return true;
        },
        [&](int done) {
            reported << done;
            reportedElsewhere |= std::this_thread::get_id() != caller;
        },
        4);
    EXPECT_GT(most.load(), 1);
    EXPECT_FALSE(reportedElsewhere);
    ASSERT_FALSE(reported.isEmpty());
    EXPECT_EQ(reported.last(), 16);
    for (int i = 1; i < reported.size(); ++i)
        EXPECT_GT(reported[i], reported[i - 1]);
}

TEST(ParallelJobs, AThrowingJobAnswersFalseAndTheOthersFinish)
{
    const QList<bool> results = ParallelJobs::run(5, [](int i) {
        if (i == 2)
            throw std::runtime_error("decoder failed");
        return true;
    });
    EXPECT_EQ(results, (QList<bool>{true, true, false, true, true}));
    EXPECT_TRUE(ParallelJobs::run(0, [](int) { return true; }).isEmpty());
}

TEST(ParallelJobs, JobsThatRunJobsOnEveryWorkerFinish)
{
    // Every worker waiting for jobs of its own must not leave those jobs without a thread.
    std::atomic<int> innerRuns{0};
    const QList<bool> outer = ParallelJobs::run(
        16,
        [&](int i) {
            QList<int> reported;
            const QList<bool> inner = ParallelJobs::run(
                4,
                [&](int j) {
                    ++innerRuns;
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    return (i + j) % 2 == 0;
                },
                [&](int done) { reported << done; }, 4);
            return inner == QList<bool>{i % 2 == 0, i % 2 != 0, i % 2 == 0, i % 2 != 0} && reported.last() == 4;
        },
        {}, 16);
    EXPECT_EQ(outer, QList<bool>(16, true));
    EXPECT_EQ(innerRuns.load(), 64);
}

TEST(ParallelJobs, AChildForkedAfterJobsRunsItsOwnJobs)
{
    // The parent's workers do not exist in a child forked without exec: its jobs must
    // still run (the tests of killed operations run the main window in such children).
    ASSERT_EQ(ParallelJobs::run(
                  8, [](int i) { return i >= 0; }, {}, 4),
              QList<bool>(8, true));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const QList<bool> results = ParallelJobs::run(
            8, [](int i) { return i % 2 == 0; }, {}, 4);
        ::_exit(results == QList<bool>{true, false, true, false, true, false, true, false} ? 0 : 1);
    }
    int status = 0;
    pid_t ended = 0;
    // A guard against a hang, far beyond what the child needs on a loaded machine.
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (ended == 0 && std::chrono::steady_clock::now() < guard) {
        ended = ::waitpid(child, &status, WNOHANG);
        if (ended == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (ended == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        FAIL() << "the child's jobs never finished";
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
