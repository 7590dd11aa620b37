#include "app/mainwindow/shell/shutdownsignals.h"

#include "app/foundation/paralleljobs.h"

#include <QApplication>
#include <QMessageBox>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zv {

namespace {

constexpr std::array kSignals{SIGTERM, SIGHUP, SIGINT};
// [0] written by the handler, [1] read by the event loop.
int g_pipe[2] = {-1, -1};

extern "C" void onSignal(int signal)
{
    const int saved = errno;
    const char byte = char(signal);
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[0], &byte, 1);
    errno = saved;
}

} // namespace

ShutdownSignals::ShutdownSignals(QWidget& mainWindow, QObject* parent) : QObject(parent), m_mainWindow(mainWindow)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_pipe) == 0) {
        m_notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &ShutdownSignals::readSignals);
        struct sigaction action = {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (int signal : kSignals)
            ::sigaction(signal, &action, nullptr);
    }
    // The desktop ends the session: its manager asks the program to save and end.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { requestExit(); });
        // An end that did not pass through the main window's close still runs the exit.
        connect(app, &QCoreApplication::aboutToQuit, this, [this] {
            if (m_mainWindow.isVisible())
                m_mainWindow.close();
        });
    }
}

ShutdownSignals::~ShutdownSignals()
{
    if (g_pipe[0] < 0)
        return;
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals)
        ::sigaction(signal, &action, nullptr);
    delete m_notifier;
    m_notifier = nullptr;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void ShutdownSignals::readSignals()
{
    char bytes[64];
    bool any = false;
    while (::read(g_pipe[1], bytes, sizeof bytes) > 0)
        any = true;
    if (any)
        requestExit();
}

void ShutdownSignals::requestExit()
{
    if (m_requested)
        return;
    m_requested = true;
    // A message box standing open when the end came would hold it until someone answers.
    m_boxesAtEnd.clear();
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible())
            m_boxesAtEnd.append(box);
    }
    closeWhenSafe();
}

void ShutdownSignals::closeWhenSafe()
{
    // A maker's jobs run while its window waits for them: they are stopped and joined, and
    // the maker's command returns, before its window saves and closes. The maker looks at
    // the end as its run returns, so once no run waits the end is dealt with.
    if (windowJobsRunning()) {
        endWindowJobs();
        QTimer::singleShot(50, this, &ShutdownSignals::closeWhenSafe);
        return;
    }
    clearWindowJobsEnd();
    // Inside a dialog's loop the dialog is closed first (it keeps its settings as it
    // closes, as if the user closed it); its caller then finishes and returns to the main
    // loop, where the main window can close. A message box that stood open when the end came
    // is closed as its title bar's close would (Cancel, No, or its one button): the end never
    // waits for an answer. A question that the closing itself asks stays for the user to
    // answer, and a dialog that would not close is left to the user too.
    if (QThread::currentThread()->loopLevel() > 1) {
        QWidget* open = QApplication::activePopupWidget();
        if (!open)
            open = QApplication::activeModalWidget();
        const bool box = qobject_cast<QMessageBox*>(open) != nullptr;
        if (open && (!box || m_boxesAtEnd.contains(open)) && !m_askedToClose.contains(open)) {
            m_askedToClose.append(open);
            open->close();
        }
        QTimer::singleShot(50, this, &ShutdownSignals::closeWhenSafe);
        return;
    }
    m_askedToClose.clear();
    m_boxesAtEnd.clear();
    // As File > 終了: the user may still keep the album open, and the program then runs on.
    if (!m_mainWindow.close())
        m_requested = false;
}

} // namespace zv
