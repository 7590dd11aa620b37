/*
 * Tests the drive layer: LinuxDriveService reading /proc/self/mountinfo lines, choosing the mount
 * that holds a path, turning file-system types and volume ids into drive types and serial numbers,
 * and its answers for this machine's root; fileSystemHolds and mountPointsOf for recorded
 * file-system names; and the fake drive service that ScopedFakeDrives puts behind drives() for the
 * life of the object.
 */
#include "platform/drives/fakedriveservice.h"
#include "platform/drives/filesystemname.h"
#include "platform/drives/linuxdriveservice.h"
#include "platform/drives/mountedfilesystems.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace zv {
namespace {

using Mount = LinuxDriveService::Mount;

TEST(MountInfo, ParsesLinesAndUnescapesNames)
{
    // Each line holds mount id, parent id, major:minor, root, mount point, options, optional
    // fields, "-", type, source and super options; "garbage line" lacks them and is dropped,
    // leaving three mounts, and \040 stands for a space.
    const QByteArray text = "22 28 0:21 / /proc rw,relatime - proc proc rw\n"
                            "28 1 254:0 / / rw,relatime - ext4 /dev/vda rw\n"
                            "40 28 8:17 / /media/My\\040Photos rw,nosuid shared:5 - vfat /dev/sdb1 rw\n"
                            "garbage line\n";
    const QList<Mount> mounts = LinuxDriveService::parseMountInfo(text);
    ASSERT_EQ(mounts.size(), 3);
    EXPECT_EQ(mounts[1].mountPoint, QStringLiteral("/"));
    EXPECT_EQ(mounts[1].fileSystem, QStringLiteral("ext4"));
    EXPECT_EQ(mounts[1].source, QStringLiteral("/dev/vda"));
    // The major number 254 comes from the "254:0" field.
    EXPECT_EQ(mounts[1].major, 254u);
    EXPECT_EQ(mounts[2].mountPoint, QStringLiteral("/media/My Photos"));
    EXPECT_EQ(mounts[2].fileSystem, QStringLiteral("vfat"));
    // The optional "shared:5" before "-" does not shift the fields after it: vfat and minor 17
    // from "8:17" are still read.
    EXPECT_EQ(mounts[2].minor, 17u);
    // What a control group's mount shows: the folder at its top and its own options.
    EXPECT_EQ(mounts[2].root, QStringLiteral("/"));
    // Super options are the last field, kept as bytes.
    EXPECT_EQ(mounts[1].superOptions, QByteArray("rw"));
}

// The one answer to where a recorded file system is: the one that holds a folder now holds its
// place, gone or not; one mounted nowhere holds none and has no mount point.
TEST(MountedFileSystems, AnswerWhereARecordedFileSystemIsMounted)
{
    const FileSystemNameScope names;
    const QString here = fileSystemName(test::tempDir());
    ASSERT_FALSE(here.isEmpty());
    EXPECT_TRUE(fileSystemHolds(here, test::tempDir()));
    // A path not created yet still belongs to the file system of the place where it would be.
    EXPECT_TRUE(fileSystemHolds(here, test::tempDir() + QStringLiteral("/not/there/yet")));
    // A name that no mounted file system has holds no folder and has no mount points.
    const QString away = QStringLiteral("uuid:0a1b2c3d-away");
    EXPECT_FALSE(fileSystemHolds(away, test::tempDir()));
    EXPECT_TRUE(mountPointsOf(away).isEmpty());
    const QString root = fileSystemName(QStringLiteral("/"));
    // Only a root named by uuid or label is checked to map back to "/"; other forms of its name
    // are not asserted.
    if (root.startsWith(QLatin1String("uuid:")) || root.startsWith(QLatin1String("label:")))
        EXPECT_TRUE(mountPointsOf(root).contains(QStringLiteral("/")));
    // A "mount:" name whose mount point does not exist gives no mount points.
    const QString mountName = QStringLiteral("mount:tmpfs:none:/no/such/mount");
    EXPECT_TRUE(mountPointsOf(mountName).isEmpty());
}

TEST(MountInfo, LongestPrefixOfWholePathElementsWins)
{
    // Two mounts share /media/usb; the one later in the text lies on top and wins.
    const QByteArray text = "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
                            "2 1 8:17 / /media/usb rw - vfat /dev/sdb1 rw\n"
                            "3 1 0:40 / /media/usb rw - tmpfs tmpfs rw\n";
    const QList<Mount> mounts = LinuxDriveService::parseMountInfo(text);
    auto at = [&](const char* path) {
        const Mount* m = LinuxDriveService::mountFor(mounts, QString::fromUtf8(path));
        return m ? m->mountPoint + QLatin1Char('|') + m->fileSystem : QString();
    };
    EXPECT_EQ(at("/media/usb/DCIM/a.jpg"), QStringLiteral("/media/usb|tmpfs")); // the later mount is on top
    EXPECT_EQ(at("/media/usb"), QStringLiteral("/media/usb|tmpfs"));
    // /media/usb2 starts with the string /media/usb but not with its whole element, so it falls to
    // "/".
    EXPECT_EQ(at("/media/usb2/a.jpg"), QStringLiteral("/|ext4"));
    EXPECT_EQ(at("/"), QStringLiteral("/|ext4"));
    // A relative path has no mount; the null pointer shows as an empty string.
    EXPECT_EQ(at("relative/path"), QString());
}

struct TypeCase
{
    const char* fs;
    const char* source;
    DriveType type;
};

class FileSystemTypeTest : public ::testing::TestWithParam<TypeCase>
{
};

TEST_P(FileSystemTypeTest, MapsToTheDriveTypeCode)
{
    const TypeCase c = GetParam();
    EXPECT_EQ(LinuxDriveService::typeOfFileSystem(QString::fromUtf8(c.fs), QString::fromUtf8(c.source)), c.type)
        << c.fs;
}

// The type alone decides RAM disks, CD-ROMs, network and overlay file systems; ext4 and vfat give
// Unknown, leaving it to the device.
INSTANTIATE_TEST_SUITE_P(Cases, FileSystemTypeTest,
                         ::testing::Values(TypeCase{"tmpfs", "tmpfs", DriveType::RamDisk},
                                           TypeCase{"ramfs", "none", DriveType::RamDisk},
                                           TypeCase{"iso9660", "/dev/sr0", DriveType::CdRom},
                                           TypeCase{"udf", "/dev/sr0", DriveType::CdRom},
                                           TypeCase{"nfs4", "server:/photos", DriveType::Network},
                                           TypeCase{"cifs", "//server/share", DriveType::Network},
                                           TypeCase{"fuse.sshfs", "me@host:/photos", DriveType::Network},
                                           TypeCase{"overlay", "overlay", DriveType::Fixed},
                                           TypeCase{"ext4", "/dev/sda1", DriveType::Unknown}, // the device decides
                                           TypeCase{"vfat", "/dev/sdb1", DriveType::Unknown}));

TEST(SerialNumber, FromTheVolumeIdOrTheUuid)
{
    // Dashes are dropped and eight hex digits are read as 32 bits: "1234-ABCD" gives 0x1234ABCD.
    EXPECT_EQ(LinuxDriveService::serialFromUuid(QStringLiteral("1234-ABCD")), int32_t(0x1234ABCD));
    // 0xABCD1234 does not fit a positive int32, so the serial comes back negative.
    EXPECT_EQ(LinuxDriveService::serialFromUuid(QStringLiteral("ABCD-1234")), int32_t(0xABCD1234u)); // negative
    // For a long UUID only the first eight hex digits, 5f3a9c21, make the serial.
    EXPECT_EQ(LinuxDriveService::serialFromUuid(QStringLiteral("5f3a9c21-7d2e-4b8a-9f00-1a2b3c4d5e6f")),
              int32_t(0x5f3a9c21));
    // An empty id, and one with no digits at all, give 0.
    EXPECT_EQ(LinuxDriveService::serialFromUuid(QString()), 0);
    EXPECT_EQ(LinuxDriveService::serialFromUuid(QStringLiteral("--")), 0);
}

TEST(LinuxDrives, ReportsThisMachinesRootSensibly)
{
    LinuxDriveService service;
    EXPECT_EQ(service.driveName(QStringLiteral("/")), QStringLiteral("/"));
    // An empty path and a relative one name no drive.
    EXPECT_EQ(service.driveName(QString()), QString());
    EXPECT_EQ(service.driveName(QStringLiteral("relative/a.jpg")), QString());
    const DriveResult root = service.drive(QStringLiteral("/"));
    ASSERT_TRUE(root.ok()) << root.result.text.toStdString();
    EXPECT_EQ(root.info.root, QStringLiteral("/"));
    EXPECT_FALSE(root.info.fileSystem.isEmpty());
    // Any type code from 1 to 5 passes; a root on a /dev/ device must be fixed or removable.
    const int type = int(root.info.type);
    EXPECT_GE(type, 1);
    EXPECT_LE(type, 5);
    if (root.info.device.startsWith(QLatin1String("/dev/"))) {
        EXPECT_TRUE(root.info.type == DriveType::Fixed || root.info.type == DriveType::Removable);
    }
    EXPECT_GT(service.freeSpace(QStringLiteral("/")), 0);
    EXPECT_TRUE(service.folderCreated(QStringLiteral("/")).isValid());
    // Renaming the real root's volume is refused as not supported.
    EXPECT_EQ(service.setVolumeName(QStringLiteral("/"), QStringLiteral("NEW")).error, FsError::NotSupported);
    // The test's folder lies on some drive that holds it.
    const QString drive = service.driveName(test::tempDir());
    EXPECT_TRUE(test::tempDir().startsWith(drive));
}

TEST(LinuxDrives, TmpfsIsARamDisk)
{
    LinuxDriveService service;
    // Reads the live mount table through the same parser; the test is skipped unless /dev/shm is a
    // tmpfs mount.
    const QList<Mount> mounts = LinuxDriveService::parseMountInfo([] {
        QFile f(QStringLiteral("/proc/self/mountinfo"));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }());
    const Mount* shm = LinuxDriveService::mountFor(mounts, QStringLiteral("/dev/shm/x"));
    if (!shm || shm->mountPoint != QLatin1String("/dev/shm") || shm->fileSystem != QLatin1String("tmpfs"))
        GTEST_SKIP() << "no tmpfs on /dev/shm";
    const DriveResult r = service.drive(QStringLiteral("/dev/shm/x"));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.info.type, DriveType::RamDisk);
    // A RAM disk reports serial 0 and no volume name.
    EXPECT_EQ(r.info.serialNumber, 0);
    EXPECT_EQ(r.info.volumeName, QString());
}

