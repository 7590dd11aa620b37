#pragma once
// The program ended by the system while a maker's jobs run: the end by a signal wired on the
// real main window as the program wires it, the maker opened from a menu item inside the
// program's loop, its long command started, and SIGTERM sent once that command's jobs run.
// What a test looks at: whether any job still ran when the maker's window closed, and the
// files the windows saved as they closed.

#include "app/foundation/paralleljobs.h"
#include "app/mainwindow/shell/mainmenus.h"
#include "app/mainwindow/shell/shutdownsignals.h"
#include "control/IORVI.h"
#include "tests/app/mainwindow/mainwindowfixture.h"
#include "tests/support/testenv.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QSize>
#include <QTimer>

#include <csignal>
#include <functional>
#include <unistd.h>

namespace zv::test {

struct SignalEnd
{
    bool started = false;       // the maker's command was started
    bool signalSent = false;    // SIGTERM went while its jobs ran
    bool makerClosed = false;   // the maker's window closed
    bool jobsRanAtClose = true; // a run of jobs still waited when it closed
    bool mainClosed = false;    // the main window closed (its exit ran)
};

// An album of n photos (IMG_0001.JPG...), camera-sized unless told, opened in the main window
// with all of them selected: enough for a maker's jobs to run a while.
inline void openPhotoAlbum(MainWindowUnderTest& p, int n, QSize size = QSize(2400, 1800))
{
    const QString album = tempDir() + QStringLiteral("/photos");
    const QByteArray photo = noisyJpeg(size.width(), size.height());
    for (int i = 0; i < n; ++i)
        writeFile(album + QStringLiteral("/IMG_%1.JPG").arg(i + 1, 4, 10, QLatin1Char('0')), photo);
    p.window->settings().NewAlbumMakeDescription = 0;
    p.openAtStart(album);
    ASSERT_EQ(p.window->openAlbum().OpenAlbFolder, album);
    for (int i = 0; i < n; ++i)
        p.window->ORVI1().setSelected(i, true);
}

// Opens the maker by the menu item `item`; once ready(maker) says it is ready, start(maker)
// starts its long command (from inside the maker's own loop, as a click does). The signal goes
// at the first look, once the command runs, at which jobs run and at(maker) (when given) says
// its step has come.
inline SignalEnd endBySignalDuringJobs(MainWindowUnderTest& p, const QString& item,
                                       const std::function<bool(QWidget&)>& ready,
                                       const std::function<void(QWidget&)>& start,
                                       const std::function<bool(QWidget&)>& at = {})
{
    SignalEnd end;
    ShutdownSignals shutdown(*p.window);
    p.window->show();
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    QPointer<QDialog> maker;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!maker) {
            if (auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget()); open && ready(*open)) {
                maker = open;
                QObject::connect(open, &QDialog::finished, [&] {
                    end.makerClosed = true;
                    end.jobsRanAtClose = windowJobsRunning();
                });
                // Started from the maker's loop, not from inside this tick.
                QTimer::singleShot(0, open, [&, open] {
                    end.started = true;
                    start(*open);
                });
            }
        }
        if (end.started && !end.signalSent && windowJobsRunning() && (!at || (maker && at(*maker)))) {
            end.signalSent = true;
            ::kill(::getpid(), SIGTERM);
        }
        if (!p.window->isVisible() || clock.elapsed() > 180000)
            loop.quit();
    });
    watch.start();
    QTimer::singleShot(0, [&] { p.window->menus().item(item)->trigger(); });
    loop.exec();
    end.mainClosed = !p.window->isVisible();
    return end;
}

} // namespace zv::test
