/*
 * Exercises the settings store, a list of keys and typed values that ignores letter case and
 * round-trips through a binary file. The file holds a 35-byte signature, a little-endian 16-bit
 * count, a blank entry 0 and then one record per key: a length-prefixed key, a 16-bit type tag and
 * the value. Tests save, compare the file with bytes built by the local helpers, and then load a
 * fresh store to check keys and value types. Unreadable paths must load as an empty store and be
 * moved aside under a dated name. A later save must still write a whole file.
 */
#include "app/foundation/settingsstore.h"

#include "control/base/olevariant.h"
#include "platform/fs/attributes.h"
#include "platform/fs/safewrite.h"
#include "tests/support/fifoguard.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <limits>

using zv::saveSettingsNow;
using zv::SettingsStore;

namespace {

// Encodes v as two little-endian bytes, the form of the file's counts, lengths and tags. For
// example 5 gives 05 00, and -1 gives FF FF, which the negative-count case depends on.
QByteArray le16(int v)
{
    QByteArray bytes(2, '\0');
    bytes[0] = char(v & 0xff);
    bytes[1] = char((v >> 8) & 0xff);
    return bytes;
}

// The 35-byte signature at the start of a store file; trailing spaces pad it to that length, and
// loading accepts it in any letter case.
QByteArray signature()
{
    return QByteArray("Zendravolist 98 By Velmoran        ");
}

// Every test in this file uses this one name, so a later save in the same test overwrites the
// earlier file.
QString storePath()
{
    return zv::test::tempDir() + QStringLiteral("/SettingInfo.afi");
}

} // namespace

// Only one entry may exist per key whatever its case. The first spelling is kept, later sets
// change only the value, and reading a missing key adds nothing.
TEST(SettingsStore, KeysIgnoreLetterCaseAndKeepFirstSpelling)
{
    SettingsStore store;
    store.SetSettingValue(QStringLiteral("Wspace"), 3);
    // This key differs from the one above only in case, so it updates that entry's value instead
    // of adding a second entry.
    store.SetSettingValue(QStringLiteral("WSpace"), 7);
    EXPECT_EQ(store.SettingN(), 1);
    EXPECT_EQ(store.entries()[0].Key, QStringLiteral("Wspace"));
    EXPECT_EQ(store.GetSettingValue(QStringLiteral("WSPACE"), 0).toInt(), 7);
    // An absent key returns the caller's default, here 42, and the count check after it shows the
    // lookup did not insert the key.
    EXPECT_EQ(store.GetSettingValue(QStringLiteral("Missing"), 42).toInt(), 42);
    EXPECT_EQ(store.SettingN(), 1);
}

TEST(SettingsStore, ThreeTypedKeysSaveToExactBytesAndLoadBackWithTheirTypes)
{
    SettingsStore store(storePath());
    store.LoadSettingInfo(); // no file yet: empty, and saving is allowed
    EXPECT_TRUE(store.loadSucceeded());
    // A short value is written with tag 2 and two bytes, and it loads back as a short, as the
    // metaType check below requires.
    store.SetSettingValue(QStringLiteral("A"), QVariant::fromValue<short>(5));
    store.SetSettingValue(QStringLiteral("B"), QStringLiteral("x"));
    const double date = 37726.5; // 2003-04-15 12:00
    store.SetSettingValue(QStringLiteral("C"), QVariant::fromValue(orvi::OleDate{date}));
    ASSERT_TRUE(store.SaveSettingInfo());

    // The double's eight bytes are copied in host order, so the expected bytes equal the file's
    // only on a little-endian host.
    QByteArray dateBytes(8, 0);
    memcpy(dateBytes.data(), &date, 8);
    // The count 3 covers A, B and C only. Entry 0 is written as an empty key with tag 0 and no
    // value. Tag 8 carries a 16-bit length and then the text, and tag 7 carries the eight date
    // bytes.
    const QByteArray expected = signature() + le16(3) + le16(0) + le16(0) // entry 0
                                + le16(1) + "A" + le16(2) + le16(5)       // Integer
                                + le16(1) + "B" + le16(8) + le16(1) + "x" // text
                                + le16(1) + "C" + le16(7) + dateBytes;    // date
    EXPECT_EQ(zv::test::readFile(storePath()), expected);

    // Lookups here use lower-case keys, so they also check that the loaded keys match without
    // regard to case.
    SettingsStore again(storePath());
    again.LoadSettingInfo();
    ASSERT_EQ(again.SettingN(), 3);
    EXPECT_EQ(again.GetSettingValue(QStringLiteral("a")).metaType(), QMetaType::fromType<short>());
    EXPECT_EQ(again.GetSettingValue(QStringLiteral("a")).toInt(), 5);
    EXPECT_EQ(again.GetSettingValue(QStringLiteral("b")), QVariant(QStringLiteral("x")));
    EXPECT_EQ(again.GetSettingValue(QStringLiteral("c")).value<orvi::OleDate>().value, date);
}

