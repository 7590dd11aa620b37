/*
 * Tests the Linux model behind fileAttributes and setFileAttributes: Hidden means a dot name or a
 * line in the folder's .hidden list, ReadOnly is the owner write bit, Directory comes from the
 * entry, and other bits are dropped. setHiddenListed, hideEntries and hiddenList work on that list
 * directly. The list is rewritten whole on each change, keeps lines it did not write byte for
 * byte, and is deleted once empty. It keeps every name when threads, parallel copies or separate
 * processes edit it at once. Names holding a line break, or a slash, are refused before anything
 * is written.
 */
#include "platform/fs/attributes.h"
#include "platform/fs/dirlookup.h"
#include "platform/fs/fileops.h"
#include "platform/threads/paralleljobs.h"
#include "tests/platform/fs/fstestutil.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace zv {
namespace {

using test::mkdirs;
using test::tempDir;
using test::writeFile;

// Hiding writes the name into the folder's .hidden list instead of renaming the file.
TEST(Attributes, HidingListsTheNameAndKeepsIt)
{
    const QString dir = mkdirs(tempDir() + QStringLiteral("/album"));
    const QString file = dir + QStringLiteral("/TextPicInfo3.txt");
    writeFile(file, "text");
    EXPECT_EQ(fileAttributes(file), Attr::Normal);

    ASSERT_TRUE(setFileAttributes(file, Attr::Hidden));
    EXPECT_TRUE(QFileInfo::exists(file)); // same name
    EXPECT_EQ(test::hiddenLines(dir), QStringList{QStringLiteral("TextPicInfo3.txt")});
    EXPECT_EQ(fileAttributes(file), Attr::Hidden);

    // Hiding twice lists it once; a second hidden name is added beside it.
    ASSERT_TRUE(setFileAttributes(file, Attr::Hidden));
    mkdirs(dir + QStringLiteral("/sFolder"));
    ASSERT_TRUE(setFileAttributes(dir + QStringLiteral("/sFolder"), Attr::Hidden));
    EXPECT_EQ(test::hiddenLines(dir), (QStringList{"TextPicInfo3.txt", "sFolder"}));
    // A listed folder reports Directory beside Hidden.
    EXPECT_EQ(fileAttributes(dir + QStringLiteral("/sFolder")), Attr::Hidden | Attr::Directory);

    // Making them normal takes them out; the emptied list goes.
    ASSERT_TRUE(setFileAttributes(file, Attr::Normal));
    ASSERT_TRUE(setFileAttributes(dir + QStringLiteral("/sFolder"), Attr::Normal));
    // Once both names are out, the list file itself is removed rather than left empty.
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/.hidden")));
    EXPECT_EQ(fileAttributes(file), Attr::Normal);
}

TEST(Attributes, HidingOnManyThreadsAtOnceLosesNoName)
{
    // Copies made on all cores carry their sources' marks into one list: each thread reads and
    // rewrites the list whole.
    const QString dir = mkdirs(tempDir() + QStringLiteral("/copies"));
    constexpr int kFiles = 96;
    QStringList names;
    for (int i = 0; i < kFiles; ++i) {
        // Four zero-padded digits make string order equal numeric order, so the sorted lines below
        // can be compared with names as created.
        names << QStringLiteral("IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
        writeFile(dir + QLatin1Char('/') + names.last(), "x");
    }
    // Each thread takes the next unclaimed index from the shared counter, so every file is hidden
    // by exactly one thread while all of them rewrite the same list.
    std::atomic<int> next{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int i = next++; i < kFiles; i = next++)
                EXPECT_TRUE(setFileAttributes(dir + QLatin1Char('/') + names[i], Attr::Hidden));
        });
    }
    for (std::thread& t : threads)
        t.join();
    QStringList listed = test::hiddenLines(dir);
    // Threads finish in any order, so only the sorted set of lines is compared.
    listed.sort();
    EXPECT_EQ(listed, names);
}

