/*
 * Tests the main window's start-up rules: window placement and clamping, caption, filter and
 * date-format texts, paper matching, progress display, stock size defaults, and how start folders
 * are made and emptied. Most cases are pure functions checked with worked numbers. The last test
 * builds real folders, files and a symbolic link under the test's temporary folder.
 */
#include "app/mainwindow/shell/shellrules.h"

#include "app/foundation/printtables.h"
#include "app/mainwindow/shell/startupfolders.h"
#include "platform/fs/attributes.h"
#include "platform/text/datevalue.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace zv;

TEST(ShellRules, DefaultWindowPlaceOnAFullHdWorkArea)
{
    // Fixed expectations for a 28800 by 15600 work area with a second argument of 15; the
    // placement is not centred, since the left of 3675 differs from (28800 - 23550) / 2.
    const WindowPlace p = defaultWindowPlace(QRectF(0, 0, 28800, 15600), 15);
    EXPECT_EQ(p.width, 23550);
    EXPECT_EQ(p.height, 12756);
    EXPECT_EQ(p.left, 3675);
    EXPECT_EQ(p.top, 1991);
    // A 4K work area no longer overflows 16 bits.
    const WindowPlace wide = defaultWindowPlace(QRectF(0, 0, 3840 * 15, 2100 * 15), 15);
    // The width exceeds 32767, so the result is not limited to a signed 16-bit range.
    EXPECT_GT(wide.width, 32767);
}

TEST(ShellRules, StoredPlaceIsKeptInsideTheWorkArea)
{
    const QRectF work(0, 600, 28800, 15000);
    // Left -500 and top 100 are pulled up to the work area's corner at 0 and 600, while the 50000
    // width is kept even though it is wider than the area.
    const WindowPlace above = limitWindowPlace({-500, 100, 50000, 400}, work);
    EXPECT_EQ(above.top, 600);
    EXPECT_EQ(above.left, 0);
    EXPECT_EQ(above.width, 50000);
    // A place near the far corner is moved back to 90% of the area: top 600 + 13500 = 14100, left
    // 25920.
    const WindowPlace below = limitWindowPlace({28000, 15000, 100, 100}, work);
    EXPECT_EQ(below.top, 600 + 0.9 * 15000);
    EXPECT_EQ(below.left, 0.9 * 28800);
}

TEST(ShellRules, TextsAndIntervals)
{
    const QStringList ext{QStringLiteral("jpg"), QStringLiteral("gif")};
    EXPECT_EQ(picFilePattern(ext, 0), QStringLiteral("*.jpg;*.gif"));
    // A second argument of 1 adds the *.avi entry after the picture extensions.
    EXPECT_EQ(picFilePattern(ext, 1), QStringLiteral("*.jpg;*.gif;*.avi"));
    EXPECT_EQ(captionBase(0, false), QStringLiteral("Zendravolist "));
    EXPECT_EQ(captionBase(1, false), QStringLiteral("Zendravolist[ExpertMode] "));
    EXPECT_EQ(captionBase(1, true), QStringLiteral("【Guest Login】Zendravolist[ExpertMode] "));
    EXPECT_EQ(listViewRows(3), 11);
    EXPECT_EQ(listViewRows(4), 8);
    EXPECT_EQ(listViewRows(1), 32);
    EXPECT_EQ(takeDateFormat(1, 1), QStringLiteral("yyyy.mm.dd hh:mm:ss"));
    EXPECT_EQ(takeDateFormat(1, 0), QStringLiteral("yyyy.mm.dd"));
    EXPECT_EQ(takeDateFormat(0, 1), QStringLiteral("hh:mm:ss"));
    // A first argument of 2 yields an empty format even when the time flag is set.
    EXPECT_EQ(takeDateFormat(0, 0), QString());
    EXPECT_EQ(takeDateFormat(2, 1), QString());
    const double today = dateValueFromDateTime(QDateTime::currentDateTime());
    // A last check made today is not due, but one made a day earlier is.
    EXPECT_FALSE(versionCheckDue(std::floor(today), today));
    EXPECT_TRUE(versionCheckDue(std::floor(today) - 1, today));
}

