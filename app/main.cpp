// The program's start (Main): refuses a second instance, reads the registry values,
// builds the start tables, shows the splash window while the main window loads, and
// shows the main window.

#include "app/bookshelf/clsBookShelf.h"
#include "app/bookshelf/frmBookShelf.h"
#include "app/dialogs/frmBrowser.h"
#include "app/dialogs/frmSplash.h"
#include "app/foundation/starttables.h"
#include "app/foundation/startupvalues.h"
#include "app/mainwindow/shell/frmMain.h"
#include "app/mainwindow/shell/shutdownsignals.h"
#include "app/mainwindow/state/appfolders.h"
#include "app/toolwindows.h"
#include "platform/printing/qtjapanesetexts.h"
#include "platform/prompt/prompt.h"
#include "platform/threads/detachedwork.h"

#include <QApplication>
#include <QIcon>
#include <QSettings>

namespace {

int runProgram(int argc, char* argv[])
{
    zv::frmBrowser::prepareApplication();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zendravolist"));
    QApplication::setOrganizationName(QStringLiteral("VELMORAN"));
    // The desktop entry's name and icon: the window is matched to its launcher by it.
    QGuiApplication::setDesktopFileName(QStringLiteral("zendravolist"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("zendravolist")));
    // Qt's own dialogs (colour, font, printer) speak the program's language.
    zv::installQtJapaneseTexts(app);

    // A second instance ends at once, touching no file and no registry value. A data folder
    // that cannot be made ends the program too, saying where and why.
    zv::SingleInstanceLock instance(zv::AppFolders::standardDataFolder());
    if (!instance.acquire()) {
        if (instance.folderFailure().isEmpty())
            return 0;
        zv::msgBox(zv::dataFolderFailureText(zv::AppFolders::standardDataFolder(), instance.folderFailure()),
                   zv::MsgButtons::OK, QStringLiteral("Zendravolist"), zv::MsgIcon::Critical);
        return 1;
    }

    zv::StartupValues startup;
    startup.MainLoadCount = 0;
    const auto registry = zv::openRegistry();
    startup.readAtStart(*registry);

    zv::StartTables tables;
    tables.InitTables();

    auto* splash = new zv::frmSplash();
    splash->show();
    QCoreApplication::processEvents();

    // The five bookshelves take their files and folders from the main window's folders,
    // which it settles while it loads, before it makes the shelves.
    zv::frmMain* mainWindow = nullptr;
    auto shelfPlaces = [&mainWindow, &tables](int slot) {
        zv::BookShelfPlaces places;
        if (!mainWindow || slot < 0 || slot > 4)
            return places;
        const zv::AppFolders& folders = mainWindow->folders();
        places.ShelfInfoFile = folders.ShelfInfoFiles[size_t(slot)];
        places.ShelfFolder = folders.ShelfFolders[size_t(slot)];
        places.StockRootFolder = folders.StockRootFolder;
        places.Types = {tables.PicExt, mainWindow->settings().AviExcuteEnable};
        return places;
    };
    zv::frmMain window(startup, tables, *registry, zv::clsBookShelf::factory(shelfPlaces));
    mainWindow = &window;
    window.setBookShelfOpener(zv::frmBookShelf::opener());
    zv::registerToolWindows(window);
    // A start-up step that failed has told the user which and where: the program ends.
    const bool loaded = window.Form_Load();
    splash->close();
    delete splash;
    if (!loaded)
        return 1;
    // From here a SIGTERM, SIGHUP or SIGINT, or the end of the desktop session, ends the
    // program as File > 終了 does.
    zv::ShutdownSignals shutdown(window);
    window.show();
    window.raise();
    window.activateWindow();
    return app.exec();
}

} // namespace

int main(int argc, char* argv[])
{
    const int code = runProgram(argc, argv);
    // Everything is saved and every window gone: the checks of pictures still running are
    // left behind, never waited for (the next open takes them up).
    zv::endBesideDetachedWork(code);
    return code;
}
