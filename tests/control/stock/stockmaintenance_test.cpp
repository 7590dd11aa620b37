/*
 * Exercises StockMaintenance on a kit stock root with fake drives and a no-op progress reporter.
 * StockOverDelete removes stray stock content and trims thumbnails down to a size limit.
 * StockAllDelete asks for confirmation and then clears both stock roots. DeleteBmodeAlbInfoThumbF
 * drops every row of one album, and ConvertAlbInfoBtoA hands each stock-kept album under a folder
 * to a callback that moves its information back. Prompts are answered from a test queue, and the
 * boxes shown are inspected afterwards.
 */
#include "control/album/controlopenservices.h"
#include "control/album/stockinfomover.h"
#include "control/base/progressreporter.h"
#include "control/stock/folderlists.h"
#include "control/stock/stockinfofile.h"
#include "control/stock/stockmaintenance.h"
#include "control/stock/stockmovesteps.h"
#include "platform/drives/fakedriveservice.h"
#include "tests/control/stock/stocktestkit.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace orvi;
using namespace orvi::test;

namespace {

// Members are built in declaration order, so kit.state and progress exist before maintenance binds
// to them.
struct MaintenanceTest : ::testing::Test
{
    zv::ScopedFakeDrives drives;
    StockKit kit;
    NullProgress progress;
    StockMaintenance maintenance{kit.state, progress};

    // A stock-kept album: a row, and its stock folder with information and `bytes` of thumbnails.
    int stockAlbum(const QString& rel, int folderNo, int bytes = 0)
    {
        // The kit adds the row and writes album information into its stock folder, using the
        // relative path as the album title.
        const int row = kit.stockAlbum(rel, folderNo, rel, {});
        if (bytes > 0)
            zv::test::writeFile(kit.stockFolder(folderNo) + QStringLiteral("/sFolder/aJPGs.jpg"),
                                QByteArray(bytes, 'j'));
        return row;
    }
};

} // namespace

TEST_F(MaintenanceTest, OverDeleteRemovesStrayFoldersAndFilesAndKeepsNamedOnes)
{
    stockAlbum(QStringLiteral("a"), 1);
    stockAlbum(QStringLiteral("b"), 43);
    ASSERT_TRUE(StockInfoFile::SaveStockInfo(kit.state, kit.root));
    // Folder 42 has no row and junk.tmp is a loose file at the root, so both are strays. Folders 1
    // and 43 are named by rows.
    zv::test::writeFile(kit.stockFolder(42) + QStringLiteral("/TextPicInfo3.txt"), "stray");
    zv::test::writeFile(kit.root + QStringLiteral("/junk.tmp"), "junk");

    // 1e12 bytes is far above the stock's size, so only the stray removal takes effect.
    EXPECT_TRUE(maintenance.StockOverDelete(QVariant::fromValue<double>(1e12)));
    EXPECT_FALSE(exists(kit.stockFolder(42)));
    EXPECT_FALSE(exists(kit.root + QStringLiteral("/junk.tmp")));
    EXPECT_TRUE(exists(kit.stockFolder(1) + QStringLiteral("/sFolder/PicInfo3.afi")));
    EXPECT_TRUE(exists(kit.stockFolder(43) + QStringLiteral("/sFolder/PicInfo3.afi")));
    EXPECT_TRUE(exists(kit.root + QStringLiteral("/StockInfo.afi")));
    EXPECT_EQ(kit.state.StockN, 2);

    // The limit was above the stock's size: nothing trimmed, the new total saved.
    ControlState reread;
    reread.StockNMax = 3000;
    ASSERT_TRUE(StockInfoFile::ReadStockInfo(reread, kit.root));
    EXPECT_GT(reread.TotalStockSize.toDouble(), 0);
    // The saved total equals the in-memory one, so the new total reached the file.
    EXPECT_EQ(reread.TotalStockSize, kit.state.TotalStockSize);
}

namespace {

// The parameter is the content of a damaged table file, or null for no table file at all.
struct UntrustedTable : MaintenanceTest, ::testing::WithParamInterface<const char*>
{
};

} // namespace

// The table could not be read: no row names any folder, yet none may go.
TEST_P(UntrustedTable, OverDeleteDeletesNothingStray)
{
    stockAlbum(QStringLiteral("a"), 42);
    // Dropping the row from memory leaves no row naming folder 42, as after a failed read.
    kit.state.StockN = 0;
    if (GetParam())
        zv::test::writeFile(kit.root + QStringLiteral("/StockInfo.afi"), GetParam());
    EXPECT_FALSE(StockInfoFile::ReadStockInfo(kit.state, kit.root));
    // Saves of what was added since do not make the old folders strays either.
    EXPECT_TRUE(StockInfoFile::SaveStockInfo(kit.state, kit.root));

    EXPECT_TRUE(maintenance.StockOverDelete(QVariant::fromValue<double>(1e12)));
    // A second pass confirms the first pass leaves nothing behind that would let folder 42 be
    // deleted later.
    EXPECT_TRUE(maintenance.StockOverDelete(QVariant::fromValue<double>(1e12)));
    EXPECT_TRUE(exists(kit.stockFolder(42) + QStringLiteral("/sFolder/PicInfo3.afi")));
}

