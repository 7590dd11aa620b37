// The wait cursor pushes and pops the override cursor once per change of state, and
// pops what it still holds when it goes away.

#include "app/foundation/busycursor.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>

using namespace zv;

namespace {

int overrideDepth()
{
    // Pops every override cursor to count them, then pushes them back.
    QList<Qt::CursorShape> shapes;
    while (const QCursor* c = QGuiApplication::overrideCursor()) {
        shapes.prepend(c->shape());
        QGuiApplication::restoreOverrideCursor();
    }
    for (Qt::CursorShape s : shapes)
        QGuiApplication::setOverrideCursor(s);
    return int(shapes.size());
}

TEST(BusyCursor, RepeatedCallsPushAndPopOnce)
{
    ASSERT_EQ(overrideDepth(), 0);
    BusyCursor busy;
    busy.set(true);
    busy.set(true);
    EXPECT_EQ(overrideDepth(), 1);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    busy.set(false);
    busy.set(false);
    EXPECT_EQ(overrideDepth(), 0);
}

TEST(BusyCursor, LeavesAnOuterCursorAlone)
{
    QGuiApplication::setOverrideCursor(Qt::CrossCursor);
    {
        BusyCursor busy;
        busy.set(false); // not pushed: must not pop the outer cursor
        EXPECT_EQ(overrideDepth(), 1);
        busy.set(true);
        EXPECT_EQ(overrideDepth(), 2);
    } // still busy when it goes: pops its own cursor only
    EXPECT_EQ(overrideDepth(), 1);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
    QGuiApplication::restoreOverrideCursor();
}

} // namespace
