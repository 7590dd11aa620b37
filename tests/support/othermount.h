#pragma once
// A second real file system for a test: the test runs again in a private mount namespace
// (unshare) with a tmpfs mounted on a folder of its own, so that a move there crosses two
// real file systems, or a mount point stands where the test wants one. The re-run finds the
// mounted folder through otherMount(). Where the machine allows no such mount, the caller
// hears so and goes its own way (a forced cross-device path, or skipping such cases).

#include "tests/support/rerun.h"
#include "tests/support/testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>

#include <sys/stat.h>
#include <unistd.h>

namespace zv::test {

inline constexpr char kOtherMountVariable[] = "ZV_TEST_OTHER_MOUNT";

// The folder a tmpfs is mounted on for this re-run; empty in a plain run.
inline QString otherMount()
{
    const QString folder = qEnvironmentVariable(kOtherMountVariable);
    struct stat self = {}, parent = {};
    if (folder.isEmpty() || ::stat(QFile::encodeName(folder).constData(), &self) != 0 ||
        ::stat(QFile::encodeName(QFileInfo(folder).path()).constData(), &parent) != 0)
        return {};
    return self.st_dev != parent.st_dev ? folder : QString();
}

// Runs the tests that filter names again, in a private mount namespace with a tmpfs on a
// fresh folder below tempDir(); their output goes to this test's. Without user namespaces
// root can still make a mount namespace of its own; else NotAllowed. Each test of the re-run
// starts on an empty mount (the test fixture empties it).
inline Rerun rerunWithOtherMount(const QString& filter)
{
    const QString mountPoint = tempDir() + QStringLiteral("/other-mount");
    QDir().mkpath(mountPoint);
    const QString mount = QStringLiteral("mount -t tmpfs zvtest \"$1\"");
    for (const QString& how : {QStringLiteral("-Urm"), QStringLiteral("-m")}) {
        QProcess probe;
        probe.setStandardOutputFile(QProcess::nullDevice());
        probe.setStandardErrorFile(QProcess::nullDevice());
        probe.start(QStringLiteral("unshare"),
                    {how, QStringLiteral("sh"), QStringLiteral("-c"), mount, QStringLiteral("sh"), mountPoint});
        if (!probe.waitForFinished(-1) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
            continue;
        // Root first leaves the namespace of its own without other tests' mounts (see
        // ownMountNamespace); the one the test runs in is made from it.
        QStringList launcher = ::geteuid() == 0 ? ownMountNamespace() : QStringList();
        launcher << QStringLiteral("unshare") << how << QStringLiteral("sh") << QStringLiteral("-c")
                 << mount + QStringLiteral(" && shift && exec \"$@\"") << QStringLiteral("sh") << mountPoint;
        return rerunTests(filter, launcher, {{QLatin1String(kOtherMountVariable), mountPoint}});
    }
    return Rerun::NotAllowed;
}

// The running test again, as rerunWithOtherMount runs it.
inline Rerun rerunThisTestWithOtherMount()
{
    return rerunWithOtherMount(thisTestFilter());
}

} // namespace zv::test
