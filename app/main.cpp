// The program's start (Main): refuses a second instance, reads the registry values,
// builds the start tables, shows the splash window while the main window loads, and
// shows the main window.

#include "app/dialogs/frmBrowser.h"
#include "app/dialogs/frmSplash.h"
#include "app/foundation/starttables.h"
#include "app/foundation/startupvalues.h"
#include "app/mainwindow/shell/appfolders.h"
#include "app/mainwindow/shell/frmMain.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QSettings>
#include <QTranslator>

int main(int argc, char* argv[])
{
    zv::frmBrowser::prepareApplication();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zendravolist"));
    QApplication::setOrganizationName(QStringLiteral("VELMORAN"));
    // Qt's own dialogs (colour, font, printer) speak the program's language.
    QTranslator qtTexts;
    if (qtTexts.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    // A second instance ends at once, touching no file and no registry value.
    zv::SingleInstanceLock instance(zv::AppFolders::standardDataFolder());
    if (!instance.acquire())
        return 0;

    zv::StartupValues startup;
    startup.MainLoadCount = 0;
    const auto registry = zv::openRegistry();
    startup.readAtStart(*registry);

    zv::StartTables tables;
    tables.InitTables();

    auto* splash = new zv::frmSplash();
    splash->show();
    QCoreApplication::processEvents();

    zv::frmMain window(startup, tables, *registry);
    window.Form_Load();
    splash->close();
    delete splash;
    window.show();
    window.raise();
    window.activateWindow();
    return app.exec();
}
