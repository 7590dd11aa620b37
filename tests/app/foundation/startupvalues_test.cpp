/*
 * Tests the start-up values kept in a settings registry under a Settings group, the hidden
 * start-count file in the data folder, and the single-instance lock. readAtStart fills defaults
 * from the registry and records today as the first date. CountStartup reads the 39-byte count
 * file, a 35-byte signature plus a little-endian 32-bit count, and writes the next count. On a
 * first count it also clears the registry and rebuilds the section from the values in memory.
 * writeAtExit stores the versions and dates as text.
 */
#include "app/foundation/startupvalues.h"

#include "platform/fs/attributes.h"
#include "platform/text/datevalue.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QSettings>
#include <QtEndian>

#include <limits>

using namespace zv;

namespace {

// Pads the signature with spaces to 35 bytes, or cuts it to 35, then appends the count as four
// little-endian bytes. For example, count 4 puts 04 00 00 00 at bytes 35 to 38.
QByteArray startupFile(const QByteArray& signature, int32_t count)
{
    QByteArray bytes = signature.leftJustified(35, ' ', true);
    bytes.resize(39);
    qToLittleEndian<int32_t>(count, bytes.data() + 35);
    return bytes;
}

const QByteArray kSignature("Zendravolist 98 By Velmoran        ");

} // namespace

TEST(StartupValues, FirstStartReadsDefaultsAndWritesTheFirstDate)
{
    const auto registry = openRegistry();
    StartupValues v;
    v.readAtStart(*registry);
    EXPECT_EQ(v.BeforRunVersion, QStringLiteral("1.0.0"));
    EXPECT_EQ(v.NowVersion, QString());
    EXPECT_EQ(v.NetVerifiedDate, joinDateValue(QDate(2000, 5, 11), 0));
    // A first date later than 2020 shows it was taken from today's date, not from a stored one.
    EXPECT_GT(v.FirstDate, joinDateValue(QDate(2020, 1, 1), 0));
    const QString written = registry->value(QStringLiteral("Settings/FirstDate")).toString();
    // The stored text must parse back to the same date value within one second, which is 1/86400
    // of a day.
    EXPECT_NEAR(parseDateValueText(written).value_or(0), v.FirstDate, 1.0 / 86400);
    EXPECT_TRUE(registry->fileName().endsWith(QStringLiteral("/VELMORAN/Zendravolist.conf")));
}

TEST(StartupValues, UnreadableDatesCountAsAbsent)
{
    const auto registry = openRegistry();
    registry->setValue(QStringLiteral("Settings/NetVerifiedDate"), QStringLiteral("not a date"));
    registry->setValue(QStringLiteral("Settings/NewVersionAnnounceDate"), QStringLiteral("2024/03/05"));
    StartupValues v;
    v.readAtStart(*registry);
    // Text that does not parse as a date reads as absentDate, while "2024/03/05" parses into its
    // date.
    EXPECT_EQ(v.NetVerifiedDate, StartupValues::absentDate());
    EXPECT_EQ(v.NewVersionAnnounceDate, joinDateValue(QDate(2024, 3, 5), 0));
}

