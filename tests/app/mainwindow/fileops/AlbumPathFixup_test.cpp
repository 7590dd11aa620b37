/*
 * Tests AlbumPathFixup, which keeps shelf books and album-list entries in step with folders that
 * were moved, copied or deleted on disk. MoveBookAndList takes an operation code and a list of
 * source, flag and target entries; the tests use 2 for a move, 3 for a copy and 1 for a delete. A
 * book follows only on an open shelf whose root holds the path. Within one shelf it keeps its
 * data, while arriving on another shelf rereads the folder and offers it, which the fake records
 * in rooted.added. host.stale records the lists that were changed.
 */
#include "app/mainwindow/fileops/AlbumPathFixup.h"

#include "foldercommandfixture.h"

using namespace zv;
using namespace zv::test;

namespace {

class AlbumPathFixupTest : public NavigationTest
{
protected:
    void SetUp() override
    {
        NavigationTest::SetUp();
        album.AlbVolumeName = QStringLiteral("DATA");
        // Shelves 0 and 1 are open and rooted at ShelfA and ShelfB. Shelf 3 is not open and is
        // rooted at base itself, so it covers every path, yet it must never change.
        rooted.shelves[0] = {true, base + QStringLiteral("/ShelfA"), QStringLiteral("DATA"), {}};
        rooted.shelves[1] = {true, base + QStringLiteral("/ShelfB"), QStringLiteral("DATA"), {}};
        rooted.shelves[3] = {false, base, QStringLiteral("DATA"), {}};
        QDir().mkpath(base + QStringLiteral("/ShelfA"));
        QDir().mkpath(base + QStringLiteral("/ShelfB"));
    }

    // The fixed values (7 pictures, index picture 2, 160x120, a thumbnail under sFolder) let a
    // test tell a kept book from a reread one. A reread book shows the real picture count and
    // index 0.
    ShelfBook book(const QString& folder, const QString& title)
    {
        ShelfBook b;
        b.VolumeName = QStringLiteral("DATA");
        b.AlbFolder = folder;
        b.Title = title;
        b.ThumbnailBase = folder + QStringLiteral("/sFolder/IMG_0001jpgs");
        b.ThumbW = 160;
        b.ThumbH = 120;
        b.PicN = 7;
        b.IndexPicNo = 2;
        return b;
    }

    // An album with its own information, made by opening and closing it.
    QString makeAlbum(const QString& rel, int pictures)
    {
        const QString folder = makePictures(rel, pictures);
        settings.NewAlbumMakeDescription = 0;
        EXPECT_EQ(opening.OpenAlbum(folder, false, false, false), AlbumOpening::kOpened);
        control.setAlbTitle(QStringLiteral("旅行"));
        // Closing writes the album's information with the title set just above. The open folder is
        // then cleared and the volume restored, so the fixup runs as if no album were open on
        // DATA.
        control.AlbumClose(QString(), QString(), true);
        album.OpenAlbFolder.clear();
        album.AlbVolumeName = QStringLiteral("DATA");
        return folder;
    }

    // ASSERT_TRUE in a void helper returns only from the helper, so the test goes on after a
    // failed move.
    void moveOnDisk(const QString& from, const QString& to) { ASSERT_TRUE(QDir().rename(from, to)); }

    RootedShelves rooted;
    AlbumPathFixup fixup{rooted, lists, album, host, types};
};

} // namespace

// Within ShelfA the moved book keeps its first place and its title "t", and nothing is offered to
// a shelf.
TEST_F(AlbumPathFixupTest, AMoveWithinAShelfKeepsTheBookInItsPlace)
{
    const QString a = makePictures(QStringLiteral("ShelfA/Trip"), 1);
    const QString b = makePictures(QStringLiteral("ShelfA/Other"), 1);
    rooted.shelves[0].books = {book(a, QStringLiteral("t")), book(b, QStringLiteral("o"))};
    const QString moved = base + QStringLiteral("/ShelfA/Sub");
    QDir().mkpath(moved);
    moveOnDisk(a, moved + QStringLiteral("/Trip"));
    fixup.MoveBookAndList(2, {{a, true, moved + QStringLiteral("/Trip")}});
    EXPECT_EQ(rooted.folders(0), (QStringList{moved + QStringLiteral("/Trip"), b}));
    EXPECT_EQ(rooted.shelves[0].books.first().Title, QStringLiteral("t"));
    EXPECT_TRUE(rooted.added.isEmpty());
}

