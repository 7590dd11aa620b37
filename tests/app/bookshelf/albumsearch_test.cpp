// The album-name search's hits, stepping and button looks, and the album preview's
// geometry: the rules the bookshelf window and frmBook stand on.

#include "app/bookshelf/albumnamesearch.h"
#include "app/bookshelf/bookpreview.h"
#include "platform/text/datevalue.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

ShelfPageTable twoPages()
{
    ShelfPageTable pages;
    pages.PageName = {QStringLiteral("a"), QStringLiteral("b")};
    pages.PageFirstBookNo = {0, 2};
    pages.PageBookN = {2, 3};
    return pages;
}

} // namespace

TEST(AlbumNameSearch, HitsAreBooksWhoseFolderNameHoldsTheKeywordInAnyCase)
{
    const QStringList folders = {QStringLiteral("/p/xyz"), QStringLiteral("/p/Tab"), QStringLiteral("/p/ab/ABC"),
                                 QStringLiteral("/p/aaaa"), QStringLiteral("/p/ab/zz")};
    struct Case
    {
        const char* keyword;
        QList<int> books;
        QList<int> pages;
    };
    const Case cases[] = {
        {"ab", {1, 2}, {0, 1}}, // the parent's name does not count
        {"AB", {1, 2}, {0, 1}}, // an upper-case keyword finds lower-case names
        {"aa", {3}, {1}},       // twice in one name is one hit
        {"abcdefgh", {}, {}},   // longer than every name
    };
    for (const Case& c : cases) {
        AlbumSearchState state;
        FindAlbumNameHits(state, QString::fromUtf8(c.keyword), folders, twoPages());
        EXPECT_EQ(state.AlbumSearchBooks, c.books) << c.keyword;
        EXPECT_EQ(state.AlbumSearchPages, c.pages) << c.keyword;
    }
    AlbumSearchState state;
    FindAlbumNameHits(state, QStringLiteral("ab"), folders, twoPages());
    EXPECT_EQ(state.currentBook(), -1); // hits are marked only while shown
    state.AlbumSearchActive = true;
    state.AlbumSearchIndex = 1;
    EXPECT_EQ(state.currentBook(), 2);
}

TEST(AlbumNameSearch, StepsWrapAroundAtBothEnds)
{
    EXPECT_EQ(StepAlbumSearchIndex(2, 3, false), 0);
    EXPECT_EQ(StepAlbumSearchIndex(0, 3, true), 2);
    EXPECT_EQ(StepAlbumSearchIndex(0, 1, false), 0);
    EXPECT_EQ(StepAlbumSearchIndex(1, 3, false), 2);
}

TEST(AlbumNameSearch, TheButtonsShowNoSearchOneHitOrSeveral)
{
    const int x = 376; // cmdShelfControl(2)
    const SearchButtonsLook none = AlbumSearchButtonsLook(false, 5, x);
    EXPECT_EQ(none.search.caption, QStringLiteral("ｱﾙﾊﾞﾑ検索"));
    EXPECT_EQ(none.search.backColour, -1);
    EXPECT_EQ(none.search.x, 440);
    EXPECT_EQ(none.search.width, 81);
    EXPECT_FALSE(none.previous.visible);

    const SearchButtonsLook one = AlbumSearchButtonsLook(true, 1, x);
    EXPECT_EQ(one.search.caption, QStringLiteral("検索済"));
    EXPECT_EQ(one.search.backColour, 0x00FFFF);
    EXPECT_EQ(one.search.toolTip, QStringLiteral("条件に合うアルバムは１つのみです"));
    EXPECT_FALSE(one.previous.visible);

    const SearchButtonsLook several = AlbumSearchButtonsLook(true, 4, x);
    EXPECT_EQ(several.search.caption, QStringLiteral("次 >>"));
    EXPECT_EQ(several.search.x, 480);
    EXPECT_EQ(several.search.width, 41);
    EXPECT_EQ(several.search.backColour, 0xFF00FF);
    EXPECT_TRUE(several.previous.visible);
    EXPECT_EQ(several.previous.x, 440);
    EXPECT_EQ(several.previous.caption, QStringLiteral("<< 前"));

    EXPECT_EQ(AlbumSearchHitPrefix(2), QStringLiteral("  3 番目\r\n"));
}

