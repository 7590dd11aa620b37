// The exhibition site editor's settings reach the disk within seconds of each change while its
// window stays open, so that a crash loses none of them.
#include "vizaradofixture.h"

#include "tests/support/eventwait.h"

#include <gtest/gtest.h>

#include <QLineEdit>

#include <functional>

using namespace zv;
using namespace zv::test::vizarado;

TEST(VIZaradoWorkSave, EachTypedSettingReachesTheDiskWhileTheWindowStaysOpen)
{
    Editor e(3);
    frmVIZarado w(e.input, e.builder);
    w.show();
    struct Step
    {
        const char* name;
        std::function<void()> change;
        std::function<bool(const PdsRecords&)> wanted;
    };
    const std::vector<Step> steps{
        {"file prefix", [&] { child<QLineEdit>(w, "Text8")->setText(QStringLiteral("tour-")); },
         [](const PdsRecords& r) { return r.PdsInfo.FilePrefix == QStringLiteral("tour-"); }},
        {"copyright", [&] { child<QLineEdit>(w, "Text5")->setText(QStringLiteral("(c) Zoe")); },
         [](const PdsRecords& r) { return r.PdsInfo.CopyrightText == QStringLiteral("(c) Zoe"); }},
        {"a page's comment", [&] { w.records().PdsPages[0].TopComment = QStringLiteral("春の庭"); },
         [](const PdsRecords& r) { return r.PdsPages[0].TopComment == QStringLiteral("春の庭"); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        // The window's events run (its save timer among them); the hang guard is no verdict.
        EXPECT_TRUE(test::runEventsUntil(
            [&] {
                const auto stored = e.stored();
                return stored && step.wanted(*stored);
            },
            60000))
            << "not on the disk with the window open";
    }
    EXPECT_TRUE(w.isVisible());
    w.Command1_Click(2);
}
