/*
 * Tests StockFolderMover::MoveStockFolder in its delete (1), move (2) and copy (3) modes, using a
 * StockKit of temporary folders, a fake drive service and a queued message prompt. Each test
 * builds stock rows and stock folders through the kit, calls the mover, then checks the stock
 * table, StockN, StockNo, TotalStockSize and which folders and album records exist on disk. A
 * parameterized table covers overwriting moves and copies by whether the source, the destination
 * or both had a row. The last test injects a disk-full error at each file step in turn.
 */
#include "control/stock/stockfoldermover.h"
#include "platform/fs/safewrite.h"
#include "tests/control/stock/stocktestkit.h"

#include <gtest/gtest.h>

#include <QDir>

#include <cerrno>

using namespace orvi;
using namespace orvi::test;

namespace {

struct MoveStockFolderTest : MoverTest<StockFolderMover>
{
    // Rows /x/<i> with stock folder numbers 100 + i up to `rows` rows in use.
    void fillTo(int rows)
    {
        // Continues from the current StockN, so a kit that already has rows rows adds none;
        // fillTo(5) on an empty kit adds /x/0 with folder 100 through /x/4 with folder 104.
        while (kit.state.StockN < rows)
            kit.addRow(QStringLiteral("/x/%1").arg(kit.state.StockN), 100 + kit.state.StockN);
    }
};

} // namespace

// The destination already has row 1 and stock folder 1, so the mover asks whether to delete that
// information. The question text starts with the row number 1, a colon and the destination folder.
// Cancel makes the call return false, show "Error" last, and leave the table and StockN of 2
// unchanged.
TEST_F(MoveStockFolderTest, CancelOfTheQuestionIsAnErrorAndChangesNothing)
{
    kit.stockAlbum(QStringLiteral("src"), 0, QStringLiteral("S"));
    const QString dst = kit.folder(QStringLiteral("dst"));
    kit.stockAlbum(QStringLiteral("dst"), 1, QStringLiteral("D"));
    const QList<StockEntry> before = kit.state.StockTable;
    zv::test::prompt().queueAnswer(zv::MsgResult::Cancel);
    EXPECT_FALSE(mover.MoveStockFolder(2, kit.base + QStringLiteral("/src"), dst));
    EXPECT_EQ(zv::test::prompt().shownTexts().last(), QStringLiteral("Error"));
    EXPECT_EQ(zv::test::prompt().shown()[0].text,
              QStringLiteral("1:") + dst +
                  QStringLiteral("\r\nのBアルバム情報が存在しました。\r\n削除してよろしいですか？"));
    EXPECT_EQ(kit.state.StockTable, before);
    EXPECT_EQ(kit.state.StockN, 2);
}

TEST_F(MoveStockFolderTest, MoveOverwritingKeepsTheSourcesFolderUnderTheDestination)
{
    kit.stockAlbum(QStringLiteral("src"), 7, QStringLiteral("S"));
    drives.fake.addDrive(kit.folder(QStringLiteral("card")), zv::DriveType::Removable, 99, QStringLiteral("PHOTO"));
    const QString dst = kit.folder(QStringLiteral("card/album"));
    EXPECT_TRUE(mover.MoveStockFolder(2, kit.base + QStringLiteral("/src"), dst, true));
    const StockEntry& row = kit.state.StockTable[0];
    EXPECT_EQ(row.FolderName, dst);
    EXPECT_EQ(row.FolderNo, 7);
    EXPECT_EQ(row.DriveType, 1);
    EXPECT_EQ(row.SerialNumber, 99);
    EXPECT_EQ(row.VolumeName, QStringLiteral("PHOTO"));
    EXPECT_TRUE(exists(kit.root + QStringLiteral("/StockInfo.afi")));
}

// The card reports serial 0 and no label, and card/abc is too short a path to identify it. The
// copy still returns true, but no row is added and no table file is written.
TEST_F(MoveStockFolderTest, CopyToAnUnidentifiableMediumDoesNothing)
{
    kit.stockAlbum(QStringLiteral("src"), 0, QStringLiteral("S"));
    drives.fake.addDrive(kit.folder(QStringLiteral("card")), zv::DriveType::Removable, 0, QString());
    EXPECT_TRUE(mover.MoveStockFolder(3, kit.base + QStringLiteral("/src"), kit.folder(QStringLiteral("card/abc"))));
    EXPECT_EQ(kit.state.StockN, 1);
    EXPECT_FALSE(exists(kit.root + QStringLiteral("/StockInfo.afi")));
}

