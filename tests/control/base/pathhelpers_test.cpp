/*
 * Tests the path helpers against real files under the test's temporary folder and against a faked
 * drive service. Each helper gets edge cases: a dot too far from the end, trailing slashes,
 * folders that do not exist, hidden folders, and file systems nobody may write to.
 * NormalizeFolderPath and SafeDir meet hidden folders made with setFileAttributes.
 * IsFolderWritable must leave every file that already carries a probe name untouched.
 */
#include "control/base/pathhelpers.h"
#include "platform/drives/fakedriveservice.h"
#include "platform/fs/attributes.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

namespace orvi {
namespace {

using zv::test::tempDir;
using zv::test::writeFile;

// An input and the expected output for the string-to-string helpers, both as UTF-8.
struct TextCase
{
    const char* input;
    const char* expected;
};

class GetExtensionTest : public ::testing::TestWithParam<TextCase>
{
};

// The text after the last dot is returned only if that dot lies within the last five characters:
// "a.jpeg" keeps "jpeg", but in "a.mpeg4" the dot comes before the last five, so the result is
// empty.
TEST_P(GetExtensionTest, TakesADotAmongTheLastFiveCharacters)
{
    const TextCase c = GetParam();
    EXPECT_EQ(GetExtension(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;
}

INSTANTIATE_TEST_SUITE_P(Cases, GetExtensionTest,
                         ::testing::Values(TextCase{"IMG_0001.JPG", "JPG"}, TextCase{"a.jpeg", "jpeg"},
                                           TextCase{"a.b.tiff", "tiff"}, TextCase{".png", "png"},
                                           TextCase{"a.mpeg4", ""}, // the dot lies before the last five
                                           TextCase{"noext", ""}, TextCase{"name.", ""}, TextCase{"dir.x/file", ""},
                                           TextCase{"", ""}, TextCase{"写真.Jpg", "Jpg"}));

// The extension is looked up in picExt without regard to case and returned in the list's own
// spelling; only when the third argument is exactly 1 is an extension missing from the list still
// returned, lower-cased, as clip.AVI gives avi.
TEST(GetFileType, AnswersInTheListsSpelling)
{
    const QStringList picExt{"jpg", "gif", "bmp", "wmf", "ico", "cur", "tif", "png", "jpeg", "tiff"};
    EXPECT_EQ(GetFileType(QStringLiteral("IMG_0001.JPG"), picExt, 0), QStringLiteral("jpg"));
    EXPECT_EQ(GetFileType(QStringLiteral("a.TIFF"), picExt, 0), QStringLiteral("tiff"));
    EXPECT_EQ(GetFileType(QStringLiteral("clip.AVI"), picExt, 1), QStringLiteral("avi"));
    EXPECT_EQ(GetFileType(QStringLiteral("clip.AVI"), picExt, 0), QString());
    EXPECT_EQ(GetFileType(QStringLiteral("clip.AVI"), picExt, -1), QString()); // exactly 1 only
    EXPECT_EQ(GetFileType(QStringLiteral("a.bmpx1"), picExt, 1), QString());
    EXPECT_EQ(GetFileType(QStringLiteral("noext"), picExt, 1), QString());
}

class OnlyFolderName2Test : public ::testing::TestWithParam<TextCase>
{
};

// Everything after the last slash is returned, so a trailing or lone slash gives empty and a name
// with no slash comes back whole.
TEST_P(OnlyFolderName2Test, TakesThePartAfterTheLastSlash)
{
    const TextCase c = GetParam();
    EXPECT_EQ(OnlyFolderName2(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;
}

INSTANTIATE_TEST_SUITE_P(Cases, OnlyFolderName2Test,
                         ::testing::Values(TextCase{"/Photos/Trip", "Trip"}, TextCase{"/Photos/Trip/", ""},
                                           TextCase{"Trip", "Trip"}, TextCase{"", ""}, TextCase{"/", ""}));

TEST(NormalizeFolderPath, KeepsFoldersAndDropsTheLastPartOfAnythingElse)
{
    // Builds a real Photos/Trip/a.jpg tree: an existing folder comes back as given, trailing slash
    // included, and a file path is cut back to its folder.
    const QString photos = tempDir() + QStringLiteral("/Photos");
    const QString trip = photos + QStringLiteral("/Trip");
    QDir().mkpath(trip);
    writeFile(trip + QStringLiteral("/a.jpg"), "x");

    EXPECT_EQ(NormalizeFolderPath(trip), trip);
    EXPECT_EQ(NormalizeFolderPath(trip + QStringLiteral("/")), trip + QStringLiteral("/")); // exists as it is
    EXPECT_EQ(NormalizeFolderPath(trip + QStringLiteral("/a.jpg")), trip);

    const QString gone = photos + QStringLiteral("/Gone");
    // For a path that does not exist, a trailing slash is dropped, otherwise the last part is;
    // text after an embedded NUL is ignored, and a bare name or empty path gives empty.
    EXPECT_EQ(NormalizeFolderPath(gone + QStringLiteral("/")), gone);
    EXPECT_EQ(NormalizeFolderPath(gone), photos);
    EXPECT_EQ(NormalizeFolderPath(gone + QChar(0) + QStringLiteral("garbage")), gone);
    EXPECT_EQ(NormalizeFolderPath(QStringLiteral("NoSuchName")), QString());
    EXPECT_EQ(NormalizeFolderPath(QString()), QString());
    // Dropping the last part of a missing top-level folder leaves the root.
    EXPECT_EQ(NormalizeFolderPath(QStringLiteral("/no-such-folder-anywhere")), QStringLiteral("/"));

    // A hidden folder is a folder too (mask 23).
    QDir().mkpath(photos + QStringLiteral("/sFolder"));
    zv::setFileAttributes(photos + QStringLiteral("/sFolder"), zv::Attr::Hidden);
    EXPECT_EQ(NormalizeFolderPath(photos + QStringLiteral("/sFolder")), photos + QStringLiteral("/sFolder"));
}

TEST(SafeDir, HiddenFolderNeedsMask18AndFailuresAreQuiet)
{
    // SafeDir returns the matching entry's name as stored on disk, which is why SFOLDER gives
    // sFolder, and an empty string when nothing matches.
    const QString album = tempDir() + QStringLiteral("/album");
    QDir().mkpath(album + QStringLiteral("/sFolder"));
    ASSERT_TRUE(zv::setFileAttributes(album + QStringLiteral("/sFolder"), zv::Attr::Hidden));
    // A hidden folder is not matched under kMaskFolders, only under kMaskHiddenFolders.
    EXPECT_EQ(SafeDir(album + QStringLiteral("/sFolder"), kMaskFolders), QString());
    EXPECT_EQ(SafeDir(album + QStringLiteral("/sFolder"), kMaskHiddenFolders), QStringLiteral("sFolder"));
    EXPECT_EQ(SafeDir(album + QStringLiteral("/SFOLDER"), kMaskHiddenFolders), QStringLiteral("sFolder"));
    // A drive without a medium is not mounted: nothing there, nothing raised.
    EXPECT_EQ(SafeDir(QStringLiteral("/media/zv-no-medium/DCIM/*"), kMaskAll), QString());
    EXPECT_EQ(SafeDir(QString(), kMaskAll), QString());
}

TEST(OnlyDriveName, IsTheMountPointOfTheDriveService)
{
    // The fake drive at tempDir/usb is the mount point for paths beneath it; tempDir itself,
    // outside that drive, gives the root, and empty or relative paths give empty.
    zv::ScopedFakeDrives drives;
    const QString usb = tempDir() + QStringLiteral("/usb");
    drives.fake.addDrive(usb, zv::DriveType::Removable, 0x1234, QStringLiteral("CAM"));
    EXPECT_EQ(OnlyDriveName(usb + QStringLiteral("/DCIM/100")), usb);
    EXPECT_EQ(OnlyDriveName(tempDir()), QStringLiteral("/"));
    EXPECT_EQ(OnlyDriveName(QString()), QString());
    EXPECT_EQ(OnlyDriveName(QStringLiteral("relative/x")), QString());
}

TEST(IsFolderWritable, ProbesUnderAFreshNameAndLeavesNothing)
{
    const QString dir = tempDir() + QStringLiteral("/album");
    QDir().mkpath(dir);
    // Files of the names the probe would take now belong to the user and must stay.
    const int now = SecondsSinceMidnight();
    for (int i = -1; i < 5; ++i)
        writeFile(dir + QLatin1Char('/') + ProbeName(now + i), "user");
    const QStringList before = QDir(dir).entryList(QDir::Files | QDir::Hidden);

    EXPECT_TRUE(IsFolderWritable(dir));
    EXPECT_TRUE(IsFolderWritable(dir + QStringLiteral("/")));
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), before);
    for (const QString& n : before)
        EXPECT_EQ(zv::test::readFile(dir + QLatin1Char('/') + n), "user");

    // A missing folder, an empty path and /proc all report not writable.
    EXPECT_FALSE(IsFolderWritable(tempDir() + QStringLiteral("/missing")));
    EXPECT_FALSE(IsFolderWritable(QString()));
    // A file system nobody may write into, even the superuser.
    EXPECT_FALSE(IsFolderWritable(QStringLiteral("/proc")));
}

TEST(ProbeName, HasAtLeastThreeDigits)
{
    // The number is zero-padded to three digits; longer numbers are written in full.
    EXPECT_EQ(ProbeName(7), QStringLiteral("FDWC007.TMP"));
    EXPECT_EQ(ProbeName(45296), QStringLiteral("FDWC45296.TMP"));
}

} // namespace
} // namespace orvi
