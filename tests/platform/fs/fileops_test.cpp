#include "platform/fs/attributes.h"
#include "platform/fs/creationrecord.h"
#include "platform/fs/entryhelpers.h"
#include "platform/fs/fileops.h"
#include "platform/fs/safewrite.h"
#include "tests/control/spareuser.h"
#include "tests/platform/fs/fstestutil.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QStandardPaths>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

namespace zv {
namespace {

using test::mkdirs;
using test::readFile;
using test::tempDir;
using test::treeOf;
using test::writeFile;

// Limits the size of files this process may write, so a copy meets a "full disk".
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit l = m_saved;
        l.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &l);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_saved{};
    void (*m_handler)(int) = nullptr;
};

// An album-like tree with hidden folders, a hidden list, a read-only file and a link.
QString makeAlbum(const QString& root)
{
    mkdirs(root + QStringLiteral("/sFolder/deep"));
    writeFile(root + QStringLiteral("/a.jpg"), QByteArray(5000, 'a'));
    writeFile(root + QStringLiteral("/sFolder/PicInfo3.afi"), "info");
    writeFile(root + QStringLiteral("/sFolder/deep/x.jpg"), "deep");
    writeFile(root + QStringLiteral("/locked.jpg"), "ro");
    test::makeReadOnly(root + QStringLiteral("/locked.jpg"));
    setHiddenListed(root, QStringLiteral("sFolder"), true);
    QFile::link(QStringLiteral("a.jpg"), root + QStringLiteral("/link.jpg"));
    return root;
}

QString shmFolder()
{
    struct stat shm = {}, tmp = {};
    if (::stat("/dev/shm", &shm) != 0 || ::access("/dev/shm", W_OK) != 0)
        return {};
    if (::stat(QFile::encodeName(tempDir()).constData(), &tmp) != 0 || tmp.st_dev == shm.st_dev)
        return {};
    char name[] = "/dev/shm/zvfs-XXXXXX";
    if (!::mkdtemp(name))
        return {};
    return QString::fromLatin1(name);
}

TEST(RenameNoReplace, RefusesAnExistingTargetAndKeepsBothFiles)
{
    const QString a = tempDir() + QStringLiteral("/a.jpg"), b = tempDir() + QStringLiteral("/b.jpg");
    writeFile(a, "AAA");
    writeFile(b, "BBB");
    EXPECT_EQ(renameNoReplace(a, b).error, FsError::Exists);
    EXPECT_EQ(readFile(a), "AAA");
    EXPECT_EQ(readFile(b), "BBB");

    const QString d1 = mkdirs(tempDir() + QStringLiteral("/d1")), d2 = mkdirs(tempDir() + QStringLiteral("/d2"));
    writeFile(d2 + QStringLiteral("/keep"), "k");
    EXPECT_EQ(renameNoReplace(d1, d2).error, FsError::Exists);
    EXPECT_EQ(moveEntry(a, b).error, FsError::Exists);
    EXPECT_EQ(readFile(d2 + QStringLiteral("/keep")), "k");
    EXPECT_EQ(readFile(a), "AAA");
}

TEST(RenameNoReplace, RenamesAndCarriesTheHiddenMark)
{
    const QString a = tempDir() + QStringLiteral("/TextPicInfo3.txt");
    writeFile(a, "t");
    setHiddenListed(tempDir(), QStringLiteral("TextPicInfo3.txt"), true);
    const QString other = mkdirs(tempDir() + QStringLiteral("/other"));
    ASSERT_TRUE(renameNoReplace(a, other + QStringLiteral("/TextPicInfo3.txt")));
    EXPECT_FALSE(QFileInfo::exists(a));
    EXPECT_EQ(test::hiddenLines(other), QStringList{QStringLiteral("TextPicInfo3.txt")});
    EXPECT_FALSE(QFileInfo::exists(tempDir() + QStringLiteral("/.hidden")));
    EXPECT_EQ(renameNoReplace(tempDir() + QStringLiteral("/missing"), tempDir() + QStringLiteral("/x")).error,
              FsError::NotFound);
}

