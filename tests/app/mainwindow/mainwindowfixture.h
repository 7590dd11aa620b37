#pragma once
// A real main window for tests, made as the program makes it: the start-up values read
// from the registry, the start tables filled, then frmMain. Tests load it themselves; the
// load returns once the start-up open that the window defers to its event loop has run, as
// it has before a user's first command (the window drops input until then).

#include "app/foundation/starttables.h"
#include "app/foundation/startupvalues.h"
#include "app/mainwindow/navigation/StartupOpen.h"
#include "app/mainwindow/shell/frmMain.h"
#include "app/mainwindow/shell/frmMainNavigation.h"
#include "app/mainwindow/state/openalbumstate.h"
#include "control/IORVI.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSettings>
#include <QTimer>

#include <memory>

namespace zv::test {

// Runs the window's events until its start-up open has run. False (and a failure) when it
// has not after a minute.
inline bool finishStart(frmMain& window)
{
    const auto* hold = window.findChild<StartupInputHold*>();
    QTimer wake; // the wait below returns at least this often
    wake.start(50);
    const QDeadlineTimer deadline(60000);
    while (hold && hold->holding() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (hold && hold->holding()) {
        ADD_FAILURE() << "the main window's start-up open did not run within a minute";
        return false;
    }
    return true;
}

// frmMain whose load returns once its start has finished.
class StartedMainWindow : public frmMain
{
public:
    using frmMain::frmMain;
    bool Form_Load() { return frmMain::Form_Load() && finishStart(*this); }
};

// Opens the album folder in the window's control as the album the window works on, its
// first picture the focus (no start-up steps, no question).
inline void openAlbumInWindow(frmMain& window, const QString& album)
{
    orvi::IORVI& control = window.ORVI1();
    control.AlbumOpen(album, true);
    ASSERT_TRUE(control.AlbOpened());
    OpenAlbumState& state = window.openAlbum();
    state.OpenAlbFolder = album;
    state.AlbumOpenMode = control.AlbOpenMode();
    state.AlbumInfoFolder = control.AlbInfoFolder();
    state.AlbPFolder = state.AlbumInfoFolder + QStringLiteral("/pFolder");
    state.FocusPicNo = 0;
}

struct MainWindowUnderTest
{
    StartupValues startup;
    std::unique_ptr<QSettings> registry = openRegistry();
    StartTables tables;
    std::unique_ptr<StartedMainWindow> window;

    // shelves: the bookshelf objects the program gives (none: no shelf is ever open).
    explicit MainWindowUnderTest(BookShelfFactory shelves = {})
    {
        startup.readAtStart(*registry);
        tables.InitTables();
        window = std::make_unique<StartedMainWindow>(startup, tables, *registry, std::move(shelves));
    }

    // Opens a folder (or a picture's folder) as a path given on the command line is opened.
    void openAtStart(const QString& path)
    {
        auto* navigation = window->findChild<frmMainNavigation*>();
        ASSERT_NE(navigation, nullptr);
        navigation->startup().Timer4_Timer(path);
    }
};

} // namespace zv::test
