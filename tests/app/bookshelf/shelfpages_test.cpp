/*
 * Checks the pure shelf-page functions: how books are cut into tabbed pages for each order, the
 * caption, drive and root texts, label colours and texts, the hit test and the grid size. Each
 * test builds ShelfBookFacts lists with the local helpers and compares the results to literal
 * tables. The expected values therefore also serve as worked examples of each rule.
 */
#include "app/bookshelf/shelfpages.h"

#include "platform/text/datevalue.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

// Date value of the start of the given day, with the time part passed as zero milliseconds.
double dateOf(int y, int m, int d)
{
    return joinDateValue(QDate(y, m, d), 0);
}

// A book with only the facts the page functions read here. By default it is undated (date value
// 0), has one picture and has no size.
ShelfBookFacts book(const QString& folder, double date = 0, int picN = 1, int32_t size = 0)
{
    ShelfBookFacts b;
    b.AlbFolder = folder;
    b.AlbDate = date;
    b.PicN = picN;
    b.TotalSize = size;
    return b;
}

} // namespace

TEST(ShelfPages, AFullYearGoesOnUnderNumberedTabsAndTheNextYearStartsItsOwn)
{
    QList<ShelfBookFacts> books;
    // 150 books dated in 2005 fill two and a half pages of 60.
    for (int i = 0; i < 150; ++i)
        books << book(QStringLiteral("/p/a%1").arg(i), dateOf(2005, 1 + i % 12, 1));
    books << book(QStringLiteral("/p/b"), dateOf(2006, 3, 1));
    // With 60 books a page, 2005 fills books 0–59 under the tab 2005, 60–119 under 05-2 and
    // 120–149 under 05-3. The one 2006 book starts a page of its own at 150 although page 3 still
    // has room. The order key is passed in lower case here and still selects date order.
    const ShelfPageTable pages = BuildShelfPages(QStringLiteral("albdate"), books, 60);
    EXPECT_EQ(pages.PageName, (QStringList{"2005", "05-2", "05-3", "2006"}));
    EXPECT_EQ(pages.PageFirstBookNo, (QList<int>{0, 60, 120, 150}));
    EXPECT_EQ(pages.PageBookN, (QList<int>{60, 60, 30, 1}));
}

TEST(ShelfPages, ATenthPageOfAYearKeepsOneDigitOfTheYear)
{
    QList<ShelfBookFacts> books;
    for (int i = 0; i < 10; ++i)
        books << book(QStringLiteral("/p/a%1").arg(i), dateOf(2005, 6, 1));
    // One book a page gives ten pages of one year. Tab names stay four characters long: page 9 is
    // 05-9, but page 10 keeps only one digit of the year to give 5-10.
    const ShelfPageTable pages = BuildShelfPages(QStringLiteral("AlbDate"), books, 1);
    ASSERT_EQ(pages.PageN(), 10);
    EXPECT_EQ(pages.PageName[8], QStringLiteral("05-9"));
    EXPECT_EQ(pages.PageName[9], QStringLiteral("5-10"));
}

TEST(ShelfPages, OtherOrdersCutFixedPagesNamedByTheirFirstFolder)
{
    const QList<ShelfBookFacts> books = {book("/p/Apple"), book("/p/Banana"), book("/p/Cherry"), book("/p/Date"),
                                         book("/p/Egg")};
    for (const char* order : {"AlbFolder", "AlbPicN", "AlbTotalSize"}) {
        // Five books at two a page give three pages of 2, 2 and 1 books, each named by its first
        // folder's last name (Apple, Cherry, Egg). Picture count and size orders are cut the same
        // way as folder order.
        const ShelfPageTable pages = BuildShelfPages(QString::fromLatin1(order), books, 2);
        EXPECT_EQ(pages.PageName, (QStringList{"Apple", "Cherry", "Egg"})) << order;
        EXPECT_EQ(pages.PageBookN, (QList<int>{2, 2, 1})) << order;
    }
    // An empty shelf still has one page; an unknown order none.
    EXPECT_EQ(BuildShelfPages(QStringLiteral("AlbFolder"), {}, 60).PageBookN, QList<int>{0});
    // An empty date-ordered shelf still gets one page, named 1899.
    EXPECT_EQ(BuildShelfPages(QStringLiteral("AlbDate"), {}, 60).PageName, QStringList{"1899"});
    EXPECT_EQ(BuildShelfPages(QStringLiteral("Other"), books, 60).PageN(), 0);
}

