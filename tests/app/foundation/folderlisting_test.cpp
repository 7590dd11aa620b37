/*
 * Tests the folder helpers on real folders made under the test's temporary directory: listing
 * subfolders whole or within a time budget, counting a folder's pictures and bytes, summing its
 * file sizes, summarising its first picture, formatting byte counts, wrapping a documents path,
 * and drive facts taken from a fake drive service. Each test builds its own tree with mk or
 * test::writeFile and then checks the results through the output parameters. The drive test
 * installs ScopedFakeDrives, so the drive queries answer from the drives it registers.
 */
#include "app/foundation/folderlisting.h"

#include "platform/drives/fakedriveservice.h"
#include "platform/fs/attributes.h"
#include "platform/text/datevalue.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace zv;

namespace {

// The picture extensions the counting and summary tests use: .jpg and .png files count as
// pictures, and note.txt in the counting test does not.
const PictureTypes kTypes{{QStringLiteral("jpg"), QStringLiteral("png")}, 0};

// Creates base/rel with every missing parent and returns the joined path; most callers ignore the
// return value and only need the folders to exist.
QString mk(const QString& base, const QString& rel)
{
    QDir().mkpath(base + QLatin1Char('/') + rel);
    return base + QLatin1Char('/') + rel;
}

} // namespace

// ListSubFolders appends to the list it is given, so "before" stays first; the rest is pre-order,
// a then B, B/C, D. The sFolder, RFOLDER (matched in any letter case), .hidden and the loop link
// are all skipped, so the link back to a cannot recurse.
TEST(FolderListing, ListsInPreOrderWithoutInformationHiddenOrLinkedFolders)
{
    const QString a = test::tempDir() + QStringLiteral("/A");
    mk(a, QStringLiteral("B/C"));
    mk(a, QStringLiteral("D"));
    mk(a, QStringLiteral("sFolder/x"));
    mk(a, QStringLiteral("RFOLDER"));
    mk(a, QStringLiteral(".hidden"));
    QFile::link(a, a + QStringLiteral("/D/loop"));
    QStringList list{QStringLiteral("before")};
    ASSERT_TRUE(ListSubFolders(a, list).ok());
    EXPECT_EQ(list, (QStringList{QStringLiteral("before"), a, a + QStringLiteral("/B"), a + QStringLiteral("/B/C"),
                                 a + QStringLiteral("/D")}));
    EXPECT_TRUE(HasSubFolder(a));
    EXPECT_FALSE(HasSubFolder(a + QStringLiteral("/D"))); // only a link
    QStringList root;
    // A root that does not exist is reported through a status that is not ok, not by an empty
    // list.
    EXPECT_FALSE(ListSubFolders(a + QStringLiteral("/missing"), root).ok());
}

// The fourth argument is the time already used, compared with the 1.5 budget; the test resets it
// before each call because it is passed by reference.
TEST(FolderListing, TimedListingStopsOnceTheBudgetIsSpent)
{
    const QString a = test::tempDir() + QStringLiteral("/A");
    mk(a, QStringLiteral("B"));
    QStringList list;
    double used = 2.0;
    // 2.0 is over the 1.5 budget, so not even the root is added.
    ListSubFoldersTimed(a, list, 1.5, used);
    EXPECT_TRUE(list.isEmpty());
    used = 1.5; // within the limit: the folder itself is always added
    ListSubFoldersTimed(a, list, 1.5, used);
    EXPECT_EQ(list.value(0), a);
    list.clear();
    // With nothing used the whole tree is listed: a and a/B, two entries.
    used = 0;
    ListSubFoldersTimed(a, list, 1.5, used);
    EXPECT_EQ(list.size(), 2);
}

// An information folder does not count as a subfolder, so a folder holding only sFolder and
// rFolder has none.
TEST(FolderListing, HasSubFolderIgnoresInformationFolders)
{
    const QString a = test::tempDir() + QStringLiteral("/A");
    mk(a, QStringLiteral("sFolder"));
    mk(a, QStringLiteral("rFolder"));
    EXPECT_FALSE(HasSubFolder(a));
}

