#pragma once
// A file system of its own on a loop device, for a test that runs as root in a mount namespace
// of its own: an ext4 image (or a camera card's exFAT or FAT one, mounted by a driver in user
// space, exfat-fuse or fusefat, or by the kernel's where it has one) attached and mounted on a
// folder, which can be unmounted and attached again from another loop device (a card put back
// into another reader). Everything it set up goes when it does.

#include "platform/fs/safewrite.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <unistd.h>

#include <cerrno>

namespace zv::test {

class LoopDisk
{
public:
    enum class Kind { Ext4, ExFat, ExFatKernel, Fat, FatKernel };
    explicit LoopDisk(Kind kind = Kind::Ext4) : m_kind(kind) {}
    LoopDisk(const LoopDisk&) = delete;
    LoopDisk& operator=(const LoopDisk&) = delete;

    // Empty when loop devices or mkfs.ext4 (mkfs.exfat and mount.exfat-fuse, mkfs.vfat and
    // fusefat, or the kernel's driver) are not available here (then why).
    // image: the file it is made in (another card for the same folder), beside the folder else.
    QString mountOn(const QString& folder, const QString& imageFile = {})
    {
        m_folder = folder;
        m_image = imageFile.isEmpty() ? folder + QStringLiteral(".img") : imageFile;
        QFile image(m_image);
        if (!image.open(QIODevice::WriteOnly) || !image.resize(64LL << 20))
            return QStringLiteral("no image file");
        image.close();
        const bool exfat = m_kind == Kind::ExFat || m_kind == Kind::ExFatKernel;
        const bool fat = m_kind == Kind::Fat || m_kind == Kind::FatKernel;
        if (const QString why =
                exfat ? run(QStringLiteral("mkfs.exfat"), {m_image})
                : fat ? run(QStringLiteral("mkfs.vfat"), {m_image})
                      : run(QStringLiteral("mkfs.ext4"), {QStringLiteral("-q"), QStringLiteral("-F"), m_image});
            !why.isEmpty())
            return why;
        QDir().mkpath(folder);
        return attachAndMount();
    }

    // Unmounted (unless it was pulled already), then attached again from another loop device (the
    // first one is held until the second is attached) and mounted at the same place. A card
    // pulled while files on it were open is put back only once the first device is let go, so
    // that the file system is never mounted twice.
    QString mountAgainFromAnotherDevice()
    {
        if (m_mounted && ::umount2(QFile::encodeName(m_folder).constData(), 0) != 0 && errno != EINVAL)
            return QStringLiteral("umount: ") + systemReasonText(errno);
        m_mounted = false;
        if (!letGo(m_device))
            return QStringLiteral("the first device stays in use");
        const QString first = m_device;
        const QString why = attachAndMount();
        run(QStringLiteral("blockdev"), {QStringLiteral("--setrw"), first});
        run(QStringLiteral("losetup"), {QStringLiteral("-d"), first});
        return why;
    }

    // The drive taken away: unmounted, the folder it was mounted on left standing. A mount in
    // user space just made may still be busy for a moment (its driver settling, a probe of the
    // new device), far longer on a busy machine: tried again for up to a minute then.
    bool unmount()
    {
        for (int tries = 0; tries < 600; ++tries) {
            m_mounted = ::umount2(QFile::encodeName(m_folder).constData(), 0) != 0;
            if (!m_mounted || errno != EBUSY)
                break;
            ::usleep(100000);
        }
        return !m_mounted;
    }
    // The same, as a card pulled out while files on it are open: a lazy unmount.
    bool detach()
    {
        m_mounted = ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH) != 0;
        return !m_mounted;
    }
    // Its file system gets a label (as a camera or the user gives a card).
    QString label(const QString& name)
    {
        if (m_kind == Kind::Ext4)
            return run(QStringLiteral("e2label"), {m_device, name});
        // A card's label is read when it is mounted: put on while it is not.
        const QString tool = m_kind == Kind::Fat || m_kind == Kind::FatKernel ? QStringLiteral("fatlabel")
                                                                              : QStringLiteral("exfatlabel");
        if (m_mounted && !unmount())
            return QStringLiteral("umount before ") + tool + QStringLiteral(": ") + systemReasonText(errno);
        // A driver in user space lets its device go only after the unmount returns, later still
        // on a busy machine; the label tool opens the device for itself alone.
        if (!letGo(m_device))
            return QStringLiteral("the device stays in use before ") + tool;
        const QString why = run(tool, {m_device, name});
        return mountAgain() || !why.isEmpty() ? why : QStringLiteral("mount after ") + tool;
    }
    // Put back where it was, from the same device.
    bool mountAgain()
    {
        m_mounted = mountDevice();
        return m_mounted;
    }
    // The same with its lock switch on (the device read-only, the file system mounted so) or off.
    // The file system just unmounted may hold the device a moment longer on a busy machine: it is
    // waited for, and the mount tried again for up to a minute.
    bool mountAgain(bool writeProtected)
    {
        letGo(m_device);
        bool mounted = false;
        for (int tries = 0; tries < 600 && !mounted; ++tries) {
            if (tries)
                ::usleep(100000);
            if (run(QStringLiteral("blockdev"),
                    {writeProtected ? QStringLiteral("--setro") : QStringLiteral("--setrw"), m_device})
                    .isEmpty())
                mounted = mountDevice(writeProtected);
        }
        m_mounted = mounted;
        return m_mounted;
    }