TEST(Attributes, HiddenListKeepsForeignLines)
{
    const QString dir = mkdirs(tempDir() + QStringLiteral("/album"));
    // Lines the program did not write, one ending in CR LF; hiddenList returns them without their
    // line breaks.
    writeFile(dir + QStringLiteral("/.hidden"), "notes.txt\r\nother\n");
    writeFile(dir + QStringLiteral("/a.jpg"), "x");
    // A listed name with no entry on disk still fails lookup with -1; a null result pointer is
    // passed here.
    EXPECT_EQ(fileAttributes(dir + QStringLiteral("/notes.txt"), nullptr), -1);
    ASSERT_TRUE(setHiddenListed(dir, QStringLiteral("a.jpg"), true));
    EXPECT_EQ(hiddenList(dir), (QStringList{"notes.txt", "other", "a.jpg"}));
    ASSERT_TRUE(setHiddenListed(dir, QStringLiteral("a.jpg"), false));
    EXPECT_EQ(hiddenList(dir), (QStringList{"notes.txt", "other"}));
    // Names are single entries of dir, so one containing a slash is refused.
    EXPECT_EQ(setHiddenListed(dir, QStringLiteral("a/b"), true).error, FsError::Invalid);
}

TEST(Attributes, HidingOneFileKeepsEveryOtherLineByteForByte)
{
    // A name in Latin-1, a name ending in CR on a CR LF line, a blank line, and a last line
    // without its line break.
    const QByteArray others = QByteArray("caf\xE9.jpg\n") + "x-cr\r\r\n" + "keep\r\n" + "\n" + "last";
    const QString dir = mkdirs(tempDir() + QStringLiteral("/album"));
    const QString list = dir + QStringLiteral("/.hidden");
    writeFile(list, others);
    writeFile(dir + QStringLiteral("/other.jpg"), "x");
    // Reads the list raw; a missing list yields a text no expected value equals, so the comparison
    // fails instead of the test stopping.
    const auto listBytes = [&] {
        QFile f(list);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    };

    ASSERT_TRUE(setFileAttributes(dir + QStringLiteral("/other.jpg"), Attr::Hidden));
    // A line break is first added after the unterminated last line, then the new name with its own
    // break.
    EXPECT_EQ(listBytes(), others + "\nother.jpg\n");
    // Of CR CR LF only the final CR LF ends the line, so the name keeps one trailing CR.
    EXPECT_TRUE(hiddenList(dir).contains(QStringLiteral("x-cr\r")));
    ASSERT_TRUE(setFileAttributes(dir + QStringLiteral("/other.jpg"), Attr::Normal));
    // Unhiding removes only the added line; the break put after the former last line stays.
    EXPECT_EQ(listBytes(), others + "\n");

    // Taking out a listed name keeps the lines around it as they were.
    ASSERT_TRUE(setHiddenListed(dir, QStringLiteral("keep"), false));
    // Only the keep line goes; the blank line and every byte around it remain.
    EXPECT_EQ(listBytes(), QByteArray("caf\xE9.jpg\nx-cr\r\r\n\nlast\n"));
}

