// Whole-file writes that a kill or a full disk cannot leave half done, and the removal of
// what interrupted runs left behind.

#include "platform/fs/fileops.h"
#include "platform/fs/safewrite.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>

namespace zv {
namespace {

using test::readFile;
using test::tempDir;
using test::writeFile;

QStringList namesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

TEST(WriteFileAtomically, ReplacesTheFileAndLeavesNoTemporary)
{
    const QString path = tempDir() + QStringLiteral("/PicInfo3.afi");
    ASSERT_TRUE(writeFile(path, "old"));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    bool created = false;
    ASSERT_TRUE(writeFileAtomically(path, "new bytes", &created));
    EXPECT_TRUE(created);
    EXPECT_EQ(readFile(path), "new bytes");
    EXPECT_EQ(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions())
        << "the file keeps its permissions";
    EXPECT_EQ(namesIn(tempDir()), QStringList{QStringLiteral("PicInfo3.afi")});
    EXPECT_TRUE(lastWriteFailure().isEmpty());
}

// Files written many at once and flushed together at the end: each still replaces its old
// file whole or not at all, and the one flush reports the file system's answer.
TEST(WriteFileReplacing, WholeOrNothingWithoutAFlushEach)
{
    const QString folder = tempDir() + QStringLiteral("/page");
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/S_A.jpg");
    ASSERT_TRUE(writeFile(path, "old"));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(writeFileReplacing(path, "new bytes"));
    EXPECT_EQ(readFile(path), "new bytes");
    EXPECT_EQ(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());

    setWriteFailureForTests(ENOSPC);
    EXPECT_FALSE(writeFileReplacing(path, "newer"));
    EXPECT_FALSE(copyFileUnsynced(path, folder + QStringLiteral("/copy.jpg")).ok());
    setWriteFailureForTests(0);
    EXPECT_EQ(readFile(path), "new bytes");
    EXPECT_EQ(lastWriteFailure(), QStringLiteral("ディスクの空き容量が不足しています。"));
    EXPECT_EQ(namesIn(folder), QStringList{QStringLiteral("S_A.jpg")});

    // Copies of a file and of a tree, then the one flush of their file system.
    ASSERT_TRUE(copyFileUnsynced(path, folder + QStringLiteral("/copy.jpg")).ok());
    EXPECT_FALSE(copyFileUnsynced(path, folder + QStringLiteral("/copy.jpg")).ok()) << "no replacing unless asked";
    ASSERT_TRUE(copyTreeUnsynced(folder, tempDir() + QStringLiteral("/page2")).ok());
    EXPECT_EQ(readFile(tempDir() + QStringLiteral("/page2/copy.jpg")), "new bytes");
    EXPECT_TRUE(syncFileSystemOf(tempDir()));
    EXPECT_FALSE(syncFileSystemOf(tempDir() + QStringLiteral("/missing")));
    EXPECT_FALSE(lastWriteFailure().isEmpty());
    // Or the names of copies each flushed by itself, with their folder.
    EXPECT_TRUE(syncFolder(folder));
    EXPECT_TRUE(lastWriteFailure().isEmpty());
    EXPECT_FALSE(syncFolder(tempDir() + QStringLiteral("/missing")));
    EXPECT_FALSE(lastWriteFailure().isEmpty());
}

TEST(WriteFileAtomically, AFailureKeepsTheOldFileAndNamesTheReason)
{
    const QString path = tempDir() + QStringLiteral("/StockInfo.afi");
    ASSERT_TRUE(writeFile(path, "old"));
    setWriteFailureForTests(ENOSPC);
    EXPECT_FALSE(writeFileAtomically(path, "new"));
    setWriteFailureForTests(0);
    EXPECT_EQ(readFile(path), "old");
    EXPECT_EQ(lastWriteFailure(), QStringLiteral("ディスクの空き容量が不足しています。"));
    EXPECT_EQ(namesIn(tempDir()), QStringList{QStringLiteral("StockInfo.afi")});

    // A folder standing at the name is never replaced, and no temporary was made for it.
    const QString folder = tempDir() + QStringLiteral("/TextPicInfo3.txt");
    QDir().mkpath(folder);
    bool created = true;
    EXPECT_FALSE(writeFileAtomically(folder, "x", &created));
    EXPECT_FALSE(created);
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST(FailureReason, FullDiskAndRefusalInTheUsersWords)
{
    EXPECT_EQ(failureReason(FsResult::failure(FsError::NoSpace, QStringLiteral("/a: No space left on device"))),
              QStringLiteral("ディスクの空き容量が不足しています。"));
    EXPECT_EQ(failureReason(FsResult::failure(FsError::Permission, QStringLiteral("/a"))),
              QStringLiteral("書き込む権限がありません。"));
    EXPECT_EQ(failureReason(FsResult::success()), QString());
    EXPECT_EQ(copyErrorText(QString()), QStringLiteral("コピー中にエラーが発生しました。"));
    EXPECT_EQ(copyErrorText(QStringLiteral("ディスクの空き容量が不足しています。")),
              QStringLiteral("コピー中にエラーが発生しました。\r\nディスクの空き容量が不足しています。"));
}

// The system's reasons a file operation meets are told in the user's words; the path a result
// names stays in front of them.
TEST(FailureReason, SystemReasonsAreToldInTheUsersWords)
{
    for (const int err :
         {EISDIR, ENOTDIR, ENOENT, EEXIST, ENOTEMPTY, ENAMETOOLONG, EINVAL, ELOOP,  EXDEV, EBUSY, ETXTBSY,
          EFBIG,  EMFILE,  ENOMEM, ENODEV, ESTALE,    EOPNOTSUPP,   ENOSPC, EACCES, EROFS, EIO,   EPROTO}) {
        const QString words = systemReasonText(err);
        EXPECT_FALSE(words.isEmpty()) << err;
        EXPECT_FALSE(words.contains(QString::fromLocal8Bit(std::strerror(err)))) << err;
        EXPECT_FALSE(words.contains(QRegularExpression(QStringLiteral("[A-Za-z]{3}")))) << words.toStdString();
    }
    const FsResult folder = FsResult::fromErrno(EISDIR, QStringLiteral("/a/page.htm"));
    EXPECT_EQ(failureReason(folder), QStringLiteral("/a/page.htm: ") + systemReasonText(EISDIR));
    EXPECT_EQ(failureText(folder), QStringLiteral("/a/page.htm: ") + systemReasonText(EISDIR));
    EXPECT_EQ(failureNaming(QStringLiteral("/a/page.htm"), folder, QStringLiteral("\r\n")),
              QStringLiteral("/a/page.htm: ") + systemReasonText(EISDIR));
    const FsResult full = FsResult::fromErrno(ENOSPC, QStringLiteral("/a/b.jpg"));
    EXPECT_EQ(failureReason(full), systemReasonText(ENOSPC));
    EXPECT_EQ(failureText(full), QStringLiteral("/a/b.jpg: ") + systemReasonText(ENOSPC));
    // A failure the program worded itself stays as it is.
    const FsResult own = FsResult::failure(FsError::SourceLeft, QStringLiteral("元のフォルダが残っています"));
    EXPECT_EQ(failureText(own), own.text);
}

TEST(RemoveLeftovers, TemporariesAndProbesGoBackupsReturnOrStayTheUsersFilesStay)
{
    const QString f = tempDir() + QStringLiteral("/album");
    struct Entry
    {
        const char* name;
        bool folder;
        const char* afterwards; // the name it has after the clean-up, or nullptr when gone
    };
    const Entry entries[] = {
        {".zvtmp-00001a2b3c4d", false, nullptr},                       // a half-written copy
        {".zvtmp-0000000099ff", true, nullptr},                        // a half-copied folder: to the trash
        {".zvtmp-AddPicWork-Ab12Cd", true, nullptr},                   // a work folder of the adder
        {"FDWC45296.TMP", false, nullptr},                             // a probe of the folder test
        {"fdwc007.tmp", false, nullptr},                               // the same, as a FAT disk spells it
        {".zv-replaced-0-L001.jpg", false, ".zv-replaced-0-L001.jpg"}, // beside L001.jpg: no journal names it
        {".zv-replaced-3-L002.jpg", false, "L002.jpg"},                // the merge stopped before it
        {"L001.jpg", false, "L001.jpg"},                               // the user's own files stay
        {"FDWC.TMP", false, "FDWC.TMP"},                               // not a probe name
        {"FDWC123", true, "FDWC123"},                                  // a folder of that look is not ours
        {"zvtmp-1", false, "zvtmp-1"},                                 //
        {".zv-replaced-x-L003.jpg", false, ".zv-replaced-x-L003.jpg"}, // not a backup name
        {".zvtmp-scan-0123456789abcdef.jpg", false, nullptr},          // a scanned page's
        // The prefix in a shape the program never draws is a user's name.
        {".zvtmp-holiday", true, ".zvtmp-holiday"},
        {".zvtmp-2024", true, ".zvtmp-2024"},
        {".zvtmp-cafe", false, ".zvtmp-cafe"},
        {".zvtmp-0a1b2c3d4e5", false, ".zvtmp-0a1b2c3d4e5"},
        {".zvtmp-0a1b2c3d4e5f6", false, ".zvtmp-0a1b2c3d4e5f6"},
        {".zvtmp-AddPicWork-x", true, ".zvtmp-AddPicWork-x"},
    };
    for (const Entry& e : entries) {
        const QString path = f + QLatin1Char('/') + QLatin1String(e.name);
        if (e.folder)
            ASSERT_TRUE(writeFile(path + QStringLiteral("/inside.jpg"), "x"));
        else
            ASSERT_TRUE(writeFile(path, e.name));
    }
    EXPECT_EQ(removeLeftovers(f), 7);
    QStringList expected;
    for (const Entry& e : entries)
        if (e.afterwards)
            expected.append(QLatin1String(e.afterwards));
    expected.sort();
    EXPECT_EQ(namesIn(f), expected);
    EXPECT_EQ(readFile(f + QStringLiteral("/L002.jpg")), ".zv-replaced-3-L002.jpg") << "the backup took its name back";
    EXPECT_EQ(readFile(f + QStringLiteral("/L001.jpg")), "L001.jpg");
    // A folder of a temporary's name may hold what a user put there: it went whole to the trash.
    const QString trash = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash/files");
    EXPECT_EQ(readFile(trash + QStringLiteral("/.zvtmp-0000000099ff/inside.jpg")), "x");
    EXPECT_EQ(readFile(trash + QStringLiteral("/.zvtmp-AddPicWork-Ab12Cd/inside.jpg")), "x");
}

TEST(MoveAcrossFileSystems, LeavesNothingButTheTarget)
{
    setForceCrossDeviceForTests(true);
    const QString from = tempDir() + QStringLiteral("/a/sFolder");
    ASSERT_TRUE(writeFile(from + QStringLiteral("/PicInfo3.afi"), "records"));
    ASSERT_TRUE(writeFile(tempDir() + QStringLiteral("/a/L001.jpg"), "picture"));
    QDir().mkpath(tempDir() + QStringLiteral("/b"));
    EXPECT_TRUE(moveEntry(from, tempDir() + QStringLiteral("/b/sFolder")));
    EXPECT_TRUE(moveEntry(tempDir() + QStringLiteral("/a/L001.jpg"), tempDir() + QStringLiteral("/b/L001.jpg")));
    setForceCrossDeviceForTests(false);
    EXPECT_EQ(namesIn(tempDir() + QStringLiteral("/a")), QStringList());
    EXPECT_EQ(namesIn(tempDir() + QStringLiteral("/b")), (QStringList{"L001.jpg", "sFolder"}));
    EXPECT_EQ(readFile(tempDir() + QStringLiteral("/b/sFolder/PicInfo3.afi")), "records");
}

} // namespace
} // namespace zv
