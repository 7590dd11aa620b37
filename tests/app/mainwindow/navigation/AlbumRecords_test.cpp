/*
 * Tests for AlbumRecords, which records the open album into shelves and lists, removes or deletes
 * those records, and saves them periodically. RecordingShelves replaces the shelf store with fixed
 * arrays so each test can see what was added, deleted or saved. Albums are opened through the
 * fixture's opening, and then rec is called directly; both share the fixture's control, album,
 * lists and host.
 */
#include "navigationfixture.h"

using namespace zv;
using namespace zv::test;

namespace {

// Shelves whose slots 0 and 2 hold a shelf file: slot 0 is opened by the first update.
class RecordingShelves : public AlbumShelves
{
public:
    // opened[] tells which slots count as open, and only BookShelfOpen or a test sets it.
    bool BookShelfOpened(int slot) override { return opened[slot]; }
    void BookShelfOpen(int slot, const QString&, const QString&, const QString&, bool, int) override
    {
        // Whatever slot is asked for, only slots 0 and 2 become open, so an update adds entries to
        // exactly those two.
        opened[slot] = slot == 0 || slot == 2;
    }
    int BookN(int slot) override { return int(books[slot].size()); }
    QString AlbFolder(int slot, int bookNo) override { return books[slot].value(bookNo); }
    void NewBookAdd(int slot, const ShelfBook& book, bool thumbChange, const QString& openMode) override
    {
        // Each addition is logged as "slot folder PicN thumbChange mode", with the bool printed as
        // a number.
        added.append(QStringLiteral("%1 %2 %3 %4 %5")
                         .arg(slot)
                         .arg(book.AlbFolder)
                         .arg(book.PicN)
                         .arg(thumbChange)
                         .arg(openMode));
    }
    void BookDelete(int slot, int bookNo) override { books[slot].removeAt(bookNo); }
    // Records the folder but keeps the entry, so the test sees which book's information was
    // deleted.
    void BookInfoDelete(int slot, int bookNo) override { infoDeleted.append(books[slot].value(bookNo)); }
    void UpdateSaveBookShelfInfo(int slot, bool) override { saved.append(slot); }
    double PercentDone(int) override { return 0.425; }
    QString BookShelfRootFolder(int) override { return {}; }
    void setAlbFolder(int, int, const QString&) override {}
    ShelfBook Book(int, int) override { return {}; }

    std::array<bool, 5> opened{};
    std::array<QStringList, 5> books;
    QStringList added;
    QStringList infoDeleted;
    QList<int> saved;
};

class AlbumRecordsTest : public NavigationTest
{
protected:
    RecordingShelves recShelves;
    // Uses the same control, album, lists and host as the fixture's opening, but writes to
    // recShelves.
    AlbumRecords rec{control, album, lists, recShelves, host};
};

} // namespace

TEST_F(AlbumRecordsTest, TheOpenAlbumGoesToOpenedShelvesAndTheLists)
{
    // With no album open, an update adds nothing anywhere.
    rec.UpdateAlbumRecords(true, false);
    EXPECT_TRUE(recShelves.added.isEmpty());
    EXPECT_EQ(lists.ListN(1), 0);

    settings.NewAlbumMakeDescription = 0;
    const QString trip = makePictures(QStringLiteral("Trip"), 2);
    ASSERT_EQ(opening.OpenAlbum(trip, false, false, false), AlbumOpening::kOpened);
    lists.AddList(0, base + QStringLiteral("/Other"), QString(), 1, 1, QString(), 0, 0, 0, 0);
    host.stale.clear();
    rec.UpdateAlbumRecords(false, false);
    // Both open slots receive the album with its two pictures in Writable mode.
    EXPECT_EQ(recShelves.added, (QStringList{QStringLiteral("0 %1 2 0 Writable").arg(trip),
                                             QStringLiteral("2 %1 2 0 Writable").arg(trip)}));
    EXPECT_EQ(lists.ListN(0), 1); // not a favourite: not added
    // Every one of lists 0 to 2 is marked stale, even list 0, which gained nothing.
    EXPECT_EQ(host.stale, (QList<int>{0, 1, 2}));
    // The base is the first picture's name with the dot removed plus "s"; the file on disk adds
    // "j.jpg", as the removal below shows.
    EXPECT_EQ(rec.indexThumbnailBase(), trip + QStringLiteral("/sFolder/IMG_0001jpgs"));

    // Without any thumbnail file the base is empty and the list copies go.
    QFile::remove(trip + QStringLiteral("/sFolder/IMG_0001jpgsj.jpg"));
    rec.UpdateAlbumRecords(true, true);
    EXPECT_EQ(rec.indexThumbnailBase(), QString());
    EXPECT_EQ(lists.ThumbnailFileName(1, 0), QString());
    EXPECT_FALSE(exists(lists.listThumbPath(1, 0) + QStringLiteral(".jpg")));
}