    // The loop device it is attached by now ("/dev/loopN").
    QString device() const { return m_device; }

    ~LoopDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
        if (!m_device.isEmpty()) {
            // The read-only mark outlives the attach: the next disk on this device is writable.
            run(QStringLiteral("blockdev"), {QStringLiteral("--setrw"), m_device});
            run(QStringLiteral("losetup"), {QStringLiteral("-d"), m_device});
        }
        QFile::remove(m_image);
    }

    static QString run(const QString& program, const QStringList& args, QString* out = nullptr)
    {
        QProcess p;
        p.start(program, args);
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return program + QStringLiteral(": ") + QString::fromLocal8Bit(p.readAllStandardError()).trimmed() +
                   p.errorString();
        if (out)
            *out = QString::fromLocal8Bit(p.readAllStandardOutput());
        return {};
    }

private:
    // Waits until nothing holds the device (a lazily unmounted file system is gone, a driver in
    // user space has ended): up to a minute, as a busy machine may take.
    static bool letGo(const QString& device)
    {
        for (int tries = 0; tries < 1200; ++tries) {
            const int fd = ::open(QFile::encodeName(device).constData(), O_RDONLY | O_EXCL);
            if (fd >= 0) {
                ::close(fd);
                return true;
            }
            ::usleep(50000);
        }
        return false;
    }

    QString attachAndMount()
    {
        QString device;
        if (const QString why =
                run(QStringLiteral("losetup"), {QStringLiteral("-f"), QStringLiteral("--show"), m_image}, &device);
            !why.isEmpty())
            return why;
        m_device = device.trimmed();
        // A device left read-only by an earlier run that ended before it put its card back
        // writable keeps that mark through its next attach.
        run(QStringLiteral("blockdev"), {QStringLiteral("--setrw"), m_device});
        m_mounted = mountDevice();
        return m_mounted ? QString() : QStringLiteral("mount: ") + systemReasonText(errno);
    }

    bool mountDevice(bool readOnly = false)
    {
        errno = ENODEV;
        // Every user may look into it, as into a card the desktop mounted for its user.
        if (m_kind == Kind::ExFat)
            return run(QStringLiteral("mount.exfat-fuse"),
                       {QStringLiteral("-o"),
                        readOnly ? QStringLiteral("ro,allow_other") : QStringLiteral("allow_other"), m_device,
                        m_folder})
                .isEmpty();
        if (m_kind == Kind::Fat)
            return run(QStringLiteral("fusefat"),
                       {QStringLiteral("-o"), readOnly ? QStringLiteral("ro") : QStringLiteral("rw+"), m_device,
                        m_folder})
                .isEmpty();
        const char* type = m_kind == Kind::ExFatKernel ? "exfat" : m_kind == Kind::FatKernel ? "vfat" : "ext4";
        return ::mount(QFile::encodeName(m_device).constData(), QFile::encodeName(m_folder).constData(), type,
                       readOnly ? MS_RDONLY : 0, nullptr) == 0;
    }

    Kind m_kind = Kind::Ext4;
    QString m_folder, m_image, m_device;
    bool m_mounted = false;
};

} // namespace zv::test
