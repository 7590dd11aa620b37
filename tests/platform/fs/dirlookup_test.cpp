/*
 * Tests the Windows-style lookup layer. It covers wildcardMatch's pattern rules, and dirList and
 * dirFirst filtering by an attribute mask and sorting by case-folded name. It also covers
 * ListingProgress counting the entries each listing reads, and FolderListingScope answering
 * repeated questions from one read of each folder with Full or Kinds detail. The fsinternal
 * helpers that read a child folder through an already open parent descriptor are tested too. A
 * mask of 0 gives plain files, 2 adds hidden entries and 16 adds folders; read-only files are
 * plain ones and the system bit adds nothing. The mount test forks so that the namespace it makes
 * stays out of the test process.
 */
#include "platform/fs/attributes.h"
#include "platform/fs/dirlookup.h"
#include "platform/fs/fsinternal.h"
#include "tests/platform/fs/fstestutil.h"

#include <gtest/gtest.h>

#include <QFile>

#include <dirent.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>

#include <cerrno>
#include <functional>

namespace zv {
namespace {

using test::mkdirs;
using test::tempDir;
using test::writeFile;

struct WildcardCase
{
    const char* pattern;
    const char* name;
    bool matches;
};

class WildcardTest : public ::testing::TestWithParam<WildcardCase>
{
};

TEST_P(WildcardTest, MatchesLikeWindows)
{
    const WildcardCase c = GetParam();
    EXPECT_EQ(wildcardMatch(QString::fromUtf8(c.pattern), QString::fromUtf8(c.name)), c.matches)
        << c.pattern << " vs " << c.name;
}

// Case is ignored, literal names included; ? needs exactly one character; *.* matches a name with
// no dot; brackets are plain characters; characters beyond ASCII match as themselves.
INSTANTIATE_TEST_SUITE_P(Cases, WildcardTest,
                         ::testing::Values(WildcardCase{"*.jpg", "IMG_0001.JPG", true}, // case ignored
                                           WildcardCase{"*.jpg", "a.jpeg", false}, WildcardCase{"a?c", "abc", true},
                                           WildcardCase{"a?c", "ac", false},
                                           WildcardCase{"*.*", "noext", true}, // Windows: every name
                                           WildcardCase{"*", "", true}, WildcardCase{"a*b*c", "aXXbYYc", true},
                                           WildcardCase{"a*c", "abcd", false},
                                           WildcardCase{"[a].jpg", "[a].jpg", true}, // brackets are plain
                                           WildcardCase{"[a].jpg", "a.jpg", false},
                                           WildcardCase{"PicInfo3.afi", "picinfo3.AFI", true},
                                           WildcardCase{"写真*.jpg", "写真01.jpg", true}));

// A folder with one entry of every kind the masks tell apart.
class MaskTest : public ::testing::Test
{
protected:
    // Seven entries result: a plain and a read-only file, a dot file, a listed file, a plain and a
    // listed folder, and the .hidden list that setHiddenListed creates.
    void SetUp() override
    {
        dir = mkdirs(tempDir() + QStringLiteral("/album"));
        writeFile(dir + QStringLiteral("/plain.jpg"), "p");
        writeFile(dir + QStringLiteral("/locked.jpg"), "r");
        test::makeReadOnly(dir + QStringLiteral("/locked.jpg"));
        writeFile(dir + QStringLiteral("/.dot.jpg"), "d");
        writeFile(dir + QStringLiteral("/listed.jpg"), "l");
        mkdirs(dir + QStringLiteral("/sub"));
        mkdirs(dir + QStringLiteral("/sFolder"));
        ASSERT_TRUE(setHiddenListed(dir, QStringLiteral("listed.jpg"), true));
        ASSERT_TRUE(setHiddenListed(dir, QStringLiteral("sFolder"), true));
    }

    // Names of the entries a listing of every name under mask returns, in listing order; a failed
    // listing also fails the test.
    QStringList names(int mask) const
    {
        QList<DirEntry> entries;
        EXPECT_TRUE(dirList(dir + QStringLiteral("/*"), mask, entries));
        QStringList out;
        for (const DirEntry& e : entries)
            out.append(e.name);
        return out;
    }