// 2999 fillers plus the source in slot 2999 fill the table to 3000 rows. The copy's row takes slot
// 0 and the fillers shift down by one, so the last filler is pushed out while the source stays in
// the last slot. Both the new stock folder and folder 0 end up holding title S.
TEST_F(MoveStockFolderTest, CopyIntoAFullTableKeepsTheSourceInTheLastSlot)
{
    fillTo(2999);
    kit.stockAlbum(QStringLiteral("src"), 0, QStringLiteral("S")); // slot 2999
    const QString dst = kit.folder(QStringLiteral("copy"));
    EXPECT_TRUE(mover.MoveStockFolder(3, kit.base + QStringLiteral("/src"), dst));
    EXPECT_EQ(kit.state.StockN, 3000);
    EXPECT_EQ(kit.state.StockTable[0].FolderName, dst);
    EXPECT_EQ(kit.state.StockTable[2999].FolderName, kit.base + QStringLiteral("/src"));
    EXPECT_EQ(kit.state.StockTable[2998].FolderName, QStringLiteral("/x/2997")); // slot 2998 dropped out
    const int newNo = kit.state.StockTable[0].FolderNo;
    EXPECT_NE(newNo, 0);
    EXPECT_EQ(readAlbum(kit.stockFolder(newNo)).AlbTitle, QStringLiteral("S"));
    EXPECT_EQ(readAlbum(kit.stockFolder(0)).AlbTitle, QStringLiteral("S"));
}

// 5 fillers plus the source in slot 5 make 6 rows. The copy adds a 7th row at slot 0 and pushes
// the source to slot 6.
TEST_F(MoveStockFolderTest, CopyOverwritingPutsTheNewRowFirst)
{
    fillTo(5);
    kit.stockAlbum(QStringLiteral("src"), 0, QStringLiteral("S")); // slot 5
    const QString dst = kit.folder(QStringLiteral("copy"));
    EXPECT_TRUE(mover.MoveStockFolder(3, kit.base + QStringLiteral("/src"), dst, true));
    EXPECT_EQ(kit.state.StockN, 7);
    EXPECT_EQ(kit.state.StockTable[0].FolderName, dst);
    EXPECT_EQ(kit.state.StockTable[6].FolderName, kit.base + QStringLiteral("/src"));
    EXPECT_EQ(readAlbum(kit.stockFolder(kit.state.StockTable[0].FolderNo)).AlbTitle, QStringLiteral("S"));
}

// The open album has no row (StockNo -1), so inserting the copy's row must not shift StockNo.
TEST_F(MoveStockFolderTest, CopyWhileAnotherAlbumWithoutARowIsOpenLeavesStockNo)
{
    kit.stockAlbum(QStringLiteral("src"), 0, QStringLiteral("S"));
    kit.state.AlbOpened = true;
    kit.state.OpenAlbFolder = kit.folder(QStringLiteral("open"));
    kit.state.StockNo = -1;
    EXPECT_TRUE(mover.MoveStockFolder(3, kit.base + QStringLiteral("/src"), kit.folder(QStringLiteral("copy"))));
    EXPECT_EQ(kit.state.StockNo, -1);
    EXPECT_EQ(kit.state.StockN, 2);
}

// The open album is in non-saving mode, with its working row in slot 2 and stock folder 9, and its
// title edited only in memory. The copy's row at slot 0 shifts that working row, so StockNo moves
// from 2 to 3. The new stock folder holds "edited", the in-memory record rather than anything read
// from disk.
TEST_F(MoveStockFolderTest, CopyOfTheOpenNonSavingAlbumWritesItsCurrentInformationFirst)
{
    fillTo(2);
    const QString src = kit.folder(QStringLiteral("open"));
    const int working = kit.addRow(QString(), 9); // the non-saving open's working row
    kit.state.AlbOpened = true;
    kit.state.OpenAlbFolder = src;
    kit.state.NonStockOpen = true;
    kit.state.StockNo = int16_t(working);
    kit.state.AlbInfoFolder = kit.stockFolder(9);
    QDir().mkpath(kit.state.AlbInfoFolder);
    kit.state.Album.AlbTitle = QStringLiteral("edited");
    const QString dst = kit.folder(QStringLiteral("copy"));
    EXPECT_TRUE(mover.MoveStockFolder(3, src, dst));
    EXPECT_EQ(kit.state.StockNo, working + 1);
    EXPECT_EQ(kit.state.StockTable[0].FolderName, dst);
    EXPECT_EQ(readAlbum(kit.stockFolder(kit.state.StockTable[0].FolderNo)).AlbTitle, QStringLiteral("edited"));
}

