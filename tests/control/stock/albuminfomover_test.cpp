#include "control/stock/albuminfomover.h"
#include "control/stock/stockinfofile.h"
#include "platform/drives/fakedriveservice.h"
#include "tests/control/stock/stocktestkit.h"

#include <gtest/gtest.h>

using namespace orvi;
using namespace orvi::test;

namespace {

struct MoveAlbInfoTest : ::testing::Test
{
    zv::ScopedFakeDrives drives;
    StockKit kit;
    AlbumInfoMover mover{kit.state};

    int stockAlbum(const QString& rel, int folderNo, const QString& title)
    {
        const int row = kit.addRow(kit.folder(rel), folderNo);
        EXPECT_TRUE(saveAlbum(kit.stockFolder(folderNo), title, {QStringLiteral("a.jpg")}));
        return row;
    }
    bool tableSaved() const { return exists(kit.root + QStringLiteral("/StockInfo.afi")); }
};

} // namespace

TEST_F(MoveAlbInfoTest, DeletingAnAlbumOnARemovableDiskDoesNothing)
{
    drives.fake.addDrive(kit.folder(QStringLiteral("card")), zv::DriveType::Removable, 7, QStringLiteral("C"));
    const QString album = kit.folder(QStringLiteral("card/album"));
    kit.addRow(album, 0, 1, 7, QStringLiteral("C"), 0);
    EXPECT_TRUE(mover.MoveAlbInfo(1, album));
    EXPECT_EQ(kit.state.StockN, 1);
    EXPECT_FALSE(tableSaved());
}

TEST_F(MoveAlbInfoTest, DeletingAStockKeptAlbumOnAFixedDiskBringsItsInformationHome)
{
    stockAlbum(QStringLiteral("keep"), 0, QStringLiteral("K"));
    stockAlbum(QStringLiteral("album"), 1, QStringLiteral("Trip"));
    zv::test::writeFile(kit.stockFolder(1) + QStringLiteral("/rFolder/ar.jpg"), "r");
    zv::test::writeFile(kit.stockFolder(1) + QStringLiteral("/pFolder/p.dat"), "p");
    EXPECT_TRUE(mover.MoveAlbInfo(1, kit.base + QStringLiteral("/album")));
    EXPECT_EQ(readAlbum(kit.base + QStringLiteral("/album")).AlbTitle, QStringLiteral("Trip"));
    EXPECT_TRUE(exists(kit.base + QStringLiteral("/album/rFolder/ar.jpg")));
    EXPECT_TRUE(exists(kit.base + QStringLiteral("/album/pFolder/p.dat")));
    EXPECT_FALSE(exists(kit.stockFolder(1)));
    EXPECT_EQ(kit.state.StockN, 1);
    EXPECT_TRUE(tableSaved());
}

TEST_F(MoveAlbInfoTest, MovingToAnUnidentifiablePlaceDropsOnlyTheSourcesStock)
{
    stockAlbum(QStringLiteral("other"), 1, QStringLiteral("O"));
    stockAlbum(QStringLiteral("src"), 0, QStringLiteral("S"));
    drives.fake.addDrive(kit.folder(QStringLiteral("card")), zv::DriveType::Removable, 0, QString());
    const QString dst = kit.folder(QStringLiteral("card/abc"));
    EXPECT_TRUE(mover.MoveAlbInfo(2, kit.base + QStringLiteral("/src"), dst));
    EXPECT_EQ(kit.state.StockN, 1);
    EXPECT_FALSE(exists(kit.stockFolder(0)));
    EXPECT_TRUE(exists(kit.stockFolder(1) + QStringLiteral("/sFolder/PicInfo3.afi")));
    EXPECT_TRUE(tableSaved());
}

TEST_F(MoveAlbInfoTest, MovingKeepsTheStockFolderUnderTheNewPath)
{
    stockAlbum(QStringLiteral("src"), 3, QStringLiteral("S"));
    const QString dst = kit.folder(QStringLiteral("moved"));
    EXPECT_TRUE(mover.MoveAlbInfo(2, kit.base + QStringLiteral("/src"), dst));
    EXPECT_EQ(kit.state.StockTable[0].FolderName, dst);
    EXPECT_EQ(kit.state.StockTable[0].FolderNo, 3);
}