TEST(ShelfPages, CaptionAndStatusTexts)
{
    // The slot is shown one-based, so slot 0 is shelf 1, and the order key is replaced by its
    // display name.
    EXPECT_EQ(ShelfCaption(0, QStringLiteral("Photos"), QString(), 3, 12, QStringLiteral("AlbDate")),
              QStringLiteral("本棚 1 Photos  アルバム総数 : 3,  写真総数 : 12,  配列順序 : 日時順"));
    // With an empty shelf name a fixed prefix comes first, and the third argument stands where the
    // name would be.
    EXPECT_EQ(
        ShelfCaption(1, QString(), QStringLiteral("(固定)"), 0, 0, QStringLiteral("AlbTotalSize")),
        QStringLiteral("アルバムの本棚本棚 2 (固定)  アルバム総数 : 0,  写真総数 : 0,  配列順序 : 写真ﾌｧｲﾙ容量順"));
    // An unknown order key has no display name.
    EXPECT_EQ(ShelfOrderName(QStringLiteral("unknown")), QString());

    // A trailing slash of the drive name is dropped, and a true second flag adds ReadOnly. An
    // empty drive name gives no text, even with both flags set.
    EXPECT_EQ(ShelfDriveText(QStringLiteral("CD/"), true, false), QStringLiteral("(CD, ReadOnly)"));
    EXPECT_EQ(ShelfDriveText(QStringLiteral("CD"), false, false), QStringLiteral("(CD)"));
    EXPECT_EQ(ShelfDriveText(QString(), true, true), QString());

    // A root inside the given folder is shown from that folder's own name onward.
    EXPECT_EQ(ShelfRootPanelText(QStringLiteral("/home/u/Documents/Photos"), QStringLiteral("/home/u/Documents")),
              QStringLiteral("ルートフォルダ : Documents/Photos"));
    // Only whole folder names count: a sibling with a longer name is shown as it is.
    EXPECT_EQ(ShelfRootPanelText(QStringLiteral("/home/u/Documents2/P"), QStringLiteral("/home/u/Documents")),
              QStringLiteral("ルートフォルダ : /home/u/Documents2/P"));
}

TEST(ShelfPages, LabelColoursGroupNeighbouringBooks)
{
    // Order key, books, the page's first book, and the expected colour index for each book from
    // there on.
    struct Case
    {
        const char* order;
        QList<ShelfBookFacts> books;
        int first;
        QList<int> expected;
    };
    // Books that differ only in picture count.
    auto counts = [](std::initializer_list<int> n) {
        QList<ShelfBookFacts> list;
        for (int c : n)
            list << book("/p/x", 0, c);
        return list;
    };
    // Books that differ only in total size.
    auto sizes = [](std::initializer_list<int32_t> n) {
        QList<ShelfBookFacts> list;
        for (int32_t s : n)
            list << book("/p/x", 0, 1, s);
        return list;
    };
    const QList<ShelfBookFacts> fruit = {book("/p/Apple"), book("/p/apricot"), book("/p/Banana"), book("/p/cherry")};
    // In picture-count order 100, 95 and 90 share colour 0, 89 starts 1, 50 and 45 share 2, and 39
    // starts 3. In size order 1000, 600 and 500 share 0, 499 and 300 share 1, and 249 starts 2. In
    // folder order Apple and apricot share a colour whatever their letter case. The last case
    // steps down 20 pictures a book, so each book takes the next colour and the thirteenth wraps
    // back to 0 after index 11.
    const Case cases[] = {
        {"AlbPicN", counts({100, 95, 90, 89, 50, 45, 39}), 0, {0, 0, 0, 1, 2, 2, 3}},
        {"AlbTotalSize", sizes({1000, 600, 500, 499, 300, 249}), 0, {0, 0, 0, 1, 1, 2}},
        {"AlbFolder", fruit, 0, {0, 0, 1, 2}},
        // A page that does not start with book 0 takes a new colour at once.
        {"AlbFolder", fruit, 2, {1, 2}},
        {"AlbDate", {book("/p/m", dateOf(2004, 3, 9)), book("/p/z", 0)}, 0, {2, 11}},
        {"AlbPicN",
         counts({200, 180, 160, 140, 120, 100, 80, 60, 40, 20, 0, -20, -40}),
         0,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0}},
    };
    for (const Case& c : cases) {
        // The count of books from the page's first one to the end of the list.
        const int n = int(c.books.size()) - c.first;
        EXPECT_EQ(ShelfLabelColourIndexes(QString::fromLatin1(c.order), c.books, c.first, n), c.expected) << c.order;
    }
    // The palette the indexes select; index 11 is read, so it has at least twelve entries.
    const auto colours = ShelfColors();
    EXPECT_EQ(colours[0], 0xF7B7B7);
    EXPECT_EQ(colours[5], 0xB7F7D7);
    EXPECT_EQ(colours[11], 0xF7B7D7);
}