TEST(StartupValues, CountStartupRebuildsTheSectionOnlyOnAFirstCount)
{
    const struct
    {
        const char* what;
        bool present;
        QByteArray bytes;
        bool rebuilt;
        int32_t after;
    } cases[] = {
        {"no file", false, {}, true, 1},
        {"count 0", true, startupFile(kSignature, 0), true, 1},
        {"foreign signature", true, startupFile("Another program 1.0", 7), true, 1},
        {"too short", true, kSignature.left(30), true, 1},
        {"count 4", true, startupFile(kSignature, 4), false, 5},
        {"signature in other case", true, startupFile(kSignature.toUpper(), 2), false, 3},
        // A negative count is no first start, and the next one is none either.
        {"count -1", true, startupFile(kSignature, -1), false, 1},
        {"count -2", true, startupFile(kSignature, -2), false, 1},
        {"lowest count", true, startupFile(kSignature, std::numeric_limits<int32_t>::min()), false, 1},
        {"highest count", true, startupFile(kSignature, std::numeric_limits<int32_t>::max()), false,
         std::numeric_limits<int32_t>::max()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString data = test::tempDir();
        const QString file = data + QStringLiteral("/StartupNo.afi");
        if (c.present) {
            ASSERT_TRUE(test::writeFile(file, c.bytes));
            // The file is hidden before the call, and the check after it requires it to still be
            // hidden once rewritten.
            ASSERT_TRUE(setFileAttributes(file, Attr::Hidden).ok());
        }
        const auto registry = openRegistry();
        registry->clear();
        // This marker survives only if CountStartup leaves the section alone, so its presence
        // shows whether a rebuild happened.
        registry->setValue(QStringLiteral("Settings/Stray"), QStringLiteral("x"));
        StartupValues v;
        // These in-memory values are the ones a rebuild writes into the fresh section.
        v.FirstDate = joinDateValue(QDate(2020, 2, 3), 0);
        v.NetVerifiedDate = v.NewVersionAnnounceDate = StartupValues::absentDate();
        v.NowVersion = QStringLiteral("5.3.0");
        v.BeforRunVersion = QStringLiteral("4.1.0");
        ASSERT_TRUE(CountStartup(data, v, *registry));
        const QByteArray bytes = test::readFile(file);
        ASSERT_EQ(bytes.size(), 39);
        EXPECT_EQ(bytes.left(35), kSignature);
        EXPECT_EQ(startupCountOf(bytes), c.after);
        EXPECT_TRUE(fileAttributes(file) & Attr::Hidden);
        EXPECT_EQ(registry->contains(QStringLiteral("Settings/Stray")), !c.rebuilt);
        if (c.rebuilt) {
            // The rebuilt BeforRunVersion comes from NowVersion, not from the in-memory 4.1.0:
            // 5.3.0 gives 5.2.9, and writeAtExit below turns 5.3.1 into 5.2.9 as well.
            EXPECT_EQ(registry->value(QStringLiteral("Settings/BeforRunVersion")).toString(), QStringLiteral("5.2.9"));
            EXPECT_EQ(registry->value(QStringLiteral("Settings/NowVersion")).toString(), QStringLiteral("5.3.0"));
            EXPECT_EQ(registry->value(QStringLiteral("Settings/FirstDate")).toString(), QStringLiteral("2020/02/03"));
        }
        // The variable keeps the previous version for this run.
        EXPECT_EQ(v.BeforRunVersion, QStringLiteral("4.1.0"));
    }
}

TEST(StartupValues, CountStartupOnAnEmptyDataFolderWritesCountOne)
{
    const QString data = test::tempDir();
    const auto registry = openRegistry();
    StartupValues v;
    v.readAtStart(*registry);
    ASSERT_TRUE(CountStartup(data, v, *registry));
    // With no file the count written is 1, and the file is exactly the signature followed by 01 00
    // 00 00.
    EXPECT_EQ(test::readFile(data + QStringLiteral("/StartupNo.afi")), startupFile(kSignature, 1));
}

TEST(StartupValues, WriteAtExitStoresTheRunningVersion)
{
    const auto registry = openRegistry();
    StartupValues v;
    v.NetVerifiedDate = joinDateValue(QDate(2026, 1, 2), 0);
    v.NewVersionAnnounceDate = StartupValues::absentDate();
    v.NowVersion = QStringLiteral("5.3.1");
    v.BeforRunVersion = QStringLiteral("4.0.0");
    v.writeAtExit(*registry);
    const auto again = openRegistry();
    EXPECT_EQ(again->value(QStringLiteral("Settings/BeforRunVersion")).toString(), QStringLiteral("5.2.9"));
    EXPECT_EQ(again->value(QStringLiteral("Settings/NetVerifiedDate")).toString(), QStringLiteral("2026/01/02"));
    EXPECT_EQ(again->value(QStringLiteral("Settings/NowVersion")).toString(), QStringLiteral("5.3.1"));
    // Removing the section must take effect in the stored registry, so a freshly opened one no
    // longer holds its keys.
    deleteRegistrySection(*again);
    EXPECT_FALSE(openRegistry()->contains(QStringLiteral("Settings/NowVersion")));
}

TEST(SingleInstanceLock, ASecondHolderIsRefused)
{
    const QString data = test::tempDir() + QStringLiteral("/data");
    SingleInstanceLock first(data);
    // The second lock on the same data folder is refused while the first object still exists.
    ASSERT_TRUE(first.acquire());
    SingleInstanceLock second(data);
    EXPECT_FALSE(second.acquire());
}
