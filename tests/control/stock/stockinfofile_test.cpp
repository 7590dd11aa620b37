/*
 * Checks the stock table file StockInfo.afi byte for byte and through round trips. SaveStockInfo
 * writes a 35-byte signature, a 2-byte capacity and a 2-byte count, one record for every slot up
 * to the capacity, and the total, and ReadStockInfo parses that back into a ControlState. Tests
 * patch saved bytes to make foreign, truncated, oversized or undecodable files, then check what a
 * read keeps and whether trustedThisRun reports the table. saveOld and readOld cover the older
 * table layout the same way.
 */
#include "control/base/signature.h"
#include "control/stock/stockinfofile.h"
#include "tests/control/memorylimit.h"
#include "tests/control/stock/stocktestkit.h"

#include <gtest/gtest.h>

#include <QDir>

#include <functional>

using namespace orvi;
using namespace orvi::test;

namespace {

// Every table file sits directly under the given stock root with this fixed name, so patched bytes
// land in the file that ReadStockInfo opens.
QString tablePath(const QString& root)
{
    return root + QStringLiteral("/StockInfo.afi");
}

// Saves the kit's table, then lets `patch` change the bytes of its file.
void saveAndPatch(StockKit& kit, const std::function<void(QByteArray&)>& patch)
{
    ASSERT_TRUE(StockInfoFile::SaveStockInfo(kit.state, kit.root));
    QByteArray bytes = zv::test::readFile(tablePath(kit.root));
    patch(bytes);
    zv::test::writeFile(tablePath(kit.root), bytes);
}

// The control's table before a read: capacity 3000, nothing in use.
ControlState emptyTable()
{
    ControlState state;
    state.StockNMax = 3000;
    // StockTable must be sized to StockNMax before rows are indexed, because the tests below write
    // StockTable[0] directly.
    StockRows::sizeTable(state);
    return state;
}

} // namespace

TEST(StockInfoFile, EmptyTableOf3000RowsIsHeaderBlankRowsAndTotal)
{
    StockKit kit;
    ASSERT_TRUE(StockInfoFile::SaveStockInfo(kit.state, kit.root));
    const QByteArray bytes = zv::test::readFile(tablePath(kit.root));

    // 35 signature bytes, 2 for the capacity and 2 for the count, then 3000 blank rows of 20 bytes
    // each and 6 bytes of total, which makes 60045 bytes in all.
    ASSERT_EQ(bytes.size(), 35 + 2 + 2 + 3000 * 20 + 6);
    EXPECT_EQ(bytes.left(35), signatureBytes());
    EXPECT_EQ(bytes.mid(35, 4), QByteArray::fromHex("b80b0000")); // capacity 3000, no rows in use
    // Unused slots are still written, so the file size follows the capacity and not StockN.
    EXPECT_EQ(bytes.mid(39, 3000 * 20), QByteArray(3000 * 20, '\0'));
    // The 6 trailing bytes are 2 leading bytes followed by the 4-byte value.
    EXPECT_EQ(bytes.right(6), QByteArray::fromHex("030000000000")); // a 32-bit 0
}

