/*
 * Tests how StockIdentity ties an album folder to a stock row. FindStockEntry and
 * SearchStockFolder match on fixed disks by path alone and on removable media by drive type,
 * serial, label and folder creation date. The tests also cover what GetFolderDriveInfo reports,
 * when a folder counts as identifiable, the free-byte count held in 32 bits, and how
 * storedRelativePath turns stored mount paths into a path within the medium. Each fixture holds a
 * ScopedFakeDrives whose fake supplies drives, readiness, creation dates and free space.
 */
#include "control/stock/stockidentity.h"
#include "platform/drives/fakedriveservice.h"
#include "platform/text/datevalue.h"
#include "tests/control/stock/stocktestkit.h"

#include <gtest/gtest.h>

using namespace orvi;
using namespace orvi::test;

namespace {

// The creation time and serial given to fake media and written into rows; they only need to agree
// between drive and row.
const QDateTime kMade(QDate(2004, 5, 6), QTime(10, 0));
constexpr int32_t kSerial = int32_t(0x1234ABCD);

struct IdentityTest : ::testing::Test
{
    zv::ScopedFakeDrives drives;
    StockKit kit;
};

} // namespace

// No fake drive covers these folders, so the path alone decides. The row with drive type 2, serial
// 999, label OTHER and a date still matches, and a trailing slash is ignored.
TEST_F(IdentityTest, FixedDiskMatchesThePathAlone)
{
    const QString album = kit.folder(QStringLiteral("Photos/2004"));
    kit.addRow(kit.folder(QStringLiteral("Photos/2003")), 1);
    kit.addRow(album, 2, 2, 999, QStringLiteral("OTHER"), 12345);
    EXPECT_EQ(StockIdentity::FindStockEntry(kit.state, album + QStringLiteral("/")), 1);
    EXPECT_EQ(StockIdentity::FindStockEntry(kit.state, kit.folder(QStringLiteral("Photos/2005"))), -1);
}

// Rows on the same card but for another folder do not match. After the remount, the label "photo"
// still matches regardless of case. A new label, or a creation time one second off, finds nothing.
TEST_F(IdentityTest, RemovableAlbumIsFoundUnderAnotherMountPoint)
{
    const QString first = kit.folder(QStringLiteral("mnt1"));
    const QString second = kit.folder(QStringLiteral("mnt2"));
    drives.fake.addDrive(first, zv::DriveType::Removable, kSerial, QStringLiteral("PHOTO"));
    const QString album1 = kit.folder(QStringLiteral("mnt1/DCIM/100"));
    drives.fake.setFolderCreated(album1, kMade);

    const StockIdentity::FolderIdentity id = StockIdentity::GetFolderDriveInfo(album1);
    ASSERT_TRUE(id.ok);
    EXPECT_EQ(id.driveType, 1);
    EXPECT_EQ(id.serialNumber, kSerial);
    EXPECT_EQ(id.volumeName, QStringLiteral("PHOTO"));
    EXPECT_EQ(id.dateCreated, zv::dateValueFromDateTime(kMade));
    kit.addRow(kit.folder(QStringLiteral("mnt1/DCIM/101")), 0, 1, kSerial, QStringLiteral("PHOTO"), id.dateCreated);
    kit.addRow(album1, 1, 1, kSerial, QStringLiteral("PHOTO"), id.dateCreated);
    EXPECT_EQ(StockIdentity::FindStockEntry(kit.state, album1), 1);

    // The card comes back under another mount point; the first one is gone.
    drives.fake.setReady(first, false);
    drives.fake.addDrive(second, zv::DriveType::Removable, kSerial, QStringLiteral("photo"));
    const QString album2 = kit.folder(QStringLiteral("mnt2/DCIM/100"));
    drives.fake.setFolderCreated(album2, kMade);
    EXPECT_EQ(StockIdentity::FindStockEntry(kit.state, album2), 1);

    drives.fake.addDrive(second, zv::DriveType::Removable, kSerial, QStringLiteral("RELABELLED"));
    EXPECT_EQ(StockIdentity::FindStockEntry(kit.state, album2), -1);
    drives.fake.addDrive(second, zv::DriveType::Removable, kSerial, QStringLiteral("PHOTO"));
    drives.fake.setFolderCreated(album2, kMade.addSecs(1));
    EXPECT_EQ(StockIdentity::FindStockEntry(kit.state, album2), -1);
}

