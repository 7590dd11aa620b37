/*
 * Tests StockRows, the helpers that maintain ControlState's StockTable. Capacity changes resize
 * the table and drop the rows at its end together with their stock folders. Rows outside StockN
 * read as empty, and free stock folder numbers can be chosen and claimed. Rows can be removed or
 * inserted at the front while StockNo and a followed index keep pointing at the same rows, and the
 * running total widens from 32-bit to double.
 */
#include "control/stock/stockrows.h"
#include "tests/control/stock/stocktestkit.h"

#include <gtest/gtest.h>

using namespace orvi;
using namespace orvi::test;

TEST(StockRows, CapacityIsClamped)
{
    StockKit kit;
    // Requests below 3000 or above 30000 are clamped, and StockTable is resized to the clamped
    // value.
    StockRows::setStockNMax(kit.state, 100);
    EXPECT_EQ(kit.state.StockNMax, 3000);
    EXPECT_EQ(kit.state.StockTable.size(), 3000);
    StockRows::setStockNMax(kit.state, 40000);
    EXPECT_EQ(kit.state.StockNMax, 30000);
    EXPECT_EQ(kit.state.StockTable.size(), 30000);
}

TEST(StockRows, LoweringTheCapacityDropsTheRowsUsedLongestAgo)
{
    StockKit kit;
    StockRows::setStockNMax(kit.state, 5000);
    for (int i = 0; i < 3200; ++i)
        kit.addRow(QStringLiteral("/a/%1").arg(i), i);
    for (int no : {2999, 3000, 3199})
        zv::test::writeFile(kit.stockFolder(no) + QStringLiteral("/TextPicInfo3.txt"), "x");

    StockRows::setStockNMax(kit.state, 3000);
    EXPECT_EQ(kit.state.StockN, 3000);
    EXPECT_EQ(kit.state.StockNMax, 3000);
    EXPECT_TRUE(exists(kit.stockFolder(2999)));
    EXPECT_FALSE(exists(kit.stockFolder(3000)));
    EXPECT_FALSE(exists(kit.stockFolder(3199)));
    EXPECT_EQ(kit.state.StockTable[2999].FolderName, QStringLiteral("/a/2999"));
}

TEST(StockRows, EntryPropertiesOutsideTheRowsInUseAreEmpty)
{
    StockKit kit;
    kit.addRow(QStringLiteral("/a"), 5, 1, 77, QStringLiteral("L"));
    EXPECT_EQ(StockRows::STFolderName(kit.state, 0), QStringLiteral("/a"));
    EXPECT_EQ(StockRows::STFolderNo(kit.state, 0), 5);
    EXPECT_EQ(StockRows::STSerialNumber(kit.state, 0), 77);
    EXPECT_EQ(StockRows::STVolumeName(kit.state, 0), QStringLiteral("L"));
    // -1 is below the table and 1 equals StockN, one past the only row in use.
    for (int row : {-1, 1}) {
        EXPECT_TRUE(StockRows::STFolderName(kit.state, row).isEmpty());
        EXPECT_EQ(StockRows::STFolderNo(kit.state, row), 0);
        EXPECT_EQ(StockRows::STSerialNumber(kit.state, row), 0);
        EXPECT_TRUE(StockRows::STVolumeName(kit.state, row).isEmpty());
    }
}

TEST(StockRows, FreeFolderNumber)
{
    StockKit kit;
    EXPECT_EQ(StockRows::freeFolderNo(kit.state), 0);
    for (int no : {0, 1, 3})
        kit.addRow(QStringLiteral("/a%1").arg(no), no);
    // 0, 1 and 3 are taken, so 2 is the lowest free number.
    EXPECT_EQ(StockRows::freeFolderNo(kit.state), 2);
    EXPECT_EQ(StockRows::freeFolderNo(kit.state, 1), 1); // the row being replaced gives its number back
}

TEST(StockRows, FreeFolderNumberOfAFullTableIsTheLastRowsNumber)
{
    StockKit kit;
    for (int i = 0; i < 3000; ++i)
        kit.addRow(QStringLiteral("/a/%1").arg(i), 2999 - i);
    EXPECT_EQ(StockRows::freeFolderNo(kit.state), 0); // the last row's number
}

TEST(StockRows, ClaimedNumberIsClearedOfAnEarlierAlbumsFiles)
{
    StockKit kit;
    kit.addRow(QStringLiteral("/a"), 0);
    // No row uses folder 1, but it still holds 300 bytes left by an earlier album.
    zv::test::writeFile(kit.stockFolder(1) + QStringLiteral("/TextPicInfo3.txt"), QByteArray(300, 'x'));
    kit.state.TotalStockSize = QVariant::fromValue<int32_t>(1000);

    // Claiming number 1 deletes that folder and takes its 300 bytes off the total: 1000 - 300 =
    // 700.
    EXPECT_EQ(StockRows::claimFreeFolderNo(kit.state), 1);
    EXPECT_FALSE(exists(kit.stockFolder(1)));
    EXPECT_EQ(kit.state.TotalStockSize.toInt(), 700);
}