TEST(StockInfoFile, RowsRoundTripWithTheirTypes)
{
    StockKit kit;
    // The two CJK characters take 2 bytes each in CP932, so this 17-character name is stored in 19
    // bytes.
    kit.addRow(QStringLiteral("/media/u/PHOTO/旅行"), 42, 1, int32_t(0x1234ABCD), QStringLiteral("PHOTO"), 38113.5);
    kit.addRow(QStringLiteral("/home/u/Pictures"), 7);
    // A double total must keep its type through the file, which the read checks below.
    kit.state.TotalStockSize = QVariant::fromValue<double>(3e9);
    ASSERT_TRUE(StockInfoFile::SaveStockInfo(kit.state, kit.root));
    // Row one has a 2-byte length with 19 name bytes, 8+2+4 fixed bytes, a 2-byte length with the
    // 5 label bytes, and 2 more bytes. Row two has a 16-byte name and an empty label. The 2998
    // blank rows follow, and the double total takes 10 bytes instead of 6.
    EXPECT_EQ(zv::test::readFile(tablePath(kit.root)).size(),
              39 + (2 + 19 + 8 + 2 + 4 + 2 + 5 + 2) + (2 + 16 + 8 + 2 + 4 + 2 + 2) + 2998 * 20 + 10);

    // Only the capacity is set here. ReadStockInfo fills the rows, StockN and the total from the
    // file.
    ControlState fresh;
    fresh.StockNMax = 3000;
    ASSERT_TRUE(StockInfoFile::ReadStockInfo(fresh, kit.root));
    EXPECT_EQ(fresh.StockN, 2);
    EXPECT_EQ(fresh.StockTable[0], kit.state.StockTable[0]);
    EXPECT_EQ(fresh.StockTable[1], kit.state.StockTable[1]);
    EXPECT_EQ(fresh.TotalStockSize.typeId(), QMetaType::Double);
    EXPECT_EQ(fresh.TotalStockSize.toDouble(), 3e9);
    // A complete, well-formed read marks the table as trusted for this state and root.
    EXPECT_TRUE(StockInfoFile::trustedThisRun(fresh, kit.root));
    // The trust belongs to the control that read the table, not to the process.
    ControlState another;
    EXPECT_FALSE(StockInfoFile::trustedThisRun(another, kit.root));
}

TEST(StockInfoFile, ForeignSignatureLeavesTheTableUnchanged)
{
    StockKit kit;
    kit.addRow(QStringLiteral("/a/b"), 3);
    // Byte 3 lies inside the 35-byte signature, so the file no longer carries a matching
    // signature.
    saveAndPatch(kit, [](QByteArray& bytes) { bytes[3] = 'X'; });

    ControlState other = emptyTable();
    other.StockTable[0].FolderName = QStringLiteral("/kept");
    other.StockN = 1;
    // A rejected read returns false before touching the rows or StockN, so the row set up here
    // survives.
    EXPECT_FALSE(StockInfoFile::ReadStockInfo(other, kit.root));
    EXPECT_EQ(other.StockN, 1);
    EXPECT_EQ(other.StockTable[0].FolderName, QStringLiteral("/kept"));
}

TEST(StockInfoFile, SignatureCaseDoesNotMatter)
{
    StockKit kit;
    kit.addRow(QStringLiteral("/a/b"), 3);
    saveAndPatch(kit, [](QByteArray& bytes) {
        // Only the case of the signature bytes changes here. The read still succeeding shows the
        // signature is compared without regard to case.
        for (int i = 0; i < 27; ++i)
            bytes[i] = char(QChar::fromLatin1(bytes[i]).toUpper().toLatin1());
    });
    ControlState other = emptyTable();
    EXPECT_TRUE(StockInfoFile::ReadStockInfo(other, kit.root));
    EXPECT_EQ(other.StockN, 1);
}

TEST(StockInfoFile, TruncatedFileKeepsCompleteRowsAndIsNotTrusted)
{
    StockKit kit;
    for (int i = 0; i < 5; ++i)
        kit.addRow(QStringLiteral("/album/%1").arg(i), i);
    ASSERT_TRUE(StockInfoFile::SaveStockInfo(kit.state, kit.root));
    const QByteArray bytes = zv::test::readFile(tablePath(kit.root));
    // Cut inside the fourth row: three complete rows of 2 + 8 bytes + 8 + 2 + 4 + 2 + 2 = 28 bytes.
    const QString otherRoot = kit.base + QStringLiteral("/other/TmpOpenStockFolder33");
    QDir().mkpath(otherRoot);
    // 39 + 3 * 28 + 5 = 128 bytes: the header, three whole rows, and 5 bytes into the fourth row.
    zv::test::writeFile(tablePath(otherRoot), bytes.left(39 + 3 * 28 + 5));

    ControlState other;
    other.StockNMax = 3000;
    // The read returns false yet keeps the complete rows. The partial fourth row is not stored.
    EXPECT_FALSE(StockInfoFile::ReadStockInfo(other, otherRoot));
    EXPECT_EQ(other.StockN, 3);
    EXPECT_EQ(other.StockTable[2].FolderName, QStringLiteral("/album/2"));
    EXPECT_TRUE(other.StockTable[3].FolderName.isEmpty());
    EXPECT_FALSE(StockInfoFile::trustedThisRun(other, otherRoot));
}

