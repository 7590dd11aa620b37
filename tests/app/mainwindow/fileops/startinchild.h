#pragma once
// The program's whole start in a child process, as the next start after a kill: the real
// main window loads (its recovery of a pending operation included) and closes again, with
// the data folder below run. The messages it showed come back, one a line.

#include "tests/app/mainwindow/mainwindowfixture.h"
#include "tests/support/handover.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <sys/wait.h>
#include <unistd.h>

namespace zv::test {

inline QStringList startProgramInChild(const QString& run)
{
    const QString report = run + QStringLiteral("-start");
    const pid_t pid = ::fork();
    if (pid == 0) {
        qputenv("XDG_DATA_HOME", (run + QStringLiteral("/xdg")).toLocal8Bit());
        prompt().clear();
        {
            MainWindowUnderTest m;
            m.window->Form_Load();
            m.window->close();
        }
        handOver(report, prompt().shownTexts().join(QLatin1Char('\n')).toUtf8());
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the start ran";
    const QString shown = QString::fromUtf8(readFile(report));
    return shown.isEmpty() ? QStringList() : shown.split(QLatin1Char('\n'));
}

} // namespace zv::test
