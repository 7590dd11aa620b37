// The picture search over a shelf's albums: the keyword patterns, what each item matches,
// the conditions that refuse a search, and the search itself over books read from the
// shelf's copies or, without a usable copy, from the album folders.

#include "app/bookshelf/picturesearch.h"
#include "app/foundation/albumfiles.h"
#include "app/foundation/pathhelpers.h"
#include "platform/text/datevalue.h"
#include "tests/app/bookshelf/shelffixture.h"

#include <gtest/gtest.h>

#include <QFile>

#include <functional>

using namespace zv;
using namespace zv::test;

namespace {

// Joins a date with milliseconds since midnight; for 10:00:00 that is ((10*60+0)*60+0)*1000 =
// 36,000,000.
double at(int y, int m, int d, int h = 0, int min = 0, int s = 0)
{
    return joinDateValue(QDate(y, m, d), ((h * 60 + min) * 60 + s) * 1000);
}

// In the item 1 cases, mode 0 matches the .JPG picture and mode 8 does not; those modes are the
// positions of jpg and jpeg in this list.
const QStringList kPicExt = {"jpg", "gif", "bmp", "wmf", "ico", "cur", "tif", "png", "jpeg", "tiff"};

// A condition that prepare refuses counts as no match here, so a refused and a non-matching
// condition look the same to the tests that use this helper.
bool matches(int item, int mode, const QString& a, const QString& b, const orvi::PictureInfo& p)
{
    const auto m = PictureMatcher::prepare({item, mode, a, b}, kPicExt);
    return m && m->matches(p);
}

} // namespace

TEST(PictureSearch, PartialMatchPatternsLetAnInnerAsteriskStandForOneCharacter)
{
    // The outer asterisks are dropped, leaving "ab*d": PatternLen counts its four characters,
    // inner asterisk included, and each piece's start is its one-based offset in that trimmed
    // text.
    const SearchPattern p = MakeSearchPattern(QStringLiteral("**ab*d*"));
    EXPECT_EQ(p.PatternLen, 4);
    ASSERT_EQ(p.pieces.size(), 2);
    EXPECT_EQ(p.pieces[0].start, 1);
    EXPECT_EQ(p.pieces[0].text, QStringLiteral("ab"));
    EXPECT_EQ(p.pieces[1].start, 4);
    EXPECT_EQ(p.pieces[1].text, QStringLiteral("d"));
    struct Case
    {
        const char* text;
        bool match;
    };
    // Matching ignores case and finds the pattern anywhere in the text; the inner asterisk must
    // cover exactly one character, so "abd" (none) and "abccd" (two) fail, and "ab" is too short.
    for (const Case c :
         {Case{"xxABcDxx", true}, Case{"abXd", true}, Case{"abd", false}, Case{"abccd", false}, Case{"ab", false}})
        EXPECT_EQ(PatternMatches(p, QString::fromUtf8(c.text)), c.match) << c.text;
    // Two asterisks in a row stand for two characters; asterisks alone make no pattern.
    EXPECT_TRUE(PatternMatches(MakeSearchPattern(QStringLiteral("a**d")), QStringLiteral("aXYd")));
    EXPECT_FALSE(PatternMatches(MakeSearchPattern(QStringLiteral("a**d")), QStringLiteral("aXd")));
    // A pattern of nothing but asterisks has length zero, which is why a partial match on "***" is
    // refused below.
    EXPECT_EQ(MakeSearchPattern(QStringLiteral("***")).PatternLen, 0);
}