// Delete mode copies the stock folder's contents back into the album folder, including the record,
// TextPicInfo3.txt and the extra rFolder/ar.jpg, then removes stock folder 2 and the row.
TEST_F(MoveStockFolderTest, BeforeADeleteTheInformationGoesBackIntoTheAlbum)
{
    kit.stockAlbum(QStringLiteral("album"), 2, QStringLiteral("Trip"));
    zv::test::writeFile(kit.stockFolder(2) + QStringLiteral("/rFolder/ar.jpg"), "r");
    EXPECT_TRUE(mover.MoveStockFolder(1, kit.base + QStringLiteral("/album")));
    EXPECT_EQ(readAlbum(kit.base + QStringLiteral("/album")).AlbTitle, QStringLiteral("Trip"));
    EXPECT_TRUE(exists(kit.base + QStringLiteral("/album/TextPicInfo3.txt")));
    EXPECT_TRUE(exists(kit.base + QStringLiteral("/album/rFolder/ar.jpg")));
    EXPECT_FALSE(exists(kit.stockFolder(2)));
    EXPECT_EQ(kit.state.StockN, 0);
}

// The source's row takes the destination name and keeps folder 0. The destination's row is dropped
// and its stock folder 1 is deleted, leaving a single row.
TEST_F(MoveStockFolderTest, MoveOverwritingAnAlbumWithItsOwnStockDropsTheDestinationsFolder)
{
    kit.stockAlbum(QStringLiteral("src"), 0, QStringLiteral("S"));
    kit.stockAlbum(QStringLiteral("dst"), 1, QStringLiteral("D"));
    EXPECT_TRUE(mover.MoveStockFolder(2, kit.base + QStringLiteral("/src"), kit.base + QStringLiteral("/dst"), true));
    EXPECT_EQ(kit.state.StockN, 1);
    EXPECT_EQ(kit.state.StockTable[0].FolderName, kit.base + QStringLiteral("/dst"));
    EXPECT_EQ(kit.state.StockTable[0].FolderNo, 0);
    EXPECT_FALSE(exists(kit.stockFolder(1)));
}

namespace {

// Overwriting moves and copies: which of source and destination has a stock row decides.
struct OverwriteCase
{
    const char* what;
    // 2 for a move and 3 for a copy, as the table's labels show; each call overwrites.
    int mode;
    bool srcRow;       // the source's information "S" lies in stock folder 0
    bool dstRow;       // the destination's information "D" lies in stock folder 1
    QStringList rows;  // the rows afterwards: folder name ":" stock folder number
    const char* title; // the title in stock folder 1 afterwards, "" for none
};

struct MoveStockFolderOverwrite : MoverTest<StockFolderMover>, ::testing::WithParamInterface<OverwriteCase>
{
};

} // namespace

TEST_P(MoveStockFolderOverwrite, Table)
{
    const OverwriteCase& c = GetParam();
    const QString src = kit.folder(QStringLiteral("src"));
    const QString dst = kit.folder(QStringLiteral("dst"));
    if (c.srcRow)
        kit.stockAlbum(QStringLiteral("src"), 0, QStringLiteral("S"));
    if (c.dstRow)
        kit.stockAlbum(QStringLiteral("dst"), 1, QStringLiteral("D"));
    // Overwriting is set, so no question is asked and the prompt needs no queued answer.
    EXPECT_TRUE(mover.MoveStockFolder(c.mode, src, dst, true)) << c.what;
    EXPECT_EQ(kit.rowNames(true), c.rows) << c.what;
    const AlbumInfo inFolder1 = readAlbum(kit.stockFolder(1));
    // A negative PicN from readAlbum counts as no record in folder 1, so it compares as an empty
    // title.
    EXPECT_EQ(inFolder1.PicN < 0 ? QString() : inFolder1.AlbTitle, QLatin1String(c.title)) << c.what;
    if (c.srcRow) {
        EXPECT_EQ(readAlbum(kit.stockFolder(0)).AlbTitle, QStringLiteral("S")) << c.what;
    }
    EXPECT_EQ(kit.tableSaved(), c.srcRow || c.dstRow) << c.what; // nothing to change saves nothing
}

