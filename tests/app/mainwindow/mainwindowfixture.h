#pragma once
// A real main window for tests, made as the program makes it: the start-up values read
// from the registry, the start tables filled, then frmMain. Tests load it themselves.

#include "app/foundation/starttables.h"
#include "app/foundation/startupvalues.h"
#include "app/mainwindow/navigation/StartupOpen.h"
#include "app/mainwindow/shell/frmMain.h"
#include "app/mainwindow/shell/frmMainNavigation.h"

#include <gtest/gtest.h>

#include <QSettings>

#include <memory>

namespace zv::test {

struct MainWindowUnderTest
{
    StartupValues startup;
    std::unique_ptr<QSettings> registry = openRegistry();
    StartTables tables;
    std::unique_ptr<frmMain> window;

    // shelves: the bookshelf objects the program gives (none: no shelf is ever open).
    explicit MainWindowUnderTest(BookShelfFactory shelves = {})
    {
        startup.readAtStart(*registry);
        tables.InitTables();
        window = std::make_unique<frmMain>(startup, tables, *registry, std::move(shelves));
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
