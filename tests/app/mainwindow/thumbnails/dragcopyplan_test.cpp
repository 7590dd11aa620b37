/*
 * Checks how DragCopyPlan turns a drag-copy kind, a file name, a picture size and the phone
 * turning setting into an action, a target name, an output size and a rotation. Each table row
 * calls make once. The second test checks the fitting and naming helpers on their own.
 */
#include "app/mainwindow/thumbnails/dragcopyplan.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

using Action = DragCopyPlan::Action;

// Kinds 0 to 4 are mail size, full size, small, unchanged files and phone, as the rows' labels
// read. The rotation setting only shows its effect on phone rows.
struct PlanCase
{
    const char* what;
    int kind;
    const char* name;
    int w, h;
    int rotationSetting;
    Action action;
    const char* target;
    int outW, outH;
    int rotation;
};

class DragCopyPlans : public ::testing::TestWithParam<PlanCase>
{
};

TEST_P(DragCopyPlans, NameSizeAndTurn)
{
    const PlanCase& c = GetParam();
    DragCopySettings s;
    s.cellularRotation = c.rotationSetting;
    const DragCopyPlan plan = DragCopyPlan::make(c.kind, QString::fromUtf8(c.name), c.w, c.h, s);
    EXPECT_EQ(plan.action, c.action) << c.what;
    EXPECT_EQ(plan.targetName, QString::fromUtf8(c.target)) << c.what;
    // Size and rotation are compared only for Reduce, because the other actions carry no output
    // size.
    if (c.action == Action::Reduce) {
        EXPECT_EQ(plan.size, QSize(c.outW, c.outH)) << c.what;
        EXPECT_EQ(plan.rotation, c.rotation) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, DragCopyPlans,
    ::testing::Values(
        PlanCase{"mail size", 0, "photo.jpg", 2048, 1536, 0, Action::Reduce, "photo-m.jpg", 1024, 768, 0},
        PlanCase{"mail size keeps a small picture", 0, "photo01.JPG", 640, 480, 0, Action::Unchanged, "photo01-m.JPG",
                 0, 0, 0},
        PlanCase{"full size", 1, "a.b.png", 4000, 3000, 0, Action::Unchanged, "a.b-l.png", 0, 0, 0},
        PlanCase{"small of a square picture", 2, "sq.png", 1000, 1000, 0, Action::Reduce, "sq-s.jpg", 480, 480, 0},
        PlanCase{"unchanged files", 3, "IMG_1.JPG", 4000, 3000, 0, Action::Original, "IMG_1.JPG", 0, 0, 0},
        PlanCase{"phone, turned left", 4, "p.jpg", 1600, 1200, 1, Action::Reduce, "p-i.jpg", 240, 320, -9000},
        PlanCase{"phone, fits when turned", 4, "p.jpg", 320, 240, 2, Action::Reduce, "p-i.jpg", 240, 320, 9000},
        PlanCase{"phone, not turned without the setting", 4, "p.jpg", 1600, 1200, 0, Action::Reduce, "p-i.jpg", 240,
                 180, 0},
        PlanCase{"phone, smaller than the box", 4, "p.jpg", 200, 150, 1, Action::Unchanged, "p-i.jpg", 0, 0, 0}));

TEST(DragCopyPlan, Fitting)
{
    // 3000x2000 into 1024x768 scales by the smaller ratio 1024/3000, so the height is 682.7,
    // rounded to 683. In the square case the 480 height is the bound.
    EXPECT_EQ(DragCopyPlan::fit(3000, 2000, 1024, 768), QSize(1024, 683));
    EXPECT_EQ(DragCopyPlan::fit(1000, 1000, 640, 480), QSize(480, 480));
    // A name with no dot gets no suffix. withJpgExtension swaps an upper-case extension for a
    // lower-case jpg.
    EXPECT_EQ(DragCopyPlan::suffixed(QStringLiteral("noext"), QStringLiteral("-m.")), QStringLiteral("noext"));
    EXPECT_EQ(DragCopyPlan::withJpgExtension(QStringLiteral("x-l.PNG")), QStringLiteral("x-l.jpg"));
}

} // namespace
} // namespace zv