// A damaged table, and a missing one beside stock folders.
INSTANTIATE_TEST_SUITE_P(Cases, UntrustedTable, ::testing::Values("damaged", nullptr));

TEST_F(MaintenanceTest, OverDeleteRefusesAFolderThatIsNoStockRoot)
{
    const QString notRoot = kit.folder(QStringLiteral("Pictures"));
    zv::test::writeFile(notRoot + QStringLiteral("/StocFolder0042/x.jpg"), "x");
    kit.state.StockRootFolder = notRoot;
    // The table goes into an ordinary Pictures folder, so the folder has a table and a numbered
    // subfolder yet is not a stock root.
    ASSERT_TRUE(StockInfoFile::SaveStockInfo(kit.state, notRoot));
    // A limit of 0 would trim everything. The refusal returns false and x.jpg stays.
    EXPECT_FALSE(maintenance.StockOverDelete(QVariant::fromValue<double>(0)));
    EXPECT_TRUE(exists(notRoot + QStringLiteral("/StocFolder0042/x.jpg")));
}

TEST_F(MaintenanceTest, TrimmingStopsAtTheLimitWithTheAlbumsClosedLongestAgo)
{
    for (int i = 0; i < 3; ++i)
        stockAlbum(QStringLiteral("album%1").arg(i), i, 10000);
    ASSERT_TRUE(StockInfoFile::SaveStockInfo(kit.state, kit.root));
    bool reached = false;
    // full measures the whole stock root, including the table and the text files.
    const double full = GetFolderTreeSizeLimited(kit.root, 0, 0, reached);
    // Trimming the last row alone brings the stock to the limit.
    EXPECT_TRUE(maintenance.StockOverDelete(QVariant::fromValue<double>(full - 10000)));
    // Folder 2 belongs to the last row. Trimming removes its sFolder but keeps its text
    // information and the row itself.
    EXPECT_FALSE(exists(kit.stockFolder(2) + QStringLiteral("/sFolder")));
    EXPECT_TRUE(exists(kit.stockFolder(2) + QStringLiteral("/TextPicInfo3.txt")));
    EXPECT_TRUE(exists(kit.stockFolder(1) + QStringLiteral("/sFolder/aJPGs.jpg")));
    EXPECT_EQ(kit.state.StockN, 3);
    EXPECT_LE(kit.state.TotalStockSize.toDouble(), full - 10000);
}

TEST_F(MaintenanceTest, TrimmingAFolderWithoutItsTextFileFails)
{
    stockAlbum(QStringLiteral("a"), 0, 5000);
    // Without TextPicInfo3.txt, trimming this folder fails: the call returns false and the
    // thumbnails stay.
    QFile::remove(kit.stockFolder(0) + QStringLiteral("/TextPicInfo3.txt"));
    ASSERT_TRUE(StockInfoFile::SaveStockInfo(kit.state, kit.root));
    EXPECT_FALSE(maintenance.StockOverDelete(QVariant::fromValue<double>(0)));
    EXPECT_TRUE(exists(kit.stockFolder(0) + QStringLiteral("/sFolder/aJPGs.jpg")));
}

TEST_F(MaintenanceTest, AllDeleteCancelledChangesNothing)
{
    stockAlbum(QStringLiteral("a"), 0);
    // The queued Cancel answers the confirmation box, which must be the only box shown.
    zv::test::prompt().queueAnswer(zv::MsgResult::Cancel);
    maintenance.StockAllDelete();
    ASSERT_EQ(zv::test::prompt().shown().size(), 1);
    const auto& box = zv::test::prompt().shown()[0];
    EXPECT_EQ(box.title, QStringLiteral("ストック情報全クリアー"));
    EXPECT_EQ(
        box.text,
        QStringLiteral("アルバムストック情報が全てクリアーされます。\r\n\r\n復元は出来ませんが、よろしいですか？"));
    EXPECT_EQ(box.buttons, zv::MsgButtons::OKCancel);
    EXPECT_EQ(box.defaultButton, 2);
    EXPECT_EQ(box.icon, zv::MsgIcon::Information);
    EXPECT_EQ(kit.state.StockN, 1);
    EXPECT_TRUE(exists(kit.stockFolder(0)));
}

