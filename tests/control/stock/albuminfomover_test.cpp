/*
 * Tests AlbumInfoMover, which keeps the stock table's rows and stock folders in step when an album
 * folder is deleted (mode 1), moved (mode 2) or copied (mode 3), or renamed through
 * ChangeStockFolderName. Each test sets up rows and stock folders through `kit`, may add a fake
 * drive through `drives` and queue answers on the test prompt, then calls `mover`. It then checks
 * StockN and StockTable, which files exist in album and stock folders, what message boxes were
 * shown, and whether the table was written. Three parameter tables cover merging a saved
 * information file, overwriting without one, and the question asked when the destination already
 * has a row.
 */
#include "control/stock/albuminfomover.h"
#include "control/stock/stockinfofile.h"
#include "tests/control/stock/stocktestkit.h"

#include <gtest/gtest.h>

using namespace orvi;
using namespace orvi::test;

namespace {

using MoveAlbInfoTest = MoverTest<AlbumInfoMover>;

} // namespace

// Mode 1 on an album whose folder lies on a removable drive: the call still returns true, but the
// row stays (StockN remains 1) and the table is not written.
TEST_F(MoveAlbInfoTest, DeletingAnAlbumOnARemovableDiskDoesNothing)
{
    drives.fake.addDrive(kit.folder(QStringLiteral("card")), zv::DriveType::Removable, 7, QStringLiteral("C"));
    const QString album = kit.folder(QStringLiteral("card/album"));
    kit.addRow(album, 0, 1, 7, QStringLiteral("C"), 0);
    EXPECT_TRUE(mover.MoveAlbInfo(1, album));
    EXPECT_EQ(kit.state.StockN, 1);
    EXPECT_FALSE(kit.tableSaved());
}

// Mode 1 on a fixed-disk album kept in stock folder 1: its title, rFolder and pFolder come back
// into the album folder, stock folder 1 is removed, and only the "keep" row remains.
TEST_F(MoveAlbInfoTest, DeletingAStockKeptAlbumOnAFixedDiskBringsItsInformationHome)
{
    kit.stockAlbum(QStringLiteral("keep"), 0, QStringLiteral("K"));
    kit.stockAlbum(QStringLiteral("album"), 1, QStringLiteral("Trip"));
    // One file in each subfolder shows that whole subfolders travel home, not only the information
    // file itself.
    zv::test::writeFile(kit.stockFolder(1) + QStringLiteral("/rFolder/ar.jpg"), "r");
    zv::test::writeFile(kit.stockFolder(1) + QStringLiteral("/pFolder/p.dat"), "p");
    EXPECT_TRUE(mover.MoveAlbInfo(1, kit.base + QStringLiteral("/album")));
    EXPECT_EQ(readAlbum(kit.base + QStringLiteral("/album")).AlbTitle, QStringLiteral("Trip"));
    EXPECT_TRUE(exists(kit.base + QStringLiteral("/album/rFolder/ar.jpg")));
    EXPECT_TRUE(exists(kit.base + QStringLiteral("/album/pFolder/p.dat")));
    EXPECT_FALSE(exists(kit.stockFolder(1)));
    EXPECT_EQ(kit.state.StockN, 1);
    EXPECT_TRUE(kit.tableSaved());
}

// The card is added with 0 and an empty string, which this test's name calls unidentifiable. The
// source's row and stock folder 0 are dropped, while the unrelated row "other" and its stock
// folder 1 stay untouched.
TEST_F(MoveAlbInfoTest, MovingToAnUnidentifiablePlaceDropsOnlyTheSourcesStock)
{
    kit.stockAlbum(QStringLiteral("other"), 1, QStringLiteral("O"));
    kit.stockAlbum(QStringLiteral("src"), 0, QStringLiteral("S"));
    drives.fake.addDrive(kit.folder(QStringLiteral("card")), zv::DriveType::Removable, 0, QString());
    const QString dst = kit.folder(QStringLiteral("card/abc"));
    EXPECT_TRUE(mover.MoveAlbInfo(2, kit.base + QStringLiteral("/src"), dst));
    EXPECT_EQ(kit.state.StockN, 1);
    EXPECT_FALSE(exists(kit.stockFolder(0)));
    EXPECT_TRUE(exists(kit.stockFolder(1) + QStringLiteral("/sFolder/PicInfo3.afi")));
    EXPECT_TRUE(kit.tableSaved());
}

