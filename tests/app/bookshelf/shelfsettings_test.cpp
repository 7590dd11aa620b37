/*
 * Checks the shelf settings rules. CheckShelfRows refuses a list of rows with the message for its
 * first fault. AssignShelfSlots packs the filled rows upward and gives each a slot from 0 to 4,
 * keeping the slot of a shelf already in use. The whole-drive question is passed in as a
 * predicate, so the tests decide it without touching any disk.
 */
#include "app/bookshelf/shelfsettingsrules.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

// A row with the given name, root and order index; the fourth field is always 1.
ShelfSettingsRow row(const char* name, const char* root, int order = 0)
{
    return ShelfSettingsRow{QString::fromUtf8(name), QString::fromUtf8(root), order, 1};
}

} // namespace

TEST(ShelfSettings, RowsAreRefusedForTheFirstFaultInTheirOrder)
{
    // Only /mnt/disk counts as a whole drive. The row below gives /mnt/disk/ and is still refused,
    // so the trailing slash is gone when the predicate is asked.
    const auto whole = [](const QString& root) { return root == QStringLiteral("/mnt/disk"); };
    struct Case
    {
        QList<ShelfSettingsRow> rows;
        QString expected;
    };
    // Empty rows between filled ones are skipped, and trailing slashes are accepted. A name
    // without a root and a root without a name are both faults, reported with the one-based row
    // number. The duplicate case finds rows 3 and 1 the same although they differ in letter case
    // and a trailing slash. Row numbers count the empty row between them.
    const Case cases[] = {
        {{row("a", "/p/a/"), row("", ""), row("b", "/p/b")}, QString()},
        {{row("", ""), row("旅", "")}, QStringLiteral("2 番目のルートフォルダがありません。")},
        {{row("", "/p/a")}, QStringLiteral("1 番目の本棚名がありません。")},
        {{row("Disk", "/mnt/disk/")},
         QStringLiteral("固定ディスクの場合とネッワークの場合は、ドライブ全体を\r\n開くことはできませんので、フォルダ毎"
                        "に行ってください。")},
        {{row("Photos", "/p/Photos"), row("", ""), row("photos", "/p/photos/")},
         QStringLiteral("3 番目と、 1 番目の\r\nルートフォルダと配列順序が\r\n同じになっています。")},
        // One folder in two orders is allowed.
        {{row("Photos", "/p/Photos", 0), row("Photos", "/p/Photos", 2)}, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckShelfRows(c.rows, whole), c.expected) << c.expected.toStdString();
}

TEST(ShelfSettings, FilledRowsMoveUpAndGetFreeSlots)
{
    // Of five rows two are empty: the three filled rows move up to slots 0, 1 and 2, and the last
    // two slots get -1.
    const ShelfSettingsResult r =
        AssignShelfSlots({row("A", "/p/a/"), row("", ""), row("B", "/p/b", 1), row("", ""), row("C", "/p/c", 3)}, {});
    EXPECT_EQ(r.BookShelfN, 3);
    EXPECT_EQ(r.ShelfInstanceNos, (std::array<int, 5>{0, 1, 2, -1, -1}));
    // The root loses its trailing slash.
    EXPECT_EQ(r.ShelfRootFolders[0], QStringLiteral("/p/a"));
    // Order index 1 becomes AlbFolder and index 3 becomes AlbTotalSize.
    EXPECT_EQ(r.ShelfOrders[1], QStringLiteral("AlbFolder"));
    EXPECT_EQ(r.ShelfOrders[2], QStringLiteral("AlbTotalSize"));
    // Unused slots still hold an empty name and a title display of 1.
    EXPECT_EQ(r.ShelfNames[3], QString());
    EXPECT_EQ(r.ShelfTitleDisps[4], 1);
}

TEST(ShelfSettings, KeptShelvesKeepTheirSlots)
{
    // Old shelves: A in slot 3 and B in slot 1, each with its name, root and order.
    const QList<ShelfInUse> old = {{3, "A", "/p/a", "AlbDate"}, {1, "B", "/p/b", "AlbDate"}};
    struct Case
    {
        const char* what;
        QList<ShelfSettingsRow> rows;
        std::array<int, 5> expected;
    };
    // A row keeps an old slot when its name and root match, whatever its order, while a changed
    // name makes a new shelf. New shelves take the lowest free slots: with 3 and 1 kept, N gets 0,
    // and A2 gets 0 while B keeps 1.
    const Case cases[] = {
        {"swapped rows", {row("B", "/p/b"), row("A", "/p/a")}, {1, 3, -1, -1, -1}},
        {"only the order changed", {row("A", "/p/a", 2), row("B", "/p/b")}, {3, 1, -1, -1, -1}},
        {"a new shelf takes the lowest free slot",
         {row("A", "/p/a"), row("N", "/p/n"), row("B", "/p/b")},
         {3, 0, 1, -1, -1}},
        {"another name is a new shelf", {row("A2", "/p/a"), row("B", "/p/b")}, {0, 1, -1, -1, -1}},
        // Two orders of one old shelf: one keeps its slot, the other gets a free one.
        {"one folder in two new orders", {row("A", "/p/a", 1), row("A", "/p/a", 2)}, {3, 0, -1, -1, -1}},
        {"all rows empty", {row("", ""), row("", "")}, {-1, -1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        const ShelfSettingsResult r = AssignShelfSlots(c.rows, old);
        EXPECT_EQ(r.ShelfInstanceNos, c.expected) << c.what;
    }
}