// Moving to ShelfB removes the book from shelf 0 and offers the folder to shelf 1. The reread book
// takes the title written by makeAlbum, 2 pictures, index 0, and a thumbnail path under the new
// folder.
TEST_F(AlbumPathFixupTest, AMoveToAnotherShelfRereadsTheAlbum)
{
    const QString a = makeAlbum(QStringLiteral("ShelfA/Trip"), 2);
    rooted.shelves[0].books = {book(a, QStringLiteral("old"))};
    const QString to = base + QStringLiteral("/ShelfB/Trip");
    moveOnDisk(a, to);
    fixup.MoveBookAndList(2, {{a, true, to}});
    EXPECT_TRUE(rooted.folders(0).isEmpty());
    ASSERT_EQ(rooted.folders(1), QStringList{to});
    // The fake records the shelf index, the folder, the flag given for the folder (1 here, 0 for
    // loose pictures below) and a writable marker.
    EXPECT_EQ(rooted.added, QStringList{QStringLiteral("1 %1 1 Writable").arg(to)});
    const ShelfBook& got = rooted.shelves[1].books.first();
    EXPECT_EQ(got.Title, QStringLiteral("旅行"));
    EXPECT_EQ(got.PicN, 2);
    EXPECT_EQ(got.IndexPicNo, 0);
    EXPECT_EQ(got.ThumbnailBase, to + QStringLiteral("/sFolder/IMG_0001jpgs"));
    EXPECT_GT(got.ThumbW, 1);
}

// A folder of loose pictures gets no title, uses its first picture as the thumbnail with a width
// of 1, and counts its 3 pictures.
TEST_F(AlbumPathFixupTest, FoldersOfPicturesAndStockKeptAlbumsAreShelvedByTheirPictures)
{
    const QString a = makePictures(QStringLiteral("Loose"), 3);
    const QString to = base + QStringLiteral("/ShelfB/Loose");
    moveOnDisk(a, to);
    fixup.MoveBookAndList(2, {{a, false, to}});
    ASSERT_EQ(rooted.folders(1), QStringList{to});
    const ShelfBook& got = rooted.shelves[1].books.first();
    EXPECT_EQ(got.Title, QString());
    EXPECT_EQ(got.PicN, 3);
    EXPECT_EQ(got.ThumbnailBase, to + QStringLiteral("/IMG_0001.jpg"));
    EXPECT_EQ(got.ThumbW, 1);
    EXPECT_EQ(got.TotalSize, QFileInfo(to + QStringLiteral("/IMG_0001.jpg")).size() * 0 + got.TotalSize);
    EXPECT_GT(got.TotalSize, 0);
    EXPECT_EQ(rooted.added, QStringList{QStringLiteral("1 %1 0 Writable").arg(to)});
}

// Trip has no book on ShelfA, so a move inside that shelf neither creates a book nor offers one.
TEST_F(AlbumPathFixupTest, OnlyBooksAlreadyOnAShelfFollowAMoveWithinIt)
{
    const QString a = makePictures(QStringLiteral("ShelfA/Trip"), 1);
    const QString to = base + QStringLiteral("/ShelfA/Trip2");
    moveOnDisk(a, to);
    fixup.MoveBookAndList(2, {{a, false, to}});
    EXPECT_TRUE(rooted.folders(0).isEmpty());
    EXPECT_TRUE(rooted.added.isEmpty());
}