// A move rewrites only FolderName to the destination; the row keeps its stock folder number, 3
// here.
TEST_F(MoveAlbInfoTest, MovingKeepsTheStockFolderUnderTheNewPath)
{
    kit.stockAlbum(QStringLiteral("src"), 3, QStringLiteral("S"));
    const QString dst = kit.folder(QStringLiteral("moved"));
    EXPECT_TRUE(mover.MoveAlbInfo(2, kit.base + QStringLiteral("/src"), dst));
    EXPECT_EQ(kit.state.StockTable[0].FolderName, dst);
    EXPECT_EQ(kit.state.StockTable[0].FolderNo, 3);
}

// Four refused calls: a move and a copy onto the open album's folder, mode 1 on the open album,
// and mode 1 with an empty path. Each returns false and shows the same OK-only "Error" box. The
// table stays equal to the snapshot and is not written.
TEST_F(MoveAlbInfoTest, TheOpenAlbumIsNeverTheDestination)
{
    kit.stockAlbum(QStringLiteral("src"), 0, QStringLiteral("S"));
    const QString open = kit.folder(QStringLiteral("open"));
    // The mover compares against the open album, so both AlbOpened and OpenAlbFolder must be set
    // for these refusals to happen.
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
    EXPECT_FALSE(kit.tableSaved());
}

