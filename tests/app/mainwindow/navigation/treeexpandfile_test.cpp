// TreeViewExpand.afi: the bytes written, the round trip, and the files the reader refuses.

#include "app/mainwindow/navigation/treeexpandfile.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace zv;

// Layout traced here: a 35-byte signature, a 2-byte little-endian count, then for each key a
// 2-byte little-endian length and its bytes. "\\\\DeskTop" is two backslashes and DeskTop, 9 bytes
// at 39 to 47; "/home/u/" is 8 bytes and 写真 4 more, so the second length is 12 and the file is 48
// + 2 + 12 = 62 bytes.
TEST(TreeExpandFile, WritesSignatureCountAndKeysAndReadsThemBack)
{
    const QString path = TreeExpandFilePath(test::tempDir());
    const QStringList keys{QStringLiteral("\\\\DeskTop"), QStringLiteral("/home/u/写真")};
    ASSERT_TRUE(WriteTreeExpandFile(path, keys));
    const QByteArray bytes = test::readFile(path);
    EXPECT_EQ(bytes.left(35), QByteArray("Zendravolist 98 By Velmoran        "));
    EXPECT_EQ(bytes.mid(35, 2), QByteArray("\x02\x00", 2));
    EXPECT_EQ(bytes.mid(37, 2), QByteArray("\x09\x00", 2));
    EXPECT_EQ(bytes.mid(39, 9), QByteArray("\\\\DeskTop"));
    // 写真 is two double-byte characters in CP932.
    EXPECT_EQ(bytes.mid(48, 2), QByteArray("\x0c\x00", 2));
    EXPECT_EQ(bytes.size(), 48 + 2 + 12);
    EXPECT_EQ(ReadTreeExpandFile(path), keys);
    // The listing includes hidden files, and exactly one entry means the write left no temporary
    // file beside the result.
    EXPECT_TRUE(
        QDir(test::tempDir()).entryList(QDir::Files | QDir::Hidden).contains(QStringLiteral("TreeViewExpand.afi")));
    EXPECT_EQ(QDir(test::tempDir()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary left";

    // No expanded node: signature and a count of 0, which restores nothing.
    ASSERT_TRUE(WriteTreeExpandFile(path, {}));
    // 35 signature bytes plus the 2 count bytes.
    EXPECT_EQ(test::readFile(path).size(), 37);
    EXPECT_TRUE(ReadTreeExpandFile(path).isEmpty());
}

// The first case shows that a lower-case signature with other bytes after "velmoran" is accepted
// and that bytes after the last key are ignored.
TEST(TreeExpandFile, ReaderIsBoundsCheckedAndIgnoresTrailingBytes)
{
    const QString path = test::tempDir() + QStringLiteral("/TreeViewExpand.afi");
    const QByteArray sig("zendravolist 98 by velmoranXXXXXXXX");
    // One length byte and a zero high byte, so this helper only suits keys under 256 bytes.
    auto key = [](const QByteArray& k) { return QByteArray(1, char(k.size())) + QByteArray(1, 0) + k; };
    struct Case
    {
        const char* what;
        QByteArray bytes;
        QStringList expected;
    };
    // Reading is all or nothing: "count beyond the keys" holds one good key yet yields an empty
    // list. 0xFFFF is refused as a negative count or length, and 0x50 (80) is far more than the 2
    // bytes left.
    const QList<Case> cases{
        {"other case signature, old bytes after the keys",
         sig + QByteArray("\x01\x00", 2) + key("/a") + "/old/bytes",
         {QStringLiteral("/a")}},
        {"wrong signature",
         QByteArray("Zendravolist 99 By Velmoran        ") + QByteArray("\x01\x00", 2) + key("/a"),
         {}},
        {"negative count", sig + QByteArray("\xff\xff", 2) + key("/a"), {}},
        {"count beyond the keys", sig + QByteArray("\x02\x00", 2) + key("/a"), {}},
        {"length beyond the file", sig + QByteArray("\x01\x00", 2) + QByteArray("\x50\x00/a", 4), {}},
        {"negative length", sig + QByteArray("\x01\x00", 2) + QByteArray("\xff\xff/a", 4), {}},
        {"cut in the count", sig + QByteArray("\x01", 1), {}},
        {"empty", QByteArray(), {}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(test::writeFile(path, c.bytes));
        EXPECT_EQ(ReadTreeExpandFile(path), c.expected) << c.what;
    }
    EXPECT_TRUE(ReadTreeExpandFile(test::tempDir() + QStringLiteral("/none.afi")).isEmpty());
}

// The result also shows that the written count matched the one kept key, since a count above the
// keys present reads back empty.
TEST(TreeExpandFile, KeysCp932CannotHoldAreLeftOut)
{
    const QString path = TreeExpandFilePath(test::tempDir());
    ASSERT_TRUE(WriteTreeExpandFile(path, {QStringLiteral("/a/Café"), QStringLiteral("/a/b")}));
    EXPECT_EQ(ReadTreeExpandFile(path), QStringList{QStringLiteral("/a/b")});
}

// The existing file stays writable; only the folder loses its write permission, so the write fails
// because it needs a new entry in the folder, and the old key is still read back.
TEST(TreeExpandFile, UnwritableFolderFailsAndKeepsTheOldFile)
{
    const QString dir = test::tempDir() + QStringLiteral("/ro");
    ASSERT_TRUE(QDir().mkpath(dir));
    const QString path = TreeExpandFilePath(dir);
    ASSERT_TRUE(WriteTreeExpandFile(path, {QStringLiteral("/x")}));
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (QFile(dir + QStringLiteral("/probe")).open(QIODevice::WriteOnly))
        GTEST_SKIP() << "running with privileges";
    EXPECT_FALSE(WriteTreeExpandFile(path, {QStringLiteral("/y")}));
    EXPECT_EQ(ReadTreeExpandFile(path), QStringList{QStringLiteral("/x")});
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
