/*
 * Checks walkTree and treeSize against real folders made under a temporary directory. Most walks
 * go through walked(), which records each visited folder's path relative to the root and keeps
 * going past errors, so each expectation is an ordered list. The walkTree cases cover visit order,
 * the attribute mask deciding which hidden folders are entered, symbolic links, a depth cap, a
 * missing root, stopping early and a folder removed mid-walk. The treeSize cases cover a size
 * limit that is compared on entering a folder, and which files are counted.
 */
#include "platform/fs/attributes.h"
#include "platform/fs/treewalk.h"
#include "tests/platform/fs/fstestutil.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

using test::mkdirs;
using test::tempDir;
using test::writeFile;

// Returns the visited folders in visit order with the root's prefix cut off, so the root itself
// appears as an empty string. Errors never stop this walk: onError returns true, after recording
// the failing path when errors is given.
QStringList walked(const QString& root, int mask, QList<QString>* errors = nullptr)
{
    QStringList out;
    WalkCallbacks cb;
    cb.visit = [&](const WalkFolder& wf) {
        out.append(wf.path.mid(root.size()));
        return WalkStep::Continue;
    };
    cb.onError = [&](const QString& path, const FsResult&) {
        if (errors)
            errors->append(path);
        return true;
    };
    walkTree(root, mask, cb);
    return out;
}

TEST(WalkTree, PreOrderSortedAndMaskDecidesHiddenFolders)
{
    const QString root = tempDir() + QStringLiteral("/r");
    for (const char* p : {"/B/x", "/a/y/z", "/.dot", "/C"})
        mkdirs(root + QLatin1String(p));
    // "C" is made hidden through the folder's hidden list, while ".dot" is hidden by its leading
    // dot. The second walk, without Attr::Hidden, skips both folders.
    setHiddenListed(root, QStringLiteral("C"), true);
    // Each folder comes before its children, and names sort without regard to case, so "/a"
    // precedes "/B".
    EXPECT_EQ(walked(root, Attr::Directory | Attr::Hidden),
              (QStringList{"", "/.dot", "/a", "/a/y", "/a/y/z", "/B", "/B/x", "/C"}));
    EXPECT_EQ(walked(root, Attr::Directory), (QStringList{"", "/a", "/a/y", "/a/y/z", "/B", "/B/x"}));
}

TEST(WalkTree, SymlinkLoopEndsTheWalk)
{
    const QString root = mkdirs(tempDir() + QStringLiteral("/r"));
    mkdirs(root + QStringLiteral("/a"));
    // "/a/loop" points back at the root and "/a/self" at its own folder. The walk lists neither
    // link as a folder, and treeSize finds no bytes because no regular file exists.
    ASSERT_TRUE(QFile::link(root, root + QStringLiteral("/a/loop")));
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/a"), root + QStringLiteral("/a/self")));
    EXPECT_EQ(walked(root, Attr::Directory | Attr::Hidden), (QStringList{"", "/a"}));
    bool reached = false;
    EXPECT_EQ(treeSize(root, 0, 0, reached).size, 0);
}

TEST(WalkTree, FolderNestedTooDeepIsReportedAndSkipped)
{
    QString deep = tempDir() + QStringLiteral("/d");
    // The loop adds kMaxWalkDepth + 2 levels of "n" below "d".
    for (int i = 0; i <= kMaxWalkDepth + 1; ++i)
        deep += QStringLiteral("/n");
    mkdirs(deep);
    mkdirs(tempDir() + QStringLiteral("/d/z"));
    QList<QString> errors;
    const QStringList seen = walked(tempDir() + QStringLiteral("/d"), Attr::Directory, &errors);
    // The single reported path is the folder kMaxWalkDepth + 1 levels below the walk's root.
    ASSERT_EQ(errors.size(), 1);
    // Counted below the walk's root: the temporary folder's own path may hold "/n" too.
    const QString below = tempDir() + QStringLiteral("/d");
    ASSERT_TRUE(errors.first().contains(below));
    EXPECT_EQ(errors.first().mid(errors.first().indexOf(below) + below.size()).count(QStringLiteral("/n")),
              kMaxWalkDepth + 1);
    // "z" sorts after "n", so it comes last only if the walk carried on after the deep branch was
    // skipped.
    EXPECT_EQ(seen.last(), QStringLiteral("/z")); // the walk went on with the next folder
}

TEST(WalkTree, MissingFolderFailsAndStopCanEndTheWalk)
{
    WalkCallbacks cb;
    // With no callbacks set and a root that does not exist, the walk fails with NotFound.
    EXPECT_EQ(walkTree(tempDir() + QStringLiteral("/none"), 16, cb).error, FsError::NotFound);
    const QString root = tempDir() + QStringLiteral("/r");
    mkdirs(root + QStringLiteral("/a"));
    mkdirs(root + QStringLiteral("/b"));
    int visits = 0;
    // Returning Stop on the second visit ends the walk with no third visit, and walkTree still
    // reports success.
    cb.visit = [&](const WalkFolder&) { return ++visits == 2 ? WalkStep::Stop : WalkStep::Continue; };
    EXPECT_TRUE(walkTree(root, 16, cb));
    EXPECT_EQ(visits, 2);
}

