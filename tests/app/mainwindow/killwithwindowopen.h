#pragma once
// The program killed (kill -9) with a window open in which the user typed: the program runs in
// a child forked from a run of the test alone (a child of a process that ran image work finds
// no workers in Qt's pool), opens the album, opens the window by its menu item and types into
// it; this process waits until the album's files hold what was typed (the hang guard is no
// verdict on how soon), kills the child there and hands back the album's records as the files
// hold them, for the test to read as the next start would.

#include "app/foundation/toolrecords.h"
#include "app/mainwindow/shell/mainmenus.h"
#include "control/base/albuminfofiles.h"
#include "tests/app/mainwindow/mainwindowfixture.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zv::test {

// A folder of n small pictures for the program to open as an album.
inline QString folderOfPictures(const QString& name, int n)
{
    const QString folder = tempDir() + QLatin1Char('/') + name;
    for (int i = 1; i <= n; ++i)
        writeFile(folder + QStringLiteral("/p%1.jpg").arg(i), tinyJpeg(64, 48));
    return folder;
}

struct AlbumOnDisk
{
    bool read = false;
    orvi::AlbumInfo album;
    std::unique_ptr<orvi::PictureTable> pictures = std::make_unique<orvi::PictureTable>();
};

inline AlbumOnDisk albumOnDisk(const QString& album)
{
    AlbumOnDisk d;
    bool old = false;
    d.read = orvi::OpenAlbumInfo(album, d.album, *d.pictures, old) == orvi::kInfoPicInfo3;
    return d;
}

struct WindowOpenKill
{
    QString album;
    QString menuItem;   // the main window's menu item that opens the window
    QString windowName; // the window's objectName, as the active modal window
    // Before the start (the tool windows registered).
    std::function<void(frmMain&)> setUp;
    // Types into the open window as the user does; the window stays open afterwards.
    std::function<void(QWidget& window)> type;
    // What the album's files hold once everything typed is there.
    std::function<bool(const AlbumOnDisk&)> typedOnDisk;
};

// The child's run: the program on the album, the window opened, the typing done; it goes on
// with the window open until it is killed.
[[noreturn]] inline void runUntilKilled(const WindowOpenKill& run, int ready)
{
    MainWindowUnderTest p;
    if (run.setUp)
        run.setUp(*p.window);
    if (!p.window->Form_Load())
        ::_exit(2);
    p.window->settings().NewAlbumMakeDescription = 0;
    p.openAtStart(run.album);
    std::function<void()> poll;
    poll = [&] {
        QWidget* window = QApplication::activeModalWidget();
        if (!window || window->objectName() != run.windowName || !window->isVisible()) {
            QTimer::singleShot(20, poll);
            return;
        }
        run.type(*window);
        const char typed = 't';
        (void)!::write(ready, &typed, 1);
    };
    QTimer::singleShot(0, poll);
    p.window->menus().item(run.menuItem)->trigger();
    ::_exit(3);
}

// Kills the program once the album's files hold what was typed; what they hold then.
inline AlbumOnDisk killWithWindowOpen(const WindowOpenKill& run)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    std::fflush(stdout);
    const pid_t child = ::fork();
    if (child < 0) {
        ADD_FAILURE() << "no child";
        return {};
    }
    if (child == 0) {
        ::close(pipeFds[0]);
        runUntilKilled(run, pipeFds[1]);
    }
    ::close(pipeFds[1]);
    char typed = 0;
    const bool edited = ::read(pipeFds[0], &typed, 1) == 1;
    ::close(pipeFds[0]);
    QElapsedTimer guard;
    guard.start();
    bool onDisk = false;
    while (edited && !(onDisk = run.typedOnDisk(albumOnDisk(run.album))) && guard.elapsed() < 120000)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ::kill(child, SIGKILL);
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(edited) << "the program ended before the typing was done: " << status;
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "killed with the window open";
    EXPECT_TRUE(onDisk) << "what was typed never reached the album's files while the window was open";
    return albumOnDisk(run.album);
}

// The album's records as the next start opens them (the real main window, started anew).
inline AlbumOnDisk albumAtNextStart(const QString& album)
{
    AlbumOnDisk d;
    MainWindowUnderTest p;
    if (!p.window->Form_Load())
        return d;
    p.window->settings().NewAlbumMakeDescription = 0;
    p.openAtStart(album);
    d.read = ToolRecordProcedures(p.window->ORVI1()).GetAllRecords(d.album, *d.pictures);
    return d;
}

} // namespace zv::test