TEST_F(MoveAlbInfoTest, ExistingDestinationRowIsNamedAndCancelKeepsBoth)
{
    stockAlbum(QStringLiteral("src"), 0, QStringLiteral("S"));
    const QString dst = kit.folder(QStringLiteral("dst"));
    stockAlbum(QStringLiteral("dst"), 1, QStringLiteral("D"));
    zv::test::prompt().queueAnswer(zv::MsgResult::Cancel);
    EXPECT_TRUE(mover.MoveAlbInfo(2, kit.base + QStringLiteral("/src"), dst));
    ASSERT_EQ(zv::test::prompt().shown().size(), 1);
    EXPECT_EQ(zv::test::prompt().shown()[0].title, QStringLiteral("Stock移動"));
    EXPECT_EQ(zv::test::prompt().shown()[0].text,
              QStringLiteral("1:") + dst +
                  QStringLiteral("\r\nのBアルバム情報が存在しました。\r\n削除してよろしいですか？"));
    EXPECT_EQ(kit.state.StockN, 2);
    EXPECT_TRUE(exists(kit.stockFolder(1)));
}

TEST_F(MoveAlbInfoTest, TheOpenAlbumIsNeverTheDestination)
{
    stockAlbum(QStringLiteral("src"), 0, QStringLiteral("S"));
    const QString open = kit.folder(QStringLiteral("open"));
    kit.state.AlbOpened = true;
    kit.state.OpenAlbFolder = open;
    const QList<StockEntry> before = kit.state.StockTable;
    EXPECT_FALSE(mover.MoveAlbInfo(2, kit.base + QStringLiteral("/src"), open));
    EXPECT_FALSE(mover.MoveAlbInfo(3, kit.base + QStringLiteral("/src"), open));
    EXPECT_FALSE(mover.MoveAlbInfo(1, open));
    EXPECT_FALSE(mover.MoveAlbInfo(1, QString()));
    ASSERT_EQ(zv::test::prompt().shown().size(), 4);
    for (const auto& box : zv::test::prompt().shown()) {
        EXPECT_EQ(box.text, QStringLiteral("Error"));
        EXPECT_EQ(box.title, QStringLiteral("MoveStockAlbumInfo"));
        EXPECT_EQ(box.buttons, zv::MsgButtons::OK);
    }
    EXPECT_EQ(kit.state.StockTable, before);
    EXPECT_FALSE(tableSaved());
}

TEST_F(MoveAlbInfoTest, CopyGetsANewRowWithItsOwnStockFolder)
{
    stockAlbum(QStringLiteral("src"), 0, QStringLiteral("S"));
    // Files an earlier album left under the number the new row gets.
    zv::test::writeFile(kit.stockFolder(1) + QStringLiteral("/rFolder/oldJPGr.jpg"), QByteArray(50, 'o'));
    zv::test::writeFile(kit.stockFolder(1) + QStringLiteral("/TextPicInfo2.txt"), "earlier album");
    kit.state.TotalStockSize = QVariant::fromValue<int32_t>(0);
    const QString dst = kit.folder(QStringLiteral("copy"));
    EXPECT_TRUE(mover.MoveAlbInfo(3, kit.base + QStringLiteral("/src"), dst));
    ASSERT_EQ(kit.state.StockN, 2);
    EXPECT_EQ(kit.state.StockTable[1].FolderName, dst);
    EXPECT_EQ(kit.state.StockTable[1].FolderNo, 1);
    EXPECT_EQ(readAlbum(kit.stockFolder(1)).AlbTitle, QStringLiteral("S"));
    EXPECT_EQ(readAlbum(kit.stockFolder(0)).AlbTitle, QStringLiteral("S"));
    EXPECT_FALSE(exists(kit.stockFolder(1) + QStringLiteral("/rFolder/oldJPGr.jpg")));
    EXPECT_FALSE(exists(kit.stockFolder(1) + QStringLiteral("/TextPicInfo2.txt")));
    EXPECT_GT(kit.state.TotalStockSize.toInt(), 0);
}