// A copy adds a second row for the destination with the next stock folder number, 1. That folder
// is filled from scratch with the source's information, and the source's folder 0 keeps its own
// copy.
TEST_F(MoveAlbInfoTest, CopyGetsANewRowWithItsOwnStockFolder)
{
    kit.stockAlbum(QStringLiteral("src"), 0, QStringLiteral("S"));
    // Files an earlier album left under the number the new row gets.
    zv::test::writeFile(kit.stockFolder(1) + QStringLiteral("/rFolder/oldJPGr.jpg"), QByteArray(50, 'o'));
    // Leftovers from an earlier album under folder 1 must be cleared before the copy lands, so
    // neither file may survive.
    zv::test::writeFile(kit.stockFolder(1) + QStringLiteral("/TextPicInfo2.txt"), "earlier album");
    // The total starts at 0, so the EXPECT_GT below shows that the copy's size was added to it.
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

// After 3000 rows, removing row 0 frees stock folder 0 for the source. The table then holds 3000
// rows again, one of them the source's. The copy needs one more row and is refused with a single
// "Error" text.
TEST_F(MoveAlbInfoTest, CopyIntoAFullTableIsAnError)
{
    for (int i = 0; i < 3000; ++i)
        kit.addRow(QStringLiteral("/x/%1").arg(i), i);
    StockRows::removeRow(kit.state, 0);
    kit.stockAlbum(QStringLiteral("src"), 0, QStringLiteral("S"));
    EXPECT_FALSE(mover.MoveAlbInfo(3, kit.base + QStringLiteral("/src"), kit.folder(QStringLiteral("copy"))));
    EXPECT_EQ(zv::test::prompt().shownTexts(), QStringList{QStringLiteral("Error")});
}

// The open album is on row 1 (StockNo 1). Deleting row 0 shifts it up, so StockNo must follow to
// 0, and row 0 must then name the open folder.
TEST_F(MoveAlbInfoTest, RemovingARowBelowTheOpenAlbumsRowKeepsStockNo)
{
    kit.stockAlbum(QStringLiteral("src"), 0, QStringLiteral("S"));
    kit.stockAlbum(QStringLiteral("open"), 1, QStringLiteral("O"));
    kit.state.AlbOpened = true;
    kit.state.OpenAlbFolder = kit.base + QStringLiteral("/open");
    kit.state.StockNo = 1;
    EXPECT_TRUE(mover.MoveAlbInfo(1, kit.base + QStringLiteral("/src")));
    EXPECT_EQ(kit.state.StockNo, 0);
    EXPECT_EQ(kit.state.StockTable[0].FolderName, kit.state.OpenAlbFolder);
}

// Renaming a path that has no row changes nothing and writes nothing. With a row, only FolderName
// changes, FolderNo 4 stays, and the table is written.
TEST_F(MoveAlbInfoTest, RenamingWithoutARowSavesNothing)
{
    mover.ChangeStockFolderName(kit.folder(QStringLiteral("a")), kit.base + QStringLiteral("/b"));
    EXPECT_FALSE(kit.tableSaved());
    kit.stockAlbum(QStringLiteral("c"), 4, QStringLiteral("C"));
    mover.ChangeStockFolderName(kit.base + QStringLiteral("/c"), kit.base + QStringLiteral("/d"));
    EXPECT_EQ(kit.state.StockTable[0].FolderName, kit.base + QStringLiteral("/d"));
    EXPECT_EQ(kit.state.StockTable[0].FolderNo, 4);
    EXPECT_TRUE(kit.tableSaved());
}

namespace {

// Builds n picture names from the prefix and the index: names("d", 3) gives d0.jpg, d1.jpg,
// d2.jpg.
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
    // The album is first saved into a scratch folder "saved". The file handed over is a copy of
    // its sFolder/PicInfo3.afi when the name ends in "afi", else of its TextPicInfo3.txt.
    const QString folder = base + QStringLiteral("/saved");
    EXPECT_TRUE(saveAlbum(folder, QStringLiteral("saved"), pictures));
    const QString from = name.endsWith(QStringLiteral("afi")) ? folder + QStringLiteral("/sFolder/PicInfo3.afi")
                                                              : folder + QStringLiteral("/TextPicInfo3.txt");
    // For example, the name PicInfo3.afi gives base + "/CS01PicInfo3.afi".
    const QString to = base + QStringLiteral("/CS01") + name;
    QFile::copy(from, to);
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
    return to;
}

} // namespace

// The destination holds d0 to d9, with d4 as index picture. The saved file brings n0, D3.JPG, n1,
// d7.jpg and n2. D3.JPG matches d3.jpg apart from case, and d7.jpg is already there, so only three
// pictures are new: 10 + 3 = 13. The new ones come first, d0 moves to index 3, and the index
// picture moves from 4 to 4 + 3 = 7.
TEST_F(MoveAlbInfoTest, MergeWithDuplicateNamesPutsTheNewPicturesFirst)
{
    const QString dst = kit.folder(QStringLiteral("dst"));
    ASSERT_TRUE(saveAlbum(dst, QStringLiteral("D"), names(QStringLiteral("d"), 10)));
    {
        AlbumInfo album = readAlbum(dst);
        auto pictures = std::make_unique<PictureTable>();
        readAlbum(dst, pictures.get());
        // The index picture is set and saved beforehand so the test can see it shift with the
        // inserted pictures.
        album.IndexPicNo = 4;
        ASSERT_TRUE(SaveAlbumInfo(dst, album, *pictures, true).ok());
    }
    const QStringList saved{QStringLiteral("n0.jpg"), QStringLiteral("D3.JPG"), QStringLiteral("n1.jpg"),
                            QStringLiteral("d7.jpg"), QStringLiteral("n2.jpg")};
    const QString file = savedFile(kit.base, QStringLiteral("PicInfo3.afi"), saved);
    // A file left by an earlier merge must not be read.
    zv::test::writeFile(kit.state.MoveWorkFolderPath + QStringLiteral("/TextPicInfo3.txt"), "stale");

    // "src" has no row here, so the only information to merge comes from the saved file.
    EXPECT_TRUE(mover.MoveAlbInfo(2, kit.folder(QStringLiteral("src")), dst, true, -1, file));
    auto pictures = std::make_unique<PictureTable>();
    const AlbumInfo merged = readAlbum(dst, pictures.get());
    ASSERT_EQ(merged.PicN, 13);
    EXPECT_EQ((*pictures)[0].FileName, QStringLiteral("n0.jpg"));
    EXPECT_EQ((*pictures)[1].FileName, QStringLiteral("n1.jpg"));
    EXPECT_EQ((*pictures)[2].FileName, QStringLiteral("n2.jpg"));
    EXPECT_EQ((*pictures)[3].FileName, QStringLiteral("d0.jpg"));
    EXPECT_EQ(merged.IndexPicNo, 7);
    // The saved file and everything else in the work folder stay as they were; the merge's
    // own folder is gone.
    EXPECT_TRUE(exists(file));
    EXPECT_EQ(zv::test::readFile(kit.state.MoveWorkFolderPath + QStringLiteral("/TextPicInfo3.txt")), "stale");
    // Hidden entries are listed too, so any folder or file the merge leaves behind in the work
    // folder would show up here.
    EXPECT_EQ(QDir(kit.state.MoveWorkFolderPath).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("TextPicInfo3.txt")});
}