TEST(BookPreview, TheWindowIsAThirdOfTheScreenAndStaysOnIt)
{
    // 1024 x 768 pixels at 15 twips a pixel.
    const PreviewRect r = PreviewWindowRect(1000, 2000, 15360, 11520);
    EXPECT_EQ(r.width, 3840);
    EXPECT_EQ(r.height, 3456);
    EXPECT_EQ(r.left, 1000);
    EXPECT_EQ(r.top, 2000);
    // Less than a window from the right and bottom edges: to the left of and above the point.
    const PreviewRect flipped = PreviewWindowRect(15000, 10000, 15360, 11520);
    EXPECT_EQ(flipped.left, 15000 - 3840);
    EXPECT_EQ(flipped.top, 10000 - 3456);
    // A wide screen gives more columns: 1920 pixels = 28800 twips, 8640 / 1260 = 6.
    EXPECT_EQ(PreviewWindowRect(0, 0, 28800, 16200).width, 6 * 1260 + 60);
}

TEST(BookPreview, TheSmallestAreaDrawsFourColumnsAndTwoRows)
{
    const PreviewLayout small = PreviewLayoutFor(100, 100);
    EXPECT_EQ(small.textWidth, 3600);
    EXPECT_EQ(small.thumbsWidth, 4260);
    EXPECT_EQ(small.thumbsHeight, 1200);
    EXPECT_EQ(small.columns, 3);
    EXPECT_EQ(small.rows, 1);
    EXPECT_EQ(PreviewCellCorners(small, 20).size(), 8);
    // Five pictures fill the first row and one cell of the second.
    const QList<QPoint> five = PreviewCellCorners(small, 5);
    ASSERT_EQ(five.size(), 5);
    EXPECT_EQ(five[3], QPoint(3 * 84, 0));
    EXPECT_EQ(five[4], QPoint(0, 64));
    EXPECT_TRUE(PreviewCellCorners(small, 0).isEmpty());

    const PreviewLayout big = PreviewLayoutFor(3840 + 1260, 3456 + 960);
    EXPECT_EQ(big.textWidth, 5100 - 720);
    EXPECT_EQ(big.columns, (5100 - 60) / 1260);
    EXPECT_EQ(big.rows, (4416 - 720) / 960);
}

TEST(BookPreview, InformationComesFromTheStockOrTheOpenAlbumsInformationFolder)
{
    const QString album = QStringLiteral("/media/cd/Trip");
    const QString stock = QStringLiteral("/data/TmpOpenStockFolder33/StocFolder0007");
    const QString info = QStringLiteral("/data/TmpOpenStockFolder33/StocFolder0007");
    EXPECT_EQ(PreviewInfoFolder(album, QString(), album, info), album);
    EXPECT_EQ(PreviewInfoFolder(album, stock, QStringLiteral("/other"), info), stock);
    EXPECT_EQ(PreviewInfoFolder(album, stock, album, QStringLiteral("/open/info")), QStringLiteral("/open/info"));
    // Whole paths compare exactly: another album that differs in case is not the open one.
    EXPECT_EQ(PreviewInfoFolder(album, stock, QStringLiteral("/media/cd/trip"), QStringLiteral("/open/info")), stock);
}

TEST(BookPreview, TextsNameTheAlbumAndAnUnreadAlbumShowsTheZeroDate)
{
    EXPECT_EQ(PreviewCaption(QStringLiteral("旅行"), QStringLiteral("/p/Trip")), QStringLiteral("旅行 Trip"));
    EXPECT_EQ(PreviewCaption(QString(), QStringLiteral("/p/Trip")), QStringLiteral(" Trip"));
    const double date = joinDateValue(QDate(2005, 3, 7), (13 * 3600 + 4 * 60 + 5) * 1000);
    EXPECT_EQ(PreviewText(QStringLiteral("/p/Trip"), 12, date),
              QStringLiteral("/p/Trip\r\n写真枚数 : 12    日付 : 2005.03.07 13:04:05"));
    EXPECT_EQ(PreviewText(QStringLiteral("/p/x"), 0, 0),
              QStringLiteral("/p/x\r\n写真枚数 : 0    日付 : 1899.12.30 00:00:00"));
}