TEST(CopyFile, CopiesBytesModeAndTimeWithoutReplacing)
{
    const QString a = tempDir() + QStringLiteral("/a.jpg"), b = tempDir() + QStringLiteral("/b.jpg");
    writeFile(a, "picture");
    const QDateTime old = QDateTime::currentDateTime().addDays(-30);
    QFile fa(a);
    fa.open(QIODevice::ReadWrite);
    fa.setFileTime(old, QFileDevice::FileModificationTime);
    fa.close();
    test::makeReadOnly(a);

    ASSERT_TRUE(copyFile(a, b));
    EXPECT_EQ(readFile(b), "picture");
    EXPECT_FALSE(test::ownerWritable(b));
    EXPECT_EQ(modificationTime(b).toSecsSinceEpoch(), old.toSecsSinceEpoch());

    writeFile(tempDir() + QStringLiteral("/c.jpg"), "other");
    EXPECT_EQ(copyFile(tempDir() + QStringLiteral("/c.jpg"), b).error, FsError::Exists);
    // Replacing is asked for, but the target is read-only.
    EXPECT_EQ(copyFile(tempDir() + QStringLiteral("/c.jpg"), b, true).error, FsError::Permission);
    EXPECT_EQ(readFile(b), "picture");
    setFileAttributes(b, Attr::Normal);
    ASSERT_TRUE(copyFile(tempDir() + QStringLiteral("/c.jpg"), b, true));
    EXPECT_EQ(readFile(b), "other");
    EXPECT_EQ(treeOf(tempDir()), (QStringList{"a.jpg", "b.jpg", "c.jpg"})); // no temporary left
}

// A cloned copy is a file of its own (a reflink where the disk has them, else a copy): an edit
// in place of either leaves the other as it was; the rules of a copy hold.
TEST(CopyFile, AClonedCopyIsAFileOfItsOwn)
{
    const QString a = tempDir() + QStringLiteral("/a.jpg"), b = tempDir() + QStringLiteral("/b.jpg");
    const QString c = tempDir() + QStringLiteral("/c.jpg");
    writeFile(a, "picture");
    ::chmod(QFile::encodeName(a).constData(), 0444);
    ASSERT_TRUE(cloneFileUnsynced(a, b));
    struct stat sa = {}, sb = {};
    ASSERT_EQ(::stat(QFile::encodeName(a).constData(), &sa), 0);
    ASSERT_EQ(::stat(QFile::encodeName(b).constData(), &sb), 0);
    EXPECT_NE(sa.st_ino, sb.st_ino);
    EXPECT_EQ(sb.st_nlink, 1u);
    EXPECT_TRUE(sb.st_mode & S_IWUSR) << "the copy is its owner's to write";
    EXPECT_EQ(sb.st_mtim.tv_sec, sa.st_mtim.tv_sec);
    {
        // Written in place, as an editor that keeps the file does.
        QFile edit(b);
        ASSERT_TRUE(edit.open(QIODevice::ReadWrite));
        ASSERT_TRUE(edit.seek(0));
        ASSERT_EQ(edit.write("PIC"), 3);
    }
    EXPECT_EQ(readFile(b), "PICture");
    EXPECT_EQ(readFile(a), "picture");

    writeFile(c, "other");
    EXPECT_EQ(cloneFileUnsynced(c, b).error, FsError::Exists);
    ASSERT_TRUE(cloneFileUnsynced(c, b, true));
    EXPECT_EQ(readFile(b), "other");
    test::makeReadOnly(b);
    EXPECT_EQ(cloneFileUnsynced(a, b, true).error, FsError::Permission);
    EXPECT_EQ(readFile(b), "other");
    EXPECT_EQ(treeOf(tempDir()), (QStringList{"a.jpg", "b.jpg", "c.jpg"})); // no temporary left
}

TEST(CopyFile, FullDiskLeavesNoTargetAndNoTemporary)
{
    const QString a = tempDir() + QStringLiteral("/big.jpg"), b = tempDir() + QStringLiteral("/copy.jpg");
    writeFile(a, QByteArray(100000, 'x'));
    FsResult r;
    {
        FileSizeLimit limit(4096);
        r = copyFile(a, b);
    }
    EXPECT_EQ(r.error, FsError::NoSpace);
    EXPECT_EQ(treeOf(tempDir()), QStringList{QStringLiteral("big.jpg")});
    EXPECT_EQ(readFile(a).size(), 100000);
}

