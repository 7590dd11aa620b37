/*
 * Tests StockMigration::MigrateOldStockEntry, which carries an album's entry from the older stock
 * table under CurrentUserFolder/TmpOpenStockFolder3 into the current stock root. It returns 0 when
 * an entry is carried over and -1 when none is. A carried entry leaves the older table together
 * with its stock folder, and the older root itself goes once it is empty. Each test writes the
 * older table with saveOld, plus one stock folder per row whose album title is that row's
 * FolderName.
 */
#include "control/stock/stockinfofile.h"
#include "control/stock/stockmigration.h"
#include "platform/drives/fakedriveservice.h"
#include "tests/control/stock/stocktestkit.h"

#include <gtest/gtest.h>

using namespace orvi;
using namespace orvi::test;

namespace {

struct MigrationTest : ::testing::Test
{
    zv::ScopedFakeDrives drives;
    StockKit kit;
    QString oldRoot;

    // The older root sits beside the current stock root under the same user folder.
    MigrationTest() { oldRoot = kit.state.CurrentUserFolder + QStringLiteral("/TmpOpenStockFolder3"); }

    void oldTable(const QList<StockInfoFile::OldEntry>& rows)
    {
        StockInfoFile::OldTable table;
        table.capacity = 3000;
        table.count = int16_t(rows.size());
        table.rows = rows;
        table.total = QVariant::fromValue<int32_t>(0);
        QDir().mkpath(oldRoot);
        ASSERT_TRUE(StockInfoFile::saveOld(table, oldRoot));
        for (const auto& row : rows)
            ASSERT_TRUE(saveAlbum(StockRows::stockFolderPath(oldRoot, row.FolderNo), row.FolderName));
    }
};

} // namespace

TEST_F(MigrationTest, RemovableAlbumIsCarriedOverFromTheOlderTable)
{
    const QString card = kit.folder(QStringLiteral("card"));
    drives.fake.addDrive(card, zv::DriveType::Removable, 5, QStringLiteral("PHOTO"));
    const QString album = kit.folder(QStringLiteral("card/DCIM"));
    // The older row's path differs from the album's current one and its label differs only in
    // case, yet it is carried over.
    oldTable({{QStringLiteral("photo"), QStringLiteral("/media/u/PHOTO/DCIM"), 12}});

    EXPECT_EQ(StockMigration::MigrateOldStockEntry(kit.state, album), 0);
    ASSERT_EQ(kit.state.StockN, 1);
    const StockEntry& row = kit.state.StockTable[0];
    EXPECT_EQ(row.FolderName, album);
    // The new row takes the drive type, serial and label from the drive where the album now lives,
    // not from the older row.
    EXPECT_EQ(row.DriveType, 1);
    EXPECT_EQ(row.SerialNumber, 5);
    EXPECT_EQ(row.VolumeName, QStringLiteral("PHOTO"));
    // The moved stock folder keeps the older information, so the title is still the older path.
    EXPECT_EQ(readAlbum(kit.stockFolder(row.FolderNo)).AlbTitle, QStringLiteral("/media/u/PHOTO/DCIM"));
    EXPECT_FALSE(exists(oldRoot)); // its last entry left it
}

TEST_F(MigrationTest, RemainingEntriesStayInTheOlderTable)
{
    const QString album = kit.folder(QStringLiteral("pics/a"));
    // Of the two entries, b stays behind and a, in folder 2, moves.
    oldTable({{QString(), kit.base + QStringLiteral("/pics/b"), 1}, {QString(), album, 2}});
    EXPECT_EQ(StockMigration::MigrateOldStockEntry(kit.state, album), 0);
    const auto old = StockInfoFile::readOld(oldRoot);
    ASSERT_TRUE(old);
    EXPECT_EQ(old->count, 1);
    EXPECT_EQ(old->rows[0].FolderName, kit.base + QStringLiteral("/pics/b"));
    EXPECT_TRUE(exists(StockRows::stockFolderPath(oldRoot, 1)));
    EXPECT_FALSE(exists(StockRows::stockFolderPath(oldRoot, 2)));
}

TEST_F(MigrationTest, NothingToCarryOver)
{
    const QString album = kit.folder(QStringLiteral("pics/a"));
    // With no older table at all, the call returns -1.
    EXPECT_EQ(StockMigration::MigrateOldStockEntry(kit.state, album), -1);
    oldTable({{QString(), kit.base + QStringLiteral("/pics/other"), 1}});
    EXPECT_EQ(StockMigration::MigrateOldStockEntry(kit.state, album), -1);
    EXPECT_EQ(kit.state.StockN, 0);
    EXPECT_TRUE(exists(StockRows::stockFolderPath(oldRoot, 1)));
}

TEST_F(MigrationTest, OlderInformationStaysWhenItCannotBeMoved)
{
    const QString album = kit.folder(QStringLiteral("pics/a"));
    oldTable({{QString(), album, 2}});
    // The current stock root cannot be reached, so the older stock folder cannot move into it.
    kit.state.StockRootFolder = kit.base + QStringLiteral("/missing/TmpOpenStockFolder33");
    // The call returns -1 and adds no row. The older table still lists the album, and its stock
    // folder keeps the information.
    EXPECT_EQ(StockMigration::MigrateOldStockEntry(kit.state, album), -1);
    EXPECT_EQ(kit.state.StockN, 0);
    EXPECT_EQ(readAlbum(StockRows::stockFolderPath(oldRoot, 2)).AlbTitle, album);
    const auto old = StockInfoFile::readOld(oldRoot);
    ASSERT_TRUE(old);
    EXPECT_EQ(old->count, 1);

    // Once the stock root is back, the next open carries it over.
    kit.state.StockRootFolder = kit.root;
    EXPECT_EQ(StockMigration::MigrateOldStockEntry(kit.state, album), 0);
    EXPECT_EQ(readAlbum(kit.stockFolder(kit.state.StockTable[0].FolderNo)).AlbTitle, album);
}