TEST(StockInfoFile, CountAboveCapacityIsCut)
{
    StockKit kit;
    kit.addRow(QStringLiteral("/a"), 0);
    saveAndPatch(kit, [](QByteArray& bytes) {
        // Bytes 37 and 38 are the little-endian count that follows the 2-byte capacity.
        bytes[37] = char(0xFF); // 32767 rows in use
        bytes[38] = char(0x7F);
    });
    ControlState other = emptyTable();
    // The count is cut to the state's capacity of 3000 and the read still succeeds. The file holds
    // 3000 row records, so the rows after the one real row come in blank.
    EXPECT_TRUE(StockInfoFile::ReadStockInfo(other, kit.root));
    EXPECT_EQ(other.StockN, 3000);
}

// The table is read with as much memory as the file takes; a file far larger than any
// table is not one.
TEST(StockInfoFile, ReadsTheFilesOwnSizeAndRefusesAHugeFile)
{
    StockKit kit;
    kit.addRow(QStringLiteral("/home/u/Pictures"), 7);
    ASSERT_TRUE(StockInfoFile::SaveStockInfo(kit.state, kit.root));
    EXPECT_TRUE(runWithHeadroom(48LL * 1024 * 1024, [&] {
        ControlState fresh;
        fresh.StockNMax = 3000;
        EXPECT_TRUE(StockInfoFile::ReadStockInfo(fresh, kit.root));
        EXPECT_EQ(fresh.StockN, 1);
    }));
    // Padding the file to 65 MiB makes it far larger than any table. The read returns false and
    // takes no rows.
    ASSERT_TRUE(QFile::resize(tablePath(kit.root), 65LL * 1024 * 1024));
    ControlState other;
    other.StockNMax = 3000;
    EXPECT_FALSE(StockInfoFile::ReadStockInfo(other, kit.root));
    EXPECT_EQ(other.StockN, 0);
}

TEST(StockInfoFile, MissingFolderOrFileReadsNothing)
{
    ControlState state;
    state.StockNMax = 3000;
    // First a root that does not exist, then an existing folder with no table file. Both return
    // false and leave StockN at 0.
    EXPECT_FALSE(StockInfoFile::ReadStockInfo(state, zv::test::tempDir() + QStringLiteral("/none")));
    EXPECT_FALSE(StockInfoFile::ReadStockInfo(state, zv::test::tempDir()));
    EXPECT_EQ(state.StockN, 0);
}

TEST(StockInfoFile, SaveReplacesALongerFileWholeAndMakesAMissingRoot)
{
    StockKit kit;
    const QString root = kit.base + QStringLiteral("/fresh/TmpOpenStockFolder33");
    QDir().mkpath(kit.base + QStringLiteral("/fresh"));
    zv::test::writeFile(kit.base + QStringLiteral("/fresh/x"), "x");
    // Only the parent folder exists here, so SaveStockInfo must create the root itself.
    ASSERT_TRUE(StockInfoFile::SaveStockInfo(kit.state, root));
    // The table is overwritten with 200000 bytes, so the next save must shrink the file.
    zv::test::writeFile(tablePath(root), QByteArray(200000, 'Z'));
    ASSERT_TRUE(StockInfoFile::SaveStockInfo(kit.state, root));
    // 60045 bytes shows the longer content was replaced whole and no tail of it is left.
    EXPECT_EQ(QFileInfo(tablePath(root)).size(), 39 + 60000 + 6);
    EXPECT_EQ(QDir(root).entryList(QDir::Files | QDir::Hidden).size(), 1); // no temporary file left
}