TEST(PictureSearch, EachItemMatchesItsOwnFieldOfThePicture)
{
    orvi::PictureInfo p;
    p.FileName = QStringLiteral("IMG_0001-T.JPG");
    p.OriginFileName = QStringLiteral("img_0001-t.jpg");
    p.Title = QStringLiteral("Kyoto.Temple");
    p.Comment = QStringLiteral("雪の日");
    // Ten in the morning, so a range ending at a bare 2005/01/31 (midnight) misses it.
    p.ModifiedDate = at(2005, 1, 31, 10, 0, 0);
    p.TakeDate = at(2005, 1, 20);
    p.PicWidth = 1600;
    p.PicHeight = 1200;
    p.FileSize = 250000;
    // Neither zero nor a multiple of 9000, so this picture matches the free-angle item (16) and
    // not the right-angle one (15).
    p.RotAngle = 4500;
    p.Gamma = 3;
    struct Case
    {
        int item;
        int mode;
        const char* a;
        const char* b;
        bool match;
    };
    // For ranged items a is the lower and b the upper bound, both inclusive; for text items only a
    // is used, and mode 1 asks for an exact match instead of a partial one.
    const Case cases[] = {
        {0, 0, "jpg", "", true},        // partial match reaches the extension
        {0, 0, "*0001*", "", true},     //
        {0, 1, "IMG_0001-t", "", true}, // exact match against the name without extension
        {0, 1, "img_0001-t.jpg", "", false},
        {1, 0, "", "", true},  // jpg
        {1, 8, "", "", false}, // jpeg is another extension
        {2, 0, "0001-T", "", true},
        {3, 0, "", "", false},                     // names differing only in case are the same
        {4, 0, "", "", true},                      // "-t" in the base name
        {5, 0, "2005/01/01", "2005/01/31", false}, // a bare date is midnight
        {5, 0, "2005/01/01", "2005/01/31 10:00:00", true},
        {6, 0, "2005/1/20", "2005/1/20", true},
        {7, 0, "1600", "1600", true},
        {8, 0, "1201", "2000", false},
        {9, 0, "1", "5,000,000", true}, // 1,920,000 pixels
        {10, 0, "250000", "250000.4", true},
        {11, 1, "kyoto", "", true}, // a title loses its "extension" too
        {11, 0, "TEMPLE", "", true},
        {12, 0, "雪", "", true},
        {13, 0, "", "", false},
        {15, 0, "", "", false},
        {16, 0, "", "", true},
        {19, 0, "", "", true},
        {20, 0, "", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(matches(c.item, c.mode, QString::fromUtf8(c.a), QString::fromUtf8(c.b), p), c.match)
            << "item " << c.item << " " << c.a;
}

TEST(PictureSearch, RightAndFreeAnglesSplitTheRotations)
{
    struct Case
    {
        int angle;
        bool right;
        bool free;
    };
    // Nonzero multiples of 9000, negative ones too, are right angles; 0 is neither kind; any other
    // value such as 4500 or -100 is free.
    for (const Case c : {Case{9000, true, false}, Case{18000, true, false}, Case{-9000, true, false},
                         Case{0, false, false}, Case{4500, false, true}, Case{-100, false, true}}) {
        orvi::PictureInfo p;
        p.RotAngle = c.angle;
        EXPECT_EQ(matches(15, 0, {}, {}, p), c.right) << c.angle;
        EXPECT_EQ(matches(16, 0, {}, {}, p), c.free) << c.angle;
    }
}

TEST(PictureSearch, UnusableConditionsRefuseTheSearch)
{
    struct Case
    {
        int item;
        int mode;
        const char* a;
        const char* b;
    };
    // Refused are an empty partial text, a pattern of only asterisks, a date range without an
    // upper bound, an unreadable date, reversed date or size ranges, a non-numeric width and a
    // width of 40000.
    const Case refused[] = {
        {0, 0, "", ""},
        {11, 0, "***", ""},
        {5, 0, "2005/01/01", ""},
        {5, 0, "yesterday", "2005/1/1"},
        {6, 0, "2006/1/1", "2005/1/1"},
        {7, 0, "abc", "10"},
        {7, 0, "1", "40000"},
        {10, 0, "9", "8"},
    };
    for (const Case& c : refused)
        EXPECT_FALSE(PictureMatcher::prepare({c.item, c.mode, QString::fromUtf8(c.a), QString::fromUtf8(c.b)}, kPicExt)
                         .has_value())
            << c.item << " " << c.a;
    // Items without conditions and an exact match of asterisks are never refused.
    EXPECT_TRUE(PictureMatcher::prepare({13, 0, {}, {}}, kPicExt).has_value());
    EXPECT_TRUE(PictureMatcher::prepare({0, 1, QStringLiteral("**"), {}}, kPicExt).has_value());
}

TEST(PictureSearch, TheGridShowsEveryFieldAndHighlightsTheItemsColumn)
{
    FileSearchResult r;
    r.AlbFolder = QStringLiteral("/p/Kyoto");
    r.PicNo = 4;
    r.FileName = QStringLiteral("a.jpg");
    r.TakeDate = at(2005, 3, 7, 13, 4, 5);
    r.PicWidth = 640;
    r.FileSize = 1234567;
    r.Fliped = true;
    r.RotAngle = -9000;
    // The 5 passed here appears in column 0 and column 2 also reads 5 for PicNo 4; the album shows
    // only its last folder name in column 1 and its full path in column 22.
    const QStringList cells = SearchResultCells(r, 5);
    ASSERT_EQ(cells.size(), kSearchGridCols);
    EXPECT_EQ(cells[0], QStringLiteral("5"));
    EXPECT_EQ(cells[1], QStringLiteral("Kyoto"));
    EXPECT_EQ(cells[2], QStringLiteral("5"));
    EXPECT_EQ(cells[7], QStringLiteral("2005/03/07 13:04:05"));
    EXPECT_EQ(cells[10], QStringLiteral("1234567"));
    EXPECT_EQ(cells[13], QString());
    EXPECT_EQ(cells[14], QStringLiteral("○"));
    EXPECT_EQ(cells[15], QStringLiteral("-9000"));
    EXPECT_EQ(cells[22], QStringLiteral("/p/Kyoto"));
    EXPECT_EQ(SearchGridHeaders().size(), kSearchGridCols);
    EXPECT_EQ(SearchGridColumnWidths().size(), kSearchGridCols);
    // Search items map to grid columns that need not equal their numbers: right and free angles
    // (15 and 16) share column 15, and item 22 lands in column 21.
    EXPECT_EQ(SearchItemColumn(9), 9); // area: the Height column
    EXPECT_EQ(SearchItemColumn(15), 15);
    EXPECT_EQ(SearchItemColumn(16), 15);
    EXPECT_EQ(SearchItemColumn(22), 21);
}

class PictureSearchShelf : public ShelfTest
{
protected:
    void SetUp() override
    {
        ShelfTest::SetUp();
        // Tables are set up after the shelf fixture so every test starts from their initial
        // values, such as the result maximum one test lowers.
        tables.InitTables();
    }

    // An album of pictures P1.jpg ... whose records carry the rotation angles.
    QString album(const QString& name, const QList<int>& angles)
    {
        // PicN follows the number of angles and the album date's day equals that count, so albums
        // of different sizes get different dates; every picture's take date is the album date.
        const QString folder = makePictures(root + QLatin1Char('/') + name, int(angles.size()));
        orvi::AlbumInfo info;
        info.PicN = int16_t(angles.size());
        info.IndexPicNo = 0;
        info.AlbDate = at(2005, 1, int(angles.size()));
        auto pictures = std::make_unique<orvi::PictureTable>();
        for (int i = 0; i < angles.size(); ++i) {
            orvi::PictureInfo& p = (*pictures)[size_t(i)];
            p.FileName = QStringLiteral("P%1.jpg").arg(i + 1);
            p.OriginFileName = p.FileName;
            p.RotAngle = angles[i];
            p.TakeDate = info.AlbDate;
        }
        // Calling this again for an existing name rewrites the album's records, which the
        // damaged-copy test relies on to change the angles.
        EXPECT_TRUE(SaveAlbumInfo(folder, info, *pictures));
        return folder;
    }

    // Folders and thumb numbers are taken in shelf order; the thumb number is what names a book's
    // copy in the shelf folder, as the copy paths below show.
    SearchShelfBooks books(const clsBookShelf& shelf) const
    {
        SearchShelfBooks b;
        b.shelfFolder = shelf.ShelfFolder();
        for (int i = 0; i < shelf.BookN(); ++i) {
            b.albFolders << shelf.AlbFolder(i);
            b.thumbFileNos << shelf.ThumbFileNo(i);
        }
        return b;
    }

    // Only the first SearchResultN rows are read, each reduced to its album's last folder name and
    // picture number.
    QList<QPair<QString, int>> found() const
    {
        QList<QPair<QString, int>> rows;
        for (int i = 0; i < results.SearchResultN; ++i)
            rows << qMakePair(GetLastFolderName(results.SearchResults[i].AlbFolder), results.SearchResults[i].PicNo);
        return rows;
    }

    StartTables tables;
    PictureSearchResults results;
    // Item 15 with no conditions: every right-angle picture.
    const PictureSearchRequest rightAngles{15, 0, {}, {}};
};

TEST_F(PictureSearchShelf, AlbumsWhoseFoldersAreGoneAreSearchedInTheShelfsCopies)
{
    album(QStringLiteral("Alps"), {9000, 0});
    album(QStringLiteral("Beach"), {18000, -9000, 4500});
    auto shelf = builtShelf(QStringLiteral("AlbFolder"));
    ASSERT_EQ(shelf->BookN(), 2);
    // With the album folders moved away, the pictures can only come from the copies kept in the
    // shelf folder.
    ASSERT_TRUE(QDir().rename(root, root + QStringLiteral("-away")));

    // Results follow book order, then picture order: Alps 9000 matches and 0 does not, Beach 18000
    // and -9000 match and 4500 does not.
    ASSERT_TRUE(SearchPictures(tables, results, rightAngles, books(*shelf), 1));
    using Row = QPair<QString, int>;
    EXPECT_EQ(found(), (QList<Row>{{"Alps", 0}, {"Beach", 0}, {"Beach", 1}}));
    EXPECT_EQ(results.SearchResults[2].RotAngle, -9000);
    // The request is the item's last conditions.
    EXPECT_EQ(tables.SearchItemNo, 15);

    // No shelf in use: refused without a search.
    results.SearchResultN = 7;
    // A zero for the shelf in use refuses the search before anything is touched, so the old result
    // count survives.
    EXPECT_FALSE(SearchPictures(tables, results, rightAngles, books(*shelf), 0));
    EXPECT_EQ(results.SearchResultN, 7);
}

TEST_F(PictureSearchShelf, TheSearchStopsAtTheMaximumInTheMiddleOfAnAlbum)
{
    album(QStringLiteral("Alps"), {9000, 9000, 9000});
    album(QStringLiteral("Beach"), {9000});
    auto shelf = builtShelf(QStringLiteral("AlbFolder"));
    // Alps alone has three matches; the search stops after its second picture and never reaches
    // Beach.
    tables.SearchResultMax = 2;
    ASSERT_TRUE(SearchPictures(tables, results, rightAngles, books(*shelf), 1));
    EXPECT_EQ(results.SearchResultN, 2);
    EXPECT_EQ(results.SearchResults.size(), 2);

    // A refused search stores its conditions and empties the results.
    const PictureSearchRequest empty{0, 0, QString(), QStringLiteral("x")};
    EXPECT_FALSE(SearchPictures(tables, results, empty, books(*shelf), 1));
    EXPECT_EQ(results.SearchResultN, 0);
    EXPECT_EQ(tables.SearchItemNo, 0);
    EXPECT_EQ(tables.SearchItems[0].ConditionB.toString(), QStringLiteral("x"));
}

TEST_F(PictureSearchShelf, ADamagedOrHiddenCopyIsReadFromTheAlbumFolderInstead)
{
    const QString alps = album(QStringLiteral("Alps"), {9000});
    const QString beach = album(QStringLiteral("Beach"), {9000});
    auto shelf = builtShelf(QStringLiteral("AlbFolder"));
    // The copy name is the thumb number padded to five digits followed by 3; for thumb number 7
    // that gives PicInfo-000073.afi.
    const QString alpsCopy =
        shelfFolder(0) + QStringLiteral("/PicInfo-%1%2.afi").arg(shelf->ThumbFileNo(0), 5, 10, QLatin1Char('0')).arg(3);
    const QString beachCopy =
        shelfFolder(0) + QStringLiteral("/PicInfo-%1%2.afi").arg(shelf->ThumbFileNo(1), 5, 10, QLatin1Char('0')).arg(3);
    ASSERT_TRUE(exists(alpsCopy));
    ASSERT_TRUE(exists(beachCopy));
    // Damage the copies: the search reads the albums themselves, whose angles now differ.
    writeFile(alpsCopy, "Not an information file at all, only text.");
    // Naming the Beach copy in the shelf folder's .hidden list makes that copy unusable as well.
    writeFile(shelfFolder(0) + QStringLiteral("/.hidden"), QFileInfo(beachCopy).fileName().toUtf8() + "\n");
    // New angles tell the sources apart: read from the copies the hits would be Alps 0 and Beach
    // 0, from the folders they are Alps 1 and Beach 2.
    album(QStringLiteral("Alps"), {0, 9000});
    album(QStringLiteral("Beach"), {0, 0, 18000});
    ASSERT_TRUE(SearchPictures(tables, results, rightAngles, books(*shelf), 1));
    using Row = QPair<QString, int>;
    EXPECT_EQ(found(), (QList<Row>{{"Alps", 1}, {"Beach", 2}}));

    // Without the albums too, the damaged copy's book is skipped.
    QDir(alps).removeRecursively();
    QDir(beach).removeRecursively();
    ASSERT_TRUE(SearchPictures(tables, results, rightAngles, books(*shelf), 1));
    EXPECT_EQ(results.SearchResultN, 0);
}
