#include "platform/threads/windowwork.h"

#include <gtest/gtest.h>

#include <QThread>

#include <cstdlib>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

namespace zv {
namespace {

// A question asked by a step beside the window may start another step beside the window,
// which may ask again: each step waits for the one nested in it, on a thread of its own.
// Steps nested deeper than the steps' pool has threads still finish.
TEST(StepsBesideWindow, NestedDeeperThanThePoolFinish)
{
    for (const int depth : {9, 16}) {
        std::mutex mutex;
        std::set<QThread*> stepThreads;
        int deepest = 0;
        std::function<void(int)> step = [&](int level) {
            {
                std::lock_guard lock(mutex);
                stepThreads.insert(QThread::currentThread());
                deepest = std::max(deepest, level);
            }
            if (level == depth)
                return;
            runOnWindowThread([&] {
                WindowWork question;
                runBesideWindow(question, [&] { step(level + 1); });
            });
        };
        WindowWork work;
        runBesideWindow(work, [&] { step(1); });
        EXPECT_EQ(deepest, depth);
        EXPECT_EQ(int(stepThreads.size()), depth) << "each nested step runs on a thread of its own";
        EXPECT_FALSE(stepThreads.contains(QThread::currentThread()));
    }
}

// The program may end as soon as its last step ends: the step's thread has told the window
// thread before it let go, so nothing it signals is gone (a thread sanitizer's build sees it).
TEST(StepsBesideWindow, TheProgramEndsRightAfterAStep)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            for (int i = 0; i < 200; ++i) {
                WindowWork work;
                runBesideWindow(work, [] {});
            }
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

// Handling the window's events off their thread ends the program with a message that names
// the caller, at the call, not as a broken widget later.
TEST(WindowEvents, HandledOffTheirThreadEndTheProgramNamingTheCaller)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            WindowWork work;
            std::thread([&] { work.handleWindowEvents(); }).join();
        },
        "WindowWork::handleWindowEvents called on a thread other than the one that made the WindowWork, at "
        ".*windowwork_test.cpp");
    EXPECT_DEATH(std::thread([] { handleWindowEventsUnpaced(); }).join(),
                 "handleWindowEventsUnpaced called on a thread other than the window thread, at .*windowwork_test.cpp");
}

// Work made off the window thread (a step's own, a test's) is handled on its thread: it
// handles nothing there, and the innermost work's events are not handled from it.
TEST(WindowEvents, WorkMadeOffTheWindowThreadIsHandledThereAsNothing)
{
    bool handled = false;
    std::thread([&] {
        WindowWork work;
        handled = work.handleWindowEvents();
        handleEventsOfInnermostWork();
    }).join();
    EXPECT_TRUE(handled);
}

} // namespace
} // namespace zv
