#include "platform/drives/filesystemname.h"
#include "tests/control/spareuser.h"
#include "tests/support/handover.h"
#include "tests/support/loopdisk.h"
#include "tests/support/rerun.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <iostream>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace zv {
namespace {

using test::LoopDisk;
using test::readFile;
using test::tempDir;
using test::writeFile;

// Set in the re-run that has a mount namespace of its own.
constexpr char kPrivateMounts[] = "ZV_TEST_PRIVATE_MOUNTS";

bool canMakeMountNamespace()
{
    QProcess probe;
    probe.start(QStringLiteral("unshare"), {QStringLiteral("-m"), QStringLiteral("true")});
    return probe.waitForFinished(60000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}

// Lays an empty tmpfs over the folder, in this namespace only (nothing to hide where it is not).
bool hide(const QString& folder)
{
    return !QFileInfo::exists(folder) ||
           ::mount("zvtest", QFile::encodeName(folder).constData(), "tmpfs", 0, nullptr) == 0;
}

// The name a user without privileges gives the file system at path (a child process of its
// own, as setpriv --reuid would run it); empty when no such user could run it.
QString nameAsOrdinaryUser(const QString& tree, const QString& path)
{
    const QString answer = tree + QStringLiteral("/name.txt");
    QFile::remove(answer);
    bool passed = false;
    // The test's folders, from the one above the test's own, go to the user (as the makers' tests do).
    const bool ran = orvi::test::runUnprivileged(
        QFileInfo(tempDir()).absolutePath(),
        [&] {
            EXPECT_NE(::geteuid(), 0u);
            // Neither the device nor its links can tell this user the disk's UUID.
            EXPECT_FALSE(QDir(QStringLiteral("/dev/disk/by-uuid")).exists() &&
                         !QDir(QStringLiteral("/dev/disk/by-uuid")).isEmpty());
            EXPECT_TRUE(test::handOver(answer, fileSystemName(path).toUtf8()));
        },
        passed);
    EXPECT_TRUE(!ran || passed);
    return ran ? QString::fromUtf8(readFile(answer)) : QString();
}

// Run as an ordinary user where the disk cannot be opened and /dev/disk's links are missing (a
// container, a sandboxed package), the name of a disk's file system was its device node, which
// another attach changes, so that an operation on it waited for a drive that had come back. It
// is named by what the file system keeps: udev's record of its UUID, else the kernel's id of
// it, the same through another loop device; never the node.
TEST(FileSystemName, ADiskIsNamedByWhatItKeepsForAnOrdinaryUserWithoutDiskLinksThroughAnyDevice)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "Loop devices need the administrator: the naming of a disk attached again is not tried.";
    if (qEnvironmentVariable(kPrivateMounts) != test::thisTestFilter()) {
        if (!canMakeMountNamespace())
            GTEST_SKIP() << "No mount namespace may be made here: the naming without /dev/disk is not tried.";
        // Its folders beside this test's (not below them, which only root may enter), so that an
        // ordinary user can reach them.
        const QString temporaries = QFileInfo(QFileInfo(tempDir()).absolutePath()).absolutePath();
        EXPECT_EQ(test::rerunTests(test::thisTestFilter(), test::ownMountNamespace(),
                                   {{QLatin1String(kPrivateMounts), test::thisTestFilter()},
                                    {QStringLiteral("TMPDIR"), temporaries}}),
                  test::Rerun::Passed);
        return;
    }
    const QString tree = tempDir() + QStringLiteral("/names");
    const QString disk = tree + QStringLiteral("/card");
    ASSERT_TRUE(QDir().mkpath(tree));
    LoopDisk loop;
    if (const QString why = loop.mountOn(disk); !why.isEmpty())
        GTEST_SKIP() << "No loop device may be mounted here (" << why.toStdString()
                     << "): the naming of a disk attached again is not tried.";
    const QString byRoot = fileSystemName(disk);
    ASSERT_TRUE(byRoot.startsWith(QLatin1String("uuid:"))) << byRoot.toStdString();

    // Without /dev/disk and without udev's records (/run hidden): the kernel's id.
    ASSERT_TRUE(hide(QStringLiteral("/dev/disk")));
    ASSERT_TRUE(hide(QStringLiteral("/run")));
    const QString byUser = nameAsOrdinaryUser(tree, disk);
    if (byUser.isEmpty())
        GTEST_SKIP() << "No ordinary user can reach the test's folder here: the naming as one is not tried.";
    EXPECT_TRUE(byUser.startsWith(QLatin1String("fsid:ext4:"))) << byUser.toStdString();
    EXPECT_FALSE(byUser.contains(QLatin1String("/dev/"))) << byUser.toStdString();

    // The same disk through another loop device: the same name, for the user as for root.
    const QString first = loop.device();
    ASSERT_EQ(loop.mountAgainFromAnotherDevice(), QString());
    ASSERT_NE(loop.device(), first);
    EXPECT_EQ(nameAsOrdinaryUser(tree, disk).toStdString(), byUser.toStdString());
    EXPECT_EQ(fileSystemName(disk).toStdString(), byRoot.toStdString());

    // Where udev recorded the device, its UUID: the name root gives it.
    struct stat node = {};
    ASSERT_EQ(::stat(QFile::encodeName(loop.device()).constData(), &node), 0);
    const QString record = QStringLiteral("/run/udev/data/b%1:%2").arg(major(node.st_rdev)).arg(minor(node.st_rdev));
    ASSERT_TRUE(writeFile(record, "S:disk/by-uuid/x\nE:ID_FS_TYPE=ext4\nE:ID_FS_UUID=" + byRoot.mid(5).toUtf8() +
                                      "\nE:ID_FS_LABEL_ENC=\n"));
    EXPECT_EQ(nameAsOrdinaryUser(tree, disk).toStdString(), byRoot.toStdString());
}

// A camera's card numbers its files anew at each mount, whichever driver mounts it: the kernel's
// exFAT and FAT drivers, or one in user space whose mount says only "fuseblk" (exfat-fuse: its
// device says what it holds) or names itself (fusefat). An ext4 disk and the test's own folder
// keep their numbers. Where the kernel has no such driver, its rows are not tried.
TEST(FileSystemName, ACardIsKnownToNumberItsFilesAnewWhicheverDriverMountsIt)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "Loop devices need the administrator: the cards are not tried.";
    EXPECT_FALSE(numbersFilesAnew(tempDir()));
    EXPECT_FALSE(numbersFilesAnew(QString()));
    EXPECT_FALSE(numbersFilesAnew(tempDir() + QStringLiteral("/none")));
    const struct
    {
        LoopDisk::Kind kind;
        const char* name;
        bool anew;
        bool optional; // the kernel's driver, which this machine may lack
    } cases[] = {
        {LoopDisk::Kind::Ext4, "ext4", false, false},    {LoopDisk::Kind::ExFat, "exfat-fuse", true, false},
        {LoopDisk::Kind::Fat, "fusefat", true, false},   {LoopDisk::Kind::ExFatKernel, "exfat", true, true},
        {LoopDisk::Kind::FatKernel, "vfat", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString card = tempDir() + QStringLiteral("/anew-") + QLatin1String(c.name);
        LoopDisk disk(c.kind);
        if (const QString why = disk.mountOn(card); !why.isEmpty()) {
            if (c.optional) {
                std::cout << "[ NOTE ] " << c.name << " not tried: " << why.toStdString() << std::endl;
                continue;
            }
            if (c.kind == LoopDisk::Kind::Ext4)
                GTEST_SKIP() << "No loop device may be mounted here (" << why.toStdString() << ").";
            FAIL() << "no card: " << why.toStdString();
        }
        ASSERT_TRUE(QDir().mkpath(card + QStringLiteral("/DCIM")));
        ASSERT_TRUE(writeFile(card + QStringLiteral("/DCIM/IMG_0001.JPG"), "jpeg"));
        for (const QString& path :
             {card, card + QStringLiteral("/DCIM"), card + QStringLiteral("/DCIM/IMG_0001.JPG")}) {
            EXPECT_EQ(numbersFilesAnew(path), c.anew) << path.toStdString();
            const FileSystemNameScope scope;
            EXPECT_EQ(numbersFilesAnew(path), c.anew) << "the same within a scope: " << path.toStdString();
            EXPECT_EQ(numbersFilesAnew(path), c.anew) << "and once known: " << path.toStdString();
        }
        EXPECT_FALSE(numbersFilesAnew(card + QStringLiteral(".img"))) << "its image lies on the test's disk";
    }
}

// An exFAT card mounted in user space (exfat-fuse, whose mount says only "fuseblk"), its device
// closed to this user and no udev record of it: what it holds, and so whether it numbers its files
// anew, cannot be told, and it is known as a card of a kind unknown (an operation's check then
// says that its files could not be confirmed, not that one changed). Root, who reads the device,
// knows it as a card; the test's own disk is no card.
TEST(FileSystemName, AUserSpaceCardWhoseDeviceThisUserCannotReadIsOfAKindUnknown)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "Loop devices need the administrator: the card is not tried.";
    if (QFileInfo::exists(QStringLiteral("/run/udev/data")))
        GTEST_SKIP() << "udev records the devices here: every user can tell the card's kind.";
    // Beside the test's folders, which only root may enter.
    const QString place = QStringLiteral("/tmp/zv-kind-%1").arg(::getpid());
    ASSERT_TRUE(QDir().mkpath(place));
    ASSERT_EQ(::chmod(QFile::encodeName(place).constData(), 0777), 0);
    const QString card = place + QStringLiteral("/card");
    const QString file = card + QStringLiteral("/IMG_0001.JPG");
    const QString answer = place + QStringLiteral("/answer");
    {
        LoopDisk disk(LoopDisk::Kind::ExFat);
        if (const QString why = disk.mountOn(card); !why.isEmpty())
            FAIL() << "no card: " << why.toStdString();
        ASSERT_TRUE(writeFile(file, "jpeg"));
        EXPECT_FALSE(kindUnknown(file));
        EXPECT_TRUE(numbersFilesAnew(file));
        EXPECT_FALSE(kindUnknown(tempDir()));
        EXPECT_FALSE(kindUnknown(QString()));

        const QString tree = place + QStringLiteral("/user");
        ASSERT_TRUE(QDir().mkpath(tree));
        bool passed = false;
        const bool ran = orvi::test::runUnprivileged(
            tree,
            [&] {
                EXPECT_TRUE(test::handOver(answer, QByteArray(kindUnknown(file) ? "unknown" : "known") +
                                                       (numbersFilesAnew(file) ? " anew" : " kept")));
            },
            passed);
        if (ran) {
            EXPECT_TRUE(passed);
            EXPECT_EQ(readFile(answer), QByteArray("unknown kept"));
        }
        if (!ran)
            std::cout << "[ NOTE ] no ordinary user could run here: the card is tried as root only" << std::endl;
    }
    QDir(place).removeRecursively();
}

} // namespace
} // namespace zv