// 298 pictures plus 3 new ones is 301, past the 300 limit that this test's name sets. The merge is
// refused with the message under CompenMoveAlbumInfo, and the destination keeps its 298 pictures;
// the call itself still returns true.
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

// The destination has a row on stock folder 5 (title "D"), yet its album folder also received
// information titled "arrived". That information replaces the stock folder's, and b.jpg is merged
// into it: two pictures, title "arrived".
TEST_F(MoveAlbInfoTest, MergeIntoTheDestinationsStockFolder)
{
    const QString dst = kit.folder(QStringLiteral("dst"));
    kit.stockAlbum(QStringLiteral("dst"), 5, QStringLiteral("D"));
    ASSERT_TRUE(saveAlbum(dst, QStringLiteral("arrived"), {QStringLiteral("a.jpg")}));
    const QString file = savedFile(kit.base, QStringLiteral("PicInfo3.afi"), {QStringLiteral("b.jpg")});
    EXPECT_TRUE(mover.MoveAlbInfo(2, kit.folder(QStringLiteral("src")), dst, true, -1, file));
    // The information that arrived in the album folder went to its stock folder and was merged there.
    EXPECT_FALSE(exists(dst + QStringLiteral("/sFolder/PicInfo3.afi")));
    const AlbumInfo merged = readAlbum(kit.stockFolder(5));
    EXPECT_EQ(merged.AlbTitle, QStringLiteral("arrived"));
    EXPECT_EQ(merged.PicN, 2);
}

// The read-only blocker makes mode 1 fail to bring the information home. The call still returns
// true and shows an error, stock folder 1 keeps its TextPicInfo3.txt, and the row stays.
TEST_F(MoveAlbInfoTest, StockFolderStaysWhenItsInformationCouldNotArrive)
{
    kit.stockAlbum(QStringLiteral("album"), 1, QStringLiteral("Trip"));
    // A read-only file of the same name in the album's sFolder stops the move.
    const QString blocker = kit.base + QStringLiteral("/album/sFolder/PicInfo3.afi");
    zv::test::writeFile(blocker, "old");
    QFile::setPermissions(blocker, QFile::ReadOwner);
    EXPECT_TRUE(mover.MoveAlbInfo(1, kit.base + QStringLiteral("/album")));
    EXPECT_FALSE(zv::test::prompt().shown().isEmpty()); // the move's own error notice
    EXPECT_TRUE(exists(kit.stockFolder(1) + QStringLiteral("/TextPicInfo3.txt")));
    EXPECT_EQ(kit.state.StockN, 1);
}