// The return value counts pictures only, including the hidden .h.jpg (4); files counts every file
// (5); bytes sums the pictures alone, 3 × 100 + 50 = 350, leaving out the 1-byte note.txt.
TEST(FolderListing, CountFolderContentsCountsHiddenPicturesAndFlagsHiddenSubFolders)
{
    const QString f = test::tempDir() + QStringLiteral("/F");
    for (const char* n : {"a.jpg", "b.jpg", "c.png"})
        test::writeFile(f + QLatin1Char('/') + QLatin1String(n), QByteArray(100, 'x'));
    test::writeFile(f + QStringLiteral("/note.txt"), "x");
    test::writeFile(f + QStringLiteral("/.h.jpg"), QByteArray(50, 'x'));
    mk(f, QStringLiteral("pFolder"));
    int files = 0;
    int32_t bytes = 0;
    // Starts true so the check below shows the call clears it: pFolder is not a subfolder that
    // sets the flag.
    bool sub = true;
    EXPECT_EQ(CountFolderContents(f, files, bytes, sub, kTypes), 4);
    EXPECT_EQ(files, 5);
    EXPECT_EQ(bytes, 350);
    EXPECT_FALSE(sub);
    // A hidden subfolder does set the flag; files and bytes are not reset before this second call
    // and are not checked after it.
    mk(f, QStringLiteral(".sub"));
    CountFolderContents(f, files, bytes, sub, kTypes);
    EXPECT_TRUE(sub);
    // A path to a file rather than a folder gives -1.
    EXPECT_EQ(CountFolderContents(f + QStringLiteral("/a.jpg"), files, bytes, sub, kTypes), -1);
}