// Several names of one folder go into its list together, each once, beside the lines there;
// a name may be listed before its entry exists, and a dot name needs no line.
TEST(Attributes, HidingSeveralEntriesWritesTheListOnce)
{
    const QString dir = mkdirs(tempDir() + QStringLiteral("/album"));
    mkdirs(dir + QStringLiteral("/sFolder"));
    writeFile(dir + QStringLiteral("/.hidden"), "notes.txt\nsFolder\n");
    ASSERT_TRUE(hideEntries(dir, {QStringLiteral("sFolder"), QStringLiteral("rFolder"), QStringLiteral(".dot"),
                                  QStringLiteral("TextPicInfo3.txt"), QStringLiteral("rFolder")}));
    // Existing lines come first, then new names in call order: sFolder and the repeated rFolder
    // appear once each, and .dot gets no line.
    EXPECT_EQ(test::hiddenLines(dir), (QStringList{"notes.txt", "sFolder", "rFolder", "TextPicInfo3.txt"}));
    writeFile(dir + QStringLiteral("/TextPicInfo3.txt"), "text");
    // A name listed ahead of time makes the file hidden as soon as it is created.
    EXPECT_EQ(fileAttributes(dir + QStringLiteral("/TextPicInfo3.txt")), Attr::Hidden);

    ASSERT_TRUE(setHiddenListed(dir, QStringList{QStringLiteral("rFolder"), QStringLiteral("notes.txt")}, false));
    EXPECT_EQ(test::hiddenLines(dir), (QStringList{"sFolder", "TextPicInfo3.txt"}));
    EXPECT_EQ(hideEntries(dir, {QStringLiteral("a"), QStringLiteral("b\nc")}).error, FsError::Invalid);
    EXPECT_EQ(test::hiddenLines(dir), (QStringList{"sFolder", "TextPicInfo3.txt"})) << "nothing of a refused list";
}

