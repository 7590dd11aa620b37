#include "control/stock/stockfoldermover.h"
#include "platform/drives/fakedriveservice.h"
#include "tests/control/stock/stocktestkit.h"

#include <gtest/gtest.h>

using namespace orvi;
using namespace orvi::test;

namespace {

struct MoveStockFolderTest : ::testing::Test
{
    zv::ScopedFakeDrives drives;
    StockKit kit;
    StockFolderMover mover{kit.state};

    int stockAlbum(const QString& rel, int folderNo, const QString& title)
    {
        const int row = kit.addRow(kit.folder(rel), folderNo);
        EXPECT_TRUE(saveAlbum(kit.stockFolder(folderNo), title, {QStringLiteral("a.jpg")}));
        return row;
    }
    // Rows /x/<i> with stock folder numbers 100 + i up to `rows` rows in use.
    void fillTo(int rows)
    {
        while (kit.state.StockN < rows)
            kit.addRow(QStringLiteral("/x/%1").arg(kit.state.StockN), 100 + kit.state.StockN);
    }
};

} // namespace

TEST_F(MoveStockFolderTest, CancelOfTheQuestionIsAnErrorAndChangesNothing)
{
    stockAlbum(QStringLiteral("src"), 0, QStringLiteral("S"));
    const QString dst = kit.folder(QStringLiteral("dst"));
    stockAlbum(QStringLiteral("dst"), 1, QStringLiteral("D"));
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
    stockAlbum(QStringLiteral("src"), 7, QStringLiteral("S"));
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

TEST_F(MoveStockFolderTest, CopyToAnUnidentifiableMediumDoesNothing)
{
    stockAlbum(QStringLiteral("src"), 0, QStringLiteral("S"));
    drives.fake.addDrive(kit.folder(QStringLiteral("card")), zv::DriveType::Removable, 0, QString());
    EXPECT_TRUE(mover.MoveStockFolder(3, kit.base + QStringLiteral("/src"), kit.folder(QStringLiteral("card/abc"))));
    EXPECT_EQ(kit.state.StockN, 1);
    EXPECT_FALSE(exists(kit.root + QStringLiteral("/StockInfo.afi")));
}

TEST_F(MoveStockFolderTest, CopyIntoAFullTableKeepsTheSourceInTheLastSlot)
{
    fillTo(2999);
    stockAlbum(QStringLiteral("src"), 0, QStringLiteral("S")); // slot 2999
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

TEST_F(MoveStockFolderTest, CopyOverwritingPutsTheNewRowFirst)
{
    fillTo(5);
    stockAlbum(QStringLiteral("src"), 0, QStringLiteral("S")); // slot 5
    const QString dst = kit.folder(QStringLiteral("copy"));
    EXPECT_TRUE(mover.MoveStockFolder(3, kit.base + QStringLiteral("/src"), dst, true));
    EXPECT_EQ(kit.state.StockN, 7);
    EXPECT_EQ(kit.state.StockTable[0].FolderName, dst);
    EXPECT_EQ(kit.state.StockTable[6].FolderName, kit.base + QStringLiteral("/src"));
    EXPECT_EQ(readAlbum(kit.stockFolder(kit.state.StockTable[0].FolderNo)).AlbTitle, QStringLiteral("S"));
}

TEST_F(MoveStockFolderTest, CopyWhileAnotherAlbumWithoutARowIsOpenLeavesStockNo)
{
    stockAlbum(QStringLiteral("src"), 0, QStringLiteral("S"));
    kit.state.AlbOpened = true;
    kit.state.OpenAlbFolder = kit.folder(QStringLiteral("open"));
    kit.state.StockNo = -1;
    EXPECT_TRUE(mover.MoveStockFolder(3, kit.base + QStringLiteral("/src"), kit.folder(QStringLiteral("copy"))));
    EXPECT_EQ(kit.state.StockNo, -1);
    EXPECT_EQ(kit.state.StockN, 2);
}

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

TEST_F(MoveStockFolderTest, BeforeADeleteTheInformationGoesBackIntoTheAlbum)
{
    stockAlbum(QStringLiteral("album"), 2, QStringLiteral("Trip"));
    zv::test::writeFile(kit.stockFolder(2) + QStringLiteral("/rFolder/ar.jpg"), "r");
    EXPECT_TRUE(mover.MoveStockFolder(1, kit.base + QStringLiteral("/album")));
    EXPECT_EQ(readAlbum(kit.base + QStringLiteral("/album")).AlbTitle, QStringLiteral("Trip"));
    EXPECT_TRUE(exists(kit.base + QStringLiteral("/album/TextPicInfo3.txt")));
    EXPECT_TRUE(exists(kit.base + QStringLiteral("/album/rFolder/ar.jpg")));
    EXPECT_FALSE(exists(kit.stockFolder(2)));
    EXPECT_EQ(kit.state.StockN, 0);
}

TEST_F(MoveStockFolderTest, MoveOverwritingAnAlbumWithItsOwnStockDropsTheDestinationsFolder)
{
    stockAlbum(QStringLiteral("src"), 0, QStringLiteral("S"));
    stockAlbum(QStringLiteral("dst"), 1, QStringLiteral("D"));
    EXPECT_TRUE(mover.MoveStockFolder(2, kit.base + QStringLiteral("/src"), kit.base + QStringLiteral("/dst"), true));
    EXPECT_EQ(kit.state.StockN, 1);
    EXPECT_EQ(kit.state.StockTable[0].FolderName, kit.base + QStringLiteral("/dst"));
    EXPECT_EQ(kit.state.StockTable[0].FolderNo, 0);
    EXPECT_FALSE(exists(kit.stockFolder(1)));
}