TEST(CopyTree, CopiesEverythingAndLinksAsLinks)
{
    const QString src = makeAlbum(tempDir() + QStringLiteral("/src"));
    const QString dst = tempDir() + QStringLiteral("/dst");
    ASSERT_TRUE(copyTree(src, dst));
    EXPECT_EQ(treeOf(dst), treeOf(src));
    EXPECT_EQ(readFile(dst + QStringLiteral("/sFolder/deep/x.jpg")), "deep");
    EXPECT_TRUE(QFileInfo(dst + QStringLiteral("/link.jpg")).isSymLink());
    EXPECT_EQ(QFileInfo(dst + QStringLiteral("/link.jpg")).symLinkTarget(), dst + QStringLiteral("/a.jpg"));
    EXPECT_EQ(fileAttributes(dst + QStringLiteral("/sFolder")), Attr::Hidden | Attr::Directory);
    EXPECT_EQ(copyTree(src, dst).error, FsError::Exists);
    EXPECT_EQ(copyTree(src, src + QStringLiteral("/sFolder/inside")).error, FsError::Invalid);
}

TEST(CopyTree, FailureRemovesWhatItCreatedOnly)
{
    const QString src = makeAlbum(tempDir() + QStringLiteral("/src"));
    const QStringList before = treeOf(src);
    FsResult r;
    {
        FileSizeLimit limit(1000);
        r = copyTree(src, tempDir() + QStringLiteral("/dst"));
    }
    EXPECT_EQ(r.error, FsError::NoSpace);
    EXPECT_FALSE(QFileInfo::exists(tempDir() + QStringLiteral("/dst")));
    EXPECT_EQ(treeOf(src), before);
}

TEST(DeleteTree, NeverFollowsLinks)
{
    const QString outside = mkdirs(tempDir() + QStringLiteral("/outside"));
    writeFile(outside + QStringLiteral("/precious.jpg"), "keep");
    const QString tree = makeAlbum(tempDir() + QStringLiteral("/tree"));
    ASSERT_TRUE(QFile::link(outside, tree + QStringLiteral("/sFolder/out")));

    ASSERT_TRUE(deleteTree(tree));
    EXPECT_FALSE(QFileInfo::exists(tree));
    EXPECT_EQ(readFile(outside + QStringLiteral("/precious.jpg")), "keep");
    EXPECT_EQ(deleteTree(tree).error, FsError::NotFound);
}

// A folder its owner closed (not listable, or not writable) is never opened up to be emptied:
// the deletion fails naming what stays, and the folder keeps its permissions and its files.
TEST(DeleteTree, NeverChangesTheOwnersPermissions)
{
    for (const mode_t mode : {mode_t(0000), mode_t(0100), mode_t(0300), mode_t(0500), mode_t(0600)}) {
        SCOPED_TRACE(mode);
        const QString tree = tempDir() + QStringLiteral("/tree%1").arg(mode, 0, 8);
        const QString closed = mkdirs(tree + QStringLiteral("/closed"));
        writeFile(closed + QStringLiteral("/photo.jpg"), "the user's");
        ASSERT_EQ(::chmod(QFile::encodeName(closed).constData(), mode), 0);
        bool passed = false;
        const bool ran = orvi::test::runUnprivileged(
            QFileInfo(tempDir()).absolutePath(), [&] { EXPECT_FALSE(deleteTree(tree).ok()); }, passed);
        if (!ran)
            GTEST_SKIP() << "the test's folders cannot be given to a user without privileges";
        EXPECT_TRUE(passed);
        struct stat st = {};
        ASSERT_EQ(::lstat(QFile::encodeName(closed).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode);
        ::chmod(QFile::encodeName(closed).constData(), 0700);
        EXPECT_EQ(readFile(closed + QStringLiteral("/photo.jpg")), "the user's");
    }
}

TEST(MoveEntry, RenamesOnOneFileSystem)
{
    const QString src = makeAlbum(tempDir() + QStringLiteral("/src"));
    const QStringList before = treeOf(src);
    setHiddenListed(tempDir(), QStringLiteral("src"), true);
    ASSERT_TRUE(moveEntry(src, tempDir() + QStringLiteral("/moved")));
    EXPECT_EQ(treeOf(tempDir() + QStringLiteral("/moved")), before);
    EXPECT_EQ(test::hiddenLines(tempDir()), QStringList{QStringLiteral("moved")});
}

// The same checks for a real second file system (/dev/shm) and for the forced path, each with
// an album tree "src" to move.
class CrossDeviceMove : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        if (GetParam()) {
            shm = shmFolder();
            to = shm;
        } else {
            setForceCrossDeviceForTests(true);
            to = mkdirs(tempDir() + QStringLiteral("/other"));
        }
        if (to.isEmpty())
            GTEST_SKIP() << "no second writable file system";
        src = makeAlbum(tempDir() + QStringLiteral("/src"));
        before = treeOf(src);
    }
    void TearDown() override
    {
        setForceCrossDeviceForTests(false);
        if (!shm.isEmpty())
            deleteTree(shm);
    }
    QString shm, to, src;
    QStringList before;
};