TEST_F(MoveAlbInfoTest, CopyIntoAFullTableIsAnError)
{
    for (int i = 0; i < 3000; ++i)
        kit.addRow(QStringLiteral("/x/%1").arg(i), i);
    StockRows::removeRow(kit.state, 0);
    stockAlbum(QStringLiteral("src"), 0, QStringLiteral("S"));
    EXPECT_FALSE(mover.MoveAlbInfo(3, kit.base + QStringLiteral("/src"), kit.folder(QStringLiteral("copy"))));
    EXPECT_EQ(zv::test::prompt().shownTexts(), QStringList{QStringLiteral("Error")});
}

TEST_F(MoveAlbInfoTest, RemovingARowBelowTheOpenAlbumsRowKeepsStockNo)
{
    stockAlbum(QStringLiteral("src"), 0, QStringLiteral("S"));
    stockAlbum(QStringLiteral("open"), 1, QStringLiteral("O"));
    kit.state.AlbOpened = true;
    kit.state.OpenAlbFolder = kit.base + QStringLiteral("/open");
    kit.state.StockNo = 1;
    EXPECT_TRUE(mover.MoveAlbInfo(1, kit.base + QStringLiteral("/src")));
    EXPECT_EQ(kit.state.StockNo, 0);
    EXPECT_EQ(kit.state.StockTable[0].FolderName, kit.state.OpenAlbFolder);
}

TEST_F(MoveAlbInfoTest, RenamingWithoutARowSavesNothing)
{
    mover.ChangeStockFolderName(kit.folder(QStringLiteral("a")), kit.base + QStringLiteral("/b"));
    EXPECT_FALSE(tableSaved());
    stockAlbum(QStringLiteral("c"), 4, QStringLiteral("C"));
    mover.ChangeStockFolderName(kit.base + QStringLiteral("/c"), kit.base + QStringLiteral("/d"));
    EXPECT_EQ(kit.state.StockTable[0].FolderName, kit.base + QStringLiteral("/d"));
    EXPECT_EQ(kit.state.StockTable[0].FolderNo, 4);
    EXPECT_TRUE(tableSaved());
}

namespace {

QStringList names(const QString& prefix, int n)
{
    QStringList list;
    for (int i = 0; i < n; ++i)
        list << QStringLiteral("%1%2.jpg").arg(prefix).arg(i);
    return list;
}

// A saved information file as the main program hands it over: four characters, then the name.
QString savedFile(const QString& base, const QString& name, const QStringList& pictures)
{
    const QString folder = base + QStringLiteral("/saved");
    EXPECT_TRUE(saveAlbum(folder, QStringLiteral("saved"), pictures));
    const QString from = name.endsWith(QStringLiteral("afi")) ? folder + QStringLiteral("/sFolder/PicInfo3.afi")
                                                              : folder + QStringLiteral("/TextPicInfo3.txt");
    const QString to = base + QStringLiteral("/CS01") + name;
    QFile::copy(from, to);
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
    return to;
}

} // namespace