// A move gives the source's row, if any, the name dst with folder 0, and never leaves anything in
// folder 1. A copy drops a destination-only row. A copy with only a source row adds dst with the
// next number, 1, ahead of src. A copy with both rows keeps the row order and overwrites folder 1
// with S.
INSTANTIATE_TEST_SUITE_P(
    Cases, MoveStockFolderOverwrite,
    ::testing::Values(
        OverwriteCase{"moved, no rows", 2, false, false, {}, ""},
        OverwriteCase{"moved, source row", 2, true, false, {QStringLiteral("dst:0")}, ""},
        OverwriteCase{"moved, destination row", 2, false, true, {}, ""},
        OverwriteCase{"moved, both rows", 2, true, true, {QStringLiteral("dst:0")}, ""},
        OverwriteCase{"copied, no rows", 3, false, false, {}, ""},
        OverwriteCase{"copied, source row", 3, true, false, {QStringLiteral("dst:1"), QStringLiteral("src:0")}, "S"},
        OverwriteCase{"copied, destination row", 3, false, true, {}, ""},
        OverwriteCase{"copied, both rows", 3, true, true, {QStringLiteral("src:0"), QStringLiteral("dst:1")}, "S"}));

// After OK to the question, the destination's row is dropped and the source's row is renamed to
// dst with folder 0. Stock folder 1 stays on disk, and TotalStockSize is left at 1234.
TEST_F(MoveStockFolderTest, MoveWithoutOverwritingDropsTheDestinationsRowButNotItsFolder)
{
    kit.stockAlbum(QStringLiteral("src"), 0, QStringLiteral("S"));
    const QString dst = kit.folder(QStringLiteral("dst"));
    kit.stockAlbum(QStringLiteral("dst"), 1, QStringLiteral("D"));
    kit.state.TotalStockSize = QVariant::fromValue<int32_t>(1234);
    zv::test::prompt().queueAnswer(zv::MsgResult::OK);
    EXPECT_TRUE(mover.MoveStockFolder(2, kit.base + QStringLiteral("/src"), dst));
    ASSERT_EQ(kit.state.StockN, 1);
    EXPECT_EQ(kit.state.StockTable[0].FolderName, dst);
    EXPECT_EQ(kit.state.StockTable[0].FolderNo, 0);
    EXPECT_TRUE(exists(kit.stockFolder(1)));
    EXPECT_EQ(kit.state.TotalStockSize.toInt(), 1234);
}

TEST_F(MoveStockFolderTest, InformationThatCannotArriveKeepsTheStockFolderAndRow)
{
    kit.stockAlbum(QStringLiteral("album"), 2, QStringLiteral("Trip"));
    // Something in the way that a folder move does not replace: a file named sFolder.
    const QString album = kit.base + QStringLiteral("/album");
    zv::test::writeFile(album + QStringLiteral("/sFolder"), "in the way");
    // The call still returns true; only the kept row and the record in stock folder 2 show that
    // nothing was removed.
    EXPECT_TRUE(mover.MoveStockFolder(1, album));
    EXPECT_EQ(kit.state.StockN, 1);
    EXPECT_EQ(readAlbum(kit.stockFolder(2)).AlbTitle, QStringLiteral("Trip"));
}

TEST_F(MoveStockFolderTest, CopyToAPathTheTableCannotHoldAddsNoRow)
{
    kit.stockAlbum(QStringLiteral("src"), 0, QStringLiteral("S"));
    // The copy itself succeeds, but the table keeps only the source's row.
    EXPECT_TRUE(mover.MoveStockFolder(3, kit.base + QStringLiteral("/src"), kit.folder(QStringLiteral("Café"))));
    EXPECT_EQ(kit.rowNames(true), QStringList{QStringLiteral("src:0")});
}

