// The four book orders, and keeping a shelf in order as books are added, updated and
// removed one at a time.

#include "app/bookshelf/bookfiles.h"
#include "app/bookshelf/bookorderrules.h"
#include "app/bookshelf/bookshelffile.h"
#include "shelffixture.h"

namespace zv::test {
namespace {

// Builds a book with a 40 x 30 thumbnail, unlike the 1 x 1 size the plain-folder case below sets.
BookInfo book(const QString& folder, double date, int picN, int32_t size)
{
    BookInfo b;
    b.AlbFolder = folder;
    b.AlbDate = date;
    b.PicN = int16_t(picN);
    b.TotalSize = size;
    b.ThumbW = 40;
    b.ThumbH = 30;
    return b;
}

// Keeps only the last path section of the first n books, so expectations name folders alone.
QStringList names(const QList<BookInfo>& books, int n)
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out.append(books[i].AlbFolder.section(QLatin1Char('/'), -1));
    return out;
}

// Dates count days, so "date" sits 0.2 s after "apple" and ties with it. AlbDate, AlbPicN and
// AlbTotalSize put the largest value first, AlbFolder sorts names A to Z ignoring case, and an
// unknown name leaves the books as given. Apple stays before date because their dates tie.
TEST(BookOrderRules, TheFourOrdersAndAnUnknownName)
{
    const double second = 1.0 / 86400;
    const QList<BookInfo> books = {
        book("/r/Cherry", 100, 5, 300), book("/r/apple", 200, 1, 900), book("/r/Banana", 150, 9, 100),
        book("/r/date", 200 + 0.2 * second, 3, 500), // the same second as apple
    };
    const struct
    {
        const char* order;
        QStringList expected;
    } cases[] = {
        {"AlbDate", {"apple", "date", "Banana", "Cherry"}},      {"albdate", {"apple", "date", "Banana", "Cherry"}},
        {"AlbFolder", {"apple", "Banana", "Cherry", "date"}},    {"AlbPicN", {"Banana", "Cherry", "date", "apple"}},
        {"AlbTotalSize", {"apple", "date", "Cherry", "Banana"}}, {"Bogus", {"Cherry", "apple", "Banana", "date"}},
    };
    for (const auto& c : cases) {
        QList<BookInfo> sorted = books;
        QList<double> progress;
        // Sorts only the first 4 books and collects each progress fraction the sort reports.
        BookOrderRules::sortBooks(QString::fromLatin1(c.order), sorted, 4, [&](double p) { progress.append(p); });
        EXPECT_EQ(names(sorted, 4), c.expected) << c.order;
        // Progress is checked only for known order names; for four books it is 0, 1/3 and 2/3.
        if (BookOrderRules::isOrderName(QString::fromLatin1(c.order)))
            EXPECT_EQ(progress, QList<double>({0.0, 1.0 / 3, 2.0 / 3})) << c.order;
    }
    // Folder names differing only in case are equal, dates within one second too.
    EXPECT_FALSE(BookOrderRules::comesBefore("AlbFolder", book("/x/abc", 0, 0, 0), book("/y/ABC", 0, 0, 0)));
    // Neither of two dates within one second comes before the other, in either direction.
    EXPECT_FALSE(BookOrderRules::comesBefore("AlbDate", books[3], books[1]));
    EXPECT_FALSE(BookOrderRules::comesBefore("AlbDate", books[1], books[3]));
}

// Each test starts from a shelf ordered by picture count and keeps the shelf's volume name, which
// NewBookAdd needs for a book to be taken.
class BookUpdates : public ShelfTest
{
protected:
    void SetUp() override
    {
        ShelfTest::SetUp();
        shelf = builtShelf(QStringLiteral("AlbPicN"));
        volume = shelf->BookShelVolumeName();
    }

    QString in(const QString& name) const { return root + QLatin1Char('/') + name; }

    QStringList order() const
    {
        QStringList out;
        for (int i = 0; i < shelf->BookN(); ++i)
            out.append(shelf->AlbFolder(i).section(QLatin1Char('/'), -1));
        return out;
    }