TEST_F(MaintenanceTest, AllDeleteEmptiesBothRoots)
{
    stockAlbum(QStringLiteral("a"), 0);
    // A subfolder that is no stock folder is removed as well, so no subfolder of either root is
    // kept.
    zv::test::writeFile(kit.root + QStringLiteral("/other/x"), "x");
    const QString allUsers = kit.folder(QStringLiteral("all"));
    setAllUsersFolder(kit.state, allUsers);
    // setAllUsersFolder moves StockRootFolder to the all-users root, so it is read back here as
    // the second root.
    const QString allRoot = kit.state.StockRootFolder;
    zv::test::writeFile(StockRows::stockFolderPath(allRoot, 0) + QStringLiteral("/x"), "x");
    // The second root gets a stock folder that must go and a loose file that must stay.
    zv::test::writeFile(allRoot + QStringLiteral("/keep.txt"), "k");

    zv::test::prompt().queueAnswer(zv::MsgResult::OK);
    maintenance.StockAllDelete();
    EXPECT_EQ(kit.state.StockN, 0);
    EXPECT_EQ(kit.state.TotalStockSize.toInt(), 0);
    for (const QString& root : {kit.root, allRoot}) {
        // Hidden folders are counted too, so no subfolder of any kind may remain in either root.
        EXPECT_EQ(QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden).size(), 0)
            << root.toStdString();
        ControlState reread;
        reread.StockNMax = 3000;
        // Each root ends up with a table that reads cleanly and has no rows.
        EXPECT_TRUE(StockInfoFile::ReadStockInfo(reread, root));
        EXPECT_EQ(reread.StockN, 0);
    }
    EXPECT_TRUE(exists(allRoot + QStringLiteral("/keep.txt")));
    EXPECT_EQ(progress.progressValue(), 100);
}

TEST_F(MaintenanceTest, DeleteBmodeInfoRemovesEveryRowOfTheFolder)
{
    stockAlbum(QStringLiteral("a"), 0, 100);
    // A second row names the same album folder with stock folder 1, so album a has two rows.
    kit.addRow(kit.state.StockTable[0].FolderName, 1);
    zv::test::writeFile(kit.stockFolder(1) + QStringLiteral("/x"), "x");
    stockAlbum(QStringLiteral("b"), 2);

    kit.state.AlbOpened = true;
    // While an album is open the call removes nothing.
    maintenance.DeleteBmodeAlbInfoThumbF(kit.base + QStringLiteral("/a"));
    EXPECT_EQ(kit.state.StockN, 3);

    kit.state.AlbOpened = false;
    // With no album open, both rows of album a and their folders 0 and 1 go, while album b stays.
    // The saved table then holds one row.
    maintenance.DeleteBmodeAlbInfoThumbF(kit.base + QStringLiteral("/a"));
    EXPECT_EQ(kit.state.StockN, 1);
    EXPECT_FALSE(exists(kit.stockFolder(0)));
    EXPECT_FALSE(exists(kit.stockFolder(1)));
    EXPECT_TRUE(exists(kit.stockFolder(2)));
    ControlState reread;
    reread.StockNMax = 3000;
    ASSERT_TRUE(StockInfoFile::ReadStockInfo(reread, kit.root));
    EXPECT_EQ(reread.StockN, 1);
}

TEST_F(MaintenanceTest, ConvertBtoAShowsTheShortageAndMovesNothing)
{
    stockAlbum(QStringLiteral("root/a"), 0, 5000);
    // Only 1000 bytes are free, against a stock folder holding over 5000 bytes.
    drives.fake.setFreeSpace(1000);
    bool called = false;
    // The callback would move an album, and it must not run when space is short.
    maintenance.ConvertAlbInfoBtoA(kit.base + QStringLiteral("/root"), [&](const QString&, int16_t&) {
        called = true;
        return true;
    });
    EXPECT_FALSE(called);
    ASSERT_EQ(zv::test::prompt().shown().size(), 1);
    const double need = StockMoveSteps::folderSizeOf(kit.stockFolder(0));
    // The shortage shown is the folder's size minus the free space plus 100000 bytes of margin. A
    // 5200-byte folder, for example, gives 5200 - 1000 + 100000 = 104200.
    EXPECT_EQ(
        zv::test::prompt().shown()[0].text,
        QStringLiteral("ディスクの空き容量が不足です。\r\n不足容量 : %1 バイト").arg(qint64(need - 1000 + 100000)));
    EXPECT_EQ(zv::test::prompt().shown()[0].title, QStringLiteral("B→A変換"));
}