TEST(WalkTree, FolderVanishingMidWalkIsAFailureNotACrash)
{
    const QString root = tempDir() + QStringLiteral("/r");
    mkdirs(root + QStringLiteral("/a/x"));
    mkdirs(root + QStringLiteral("/b"));
    WalkCallbacks cb;
    QStringList seen;
    cb.visit = [&](const WalkFolder& wf) {
        seen.append(wf.path.mid(root.size()));
        // "a" was already listed when the root is visited, so removing it now makes it fail when
        // its turn comes. Without an onError handler, that failure ends the walk with NotFound
        // after the root alone.
        if (wf.depth == 0)
            QDir(root + QStringLiteral("/a")).removeRecursively(); // listed, then gone
        return WalkStep::Continue;
    };
    EXPECT_EQ(walkTree(root, Attr::Directory, cb).error, FsError::NotFound);
    EXPECT_EQ(seen, QStringList{QString()});
    // With an error handler that goes on, the walk reaches the rest.
    seen.clear();
    cb.onError = [](const QString&, const FsResult&) { return true; };
    // "a" is made again, but the depth-0 visit removes it again. The handler returning true skips
    // it, and the walk reaches "/b".
    mkdirs(root + QStringLiteral("/a"));
    EXPECT_TRUE(walkTree(root, Attr::Directory, cb));
    EXPECT_EQ(seen, (QStringList{"", "/b"}));
}

// One treeSize expectation: a size limit in bytes (0 for none), the total expected, and whether
// the limit should be reported as reached.
struct SizeCase
{
    const char* description;
    double sizeLimit;
    qint64 size;
    bool reached;
};

class TreeSizeTest : public ::testing::TestWithParam<SizeCase>
{
};

TEST_P(TreeSizeTest, LimitsAreTestedOnEnteringAFolder)
{
    const SizeCase c = GetParam();
    const QString root = mkdirs(tempDir() + QStringLiteral("/r"));
    // Both files, 600 + 700 = 1300 bytes, sit in the root folder. Because the limit is compared
    // only on entering a folder, even a 1000-byte limit lets both be counted before reached is
    // set.
    writeFile(root + QStringLiteral("/a"), QByteArray(600, 'a'));
    writeFile(root + QStringLiteral("/b"), QByteArray(700, 'b'));
    bool reached = false;
    const TreeSizeResult r = treeSize(root, 0, c.sizeLimit, reached);
    EXPECT_TRUE(r.result.ok());
    EXPECT_EQ(r.size, c.size) << c.description;
    EXPECT_EQ(reached, c.reached) << c.description;
}

// "limit met exactly" shows that equality counts: 1300 of a 1300-byte limit sets reached.
INSTANTIATE_TEST_SUITE_P(Cases, TreeSizeTest,
                         ::testing::Values(SizeCase{"limit passed inside the folder", 1000, 1300, true},
                                           SizeCase{"no limit", 0, 1300, false},
                                           SizeCase{"limit met exactly", 1300, 1300, true},
                                           SizeCase{"limit above the size", 5000, 1300, false}));

TEST(TreeSize, CountsHiddenFilesNotLinksAndStopsBetweenFolders)
{
    const QString root = mkdirs(tempDir() + QStringLiteral("/r"));
    writeFile(root + QStringLiteral("/a"), QByteArray(100, 'a'));
    writeFile(root + QStringLiteral("/.h"), QByteArray(10, 'h'));
    writeFile(root + QStringLiteral("/sFolder/t.jpg"), QByteArray(1000, 't'));
    setHiddenListed(root, QStringLiteral("sFolder"), true);
    writeFile(root + QStringLiteral("/z/u.jpg"), QByteArray(5000, 'u'));
    QFile::link(root + QStringLiteral("/z/u.jpg"), root + QStringLiteral("/link.jpg"));
    // The ".hidden" list ("sFolder\n", 8 bytes) is a hidden file like any other.
    bool reached = false;
    // 100 + 10 + 1000 + 8 + 5000 = 6118. Both hidden files, the hidden folder's picture and the
    // list itself are counted. The 5000-byte file reached through "link.jpg" is counted once,
    // through "z" only.
    EXPECT_EQ(treeSize(root, 0, 0, reached).size, 6118);
    EXPECT_FALSE(reached);
    // Past the limit after sFolder: folder z is not entered.
    EXPECT_EQ(treeSize(root, 0, 1050, reached).size, 1118);
    EXPECT_TRUE(reached);
    // The flag is only ever set.
    EXPECT_EQ(treeSize(root, 0, 0, reached).size, 6118);
    EXPECT_TRUE(reached);
}

TEST(TreeSize, MissingFolderIsAFailure)
{
    bool reached = false;
    // With a missing root, the size stays 0 and reached is left unset.
    const TreeSizeResult r = treeSize(tempDir() + QStringLiteral("/none"), 10, 0, reached);
    EXPECT_EQ(r.result.error, FsError::NotFound);
    EXPECT_EQ(r.size, 0);
    EXPECT_FALSE(reached);
}

} // namespace
} // namespace zv
