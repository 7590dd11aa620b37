/*
 * Tests the stock comparison and album-merge routines on small in-memory albums built by Records.
 * recordsMatch is checked for which picture and album fields it ignores and which break a match.
 * decide is driven from a table of file lists, titles and comments, and from per-file
 * corrected-copy flags, and must give 1, 0 or -1 as each case expects. CompareAlbumWithStock and
 * StockMatchesAlbum run against real folders from StockKit. mergeRecords is checked for where the
 * appended pictures go, for the index picture, for the size total and for its picture limit.
 */
#include "control/stock/albuminfomerge.h"
#include "control/stock/stockcompare.h"
#include "tests/control/stock/stocktestkit.h"

#include <gtest/gtest.h>

using namespace orvi;
using namespace orvi::test;

namespace {

// Pairs an album record with a picture table that has one row per name, in order, and carries an
// optional title and comment.
struct Records
{
    AlbumInfo album;
    // Heap-held and owned here; the tests pass *pictures or pictures.get() to the routines under
    // test.
    std::unique_ptr<PictureTable> pictures = std::make_unique<PictureTable>();

    Records(const QStringList& names, const QString& title = QString(), const QString& comment = QString())
    {
        album.AlbTitle = title;
        album.AlbComment = comment;
        // PicN follows the name count, so an empty list gives an album with zero pictures.
        album.PicN = int16_t(names.size());
        for (int i = 0; i < names.size(); ++i)
            (*pictures)[i].FileName = names[i];
    }
};

} // namespace

// A match ignores Selected, ThumbW, TotalSize and the letter case of file names and titles.
// OpPicInfo0 is compared by value, so a short 1 equals an int 1. A changed RotAngle breaks the
// match, and so does an OpPicInfo2 that does not read as a number.
TEST(StockCompare, MatchIgnoresSelectionThumbnailBoxesTotalSizeAndCase)
{
    Records a({QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}, QStringLiteral("Trip"));
    Records b({QStringLiteral("A.JPG"), QStringLiteral("b.jpg")}, QStringLiteral("TRIP"));
    (*b.pictures)[0].Selected = true;
    (*b.pictures)[1].ThumbW = 80;
    b.album.TotalSize = 1234;
    (*a.pictures)[0].OpPicInfo0 = QVariant::fromValue<short>(1);
    (*b.pictures)[0].OpPicInfo0 = QVariant::fromValue<int>(1);
    EXPECT_TRUE(StockCompare::recordsMatch(a.album, *a.pictures, b.album, *b.pictures));

    (*b.pictures)[1].RotAngle = 9000;
    EXPECT_FALSE(StockCompare::recordsMatch(a.album, *a.pictures, b.album, *b.pictures));
    (*b.pictures)[1].RotAngle = 0;
    (*b.pictures)[1].OpPicInfo2 = QStringLiteral("not a number");
    EXPECT_FALSE(StockCompare::recordsMatch(a.album, *a.pictures, b.album, *b.pictures));
}

// With no pictures the album records alone decide, so a flag such as ReadOnlyAlb set on one side
// turns a match into a mismatch.
TEST(StockCompare, AlbumsWithoutPicturesMatchOnTheirRecords)
{
    Records a({}, QStringLiteral("x"));
    Records b({}, QStringLiteral("x"));
    EXPECT_TRUE(StockCompare::recordsMatch(a.album, *a.pictures, b.album, *b.pictures));
    b.album.ReadOnlyAlb = true;
    EXPECT_FALSE(StockCompare::recordsMatch(a.album, *a.pictures, b.album, *b.pictures));
}

// One row of the decide table. files lists the picture files present, albumNames and stockNames
// are the names each side's record holds, and expected is what decide must return.
struct DecideCase
{
    const char* what;
    QStringList files;
    QStringList albumNames;
    QStringList stockNames;
    QString albumTitle, stockTitle, albumComment, stockComment;
    int expected;
};

class StockCompareDecide : public ::testing::TestWithParam<DecideCase>
{
};

TEST_P(StockCompareDecide, Table)
{
    const DecideCase& c = GetParam();
    Records a(c.albumNames, c.albumTitle, c.albumComment);
    Records s(c.stockNames, c.stockTitle, c.stockComment);
    // Neither side has a corrected copy, so there is one false flag per file.
    const QList<bool> none(c.files.size(), false);
    const StockCompare::Side albumSide{&a.album, a.pictures.get(), none};
    const StockCompare::Side stockSide{&s.album, s.pictures.get(), none};
    EXPECT_EQ(StockCompare::decide(c.files, albumSide, stockSide), c.expected) << c.what;
}

const QStringList kFiles{QStringLiteral("a.jpg"), QStringLiteral("b.jpg")};