TEST(ShellRules, PaperMatchesInEitherOrientation)
{
    PrintTables t;
    t.InitPaperSizeTable();
    // The same table index is found for either orientation; 200 by 200 matches no entry and gives
    // -1.
    EXPECT_EQ(matchPaper(t, 297, 210), 4);
    EXPECT_EQ(matchPaper(t, 210, 297), 4);
    EXPECT_EQ(matchPaper(t, 178, 127), 0);
    EXPECT_EQ(matchPaper(t, 200, 200), -1);
}

TEST(ShellRules, ProgressCounterAndBar)
{
    const struct
    {
        int value, max;
        const char* text;
        int bar;
    } cases[] = {{3, 10, "移動中:3/10", 30},
                 {12, 10, "移動中:10/10", 100},
                 {-4, 10, "移動中:0/10", 0},
                 {0, 0, "移動中:0/0", 0},
                 {1, 50, "移動中:1/50", 2}};
    for (const auto& c : cases) {
        const ProgressShown p = progressShown(QStringLiteral("移動中:"), c.value, c.max, 0, 100);
        EXPECT_EQ(p.text, QString::fromUtf8(c.text));
        EXPECT_EQ(p.value, c.bar) << c.text;
    }
    // The bar maps onto the given range: 3 of 10 within 100..200 gives 130.
    EXPECT_EQ(progressShown(QString(), 3, 10, 100, 200).value, 130);
}

TEST(StartupFolders, StockSizeDefault)
{
    EXPECT_EQ(stockSizeDefault(250000000000.0), 2800000000.0);
    EXPECT_EQ(stockSizeDefault(10000000000.0), 400000000.0);
    // A folder that does not exist still yields a positive total size.
    EXPECT_EQ(QueryDiskTotalSize(test::tempDir() + QStringLiteral("/no/such/folder")) > 0, true);
}

TEST(StartupFolders, MakingUnhidesAndEmptyingSparesFoldersLinksAndForeignPlaces)
{
    const QString data = test::tempDir() + QStringLiteral("/data");
    const QString work = data + QStringLiteral("/WorkFolder");
    QDir().mkpath(data);
    EXPECT_TRUE(makeStartFolder(work));
    ASSERT_TRUE(setFileAttributes(work, Attr::Hidden).ok());
    // Making an existing hidden folder clears the hidden attribute, leaving it a plain directory.
    EXPECT_TRUE(makeStartFolder(work));
    EXPECT_EQ(fileAttributes(work), Attr::Directory);

    test::writeFile(work + QStringLiteral("/a.jpg"), "x");
    test::writeFile(work + QStringLiteral("/.b"), "x");
    test::writeFile(work + QStringLiteral("/sub/c.jpg"), "x");
    const QString outside = test::tempDir() + QStringLiteral("/outside");
    test::writeFile(outside + QStringLiteral("/keep.jpg"), "x");
    QFile::link(outside, work + QStringLiteral("/link"));
    // Files at the top level are deleted, dot files included, but subfolders and their contents
    // are kept.
    EXPECT_TRUE(emptyWorkFolder(work, data));
    EXPECT_FALSE(QFileInfo::exists(work + QStringLiteral("/a.jpg")));
    EXPECT_FALSE(QFileInfo::exists(work + QStringLiteral("/.b")));
    EXPECT_TRUE(QFileInfo::exists(work + QStringLiteral("/sub/c.jpg")));
    EXPECT_TRUE(QFileInfo(work + QStringLiteral("/link")).isSymLink()); // a folder to it: not followed, not deleted
    EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/keep.jpg")));

    // A work folder that is a link, or not directly under the data folder, is left alone.
    const QString linked = data + QStringLiteral("/MoveWorkFolder");
    QFile::link(outside, linked);
    // A linked work folder is refused both for making and for emptying.
    EXPECT_FALSE(makeStartFolder(linked));
    EXPECT_FALSE(emptyWorkFolder(linked, data));
    // A folder that is not directly under the data folder is not emptied.
    EXPECT_FALSE(emptyWorkFolder(outside, data));
    EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/keep.jpg")));
}