    QString dir;
};

TEST_F(MaskTest, EachMaskReturnsItsKindsOfEntries)
{
    const QStringList plain{QStringLiteral("locked.jpg"), QStringLiteral("plain.jpg")};
    EXPECT_EQ(names(0), plain);
    EXPECT_EQ(names(1), plain); // read-only adds nothing: read-only files are normal ones
    // Mask 2 adds both kinds of hidden entry: the dot names, among them the list itself, and the
    // listed name.
    EXPECT_EQ(names(2), (QStringList{".dot.jpg", ".hidden", "listed.jpg", "locked.jpg", "plain.jpg"}));
    // Mask 16 adds only the unlisted folder; sFolder needs bit 2 as well.
    EXPECT_EQ(names(16), (QStringList{"locked.jpg", "plain.jpg", "sub"}));
    EXPECT_EQ(names(18),
              (QStringList{".dot.jpg", ".hidden", "listed.jpg", "locked.jpg", "plain.jpg", "sFolder", "sub"}));
    // 21 and 23 are 16 and 18 with bits 1 and 4 added.
    EXPECT_EQ(names(21), names(16)); // the system bit finds nothing more on Linux
    EXPECT_EQ(names(23), names(18));
}

TEST_F(MaskTest, HiddenFolderIsInvisibleToMask16AndVisibleTo18)
{
    // dirFirst of an exact name filters by mask too, so a listed folder is not found without bit
    // 2.
    EXPECT_EQ(dirFirst(dir + QStringLiteral("/sFolder"), 16), QString());
    EXPECT_EQ(dirFirst(dir + QStringLiteral("/sFolder"), 18), QStringLiteral("sFolder"));
    // A file manager hides it because it is listed.
    EXPECT_TRUE(test::hiddenLines(dir).contains(QStringLiteral("sFolder")));
}

TEST_F(MaskTest, EntriesCarryTheirAttributes)
{
    QList<DirEntry> entries;
    ASSERT_TRUE(dirList(dir + QStringLiteral("/*"), 18, entries));
    QHash<QString, int> attrs;
    for (const DirEntry& e : entries)
        attrs.insert(e.name, e.attributes);
    EXPECT_EQ(attrs.value(QStringLiteral("plain.jpg")), Attr::Normal);
    EXPECT_EQ(attrs.value(QStringLiteral("locked.jpg")), Attr::ReadOnly);
    EXPECT_EQ(attrs.value(QStringLiteral("listed.jpg")), Attr::Hidden);
    EXPECT_EQ(attrs.value(QStringLiteral("sFolder")), Attr::Hidden | Attr::Directory);
    EXPECT_EQ(attrs.value(QStringLiteral("sub")), Attr::Directory);
}

// A listing tells the innermost ListingProgress of its thread each entry it reads from the
// disk, as many as the folder's names count: every entry, hidden ones and folders too.
TEST_F(MaskTest, AListingTellsEachEntryItReadsAsManyAsTheFolderCounts)
{
    const QString missing = tempDir() + QStringLiteral("/missing");
    // Seven entries, hidden ones and the list file included; a missing folder counts -1.
    EXPECT_EQ(entryCount(dir), 7);
    EXPECT_EQ(entryCount(missing), -1);
    int outer = 0;
    int inner = 0;
    {
        // Progress objects nest per thread, and only the innermost live one is told.
        ListingProgress outerProgress([&outer] { ++outer; });
        QList<DirEntry> entries;
        // Mask 0 returns two plain files, yet all seven entries read are told.
        ASSERT_TRUE(dirList(dir + QStringLiteral("/*.*"), 0, entries));
        EXPECT_EQ(outer, entryCount(dir));
        {
            ListingProgress innerProgress([&inner] { ++inner; });
            ASSERT_TRUE(dirList(dir + QStringLiteral("/*"), 18, entries));
        }
        EXPECT_EQ(inner, entryCount(dir));
        // The outer count stayed at seven while the inner object was alive.
        EXPECT_EQ(outer, entryCount(dir));
    }
    QList<DirEntry> entries;
    // With both objects gone, listings tell nobody.
    ASSERT_TRUE(dirList(dir + QStringLiteral("/*"), 18, entries));
    EXPECT_EQ(outer, entryCount(dir)); // none lives any more
}

TEST_F(MaskTest, AListingScopeAnswersAsTheDiskDoesFromOneReadOfEachFolder)
{
    const QString missing = tempDir() + QStringLiteral("/missing");
    // Gathers every kind of answer: exact and case-folded names, a wildcard, a missing name, whole
    // listings per mask, a filtered listing with its attributes, and the failures in a missing
    // folder.
    auto answers = [&] {
        QStringList out;
        for (const char* name : {"plain.jpg", "PLAIN.JPG", "listed.jpg", "sFolder", "sub", ".dot.jpg", "none", "*.JPG"})
            for (int mask : {0, 2, 16, 18})
                out << dirFirst(dir + QLatin1Char('/') + QLatin1String(name), mask);
        for (int mask : {0, 2, 16, 18})
            out << names(mask).join(QLatin1Char('|'));
        QList<DirEntry> entries;
        out << dirList(dir + QStringLiteral("/?l*.jpg"), 2, entries).text;
        for (const DirEntry& e : entries)
            out << e.name + QString::number(e.attributes);
        out << QString::number(int(dirList(missing + QStringLiteral("/*"), 16, entries).error));
        out << dirFirst(missing + QStringLiteral("/x"), 23);
        return out;
    };
    const QStringList onDisk = answers();
    {
        // Inside the scope, each folder's first read serves every later question about it.
        const FolderListingScope pass;
        EXPECT_EQ(answers(), onDisk);
        // Each folder was read once: what changes meanwhile is seen by the next pass.
        ASSERT_TRUE(QFile::remove(dir + QStringLiteral("/plain.jpg")));
        mkdirs(missing);
        {
            // A nested scope reuses the outer one's reads instead of reading again.
            const FolderListingScope nested;
            EXPECT_EQ(answers(), onDisk);
        }
        EXPECT_EQ(answers(), onDisk);
    }
    // After the scope, the disk is read afresh: the file is gone and the new folder lists.
    EXPECT_EQ(dirFirst(dir + QStringLiteral("/plain.jpg"), 0), QString());
    QList<DirEntry> entries;
    EXPECT_TRUE(dirList(missing + QStringLiteral("/*"), 16, entries));
}

TEST_F(MaskTest, AKindsListingTellsEntriesApartAsAFullOneDoes)
{
    // The folder's own record of each entry's type stands in for a look at the entry: names,
    // folders, links and hidden marks are the same; links are still followed to their target.
    ASSERT_TRUE(QFile::link(dir + QStringLiteral("/sub"), dir + QStringLiteral("/linked")));
    ASSERT_TRUE(QFile::link(dir + QStringLiteral("/gone"), dir + QStringLiteral("/dangling")));
    ASSERT_TRUE(QFile::link(dir + QStringLiteral("/plain.jpg"), dir + QStringLiteral("/shortcut.jpg")));
    auto listing = [this](const QString& pattern, int mask) {
        QList<DirEntry> entries;
        EXPECT_TRUE(dirList(dir + QLatin1Char('/') + pattern, mask, entries));
        QStringList out;
        for (const DirEntry& e : entries)
            out << e.name + QLatin1Char(':') + QString::number(e.attributes & ~Attr::ReadOnly) +
                       (e.isSymlink ? QStringLiteral("L") : QString());
        return out;
    };
    QStringList full;
    for (const char* pattern : {"*", "*.jpg", "SUB", "sFolder"})
        for (int mask : {0, 2, 16, 18})
            full << listing(QLatin1String(pattern), mask);
    // The full listing takes the linked folder as a folder and the dangling link as a plain file,
    // both flagged as links.
    ASSERT_TRUE(full.contains(QStringLiteral("linked:16L")));
    ASSERT_TRUE(full.contains(QStringLiteral("dangling:0L")));
    const FolderListingScope pass(ListingDetail::Kinds);
    QStringList kinds;
    for (const char* pattern : {"*", "*.jpg", "SUB", "sFolder"})
        for (int mask : {0, 2, 16, 18})
            kinds << listing(QLatin1String(pattern), mask);
    EXPECT_EQ(kinds, full);
}

TEST(DirLookup, FixedNamesAreFoundWhateverTheirCase)
{
    const QString dir = mkdirs(tempDir() + QStringLiteral("/a"));
    writeFile(dir + QStringLiteral("/PICINFO3.AFI"), "x");
    // The fixed name asked in another case finds the stored spelling.
    EXPECT_EQ(dirFirst(dir + QStringLiteral("/PicInfo3.afi"), 0), QStringLiteral("PICINFO3.AFI"));
    // Where both spellings exist, the exact one is the answer.
    writeFile(dir + QStringLiteral("/PicInfo3.afi"), "y");
    // The exact spelling wins when both exist, whichever is asked.
    EXPECT_EQ(dirFirst(dir + QStringLiteral("/PicInfo3.afi"), 0), QStringLiteral("PicInfo3.afi"));
    EXPECT_EQ(dirFirst(dir + QStringLiteral("/PICINFO3.AFI"), 0), QStringLiteral("PICINFO3.AFI"));
}

TEST(DirLookup, ListingsAreSortedByNameIgnoringCase)
{
    // Names equal but for case keep the order of their code units; a name that goes on comes
    // after the one it begins with; names beyond ASCII sort among the others by folded case.
    const QString dir = mkdirs(tempDir() + QStringLiteral("/a"));
    for (const QString& n :
         {QStringLiteral("b.jpg"), QStringLiteral("C.jpg"), QStringLiteral("a.jpg"), QStringLiteral("B2.jpg"),
          QStringLiteral("_x.jpg"), QStringLiteral("B.jpg"), QStringLiteral("Ab.jpg"),
          QStringLiteral("\u00C9t\u00E9.jpg"), QStringLiteral("\u00E9t\u00E9.jpg"), QStringLiteral("\u5199.jpg")})
        writeFile(dir + QLatin1Char('/') + n, "x");
    QList<DirEntry> entries;
    // The upper-case pattern still matches the .jpg names.
    ASSERT_TRUE(dirList(dir + QStringLiteral("/*.JPG"), 0, entries));
    QStringList names;
    for (const DirEntry& e : entries)
        names.append(e.name);
    // Folded to lower case, _ (0x5F) sorts before a (0x61). B comes before b, and É before é, by
    // code unit. B.jpg comes before B2.jpg because . (0x2E) is below 2 (0x32).
    EXPECT_EQ(names, (QStringList{"_x.jpg", "a.jpg", "Ab.jpg", "B.jpg", "b.jpg", "B2.jpg", "C.jpg",
                                  QStringLiteral("\u00C9t\u00E9.jpg"), QStringLiteral("\u00E9t\u00E9.jpg"),
                                  QStringLiteral("\u5199.jpg")}));
    // dirFirst returns the first name in that same order.
    EXPECT_EQ(dirFirst(dir + QStringLiteral("/*"), 0), QStringLiteral("_x.jpg"));
}

// A folder whose entries take the system many reads to give (names of over 200 bytes, a
// thousand of them): every entry comes once, with its kind, whatever read it came in.
TEST(DirLookup, AFolderOfManyLongNamesIsListedWhole)
{
    const QString dir = mkdirs(tempDir() + QStringLiteral("/many"));
    const QString stem = QString(60, QChar(0x5199)) + QStringLiteral("_"); // 180 bytes in UTF-8
    QStringList expected;
    // Every tenth entry is a folder, giving the 100 counted below; the zero-padded suffix makes
    // creation order the sorted order.
    for (int i = 0; i < 1000; ++i) {
        const QString name = stem + QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
        if (i % 10 == 0)
            mkdirs(dir + QLatin1Char('/') + name);
        else
            writeFile(dir + QLatin1Char('/') + name, "x");
        expected.append(name);
    }
    for (const ListingDetail detail : {ListingDetail::Full, ListingDetail::Kinds}) {
        const FolderListingScope scope(detail);
        QList<DirEntry> entries;
        // Attr::Directory is mask 16, so files and folders both come back.
        ASSERT_TRUE(dirList(dir + QStringLiteral("/*"), Attr::Directory, entries));
        QStringList names;
        int folders = 0;
        for (const DirEntry& e : entries) {
            names.append(e.name);
            folders += (e.attributes & Attr::Directory) ? 1 : 0;
        }
        EXPECT_EQ(names, expected) << int(detail);
        EXPECT_EQ(folders, 100) << int(detail);
    }
}

TEST(DirLookup, FailuresGiveEmptyAnswers)
{
    QList<DirEntry> entries;
    // A missing folder is NotFound, and dirFirst answers any failure with an empty name.
    const FsResult missing = dirList(tempDir() + QStringLiteral("/nothing/*"), 16, entries);
    EXPECT_EQ(missing.error, FsError::NotFound);
    EXPECT_EQ(dirFirst(tempDir() + QStringLiteral("/nothing/x"), 23), QString());
    EXPECT_EQ(dirFirst(QString(), 23), QString());
    // A path holding a NUL cannot be handed to the system; dirFirst gives nothing and dirList
    // gives Invalid.
    EXPECT_EQ(dirFirst(tempDir() + QStringLiteral("/a") + QChar(0) + QStringLiteral("b"), 23), QString());
    EXPECT_EQ(dirList(tempDir() + QStringLiteral("/x") + QChar(0), 0, entries).error, FsError::Invalid);
    // A file in place of the folder part.
    writeFile(tempDir() + QStringLiteral("/f"), "x");
    // A file where the folder part should be gives an empty answer.
    EXPECT_EQ(dirFirst(tempDir() + QStringLiteral("/f/x"), 23), QString());
}

TEST(DirLookup, PatternEndingInSlashNamesTheFolderItself)
{
    const QString dir = mkdirs(tempDir() + QStringLiteral("/empty"));
    // An empty last part stands for the folder itself, found as . under mask 16.
    EXPECT_EQ(dirFirst(dir + QLatin1Char('/'), 16), QStringLiteral("."));
    EXPECT_EQ(dirFirst(dir + QLatin1Char('/'), 0), QString()); // no files in it
    EXPECT_EQ(dirFirst(tempDir() + QStringLiteral("/missing/"), 16), QString());
}

TEST(DirLookup, SymbolicLinksAreListedAsWhatTheyPointTo)
{
    const QString dir = mkdirs(tempDir() + QStringLiteral("/a"));
    mkdirs(tempDir() + QStringLiteral("/target"));
    ASSERT_TRUE(QFile::link(tempDir() + QStringLiteral("/target"), dir + QStringLiteral("/linkdir")));
    ASSERT_TRUE(QFile::link(tempDir() + QStringLiteral("/gone"), dir + QStringLiteral("/dangling")));
    QList<DirEntry> entries;
    // Links are classed by their targets; the dangling one has none and reads as Normal.
    ASSERT_TRUE(dirList(dir + QStringLiteral("/*"), 16, entries));
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].name, QStringLiteral("dangling"));
    EXPECT_EQ(entries[0].attributes, Attr::Normal);
    EXPECT_EQ(entries[1].name, QStringLiteral("linkdir"));
    EXPECT_EQ(entries[1].attributes, Attr::Directory);
    EXPECT_TRUE(entries[1].isSymlink);
}

