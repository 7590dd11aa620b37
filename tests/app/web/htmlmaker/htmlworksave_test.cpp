// The HTML page maker's list, texts and settings reach the disk within seconds of each change
// while its window stays open, so that a crash loses none of them; a write that fails is told
// once, and the work is written once it can be.
#include "app/web/htmlmaker/frmHtmlPageMaker.h"
#include "platform/fs/safewrite.h"
#include "platform/grid/flexgrid.h"
#include "tests/app/web/htmlmaker/pagemaker.h"
#include "tests/support/eventwait.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <cerrno>
#include <functional>
#include <memory>

using namespace zv;

namespace {

void clickCell(frmHtmlPageMaker& maker, int row, int col)
{
    auto* grid = maker.findChild<FlexGrid*>(QStringLiteral("msfTable"));
    const double x = grid->colPos(col) + grid->colWidth(col) / 2, y = grid->rowPos(row) + grid->rowHeight(row) / 2;
    grid->pressAt(x, y);
    grid->releaseAt(x, y);
}

void typeIntoCell(frmHtmlPageMaker& maker, int row, int col, const QString& text)
{
    clickCell(maker, row, col);
    auto* box = maker.findChild<QPlainTextEdit*>(QStringLiteral("Text3"));
    ASSERT_TRUE(box->isVisible());
    box->setPlainText(text);
    QTest::keyClick(box, Qt::Key_Return);
}

struct OnDisk
{
    std::unique_ptr<HtmlEntryList> list = std::make_unique<HtmlEntryList>();
    HtmlPageCondition cond;
};

OnDisk readWork(const HtmlMakerPaths& paths)
{
    OnDisk d;
    LoadHtmlInfo(paths, *d.list);
    LoadHtmlCondition(paths, d.cond);
    return d;
}

// The window's events run (its save timer among them) until the files hold what is wanted; the
// hang guard is no verdict on how soon.
bool diskShows(const HtmlMakerPaths& paths, const std::function<bool(const OnDisk&)>& wanted)
{
    return test::runEventsUntil([&] { return wanted(readWork(paths)); }, 60000);
}

} // namespace

// Each kind of change, one after another in the open window: the pictures added as it opens,
// a title and a comment typed into the table, a text area inserted and written, a page setting
// typed, a title typed into a cell whose editor stays open (taken as it stands, the editor left
// open with its cursor), and every entry deleted. Each is on the disk without the window closing.
TEST(HtmlPageMakerWorkSave, EachChangeReachesTheDiskWhileTheWindowStaysOpen)
{
    test::MadePage f;
    frmHtmlPageMaker maker(f.host, f.session);
    maker.show();
    maker.Timer2_Timer();
    const HtmlMakerPaths& paths = maker.paths();
    ASSERT_EQ(maker.entries().EntryN, 2);

    struct Step
    {
        const char* name;
        std::function<void()> change;
        std::function<bool(const OnDisk&)> wanted;
    };
    const std::vector<Step> steps{
        {"pictures added", [] {}, [](const OnDisk& d) { return d.list->EntryN == 2; }},
        {"title typed", [&] { typeIntoCell(maker, 1, 5, QStringLiteral("港の朝")); },
         [](const OnDisk& d) { return d.list->EntryPics[0].Title == QStringLiteral("港の朝"); }},
        {"comment typed", [&] { typeIntoCell(maker, 2, 6, QStringLiteral("Quai")); },
         [](const OnDisk& d) { return d.list->EntryPics[1].Comment == QStringLiteral("Quai"); }},
        {"text area inserted and written",
         [&] {
             test::prompt().queueAnswer(MsgResult::OK);
             clickCell(maker, 2, 2);
             ASSERT_TRUE(maker.entries().isTextArea(1));
             QTest::qWait(450); // past the double-Enter time of the last commit
             clickCell(maker, 2, 6);
             auto* box = maker.findChild<QPlainTextEdit*>(QStringLiteral("Text3"));
             box->setPlainText(QStringLiteral("また明日"));
             box->moveCursor(QTextCursor::End);
             QTest::keyClick(box, Qt::Key_Return);
             QTest::keyClick(box, Qt::Key_Return);
         },
         [](const OnDisk& d) {
             return d.list->EntryN == 3 && d.list->EntryTextAreas[1].Text == QStringLiteral("また明日");
         }},
        {"page title typed",
         [&] { maker.findChild<QLineEdit*>(QStringLiteral("txtT1_1"))->setText(QStringLiteral("夏の旅")); },
         [](const OnDisk& d) { return d.cond.PageTitle == QStringLiteral("夏の旅"); }},
        {"a title typed, its editor still open",
         [&] {
             clickCell(maker, 3, 5);
             QTest::keyClicks(maker.findChild<QPlainTextEdit*>(QStringLiteral("Text3")), QStringLiteral("Quai"));
         },
         [&](const OnDisk& d) {
             const auto* box = maker.findChild<QPlainTextEdit*>(QStringLiteral("Text3"));
             return d.list->EntryPics[2].Title == QStringLiteral("Quai") && box->isVisible() &&
                    box->textCursor().position() == 4 && maker.entries().EntryPics[2].Title.isEmpty();
         }},
        {"every entry deleted",
         [&] {
             test::prompt().queueAnswer(MsgResult::OK);
             clickCell(maker, 0, 0);
         },
         [](const OnDisk& d) { return d.list->EntryN == 0; }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        EXPECT_TRUE(diskShows(paths, step.wanted)) << "not on the disk with the window open";
    }
    EXPECT_TRUE(maker.isVisible());
    maker.reject();
}

// A full disk: the failed write is told once, not at every edit; the edits stay in the window
// and reach the disk once a write can be made, with nothing more told.
TEST(HtmlPageMakerWorkSave, AFailedWriteIsToldOnceAndTheWorkWrittenOnceItCan)
{
    test::MadePage f;
    frmHtmlPageMaker maker(f.host, f.session);
    maker.show();
    maker.Timer2_Timer();
    MakerAutoSave& save = maker.workSave();
    save.settle();
    const HtmlMakerPaths& paths = maker.paths();
    ASSERT_TRUE(diskShows(paths, [](const OnDisk& d) { return d.list->EntryN == 2; }));

    test::prompt().clear();
    setWriteFailureForTests(ENOSPC);
    for (const QString& title : {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")}) {
        typeIntoCell(maker, 1, 5, title);
        save.check();
        save.settle();
    }
    setWriteFailureForTests(0);
    const QStringList told = test::prompt().shownTexts();
    ASSERT_EQ(told.size(), 1) << told.join(QStringLiteral("|")).toStdString();
    EXPECT_TRUE(told[0].contains(QStringLiteral("写真一覧とタイトル、コメント"))) << told[0].toStdString();
    EXPECT_FALSE(readWork(paths).list->EntryPics[0].Title == QStringLiteral("三"));
    EXPECT_EQ(maker.entries().EntryPics[0].Title, QStringLiteral("三"));

    test::prompt().clear();
    EXPECT_TRUE(diskShows(paths, [](const OnDisk& d) { return d.list->EntryPics[0].Title == QStringLiteral("三"); }));
    // The write's end is told to the window after the file took its name.
    EXPECT_TRUE(test::runEventsUntil([&] { return save.settled(); }, 60000));
    maker.reject();
    EXPECT_TRUE(test::prompt().shown().isEmpty())
        << test::prompt().shownTexts().join(QStringLiteral("|")).toStdString();
}