// With serial 0 and no label only the path and date remain. card/abcd is matched and card/abc is
// not, and identifiable agrees for each.
TEST_F(IdentityTest, MediumWithoutLabelAndSerialNeedsALongEnoughPath)
{
    const QString card = kit.folder(QStringLiteral("card"));
    drives.fake.addDrive(card, zv::DriveType::Removable, 0, QString());
    const QString longer = kit.folder(QStringLiteral("card/abcd"));
    const QString shorter = kit.folder(QStringLiteral("card/abc"));
    drives.fake.setFolderCreated(longer, kMade);
    drives.fake.setFolderCreated(shorter, kMade);
    const double date = zv::dateValueFromDateTime(kMade);
    kit.addRow(longer, 0, 1, 0, QString(), date);
    kit.addRow(shorter, 1, 1, 0, QString(), date);
    EXPECT_EQ(StockIdentity::FindStockEntry(kit.state, longer), 0);
    EXPECT_EQ(StockIdentity::FindStockEntry(kit.state, shorter), -1);

    // Such an album cannot be identified, so it is opened without saving.
    const StockIdentity::FolderIdentity id = StockIdentity::GetFolderDriveInfo(shorter);
    EXPECT_FALSE(StockIdentity::identifiable(id, shorter));
    EXPECT_TRUE(StockIdentity::identifiable(StockIdentity::GetFolderDriveInfo(longer), longer));
}

// A row for a folder on the disc does not match the disc's root, even with a trailing slash. Only
// a row for the root itself matches.
TEST_F(IdentityTest, DriveRootMatchesOnlyARootRow)
{
    const QString cd = kit.folder(QStringLiteral("cd"));
    drives.fake.addDrive(cd, zv::DriveType::CdRom, 55, QStringLiteral("DISC"));
    kit.addRow(kit.folder(QStringLiteral("cd/x")), 0, 4, 55, QStringLiteral("DISC"), 1);
    EXPECT_EQ(StockIdentity::FindStockEntry(kit.state, cd + QStringLiteral("/")), -1);
    kit.addRow(cd, 1, 4, 55, QStringLiteral("DISC"), 99); // its date is not compared
    EXPECT_EQ(StockIdentity::FindStockEntry(kit.state, cd), 1);
}

// Both rows name the same folder, and the one in slot 0 wins. Its stock folder 8 is returned and
// row is set to 0. An unknown folder gives an empty path and sets row to -1.
TEST_F(IdentityTest, NearerRowWinsAndSearchLeavesStockNoAlone)
{
    const QString album = kit.folder(QStringLiteral("a"));
    kit.addRow(album, 8);
    kit.addRow(album, 9);
    kit.state.StockNo = -1;
    int16_t row = 5;
    EXPECT_EQ(StockIdentity::SearchStockFolder(kit.state, album, row), kit.stockFolder(8));
    EXPECT_EQ(row, 0);
    EXPECT_TRUE(StockIdentity::SearchStockFolder(kit.state, kit.folder(QStringLiteral("b")), row).isEmpty());
    EXPECT_EQ(row, -1);
    EXPECT_EQ(kit.state.StockNo, -1);
}

// Once the card's drive reports not ready, even a row with matching fields is not found.
TEST_F(IdentityTest, MissingDriveFindsNothing)
{
    const QString card = kit.folder(QStringLiteral("card"));
    drives.fake.addDrive(card, zv::DriveType::Removable, 1, QStringLiteral("X"));
    const QString album = kit.folder(QStringLiteral("card/album"));
    kit.addRow(album, 0, 1, 1, QStringLiteral("X"), 0);
    drives.fake.setReady(card, false);
    EXPECT_EQ(StockIdentity::FindStockEntry(kit.state, album), -1);
}

