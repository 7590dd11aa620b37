// The page maker's list, texts and settings reach the disk within seconds of each change while
// its window stays open, so that a crash loses none of them.
#include "platform/grid/flexgrid.h"
#include "tests/app/printing/pagemaker/pagemakerfixture.h"
#include "tests/support/eventwait.h"
#include "tests/support/gridclicks.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTest>

#include <functional>
#include <memory>

using namespace zv;
using namespace zv::test::pagemaker;

namespace {

struct OnDisk
{
    std::unique_ptr<PageList> list = std::make_unique<PageList>();
    std::unique_ptr<PageTexts> texts = std::make_unique<PageTexts>();
};

// The window's events run (its save timer among them) until the files hold what is wanted; the
// hang guard is no verdict on how soon.
bool diskShows(const PageMakerPaths& paths, const std::function<bool(const OnDisk&)>& wanted)
{
    return test::runEventsUntil(
        [&] {
            OnDisk d;
            ReadPageInfo(paths, *d.list, *d.texts);
            return wanted(d);
        },
        60000);
}

// Types into a cell of the list grid as a user does: the cell chosen, its box filled, stored.
void typeIntoCell(frmPageMaker& w, int row, int col, const QString& text)
{
    auto* grid = w.findChild<FlexGrid*>(QStringLiteral("msfTable"));
    grid->setRow(row);
    grid->setCol(col);
    grid->setRowSel(row);
    grid->setColSel(col);
    w.msfTable_Click();
    auto* box = w.findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
    ASSERT_FALSE(box->isHidden());
    box->setPlainText(text);
    w.commitText1();
}

} // namespace

// The pictures added as it opens, a title and a comment typed into the list, a page title
// typed, a title typed into a cell whose editor stays open (taken as it stands, the editor left
// open with its cursor) and every entry deleted, one after another in the open window: each is
// on the disk without the window closing.
TEST(PageMakerWorkSave, EachChangeReachesTheDiskWhileTheWindowStaysOpen)
{
    Maker m;
    m.select(3);
    auto w = m.open();
    const PageMakerPaths paths = w->paths();
    ASSERT_EQ(w->list().PageN, 3);
    auto* box = w->findChild<QPlainTextEdit*>(QStringLiteral("Text1"));

    struct Step
    {
        const char* name;
        std::function<void()> change;
        std::function<bool(const OnDisk&)> wanted;
    };
    const std::vector<Step> steps{
        {"pictures added", [] {}, [](const OnDisk& d) { return d.list->PageN == 3; }},
        {"title typed", [&] { typeIntoCell(*w, 1, 4, QStringLiteral("Lac Leman")); },
         [](const OnDisk& d) { return d.list->PagePics[0].Title == QStringLiteral("Lac Leman"); }},
        {"comment typed", [&] { typeIntoCell(*w, 2, 5, QStringLiteral("朝の湖")); },
         [](const OnDisk& d) { return d.list->PagePics[1].Comment == QStringLiteral("朝の湖"); }},
        {"page title typed",
         [&] {
             test::prompt().queueInput(QStringLiteral("夏の旅"));
             w->mnuPageTitle_Click();
         },
         [](const OnDisk& d) { return d.texts->PageTitles[0] == QStringLiteral("夏の旅"); }},
        {"a title typed, its editor still open",
         [&] {
             test::clickCell(*w->findChild<FlexGrid*>(QStringLiteral("msfTable")), 3, 4);
             QTest::keyClicks(box, QStringLiteral("Quai"));
         },
         [&](const OnDisk& d) {
             return d.list->PagePics[2].Title == QStringLiteral("Quai") && box->isVisible() &&
                    box->textCursor().position() == 4 && w->list().PagePics[2].Title.isEmpty();
         }},
        {"every entry deleted",
         [&] {
             test::prompt().queueAnswer(MsgResult::OK);
             w->mnuAllDelete_Click();
         },
         [](const OnDisk& d) { return d.list->PageN == 0; }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        EXPECT_TRUE(diskShows(paths, step.wanted)) << "not on the disk with the window open";
    }
    EXPECT_TRUE(w->isVisible());
    w->reject();
}
