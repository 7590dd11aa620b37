/*
 * Tests the up-down control: each step is clamped to the range or wraps to the other end, its
 * value is written into the buddy box and read back from it before the next step, and each button
 * sends its click before any change.
 */
#include "platform/controls/updown.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QToolButton>

namespace zv {
namespace {

TEST(UpDown, StepsWithinTheRangeAndWritesTheBuddy)
{
    QLineEdit box("00");
    UpDown updown;
    updown.setRange(0, 23);
    updown.setBuddy(&box);
    QStringList events;
    QObject::connect(&updown, &UpDown::upClick, [&] { events << "up"; });
    QObject::connect(&updown, &UpDown::downClick, [&] { events << "down"; });
    QObject::connect(&updown, &UpDown::change, [&] { events << "change " + QString::number(updown.value()); });

    updown.upButton()->click();
    // The box gets "1" and not "01", though it held "00".
    EXPECT_EQ(box.text(), "1");
    // Text typed into the buddy is taken as the value before the next step: 22 + 1 = 23.
    box.setText("22"); // typed by the user
    updown.stepUp();
    EXPECT_EQ(box.text(), "23");
    // At 23 the step is clamped: "up" is still sent, but no change follows it in the list.
    updown.stepUp(); // at the top it stays
    EXPECT_EQ(box.text(), "23");
    // "x5" is no number, so the step goes down from the last value, 23, to 22.
    box.setText("x5"); // not a number: the last value counts
    updown.stepDown();
    EXPECT_EQ(box.text(), "22");
    EXPECT_EQ(events, (QStringList{"up", "change 1", "up", "change 23", "up", "down", "change 22"}));
}

TEST(UpDown, WrapJumpsToTheOtherEnd)
{
    UpDown updown;
    updown.setRange(0, 59);
    updown.setWrap(true);
    updown.stepDown();
    EXPECT_EQ(updown.value(), 59);
    updown.stepUp();
    EXPECT_EQ(updown.value(), 0);
    // 55 + 10 = 65 passes the top of 59 and wraps to 0, not to 5: wrapping jumps to the other end
    // and drops the rest.
    updown.setIncrement(10);
    updown.setValue(55);
    updown.stepUp();
    EXPECT_EQ(updown.value(), 0);
    // setValue clamps to the top even with wrap on.
    updown.setValue(1000);
    EXPECT_EQ(updown.value(), 59);
}

TEST(UpDown, WithoutBuddyOnlyTheClicksCount)
{
    UpDown updown;
    int ups = 0;
    int downs = 0;
    QObject::connect(&updown, &UpDown::upClick, [&] { ++ups; });
    QObject::connect(&updown, &UpDown::downClick, [&] { ++downs; });
    // With no buddy the button clicks still send their signals.
    updown.downButton()->click();
    updown.downButton()->click();
    updown.upButton()->click();
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(downs, 2);
}

} // namespace
} // namespace zv