namespace {

// After the main program merged the source album folder into an existing destination, the
// stock rows of the two decide where the information ends up and where the saved file's
// pictures are merged. Without a source row, the destination folder holds the
// information that arrived with the source's files ("A").
struct MergeCase
{
    const char* what;
    // 2 for a move and 3 for a copy, as the case labels below say.
    int mode;
    bool srcRow;          // the source's information "S" lies in stock folder 0
    bool dstRow;          // the destination's information "D" lies in stock folder 1
    bool mergedInStock;   // the merge lands in stock folder 1, else in the album folder
    const char* title;    // the merged information's title
    QStringList rows;     // the rows afterwards, by folder name
    bool sourceStockKept; // stock folder 0 still holds the source's information
};

struct MoveAlbInfoMerge : MoverTest<AlbumInfoMover>, ::testing::WithParamInterface<MergeCase>
{
};

} // namespace

TEST_P(MoveAlbInfoMerge, Table)
{
    const MergeCase& c = GetParam();
    const QString src = kit.folder(QStringLiteral("src"));
    const QString dst = kit.folder(QStringLiteral("dst"));
    if (c.srcRow)
        kit.stockAlbum(QStringLiteral("src"), 0, QStringLiteral("S"), {QStringLiteral("s.jpg")});
    else
        ASSERT_TRUE(saveAlbum(dst, QStringLiteral("A"), {QStringLiteral("a.jpg")}));
    if (c.dstRow)
        kit.stockAlbum(QStringLiteral("dst"), 1, QStringLiteral("D"), {QStringLiteral("d.jpg")});
    const QString file = savedFile(kit.base, QStringLiteral("PicInfo3.afi"), {QStringLiteral("n.jpg")});

    EXPECT_TRUE(mover.MoveAlbInfo(c.mode, src, dst, true, -1, file)) << c.what;
    auto pictures = std::make_unique<PictureTable>();
    // The folder read depends on where the merge landed. In either place the saved file's n.jpg
    // must come first, ahead of the one picture already there.
    const AlbumInfo merged = readAlbum(c.mergedInStock ? kit.stockFolder(1) : dst, pictures.get());
    EXPECT_EQ(merged.AlbTitle, QLatin1String(c.title)) << c.what;
    EXPECT_EQ(merged.PicN, 2) << c.what;
    EXPECT_EQ((*pictures)[0].FileName, QStringLiteral("n.jpg")) << c.what;
    // A merge that lands in the stock folder must not leave a second copy of the information in
    // the album folder.
    if (c.mergedInStock) {
        EXPECT_FALSE(exists(dst + QStringLiteral("/sFolder/PicInfo3.afi"))) << c.what;
    }
    EXPECT_EQ(kit.rowNames(), c.rows) << c.what;
    EXPECT_EQ(exists(kit.stockFolder(0) + QStringLiteral("/sFolder/PicInfo3.afi")), c.sourceStockKept) << c.what;
}

// Whenever a source row exists, the title is "S", even over the destination's "D". A destination
// row always sends the merge to stock folder 1. A move never keeps the src row or stock folder 0.
// A copy with a source row keeps both.
INSTANTIATE_TEST_SUITE_P(
    Cases, MoveAlbInfoMerge,
    ::testing::Values(
        MergeCase{"moved, no rows", 2, false, false, false, "A", {}, false},
        MergeCase{"moved, source row", 2, true, false, false, "S", {}, false},
        MergeCase{"moved, destination row", 2, false, true, true, "A", {QStringLiteral("dst")}, false},
        MergeCase{"moved, both rows", 2, true, true, true, "S", {QStringLiteral("dst")}, false},
        MergeCase{"copied, no rows", 3, false, false, false, "A", {}, false},
        MergeCase{"copied, source row", 3, true, false, false, "S", {QStringLiteral("src")}, true},
        MergeCase{"copied, destination row", 3, false, true, true, "A", {QStringLiteral("dst")}, false},
        MergeCase{
            "copied, both rows", 3, true, true, true, "S", {QStringLiteral("src"), QStringLiteral("dst")}, true}));