TEST_F(IdentityTest, FreeBytesAreCountedIn32Bits)
{
    // 5,000,000,000 free bytes are clamped to 2147483647, the largest 32-bit signed value, while
    // 1234 passes through. A relative path gives -1, and GetRootPath refuses one.
    drives.fake.setFreeSpace(5'000'000'000LL);
    EXPECT_EQ(StockIdentity::GetDiskFreeBytes(kit.base), 2147483647);
    drives.fake.setFreeSpace(1234);
    EXPECT_EQ(StockIdentity::GetDiskFreeBytes(kit.base), 1234);
    EXPECT_EQ(StockIdentity::GetDiskFreeBytes(QStringLiteral("relative/path")), -1);
    QString root;
    EXPECT_FALSE(StockIdentity::GetRootPath(QStringLiteral("ab/c"), root));
}

TEST(StockIdentityPaths, StoredPathsOfMediaNoLongerMounted)
{
    zv::ScopedFakeDrives drives;
    zv::DriveInfo card;
    card.type = zv::DriveType::Removable;
    card.serialNumber = kSerial;
    card.volumeName = QStringLiteral("PHOTO");
    // Prefixes of the form /media/user/<label>, /run/media/user/<label> and /mnt/<name> are
    // stripped. The mount point itself gives an empty path, and a path outside these prefixes
    // comes back unchanged.
    EXPECT_EQ(StockIdentity::storedRelativePath(QStringLiteral("/media/user/PHOTO/DCIM/100"), card),
              QStringLiteral("/DCIM/100"));
    EXPECT_EQ(StockIdentity::storedRelativePath(QStringLiteral("/run/media/user/PHOTO/DCIM"), card),
              QStringLiteral("/DCIM"));
    EXPECT_EQ(StockIdentity::storedRelativePath(QStringLiteral("/mnt/card/x"), card), QStringLiteral("/x"));
    EXPECT_EQ(StockIdentity::storedRelativePath(QStringLiteral("/media/user/PHOTO"), card), QStringLiteral(""));
    EXPECT_EQ(StockIdentity::storedRelativePath(QStringLiteral("/home/u/a"), card), QStringLiteral("/home/u/a"));

    // Systemd desktops mount /run (and sometimes /media) as a file system of its own: the
    // mount that holds a stored path now is another medium than the one it was written under.
    drives.fake.addDrive(QStringLiteral("/run"), zv::DriveType::RamDisk, 0, QString());
    drives.fake.addDrive(QStringLiteral("/media"), zv::DriveType::RamDisk, 0, QString());
    EXPECT_EQ(StockIdentity::storedRelativePath(QStringLiteral("/run/media/user/PHOTO/DCIM"), card),
              QStringLiteral("/DCIM"));
    EXPECT_EQ(StockIdentity::storedRelativePath(QStringLiteral("/media/user/PHOTO/DCIM/100"), card),
              QStringLiteral("/DCIM/100"));
    // The medium itself mounted where the path was written: relative to its mount.
    drives.fake.addDrive(QStringLiteral("/run/media/user/PHOTO"), zv::DriveType::Removable, kSerial,
                         QStringLiteral("photo"));
    // Here the removable drive with the card's serial is mounted at the stored prefix, so the path
    // is taken relative to that mount; its lower-case label still matches.
    EXPECT_EQ(StockIdentity::storedRelativePath(QStringLiteral("/run/media/user/PHOTO/DCIM"), card),
              QStringLiteral("/DCIM"));
    drives.fake.addDrive(QStringLiteral("/mnt/usb"), zv::DriveType::Removable, kSerial, QStringLiteral("PHOTO"));
    EXPECT_EQ(StockIdentity::storedRelativePath(QStringLiteral("/mnt/usb/a/b"), card), QStringLiteral("/a/b"));
}

// A card whose album was first opened under /run/media (with /run a tmpfs of its own) is found
// again when the desktop mounts it under /media.
TEST_F(IdentityTest, CardWrittenUnderRunMediaIsFoundUnderMedia)
{
    drives.fake.addDrive(QStringLiteral("/run"), zv::DriveType::RamDisk, 0, QString());
    StockEntry row;
    row.FolderName = QStringLiteral("/run/media/user/PHOTO/DCIM/100");
    row.DriveType = 1;
    row.SerialNumber = kSerial;
    row.VolumeName = QStringLiteral("PHOTO");
    row.DateCreated = zv::dateValueFromDateTime(kMade);
    // appendRow returns the new row's slot, 0 in this empty table.
    ASSERT_EQ(StockRows::appendRow(kit.state, row), 0);

    const QString mount = kit.folder(QStringLiteral("media/user/PHOTO"));
    drives.fake.addDrive(mount, zv::DriveType::Removable, kSerial, QStringLiteral("PHOTO"));
    const QString album = kit.folder(QStringLiteral("media/user/PHOTO/DCIM/100"));
    drives.fake.setFolderCreated(album, kMade);
    // The row's stored /run/media path reduces to /DCIM/100 on the card, which matches the same
    // folder under the new /media mount.
    EXPECT_EQ(StockIdentity::FindStockEntry(kit.state, album), 0);
}
