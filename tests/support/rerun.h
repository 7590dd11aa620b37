#pragma once
// Runs tests of this program again in a new process, for what only a process of its own can
// show: a mount namespace with a second file system, or a process in which nothing else ran
// before (a plug-in not yet loaded). The new process runs the tests that a filter names
// once, in their order, whatever repeat or shuffle the calling run was given: the calling
// run's own repeats already run it again.

#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace zv::test {

enum class Rerun { Passed, Failed, NotAllowed };

// Set in a run that rerunThisTestAlone started.
inline constexpr char kAloneVariable[] = "ZV_TEST_ALONE";

// The filter that names the running test.
inline QString thisTestFilter()
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return QStringLiteral("%1.%2").arg(QLatin1String(test->test_suite_name()), QLatin1String(test->name()));
}

// Runs this program on the tests filter names, through launcher (a program and its
// arguments, before this program's path; none: this program itself), with the variables
// added; its output goes to the running test's. Passed when some test ran and none failed.
inline Rerun rerunTests(const QString& filter, const QStringList& launcher,
                        const QList<QPair<QString, QString>>& variables = {})
{
    const QString report = tempDir() + QStringLiteral("/rerun-%1.json").arg(QCoreApplication::applicationPid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"GTEST_REPEAT", "GTEST_SHUFFLE", "GTEST_RANDOM_SEED", "GTEST_FILTER", "GTEST_OUTPUT"})
        env.remove(QString::fromLatin1(name));
    for (const auto& [name, value] : variables)
        env.insert(name, value);
    QStringList arguments = launcher;
    arguments << QCoreApplication::applicationFilePath() << QStringLiteral("--gtest_filter=") + filter
              << QStringLiteral("--gtest_output=json:") + report;
    const QString program = arguments.takeFirst();
    QFile::remove(report);
    QProcess run;
    run.setProcessChannelMode(QProcess::ForwardedChannels);
    run.setProcessEnvironment(env);
    run.start(program, arguments);
    if (!run.waitForFinished(-1) || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0)
        return Rerun::Failed;
    // A filter that named no test would pass with nothing run.
    const QJsonObject ran = QJsonDocument::fromJson(readFile(report)).object();
    return ran.value(QStringLiteral("tests")).toInt() > 0 && ran.value(QStringLiteral("failures")).toInt() == 0
               ? Rerun::Passed
               : Rerun::Failed;
}

// A launcher (put before a command, as rerunTests takes one) that runs the command in a mount
// namespace of its own, for root: what it mounts stays there. The namespace starts with a copy
// of every mount there is, other tests' cards among them, and a copy would keep such a card's
// device busy after that test took the card out, for as long as this run lasts (that test's
// wait for the device to be let go would fail): the mounts below the tests' folders are taken
// out of it at once, before the command runs.
inline QStringList ownMountNamespace()
{
    // Where every test's own folder is made (tempDir() is <base>/zvtest-XXXXXX/work).
    const QString base = QFileInfo(QFileInfo(tempDir()).absolutePath()).absolutePath();
    const QString canonical = QFileInfo(base).canonicalFilePath();
    return {QStringLiteral("unshare"),
            QStringLiteral("-m"),
            QStringLiteral("sh"),
            QStringLiteral("-c"),
            QStringLiteral("awk -v p=\"$0/zvtest-\" 'index($5, p) == 1 {print $5}' /proc/self/mountinfo | "
                           "sort -r | while read -r m; do umount -l \"$m\" 2>/dev/null; done; exec \"$@\""),
            canonical.isEmpty() ? base : canonical};
}

// True in a process that rerunThisTestAlone started for the running test.
inline bool runsAlone()
{
    return qEnvironmentVariable(kAloneVariable) == thisTestFilter();
}

// The running test again, alone in a new process of this program.
inline Rerun rerunThisTestAlone()
{
    return rerunTests(thisTestFilter(), {}, {{QLatin1String(kAloneVariable), thisTestFilter()}});
}

} // namespace zv::test