// A save must replace the whole file. A three-entry save over a ten-entry file must load exactly
// three entries, with none left over from the longer file.
TEST(SettingsStore, SavingFewerEntriesOverALongerFileLoadsExactlyThem)
{
    SettingsStore store(storePath());
    for (int i = 0; i < 10; ++i)
        store.SetSettingValue(QStringLiteral("Key%1").arg(i), i);
    ASSERT_TRUE(store.SaveSettingInfo());
    SettingsStore small(storePath());
    for (int i = 0; i < 3; ++i)
        small.SetSettingValue(QStringLiteral("K%1").arg(i), QStringLiteral("v%1").arg(i));
    ASSERT_TRUE(small.SaveSettingInfo());
    SettingsStore loaded(storePath());
    loaded.LoadSettingInfo();
    ASSERT_EQ(loaded.SettingN(), 3);
    EXPECT_EQ(loaded.entries()[2].Key, QStringLiteral("K2"));
}

TEST(SettingsStore, SignatureInOtherLetterCaseLoads)
{
    // Tag 3 carries four little-endian bytes, so 09 00 00 00 loads as 9.
    const QByteArray bytes = QByteArray("ZENDRAVOLIST 98 BY VELMORAN        ") + le16(1) + le16(0) + le16(0) + le16(1) +
                             "K" + le16(3) + QByteArray("\x09\0\0\0", 4);
    zv::test::writeFile(storePath(), bytes);
    SettingsStore store(storePath());
    store.LoadSettingInfo();
    EXPECT_TRUE(store.loadSucceeded());
    EXPECT_EQ(store.GetSettingValue(QStringLiteral("k")).toInt(), 9);
}