namespace {

// An overwriting move or copy without a saved file: the source's stock row goes along.
struct OverwriteCase
{
    const char* what;
    int mode;
    bool identifiable; // the destination lies on the fixed disk, else on a card without label or serial
    QStringList rows;  // the rows afterwards, by folder name
    // Whether stock folder 0 still holds the source's PicInfo3.afi afterwards.
    bool sourceStockKept;
};

struct MoveAlbInfoOverwrite : MoverTest<AlbumInfoMover>, ::testing::WithParamInterface<OverwriteCase>
{
};

} // namespace

TEST_P(MoveAlbInfoOverwrite, Table)
{
    const OverwriteCase& c = GetParam();
    kit.stockAlbum(QStringLiteral("src"), 0, QStringLiteral("S"));
    if (!c.identifiable)
        drives.fake.addDrive(kit.folder(QStringLiteral("card")), zv::DriveType::Removable, 0, QString());
    const QString dst = kit.folder(c.identifiable ? QStringLiteral("dst") : QStringLiteral("card/abc"));
    // Overwriting is asked for, with no saved file.
    EXPECT_TRUE(mover.MoveAlbInfo(c.mode, kit.base + QStringLiteral("/src"), dst, true)) << c.what;
    EXPECT_EQ(kit.rowNames(), c.rows) << c.what;
    EXPECT_EQ(exists(kit.stockFolder(0) + QStringLiteral("/sFolder/PicInfo3.afi")), c.sourceStockKept) << c.what;
    // The destination's row is looked up by the name rowNames gives it, "dst" or "abc". When
    // present, it must hold the full destination path and point at a stock folder titled "S".
    const int dstRow = int(c.rows.indexOf(OnlyFolderName2(dst)));
    if (dstRow >= 0) {
        EXPECT_EQ(kit.state.StockTable[dstRow].FolderName, dst) << c.what;
        EXPECT_EQ(readAlbum(kit.stockFolder(kit.state.StockTable[dstRow].FolderNo)).AlbTitle, QStringLiteral("S"))
            << c.what;
    }
    // Every case, including the one that drops the row, writes the table.
    EXPECT_TRUE(kit.tableSaved()) << c.what;
}

// A move turns the src row into the dst row on the same stock folder 0, unless the destination
// cannot be found again; then the row and folder go. A copy adds a destination row beside src even
// on the card, because copies skip the identifiability test.
INSTANTIATE_TEST_SUITE_P(
    Cases, MoveAlbInfoOverwrite,
    ::testing::Values(
        OverwriteCase{"moved", 2, true, {QStringLiteral("dst")}, true},
        OverwriteCase{"moved where it cannot be found again", 2, false, {}, false},
        OverwriteCase{"copied", 3, true, {QStringLiteral("src"), QStringLiteral("dst")}, true},
        OverwriteCase{
            "copied, identifiability not tested", 3, false, {QStringLiteral("src"), QStringLiteral("abc")}, true}));

namespace {

// A move or copy without overwriting onto a folder that has a stock row of its own (stock
// folder 7): the question names the row, OK deletes its stock information.
struct QuestionCase
{
    const char* what;
    int mode;
    // The answer queued for the one OK/Cancel question the call asks.
    zv::MsgResult answer;
    const char* firstLine; // before the destination's path
    QStringList rows;      // the rows afterwards: folder name ":" stock folder number
};

struct MoveAlbInfoQuestion : MoverTest<AlbumInfoMover>, ::testing::WithParamInterface<QuestionCase>
{
};

} // namespace

