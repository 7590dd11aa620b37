/*
 * Checks the path and file-name helpers against fixed expectations. The pure text functions run
 * from one table of cases, each case naming the helper to call, so paths in it need not exist on
 * disk. The other tests build files and folders under the test temp folder. They call the helpers,
 * then inspect what is left: names listed, attributes read back, or folders that must not have
 * appeared. Some helpers are probes that must report whether a write or a new folder would work
 * while leaving the folder exactly as it was.
 */
#include "app/foundation/pathhelpers.h"

#include "platform/fs/attributes.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

using namespace zv;

namespace {

// fn points to any helper taking and returning a QString, so one table covers all five functions.
// in and out are UTF-8 literals, converted when the case runs.
struct TextCase
{
    const char* what;
    QString (*fn)(const QString&);
    const char* in;
    const char* out;
};

// These paths are split as text. "/nowhere/a/b" has no extension, so it is taken as a file-like
// last part and its folder is "/nowhere/a". GetParentOfFolder goes up from the folder of a file
// ("/a/b/c.jpg" gives "/a"), but a trailing slash marks the path itself as the folder ("/a/b/c/"
// gives "/a/b/c"). A title stops at the first dot of the name only: "/x.y/IMG_1.JPG" gives
// "IMG_1".
const TextCase kTextCases[] = {
    {"folder of empty", GetFolderOfPath, "", ""},
    {"folder of a file", GetFolderOfPath, "/nowhere/a/b.jpg", "/nowhere/a"},
    {"folder of a missing folder is its parent", GetFolderOfPath, "/nowhere/a/b", "/nowhere/a"},
    {"folder of a file in the root", GetFolderOfPath, "/b.jpg", "/"},
    {"folder of a bare name", GetFolderOfPath, "b.jpg", ""},
    {"last folder of empty", GetLastFolderName, "", ""},
    {"last folder", GetLastFolderName, "/a/b/c", "c"},
    {"last folder with trailing /", GetLastFolderName, "/a/b/c/", "c"},
    {"last folder of the root", GetLastFolderName, "/", "/"},
    {"parent of a file's folder", GetParentOfFolder, "/a/b/c.jpg", "/a"},
    {"parent of a folder", GetParentOfFolder, "/a/b/c", "/a/b"},
    {"parent of a folder with trailing /", GetParentOfFolder, "/a/b/c/", "/a/b/c"},
    {"parent of a picture two deep below the root", GetParentOfFolder, "/a/b.jpg", "/"},
    {"parent of a file in the root", GetParentOfFolder, "/b.jpg", ""},
    {"parent of a bare name", GetParentOfFolder, "b.jpg", ""},
    {"parent path of empty", GetParentPath, "", ""},
    {"parent path", GetParentPath, "/a/b/c", "/a/b"},
    {"parent path with trailing /", GetParentPath, "/a/b/c/", "/a/b"},
    {"parent path directly under the root", GetParentPath, "/a", "/"},
    {"parent path of a bare name", GetParentPath, "abc", ""},
    {"title of empty", GetFileTitle, "", ""},
    {"title keeps text before the first dot", GetFileTitle, "a.b.jpg", "a"},
    {"title of a path", GetFileTitle, "/x.y/IMG_1.JPG", "IMG_1"},
    {"title without dot", GetFileTitle, "README", "README"},
    {"extension of any length", GetExtensionAfterDot, "photo.abcdef", "abcdef"},
    {"extension of a name ending in a dot", GetExtensionAfterDot, "photo.", ""},
    {"extension without dot", GetExtensionAfterDot, "photo", ""},
};

} // namespace

TEST(PathHelpers, PathPartsFollowTheirRules)
{
    for (const TextCase& c : kTextCases) {
        // SCOPED_TRACE adds the case's description to any failure, so a failing row in the loop
        // can be told apart.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.fn(QString::fromUtf8(c.in)), QString::fromUtf8(c.out));
    }
}

