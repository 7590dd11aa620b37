// The main program's stock look-up, with drives faked: fixed disks by path, other media by
// the path below the mount point with serial, label and creation date, under any mount
// point; an unreadable creation date counts as 0.

#include "app/foundation/stocklookup.h"

#include "platform/drives/fakedriveservice.h"
#include "platform/text/datevalue.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace zv;
using orvi::StockEntry;

namespace {

// Used as the creation date of the card folder Photos/2004. Rows storing this value match that
// folder, and rows storing another date do not.
constexpr double kCreated = 38000.25;

// The fixed drive is registered at once. The card is registered only by remountCard, at m_cardB,
// while rows store paths under m_cardA, which never exists.
class StockLookup : public testing::Test
{
protected:
    void SetUp() override
    {
        m_root = zv::test::tempDir();
        // Where the card was mounted when the rows were written; it is not mounted now.
        m_cardA = QStringLiteral("/media/user/CARD");
        m_cardB = m_root + QStringLiteral("/run/media/other");
        m_fixed = m_root + QStringLiteral("/home");
        // abc and abcd are made for the test of media without a label or serial.
        for (const QString& f : {m_cardB + QStringLiteral("/Photos/2004"), m_fixed + QStringLiteral("/Trip"),
                                 m_cardB + QStringLiteral("/abc"), m_cardB + QStringLiteral("/abcd")})
            QDir().mkpath(f);
        m_drives.fake.addDrive(m_fixed, DriveType::Fixed, 0x11, QStringLiteral("HOME"));
        // Only Photos/2004 gets a creation date here; the other folders get theirs in their own
        // tests.
        m_drives.fake.setFolderCreated(m_cardB + QStringLiteral("/Photos/2004"), dateTimeFromValue(kCreated));
    }

    // Builds one table row; the drive type and folder number are cut to 16 bits as the row stores
    // them.
    static StockEntry row(const QString& folder, DriveType type, int32_t serial, const QString& label, double created,
                          int folderNo)
    {
        StockEntry e;
        e.FolderName = folder;
        e.DriveType = int16_t(type);
        e.SerialNumber = serial;
        e.VolumeName = label;
        e.DateCreated = created;
        e.FolderNo = int16_t(folderNo);
        return e;
    }

    // The card, once mounted at /media/user/CARD, comes back at <temp>/run/media/other.
    void remountCard(int32_t serial = 0x1234ABCD, const QString& label = QStringLiteral("PHOTO"))
    {
        m_drives.fake.addDrive(m_cardB, DriveType::Removable, serial, label);
    }

