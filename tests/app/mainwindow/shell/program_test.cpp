// The real program on a virtual screen: a second start ends at once and changes no file.

#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <signal.h>

namespace {

QString dataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/VELMORAN/Zendravolist");
}

// Every file below the data and configuration folders with its size and modification time.
QStringList snapshot()
{
    QStringList out;
    for (const QString& root : {QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
                                QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)}) {
        QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo fi(it.next());
            out << fi.filePath() + QLatin1Char(' ') + QString::number(fi.size()) + QLatin1Char(' ') +
                       QString::number(fi.lastModified().toMSecsSinceEpoch());
        }
    }
    out.sort();
    return out;
}

// Starts the program; true once it is up (its start counter is written).
bool startProgram(QProcess& program)
{
    program.start(QStringLiteral(ZV_PROGRAM), {});
    if (!program.waitForStarted(10000))
        return false;
    QElapsedTimer clock;
    clock.start();
    while (!QFileInfo::exists(dataFolder() + QStringLiteral("/StartupNo.afi")) && clock.elapsed() < 30000)
        QThread::msleep(50);
    return QFileInfo::exists(dataFolder() + QStringLiteral("/StartupNo.afi"));
}

} // namespace

TEST(Program, ASecondStartExitsAtOnceAndChangesNoFile)
{
    QProcess first;
    ASSERT_TRUE(startProgram(first));
    // The first instance goes on writing for a while after that (settings, lists), on a loaded
    // machine with pauses longer than any quiet spell a test could wait for. It is stopped while
    // the second runs, so that every change seen is the second's; it still holds its lock.
    ASSERT_EQ(::kill(pid_t(first.processId()), SIGSTOP), 0);
    const QStringList before = snapshot();

    QProcess second;
    second.start(QStringLiteral(ZV_PROGRAM), {});
    const bool ended = second.waitForFinished(60000);
    const QStringList after = snapshot();
    ASSERT_EQ(::kill(pid_t(first.processId()), SIGCONT), 0);
    ASSERT_TRUE(ended);
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(after, before);
    EXPECT_EQ(first.state(), QProcess::Running);

    first.terminate();
    if (!first.waitForFinished(10000))
        first.kill();
}

TEST(Program, StartsWithoutTheWebEngine)
{
    // The web engine's libraries are many and large: the browser window loads them with its
    // first page, and the start does not.
    QProcess program;
    ASSERT_TRUE(startProgram(program));
    QFile maps(QStringLiteral("/proc/%1/maps").arg(program.processId()));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    EXPECT_TRUE(mapped.contains("libQt6Widgets")) << "the program's own libraries are listed";
    EXPECT_FALSE(mapped.contains("libQt6WebEngine"));
    program.terminate();
    if (!program.waitForFinished(10000))
        program.kill();
}
