#pragma once
// Real input for tests: a test program that includes this header runs its windows on a
// virtual X server (Xvfb) of its own, started before main, and sends input through the
// server as a user's devices do (xdotool, by the XTEST extension), not posted events.
// The server goes with the program. Include it in one source file of the program only.

#include "tests/support/eventwait.h"

#include <QByteArray>
#include <QPoint>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace zv::test {

class OwnXServer
{
public:
    OwnXServer()
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                     "-noreset", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        // The server writes its display's number once it takes clients.
        char number[16] = {};
        ssize_t got = 0;
        while (m_pid > 0 && got < ssize_t(sizeof number - 1)) {
            const ssize_t n = ::read(fds[0], number + got, sizeof number - 1 - size_t(got));
            if (n <= 0 || number[got + n - 1] == '\n') {
                got += std::max<ssize_t>(n, 0);
                break;
            }
            got += n;
        }
        ::close(fds[0]);
        if (got <= 1)
            return;
        m_display = ":" + QByteArray(number).trimmed();
        qputenv("DISPLAY", m_display);
        qputenv("QT_QPA_PLATFORM", "xcb");
        // testmain leaves the platform to this server.
        qputenv("ZV_TEST_OWN_X", "1");
    }

    ~OwnXServer()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }

    bool running() const { return !m_display.isEmpty(); }

private:
    pid_t m_pid = -1;
    QByteArray m_display;
};

inline OwnXServer g_ownXServer;

// True when the server runs (the test fails otherwise: a test of real input that ran none
// must not pass).
inline bool ownXServerRunning()
{
    return g_ownXServer.running();
}

// Runs xdotool with the arguments and waits for it: once it ended, the server has made the
// events (it closes its connection only after the server handled every request).
inline bool xdotool(const QString& arguments)
{
    const std::string command = "xdotool " + arguments.toStdString();
    return std::system(command.c_str()) == 0;
}

// The xdotool arguments that move the pointer to the middle of a widget and click it.
inline QString clickOn(const QWidget& widget)
{
    const QPoint at = widget.mapToGlobal(widget.rect().center());
    return QStringLiteral("mousemove %1 %2 click 1").arg(at.x()).arg(at.y());
}

// Runs xdotool while the test's window handles its events, as it does between a user's keys
// (xdotool's own --delay paces them); false when it could not start or failed.
inline bool xdotoolBesideWindow(const QStringList& arguments)
{
    QProcess run;
    run.start(QStringLiteral("xdotool"), arguments);
    if (!run.waitForStarted())
        return false;
    runEventsUntil([&] { return run.state() == QProcess::NotRunning; }, 60000);
    return run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0;
}

} // namespace zv::test
