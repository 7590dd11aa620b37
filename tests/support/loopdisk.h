#pragma once
// A file system of its own on a loop device, for a test that runs as root in a mount namespace
// of its own: an ext4 image (or an exFAT one, mounted by exfat-fuse, as a camera's card) attached
// and mounted on a folder, which can be unmounted and attached again from another loop device (a
// card put back into another reader). Everything it set up goes when it does.

#include "platform/fs/safewrite.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>

namespace zv::test {

class LoopDisk
{
public:
    enum class Kind { Ext4, ExFat };
    explicit LoopDisk(Kind kind = Kind::Ext4) : m_kind(kind) {}
    LoopDisk(const LoopDisk&) = delete;
    LoopDisk& operator=(const LoopDisk&) = delete;

    // Empty when loop devices or mkfs.ext4 (mkfs.exfat and mount.exfat-fuse) are not available
    // here (then why).
    QString mountOn(const QString& folder)
    {
        m_folder = folder;
        m_image = folder + QStringLiteral(".img");
        QFile image(m_image);
        if (!image.open(QIODevice::WriteOnly) || !image.resize(64LL << 20))
            return QStringLiteral("no image file");
        image.close();
        if (const QString why = m_kind == Kind::ExFat ? run(QStringLiteral("mkfs.exfat"), {m_image})
                                                      : run(QStringLiteral("mkfs.ext4"),
                                                            {QStringLiteral("-q"), QStringLiteral("-F"), m_image});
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
        run(QStringLiteral("losetup"), {QStringLiteral("-d"), first});
        return why;
    }

    // The drive taken away: unmounted, the folder it was mounted on left standing.
    bool unmount()
    {
        m_mounted = ::umount2(QFile::encodeName(m_folder).constData(), 0) != 0;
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
        // exFAT's label is read when it is mounted: put on while it is not.
        if (m_mounted && !unmount())
            return QStringLiteral("umount before exfatlabel");
        const QString why = run(QStringLiteral("exfatlabel"), {m_device, name});
        return mountAgain() || !why.isEmpty() ? why : QStringLiteral("mount after exfatlabel");
    }
    // Put back where it was, from the same device.
    bool mountAgain()
    {
        m_mounted = mountDevice();
        return m_mounted;
    }

    // The loop device it is attached by now ("/dev/loopN").
    QString device() const { return m_device; }

    ~LoopDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
        if (!m_device.isEmpty())
            run(QStringLiteral("losetup"), {QStringLiteral("-d"), m_device});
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
    // Waits until nothing holds the device (a lazily unmounted file system is gone).
    static bool letGo(const QString& device)
    {
        for (int tries = 0; tries < 200; ++tries) {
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
        m_mounted = mountDevice();
        return m_mounted ? QString() : QStringLiteral("mount: ") + systemReasonText(errno);
    }

    bool mountDevice()
    {
        if (m_kind == Kind::ExFat) {
            errno = ENODEV;
            return run(QStringLiteral("mount.exfat-fuse"), {m_device, m_folder}).isEmpty();
        }
        return ::mount(QFile::encodeName(m_device).constData(), QFile::encodeName(m_folder).constData(), "ext4", 0,
                       nullptr) == 0;
    }

    Kind m_kind = Kind::Ext4;
    QString m_folder, m_image, m_device;
    bool m_mounted = false;
};

} // namespace zv::test