TEST(FakeDrives, ConfiguredCdRomDrivesTheService)
{
    ScopedFakeDrives drivesInTest;
    const QString cd = test::tempDir() + QStringLiteral("/cdrom");
    QDir().mkpath(cd + QStringLiteral("/DCIM"));
    // addDrive makes cd the root of a drive with this type, serial and label; any path below it
    // resolves to it.
    drivesInTest.fake.addDrive(cd, DriveType::CdRom, int32_t(0x1234ABCD), QStringLiteral("PHOTO"));

    EXPECT_EQ(drives().driveName(cd + QStringLiteral("/DCIM/a.jpg")), cd);
    const DriveResult r = drives().drive(cd + QStringLiteral("/DCIM"));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.info.type, DriveType::CdRom);
    EXPECT_EQ(r.info.serialNumber, int32_t(0x1234ABCD));
    EXPECT_EQ(r.info.volumeName, QStringLiteral("PHOTO"));
    EXPECT_EQ(r.info.root, cd);

    // Elsewhere: the fixed root drive.
    EXPECT_EQ(drives().driveName(test::tempDir()), QStringLiteral("/"));
    EXPECT_EQ(drives().drive(test::tempDir()).info.type, DriveType::Fixed);
    EXPECT_EQ(drives().driveName(QStringLiteral("relative")), QString());

    // A drive set not ready makes drive() fail with NotReady; it is made ready again for the calls
    // below.
    drivesInTest.fake.setReady(cd, false);
    EXPECT_EQ(drives().drive(cd).result.error, FsError::NotReady);
    drivesInTest.fake.setReady(cd, true);

    // The fake refuses labels until setLabelWritable is called; after that the new label is what
    // drive() reports.
    EXPECT_EQ(drives().setVolumeName(cd, QStringLiteral("NEW")).error, FsError::NotSupported);
    drivesInTest.fake.setLabelWritable(true);
    ASSERT_TRUE(drives().setVolumeName(cd, QStringLiteral("NEW")));
    EXPECT_EQ(drives().drive(cd).info.volumeName, QStringLiteral("NEW"));

    const QDateTime when(QDate(2004, 5, 6), QTime(12, 34, 56));
    drivesInTest.fake.setFolderCreated(cd + QStringLiteral("/DCIM"), when);
    // The trailing slash does not keep the time set for .../DCIM from being found.
    EXPECT_EQ(drives().folderCreated(cd + QStringLiteral("/DCIM/")), when);
    drivesInTest.fake.setFreeSpace(1234);
    EXPECT_EQ(drives().freeSpace(cd), 1234);
}

TEST(FakeDrives, UninstallingRestoresTheLinuxService)
{
    {
        ScopedFakeDrives drivesInTest;
        drivesInTest.fake.addDrive(QStringLiteral("/"), DriveType::Network, 7, QStringLiteral("NET"));
        EXPECT_EQ(drives().drive(QStringLiteral("/")).info.type, DriveType::Network);
    }
    EXPECT_NE(drives().drive(QStringLiteral("/")).info.volumeName, QStringLiteral("NET"));
}

} // namespace
} // namespace zv