TEST_P(CrossDeviceMove, TreeArrivesCompleteBeforeTheSourceGoes)
{
    ASSERT_TRUE(moveEntry(src, to + QStringLiteral("/album")));
    EXPECT_FALSE(QFileInfo::exists(src));
    EXPECT_EQ(treeOf(to + QStringLiteral("/album")), before);
    EXPECT_EQ(readFile(to + QStringLiteral("/album/a.jpg")), QByteArray(5000, 'a'));
}

TEST_P(CrossDeviceMove, FailedCopyLeavesTheSourceWhole)
{
    FsResult r;
    {
        FileSizeLimit limit(1000);
        r = moveEntry(src, to + QStringLiteral("/album"));
    }
    EXPECT_EQ(r.error, FsError::NoSpace);
    EXPECT_EQ(treeOf(src), before);
    EXPECT_FALSE(QFileInfo::exists(to + QStringLiteral("/album")));
}

TEST_P(CrossDeviceMove, SingleFileKeepsItsHiddenMark)
{
    const QString file = tempDir() + QStringLiteral("/TextPicInfo3.txt");
    writeFile(file, "text");
    setHiddenListed(tempDir(), QStringLiteral("TextPicInfo3.txt"), true);
    ASSERT_TRUE(moveEntry(file, to + QStringLiteral("/TextPicInfo3.txt")));
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(readFile(to + QStringLiteral("/TextPicInfo3.txt")), "text");
    EXPECT_EQ(fileAttributes(to + QStringLiteral("/TextPicInfo3.txt")), Attr::Hidden);
    EXPECT_FALSE(QFileInfo::exists(tempDir() + QStringLiteral("/.hidden")));
}

TEST_P(CrossDeviceMove, SourceThatCannotGoIsLeftAfterACompleteCopy)
{
    const QString stuck = src + QStringLiteral("/sFolder/PicInfo3.afi");
    if (!test::setImmutable(stuck, true))
        GTEST_SKIP() << "cannot make a file undeletable here";
    const FsResult r = moveEntry(src, to + QStringLiteral("/album"));
    test::setImmutable(stuck, false);
    EXPECT_EQ(r.error, FsError::SourceLeft);
    EXPECT_EQ(treeOf(to + QStringLiteral("/album")), before);
    // Everything else of the source went; the file that could not go is still there.
    EXPECT_EQ(treeOf(src), (QStringList{"sFolder/", "sFolder/PicInfo3.afi"}));
}

