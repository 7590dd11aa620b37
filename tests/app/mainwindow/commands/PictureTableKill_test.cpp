// The program killed (kill -9) with 写真情報一覧 open: the titles of the rows the user left by
// a click on the next cell, the comment still being typed in its cell, a date and the album's
// title typed there are in the album's own files, as the table's close would have left them,
// and the next start opens the album with them.
#include "app/picturetools/info/frmPicsTable.h"
#include "control/IORVI.h"
#include "platform/text/datevalue.h"
#include "tests/app/dialogs/dialogtest.h"
#include "tests/app/mainwindow/killwithwindowopen.h"
#include "tests/support/gridclicks.h"
#include "tests/support/rerun.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

using namespace zv;

namespace {

const QString kAlbumTitle = QStringLiteral("湖の旅");
const QString kTitle1 = QStringLiteral("Cafe du Lac");
const QString kTitle2 = QStringLiteral("湖の朝");
const QString kComment = QStringLiteral("夕方の港"); // typed, its cell not left
const double kDate = joinDateValue(QDate(2003, 1, 2), 0);

void typeHere(QWidget& window, const QString& text)
{
    QWidget* focus = window.focusWidget();
    ASSERT_NE(focus, nullptr);
    test::typeInto(focus, text);
}

void typeIntoTable(QWidget& window)
{
    auto* grid = window.findChild<FlexGrid*>(QStringLiteral("MSFlexGrid1"));
    test::clickCell(*grid, 1, 4);
    typeHere(window, kTitle1);
    test::clickCell(*grid, 2, 4);
    typeHere(window, kTitle2);
    test::clickCell(*grid, 3, 3);
    QTest::keyClick(window.focusWidget(), Qt::Key_A, Qt::ControlModifier);
    typeHere(window, QStringLiteral("2003/01/02"));
    QTest::keyClick(window.focusWidget(), Qt::Key_Return);
    test::prompt().queueInput(kAlbumTitle);
    QTest::mouseClick(window.findChild<QLabel*>(QStringLiteral("Panel1")), Qt::LeftButton);
    test::clickCell(*grid, 1, 5);
    typeHere(window, kComment);
}

bool allTyped(const test::AlbumOnDisk& d)
{
    return d.read && d.album.AlbTitle == kAlbumTitle && (*d.pictures)[0].Title == kTitle1 &&
           (*d.pictures)[1].Title == kTitle2 && (*d.pictures)[0].Comment == kComment &&
           (*d.pictures)[2].TakeDate == kDate;
}

// Everything typed, and nothing else changed.
void expectTyped(const test::AlbumOnDisk& d, const char* where)
{
    SCOPED_TRACE(where);
    ASSERT_TRUE(d.read);
    EXPECT_EQ(d.album.AlbTitle, kAlbumTitle);
    EXPECT_EQ((*d.pictures)[0].Title, kTitle1);
    EXPECT_EQ((*d.pictures)[1].Title, kTitle2);
    EXPECT_EQ((*d.pictures)[0].Comment, kComment);
    EXPECT_EQ((*d.pictures)[2].TakeDate, kDate);
    EXPECT_EQ((*d.pictures)[2].Title, QString());
}

} // namespace

TEST(PictureTableKill, AKillWithTheTableOpenLosesNothingTypedInIt)
{
    if (!test::runsAlone()) {
        EXPECT_EQ(test::rerunThisTestAlone(), test::Rerun::Passed);
        return;
    }
    const QString album = test::folderOfPictures(QStringLiteral("Lac"), 3);
    test::WindowOpenKill run;
    run.album = album;
    run.menuItem = QStringLiteral("mnuEditTableList");
    run.windowName = QStringLiteral("frmPicsTable");
    run.type = typeIntoTable;
    run.typedOnDisk = allTyped;
    expectTyped(test::killWithWindowOpen(run), "the album's files");
    expectTyped(test::albumAtNextStart(album), "the next start");
}
