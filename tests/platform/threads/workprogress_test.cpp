// The progress of one piece of work: its parts divide the counter, the rows reported deep
// inside a part move it within that part only, and it never goes back.

#include "platform/threads/workprogress.h"

#include <gtest/gtest.h>

#include <thread>

namespace zv {
namespace {

TEST(WorkProgress, PartsDivideTheCounterAndRowsMoveWithinTheirPart)
{
    WorkProgress progress;
    {
        const ProgressStep work(progress);
        {
            const ProgressStep decode(0, 0.4);
            reportRows(50, 100);
            EXPECT_EQ(progress.value(), 200);
        }
        EXPECT_EQ(progress.value(), 400) << "a part ends at its end";
        {
            const ProgressStep correction(0.4, 0.8);
            {
                // Two steps of the correction: the second half of its span.
                const ProgressStep second(0.5, 1);
                reportRows(1, 4);
                EXPECT_EQ(progress.value(), 650);
            }
        }
        // Rows of a smaller piece (a band) reported beside a finished part never lower it.
        reportRows(1, 10);
        EXPECT_EQ(progress.value(), 800);
    }
    EXPECT_EQ(progress.value(), kWorkProgressEnd);
}

TEST(WorkProgress, RowsWithNoStepOpenOnTheirThreadMoveNothing)
{
    WorkProgress progress;
    const ProgressStep work(progress);
    std::thread other([] {
        // A part opened where no work runs is no part of any.
        const ProgressStep part(0, 0.5);
        reportRows(1, 2);
    });
    other.join();
    EXPECT_EQ(progress.value(), 0);
    reportRows(3, 10);
    EXPECT_EQ(progress.value(), 300);
}

} // namespace
} // namespace zv