// Files that exist but cannot be read load as the empty store; they are kept beside it
// under a new name, and the next save writes a complete new file that loads back.
TEST(SettingsStore, UnreadableFilesAreSetAsideAndTheNextSaveWritesACompleteFile)
{
    // Every case is expected to load as zero entries with loadSucceeded false. The hidden case
    // holds well-formed bytes for an empty store, so only its hidden attribute makes the file
    // count as unreadable.
    const struct
    {
        const char* what;
        QByteArray bytes;
        bool hidden;
    } cases[] = {
        {"foreign signature", QByteArray("Some other program's file 1.0      ") + le16(0) + le16(0) + le16(0), false},
        {"negative count", signature() + le16(-1), false},
        {"truncated entry", signature() + le16(2) + le16(0) + le16(0) + le16(1) + "A", false},
        {"unknown variant tag", signature() + le16(1) + le16(0) + le16(0) + le16(1) + "A" + le16(99), false},
        {"too short", QByteArray("Zendravolist"), false},
        {"hidden", signature() + le16(0) + le16(0) + le16(0), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = storePath();
        ASSERT_TRUE(zv::test::writeFile(path, c.bytes));
        if (c.hidden)
            ASSERT_TRUE(zv::setFileAttributes(path, zv::Attr::Hidden).ok());
        SettingsStore store(path);
        store.LoadSettingInfo();
        EXPECT_EQ(store.SettingN(), 0);
        EXPECT_FALSE(store.loadSucceeded());
        const QString kept = store.keptUnreadableAs();
        // The kept name is the path plus ".damaged-" and today's date as yyyyMMdd.
        EXPECT_EQ(kept, path + QStringLiteral(".damaged-") + QDate::currentDate().toString(u"yyyyMMdd"));
        EXPECT_EQ(zv::test::readFile(kept), c.bytes);

        // The save after a failed load must succeed and must leave the kept copy byte-for-byte
        // unchanged, as the last check of the loop confirms.
        store.SetSettingValue(QStringLiteral("New"), 1);
        ASSERT_TRUE(store.SaveSettingInfo());
        SettingsStore again(path);
        again.LoadSettingInfo();
        EXPECT_TRUE(again.loadSucceeded());
        EXPECT_EQ(again.GetSettingValue(QStringLiteral("new")).toInt(), 1);
        EXPECT_EQ(zv::test::readFile(kept), c.bytes);
        // Removing both files lets the next case start with no file and no earlier kept copy, so
        // its kept name is again the plain dated one.
        QFile::remove(path);
        QFile::remove(kept);
    }
}

// A folder or a named pipe under the settings file's name: the load neither fails the
// start nor waits on the pipe; the thing is moved aside and the next save writes the file.
TEST(SettingsStore, AFolderOrAPipeUnderItsNameIsSetAsideWithoutWaiting)
{
    for (const bool pipe : {false, true}) {
        SCOPED_TRACE(pipe ? "named pipe" : "folder");
        const QString path = storePath();
        if (pipe)
            ASSERT_TRUE(zv::test::makeFifo(path));
        else
            ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/inside")));
        // finish() must return false: the failure message treats true as a load that blocked on
        // the pipe.
        zv::test::FifoGuard guard(path);
        SettingsStore store(path);
        store.LoadSettingInfo();
        EXPECT_FALSE(guard.finish()) << "the load waited on the pipe";
        EXPECT_FALSE(store.loadSucceeded());
        const QString kept = store.keptUnreadableAs();
        ASSERT_FALSE(kept.isEmpty());
        // What was set aside keeps its kind, so a moved folder is still a folder and a moved pipe
        // is not.
        EXPECT_EQ(QFileInfo(kept).isDir(), !pipe);
        EXPECT_TRUE(QFileInfo::exists(kept));

        store.SetSettingValue(QStringLiteral("New"), 1);
        ASSERT_TRUE(store.SaveSettingInfo());
        // The save must create an ordinary file where the folder or pipe stood.
        ASSERT_TRUE(QFileInfo(path).isFile());
        SettingsStore again(path);
        again.LoadSettingInfo();
        EXPECT_TRUE(again.loadSucceeded());
        EXPECT_EQ(again.GetSettingValue(QStringLiteral("new")).toInt(), 1);
        QFile::remove(path);
        // The folder case needs a recursive removal because the set-aside folder still holds its
        // "inside" subfolder.
        if (pipe)
            QFile::remove(kept);
        else
            QDir(kept).removeRecursively();
    }
}

// A second damaged file on the same day never replaces the one kept first.
TEST(SettingsStore, AKeptDamagedFileIsNeverReplaced)
{
    const QString path = storePath();
    QString first;
    // Both loads happen on the same day and at the same path, so the second kept copy takes the
    // first one's name plus "-2".
    for (const QByteArray& bytes : {QByteArray("first damage"), QByteArray("second damage")}) {
        ASSERT_TRUE(zv::test::writeFile(path, bytes));
        SettingsStore store(path);
        store.LoadSettingInfo();
        ASSERT_FALSE(store.keptUnreadableAs().isEmpty());
        EXPECT_EQ(zv::test::readFile(store.keptUnreadableAs()), bytes);
        if (first.isEmpty())
            first = store.keptUnreadableAs();
        else
            EXPECT_EQ(store.keptUnreadableAs(), first + QStringLiteral("-2"));
    }
    // The first kept copy must still hold its own bytes after the second damaged load.
    EXPECT_EQ(zv::test::readFile(first), QByteArray("first damage"));
}

// A NaN or infinite number stored in any numeric type reads as the caller's default.
TEST(SettingsStore, NonFiniteNumbersReadAsTheDefault)
{
    // Non-finite values are still saved and loaded as entries (the count is 4); only reading them
    // replaces the value with the caller's default 7.0, while the finite 2.5 reads as stored.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    SettingsStore store(storePath());
    store.SetSettingValue(QStringLiteral("Date"), QVariant::fromValue(orvi::OleDate{nan}));
    store.SetSettingValue(QStringLiteral("Double"), std::numeric_limits<double>::infinity());
    store.SetSettingValue(QStringLiteral("Single"), QVariant(float(nan)));
    store.SetSettingValue(QStringLiteral("Fine"), 2.5);
    ASSERT_TRUE(store.SaveSettingInfo());
    SettingsStore loaded(storePath());
    loaded.LoadSettingInfo();
    ASSERT_EQ(loaded.SettingN(), 4);
    for (const char* key : {"Date", "Double", "Single"})
        EXPECT_EQ(loaded.GetSettingValue(QString::fromLatin1(key), 7.0), QVariant(7.0)) << key;
    EXPECT_EQ(loaded.GetSettingValue(QStringLiteral("Fine"), 7.0), QVariant(2.5));
}

// Code page 932 cannot encode the "é" in the path, so that entry is dropped from the file, not
// written changed. The Japanese text encodes and survives, which leaves one entry.
TEST(SettingsStore, ValuesCp932CannotHoldAreLeftOutNotAltered)
{
    SettingsStore store(storePath());
    store.SetSettingValue(QStringLiteral("Path"), QStringLiteral("/home/u/Café"));
    store.SetSettingValue(QStringLiteral("Ok"), QStringLiteral("写真"));
    ASSERT_TRUE(store.SaveSettingInfo());
    SettingsStore loaded(storePath());
    loaded.LoadSettingInfo();
    EXPECT_EQ(loaded.SettingN(), 1);
    EXPECT_EQ(loaded.GetSettingValue(QStringLiteral("Path"), QStringLiteral("default")).toString(),
              QStringLiteral("default"));
    EXPECT_EQ(loaded.GetSettingValue(QStringLiteral("Ok")).toString(), QStringLiteral("写真"));
}

// A window's save of the store on a full disk says which file failed and why, keeps the
// file as it was, and the next save writes it.
TEST(SettingsStore, ASaveNowThatFailsSaysWhichFileAndWhy)
{
    const QString path = storePath();
    SettingsStore store(path);
    store.SetSettingValue(QStringLiteral("TrapeFullOut"), 0);
    ASSERT_TRUE(saveSettingsNow(store));
    const QByteArray before = zv::test::readFile(path);
    // A successful save shows no prompt.
    EXPECT_TRUE(zv::test::prompt().shown().isEmpty());

    store.SetSettingValue(QStringLiteral("TrapeFullOut"), 1);
    // Forces the next write to fail with ENOSPC. It is reset to 0 right after, so the retry below
    // can succeed.
    zv::setWriteFailureForTests(ENOSPC);
    EXPECT_FALSE(saveSettingsNow(store));
    zv::setWriteFailureForTests(0);
    ASSERT_EQ(zv::test::prompt().shownTexts().size(), 1);
    const QString text = zv::test::prompt().shownTexts().first();
    // The prompt text starts with a fixed message, CR LF and the file's path, and it ends with the
    // system's reason text for the error.
    EXPECT_TRUE(text.startsWith(QStringLiteral("設定を保存できませんでした。\r\n") + path)) << text.toStdString();
    EXPECT_TRUE(text.endsWith(zv::systemReasonText(ENOSPC))) << text.toStdString();
    EXPECT_EQ(zv::test::readFile(path), before);

    // The retry writes the changed value 1 that the failed save could not.
    ASSERT_TRUE(saveSettingsNow(store));
    SettingsStore next(path);
    next.LoadSettingInfo();
    EXPECT_EQ(next.GetSettingValue(QStringLiteral("TrapeFullOut")).toInt(), 1);
    // A store without a file writes nothing and says nothing.
    SettingsStore pathless;
    // A store built without a path returns false and adds no prompt, so the prompt count stays at
    // the one from the failed save.
    EXPECT_FALSE(saveSettingsNow(pathless));
    EXPECT_EQ(zv::test::prompt().shownTexts().size(), 1);
}