    ScopedFakeDrives m_drives;
    QString m_root, m_cardA, m_cardB, m_fixed;
};

TEST_F(StockLookup, FixedDiskRowsMatchByPathAndTypeOnly)
{
    const QString trip = m_fixed + QStringLiteral("/Trip");
    const QList<StockEntry> table{row(trip, DriveType::Removable, 0x11, QStringLiteral("HOME"), 0, 1),
                                  row(QStringLiteral("x"), DriveType::Fixed, 0, QString(), 0, 2),
                                  row(trip, DriveType::Fixed, 5, QStringLiteral("other"), 123, 7)};
    // Row 0 has the same path but the wrong drive type, and row 2 matches even though its serial,
    // label and date differ.
    EXPECT_EQ(FindStockEntry(trip, 3, table), 2);
    EXPECT_EQ(FindStockEntry(trip + QLatin1Char('/'), 3, table), 2);
    EXPECT_EQ(FindStockEntry(trip, 2, table), -1); // only rows 0..StockN-1
    // The stock folder is the base plus "StocFolder" and the row's folder number in four digits,
    // so 7 gives StocFolder0007; with no matching row the result is empty.
    EXPECT_EQ(GetStockFolder(QStringLiteral("/stock"), trip, 3, table), QStringLiteral("/stock/StocFolder0007"));
    EXPECT_EQ(GetStockFolder(QStringLiteral("/stock"), trip, 2, table), QString());
}

TEST_F(StockLookup, FindsTheSameMediumUnderAnotherMountPoint)
{
    const QList<StockEntry> table{StockEntry{}, // a free row does not stop the search
                                  row(m_cardA + QStringLiteral("/Photos/2004"), DriveType::Removable, 0x1234ABCD,
                                      QStringLiteral("photo"), kCreated, 12),
                                  row(m_cardA + QStringLiteral("/Photos/2004"), DriveType::Removable, 0x1234ABCD,
                                      QStringLiteral("PHOTO"), kCreated, 13)};
    remountCard();
    const QString moved = m_cardB + QStringLiteral("/Photos/2004");
    // The label comparison ignores case, so row 1 with "photo" matches first and row 2 is never
    // reached.
    EXPECT_EQ(FindStockEntry(moved, 3, table), 1);
    EXPECT_EQ(GetStockFolder(QStringLiteral("/stock"), moved, 3, table), QStringLiteral("/stock/StocFolder0012"));
    EXPECT_EQ(FindStockEntry(moved, 99, table), 1); // a count beyond the table is cut to it
}

TEST_F(StockLookup, RefusesAnotherMediumOrCreationDate)
{
    const QString stored = m_cardA + QStringLiteral("/Photos/2004");
    const QString moved = m_cardB + QStringLiteral("/Photos/2004");
    const struct
    {
        const char* what;
        StockEntry entry;
        int expected;
    } cases[] = {
        {"same", row(stored, DriveType::Removable, 0x1234ABCD, QStringLiteral("PHOTO"), kCreated, 1), 0},
        {"creation date", row(stored, DriveType::Removable, 0x1234ABCD, QStringLiteral("PHOTO"), kCreated + 1, 1), -1},
        {"serial", row(stored, DriveType::Removable, 0x1234ABCE, QStringLiteral("PHOTO"), kCreated, 1), -1},
        {"label", row(stored, DriveType::Removable, 0x1234ABCD, QStringLiteral("PHOTOS"), kCreated, 1), -1},
        {"type", row(stored, DriveType::CdRom, 0x1234ABCD, QStringLiteral("PHOTO"), kCreated, 1), -1},
        {"path",
         row(m_cardA + QStringLiteral("/Photos/2005"), DriveType::Removable, 0x1234ABCD, QStringLiteral("PHOTO"),
             kCreated, 1),
         -1},
    };
    remountCard();
    for (const auto& c : cases)
        EXPECT_EQ(FindStockEntry(moved, 1, {c.entry}), c.expected) << c.what;
    // A date handed in is used as it is.
    EXPECT_EQ(FindStockEntry(moved, 1, {cases[1].entry}, kCreated + 1), 0);
}

TEST_F(StockLookup, AnUnreadableCreationDateIsComparedAsZero)
{
    remountCard();
    const QString gone = m_cardB + QStringLiteral("/Photos/missing");
    const QString stored = m_cardA + QStringLiteral("/Photos/missing");
    // The missing folder has no readable creation date, so the row that stores 0 matches and the
    // row that stores kCreated does not.
    EXPECT_EQ(FindStockEntry(gone, 1, {row(stored, DriveType::Removable, 0x1234ABCD, QStringLiteral("PHOTO"), 0, 1)}),
              0);
    EXPECT_EQ(
        FindStockEntry(gone, 1, {row(stored, DriveType::Removable, 0x1234ABCD, QStringLiteral("PHOTO"), kCreated, 1)}),
        -1);
}

TEST_F(StockLookup, MediaWithoutLabelOrSerialNeedALongEnoughPath)
{
    // The card comes back with serial 0 and no label, so only the path below the mount point and
    // the date can identify it.
    remountCard(0, QString());
    const QList<StockEntry> table{row(m_cardA + QStringLiteral("/abc"), DriveType::Removable, 0, QString(), 0, 1),
                                  row(m_cardA + QStringLiteral("/abcd"), DriveType::Removable, 0, QString(), 0, 2)};
    m_drives.fake.setFolderCreated(m_cardB + QStringLiteral("/abc"), dateTimeFromValue(0));
    m_drives.fake.setFolderCreated(m_cardB + QStringLiteral("/abcd"), dateTimeFromValue(0));
    // With nothing else to compare, the three-letter folder is refused while the four-letter one
    // matches its row.
    EXPECT_EQ(FindStockEntry(m_cardB + QStringLiteral("/abc"), 2, table), -1);
    EXPECT_EQ(FindStockEntry(m_cardB + QStringLiteral("/abcd"), 2, table), 1);
}

TEST_F(StockLookup, ADriveRootMatchesOnlyRootRowsWithoutDate)
{
    remountCard();
    const QList<StockEntry> table{
        row(m_cardA + QStringLiteral("/Photos"), DriveType::Removable, 0x1234ABCD, QStringLiteral("PHOTO"), 1, 1),
        row(m_cardA, DriveType::Removable, 0x1234ABCD, QStringLiteral("PHOTO"), 12345, 2)};
    // The mount root, given with a trailing slash, matches the row that stores the old mount root
    // even though that row's date 12345 differs. It does not match the subfolder row.
    EXPECT_EQ(FindStockEntry(m_cardB + QLatin1Char('/'), 2, table), 1);
    // A relative path and an empty path match no row.
    EXPECT_EQ(FindStockEntry(QStringLiteral("relative/path"), 2, table), -1);
    EXPECT_EQ(FindStockEntry(QString(), 2, table), -1);
}

} // namespace
