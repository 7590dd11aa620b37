// The print maker's list and settings reach the disk within seconds of each change while its
// window stays open, so that a crash loses none of them.
#include "tests/app/printing/printmaker/printmakerfixture.h"
#include "tests/support/eventwait.h"
#include "tests/support/gridclicks.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTest>

#include <functional>
#include <memory>

using namespace zv;
using namespace zv::test::printmaker;

namespace {

struct OnDisk
{
    std::unique_ptr<PrintList> list = std::make_unique<PrintList>();
    PrintCondition cond;
};

// The window's events run (its save timer among them) until the files hold what is wanted; the
// hang guard is no verdict on how soon.
bool diskShows(const PrintMakerPaths& paths, const std::function<bool(const OnDisk&)>& wanted)
{
    return test::runEventsUntil(
        [&] {
            OnDisk d;
            ReadPrintInfo(paths, *d.list);
            ReadPrintCondition(paths, d.cond);
            return wanted(d);
        },
        60000);
}

} // namespace

// The pictures added as it opens, a title and a comment typed, a title typed into a cell whose
// editor stays open (taken as it stands, the editor left open with its cursor), a setting
// changed and every entry deleted, one after another in the open window: each is on the disk
// without the window closing.
TEST(PrintMakerWorkSave, EachChangeReachesTheDiskWhileTheWindowStaysOpen)
{
    Maker m;
    m.select(3, QSize(40, 30));
    auto w = m.open();
    const PrintMakerPaths paths = w->paths();
    ASSERT_EQ(w->list().PrintN, 3);
    auto* box = w->findChild<QPlainTextEdit*>(QStringLiteral("Text1"));

    struct Step
    {
        const char* name;
        std::function<void()> change;
        std::function<bool(const OnDisk&)> wanted;
    };
    const std::vector<Step> steps{
        {"pictures added", [] {}, [](const OnDisk& d) { return d.list->PrintN == 3; }},
        {"title typed",
         [&] {
             w->setPointed(1, 0, 0);
             test::prompt().queueInput(QStringLiteral("秋の旅"));
             w->mnuTitleEdit_Click();
         },
         [](const OnDisk& d) { return d.list->PrintPics[1].Title == QStringLiteral("秋の旅"); }},
        {"comment typed",
         [&] {
             w->setPointed(2, 0, 0);
             test::prompt().queueInput(QStringLiteral("Geneve"));
             w->mnuCommentEdit_Click();
         },
         [](const OnDisk& d) { return d.list->PrintPics[2].Comment == QStringLiteral("Geneve"); }},
        {"a title typed, its editor still open",
         [&] {
             test::clickCell(*w->findChild<FlexGrid*>(QStringLiteral("msfTable")), 1, 4);
             QTest::keyClicks(box, QStringLiteral("Quai"));
         },
         [&](const OnDisk& d) {
             return d.list->PrintPics[0].Title == QStringLiteral("Quai") && box->isVisible() &&
                    box->textCursor().position() == 4 && w->list().PrintPics[0].Title.isEmpty();
         }},
        {"trimming unticked", [&] { w->findChild<QCheckBox*>(QStringLiteral("Check1"))->click(); },
         [](const OnDisk& d) { return d.cond.AspectTrim == 0; }},
        {"every entry deleted",
         [&] {
             test::prompt().queueAnswer(MsgResult::OK);
             w->mnuAllDelete_Click();
         },
         [](const OnDisk& d) { return d.list->PrintN == 0; }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        EXPECT_TRUE(diskShows(paths, step.wanted)) << "not on the disk with the window open";
    }
    EXPECT_TRUE(w->isVisible());
    w->reject();
}