TEST(FolderListing, PictureSummaryTakesTheFirstPicture)
{
    const QString f = test::tempDir() + QStringLiteral("/F");
    QDir().mkpath(f);
    // Every output starts non-zero so the failed call below can be seen resetting all four.
    QString path = QStringLiteral("x");
    double date = 5;
    int count = 9;
    int32_t bytes = 9;
    EXPECT_FALSE(GetFolderPictureSummary(f, path, date, count, bytes, kTypes));
    EXPECT_EQ(path, QString());
    EXPECT_EQ(date, 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(bytes, 0);
    const QByteArray jpeg = test::tinyJpeg(8, 6);
    // b.jpg is written before a.jpg, yet the summary picks a.jpg: the first picture by name, not
    // by creation order.
    test::writeFile(f + QStringLiteral("/b.jpg"), jpeg);
    test::writeFile(f + QStringLiteral("/a.jpg"), jpeg);
    EXPECT_TRUE(GetFolderPictureSummary(f, path, date, count, bytes, kTypes));
    EXPECT_EQ(path, f + QStringLiteral("/a.jpg"));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(bytes, 2 * jpeg.size());
    EXPECT_GT(date, 40000); // no Exif: the file's modification time
}

// Only the folder's own files are summed, hidden ones included: 100 + 200 + 50 = 350; the 70 bytes
// in sub are left out and make up sub's own total.
TEST(FolderListing, FilesSizeCountsHiddenFilesOnce)
{
    const QString f = test::tempDir() + QStringLiteral("/F");
    test::writeFile(f + QStringLiteral("/a"), QByteArray(100, 'x'));
    test::writeFile(f + QStringLiteral("/b"), QByteArray(200, 'x'));
    test::writeFile(f + QStringLiteral("/.c"), QByteArray(50, 'x'));
    mk(f, QStringLiteral("sub"));
    test::writeFile(f + QStringLiteral("/sub/d"), QByteArray(70, 'x'));
    EXPECT_EQ(GetFolderFilesSize(f), 350);
    EXPECT_EQ(GetFolderFilesSize(f + QStringLiteral("/sub")), 70);
}

// Units step by 1000 and switch only when the value is strictly above 10,000 of the current unit:
// 10000 stays in bytes, 10001 becomes 10 k. 9999999 is 9999.999 k, not above the limit, and rounds
// to "10,000 k"; 10^10 likewise stays as "10,000 M".
TEST(FolderListing, FormatByteSizeWithStrictDecimalLimits)
{
    const struct
    {
        double bytes;
        const char* text;
    } cases[] = {
        {10000, "10000 バイト"},
        {10001, "10 k バイト"},
        {12345678, "12 M バイト"},
        {9999999, "10,000 k バイト"},
        {25000000000.0, "25 G バイト"},
        {0, "0 バイト"},
        {10000000000.0, "10,000 M バイト"},
        {2500, "2500 バイト"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatByteSize(c.bytes), QString::fromUtf8(c.text)) << c.bytes;
}

TEST(FolderListing, DriveFactsComeFromTheDriveService)
{
    const QString root = test::tempDir();
    for (const char* d : {"cd/album", "usb", "hd"})
        QDir().mkpath(root + QLatin1Char('/') + QLatin1String(d));
    // The fake service lives only for this scope, and each drive is matched by the root path it is
    // registered under, so paths below a root such as cd/album answer for that drive.
    ScopedFakeDrives drives;
    drives.fake.addDrive(root + QStringLiteral("/cd"), DriveType::CdRom, int32_t(0x1234ABCD), QStringLiteral("PHOTO"));
    drives.fake.addDrive(root + QStringLiteral("/usb"), DriveType::Removable, 0, QString());
    drives.fake.addDrive(root + QStringLiteral("/hd"), DriveType::Fixed, 77, QStringLiteral("DATA"));
    const DriveFacts cd = GetDriveInfo(root + QStringLiteral("/cd/album"));
    // The CD-ROM drive type is reported as the number 4.
    EXPECT_EQ(cd.driveType, 4);
    EXPECT_EQ(cd.typeText, QStringLiteral("CD-ROM"));
    EXPECT_EQ(cd.serialNumber, int32_t(0x1234ABCD));
    EXPECT_EQ(cd.volumeName, QStringLiteral("PHOTO"));
    EXPECT_TRUE(cd.ready);
    EXPECT_EQ(GetDriveInfo(root + QStringLiteral("/hd")).typeText, QStringLiteral("ハード ディスク"));

    EXPECT_TRUE(IsFixedDrive(root + QStringLiteral("/hd/x")));
    EXPECT_FALSE(IsFixedDrive(root + QStringLiteral("/cd")));
    // Readiness is turned off for the CD drive and then restored, because the volume-name checks
    // below expect it ready.
    drives.fake.setReady(root + QStringLiteral("/cd"), false);
    EXPECT_FALSE(IsDriveReady(root + QStringLiteral("/cd/album")));
    EXPECT_FALSE(GetDriveInfo(root + QStringLiteral("/cd")).ready);
    drives.fake.setReady(root + QStringLiteral("/cd"), true);

    // noIdentity starts true so each call is seen setting it: false for the fixed drive (empty
    // name) and for the CD with a name, true for the removable drive registered with serial 0 and
    // no name.
    bool noIdentity = true;
    EXPECT_EQ(GetRemovableVolumeName(root + QStringLiteral("/hd"), noIdentity), QString());
    EXPECT_FALSE(noIdentity);
    EXPECT_EQ(GetRemovableVolumeName(root + QStringLiteral("/usb"), noIdentity), QString());
    EXPECT_TRUE(noIdentity);
    EXPECT_EQ(GetRemovableVolumeName(root + QStringLiteral("/cd"), noIdentity), QStringLiteral("PHOTO"));
    EXPECT_FALSE(noIdentity);
}

TEST(FolderListing, FolderCreationDateAndDocumentsWrap)
{
    // An empty or missing path gives -1 rather than a date.
    EXPECT_EQ(GetFolderDateCreated(QString()), -1);
    EXPECT_EQ(GetFolderDateCreated(test::tempDir() + QStringLiteral("/missing")), -1);
    EXPECT_GT(GetFolderDateCreated(test::tempDir()), 40000);
    const QString name = QStringLiteral("My Documents");
    // A CRLF and three spaces are inserted after the documents folder name only when a path part
    // follows it; the name is matched in any letter case, and a path ending at the name or at its
    // trailing slash, or lacking the name, comes back unchanged.
    EXPECT_EQ(WrapMyDocumentsPath(QStringLiteral("/home/u/My Documents/旅行"), name),
              QStringLiteral("/home/u/My Documents\r\n   /旅行"));
    EXPECT_EQ(WrapMyDocumentsPath(QStringLiteral("/home/u/My Documents"), name),
              QStringLiteral("/home/u/My Documents"));
    EXPECT_EQ(WrapMyDocumentsPath(QStringLiteral("/home/u/My Documents/"), name),
              QStringLiteral("/home/u/My Documents/"));
    EXPECT_EQ(WrapMyDocumentsPath(QStringLiteral("/my documents/ab"), name), QStringLiteral("/my documents\r\n   /ab"));
    EXPECT_EQ(WrapMyDocumentsPath(QStringLiteral("short"), name), QStringLiteral("short"));
}