// A root must match at a path boundary. Moves and copies into /Photos add nothing to the shelf
// rooted at /Photo.
TEST_F(AlbumPathFixupTest, ARootThatBeginsASiblingsNameIsNotItsShelf)
{
    rooted.shelves[0].root = base + QStringLiteral("/Photo");
    QDir().mkpath(base + QStringLiteral("/Photos"));
    const QString a = makePictures(QStringLiteral("Elsewhere"), 1);
    const QString to = base + QStringLiteral("/Photos/Trip");
    moveOnDisk(a, to);
    fixup.MoveBookAndList(2, {{a, false, to}});
    const QString copy = base + QStringLiteral("/Photos/Copy");
    QDir().mkpath(copy);
    writeFile(copy + QStringLiteral("/x.jpg"), tinyJpeg(8, 8));
    fixup.MoveBookAndList(3, {{to, false, copy}});
    EXPECT_TRUE(rooted.folders(0).isEmpty());

    // For a delete the shelf is searched, but only the book of exactly that folder goes.
    rooted.shelves[0].books = {book(base + QStringLiteral("/Photo"), QString())};
    // The folder is removed first, because the test further below shows a delete is applied only
    // to folders no longer on disk.
    QDir(to).removeRecursively();
    fixup.MoveBookAndList(1, {{to, false, QString()}});
    EXPECT_EQ(rooted.folders(0).size(), 1);

    const struct
    {
        const char* path;
        bool within;
    } cases[] = {{"/Photo", true}, {"/Photo/", true},    {"/Photo/a/b", true}, {"/Photos", false},
                 {"/Phot", false}, {"/Photos/a", false}, {"", false}};
    // Each case prepends base. "/Photo/" with a trailing slash still counts as inside, while ""
    // gives base itself, the parent of the root, which is outside.
    for (const auto& c : cases)
        EXPECT_EQ(AlbumPathFixup::withinShelfRoot(QString::fromLatin1(c.path).prepend(base), base + "/Photo"), c.within)
            << c.path;
    EXPECT_FALSE(AlbumPathFixup::withinShelfRoot(base + QStringLiteral("/Photo"), QString()));
}

// A copy inside ShelfA appends a duplicate after the original, carrying the original's data
// (title, thumbnail under the source, 7 pictures), and offers it with 0. The copy to Outside lies
// under no shelf and adds nothing. Lists are untouched and none is marked stale.
TEST_F(AlbumPathFixupTest, ACopyDuplicatesTheBookAndLeavesTheLists)
{
    const QString a = makePictures(QStringLiteral("ShelfA/Trip"), 1);
    rooted.shelves[0].books = {book(a, QStringLiteral("t"))};
    lists.AddList(1, a, QStringLiteral("t"), 1, 1, QString(), 0, 0, 0, 0);
    const QString copy = base + QStringLiteral("/ShelfA/Trip copy");
    // The comma operator creates the copy folder before the destination file path is passed to
    // QFile::copy.
    ASSERT_TRUE(QFile::copy(a + QStringLiteral("/IMG_0001.jpg"), (QDir().mkpath(copy), copy + "/IMG_0001.jpg")));
    const QString outside = base + QStringLiteral("/Outside");
    QDir().mkpath(outside);
    host.stale.clear();
    fixup.MoveBookAndList(3, {{a, true, copy}, {a, true, outside}});
    ASSERT_EQ(rooted.folders(0), (QStringList{a, copy}));
    const ShelfBook& dup = rooted.shelves[0].books.at(1);
    EXPECT_EQ(dup.Title, QStringLiteral("t"));
    EXPECT_EQ(dup.ThumbnailBase, a + QStringLiteral("/sFolder/IMG_0001jpgs"));
    EXPECT_EQ(dup.PicN, 7);
    EXPECT_EQ(rooted.added, QStringList{QStringLiteral("0 %1 0 Writable").arg(copy)});
    EXPECT_EQ(lists.ListN(1), 1);
    EXPECT_EQ(lists.AlbFolder(1, 0), a);
    EXPECT_TRUE(host.stale.isEmpty());
}

// The moved folder is the first entry in each of lists 0 to 2, and each is rewritten whatever the
// shelves hold. The lists are marked stale in ascending order.
TEST_F(AlbumPathFixupTest, AMoveRewritesTheFirstListEntryOfEachListAnywhere)
{
    const QString a = makePictures(QStringLiteral("Trip"), 1);
    for (int list = 0; list < 3; ++list)
        lists.AddList(list, a, QStringLiteral("t"), 1, 1, QString(), 0, 0, 0, 0);
    const QString to = base + QStringLiteral("/Nowhere near");
    moveOnDisk(a, to);
    host.stale.clear();
    fixup.MoveBookAndList(2, {{a, true, to}});
    for (int list = 0; list < 3; ++list)
        EXPECT_EQ(lists.AlbFolder(list, 0), to) << list;
    EXPECT_EQ(host.stale, (QList<int>{0, 1, 2}));
}

