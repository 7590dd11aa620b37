#pragma once
// A second real file system for a test: the test runs again in a private mount namespace
// (unshare) with a tmpfs mounted on a folder of its own, so that a move there crosses two
// real file systems, or a mount point stands where the test wants one. The re-run finds the
// mounted folder through otherMount(). Where the machine allows no such mount, the caller
// hears so and goes its own way (a forced cross-device path, or skipping such cases).

#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <sys/stat.h>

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

enum class Rerun { Passed, Failed, NotAllowed };

// Runs the tests that filter names again, in a private mount namespace with a tmpfs on a
// fresh folder below tempDir(); their output goes to this test's. Without user namespaces
// root can still make a mount namespace of its own; else NotAllowed.
inline Rerun rerunWithOtherMount(const QString& filter)
{
    const QString mountPoint = tempDir() + QStringLiteral("/other-mount");
    const QString report = tempDir() + QStringLiteral("/other-mount-run.json");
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
        QProcess run;
        run.setProcessChannelMode(QProcess::ForwardedChannels);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(kOtherMountVariable), mountPoint);
        run.setProcessEnvironment(env);
        run.start(QStringLiteral("unshare"),
                  {how, QStringLiteral("sh"), QStringLiteral("-c"), mount + QStringLiteral(" && shift && exec \"$@\""),
                   QStringLiteral("sh"), mountPoint, QCoreApplication::applicationFilePath(),
                   QStringLiteral("--gtest_filter=") + filter, QStringLiteral("--gtest_output=json:") + report});
        if (!run.waitForFinished(-1) || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0)
            return Rerun::Failed;
        // A filter that named no test would pass with nothing run.
        const QJsonObject ran = QJsonDocument::fromJson(readFile(report)).object();
        return ran.value(QStringLiteral("tests")).toInt() > 0 && ran.value(QStringLiteral("failures")).toInt() == 0
                   ? Rerun::Passed
                   : Rerun::Failed;
    }
    return Rerun::NotAllowed;
}

// The running test again, as rerunWithOtherMount runs it.
inline Rerun rerunThisTestWithOtherMount()
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return rerunWithOtherMount(
        QStringLiteral("%1.%2").arg(QLatin1String(test->test_suite_name()), QLatin1String(test->name())));
}

} // namespace zv::test
