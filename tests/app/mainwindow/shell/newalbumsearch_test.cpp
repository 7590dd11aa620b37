/*
 * Tests NewAlbumSearch against a fake bookshelf built over a real temporary folder tree. SetUp
 * creates four album folders under Photos and gives the shelf one book, 2026/spring. The search()
 * helper puts the fake shelf in the first of five shelf slots and passes a folder-kind callback
 * and a drive-type callback. The tests then read which folders were offered, which became books
 * and which reorders were asked for.
 */
#include "app/mainwindow/shell/newalbumsearch.h"

#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace zv;

namespace {

// A bookshelf that records what it is offered.
struct FakeShelf : BookShelfAccess
{
    QString root;
    QStringList books;
    QStringList offered;
    QStringList reorders;

    void BookShelfOpen(int, const QString&, const QString&, const QString&, bool, int) override {}
    bool BookShelfOpened() const override { return true; }
    void BookShelfClose() override {}
    QString BookShelfRootFolder() const override { return root; }
    QString BookOrder() const override { return QStringLiteral("AlbDate"); }
    QString AlbFolder(int bookNo) const override { return books.value(bookNo); }
    // Every folder is logged before it is judged, so duplicate offers stay countable. The folder
    // is refused if it is already a book (ignoring case) or is not strictly below the root; the
    // root itself fails the prefix test.
    bool NewPicFolderAdd(const QString& folder) override
    {
        offered.append(folder);
        if (books.contains(folder, Qt::CaseInsensitive) || !folder.startsWith(root + QLatin1Char('/')))
            return false;
        books.append(folder);
        return true;
    }
    void BookReOrder(const QString& order) override { reorders.append(order); }
    // The books themselves are not looked at here.
    int BookN() const override { return 0; }
    void NewBookAdd(const ShelfBook&, bool, const QString&) override {}
    void BookDelete(int) override {}
    void BookInfoDelete(int) override {}
    void UpdateSaveBookShelfInfo(bool) override {}
    double PercentDone() const override { return 0; }
    void setAlbFolder(int, const QString&) override {}
    ShelfBook BookValues(int) const override { return {}; }
    bool RenewalBookShelfInfo(const QString&) override { return false; }
    bool DeleteBookShelf() override { return true; }
};

class NewAlbumSearchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = test::tempDir() + QStringLiteral("/Photos");
        // Three albums share the parent 2025, so one search of that parent should find all three.
        for (const char* f : {"2025/trip", "2025/new", "2025/empty", "2026/spring"})
            QDir().mkpath(root + QLatin1Char('/') + QLatin1String(f));
        shelf.root = root;
        shelf.books = {root + QStringLiteral("/2026/spring")};
    }
    // With the defaults, one shelf and drive type 2, the search goes ahead; the tests pass 0
    // shelves or drive type 1 to block it.
    NewAlbumSearch search(int shelves = 1, int driveType = 2)
    {
        return NewAlbumSearch(
            {&shelf, nullptr, nullptr, nullptr, nullptr}, shelves,
            [this](const QString& f) { return f.endsWith(QLatin1String("empty")) ? 0 : kind; },
            [driveType](const QString&) { return driveType; });
    }

    QString root;
    FakeShelf shelf;
    int kind = 2;
};

} // namespace

TEST_F(NewAlbumSearchTest, FoldersBesideTheFirstRecentAlbumBecomeBooksOnce)
{
    NewAlbumSearch s = search();
    s.addListFirstAlbum(QString());
    s.addListFirstAlbum(root + QStringLiteral("/2025/trip"));
    s.addListFirstAlbum(root + QStringLiteral("/2025/new")); // same parent: searched once
    s.run();
    EXPECT_TRUE(shelf.books.contains(root + QStringLiteral("/2025/new")));
    EXPECT_TRUE(shelf.books.contains(root + QStringLiteral("/2025/trip")));
    EXPECT_FALSE(shelf.books.contains(root + QStringLiteral("/2025/empty")));
    // trip and new share a parent, so new must be offered exactly once, not once per album that
    // points to 2025.
    EXPECT_EQ(shelf.offered.count(root + QStringLiteral("/2025/new")), 1);
    EXPECT_GE(shelf.reorders.size(), 1);
}

TEST_F(NewAlbumSearchTest, TheShelfPartSearchesAroundItsFirstBook)
{
    NewAlbumSearch s = search();
    s.run();
    // The first book's parent (2026) lies below the root: its parent, the root, is searched.
    EXPECT_TRUE(shelf.books.contains(root + QStringLiteral("/2025/trip")));
    // The shelf-only run asks for exactly one reorder, using the shelf's own order, AlbDate.
    EXPECT_EQ(shelf.reorders, QStringList{QStringLiteral("AlbDate")});
}

TEST_F(NewAlbumSearchTest, NothingHappensWithoutShelvesOffFixedDisksOrAtTheRoot)
{
    {
        NewAlbumSearch s = search(0);
        s.addListFirstAlbum(root + QStringLiteral("/2025/trip"));
        s.run();
    }
    {
        NewAlbumSearch s = search(1, 1); // a removable drive
        s.addListFirstAlbum(root + QStringLiteral("/2025/trip"));
        s.run();
    }
    // Neither run offered a folder: the first had no shelves and the second ran on drive type 1.
    EXPECT_TRUE(shelf.offered.isEmpty());
    // A first album directly in the root: its parent is the root itself, not below it.
    shelf.books = {root};
    NewAlbumSearch s = search();
    s.addListFirstAlbum(root + QStringLiteral("/album"));
    s.run();
    EXPECT_TRUE(shelf.offered.isEmpty());
}
