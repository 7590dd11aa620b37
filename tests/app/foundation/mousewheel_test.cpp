// The wheel's step table on the shared values, the hook on a window, and the wallpaper
// calls through a fake wallpaper service.

#include "app/foundation/desktopwallpaper.h"
#include "app/foundation/mousewheel.h"

#include "platform/wallpaper/fakewallpaperservice.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWheelEvent>

using namespace zv;

namespace {

// Positions are held between 0 and 32767. With a thumb step of 120, a step back from 0 stays at 0.
// A step forward from 32667 would reach 32787 and is held at 32767. The next step back lands at
// 32647.
TEST(MouseWheel, ScrollPositionsAreHeldInRange)
{
    WheelState s;
    s.WheelTarget = 1;
    s.WheelThumbStep = 120;
    ApplyWheelStep(s, true);
    EXPECT_EQ(s.WheelThumbPos, 0);
    s.WheelThumbPos = 32767 - 100;
    ApplyWheelStep(s, false);
    EXPECT_EQ(s.WheelThumbPos, 32767);
    ApplyWheelStep(s, true);
    EXPECT_EQ(s.WheelThumbPos, 32767 - 120);

    // With target 2 the list position moves by 3277 per step. Ten forward steps from 0 would pass
    // 32767 and stop there, so one step back gives 29490 while the thumb position keeps its value.
    s.WheelTarget = 2;
    for (int i = 0; i < 10; ++i)
        ApplyWheelStep(s, false);
    EXPECT_EQ(s.WheelListPos, 32767);
    ApplyWheelStep(s, true);
    EXPECT_EQ(s.WheelListPos, 32767 - 3277);
    EXPECT_EQ(s.WheelThumbPos, 32767 - 120); // only the target moves
}

// Target 3 with zoom enabled changes RealSizeMag along the listed values, forward from 100 and
// back from 100. The edge cases pin the ends of that range.
TEST(MouseWheel, ZoomStepsFollowTheTable)
{
    WheelState s;
    s.WheelTarget = 3;
    s.WheelZoomEnable = true;
    const float up[] = {110, 121, 133, 146, 161, 177, 195, 215, 237};
    s.RealSizeMag = 100;
    for (float expected : up) {
        ApplyWheelStep(s, false);
        EXPECT_EQ(s.RealSizeMag, expected);
    }
    const float down[] = {91, 83, 75, 68, 62};
    s.RealSizeMag = 100;
    for (float expected : down) {
        ApplyWheelStep(s, true);
        EXPECT_EQ(s.RealSizeMag, expected);
    }
    // Each edge gives a start value, the direction (back is true) and the expected result. 1600 is
    // the top and 10 the bottom; 9.6 forward rises to 11, and 0, below the range, lands at 10
    // going back.
    const struct
    {
        float from;
        bool back;
        float to;
    } edges[] = {{1500, false, 1600}, {1600, false, 1600}, {10, true, 10}, {9.6f, false, 11}, {0, true, 10}};
    for (const auto& e : edges) {
        s.RealSizeMag = e.from;
        ApplyWheelStep(s, e.back);
        EXPECT_EQ(s.RealSizeMag, e.to) << e.from;
    }
    // Zoom needs both the enable flag and target 3: with either one missing the magnification
    // stays at 100.
    s.WheelZoomEnable = false;
    s.RealSizeMag = 100;
    ApplyWheelStep(s, false);
    EXPECT_EQ(s.RealSizeMag, 100);
    s.WheelTarget = 0;
    s.WheelZoomEnable = true;
    ApplyWheelStep(s, false);
    EXPECT_EQ(s.RealSizeMag, 100);
}

// sendEvent delivers the event synchronously, so any filter the hook installed has run before each
// assertion that follows.
void wheel(QWidget& w, QPoint angle)
{
    QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), angle, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                  false);
    QApplication::sendEvent(&w, &e);
}

TEST(MouseWheel, TheHookStepsOncePerEventAndHandsEventsOn)
{
    WheelState s;
    s.WheelTarget = 2;
    MouseWheelHook hook(s);
    QWidget first;
    QWidget second;
    // Before HookMouseWheel nothing is watching the widget, so even a full notch leaves the list
    // position at 0.
    wheel(first, QPoint(0, -120));
    EXPECT_EQ(s.WheelListPos, 0); // not hooked yet

    hook.HookMouseWheel(&first);
    // Only the first hooked window counts until an unhook: the second call leaves hookedWindow()
    // on the first.
    hook.HookMouseWheel(&second); // ignored while hooked
    EXPECT_EQ(hook.hookedWindow(), &first);
    // A negative vertical delta moves forward. -240 is two notches in one event, but it gives a
    // single step of 3277, not two.
    wheel(first, QPoint(0, -240)); // two notches at once: one step
    EXPECT_EQ(s.WheelListPos, 3277);
    // Events on the unhooked widget, a purely horizontal delta and a zero delta all leave the
    // position at 3277.
    wheel(second, QPoint(0, -120));
    wheel(first, QPoint(-120, 0)); // a horizontal wheel moves nothing
    wheel(first, QPoint(0, 0));
    EXPECT_EQ(s.WheelListPos, 3277);
    wheel(first, QPoint(0, 120));
    EXPECT_EQ(s.WheelListPos, 0);

    // Unhooking twice is allowed, and after it wheel events no longer reach the state.
    hook.UnhookMouseWheel();
    hook.UnhookMouseWheel();
    wheel(first, QPoint(0, -120));
    EXPECT_EQ(s.WheelListPos, 0);
    hook.HookMouseWheel(&second);
    EXPECT_EQ(hook.hookedWindow(), &second);
}

// The fake replaces the wallpaper service for this test only. A path that does not exist is
// refused before the service records anything. Once the file exists, both calls pass the path
// through. A NotSupported result from the service makes both calls return false.
TEST(DesktopWallpaper, RecordsOnlyExistingFiles)
{
    FakeWallpaperService fake;
    setWallpaperService(&fake);
    const QString bmp = zv::test::tempDir() + QStringLiteral("/tmpWallBmp.bmp");
    EXPECT_FALSE(SetWallpaperRegistry(bmp));
    EXPECT_TRUE(fake.recorded().isEmpty());
    ASSERT_TRUE(zv::test::writeFile(bmp, "BM"));
    EXPECT_TRUE(SetWallpaperRegistry(bmp));
    EXPECT_TRUE(SetDesktopWallpaper(bmp));
    EXPECT_EQ(fake.recorded(), QStringList{bmp});
    EXPECT_EQ(fake.shown(), QStringList{bmp});
    fake.setResult(WallpaperResult::NotSupported);
    EXPECT_FALSE(SetWallpaperRegistry(bmp));
    EXPECT_FALSE(SetDesktopWallpaper(bmp));
    // The fake is a local of this test, so the service pointer is cleared before it is destroyed.
    setWallpaperService(nullptr);
}

} // namespace