TEST_F(MaintenanceTest, ConvertBtoAMovesTheInformationBackIntoTheAlbumFolders)
{
    stockAlbum(QStringLiteral("root/a"), 0, 500);
    stockAlbum(QStringLiteral("root/b/c"), 1, 500);
    // elsewhere lies outside root, so converting root leaves its row and folder alone.
    stockAlbum(QStringLiteral("elsewhere"), 2);
    drives.fake.setFreeSpace(1'000'000'000LL);
    ControlOpenServices services;
    StockInfoMover mover(kit.state, services, progress);
    // The callback receives each album folder and its row index and returns whether that album's
    // move succeeded.
    maintenance.ConvertAlbInfoBtoA(kit.base + QStringLiteral("/root"), [&](const QString& folder, int16_t& row) {
        return mover.MoveStockInfoToAlbum(folder, row, true, StockInfoMover::Caller::StockMaintenance);
    });
    EXPECT_EQ(kit.state.StockN, 1);
    EXPECT_EQ(kit.state.StockTable[0].FolderName, kit.base + QStringLiteral("/elsewhere"));
    for (const QString& album : {QStringLiteral("root/a"), QStringLiteral("root/b/c")}) {
        EXPECT_EQ(readAlbum(kit.base + QLatin1Char('/') + album).AlbTitle, album);
        EXPECT_TRUE(exists(kit.base + QLatin1Char('/') + album + QStringLiteral("/sFolder/aJPGs.jpg")));
    }
    EXPECT_FALSE(exists(kit.stockFolder(0)));
    EXPECT_FALSE(exists(kit.stockFolder(1)));
    EXPECT_TRUE(exists(kit.stockFolder(2)));
}

// A trimmed stock folder holds only its text information file; the album closed last
// left its own information folder in AlbInfoFolder, which has nothing of this album.
TEST_F(MaintenanceTest, ConvertBtoAMovesATrimmedAlbumBackFromItsTextFile)
{
    stockAlbum(QStringLiteral("root/a"), 0, 5000);
    ASSERT_TRUE(StockInfoFile::SaveStockInfo(kit.state, kit.root));
    // Trimming with limit 0 leaves folder 0 holding only its text file.
    ASSERT_TRUE(maintenance.StockOverDelete(QVariant::fromValue<double>(0)));
    ASSERT_FALSE(exists(kit.stockFolder(0) + QStringLiteral("/sFolder")));
    ASSERT_TRUE(exists(kit.stockFolder(0) + QStringLiteral("/TextPicInfo3.txt")));
    // AlbInfoFolder points at an unrelated empty folder, so this album's information can only come
    // from the stock folder's text file.
    kit.state.AlbInfoFolder = kit.folder(QStringLiteral("closed"));

    drives.fake.setFreeSpace(1'000'000'000LL);
    ControlOpenServices services;
    StockInfoMover mover(kit.state, services, progress);
    const QString album = kit.base + QStringLiteral("/root/a");
    maintenance.ConvertAlbInfoBtoA(kit.base + QStringLiteral("/root"), [&](const QString& folder, int16_t& row) {
        return mover.MoveStockInfoToAlbum(folder, row, true, StockInfoMover::Caller::StockMaintenance);
    });
    // The row and the stock folder are gone, and the album folder now holds the title taken from
    // the text file.
    EXPECT_EQ(kit.state.StockN, 0);
    EXPECT_FALSE(exists(kit.stockFolder(0)));
    EXPECT_EQ(readAlbum(album).AlbTitle, QStringLiteral("root/a"));

    // The next trimming finds nothing of the album in the stock to delete.
    EXPECT_TRUE(maintenance.StockOverDelete(QVariant::fromValue<double>(0)));
    EXPECT_EQ(readAlbum(album).AlbTitle, QStringLiteral("root/a"));
}

TEST_F(MaintenanceTest, ConvertBtoAKeepsTheStockFolderWhenItsInformationCannotArrive)
{
    stockAlbum(QStringLiteral("root/a"), 0, 500);
    // A file named sFolder in the album folder stops the move back.
    zv::test::writeFile(kit.base + QStringLiteral("/root/a/sFolder"), "in the way");
    drives.fake.setFreeSpace(1'000'000'000LL);
    ControlOpenServices services;
    StockInfoMover mover(kit.state, services, progress);
    maintenance.ConvertAlbInfoBtoA(kit.base + QStringLiteral("/root"), [&](const QString& folder, int16_t& row) {
        return mover.MoveStockInfoToAlbum(folder, row, true, StockInfoMover::Caller::StockMaintenance);
    });
    // When the move fails, the stock folder keeps the album's information and its row remains.
    EXPECT_EQ(readAlbum(kit.stockFolder(0)).AlbTitle, QStringLiteral("root/a"));
    EXPECT_EQ(kit.state.StockN, 1);
}