// The folders below an open one, read through it: the same entries as by their paths; a
// folder on the parent's mount takes the parent's native attributes without asking, one
// reached through a link or a mount point is read by its path and asks its own file system.
TEST(DirLookup, ChildrenReadThroughTheirOpenParentAreReadAsByPath)
{
    const QString parent = mkdirs(tempDir() + QStringLiteral("/parent"));
    writeFile(parent + QStringLiteral("/plain/a.jpg"), "x");
    mkdirs(parent + QStringLiteral("/empty"));
    writeFile(parent + QStringLiteral("/plain/sub/d.jpg"), "x");
    writeFile(tempDir() + QStringLiteral("/elsewhere/b.jpg"), "x");
    mkdirs(tempDir() + QStringLiteral("/elsewhere/deep"));
    ASSERT_TRUE(QFile::link(tempDir() + QStringLiteral("/elsewhere"), parent + QStringLiteral("/link")));
    writeFile(parent + QStringLiteral("/file"), "x");
    mkdirs(parent + QStringLiteral("/mnt"));

    // The parent, said to be a FAT disk: what a child takes from it shows.
    const auto openParent = [&parent] {
        // A real descriptor of parent, with Fat claimed as its native kind, which children report
        // only when they inherit it.
        return fsinternal::OpenParent{::open(QFile::encodeName(parent).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC),
                                      fsinternal::NativeAttrs::Fat, 0};
    };
    fsinternal::OpenParent open = openParent();
    ASSERT_GE(open.fd, 0);
    const int fd = open.fd;
    // Runs a reader with a visitor that records each name, with a slash after folders, and sorts
    // the result so the two ways of reading compare whatever their read order.
    const auto listing =
        [](const std::function<FsResult(const std::function<void(int, const char*, unsigned char)>&)>& read,
           FsResult& result) {
            QStringList names;
            result = read([&names](int, const char* name, unsigned char type) {
                names.append(QFile::decodeName(name) + (type == DT_DIR ? QStringLiteral("/") : QString()));
            });
            names.sort();
            return names;
        };
    const auto check = [&](const QString& name, bool inherits) {
        SCOPED_TRACE(name.toStdString());
        const QString path = parent + QLatin1Char('/') + name;
        FsResult byPath, throughParent;
        // Both start as Ntfs, distinct from the claimed Fat, so Fat in child can only have come
        // from the parent.
        fsinternal::NativeAttrs own = fsinternal::NativeAttrs::Ntfs, child = fsinternal::NativeAttrs::Ntfs;
        // Reading by the full path gives the reference entries and native kind.
        const QStringList expected =
            listing([&](const auto& visit) { return fsinternal::readTypedNames(path, visit, &own); }, byPath);
        const QStringList got = listing(
            [&](const auto& visit) {
                return fsinternal::readBelowTypedNames(open, path, QFile::encodeName(name), visit, &child);
            },
            throughParent);
        EXPECT_EQ(got, expected);
        EXPECT_EQ(throughParent.ok(), byPath.ok());
        // A child on the parent's mount, reached without links, inherits Fat; any other child
        // reports what reading by path found.
        EXPECT_EQ(child, inherits ? fsinternal::NativeAttrs::Fat : own);
        return got;
    };
    EXPECT_EQ(check(QStringLiteral("plain"), true), (QStringList{"a.jpg", "sub/"}));
    EXPECT_EQ(check(QStringLiteral("plain/sub"), true), (QStringList{"d.jpg"}));
    EXPECT_TRUE(check(QStringLiteral("empty"), true).isEmpty());
    // Through the link the entries still match, but the kind is asked of the file system, not
    // inherited.
    EXPECT_EQ(check(QStringLiteral("link"), false), (QStringList{"b.jpg", "deep/"}));
    EXPECT_TRUE(check(QStringLiteral("link/deep"), false).isEmpty());
    // openBelowOnSameMount refuses a link, a file, a parent step, doubled or dot components and an
    // empty path, each with a negative result.
    for (const char* refused : {"link", "link/deep", "file", "..", "plain/../plain", "plain//sub", "./plain", ""}) {
        SCOPED_TRACE(refused);
        EXPECT_LT(fsinternal::openBelowOnSameMount(fd, refused), 0);
    }

    // A file system mounted on a child, in a mount namespace of a process of its own (where
    // the system allows one; the exit code 77 says it did not).
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const QByteArray mnt = QFile::encodeName(parent + QStringLiteral("/mnt"));
        // Making / recursively private keeps the tmpfs mount from propagating back out; any
        // refusal exits with 77.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("zvtest", mnt.constData(), "tmpfs", 0, "size=1m") != 0)
            ::_exit(77);
        writeFile(parent + QStringLiteral("/mnt/c.jpg"), "x");
        // Opened anew: a folder opened before the namespace was made shows the mounts outside it.
        open = openParent();
        mkdirs(parent + QStringLiteral("/mnt/inner"));
        // Both the mount point and a folder inside it are refused with EXDEV, as crossing onto
        // another mount.
        const bool crossed = fsinternal::openBelowOnSameMount(open.fd, "mnt") < 0 && errno == EXDEV &&
                             fsinternal::openBelowOnSameMount(open.fd, "mnt/inner") < 0 && errno == EXDEV;
        // Failures in the child never reach the parent's framework, so the exit code folds them in
        // through HasFailure.
        const QStringList got = check(QStringLiteral("mnt"), false);
        check(QStringLiteral("mnt/inner"), false);
        ::_exit(crossed && got == (QStringList{"c.jpg", "inner/"}) && !::testing::Test::HasFailure() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ::close(fd);
    ASSERT_TRUE(WIFEXITED(status));
    // Code 77 means the system refused a namespace or mount of its own, so the test is skipped,
    // not failed.
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "no mount namespace of its own for the test";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(DirLookup, SplitLastPart)
{
    // folder is what comes before the last slash, . when there is none and / when that slash leads
    // the path; a trailing slash leaves last empty.
    QString folder, last;
    splitLastPart(QStringLiteral("/a/b"), folder, last);
    EXPECT_EQ(folder, QStringLiteral("/a"));
    EXPECT_EQ(last, QStringLiteral("b"));
    splitLastPart(QStringLiteral("/b"), folder, last);
    EXPECT_EQ(folder, QStringLiteral("/"));
    EXPECT_EQ(last, QStringLiteral("b"));
    splitLastPart(QStringLiteral("b"), folder, last);
    EXPECT_EQ(folder, QStringLiteral("."));
    EXPECT_EQ(last, QStringLiteral("b"));
    splitLastPart(QStringLiteral("/a/"), folder, last);
    EXPECT_EQ(folder, QStringLiteral("/a"));
    EXPECT_EQ(last, QString());
}

} // namespace
} // namespace zv