// Both the source (folder 0) and the destination (folder 7) have rows. Exactly one question titled
// "Stock移動" must appear, its text being the case's first line, the destination path, then two
// fixed lines.
TEST_P(MoveAlbInfoQuestion, Table)
{
    const QuestionCase& c = GetParam();
    kit.stockAlbum(QStringLiteral("src"), 0, QStringLiteral("S"));
    const QString dst = kit.folder(QStringLiteral("dst"));
    kit.stockAlbum(QStringLiteral("dst"), 7, QStringLiteral("D"));
    zv::test::prompt().queueAnswer(c.answer);
    EXPECT_TRUE(mover.MoveAlbInfo(c.mode, kit.base + QStringLiteral("/src"), dst)) << c.what;
    ASSERT_EQ(zv::test::prompt().shown().size(), 1) << c.what;
    EXPECT_EQ(zv::test::prompt().shown()[0].title, QStringLiteral("Stock移動"));
    EXPECT_EQ(zv::test::prompt().shown()[0].buttons, zv::MsgButtons::OKCancel);
    EXPECT_EQ(zv::test::prompt().shown()[0].text,
              QLatin1String(c.firstLine) + dst +
                  QStringLiteral("\r\nのBアルバム情報が存在しました。\r\n削除してよろしいですか？"))
        << c.what;
    EXPECT_EQ(kit.rowNames(true), c.rows) << c.what;
    // Stock folder 7 survives only when the question is cancelled.
    EXPECT_EQ(exists(kit.stockFolder(7)), c.answer == zv::MsgResult::Cancel) << c.what;
    // Every remaining row except folder 7 must hold the source's "S". This shows the source's
    // information reached the destination's row, whether that row was renamed or newly added.
    for (int i = 0; i < kit.state.StockN; ++i) {
        const int no = kit.state.StockTable[i].FolderNo;
        EXPECT_EQ(readAlbum(kit.stockFolder(no)).AlbTitle, no == 7 ? QStringLiteral("D") : QStringLiteral("S"))
            << c.what;
    }
}

// A move turns src:0 into dst:0, and OK removes dst:7. A copy keeps src:0 and adds dst:1, after
// dst:7 when Cancel keeps it. The question's first line is "1:" for moves and "1/7 : " for copies.
INSTANTIATE_TEST_SUITE_P(
    Cases, MoveAlbInfoQuestion,
    ::testing::Values(
        QuestionCase{"moved, OK", 2, zv::MsgResult::OK, "1:", {QStringLiteral("dst:0")}},
        QuestionCase{"moved, Cancel keeps both",
                     2,
                     zv::MsgResult::Cancel,
                     "1:",
                     {QStringLiteral("dst:0"), QStringLiteral("dst:7")}},
        QuestionCase{"copied, OK", 3, zv::MsgResult::OK, "1/7 : ", {QStringLiteral("src:0"), QStringLiteral("dst:1")}},
        QuestionCase{"copied, Cancel keeps both",
                     3,
                     zv::MsgResult::Cancel,
                     "1/7 : ",
                     {QStringLiteral("src:0"), QStringLiteral("dst:7"), QStringLiteral("dst:1")}}));

namespace {

// Makes the move of information into `infoFolder` fail: a read-only file stands where its
// PicInfo3.afi has to go.
void blockArrival(const QString& infoFolder)
{
    const QString blocker = infoFolder + QStringLiteral("/sFolder/PicInfo3.afi");
    // An existing file is only made read-only; when none is there, a placeholder is written first.
    if (!exists(blocker))
        zv::test::writeFile(blocker, "old");
    QFile::setPermissions(blocker, QFile::ReadOwner);
}

} // namespace