TEST(StockInfoFile, OlderTableRoundTrips)
{
    StockInfoFile::OldTable table;
    table.capacity = 4;
    table.count = 1;
    table.rows = {{QStringLiteral("PHOTO"), QStringLiteral("/media/u/PHOTO/DCIM"), 12}};
    table.total = QVariant::fromValue<int32_t>(5);
    const QString folder = zv::test::tempDir();
    ASSERT_TRUE(StockInfoFile::saveOld(table, folder));
    const auto read = StockInfoFile::readOld(folder);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->capacity, 4);
    EXPECT_EQ(read->count, 1);
    // The capacity is 4 with one row given, so readOld returns all 4 slots and the unused three
    // are blank.
    ASSERT_EQ(read->rows.size(), 4);
    EXPECT_EQ(read->rows[0].FolderName, QStringLiteral("/media/u/PHOTO/DCIM"));
    EXPECT_EQ(read->rows[0].FolderNo, 12);
}

TEST(StockInfoFile, RowThatCannotBeStoredIsWrittenBlankAndTheRestKept)
{
    StockKit kit;
    // é has no CP932 mapping, so this row is saved as a blank record while the count still says 2
    // rows.
    kit.addRow(QStringLiteral("/a/Café"), 1);
    kit.addRow(QStringLiteral("/a/b"), 2);
    ASSERT_TRUE(StockInfoFile::SaveStockInfo(kit.state, kit.root));
    ControlState reread;
    reread.StockNMax = 3000;
    ASSERT_TRUE(StockInfoFile::ReadStockInfo(reread, kit.root));
    EXPECT_EQ(reread.StockN, 2);
    EXPECT_EQ(reread.StockTable[0], StockEntry{});
    EXPECT_EQ(reread.StockTable[1].FolderName, QStringLiteral("/a/b"));
}

// A table that reads always saves, and a save keeps what it read: a byte CP932 cannot map
// in a row's text or in a text total is written back as it was read, in both tables.
TEST(StockInfoFile, DamagedTextsInRowsAndTotalAreSavedAsRead)
{
    StockKit kit;
    kit.addRow(QStringLiteral("/a/b"), 1);
    saveAndPatch(kit, [](QByteArray& bytes) {
        // Offset 39 + 2 + 1 skips the header and the name's 2-byte length and lands on the a of
        // /a/b.
        bytes[39 + 2 + 1] = char(0xFF); // the row's "/a/b" becomes "/\uFFFD/b"
        bytes.chop(6);                  // the 32-bit total
        // The 6-byte 32-bit total is swapped for a text total whose middle byte has no CP932
        // mapping.
        bytes.append(QByteArray::fromHex("08000300") + "1\xFF"
                                                       "2"); // a text total "1\uFFFD2"
    });
    const QByteArray read = zv::test::readFile(tablePath(kit.root));
    ControlState state = emptyTable();
    ASSERT_TRUE(StockInfoFile::ReadStockInfo(state, kit.root));
    EXPECT_EQ(state.TotalStockSize.toString(), QStringLiteral("1\uFFFD2"));
    ASSERT_TRUE(StockInfoFile::SaveStockInfo(state, kit.root));
    EXPECT_EQ(zv::test::readFile(tablePath(kit.root)), read);

    StockInfoFile::OldTable old;
    old.capacity = 2;
    old.count = 1;
    old.rows = {{QStringLiteral("PHOTO"), QStringLiteral("/media/u/PHOTO/DCIM"), 12}};
    old.total = QStringLiteral("12");
    const QString folder = zv::test::tempDir();
    ASSERT_TRUE(StockInfoFile::saveOld(old, folder));
    QByteArray oldBytes = zv::test::readFile(tablePath(folder));
    // In the older layout the first row starts at offset 39 with a 2-byte length and then the
    // label, so this byte is the P of PHOTO.
    oldBytes[39 + 2] = char(0xFF); // the label "\uFFFDHOTO"
    // The last byte falls in the text total "12".
    oldBytes[oldBytes.size() - 1] = char(0xFF);
    zv::test::writeFile(tablePath(folder), oldBytes);
    const auto oldRead = StockInfoFile::readOld(folder);
    ASSERT_TRUE(oldRead);
    EXPECT_EQ(oldRead->rows[0].VolumeName, QStringLiteral("\uFFFDHOTO"));
    ASSERT_TRUE(StockInfoFile::saveOld(*oldRead, folder));
    EXPECT_EQ(zv::test::readFile(tablePath(folder)), oldBytes);
}