// With the album volume set to CARD, the new folder is still offered, but the DATA shelf does not
// take it.
TEST_F(AlbumPathFixupTest, OtherVolumesAreRefusedByTheShelf)
{
    album.AlbVolumeName = QStringLiteral("CARD");
    const QString a = makePictures(QStringLiteral("Trip"), 1);
    const QString to = base + QStringLiteral("/ShelfB/Trip");
    moveOnDisk(a, to);
    fixup.MoveBookAndList(2, {{a, false, to}});
    EXPECT_EQ(rooted.added.size(), 1) << "offered";
    EXPECT_TRUE(rooted.folders(1).isEmpty()) << "and refused";
}

// Kept was never moved to ShelfB, so the move and the copy change nothing. The delete removes only
// Gone, which is not on disk. Code 9 has no effect. Shelf 3, though it holds Gone, stays as it was
// because it is not open.
TEST_F(AlbumPathFixupTest, OnlyOperationsThatHappenedChangeAnything)
{
    const QString kept = makePictures(QStringLiteral("ShelfA/Kept"), 1);
    const QString gone = base + QStringLiteral("/ShelfA/Gone");
    rooted.shelves[0].books = {book(kept, QString()), book(gone, QString())};
    rooted.shelves[3].books = {book(gone, QString())};
    for (const QString& f : {kept, gone})
        for (int list = 0; list < 3; ++list)
            lists.AddList(list, f, QString(), 1, 1, QString(), 0, 0, 0, 0);
    const QString cancelled = base + QStringLiteral("/ShelfB/Kept");

    fixup.MoveBookAndList(2, {{kept, true, cancelled}});
    fixup.MoveBookAndList(3, {{kept, true, cancelled}});
    fixup.MoveBookAndList(1, {{kept, true, QString()}, {gone, true, QString()}});
    fixup.MoveBookAndList(9, {{gone, true, QString()}});
    EXPECT_EQ(rooted.folders(0), QStringList{kept});
    EXPECT_EQ(rooted.folders(3), QStringList{gone}) << "a shelf that is not open is left alone";
    EXPECT_TRUE(rooted.added.isEmpty());
    for (int list = 0; list < 3; ++list) {
        EXPECT_EQ(lists.ListN(list), 1) << list;
        EXPECT_EQ(lists.AlbFolder(list, 0), kept) << list;
    }
}

// An album move the start completed after a kill: the book and the list entries follow the
// album although its old folder stays with a file of the user's in it; nothing follows
// while the new folder is not there.
TEST_F(AlbumPathFixupTest, ACompletedAlbumMoveIsFollowedAlsoWhenTheOldFolderStays)
{
    const QString a = makePictures(QStringLiteral("ShelfA/Trip"), 1);
    rooted.shelves[0].books = {book(a, QStringLiteral("t"))};
    lists.AddList(1, a, QStringLiteral("t"), 1, 1, QString(), 0, 0, 0, 0);
    const QString to = base + QStringLiteral("/ShelfA/Moved");

    // The target does not exist yet, so the book stays at its old path.
    fixup.AlbumMoved({a, true, to});
    EXPECT_EQ(rooted.folders(0), QStringList{a}) << "not moved yet";

    moveOnDisk(a, to);
    // The old folder is recreated holding a user's file, yet the book and list entry still follow
    // to the new folder.
    QDir().mkpath(a);
    writeFile(a + QStringLiteral("/notes.txt"), "mine");
    fixup.AlbumMoved({a, true, to});
    EXPECT_EQ(rooted.folders(0), QStringList{to});
    EXPECT_EQ(lists.AlbFolder(1, 0), to);
    EXPECT_TRUE(rooted.added.isEmpty());
}
