/*
 * Tests the folder walks that list all folders, list sub-folders and list the files of a tree into
 * a caller's QStringList, and the walk that sums a tree's file sizes against a limit. The
 * AlbumTree fixture builds one album in a temporary folder and compares results as paths relative
 * to it. The other tests cover a flat folder, the size limit, missing roots, a 300-level nesting
 * and a link that points back up. Message boxes are recorded by zv::test::prompt(), so tests read
 * shown() to see what the user would have been told.
 */
#include "control/stock/folderlists.h"
#include "platform/fs/attributes.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>

#include <sys/stat.h>

namespace orvi {
namespace {

using zv::test::tempDir;
using zv::test::writeFile;

// An album folder with its information sub-folders, a hidden folder and a sub-album.
class AlbumTree : public ::testing::Test
{
protected:
    // Builds an album whose entries cover each case the walks treat apart: sFolder and Private are
    // marked Hidden, .cache is set apart only by its name, rFolder and pFolder are plain, and Sub
    // holds a nested folder and a file that is both ReadOnly and Hidden.
    void SetUp() override
    {
        root = tempDir() + QStringLiteral("/Album");
        for (const char* sub : {"/sFolder/x", "/rFolder", "/pFolder", "/Private", "/Sub/Inner", "/.cache"})
            QDir().mkpath(root + QLatin1String(sub));
        // ASSERT stops SetUp if an attribute cannot be set, since every later expectation depends
        // on these marks.
        ASSERT_TRUE(zv::setFileAttributes(root + QStringLiteral("/sFolder"), zv::Attr::Hidden));
        ASSERT_TRUE(zv::setFileAttributes(root + QStringLiteral("/Private"), zv::Attr::Hidden));
        writeFile(root + QStringLiteral("/a.jpg"), QByteArray(600, 'a'));
        writeFile(root + QStringLiteral("/sFolder/aJPGs.jpg"), QByteArray(10, 't'));
        writeFile(root + QStringLiteral("/rFolder/aJPGr.jpg"), QByteArray(20, 'r'));
        writeFile(root + QStringLiteral("/Sub/b.jpg"), QByteArray(700, 'b'));
        writeFile(root + QStringLiteral("/Sub/Inner/c.jpg"), "c");
        writeFile(root + QStringLiteral("/Sub/locked.jpg"), "l");
        ASSERT_TRUE(
            zv::setFileAttributes(root + QStringLiteral("/Sub/locked.jpg"), zv::Attr::ReadOnly | zv::Attr::Hidden));
    }

    // Strips the root prefix from each path so expectations do not depend on the temporary folder;
    // root + "/Sub" becomes "/Sub", and the root itself becomes an empty string.
    QStringList relative(const QStringList& list) const
    {
        QStringList out;
        for (const QString& p : list)
            out.append(p.mid(root.size()));
        return out;
    }