TEST_F(MoveStockFolderTest, CopyIntoAFullTableNeverTakesTheOpenAlbumsStockFolder)
{
    fillTo(2998);
    kit.stockAlbum(QStringLiteral("src"), 50, QStringLiteral("S")); // slot 2998
    // The open album was closed longest ago (slot 2999); its number 0 is the lowest one.
    const int openRow = kit.stockAlbum(QStringLiteral("open"), 0, QStringLiteral("Open"));
    kit.state.AlbOpened = true;
    kit.state.OpenAlbFolder = kit.base + QStringLiteral("/open");
    kit.state.StockNo = int16_t(openRow);
    kit.state.AlbInfoFolder = kit.stockFolder(0);
    const QString dst = kit.folder(QStringLiteral("copy"));
    // The table is full, yet the open album's row in the last slot is kept. StockNo follows it to
    // 2999, folder 0 still holds Open, and the copy gets a nonzero folder number holding S.
    EXPECT_TRUE(mover.MoveStockFolder(3, kit.base + QStringLiteral("/src"), dst));
    EXPECT_EQ(kit.state.StockN, 3000);
    EXPECT_EQ(kit.state.StockNo, 2999);
    EXPECT_EQ(kit.state.StockTable[2999].FolderName, kit.state.OpenAlbFolder);
    EXPECT_EQ(readAlbum(kit.stockFolder(0)).AlbTitle, QStringLiteral("Open"));
    EXPECT_EQ(kit.state.StockTable[0].FolderName, dst);
    EXPECT_NE(kit.state.StockTable[0].FolderNo, 0);
    EXPECT_EQ(readAlbum(kit.stockFolder(kit.state.StockTable[0].FolderNo)).AlbTitle, QStringLiteral("S"));
}

// A full disk stopping the copy of the stock folder at any step leaves no row naming a
// partial copy, nothing of the copy (nor of its work folder) in the stock root and no saved
// table; the caller hears of the failure. Once there is room the copy is whole.
TEST_F(MoveStockFolderTest, CopyStoppedByAFullDiskLeavesNoRowAndNoPartialFolder)
{
    kit.stockAlbum(QStringLiteral("src"), 0, QStringLiteral("S"), {QStringLiteral("a.jpg"), QStringLiteral("b.jpg")});
    const QString dst = kit.folder(QStringLiteral("copy"));
    const QStringList rows = kit.rowNames(true);
    const QVariant total = kit.state.TotalStockSize;
    const QStringList rootBefore = QDir(kit.root).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // Static so the captureless hook lambda can reach them without a capture.
    static int steps = 0;
    static int failAt = 0;
    zv::setFileStepHookForTests([] {
        if (++steps == failAt)
            zv::setWriteFailureForTests(ENOSPC);
    });
    bool copied = false;
    // Each run fails at step failAt, counted from 1. The first run whose copy still succeeds has
    // fewer file steps than failAt and ends the loop. If 49 runs all fail, the ASSERT below stops
    // the test.
    for (failAt = 1; failAt < 50 && !copied; ++failAt) {
        SCOPED_TRACE(failAt);
        steps = 0;
        copied = mover.MoveStockFolder(3, kit.base + QStringLiteral("/src"), dst);
        // Clears the injected error before the checks and before the next run.
        zv::setWriteFailureForTests(0);
        if (copied)
            break;
        EXPECT_EQ(zv::test::prompt().shownTexts().last(), QStringLiteral("Error"));
        EXPECT_EQ(kit.rowNames(true), rows);
        EXPECT_EQ(kit.state.TotalStockSize, total);
        EXPECT_EQ(QDir(kit.root).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), rootBefore);
    }
    zv::setFileStepHookForTests(nullptr);
    ASSERT_TRUE(copied);
    // Proves that at least the run failing at step 1 did stop the copy.
    EXPECT_GT(failAt, 1);
    ASSERT_EQ(kit.state.StockTable[0].FolderName, dst);
    EXPECT_EQ(readAlbum(kit.stockFolder(kit.state.StockTable[0].FolderNo)).AlbTitle, QStringLiteral("S"));
}