// Only the first matching entry in each list and shelf goes. Shelf 0 holding [Other, Gone, Gone]
// becomes [Other, Gone], list 0 keeps Other at index 0, and list 2 empties.
TEST_F(AlbumRecordsTest, RemovalTakesTheFirstEntryOfEachListAndShelf)
{
    const QString gone = base + QStringLiteral("/Gone");
    const QString other = base + QStringLiteral("/Other");
    lists.AddList(0, gone, QString(), 1, 1, QString(), 0, 0, 0, 0);
    lists.AddList(0, other, QString(), 1, 1, QString(), 0, 0, 0, 0);
    lists.AddList(2, gone, QString(), 1, 1, QString(), 0, 0, 0, 0);
    recShelves.books[0] = QStringList{other, gone, gone};
    rec.RemoveAlbumFromRecords(gone);
    EXPECT_EQ(recShelves.books[0], (QStringList{other, gone}));
    EXPECT_EQ(lists.ListN(0), 1);
    EXPECT_EQ(lists.AlbFolder(0, 0), other);
    EXPECT_EQ(lists.ListN(2), 0);
}

TEST_F(AlbumRecordsTest, InformationDeletionWaitsForTheAlbumToBeClosed)
{
    settings.NewAlbumMakeDescription = 0;
    const QString trip = makePictures(QStringLiteral("Trip"), 1);
    ASSERT_EQ(opening.OpenAlbum(trip, false, false, false), AlbumOpening::kOpened);
    recShelves.opened[0] = true;
    recShelves.books[0] = QStringList{trip};
    // While the album is open, the deletion is held back: no shelf information is deleted and list
    // 1 keeps its entry.
    rec.DeleteAlbumInfoFromRecords(trip);
    EXPECT_TRUE(recShelves.infoDeleted.isEmpty());
    EXPECT_EQ(lists.ListN(1), 1);

    commands.mnuFileClose_Click();
    // Once it is closed, the same call deletes the shelf information and clears lists 1 and 2.
    rec.DeleteAlbumInfoFromRecords(trip);
    EXPECT_EQ(recShelves.infoDeleted, QStringList{trip});
    EXPECT_EQ(lists.ListN(1), 0);
    EXPECT_EQ(lists.ListN(2), 0);
}

TEST_F(AlbumRecordsTest, PeriodicSaveWritesChangedListsAndOpenedShelves)
{
    recShelves.opened[3] = true;
    lists.AddList(1, base + QStringLiteral("/A"), QString(), 1, 1, QString(), 0, 0, 0, 0);
    // Saves only the shelves marked open (slot 3 here), writes the list file and clears the
    // changed flag.
    rec.Timer10_Timer();
    EXPECT_EQ(recShelves.saved, QList<int>{3});
    EXPECT_TRUE(exists(lists.listFile()));
    EXPECT_FALSE(lists.changed());
    rec.Timer11_Timer(7); // no shelf shown yet: nothing, no failure
}