    QString root;
};

TEST_F(AlbumTree, ListAllFoldersListsHiddenAndInformationFoldersInPreOrder)
{
    QStringList list{QStringLiteral("kept")};
    ListAllFolders(root, list);
    EXPECT_EQ(list.first(), QStringLiteral("kept")); // appended to what the caller held
    // Each folder comes before its sub-folders, and siblings follow case-insensitive name order,
    // so pFolder precedes Private and sFolder precedes Sub; Hidden, information and dot-named
    // folders are all included.
    EXPECT_EQ(relative(list.mid(1)), (QStringList{"", "/.cache", "/pFolder", "/Private", "/rFolder", "/sFolder",
                                                  "/sFolder/x", "/Sub", "/Sub/Inner"}));
    // A walk that meets no error shows no message box.
    EXPECT_TRUE(zv::test::prompt().shown().isEmpty());
}

TEST_F(AlbumTree, ListSubFoldersLeavesOutHiddenAndInformationFolders)
{
    QStringList list;
    ASSERT_TRUE(ListSubFolders(root, list));
    // Only the root and the Sub branch remain: Hidden-marked folders, information folders and the
    // dot-named .cache are all left out.
    EXPECT_EQ(relative(list), (QStringList{"", "/Sub", "/Sub/Inner"}));
}

TEST_F(AlbumTree, ListFilesInTreeHasHiddenReadOnlyFilesButNoInformationFiles)
{
    QStringList list;
    ASSERT_TRUE(ListFilesInTree(root, list));
    // The .hidden entries are the mark files that setting Hidden in SetUp left in the root and in
    // Sub; files inside sFolder and rFolder are absent, while locked.jpg is listed although it is
    // ReadOnly and Hidden.
    EXPECT_EQ(relative(list),
              (QStringList{"/.hidden", "/a.jpg", "/Sub/.hidden", "/Sub/b.jpg", "/Sub/locked.jpg", "/Sub/Inner/c.jpg"}));
}

TEST_F(AlbumTree, SizeCountsEveryFileAndATrailingSlashChangesNothing)
{
    bool reached = false;
    // With a third argument of 0, reached stays false.
    const double full = GetFolderTreeSizeLimited(root, 0, 0, reached);
    EXPECT_FALSE(reached);
    // The expected total is rebuilt independently by summing every file, hidden ones included, in
    // every folder ListAllFolders finds, so information folders and .hidden marks count too.
    qint64 expected = 0;
    QStringList all;
    ListAllFolders(root, all);
    for (const QString& f : all) {
        for (const QFileInfo& fi : QDir(f).entryInfoList(QDir::Files | QDir::Hidden))
            expected += fi.size();
    }
    EXPECT_EQ(full, double(expected));
    // The same tree named with a trailing slash must give the identical total.
    EXPECT_EQ(GetFolderTreeSizeLimited(root + QStringLiteral("/"), 0, 0, reached), full);
}

TEST(FolderLists, AFolderWithoutSubFoldersListsJustItself)
{
    // With no sub-folders every walk yields just the folder itself or its two files, and the size
    // is 600 + 700 = 1300 bytes.
    const QString dir = tempDir() + QStringLiteral("/flat");
    writeFile(dir + QStringLiteral("/a.jpg"), QByteArray(600, 'a'));
    writeFile(dir + QStringLiteral("/b.jpg"), QByteArray(700, 'b'));
    QStringList all, sub, files;
    ListAllFolders(dir, all);
    ASSERT_TRUE(ListSubFolders(dir, sub));
    ASSERT_TRUE(ListFilesInTree(dir, files));
    EXPECT_EQ(all, QStringList{dir});
    EXPECT_EQ(sub, QStringList{dir});
    EXPECT_EQ(files, (QStringList{dir + QStringLiteral("/a.jpg"), dir + QStringLiteral("/b.jpg")}));
    bool reached = false;
    EXPECT_EQ(GetFolderTreeSizeLimited(dir, 0, 0, reached), 1300.0);
}

TEST(FolderTreeSize, SizeLimitIsPassedInsideTheFolder)
{
    const QString dir = tempDir() + QStringLiteral("/d");
    writeFile(dir + QStringLiteral("/a"), QByteArray(600, 'a'));
    writeFile(dir + QStringLiteral("/b"), QByteArray(700, 'b'));
    bool reached = false;
    // The limit of 1000 is crossed only by the second file (600, then 1300), yet the result is
    // still the whole 1300: reaching the limit is reported through reached without cutting the sum
    // short inside the folder.
    EXPECT_EQ(GetFolderTreeSizeLimited(dir, 0, 1000, reached), 1300.0);
    EXPECT_TRUE(reached);
    // Reset so the following EXPECT_FALSE checks this call alone.
    reached = false;
    EXPECT_EQ(GetFolderTreeSizeLimited(dir, 0, 0, reached), 1300.0);
    EXPECT_FALSE(reached);
}

TEST(FolderLists, FailuresOfTheWalks)
{
    const QString missing = tempDir() + QStringLiteral("/missing");
    QStringList list;
    // A missing root is reported as NotFound by both list walks.
    EXPECT_EQ(ListSubFolders(missing, list).error, zv::FsError::NotFound);
    EXPECT_EQ(ListFilesInTree(missing, list).error, zv::FsError::NotFound);
    zv::FsResult r;
    bool reached = false;
    // The size walk returns 0 and passes its error out through the optional FsResult pointer.
    EXPECT_EQ(GetFolderTreeSizeLimited(missing, 0, 0, reached, &r), 0.0);
    EXPECT_EQ(r.error, zv::FsError::NotFound);
}

TEST(FolderLists, TooDeepAFolderIsReportedAndTheWalkGoesOn)
{
    // 300 nested n folders exceed the walk's depth limit, while d/z is a sibling branch the walk
    // must still reach.
    QString deep = tempDir() + QStringLiteral("/d");
    for (int i = 0; i < 300; ++i)
        deep += QStringLiteral("/n");
    QDir().mkpath(deep);
    QDir().mkpath(tempDir() + QStringLiteral("/d/z"));
    QStringList list;
    ListAllFolders(tempDir() + QStringLiteral("/d"), list);
    // d/z sorts after d/n, so finding it last shows the walk went on past the too-deep branch.
    EXPECT_EQ(list.last(), tempDir() + QStringLiteral("/d/z"));
    // Exactly one OK box is recorded for the too-deep branch, titled for the all-folders listing
    // and asking the user to tidy the folders.
    ASSERT_EQ(zv::test::prompt().shown().size(), 1);
    const auto& box = zv::test::prompt().shown().first();
    EXPECT_EQ(box.title, QStringLiteral("全フォルダリストアップ"));
    EXPECT_EQ(box.text, QStringLiteral("エラーを起こしました。\r\n\r\nフォルダの深さが限界を超えています。\r\n\r\n"
                                       "フォルダを整理してください。"));
    EXPECT_EQ(box.buttons, zv::MsgButtons::OK);
}

TEST(FolderLists, LinkLoopEndsTheWalks)
{
    const QString dir = tempDir() + QStringLiteral("/d");
    QDir().mkpath(dir + QStringLiteral("/a"));
    // d/a/up links back to d, so following it would lead round the same folders without end.
    ASSERT_TRUE(QFile::link(dir, dir + QStringLiteral("/a/up")));
    QStringList all, sub, files;
    ListAllFolders(dir, all);
    ASSERT_TRUE(ListSubFolders(dir, sub));
    ASSERT_TRUE(ListFilesInTree(dir, files));
    // Only d and d/a are listed: the link is not followed into a second copy, and as it points at
    // a folder it is not listed as a file either.
    EXPECT_EQ(all.size(), 2);
    EXPECT_EQ(sub.size(), 2);
    EXPECT_TRUE(files.isEmpty());
}

} // namespace
} // namespace orvi