// Copies made on all cores each add their target's mark to the same list at once; every
// mark stays, and the list is still replaced whole (no temporary is left beside it).
TEST(Attributes, ParallelCopiesKeepEveryHiddenMark)
{
    const QString from = mkdirs(tempDir() + QStringLiteral("/from"));
    const QString to = mkdirs(tempDir() + QStringLiteral("/to"));
    QStringList names;
    for (int i = 0; i < 64; ++i) {
        names << QStringLiteral("P%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
        writeFile(from + QLatin1Char('/') + names.last(), "p");
    }
    // Marks the 64 sources hidden, so copyFile has a mark to carry into the target folder's list.
    ASSERT_TRUE(hideEntries(from, names));
    ParallelJobsOptions options;
    // Sixteen workers, so that many rewrites of the one target list overlap.
    options.threads = 16;
    const QList<bool> copied = runParallelJobs(
        int(names.size()),
        [&](int i) { return copyFile(from + QLatin1Char('/') + names[i], to + QLatin1Char('/') + names[i]).ok(); },
        options);
    ASSERT_FALSE(copied.contains(false));
    QStringList marked = test::hiddenLines(to);
    std::sort(marked.begin(), marked.end());
    // Joined into one string so that a mismatch prints both lists whole.
    EXPECT_EQ(marked.join(u','), names.join(u','));
    // QDir::Hidden is needed to count the dot-named list: 64 copies plus .hidden make 65, and any
    // temporary left beside it would make 66.
    EXPECT_EQ(QDir(to).entryList(QDir::Files | QDir::Hidden).size(), 65) << "the copies and the list, nothing else";
}

// Processes editing one list at once (another instance of the program) keep each other's marks.
TEST(Attributes, ProcessesMarkingOneFolderKeepEachOthersMarks)
{
    const QString dir = mkdirs(tempDir() + QStringLiteral("/shared"));
    constexpr int kProcesses = 6;
    constexpr int kEach = 12;
    std::vector<pid_t> children;
    for (int c = 0; c < kProcesses; ++c) {
        // Each child has its own memory, so the edits can only be kept apart through the file
        // system, not through in-memory locks.
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child reports through its exit status and leaves by _exit, which skips the atexit
        // handlers and static destructors it inherited from the test process.
        if (pid == 0) {
            bool ok = true;
            for (int i = 0; i < kEach; ++i)
                ok = setHiddenListed(dir, QStringLiteral("c%1-%2").arg(c).arg(i), true).ok() && ok;
            ::_exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // Six children times twelve names: all 72 lines must survive.
    EXPECT_EQ(test::hiddenLines(dir).size(), kProcesses * kEach);
}

TEST(Attributes, ANameWithALineBreakCannotHideItsNeighbours)
{
    const QString dir = mkdirs(tempDir() + QStringLiteral("/album"));
    writeFile(dir + QStringLiteral("/plain.jpg"), "p");
    // Written as it is, this name would put a plain.jpg line into the list and hide the neighbour,
    // so it is refused.
    const QString odd = dir + QStringLiteral("/x\nplain.jpg");
    ASSERT_TRUE(writeFile(odd, "o"));
    EXPECT_EQ(setFileAttributes(odd, Attr::Hidden).error, FsError::Invalid);
    // A bare CR counts as a line break too.
    EXPECT_EQ(setHiddenListed(dir, QStringLiteral("a\rb"), true).error, FsError::Invalid);
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/.hidden")));
    EXPECT_EQ(fileAttributes(dir + QStringLiteral("/plain.jpg")), Attr::Normal);
    // The neighbour is untouched and a Normal-mask lookup still finds it.
    EXPECT_EQ(dirFirst(dir + QStringLiteral("/plain.jpg"), Attr::Normal), QStringLiteral("plain.jpg"));
}

TEST(Attributes, DotNamesStayHidden)
{
    const QString file = tempDir() + QStringLiteral("/.secret");
    writeFile(file, "x");
    // A leading dot hides a name without any list.
    EXPECT_EQ(fileAttributes(file), Attr::Hidden);
    // Clearing Hidden on a dot name reports success but changes nothing and writes no list.
    EXPECT_TRUE(setFileAttributes(file, Attr::Normal));
    EXPECT_EQ(fileAttributes(file), Attr::Hidden);
    EXPECT_FALSE(QFileInfo::exists(tempDir() + QStringLiteral("/.hidden")));
}

TEST(Attributes, ReadOnlyIsTheOwnerWriteBit)
{
    const QString file = tempDir() + QStringLiteral("/a.jpg");
    writeFile(file, "x");
    ASSERT_TRUE(setFileAttributes(file, Attr::ReadOnly));
    EXPECT_FALSE(test::ownerWritable(file));
    EXPECT_EQ(fileAttributes(file), Attr::ReadOnly);
    ASSERT_TRUE(setFileAttributes(file, Attr::ReadOnly | Attr::Hidden));
    EXPECT_EQ(fileAttributes(file), Attr::ReadOnly | Attr::Hidden);
    ASSERT_TRUE(setFileAttributes(file, Attr::Normal));
    EXPECT_TRUE(test::ownerWritable(file));
    EXPECT_EQ(fileAttributes(file), Attr::Normal);
    // Bits that Linux does not keep are ignored.
    ASSERT_TRUE(setFileAttributes(file, Attr::System | 32));
    EXPECT_EQ(fileAttributes(file), Attr::Normal);
}

TEST(Attributes, MissingEntriesFail)
{
    FsResult r;
    // A missing entry gives -1 and NotFound through the result pointer, and a failed hide creates
    // no list.
    EXPECT_EQ(fileAttributes(tempDir() + QStringLiteral("/none"), &r), -1);
    EXPECT_EQ(r.error, FsError::NotFound);
    EXPECT_EQ(setFileAttributes(tempDir() + QStringLiteral("/none"), Attr::Hidden).error, FsError::NotFound);
    EXPECT_FALSE(QFileInfo::exists(tempDir() + QStringLiteral("/.hidden")));
    // An empty path is Invalid rather than NotFound.
    EXPECT_EQ(fileAttributes(QString(), &r), -1);
    EXPECT_EQ(r.error, FsError::Invalid);
}

TEST(Attributes, RootIsAFolder)
{
    // The root reports Directory without Hidden.
    EXPECT_TRUE(fileAttributes(QStringLiteral("/")) & Attr::Directory);
    EXPECT_FALSE(fileAttributes(QStringLiteral("/")) & Attr::Hidden);
}

} // namespace
} // namespace zv
