// The shelves as the main window reaches them: the factory's objects behind
// BookShelfAccess, and navigation's view of the five slots over them.

#include "app/mainwindow/navigation/ShelfObjects.h"
#include "shelffixture.h"

#include <array>

namespace zv::test {
namespace {

class ShelfAccess : public ShelfTest
{
};

TEST_F(ShelfAccess, TheMainWindowsSlotsCarryAlbumsIntoOpenShelves)
{
    const BookShelfFactory factory = clsBookShelf::factory(places());
    // Each slot gets its own object from the factory; the array owns them, so they outlive the
    // calls through ShelfObjects, whose lambda only lends raw pointers.
    std::array<std::unique_ptr<BookShelfAccess>, 5> objects;
    for (int slot = 0; slot < 5; ++slot)
        objects[size_t(slot)] = factory(slot);
    // Slot 4 yields no object, so every call through ShelfObjects for that slot must act as on a
    // shelf that is not open.
    ShelfObjects shelves([&](int slot) { return slot == 4 ? nullptr : objects[size_t(slot)].get(); });

    shelves.BookShelfOpen(1, QStringLiteral("本棚"), root, QStringLiteral("AlbFolder"), true, 0);
    ASSERT_TRUE(shelves.BookShelfOpened(1));
    EXPECT_FALSE(shelves.BookShelfOpened(0));
    EXPECT_FALSE(shelves.BookShelfOpened(4));
    EXPECT_TRUE(exists(shelfFile(1)));

    ShelfBook album;
    album.VolumeName = static_cast<clsBookShelf*>(objects[1].get())->BookShelVolumeName();
    album.AlbFolder = root + QStringLiteral("/Trip");
    album.Title = QStringLiteral("旅");
    album.PicN = 3;
    album.ThumbW = 40;
    album.ThumbH = 30;
    album.ExAlbInfo0 = QVariant(QStringLiteral("x"));
    // Offered to every slot, including the closed ones and the empty slot 4; only the opened slot
    // 1 takes it in.
    for (int slot = 0; slot < 5; ++slot)
        shelves.NewBookAdd(slot, album, false, QStringLiteral("Writable"));
    ASSERT_EQ(shelves.BookN(1), 1);
    EXPECT_EQ(shelves.BookN(0), 0);
    EXPECT_EQ(shelves.AlbFolder(1, 0), album.AlbFolder);
    const ShelfBook back = shelves.Book(1, 0);
    EXPECT_EQ(back.Title, album.Title);
    EXPECT_EQ(back.PicN, 3);
    EXPECT_EQ(back.ExAlbInfo0, album.ExAlbInfo0);
    EXPECT_EQ(shelves.BookShelfRootFolder(1), root);

    shelves.setAlbFolder(1, 0, root + QStringLiteral("/Moved"));
    EXPECT_EQ(shelves.AlbFolder(1, 0), root + QStringLiteral("/Moved"));
    shelves.UpdateSaveBookShelfInfo(1, false);
    // Saving through the slot leaves the shelf with no unsaved change.
    EXPECT_FALSE(static_cast<clsBookShelf*>(objects[1].get())->ShelfChanged());
    shelves.BookDelete(1, 0);
    EXPECT_EQ(shelves.BookN(1), 0);
    // Closed on the object itself rather than through the slot.
    objects[1]->BookShelfClose();

    // Opened from its file alone, as the main window opens its shelves at load.
    auto again = factory(1);
    // With no name, root or order, the shelf comes back from its saved file alone; no book
    // remains, so the file keeps the state after the deletion.
    again->BookShelfOpen(1, QString(), QString(), QString(), true, -1);
    EXPECT_TRUE(again->BookShelfOpened());
    EXPECT_EQ(again->BookN(), 0);
}

} // namespace
} // namespace zv::test