TEST(StockRows, RemovingARowBelowTheOpenAlbumsRowKeepsStockNoOnIt)
{
    StockKit kit;
    for (int i = 0; i < 4; ++i)
        kit.addRow(QStringLiteral("/a/%1").arg(i), i);
    kit.state.StockNo = 2;
    // Removing row 0 shifts the later rows up, so StockNo goes from 2 to 1 and still names /a/2,
    // and the freed last slot is cleared.
    StockRows::removeRow(kit.state, 0);
    EXPECT_EQ(kit.state.StockN, 3);
    EXPECT_EQ(kit.state.StockNo, 1);
    EXPECT_EQ(kit.state.StockTable[kit.state.StockNo].FolderName, QStringLiteral("/a/2"));
    EXPECT_TRUE(kit.state.StockTable[3].FolderName.isEmpty());
}

namespace {

// Inserting at the front of a full table of rows /a/0../a/2999: which row drops out.
struct DropCase
{
    const char* what;
    int source;  // the protected source row, -1 for none
    int stockNo; // the open album's row, -1 for none
    int dropped; // the row that leaves the table
};

class FullTableInsert : public ::testing::TestWithParam<DropCase>
{
};

} // namespace

TEST_P(FullTableInsert, DropsOneRowButNeverTheSourceOrTheOpenAlbums)
{
    const DropCase& c = GetParam();
    StockKit kit;
    for (int i = 0; i < 3000; ++i)
        kit.addRow(QStringLiteral("/a/%1").arg(i), i);
    kit.state.StockNo = int16_t(c.stockNo);
    int source = c.source;
    StockEntry fresh;
    fresh.FolderName = QStringLiteral("/new");
    StockRows::insertFront(kit.state, fresh, c.source, source);
    EXPECT_EQ(kit.state.StockN, 3000) << c.what;
    EXPECT_EQ(kit.state.StockTable[0].FolderName, QStringLiteral("/new")) << c.what;
    // The source index stays the same because its row sits after the dropped one and does not
    // shift, as with source 2999 when 2998 drops.
    EXPECT_EQ(source, c.source) << c.what;
    EXPECT_EQ(kit.state.StockNo, c.stockNo) << c.what;
    QStringList names;
    for (const StockEntry& row : kit.state.StockTable)
        names << row.FolderName;
    EXPECT_FALSE(names.contains(QStringLiteral("/a/%1").arg(c.dropped))) << c.what;
    // Rows up to the dropped one move down by one behind the new front row, and rows after it keep
    // their index.
    for (int i = 1; i <= c.dropped; ++i)
        ASSERT_EQ(names[i], QStringLiteral("/a/%1").arg(i - 1)) << c.what;
    for (int i = c.dropped + 1; i < 3000; ++i)
        ASSERT_EQ(names[i], QStringLiteral("/a/%1").arg(i)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, FullTableInsert,
                         ::testing::Values(DropCase{"nothing protected", -1, -1, 2999},
                                           DropCase{"the source in the last slot", 2999, -1, 2998},
                                           DropCase{"the open album last, the source before it", 2998, 2999, 2997}));

TEST(StockRows, InsertAtTheFrontMovesStockNoAlong)
{
    StockKit kit;
    for (int i = 0; i < 3; ++i)
        kit.addRow(QStringLiteral("/a/%1").arg(i), i);
    kit.state.StockNo = 1;
    int follow = 2;
    // follow tracks another row, so 2 becomes 3, just as StockNo goes from 1 to 2.
    StockRows::insertFront(kit.state, StockEntry{}, -1, follow);
    EXPECT_EQ(kit.state.StockN, 4);
    EXPECT_EQ(kit.state.StockNo, 2);
    EXPECT_EQ(follow, 3);
}

TEST(StockRows, TotalWidensToADoubleBeyond32Bits)
{
    const QVariant small = StockRows::addSize(QVariant::fromValue<int32_t>(10), 5);
    EXPECT_EQ(small.typeId(), QMetaType::Int);
    EXPECT_EQ(small.toInt(), 15);
    // 2147483000 + 1000 = 2147484000 exceeds the int32 maximum of 2147483647, so the sum comes
    // back as a double.
    const QVariant big = StockRows::addSize(QVariant::fromValue<int32_t>(2147483000), 1000);
    EXPECT_EQ(big.typeId(), QMetaType::Double);
    EXPECT_EQ(big.toDouble(), 2147484000.0);
    // An empty total counts as 0, and a total driven below 0 stays at 0.
    EXPECT_EQ(StockRows::addSize(QVariant(), 7).toInt(), 7);
    EXPECT_EQ(StockRows::addSize(QVariant::fromValue<int32_t>(10), -25).toInt(), 0);
}
