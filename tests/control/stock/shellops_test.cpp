/*
 * Exercises the shell-style operations: whole-folder delete, move and copy, single-file
 * operations, and the helpers that carry album information folders and files. Each test works on
 * album A under X, built by makeAlbum, with a stock root folder that the folder operation uses for
 * copies between siblings. Trees are compared before and after through treeOf and attributes
 * through attrs, while questions to the user are answered in advance with prompt().queueAnswer and
 * read back from prompt().shown(). The checks cover read-only and hidden entries, replaced
 * targets, targets inside or around the source, symbolic links and moves across file systems.
 */
#include "control/stock/shellops.h"
#include "platform/fs/attributes.h"
#include "platform/fs/fileops.h"
#include "tests/platform/fs/fstestutil.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>

#include <sys/stat.h>
#include <unistd.h>

namespace orvi {
namespace {

using zv::test::prompt;
using zv::test::readFile;
using zv::test::tempDir;
using zv::test::writeFile;

// Lists every entry under root, hidden and system ones included, relative to root and sorted, so
// two trees compare equal whatever order the iterator visits them in; root itself is not listed.
QStringList treeOf(const QString& root)
{
    QStringList out;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out.append(it.next().mid(root.size()));
    out.sort();
    return out;
}

// Shortens attribute checks; the value is a combination of zv::Attr flags.
int attrs(const QString& path)
{
    return zv::fileAttributes(path);
}

class ShellOps : public ::testing::Test
{
protected:
    void SetUp() override
    {
        x = tempDir() + QStringLiteral("/X");
        // Created before each test so sibling copies have a place for their work folder; tests
        // that pass tempDir()/nostock instead show what happens without one.
        stockRoot = tempDir() + QStringLiteral("/TmpOpenStockFolder33");
        QDir().mkpath(stockRoot);
        a = makeAlbum(x + QStringLiteral("/A"), "A");
    }

    // Builds an album with a Hidden sFolder holding PicInfo3.afi, a Sub folder and a top-level
    // picture; tag prefixes every file's contents so readFile tells which album a file came from,
    // e.g. "A-picture".
    QString makeAlbum(const QString& path, const QByteArray& tag)
    {
        QDir().mkpath(path + QStringLiteral("/sFolder"));
        QDir().mkpath(path + QStringLiteral("/Sub"));
        writeFile(path + QStringLiteral("/a.jpg"), tag + "-picture");
        writeFile(path + QStringLiteral("/sFolder/PicInfo3.afi"), tag + "-info");
        writeFile(path + QStringLiteral("/Sub/b.jpg"), tag + "-sub");
        zv::setFileAttributes(path + QStringLiteral("/sFolder"), zv::Attr::Hidden);
        return path;
    }