// Missing names weigh first: a stock side lacking b.jpg gives 0, and an album side naming only
// A.JPG (a.jpg regardless of case) gives -1. With no files, a title only on the stock side gives 1
// and a title only on the album side gives 0. With equal names and both sides titled, a comment
// only on the stock side gives 1, while comments on both sides or on neither give 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, StockCompareDecide,
    ::testing::Values(
        DecideCase{
            "album names every file, stock misses one", kFiles, kFiles, {QStringLiteral("a.jpg")}, {}, {}, {}, {}, 0},
        DecideCase{"album misses one", kFiles, {QStringLiteral("A.JPG")}, kFiles, {}, {}, {}, {}, -1},
        DecideCase{"no files: stock has a title", {}, {}, {}, {}, QStringLiteral("t"), {}, {}, 1},
        DecideCase{"no files: album has a title", {}, {}, {}, QStringLiteral("t"), {}, {}, {}, 0},
        DecideCase{"equal, both titled, stock commented",
                   kFiles,
                   kFiles,
                   kFiles,
                   QStringLiteral("t"),
                   QStringLiteral("u"),
                   {},
                   QStringLiteral("c"),
                   1},
        DecideCase{
            "equal, both commented", kFiles, kFiles, kFiles, {}, {}, QStringLiteral("c"), QStringLiteral("d"), 0},
        DecideCase{"equal, neither", kFiles, kFiles, kFiles, {}, {}, {}, {}, 0}));

// Both records name the same files and mark picture 0 as modified, so the existence flags decide.
// The side passed first that lacks its corrected copy gets -1, and with the arguments swapped the
// first side has the copy and gets 0.
TEST(StockCompare, CorrectedCopiesDecideOnEqualCounts)
{
    Records a(kFiles);
    Records s(kFiles);
    (*a.pictures)[0].PicModified = true;
    (*s.pictures)[0].PicModified = true;
    // The album side lacks the corrected copy its record promises; the stock side has it.
    const StockCompare::Side albumSide{&a.album, a.pictures.get(), {false, false}};
    const StockCompare::Side stockSide{&s.album, s.pictures.get(), {true, false}};
    EXPECT_EQ(StockCompare::decide(kFiles, albumSide, stockSide), -1);
    EXPECT_EQ(StockCompare::decide(kFiles, stockSide, albumSide), 0);
}

TEST(StockCompare, NoInformationInTheAlbumFolderCannotBeCompared)
{
    StockKit kit;
    const QString album = kit.folder(QStringLiteral("album"));
    kit.addRow(album, 0);
    ASSERT_TRUE(saveAlbum(kit.stockFolder(0), QStringLiteral("S")));
    // The album folder holds no record yet, and only stock folder 0 has one, so the comparison
    // gives -1 and StockMatchesAlbum is false.
    EXPECT_EQ(StockCompare::CompareAlbumWithStock(kit.state, album, 0), -1);
    EXPECT_FALSE(StockCompare::StockMatchesAlbum(kit.state, album, 0));

    ASSERT_TRUE(saveAlbum(album, QStringLiteral("s")));
    // Titles S and s match regardless of case.
    EXPECT_TRUE(StockCompare::StockMatchesAlbum(kit.state, album, 0));
    ASSERT_TRUE(saveAlbum(album, QString()));
    EXPECT_EQ(StockCompare::CompareAlbumWithStock(kit.state, album, 0), 1); // no picture files: the titles decide
}

TEST(AlbumInfoMerge, IndexPictureStaysTheSamePictureAndNoneStaysNone)
{
    Records dst({QStringLiteral("a.jpg")});
    Records saved({QStringLiteral("b.jpg"), QStringLiteral("c.jpg")});
    dst.album.IndexPicNo = -1;
    dst.album.TotalSize = 10;
    (*saved.pictures)[0].FileSize = 5;
    (*saved.pictures)[1].FileSize = 6;
    // dst has a.jpg, no index picture (-1) and a TotalSize of 10. saved adds b.jpg and c.jpg with
    // sizes 5 and 6. The result has 3 pictures and a TotalSize of 10 + 5 + 6 = 21, the index stays
    // -1, and dst's own a.jpg moves to row 2 behind the saved pictures.
    EXPECT_EQ(AlbumInfoMerge::mergeRecords(dst.album, *dst.pictures, saved.album, *saved.pictures),
              AlbumInfoMerge::Outcome::Merged);
    EXPECT_EQ(dst.album.PicN, 3);
    EXPECT_EQ(dst.album.IndexPicNo, -1);
    EXPECT_EQ(dst.album.TotalSize, 21);
    EXPECT_EQ((*dst.pictures)[2].FileName, QStringLiteral("a.jpg"));
}

// 298 pictures plus 2 gives exactly 300, which merges. One more is refused with TooManyPictures
// and leaves PicN at 300.
TEST(AlbumInfoMerge, ExactlyThreeHundredIsAllowed)
{
    QStringList many;
    for (int i = 0; i < 298; ++i)
        many << QStringLiteral("d%1.jpg").arg(i);
    Records dst(many);
    Records two({QStringLiteral("x.jpg"), QStringLiteral("y.jpg")});
    EXPECT_EQ(AlbumInfoMerge::mergeRecords(dst.album, *dst.pictures, two.album, *two.pictures),
              AlbumInfoMerge::Outcome::Merged);
    EXPECT_EQ(dst.album.PicN, 300);
    Records one({QStringLiteral("z.jpg")});
    EXPECT_EQ(AlbumInfoMerge::mergeRecords(dst.album, *dst.pictures, one.album, *one.pictures),
              AlbumInfoMerge::Outcome::TooManyPictures);
    EXPECT_EQ(dst.album.PicN, 300);
}