// With arrival into dst blocked, the move leaves the information in stock folder 0. Its row is
// rewritten to the new path rather than dropped.
TEST_F(MoveAlbInfoTest, MergedMoveKeepsTheSourcesRowWhenItsInformationCouldNotArrive)
{
    kit.stockAlbum(QStringLiteral("src"), 0, QStringLiteral("S"));
    const QString dst = kit.folder(QStringLiteral("dst"));
    blockArrival(dst);
    const QString file = savedFile(kit.base, QStringLiteral("PicInfo3.afi"), {QStringLiteral("n.jpg")});
    EXPECT_TRUE(mover.MoveAlbInfo(2, kit.base + QStringLiteral("/src"), dst, true, -1, file));
    // The information left in the stock folder is still the album's, under its new path.
    ASSERT_EQ(kit.state.StockN, 1);
    EXPECT_EQ(kit.state.StockTable[0].FolderName, dst);
    EXPECT_EQ(kit.state.StockTable[0].FolderNo, 0);
    EXPECT_EQ(readAlbum(kit.stockFolder(0)).AlbTitle, QStringLiteral("S"));
}

// Here the destination's stock folder 1 is blocked. Both rows stay, and stock folder 0 keeps "S"
// on its original row.
TEST_F(MoveAlbInfoTest, MergedMoveBetweenTwoStockFoldersKeepsTheSourceUntilItsInformationArrived)
{
    kit.stockAlbum(QStringLiteral("src"), 0, QStringLiteral("S"));
    const QString dst = kit.folder(QStringLiteral("dst"));
    kit.stockAlbum(QStringLiteral("dst"), 1, QStringLiteral("D"));
    blockArrival(kit.stockFolder(1));
    const QString file = savedFile(kit.base, QStringLiteral("PicInfo3.afi"), {QStringLiteral("n.jpg")});
    EXPECT_TRUE(mover.MoveAlbInfo(2, kit.base + QStringLiteral("/src"), dst, true, -1, file));
    ASSERT_EQ(kit.state.StockN, 2);
    EXPECT_EQ(kit.state.StockTable[0].FolderNo, 0);
    EXPECT_EQ(readAlbum(kit.stockFolder(0)).AlbTitle, QStringLiteral("S"));
}

// The destination's information file holds bytes that do not read as information. The merge still
// returns true and leaves the file byte for byte as it was.
TEST_F(MoveAlbInfoTest, MergeLeavesDestinationInformationThatCannotBeRead)
{
    const QString dst = kit.folder(QStringLiteral("dst"));
    const QString damaged = dst + QStringLiteral("/sFolder/PicInfo3.afi");
    zv::test::writeFile(damaged, "not an information file");
    const QString file = savedFile(kit.base, QStringLiteral("PicInfo3.afi"), {QStringLiteral("n.jpg")});
    EXPECT_TRUE(mover.MoveAlbInfo(2, kit.folder(QStringLiteral("src")), dst, true, -1, file));
    EXPECT_EQ(zv::test::readFile(damaged), QByteArray("not an information file"));
}

// Each call with the "Café" destination leaves the single row src:3 as it was. The rename writes
// nothing, the copy adds no row, and the move keeps stock folder 3 with title "S".
TEST_F(MoveAlbInfoTest, PathsTheTableCannotHoldNeverCostARow)
{
    kit.stockAlbum(QStringLiteral("src"), 3, QStringLiteral("S"));
    const QString src = kit.base + QStringLiteral("/src");
    const QString cafe = kit.folder(QStringLiteral("Café"));

    mover.ChangeStockFolderName(src, cafe);
    EXPECT_EQ(kit.rowNames(true), QStringList{QStringLiteral("src:3")});
    EXPECT_FALSE(kit.tableSaved());

    EXPECT_TRUE(mover.MoveAlbInfo(3, src, cafe, true));
    EXPECT_EQ(kit.rowNames(true), QStringList{QStringLiteral("src:3")});

    EXPECT_TRUE(mover.MoveAlbInfo(2, src, cafe, true));
    EXPECT_EQ(kit.rowNames(true), QStringList{QStringLiteral("src:3")});
    EXPECT_EQ(readAlbum(kit.stockFolder(3)).AlbTitle, QStringLiteral("S"));
}