    QString x, a, stockRoot;
};

TEST_F(ShellOps, DeletingAReadOnlyFolderAsksAndCancelKeepsItWithClearedFiles)
{
    zv::setFileAttributes(a + QStringLiteral("/a.jpg"), zv::Attr::ReadOnly);
    zv::setFileAttributes(a + QStringLiteral("/Sub/b.jpg"), zv::Attr::ReadOnly | zv::Attr::Hidden);
    // The folder, a picture and a hidden picture inside it are all ReadOnly, and the queued Cancel
    // answers the question the delete asks.
    zv::setFileAttributes(a, zv::Attr::ReadOnly);
    prompt().queueAnswer(zv::MsgResult::Cancel);

    EXPECT_FALSE(FolderOperation(kModeDelete, a, QString(), stockRoot));
    // Cancelling keeps the folder and its files but leaves the files' attributes cleared to
    // Normal, the hidden one included, while the folder itself stays ReadOnly.
    EXPECT_TRUE(QFileInfo::exists(a + QStringLiteral("/a.jpg")));
    EXPECT_EQ(attrs(a + QStringLiteral("/a.jpg")), zv::Attr::Normal);
    EXPECT_EQ(attrs(a + QStringLiteral("/Sub/b.jpg")), zv::Attr::Normal);
    EXPECT_TRUE(attrs(a) & zv::Attr::ReadOnly);
    ASSERT_EQ(prompt().shown().size(), 1);
    const auto& box = prompt().shown().first();
    EXPECT_EQ(box.title, QStringLiteral("フォルダの削除"));
    EXPECT_EQ(box.text, QStringLiteral("このフォルダはリードオンリーに設定されているために\r\n削除できません。\r\n\r\n"
                                       "リードオンリーを解除して削除してもよろしいですか？"));
    EXPECT_EQ(box.buttons, zv::MsgButtons::OKCancel);
    EXPECT_EQ(box.icon, zv::MsgIcon::Information);
    EXPECT_EQ(box.defaultButton, 2);

    // With OK queued, the same call removes the read-only state and deletes the whole folder.
    prompt().queueAnswer(zv::MsgResult::OK);
    EXPECT_TRUE(FolderOperation(kModeDelete, a, QString(), stockRoot));
    EXPECT_FALSE(QFileInfo::exists(a));
}

TEST_F(ShellOps, DeletingAHiddenFolderIsForGood)
{
    // A Hidden folder is deleted outright, without asking.
    zv::setFileAttributes(a, zv::Attr::Hidden);
    EXPECT_TRUE(FolderOperation(kModeDelete, a, QString(), stockRoot));
    EXPECT_FALSE(QFileInfo::exists(a));
    EXPECT_FALSE(QFileInfo::exists(x + QStringLiteral("/.hidden"))); // its mark went with it
    EXPECT_TRUE(prompt().shown().isEmpty());
    EXPECT_FALSE(FolderOperation(kModeDelete, a, QString(), stockRoot)); // nothing there any more
    EXPECT_FALSE(FolderOperation(kModeDelete, QString(), QString(), stockRoot));
}

TEST_F(ShellOps, MovingOntoAnExistingFolderReplacesIt)
{
    // B starts with a ReadOnly file that A lacks, so an equal tree afterwards shows B was replaced
    // whole rather than merged with A.
    const QString b = makeAlbum(x + QStringLiteral("/B"), "B");
    writeFile(b + QStringLiteral("/only-in-b.jpg"), "b");
    zv::setFileAttributes(b + QStringLiteral("/only-in-b.jpg"), zv::Attr::ReadOnly);
    const QStringList before = treeOf(a);
    EXPECT_TRUE(FolderOperation(kModeMove, a, b, stockRoot));
    EXPECT_FALSE(QFileInfo::exists(a));
    EXPECT_EQ(treeOf(b), before);
    EXPECT_EQ(readFile(b + QStringLiteral("/a.jpg")), "A-picture");
}

TEST_F(ShellOps, MoveAndCopyNeedTheTargetsParent)
{
    // A target whose parent does not exist, an empty target and a relative name all fail, and the
    // source is left in place.
    EXPECT_FALSE(FolderOperation(kModeMove, a, tempDir() + QStringLiteral("/none/A"), stockRoot));
    EXPECT_FALSE(FolderOperation(kModeCopy, a, QString(), stockRoot));
    EXPECT_FALSE(FolderOperation(kModeCopy, a, QStringLiteral("A2"), stockRoot));
    EXPECT_TRUE(QFileInfo::exists(a + QStringLiteral("/a.jpg")));
}

TEST_F(ShellOps, ReplacingNeverDeletesTheSourceItself)
{
    const QStringList before = treeOf(a);
    // The same path, a target around the source and a target inside it would each mean deleting
    // the source while replacing the target, so all are refused and A is unchanged.
    EXPECT_FALSE(FolderOperation(kModeMove, a, a, stockRoot));
    EXPECT_FALSE(FolderOperation(kModeCopy, a, a, stockRoot));
    EXPECT_FALSE(FolderOperation(kModeMove, a + QStringLiteral("/Sub"), a, stockRoot)); // a folder around it
    EXPECT_FALSE(FolderOperation(kModeCopy, a, a + QStringLiteral("/Sub"), stockRoot)); // a folder inside it
    EXPECT_EQ(treeOf(a), before);
}

TEST_F(ShellOps, CopyIntoASiblingPassesThroughAWorkFolderUnderTheStockRoot)
{
    const QString b = makeAlbum(x + QStringLiteral("/B"), "B");
    const QStringList before = treeOf(a);
    // B shares A's parent, so the copy goes through a work folder under stockRoot and replaces B
    // with A's tree while A stays as it was.
    EXPECT_TRUE(FolderOperation(kModeCopy, a, b, stockRoot));
    EXPECT_EQ(treeOf(b), before);
    EXPECT_EQ(treeOf(a), before);
    EXPECT_EQ(readFile(b + QStringLiteral("/a.jpg")), "A-picture");
    EXPECT_TRUE(treeOf(stockRoot).isEmpty()); // the work folder is gone again

    // Without a stock root a sibling copy cannot be made, and B stays as it was.
    EXPECT_FALSE(FolderOperation(kModeCopy, a, x + QStringLiteral("/C"), tempDir() + QStringLiteral("/nostock")));
    EXPECT_FALSE(QFileInfo::exists(x + QStringLiteral("/C")));
    // Under another parent no work folder is needed.
    QDir().mkpath(tempDir() + QStringLiteral("/Y"));
    EXPECT_TRUE(
        FolderOperation(kModeCopy, a, tempDir() + QStringLiteral("/Y/A"), tempDir() + QStringLiteral("/nostock")));
    EXPECT_EQ(treeOf(tempDir() + QStringLiteral("/Y/A")), before);
}

TEST_F(ShellOps, ALinkNamedAsTheFolderGoesAsALinkAndWhatItPointsToIsUntouched)
{
    const QString outside = tempDir() + QStringLiteral("/Outside");
    QDir().mkpath(outside);
    const QString precious = outside + QStringLiteral("/precious.jpg");
    writeFile(precious, "keep");
    zv::setFileAttributes(precious, zv::Attr::ReadOnly | zv::Attr::Hidden);
    const QString link = x + QStringLiteral("/Link");
    // Link in X points to a folder outside the album that holds a ReadOnly, Hidden file which must
    // survive every step.
    ASSERT_TRUE(QFile::link(outside, link));
    ASSERT_TRUE(QFile::link(precious, a + QStringLiteral("/Sub/ln.jpg"))); // and a link inside a tree

    // Deleting the link removes only the link itself.
    EXPECT_TRUE(FolderOperation(kModeDelete, link, QString(), stockRoot));
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    ASSERT_TRUE(QFile::link(outside, link));
    EXPECT_TRUE(FolderOperation(kModeMove, a, link, stockRoot)); // the link is the replaced target
    // After the move Link is a real folder holding A's files.
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readFile(link + QStringLiteral("/a.jpg")), "A-picture");
    // Deleting that folder also removes Sub/ln.jpg, a link into Outside, without reaching
    // precious.jpg.
    EXPECT_TRUE(FolderOperation(kModeDelete, link, QString(), stockRoot));
    EXPECT_FALSE(QFileInfo::exists(link));