    // Always passes the shelf's own volume, so only the folder decides whether the book belongs.
    void add(const BookInfo& b, bool thumbChange = false) { shelf->NewBookAdd(volume, b, thumbChange); }

    std::unique_ptr<clsBookShelf> shelf;
    QString volume;
};

// Counts 5, 9, 5, 1 give B 9, A 5, C 5, D 1, with C after A on the tie. B, added second, holds
// file number 1, and D holds 3.
TEST_F(BookUpdates, NewBooksTakeTheirPlaceAndEqualKeysGoAfter)
{
    add(book(in("A"), 0, 5, 0));
    add(book(in("B"), 0, 9, 0));
    add(book(in("C"), 0, 5, 0));
    add(book(in("D"), 0, 1, 0));
    EXPECT_EQ(order(), QStringList({"B", "A", "C", "D"}));
    EXPECT_TRUE(shelf->ShelfChanged());
    EXPECT_TRUE(shelf->ErrorMsg().isEmpty());
    // File numbers: the lowest free one, staying with each book.
    EXPECT_EQ(shelf->ThumbFileNo(0), 1);
    EXPECT_EQ(shelf->ThumbFileNo(3), 3);
    EXPECT_EQ(shelf->PicInfoNo(0), 1);
    // The picture total is left for the next search.
    EXPECT_EQ(shelf->BookShelfTotalPicN(), 0);

    BookInfo plain = book(in("P"), 0, 2, 0);
    plain.ThumbW = 1;
    plain.ThumbH = 1;
    // P has 2 pictures, so it falls between C (5) and D (1). Its 1 x 1 thumbnail marks it as a
    // plain folder.
    add(plain);
    EXPECT_EQ(order(), QStringList({"B", "A", "C", "P", "D"}));
    EXPECT_EQ(shelf->PicInfoNo(3), kPlainFolderInfoNo);
}

TEST_F(BookUpdates, AlbumsElsewhereAreNotAdded)
{
    // The rejects are a wrong volume, a sibling folder whose name merely starts with the root's, a
    // folder outside the root, and a name the file cannot store. None of them changes the shelf.
    shelf->NewBookAdd(volume + QStringLiteral("X"), book(in("A"), 0, 5, 0));
    add(book(root + QStringLiteral("X/A"), 0, 5, 0));
    add(book(base + QStringLiteral("/Else"), 0, 5, 0));
    add(book(in("\U0001F600"), 0, 5, 0)); // a path the shelf file cannot hold
    EXPECT_EQ(shelf->BookN(), 0);
    EXPECT_FALSE(shelf->ShelfChanged());
    add(book(root, 0, 5, 0)); // the root itself belongs
    // The root matches with case ignored, so the upper-cased root's child is taken.
    add(book(root.toUpper() + QStringLiteral("/B"), 0, 5, 0));
    EXPECT_EQ(shelf->BookN(), 2);
}

TEST_F(BookUpdates, UpdatesMoveABookOnlyWhenItsKeyChanged)
{
    for (const char* n : {"A", "B", "C", "D"})
        add(book(in(n), 0, 10 - int(n[0] - 'A') * 2, 0)); // 10, 8, 6, 4
    ASSERT_EQ(order(), QStringList({"A", "B", "C", "D"}));
    shelf->UpdateSaveBookShelfInfo();
    ASSERT_FALSE(shelf->ShelfChanged());

    // Unchanged values (the folder's case aside) change nothing.
    add(book(in("c"), 0, 6, 0));
    EXPECT_FALSE(shelf->ShelfChanged());
    EXPECT_EQ(shelf->AlbFolder(2), in("C"));

    const struct
    {
        const char* folder;
        int picN;
        QStringList expected;
    } moves[] = {
        {"C", 9, {"A", "C", "B", "D"}},  // rose: towards the front
        {"A", 1, {"C", "B", "D", "A"}},  // fell below all: to the end
        {"B", 5, {"C", "B", "D", "A"}},  // fell but stays before D
        {"A", 10, {"A", "C", "B", "D"}}, // to the front
        {"D", 5, {"A", "C", "B", "D"}},  // equal to B: after it
    };
    for (const auto& m : moves) {
        // Each move places the book after any books with an equal count, as for new books.
        add(book(in(m.folder), 0, m.picN, 0));
        EXPECT_EQ(order(), m.expected) << m.folder << " " << m.picN;
    }
    EXPECT_EQ(shelf->PicN(0), 10);
    // A book keeps its file number wherever it moves.
    EXPECT_EQ(shelf->ThumbFileNo(0), 0);
}

// A book's thumbnail is copied again only when thumbChange is true. Without it, even a changed
// source file is left alone and the shelf is not marked changed.
TEST_F(BookUpdates, AnUpdateWithANewThumbnailRecopiesIt)
{
    const QString folder = makePictures(in("A"), 1);
    const QString thumb = folder + QStringLiteral("/sFolder/P1jpgs");
    writeFile(thumb + QStringLiteral("j.jpg"), "one");
    writeFile(folder + QStringLiteral("/sFolder/PicInfo3.afi"), "info");
    BookInfo a = book(folder, 0, 1, 0);
    a.ThumbnailFileName = thumb;
    add(a);
    const QString copy = BookFiles::thumbCopy(shelfFolder(0), 0, QStringLiteral(".jpg"));
    EXPECT_EQ(readFile(copy), QByteArray("one"));
    EXPECT_EQ(readFile(BookFiles::infoCopy(shelfFolder(0), 0, 1)), QByteArray("info"));

    shelf->UpdateSaveBookShelfInfo();
    writeFile(thumb + QStringLiteral("j.jpg"), "two");
    add(a);
    EXPECT_FALSE(shelf->ShelfChanged());
    EXPECT_EQ(readFile(copy), QByteArray("one"));
    add(a, true);
    EXPECT_TRUE(shelf->ShelfChanged());
    EXPECT_EQ(readFile(copy), QByteArray("two"));
}

TEST_F(BookUpdates, AFullShelfDropsItsLastBookForAnEarlierOne)
{
    shelf->BookShelfClose();
    BookShelfFile::Content full;
    full.header.BookShelfName = QStringLiteral("本棚");
    full.header.BookShelfRootFolder = root;
    full.header.BookN = kBookMax;
    full.header.BookOrder = QStringLiteral("AlbPicN");
    full.header.BookShelVolumeName = volume;
    full.books.resize(kBookMax);
    for (int i = 0; i < kBookMax; ++i) {
        // Picture counts fall as i rises and never go below 2, so the added book with 1 picture
        // ranks below every book. Integer division makes groups of equal counts.
        full.books[i] = book(in(QStringLiteral("F%1").arg(i)), 0, 2 + (kBookMax - i) / 4, 0);
        // File numbers are reversed, so the last book, the one that gets dropped, holds number 0.
        full.books[i].ThumbFileNo = int16_t(kBookMax - 1 - i);
        full.books[i].PicInfoNo = 1;
    }
    ASSERT_TRUE(BookShelfFile::save(shelfFile(0), full));
    shelf = newShelf();
    shelf->BookShelfOpen(0);
    ASSERT_EQ(shelf->BookN(), kBookMax);

    // A full shelf refuses a book that would sort last. With no free file number, FreeBookFileNo
    // returns -1.
    add(book(in("Last"), 0, 1, 0));
    EXPECT_EQ(shelf->BookN(), kBookMax);
    EXPECT_FALSE(shelf->ShelfChanged());
    EXPECT_EQ(shelf->FreeBookFileNo(), -1);

    // Big outranks all books, so it enters at the front, the last book F(kBookMax-1) goes, and
    // F(kBookMax-2) becomes last.
    add(book(in("Big"), 0, 30000, 0));
    EXPECT_EQ(shelf->BookN(), kBookMax);
    EXPECT_EQ(shelf->AlbFolder(0), in("Big"));
    EXPECT_EQ(shelf->AlbFolder(kBookMax - 1), in(QStringLiteral("F%1").arg(kBookMax - 2)));
    // The dropped book's file number went to the new book.
    EXPECT_EQ(shelf->ThumbFileNo(0), 0);
}

TEST_F(BookUpdates, DeletingBooksAndTheirInformation)
{
    for (const char* n : {"A", "B", "C"}) {
        const QString folder = makePictures(in(n), 1);
        writeFile(folder + QStringLiteral("/sFolder/P1jpgsj.jpg"), "t");
        writeFile(folder + QStringLiteral("/sFolder/PicInfo.afi"), "old info"); // information number 5
        // Picture counts are 3, 2 and 1, so the books stay in order A, B, C.
        BookInfo b = book(folder, 0, 3 - int(n[0] - 'A'), 0);
        b.ThumbnailFileName = folder + QStringLiteral("/sFolder/P1jpgs");
        add(b);
    }
    const QString folder = shelfFolder(0);
    ASSERT_TRUE(exists(BookFiles::infoCopy(folder, 0, 5)));
    ASSERT_TRUE(exists(folder + QStringLiteral("/PicInfo-000001.afi")));
    writeFile(BookFiles::thumbCopy(folder, 0, QStringLiteral(".bmp")), "bmp");

    // Indexes at or beyond BookN, or below 0, delete nothing.
    shelf->BookDelete(shelf->BookN());
    shelf->BookDelete(-1);
    EXPECT_EQ(shelf->BookN(), 3);

    // Deleting A removes its information copy and its .bmp thumbnail copy, but the .jpg thumbnail
    // copy with the same number stays.
    shelf->BookDelete(0);
    EXPECT_TRUE(shelf->ErrorMsg().isEmpty());
    EXPECT_EQ(order(), QStringList({"B", "C"}));
    EXPECT_FALSE(exists(BookFiles::infoCopy(folder, 0, 5)));
    EXPECT_FALSE(exists(BookFiles::thumbCopy(folder, 0, QStringLiteral(".bmp"))));
    EXPECT_TRUE(exists(BookFiles::thumbCopy(folder, 0, QStringLiteral(".jpg"))));
    // Asking for an index beyond the books gives a book with an empty folder.
    EXPECT_EQ(shelf->Book(2).AlbFolder, QString());

    // With pictures the book stays as a plain folder; without, it goes (files kept).
    shelf->BookInfoDelete(0);
    EXPECT_EQ(shelf->BookN(), 2);
    EXPECT_EQ(shelf->PicInfoNo(0), kPlainFolderInfoNo);
    EXPECT_EQ(shelf->ThumbW(0), 1);
    EXPECT_FALSE(shelf->ThumbnailFileName(0).isEmpty());
    EXPECT_FALSE(exists(BookFiles::infoCopy(folder, 1, 5)));
    EXPECT_TRUE(exists(BookFiles::thumbCopy(folder, 1, QStringLiteral(".jpg"))));
    shelf->setPicN(1, 0);
    // With no pictures the book leaves the shelf, while its information copy, number 2, stays on
    // disk.
    shelf->BookInfoDelete(1);
    EXPECT_EQ(order(), QStringList({"B"}));
    EXPECT_TRUE(exists(BookFiles::infoCopy(folder, 2, 5)));
}

TEST_F(BookUpdates, ReorderingStoresTheOrderAndMarksTheShelf)
{
    add(book(in("b"), 10, 1, 0));
    add(book(in("A"), 20, 2, 0));
    shelf->UpdateSaveBookShelfInfo();
    // Reordering by folder ignores case, so "A" comes before "b". The new order is stored and the
    // shelf is marked changed.
    shelf->BookReOrder(QStringLiteral("AlbFolder"));
    EXPECT_EQ(order(), QStringList({"A", "b"}));
    EXPECT_EQ(shelf->BookOrder(), QStringLiteral("AlbFolder"));
    EXPECT_TRUE(shelf->ShelfChanged());
    shelf->BookShelfClose();
    EXPECT_FALSE(shelf->BookShelfOpened());
    auto again = newShelf();
    // Reopening with "AlbDate" takes that order, so A, the newer book, comes first.
    again->BookShelfOpen(0, QString(), QString(), QStringLiteral("AlbDate"), false, -1);
    EXPECT_EQ(again->BookOrder(), QStringLiteral("AlbDate"));
    EXPECT_EQ(again->AlbFolder(0), in("A"));
}

} // namespace
} // namespace zv::test