TEST(ShelfPages, LabelAndHoverTexts)
{
    // Up to 10,000 bytes the size is shown in bytes with thousands separators. Above that it is in
    // whole kilobytes cut down, so 9,999,999 gives 9,999K, and 123,456,789 is shown in megabytes.
    EXPECT_EQ(BookSizeText(10000), QStringLiteral("[10,000 byte]"));
    EXPECT_EQ(BookSizeText(10001), QStringLiteral("[10K byte]"));
    EXPECT_EQ(BookSizeText(9999999), QStringLiteral("[9,999K byte]"));
    EXPECT_EQ(BookSizeText(10000000), QStringLiteral("[10,000K byte]"));
    EXPECT_EQ(BookSizeText(123456789), QStringLiteral("[123M byte]"));

    ShelfBookFacts kyoto = book(QStringLiteral("/a/Kyoto"), dateOf(2004, 3, 9), 25, 8500);
    kyoto.AlbTitle = QStringLiteral("春の京都");
    // Here the third argument picks what the label shows. 0 gives the folder name and a month/day
    // date, 1 the title and a year/month/day date, and 2 the folder name, the size and that full
    // date. The picture count leads in brackets and lines are joined with CR LF.
    EXPECT_EQ(BookLabelText(kyoto, QStringLiteral("AlbDate"), 0), QStringLiteral("(25)Kyoto\r\n03/09"));
    EXPECT_EQ(BookLabelText(kyoto, QStringLiteral("AlbPicN"), 1), QStringLiteral("(25)春の京都\r\n04/03/09"));
    EXPECT_EQ(BookLabelText(kyoto, QStringLiteral("AlbTotalSize"), 2),
              QStringLiteral("(25)Kyoto\r\n[8,500 byte]\r\n04/03/09"));
    // The hover label names the folder, and only where a title hides it.
    EXPECT_EQ(BookHoverText(kyoto, QStringLiteral("AlbFolder"), 1), QStringLiteral("(25)Kyoto\r\n04/03/09"));
    EXPECT_EQ(BookHoverText(kyoto, QStringLiteral("AlbFolder"), 0), QString());
    // Without a title, mode 1 falls back to the folder name, so no hover text is needed.
    kyoto.AlbTitle.clear();
    EXPECT_EQ(BookHoverText(kyoto, QStringLiteral("AlbFolder"), 1), QString());
    EXPECT_EQ(BookLabelText(kyoto, QStringLiteral("AlbFolder"), 1), QStringLiteral("(25)Kyoto\r\n04/03/09"));
}

TEST(ShelfPages, HitTestCountsOnlyTheInsideOfABook)
{
    struct Case
    {
        // Point, expected book number or -1, and the hit book's top-left corner.
        double x, y;
        int expected, left, top;
    };
    // Three rows, five books on the page starting with book 10: column 1 holds books 13, 14.
    const Case cases[] = {
        {8, 8, 10, 7, 7},  {7, 8, -1, 0, 0},  {164, 8, 10, 7, 7},     {165, 8, -1, 0, 0},   {8, 7 + 62 + 1, 11, 7, 69},
        {8, 66, 10, 7, 7}, {8, 67, -1, 0, 0}, {174, 70, 14, 173, 69}, {174, 140, -1, 0, 0}, {-5, -5, -1, 0, 0},
    };
    for (const Case& c : cases) {
        int left = 0, top = 0;
        // Books fill column 0 top to bottom (10, 11, 12), then column 1 (13, 14). Book 10's corner
        // is at 7, 7, and only points strictly inside it count: x from 8 to 164, y from 8 to 66.
        // The next row starts at y 69 and the next column at x 173. The place that would hold book
        // 15 gives -1.
        EXPECT_EQ(HitTestBook(c.x, c.y, 6, 3, 10, 5, left, top), c.expected) << c.x << "," << c.y;
        if (c.expected >= 0) {
            EXPECT_EQ(left, c.left);
            EXPECT_EQ(top, c.top);
        }
    }
}

TEST(ShelfPages, GridFitsTheWorkAreaWithinTheCaps)
{
    // A 1280 by 600 work area at size 80 gives six columns and a width of 1024.
    const ShelfGridSize wide = ShelfGridFor(1280, 600, 80);
    EXPECT_EQ(wide.colN, 6);
    EXPECT_EQ(wide.width, 1024);
    // In a 984-high area, size 105 gives 10 rows and a height of 725, while 80 gives 11 rows and
    // 762. A narrower 800 area holds four columns.
    const ShelfGridSize tall105 = ShelfGridFor(1000, 984, 105);
    EXPECT_EQ(tall105.rowN, 10);
    EXPECT_EQ(tall105.height, 725);
    const ShelfGridSize tall80 = ShelfGridFor(1000, 984, 80);
    EXPECT_EQ(tall80.rowN, 11);
    EXPECT_EQ(tall80.height, 762);
    EXPECT_EQ(ShelfGridFor(800, 600, 80).colN, 4);
}