    // The file outside keeps its contents and both attributes through every operation.
    EXPECT_EQ(readFile(precious), "keep");
    EXPECT_EQ(attrs(precious), zv::Attr::ReadOnly | zv::Attr::Hidden);
}

TEST_F(ShellOps, UnknownModeChangesNothing)
{
    const QStringList before = treeOf(x);
    // Mode 7 is none of the known modes: the call reports success and changes nothing.
    EXPECT_TRUE(FolderOperation(7, a, QString(), stockRoot));
    EXPECT_EQ(treeOf(x), before);
}

TEST_F(ShellOps, FileOperationWithMissingInputsDoesNothing)
{
    const QStringList before = treeOf(x);
    // A missing source, a target whose parent is missing and a relative target are each skipped,
    // while the call still returns true.
    EXPECT_TRUE(FileOperation(kModeMove, x + QStringLiteral("/none.jpg"), x + QStringLiteral("/b.jpg")));
    EXPECT_TRUE(FileOperation(kModeMove, a + QStringLiteral("/a.jpg"), x + QStringLiteral("/none/a.jpg")));
    EXPECT_TRUE(FileOperation(kModeMove, a + QStringLiteral("/a.jpg"), QStringLiteral("a.jpg")));
    EXPECT_EQ(treeOf(x), before);
}

TEST_F(ShellOps, FileOperationReplacesAReadOnlyTarget)
{
    const QString b = x + QStringLiteral("/B.jpg");
    writeFile(b, "old");
    zv::setFileAttributes(b, zv::Attr::ReadOnly | zv::Attr::Hidden);
    // Copying over a target that is ReadOnly and Hidden replaces its contents and leaves the
    // source in place.
    EXPECT_TRUE(FileOperation(kModeCopy, a + QStringLiteral("/a.jpg"), b));
    EXPECT_EQ(readFile(b), "A-picture");
    EXPECT_EQ(readFile(a + QStringLiteral("/a.jpg")), "A-picture");
    EXPECT_TRUE(FileOperation(kModeMove, a + QStringLiteral("/a.jpg"), x + QStringLiteral("/moved.jpg")));
    EXPECT_FALSE(QFileInfo::exists(a + QStringLiteral("/a.jpg")));
    zv::setFileAttributes(b, zv::Attr::ReadOnly);
    // Delete also removes a ReadOnly file.
    EXPECT_TRUE(FileOperation(kModeDelete, b, QString()));
    EXPECT_FALSE(QFileInfo::exists(b));
}

TEST_F(ShellOps, FileOperationNeverDeletesItsOwnSource)
{
    const QString f = a + QStringLiteral("/a.jpg");
    // Moving or copying a file onto itself fails, since replacing the target would delete the
    // source.
    EXPECT_FALSE(FileOperation(kModeMove, f, f));
    EXPECT_FALSE(FileOperation(kModeCopy, f, f));
    EXPECT_EQ(readFile(f), "A-picture");
}

TEST_F(ShellOps, MoveAlbumInfoFoldersCarriesTheFirstTextFileOnly)
{
    // The target folder Stoc does not exist yet; the call creates what it needs there.
    const QString to = tempDir() + QStringLiteral("/Stoc");
    QDir().mkpath(a + QStringLiteral("/rFolder"));
    writeFile(a + QStringLiteral("/rFolder/aJPGr.jpg"), "r");
    // Of the two text files only TextPicInfo3.txt is moved, keeping its Hidden attribute;
    // TextPicInfo2.txt stays behind.
    writeFile(a + QStringLiteral("/TextPicInfo3.txt"), "t3");
    zv::setFileAttributes(a + QStringLiteral("/TextPicInfo3.txt"), zv::Attr::Hidden);
    writeFile(a + QStringLiteral("/TextPicInfo2.txt"), "t2");

    EXPECT_TRUE(MoveAlbumInfoFolders(kModeMove, a, to));
    EXPECT_EQ(readFile(to + QStringLiteral("/sFolder/PicInfo3.afi")), "A-info");
    EXPECT_EQ(readFile(to + QStringLiteral("/rFolder/aJPGr.jpg")), "r");
    EXPECT_EQ(readFile(to + QStringLiteral("/TextPicInfo3.txt")), "t3");
    EXPECT_EQ(attrs(to + QStringLiteral("/TextPicInfo3.txt")), zv::Attr::Hidden); // still hidden
    // sFolder is recreated at the target with its Hidden attribute, while the source sFolder is
    // emptied but kept.
    EXPECT_EQ(attrs(to + QStringLiteral("/sFolder")), zv::Attr::Hidden | zv::Attr::Directory);
    EXPECT_FALSE(QFileInfo::exists(a + QStringLiteral("/TextPicInfo3.txt")));
    EXPECT_EQ(readFile(a + QStringLiteral("/TextPicInfo2.txt")), "t2"); // stays
    EXPECT_FALSE(QFileInfo::exists(a + QStringLiteral("/sFolder/PicInfo3.afi")));
    EXPECT_TRUE(QFileInfo::exists(a + QStringLiteral("/sFolder"))); // the emptied folder stays
    // No pFolder is made at the target because the source has none.
    EXPECT_FALSE(QFileInfo::exists(to + QStringLiteral("/pFolder")));
    EXPECT_TRUE(prompt().shown().isEmpty());
}

TEST_F(ShellOps, MoveAlbumInfoFoldersReplacesAHiddenTextFileOnMoveAndCopiesOverOnCopy)
{
    const QString to = tempDir() + QStringLiteral("/Stoc");
    QDir().mkpath(to);
    writeFile(a + QStringLiteral("/TextPicInfo3.txt"), "new");
    zv::setFileAttributes(a + QStringLiteral("/TextPicInfo3.txt"), zv::Attr::Hidden);
    writeFile(to + QStringLiteral("/TextPicInfo3.txt"), "old");
    // The target already holds a TextPicInfo3.txt that is Hidden and ReadOnly.
    zv::setFileAttributes(to + QStringLiteral("/TextPicInfo3.txt"), zv::Attr::Hidden | zv::Attr::ReadOnly);

    // A copy does not go over a read-only file.
    EXPECT_FALSE(MoveAlbumInfoFolders(kModeCopy, a, to));
    EXPECT_EQ(readFile(a + QStringLiteral("/TextPicInfo3.txt")), "new");
    // The sFolder files are copied before the text-file step fails, so they are at the target
    // while the source keeps its own.
    EXPECT_EQ(readFile(to + QStringLiteral("/sFolder/PicInfo3.afi")), "A-info");
    EXPECT_EQ(readFile(a + QStringLiteral("/sFolder/PicInfo3.afi")), "A-info");
    EXPECT_EQ(readFile(to + QStringLiteral("/TextPicInfo3.txt")), "old");
    ASSERT_EQ(prompt().shown().size(), 1);
    // The failure shows a single OK box titled MoveBAlbInfo.
    EXPECT_EQ(prompt().shown().first().title, QStringLiteral("MoveBAlbInfo"));
    EXPECT_EQ(prompt().shown().first().text, QStringLiteral("エラーを起こしました。"));
    EXPECT_EQ(prompt().shown().first().buttons, zv::MsgButtons::OK);
    // clear() empties the recorded boxes so the move below can expect none.
    prompt().clear();

    // A move clears the hidden read-only file's attributes, deletes it and moves the new one.
    EXPECT_TRUE(MoveAlbumInfoFolders(kModeMove, a, to));
    // The moved file keeps its own Hidden attribute, without the ReadOnly of the file it replaced.
    EXPECT_EQ(readFile(to + QStringLiteral("/TextPicInfo3.txt")), "new");
    EXPECT_EQ(attrs(to + QStringLiteral("/TextPicInfo3.txt")), zv::Attr::Hidden);
    EXPECT_FALSE(QFileInfo::exists(a + QStringLiteral("/TextPicInfo3.txt")));
    EXPECT_TRUE(prompt().shown().isEmpty());
}

TEST_F(ShellOps, MoveFolderFilesCreatesTheTargetHiddenAndLeavesHiddenFiles)
{
    // The source sFolder also gets a Hidden file and a sub-folder, neither of which is moved.
    const QString from = a + QStringLiteral("/sFolder");
    writeFile(from + QStringLiteral("/secret.jpg"), "s");
    zv::setFileAttributes(from + QStringLiteral("/secret.jpg"), zv::Attr::Hidden);
    QDir().mkpath(from + QStringLiteral("/inner"));
    writeFile(from + QStringLiteral("/inner/i.jpg"), "i");
    // The target does not exist yet; only its parent Stoc does.
    const QString to = tempDir() + QStringLiteral("/Stoc/sFolder");
    QDir().mkpath(tempDir() + QStringLiteral("/Stoc"));

    EXPECT_TRUE(MoveFolderFiles(kModeMove, from, to));
    // The target is created Hidden and receives only the top-level, non-hidden PicInfo3.afi.
    EXPECT_EQ(attrs(to), zv::Attr::Hidden | zv::Attr::Directory);
    EXPECT_EQ(treeOf(to), QStringList{QStringLiteral("/PicInfo3.afi")});
    EXPECT_EQ(readFile(from + QStringLiteral("/secret.jpg")), "s");
    EXPECT_EQ(readFile(from + QStringLiteral("/inner/i.jpg")), "i");
    EXPECT_TRUE(MoveFolderFiles(kModeMove, tempDir() + QStringLiteral("/none"), to)); // nothing to do
}

TEST_F(ShellOps, MoveFolderFilesFailsOnAReadOnlyOrHiddenFileOfTheSameName)
{
    const QString from = a + QStringLiteral("/sFolder");
    writeFile(from + QStringLiteral("/z.jpg"), "z");
    const QString to = tempDir() + QStringLiteral("/Stoc");
    writeFile(to + QStringLiteral("/PicInfo3.afi"), "old");
    // A ReadOnly PicInfo3.afi at the target blocks the move of the file with the same name.
    zv::setFileAttributes(to + QStringLiteral("/PicInfo3.afi"), zv::Attr::ReadOnly);

    EXPECT_FALSE(MoveFolderFiles(kModeMove, from, to));
    ASSERT_EQ(prompt().shown().size(), 1);
    EXPECT_EQ(prompt().shown().first().title, QStringLiteral("srpFolderMove"));
    EXPECT_EQ(prompt().shown().first().text, QStringLiteral("エラーを起こしました。"));
    // Neither side changes: the old target file and the source file both stay.
    EXPECT_EQ(readFile(to + QStringLiteral("/PicInfo3.afi")), "old");
    EXPECT_EQ(readFile(from + QStringLiteral("/PicInfo3.afi")), "A-info");

    // With the target file Hidden instead, a copy fails the same way and records a second box.
    zv::setFileAttributes(to + QStringLiteral("/PicInfo3.afi"), zv::Attr::Hidden);
    EXPECT_FALSE(MoveFolderFiles(kModeCopy, from, to));
    EXPECT_EQ(readFile(to + QStringLiteral("/PicInfo3.afi")), "old");
    EXPECT_EQ(prompt().shown().size(), 2);
}

TEST_F(ShellOps, FolderMoveAcrossFileSystemsArrivesWhole)
{
    struct stat shm = {}, tmp = {};
    // Skips unless /dev/shm exists, is writable and lies on another device than the temporary
    // folder, since only then must a move copy the tree and delete the source.
    if (::stat("/dev/shm", &shm) != 0 || ::access("/dev/shm", W_OK) != 0 ||
        (::stat(QFile::encodeName(tempDir()).constData(), &tmp) == 0 && tmp.st_dev == shm.st_dev))
        GTEST_SKIP() << "no second writable file system";
    // mkdtemp replaces the XXXXXX with a unique suffix and creates the folder, giving a path on
    // the other file system.
    char name[] = "/dev/shm/zvshell-XXXXXX";
    ASSERT_TRUE(::mkdtemp(name));
    const QString other = QString::fromLatin1(name);
    const QStringList before = treeOf(a);
    // The whole tree must arrive on the other file system and A must be gone.
    EXPECT_TRUE(FolderOperation(kModeMove, a, other + QStringLiteral("/A"), stockRoot));
    EXPECT_EQ(treeOf(other + QStringLiteral("/A")), before);
    EXPECT_FALSE(QFileInfo::exists(a));

    // A source file that cannot be deleted after a complete copy: the move counts as done
    // and the rest of the source is removed.
    const QString b = makeAlbum(x + QStringLiteral("/B"), "B");
    const QStringList beforeB = treeOf(b);
    const QString stuck = b + QStringLiteral("/Sub/b.jpg");
    // Runs only when the file can be made immutable, so that its deletion fails after the copy.
    if (zv::test::setImmutable(stuck, true)) {
        EXPECT_TRUE(FolderOperation(kModeMove, b, other + QStringLiteral("/B"), stockRoot));
        // The flag is cleared before checking, so the file can be removed again afterwards.
        zv::test::setImmutable(stuck, false);
        EXPECT_EQ(treeOf(other + QStringLiteral("/B")), beforeB);
        // Only the stuck file and its folder remain at the source; everything else was removed
        // after the complete copy.
        EXPECT_EQ(treeOf(b), (QStringList{"/Sub", "/Sub/b.jpg"}));
    }
    // Removes everything made on the other file system.
    zv::deleteTree(other);
}

} // namespace
} // namespace orvi