TEST_F(MoveAlbInfoTest, MergeWithDuplicateNamesPutsTheNewPicturesFirst)
{
    const QString dst = kit.folder(QStringLiteral("dst"));
    ASSERT_TRUE(saveAlbum(dst, QStringLiteral("D"), names(QStringLiteral("d"), 10)));
    {
        AlbumInfo album = readAlbum(dst);
        auto pictures = std::make_unique<PictureTable>();
        readAlbum(dst, pictures.get());
        album.IndexPicNo = 4;
        ASSERT_TRUE(SaveAlbumInfo(dst, album, *pictures, true).ok());
    }
    const QStringList saved{QStringLiteral("n0.jpg"), QStringLiteral("D3.JPG"), QStringLiteral("n1.jpg"),
                            QStringLiteral("d7.jpg"), QStringLiteral("n2.jpg")};
    const QString file = savedFile(kit.base, QStringLiteral("PicInfo3.afi"), saved);
    // A file left by an earlier merge must not be read.
    zv::test::writeFile(kit.state.MoveWorkFolderPath + QStringLiteral("/TextPicInfo3.txt"), "stale");

    EXPECT_TRUE(mover.MoveAlbInfo(2, kit.folder(QStringLiteral("src")), dst, true, -1, file));
    auto pictures = std::make_unique<PictureTable>();
    const AlbumInfo merged = readAlbum(dst, pictures.get());
    ASSERT_EQ(merged.PicN, 13);
    EXPECT_EQ((*pictures)[0].FileName, QStringLiteral("n0.jpg"));
    EXPECT_EQ((*pictures)[1].FileName, QStringLiteral("n1.jpg"));
    EXPECT_EQ((*pictures)[2].FileName, QStringLiteral("n2.jpg"));
    EXPECT_EQ((*pictures)[3].FileName, QStringLiteral("d0.jpg"));
    EXPECT_EQ(merged.IndexPicNo, 7);
    EXPECT_FALSE(exists(file));
    EXPECT_FALSE(exists(kit.state.MoveWorkFolderPath + QStringLiteral("/TextPicInfo3.txt")));
}

TEST_F(MoveAlbInfoTest, MergePastThreeHundredPicturesChangesNothing)
{
    const QString dst = kit.folder(QStringLiteral("dst"));
    ASSERT_TRUE(saveAlbum(dst, QStringLiteral("D"), names(QStringLiteral("d"), 298)));
    const QString file = savedFile(kit.base, QStringLiteral("TextPicInfo3.txt"), names(QStringLiteral("n"), 3));
    EXPECT_TRUE(mover.MoveAlbInfo(3, kit.folder(QStringLiteral("src")), dst, true, -1, file));
    EXPECT_EQ(zv::test::prompt().shownTexts(), QStringList{QStringLiteral("写真の最大枚数を超えました。")});
    EXPECT_EQ(zv::test::prompt().shown()[0].title, QStringLiteral("CompenMoveAlbumInfo"));
    EXPECT_EQ(readAlbum(dst).PicN, 298);
}

TEST_F(MoveAlbInfoTest, MergeIntoTheDestinationsStockFolder)
{
    const QString dst = kit.folder(QStringLiteral("dst"));
    stockAlbum(QStringLiteral("dst"), 5, QStringLiteral("D"));
    ASSERT_TRUE(saveAlbum(dst, QStringLiteral("arrived"), {QStringLiteral("a.jpg")}));
    const QString file = savedFile(kit.base, QStringLiteral("PicInfo3.afi"), {QStringLiteral("b.jpg")});
    EXPECT_TRUE(mover.MoveAlbInfo(2, kit.folder(QStringLiteral("src")), dst, true, -1, file));
    // The information that arrived in the album folder went to its stock folder and was merged there.
    EXPECT_FALSE(exists(dst + QStringLiteral("/sFolder/PicInfo3.afi")));
    const AlbumInfo merged = readAlbum(kit.stockFolder(5));
    EXPECT_EQ(merged.AlbTitle, QStringLiteral("arrived"));
    EXPECT_EQ(merged.PicN, 2);
}

TEST_F(MoveAlbInfoTest, StockFolderStaysWhenItsInformationCouldNotArrive)
{
    stockAlbum(QStringLiteral("album"), 1, QStringLiteral("Trip"));
    // A read-only file of the same name in the album's sFolder stops the move.
    const QString blocker = kit.base + QStringLiteral("/album/sFolder/PicInfo3.afi");
    zv::test::writeFile(blocker, "old");
    QFile::setPermissions(blocker, QFile::ReadOwner);
    EXPECT_TRUE(mover.MoveAlbInfo(1, kit.base + QStringLiteral("/album")));
    EXPECT_FALSE(zv::test::prompt().shown().isEmpty()); // the move's own error notice
    EXPECT_TRUE(exists(kit.stockFolder(1) + QStringLiteral("/TextPicInfo3.txt")));
    EXPECT_EQ(kit.state.StockN, 1);
}