// Unlike the text-only case "/nowhere/a/b", a folder that exists on disk is its own folder, with
// or without a trailing slash.
TEST(PathHelpers, AnExistingFolderIsItsOwnFolderWithOrWithoutTrailingSlash)
{
    const QString dir = test::tempDir();
    EXPECT_EQ(GetFolderOfPath(dir + QStringLiteral("/")), dir);
    EXPECT_EQ(GetFolderOfPath(dir), dir);
}

// Extensions match regardless of case: "JPEG" matches "jpeg". AVI is accepted only once
// AviExcuteEnable is 1, even though it is not in the list, and IsPictureFileName follows the same
// switch.
TEST(PathHelpers, PictureFilesFollowTheExtensionListAndTheMovieSwitch)
{
    PictureTypes types{{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png")}, 0};
    EXPECT_TRUE(types.IsPictureFile(QStringLiteral("/a/b.JPEG")));
    EXPECT_FALSE(types.IsPictureFile(QStringLiteral("b.txt")));
    EXPECT_FALSE(types.IsPictureFile(QStringLiteral("b.AVI")));
    types.AviExcuteEnable = 1;
    EXPECT_TRUE(types.IsPictureFile(QStringLiteral("b.AVI")));
    EXPECT_TRUE(types.IsPictureFileName(QStringLiteral("b.avi")));
}

// The count is 2: the text file and the dot-named file are left out. The prefilled list is
// replaced, not appended to. For a missing folder the result is 0 and the list is left holding
// "old".
TEST(PathHelpers, ListPictureFilesLeavesOutHiddenAndOtherFilesAndKeepsAnUnfilledList)
{
    const QString dir = test::tempDir();
    test::writeFile(dir + QStringLiteral("/b.jpg"), "x");
    test::writeFile(dir + QStringLiteral("/A.PNG"), "x");
    test::writeFile(dir + QStringLiteral("/note.txt"), "x");
    test::writeFile(dir + QStringLiteral("/.hidden.jpg"), "x");
    const PictureTypes types{{QStringLiteral("jpg"), QStringLiteral("png")}, 0};
    QStringList names{QStringLiteral("old")};
    EXPECT_EQ(ListPictureFiles(dir, names, types), 2);
    EXPECT_EQ(names, (QStringList{QStringLiteral("A.PNG"), QStringLiteral("b.jpg")}));
    QStringList kept{QStringLiteral("old")};
    EXPECT_EQ(ListPictureFiles(dir + QStringLiteral("/missing"), kept, types), 0);
    EXPECT_EQ(kept, QStringList{QStringLiteral("old")});
}

// Rejected are the empty name, "." and "..", either slash, the characters reserved on common file
// systems, a trailing dot or space, and an embedded NUL. Non-ASCII letters and inner spaces are
// accepted.
TEST(PathHelpers, TypedNamesMustBeOnePortableComponent)
{
    for (const char* bad :
         {"", ".", "..", "a/b", "a\\b", "a:b", "a*", "a?", "a\"b", "a<b", "a>b", "a|b", "trail.", "trail "}) {
        EXPECT_FALSE(isPortableFileName(QString::fromUtf8(bad))) << bad;
    }
    EXPECT_FALSE(isPortableFileName(QStringLiteral("a") + QChar(0) + QStringLiteral("b")));
    EXPECT_TRUE(isPortableFileName(QStringLiteral("旅行 2026.jpg")));
}

// Each probe must answer without leaving a trace. Listings include Hidden, so a leftover dot-named
// probe file would also be counted.
TEST(PathHelpers, ProbesLeaveNothingBehindAndNeverTouchExistingEntries)
{
    const QString work = test::tempDir();
    const QString source = work + QStringLiteral("/src.jpg");
    test::writeFile(source, test::tinyJpeg(4, 4));
    const QString scratch = work + QStringLiteral("/scratch");
    QDir().mkpath(scratch);
    test::writeFile(scratch + QStringLiteral("/taken.jpg"), "mine");

    // "taken" is reported valid even though taken.jpg already exists, and that file still holds
    // "mine" afterwards.
    EXPECT_TRUE(IsValidFileName(QStringLiteral("taken"), source, QStringLiteral("jpg"), scratch));
    EXPECT_EQ(test::readFile(scratch + QStringLiteral("/taken.jpg")), QByteArray("mine"));
    EXPECT_FALSE(IsValidFileName(QStringLiteral("a?b"), source, QStringLiteral("jpg"), scratch));
    // After both probes scratch still holds only taken.jpg.
    EXPECT_EQ(QDir(scratch).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), 1);

    EXPECT_TRUE(CanWriteFileInFolder(work, QStringLiteral(".tmp")));
    EXPECT_FALSE(CanWriteFileInFolder(work + QStringLiteral("/missing"), QStringLiteral(".tmp")));

    // The probe reports that the folder could be made, yet the folder does not exist afterwards.
    EXPECT_TRUE(CanMakeSubFolder(scratch, QStringLiteral("新しいフォルダ")));
    EXPECT_FALSE(QFileInfo::exists(scratch + QStringLiteral("/新しいフォルダ")));
    EXPECT_FALSE(CanMakeSubFolder(scratch, QStringLiteral("a:b")));
    EXPECT_FALSE(CanMakeSubFolder(QString(), QStringLiteral("x")));
    // A folder of that name exists already: it is not ours to remove.
    QDir().mkpath(scratch + QStringLiteral("/kept"));
    // A folder that already exists makes the probe return false, and the folder is left in place.
    EXPECT_FALSE(CanMakeSubFolder(scratch, QStringLiteral("kept")));
    EXPECT_TRUE(QFileInfo(scratch + QStringLiteral("/kept")).isDir());
    EXPECT_EQ(QDir(work).entryList(QDir::Files | QDir::Hidden).size(), 1); // src.jpg only
}

// After Hidden is set, reading the attributes gives Directory together with Hidden. Neither the
// root nor a missing path counts as changeable.
TEST(PathHelpers, FolderAttributesCanBeFlippedAndComeBack)
{
    const QString dir = test::tempDir() + QStringLiteral("/f");
    QDir().mkpath(dir);
    ASSERT_TRUE(setFileAttributes(dir, Attr::Hidden).ok());
    EXPECT_TRUE(CanChangeFolderAttributes(dir));
    EXPECT_EQ(fileAttributes(dir), Attr::Directory | Attr::Hidden);
    EXPECT_FALSE(CanChangeFolderAttributes(QStringLiteral("/")));
    EXPECT_FALSE(CanChangeFolderAttributes(test::tempDir() + QStringLiteral("/missing")));
}

// Counting continues past the highest suffix in either list, ignoring case: [1] and [2] give [3].
// "photo[3].jpg" and "photo[3]x.jpg" both restart at "photo[1].jpg", while "[0]" and "[12]" stay
// in the name and get "[1]" appended. A name without an extension gives an empty result. So does
// p.jpg when p[1] to p[300] are all taken, so the counter does not go past 300.
TEST(PathHelpers, UniqueNamesCountOnPastBothListsIgnoringCase)
{
    const QStringList one{QStringLiteral("photo[1].jpg")};
    const QStringList two{QStringLiteral("PHOTO[2].JPG")};
    EXPECT_EQ(MakeUniqueFileName(QStringLiteral("photo.jpg"), one, two), QStringLiteral("photo[3].jpg"));
    EXPECT_EQ(MakeUniqueFileName(QStringLiteral("photo[3].jpg"), {}, {}), QStringLiteral("photo[1].jpg"));
    EXPECT_EQ(MakeUniqueFileName(QStringLiteral("photo[0].jpg"), {}, {}), QStringLiteral("photo[0][1].jpg"));
    EXPECT_EQ(MakeUniqueFileName(QStringLiteral("photo[12].jpg"), {}, {}), QStringLiteral("photo[12][1].jpg"));
    EXPECT_EQ(MakeUniqueFileName(QStringLiteral("photo[3]x.jpg"), {}, {}), QStringLiteral("photo[1].jpg"));
    EXPECT_EQ(MakeUniqueFileName(QStringLiteral("photo"), {}, {}), QString());
    QStringList all;
    for (int n = 1; n <= 300; ++n)
        all << QStringLiteral("p[%1].jpg").arg(n);
    EXPECT_EQ(MakeUniqueFileName(QStringLiteral("p.jpg"), all, {}), QString());
}

// Hex is two upper-case digits. FormatTimeShift takes days and prints a sign, four-digit days and
// a clock: -1.5 gives "-0001 12:00:00", and 2 days plus 1 h, 2 min and 3.5 s gives "0002
// 01:02:03", with the half second dropped.
TEST(PathHelpers, SmallConverters)
{
    EXPECT_EQ(ByteToHex2(0), QStringLiteral("00"));
    EXPECT_EQ(ByteToHex2(10), QStringLiteral("0A"));
    EXPECT_EQ(ByteToHex2(255), QStringLiteral("FF"));
    EXPECT_EQ(FormatTimeShift(-1.5), QStringLiteral("-0001 12:00:00"));
    EXPECT_EQ(FormatTimeShift(-0.25), QStringLiteral("-0000 06:00:00"));
    EXPECT_EQ(FormatTimeShift(2 + 1.0 / 24 + 2.0 / 1440 + 3.5 / 86400), QStringLiteral("0002 01:02:03"));
}

// Neither file here exists, yet the album info name and a picture name each give their folder,
// judged by name. Any other extension, a bare name or a missing folder gives an empty result.
TEST(PathHelpers, AlbumFolderFromAStartPath)
{
    const QString dir = test::tempDir();
    const PictureTypes types{{QStringLiteral("jpg")}, 0};
    EXPECT_EQ(GetAlbumFolderFromPath(QString(), types), QString());
    EXPECT_EQ(GetAlbumFolderFromPath(dir + QStringLiteral("/TextPicInfo3.txt"), types), dir);
    EXPECT_EQ(GetAlbumFolderFromPath(dir + QStringLiteral("/IMG_1.JPG"), types), dir);
    EXPECT_EQ(GetAlbumFolderFromPath(dir + QStringLiteral("/letter.doc"), types), QString());
    EXPECT_EQ(GetAlbumFolderFromPath(QStringLiteral("IMG_1.jpg"), types), QString());
    EXPECT_EQ(GetAlbumFolderFromPath(dir + QStringLiteral("/missing"), types), QString());
    const QString hiddenFolder = dir + QStringLiteral("/hid");
    QDir().mkpath(hiddenFolder);
    // A folder that is only hidden is refused. Hidden together with read-only is accepted, and the
    // path comes back with its trailing slash.
    ASSERT_TRUE(setFileAttributes(hiddenFolder, Attr::Hidden).ok());
    EXPECT_EQ(GetAlbumFolderFromPath(hiddenFolder, types), QString());
    ASSERT_TRUE(setFileAttributes(hiddenFolder, Attr::Hidden | Attr::ReadOnly).ok());
    EXPECT_EQ(GetAlbumFolderFromPath(hiddenFolder + QStringLiteral("/"), types), hiddenFolder + QStringLiteral("/"));
    // Puts the attributes back so the folder is not left hidden and read-only.
    setFileAttributes(hiddenFolder, Attr::Normal);
}

// A path below the documents folder gets the fixed label "MyDoc'", while the documents folder
// itself gets its drive's name. The drive counts as ready before the folder exists, but the folder
// is ready only once it is created.
TEST(PathHelpers, DriveLabelNamesTheDocumentsFolder)
{
    const QString docs = test::tempDir() + QStringLiteral("/Documents");
    EXPECT_EQ(GetDriveLabelOfPath(docs + QStringLiteral("/album"), docs), QStringLiteral("MyDoc'"));
    EXPECT_EQ(GetDriveLabelOfPath(docs, docs), GetDriveName(docs));
    EXPECT_FALSE(GetDriveName(docs).isEmpty());
    EXPECT_TRUE(IsDriveReady(docs));
    EXPECT_FALSE(IsFolderReady(docs));
    QDir().mkpath(docs);
    EXPECT_TRUE(IsFolderReady(docs));
    EXPECT_GT(GetAvailableSpace(docs), 0);
}
