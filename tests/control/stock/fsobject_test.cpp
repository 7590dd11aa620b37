/*
 * Checks FileSystemObject against a fake drive service and the local file system: drive name and
 * details for a path, the not-ready case, volume relabelling, folder creation dates and writing
 * CP932 text files. Drive lookups carry their error in result.error, while the other operations
 * return a result whose ok() and error are checked directly.
 */
#include "control/stock/fsobject.h"
#include "platform/drives/fakedriveservice.h"
#include "platform/fs/attributes.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>

namespace orvi {
namespace {

using zv::test::readFile;
using zv::test::tempDir;
using zv::test::writeFile;

TEST(FileSystemObject, DriveIdentityComesFromTheDriveService)
{
    // drives.fake is where the test registers a temporary folder as a drive, with its type, serial
    // number and volume name.
    zv::ScopedFakeDrives drives;
    const QString cd = tempDir() + QStringLiteral("/cd");
    QDir().mkpath(cd + QStringLiteral("/Album"));
    drives.fake.addDrive(cd, zv::DriveType::CdRom, int32_t(0x1234ABCD), QStringLiteral("PHOTO"));
    const FileSystemObject fso;

    // The drive name of a path inside a registered drive is that drive's root folder.
    EXPECT_EQ(fso.GetDriveName(cd + QStringLiteral("/Album")), cd);
    const zv::DriveResult d = fso.GetDrive(fso.GetDriveName(cd + QStringLiteral("/Album")));
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(int(d.info.type), 4);
    EXPECT_EQ(d.info.serialNumber, int32_t(0x1234ABCD));
    EXPECT_EQ(d.info.volumeName, QStringLiteral("PHOTO"));
    EXPECT_EQ(d.info.root, cd);

    // Once the fake drive is not ready, both reading its details and relabelling it fail.
    drives.fake.setReady(cd, false);
    EXPECT_EQ(fso.GetDrive(cd).result.error, zv::FsError::NotReady);
    EXPECT_FALSE(fso.SetVolumeName(cd, QStringLiteral("NEW")).ok());
}

TEST(FileSystemObject, LinuxRefusesToRelabelAndGivesCreationDates)
{
    const FileSystemObject fso;
    // On Linux relabelling is refused with NotSupported, while a creation date is valid for an
    // existing folder and invalid for a missing one.
    EXPECT_EQ(fso.SetVolumeName(QStringLiteral("/"), QStringLiteral("NEW")).error, zv::FsError::NotSupported);
    EXPECT_TRUE(fso.GetFolderDateCreated(tempDir()).isValid());
    EXPECT_FALSE(fso.GetFolderDateCreated(tempDir() + QStringLiteral("/none")).isValid());
}

TEST(FileSystemObject, CreateTextFileWritesCp932AndReplaces)
{
    const FileSystemObject fso;
    const QString path = tempDir() + QStringLiteral("/TextPicInfo3.txt");
    // The old file is longer and Hidden, so the checks show that the new text replaces all of it
    // and that the Hidden attribute survives the rewrite.
    writeFile(path, "an older, longer text file");
    zv::setFileAttributes(path, zv::Attr::Hidden);
    ASSERT_TRUE(fso.CreateTextFile(path, QStringLiteral("写真\r\n")));
    // The expected bytes are the CP932 encoding of the two characters, followed by the unchanged
    // CRLF.
    EXPECT_EQ(readFile(path), QByteArray("\x8e\xca\x90\x5e\r\n"));
    EXPECT_EQ(zv::fileAttributes(path), zv::Attr::Hidden);

    // A text CP932 cannot hold is refused and the file stays as it was.
    EXPECT_EQ(fso.CreateTextFile(path, QStringLiteral("Caf\u00e9 \U0001F600")).error, zv::FsError::Invalid);
    EXPECT_EQ(readFile(path), QByteArray("\x8e\xca\x90\x5e\r\n"));
    // A missing parent folder makes the write fail.
    EXPECT_FALSE(fso.CreateTextFile(tempDir() + QStringLiteral("/none/x.txt"), QStringLiteral("x")).ok());
}

} // namespace
} // namespace orvi
