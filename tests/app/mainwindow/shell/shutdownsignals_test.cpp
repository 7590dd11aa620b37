// The program ended by the system (a signal) ends as File > 終了 does: a setting changed in
// a dialog and the settings only the exit writes are in SettingInfo.afi at the next start.

#include "app/foundation/settingsstore.h"
#include "app/foundation/starttables.h"
#include "app/foundation/startupvalues.h"
#include "app/mainwindow/shell/frmMain.h"
#include "platform/prompt/prompt.h"
#include "tests/app/mainwindow/mainwindowfixture.h"
#include "tests/support/handover.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QSettings>
#include <QStandardPaths>

#include <csignal>

namespace zv {
namespace {

QString dataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/VELMORAN/Zendravolist");
}

struct SignalCase
{
    const char* dialog; // "closed" or "open" when the signal comes, or "box": open with a message box over it
    int signal;
};

class EndBySignal : public ::testing::TestWithParam<SignalCase>
{
};

TEST_P(EndBySignal, KeepsTheDialogSettingAndRunsTheExit)
{
    const SignalCase c = GetParam();
    const QString ready = test::tempDir() + QStringLiteral("/ready");
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QStringLiteral(ZV_SHUTDOWN_CHILD), {QString::fromLatin1(c.dialog), ready});
    ASSERT_TRUE(child.waitForStarted(10000));
    ASSERT_TRUE(test::awaitHandedOver(ready, 60000, {}, [&] { return child.state() == QProcess::Running; }))
        << "exit code " << child.exitCode();

    ASSERT_EQ(::kill(pid_t(child.processId()), c.signal), 0);
    if (!child.waitForFinished(60000)) {
        child.kill();
        FAIL() << "the program did not end after the signal";
    }
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0);
    // The box open when the signal came did not hold the end: it was closed as Cancel.
    if (QByteArray(c.dialog) == "box")
        EXPECT_EQ(test::readFile(ready + QStringLiteral(".answer")), QByteArray::number(int(MsgResult::Cancel)));

    // The next start reads both back.
    const auto registry = openRegistry();
    StartupValues startup;
    startup.readAtStart(*registry);
    StartTables tables;
    tables.InitTables();
    test::StartedMainWindow next(startup, tables, *registry, {});
    ASSERT_TRUE(next.Form_Load());
    EXPECT_EQ(next.settingStore().GetSettingValue(QStringLiteral("OutFileType"), -1).toInt(), 1);
    EXPECT_EQ(next.settings().ExpertMode, 1);
    next.close();
}

INSTANTIATE_TEST_SUITE_P(Signals, EndBySignal,
                         ::testing::Values(SignalCase{"closed", SIGTERM}, SignalCase{"open", SIGTERM},
                                           SignalCase{"closed", SIGHUP}, SignalCase{"open", SIGINT},
                                           SignalCase{"box", SIGTERM}));

} // namespace
} // namespace zv