// Keeps what the copies tell of each entry they make, and checks that it is told in time: the
// name before anything stands there, the identity once the entry exists and is still empty.
// failAt: the planned entry (counted from 1) whose record fails, as on a full disk.
class CheckingRecorder : public CreationRecorder
{
public:
    FsResult planned(const QString& path) override
    {
        struct stat st = {};
        EXPECT_NE(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString() << " stood already";
        plannedPaths.append(path);
        if (int(plannedPaths.size()) == failAt)
            return FsResult::failure(FsError::NoSpace, path);
        return FsResult::success();
    }
    FsResult made(const QString& path, char type, quint64 device, quint64 inode) override
    {
        EXPECT_EQ(plannedPaths.value(plannedPaths.size() - 1), path) << "named just before it was made";
        struct stat st = {};
        EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
        EXPECT_EQ(quint64(st.st_dev), device);
        EXPECT_EQ(quint64(st.st_ino), inode);
        EXPECT_EQ(type, S_ISDIR(st.st_mode) ? 'd' : S_ISLNK(st.st_mode) ? 'l' : 'f');
        if (type == 'f') {
            EXPECT_EQ(st.st_size, 0) << path.toStdString() << ": recorded before its bytes";
        }
        madePaths.append(path);
        return FsResult::success();
    }
    // Names told together: none of them stands yet.
    FsResult plannedAhead(const QStringList& paths) override
    {
        for (const QString& path : paths) {
            struct stat st = {};
            EXPECT_NE(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString() << " stood already";
            aheadPaths.insert(path);
        }
        return failAhead ? FsResult::failure(FsError::NoSpace, paths.value(0)) : FsResult::success();
    }
    void abandoned(const QString& path) override { ADD_FAILURE() << path.toStdString() << " stood already"; }
    QStringList plannedPaths;
    QSet<QString> aheadPaths;
    QStringList madePaths;
    int failAt = -1;
    bool failAhead = false;
};

// A move across file systems makes everything under temporary names only, each told to the
// thread's recorder before it is made: a tree in a temporary folder beside the target, a file
// under the exact temporary name its move's journal derives (in whatever folder it goes to).
TEST_P(CrossDeviceMove, EveryEntryItMakesIsRecordedBeforeItIsMadeUnderATemporaryName)
{
    const QString album = to + QStringLiteral("/album");
    CheckingRecorder tree;
    {
        const RecordCreations recording(&tree);
        ASSERT_TRUE(moveEntry(src, album));
    }
    ASSERT_FALSE(tree.madePaths.isEmpty());
    const QString temp = tree.madePaths.first();
    EXPECT_EQ(QFileInfo(temp).path(), to);
    EXPECT_TRUE(QFileInfo(temp).fileName().startsWith(QStringLiteral(".zvtmp-")));
    QStringList made;
    for (const QString& path : std::as_const(tree.madePaths).mid(1)) {
        ASSERT_TRUE(path.startsWith(temp + QLatin1Char('/'))) << path.toStdString();
        EXPECT_TRUE(tree.aheadPaths.contains(path)) << path.toStdString() << " named with the others before";
        const QString rel = path.mid(temp.size() + 1);
        made.append(QFileInfo(album + QLatin1Char('/') + rel).isSymLink() ? rel + QStringLiteral(" ->")
                    : QFileInfo(album + QLatin1Char('/') + rel).isDir()   ? rel + QLatin1Char('/')
                                                                          : rel);
    }
    made.sort();
    EXPECT_EQ(made, before) << "every entry of the copy, and only those";

    const QString file = tempDir() + QStringLiteral("/readme.txt");
    writeFile(file, "read me");
    struct stat st = {};
    ASSERT_EQ(::lstat(QFile::encodeName(file).constData(), &st), 0);
    const QString moved = album + QStringLiteral("/sFolder/deep/readme.txt");
    CheckingRecorder one;
    {
        const RecordCreations recording(&one);
        ASSERT_TRUE(moveEntry(file, moved));
    }
    EXPECT_EQ(one.madePaths,
              QStringList{moveTemporaryName(moved, st.st_dev, st.st_ino, st.st_size,
                                            qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec)});
    EXPECT_EQ(readFile(moved), "read me");
}

// A record that cannot be written stops the move before the entry is made: the source stays
// whole, and nothing of the copy is left.
TEST_P(CrossDeviceMove, ARecordThatFailsStopsTheMoveAndLeavesNothing)
{
    for (const int failAt : {1, 4, 0}) {
        SCOPED_TRACE(failAt);
        CheckingRecorder failing;
        failing.failAt = failAt;
        failing.failAhead = failAt == 0; // the names told together
        FsResult r;
        {
            const RecordCreations recording(&failing);
            r = moveEntry(src, to + QStringLiteral("/album"));
        }
        EXPECT_EQ(r.error, FsError::NoSpace);
        EXPECT_EQ(treeOf(src), before);
        EXPECT_EQ(QDir(to).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList());
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, CrossDeviceMove, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "DevShm" : "ForcedHook"; });

TEST(ShellOperation, NeverMergesIntoAnExistingTarget)
{
    const QString a = makeAlbum(tempDir() + QStringLiteral("/a"));
    const QString b = mkdirs(tempDir() + QStringLiteral("/b"));
    writeFile(b + QStringLiteral("/own.jpg"), "own");
    EXPECT_EQ(shellOperation(ShellOp::Move, a, b).error, FsError::Exists);
    EXPECT_EQ(shellOperation(ShellOp::Copy, a, b).error, FsError::Exists);
    EXPECT_EQ(treeOf(b), QStringList{QStringLiteral("own.jpg")});
    EXPECT_EQ(shellOperation(ShellOp::Copy, a, tempDir() + QStringLiteral("/none/c")).error, FsError::NotFound);
    EXPECT_EQ(
        shellOperation(ShellOp::Move, tempDir() + QStringLiteral("/none"), tempDir() + QStringLiteral("/c")).error,
        FsError::NotFound);
    ASSERT_TRUE(shellOperation(ShellOp::Copy, a, tempDir() + QStringLiteral("/c")));
    ASSERT_TRUE(shellOperation(ShellOp::Delete, a));
    EXPECT_FALSE(QFileInfo::exists(a));
    EXPECT_TRUE(QFileInfo::exists(tempDir() + QStringLiteral("/c/sFolder/deep/x.jpg")));
}

TEST(FileOps, FolderAndFileBasics)
{
    const QString d = tempDir() + QStringLiteral("/new");
    ASSERT_TRUE(makeFolder(d));
    EXPECT_EQ(makeFolder(d).error, FsError::Exists);
    EXPECT_EQ(makeFolder(tempDir() + QStringLiteral("/x/y")).error, FsError::NotFound); // one level only
    writeFile(d + QStringLiteral("/f"), "f");
    EXPECT_EQ(removeFolder(d).error, FsError::NotEmpty);
    test::makeReadOnly(d + QStringLiteral("/f"));
    EXPECT_EQ(removeFile(d + QStringLiteral("/f")).error, FsError::Permission); // as Kill refused it
    setFileAttributes(d + QStringLiteral("/f"), Attr::Normal);
    ASSERT_TRUE(removeFile(d + QStringLiteral("/f")));
    ASSERT_TRUE(removeFolder(d));
    EXPECT_EQ(removeFile(d).error, FsError::NotFound);
}

// Links are told apart from what they lead to: a dangling one still stands, a link to a
// folder is a folder but not a real one, and two links are the same only by where they lead.
TEST(EntryHelpers, LinksAreSeenAsLinks)
{
    const QString d = mkdirs(tempDir() + QStringLiteral("/d"));
    writeFile(d + QStringLiteral("/a.jpg"), "same");
    writeFile(d + QStringLiteral("/b.jpg"), "same");
    QFile::link(QStringLiteral("nowhere"), d + QStringLiteral("/dangling"));
    QFile::link(d, tempDir() + QStringLiteral("/toFolder"));
    QFile::link(QStringLiteral("a.jpg"), d + QStringLiteral("/toA"));
    QFile::link(QStringLiteral("b.jpg"), d + QStringLiteral("/toB"));
    QFile::link(QStringLiteral("a.jpg"), tempDir() + QStringLiteral("/toA"));

    EXPECT_TRUE(pathExists(d + QStringLiteral("/dangling")));
    EXPECT_FALSE(pathExists(QString()));
    EXPECT_TRUE(isFolder(tempDir() + QStringLiteral("/toFolder")));
    EXPECT_FALSE(isRealFolder(tempDir() + QStringLiteral("/toFolder")));
    EXPECT_TRUE(isRealFolder(d));
    EXPECT_EQ(parentOf(d + QStringLiteral("/x/")), d);
    EXPECT_EQ(parentOf(QStringLiteral("/top")), QStringLiteral("/"));

    EXPECT_TRUE(sameFileContent(d + QStringLiteral("/a.jpg"), d + QStringLiteral("/b.jpg")));
    // Same bytes behind them, but they lead to different files: not the same link.
    EXPECT_FALSE(sameFileContent(d + QStringLiteral("/toA"), d + QStringLiteral("/toB")));
    EXPECT_TRUE(sameFileContent(d + QStringLiteral("/toA"), tempDir() + QStringLiteral("/toA")));
    EXPECT_FALSE(sameFileContent(d + QStringLiteral("/toA"), d + QStringLiteral("/a.jpg")));
}

// A path holding a NUL names nothing, though the part before the NUL names an entry: the
// system would be given only that part.
TEST(EntryHelpers, APathWithANulNamesNothing)
{
    const QString d = mkdirs(tempDir() + QStringLiteral("/d"));
    writeFile(d + QStringLiteral("/f"), "bytes");
    const QString cut = QString(QChar(0)) + QStringLiteral("x");
    EXPECT_FALSE(pathExists(d + cut));
    EXPECT_FALSE(isFolder(d + cut));
    EXPECT_FALSE(isRealFolder(d + cut));
    EXPECT_EQ(entrySize(d + QStringLiteral("/f") + cut), -1);
}

// An emptied folder goes with its list of hidden marks; one with anything else in it stays,
// and a link to an empty folder is not the folder.
TEST(EntryHelpers, RemovesOnlyAnEmptiedFolder)
{
    const QString marks = mkdirs(tempDir() + QStringLiteral("/marks"));
    writeFile(marks + QStringLiteral("/.hidden"), "gone.jpg\n");
    EXPECT_TRUE(removeEmptyFolder(marks));
    EXPECT_FALSE(QFileInfo::exists(marks));

    const QString kept = mkdirs(tempDir() + QStringLiteral("/kept"));
    writeFile(kept + QStringLiteral("/.hidden"), "a.jpg\n");
    writeFile(kept + QStringLiteral("/a.jpg"), "a");
    EXPECT_FALSE(removeEmptyFolder(kept));
    EXPECT_EQ(treeOf(kept).size(), 2);

    const QString empty = mkdirs(tempDir() + QStringLiteral("/empty"));
    QFile::link(empty, tempDir() + QStringLiteral("/link"));
    EXPECT_FALSE(removeEmptyFolder(tempDir() + QStringLiteral("/link")));
    EXPECT_TRUE(QFileInfo(empty).isDir());
    EXPECT_TRUE(removeEmptyFolder(empty));
}

TEST(FileOps, DeletingAHiddenFileForgetsItsMark)
{
    const QString f = tempDir() + QStringLiteral("/a.jpg");
    writeFile(f, "x");
    setHiddenListed(tempDir(), QStringLiteral("a.jpg"), true);
    ASSERT_TRUE(removeFile(f));
    writeFile(f, "new");
    EXPECT_EQ(fileAttributes(f), Attr::Normal); // a new file of that name is not hidden
}

TEST(FileOps, TimesSizesAndSpace)
{
    const QString f = tempDir() + QStringLiteral("/a.jpg");
    writeFile(f, "12345");
    EXPECT_EQ(fileLength(f), 5);
    EXPECT_EQ(fileLength(tempDir() + QStringLiteral("/none")), -1);
    const QDateTime now = QDateTime::currentDateTime();
    EXPECT_LE(qAbs(modificationTime(f).secsTo(now)), 60);
    EXPECT_LE(qAbs(creationTime(tempDir()).secsTo(now)), 3600);
    EXPECT_FALSE(creationTime(tempDir() + QStringLiteral("/none")).isValid());
    EXPECT_GT(freeSpace(tempDir()), 0);
    EXPECT_EQ(freeSpace(tempDir() + QStringLiteral("/none")), -1);
    EXPECT_TRUE(sameFileSystem(f, tempDir() + QStringLiteral("/not/yet")));
}

TEST(FileOps, MoveToTrash)
{
    const QString f = tempDir() + QStringLiteral("/a.jpg");
    writeFile(f, "x");
    const FsResult r = moveToTrash(f);
    if (!r)
        GTEST_SKIP() << "no trash here: " << r.text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(f));
    EXPECT_EQ(moveToTrash(f).error, FsError::NotFound);
}

TEST(FileOps, AnItemNoTrashFolderCanTakeStaysWhereItWas)
{
    // The trash folder blocked by a file: Qt would put the item in "files" below the current
    // folder and call that a success. A folder of the user's named "files" there stays.
    const QString data = tempDir() + QStringLiteral("/blocked");
    ASSERT_TRUE(QDir().mkpath(data));
    writeFile(data + QStringLiteral("/Trash"), "not a folder");
    const QString here = tempDir() + QStringLiteral("/here");
    ASSERT_TRUE(QDir().mkpath(here + QStringLiteral("/files")));
    const QString picture = tempDir() + QStringLiteral("/a.jpg");
    writeFile(picture, "picture");
    const QString album = tempDir() + QStringLiteral("/Album");
    writeFile(album + QStringLiteral("/b.jpg"), "album picture");
    const QByteArray dataBefore = qgetenv("XDG_DATA_HOME");
    const QString currentBefore = QDir::currentPath();
    qputenv("XDG_DATA_HOME", data.toLocal8Bit());
    ASSERT_TRUE(QDir::setCurrent(here));
    const FsResult pictureTrashed = moveToTrash(picture);
    const FsResult albumTrashed = moveToTrash(album);
    QDir::setCurrent(currentBefore);
    qputenv("XDG_DATA_HOME", dataBefore);

    for (const FsResult& r : {pictureTrashed, albumTrashed}) {
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(r.text.contains(QStringLiteral("no trash folder can be used"))) << r.text.toStdString();
    }
    EXPECT_EQ(readFile(picture), QByteArray("picture"));
    EXPECT_EQ(readFile(album + QStringLiteral("/b.jpg")), QByteArray("album picture"));
    EXPECT_TRUE(QDir(here + QStringLiteral("/files")).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(here + QStringLiteral("/info")));
}

// A folder whose drive left a moment ago stands on another device than the one its operation
// saw there: whatever the file operations make in it then, on any thread (a moved file's
// temporary, a copied tree, a whole-file write, a folder), fails as a drive not ready and is
// gone at once; the source stays, and what is made elsewhere is not touched.
class RefuseIn : public PlacementCheck
{
public:
    explicit RefuseIn(const QString& folder) : m_folder(folder) {}
    bool allows(const QString& path, quint64) const override { return !path.startsWith(m_folder + QLatin1Char('/')); }

private:
    QString m_folder;
};

TEST(CheckPlacements, WhatIsMadeWhereItMayNotStandFailsAndGoesAtOnce)
{
    const QString root = mkdirs(tempDir() + QStringLiteral("/placements"));
    const QString away = mkdirs(root + QStringLiteral("/away")), here = mkdirs(root + QStringLiteral("/here"));
    const QString source = root + QStringLiteral("/a.jpg"), tree = mkdirs(root + QStringLiteral("/tree"));
    ASSERT_TRUE(writeFile(source, QByteArray(5000, 'a')));
    ASSERT_TRUE(writeFile(tree + QStringLiteral("/b.jpg"), QByteArray(300, 'b')));
    const RefuseIn check(away);
    {
        const CheckPlacements placed(&check);
        setForceCrossDeviceForTests(true);
        const FsResult moved = moveEntry(source, away + QStringLiteral("/a.jpg"));
        setForceCrossDeviceForTests(false);
        EXPECT_EQ(moved.error, FsError::NotReady);
        EXPECT_EQ(readFile(source), QByteArray(5000, 'a')) << "the source stays";
        EXPECT_EQ(copyTree(tree, away + QStringLiteral("/tree")).error, FsError::NotReady);
        EXPECT_EQ(copyFile(source, away + QStringLiteral("/c.jpg")).error, FsError::NotReady);
        EXPECT_EQ(makeFolder(away + QStringLiteral("/sFolder")).error, FsError::NotReady);
        bool written = true;
        std::thread([&] { written = writeFileAtomically(away + QStringLiteral("/info.txt"), "info"); }).join();
        EXPECT_FALSE(written) << "on a thread of its own too";
        EXPECT_EQ(treeOf(away), QStringList()) << "nothing made there stays";

        EXPECT_TRUE(writeFileAtomically(here + QStringLiteral("/info.txt"), "info"));
        EXPECT_TRUE(copyFile(source, here + QStringLiteral("/a.jpg")).ok());
    }
    EXPECT_TRUE(writeFileAtomically(away + QStringLiteral("/info.txt"), "info")) << "once the check is gone";
}

} // namespace
} // namespace zv
