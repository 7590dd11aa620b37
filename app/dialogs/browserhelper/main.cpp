// zv-browser: the program's browser window in a process of its own (app/dialogs/browserprocess.h),
// for a page shown beside a window the user goes on working in.
//     zv-browser <address> <tools 0|1> <width> <height> <left> <top>
// The web engine starts before the window is shown: the window comes once it can answer. Says
// "shown" on its output once the window is on the screen, "page <address>" at each page loaded.

#include "app/dialogs/browserpage.h"
#include "app/dialogs/browserprocess.h"
#include "app/dialogs/frmBrowser.h"

#include <QApplication>
#include <QIcon>
#include <QStringList>

#include <cstdio>

extern "C" zv::BrowserPage* zvMakeBrowserPage(QWidget* parent, const zv::BrowserPage::Events& events);

int main(int argc, char** argv)
{
    zv::frmBrowser::prepareApplication();
    // The engine draws through a context every context of the process shares with; this
    // process draws nothing else.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // The program's names: its windows are matched to its launcher, its engine's data kept with its own.
    QApplication::setApplicationName(QStringLiteral("Zendravolist"));
    QApplication::setOrganizationName(QStringLiteral("VELMORAN"));
    QGuiApplication::setDesktopFileName(QStringLiteral("zendravolist"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("zendravolist")));
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 7) {
        std::fprintf(stderr, "usage: zv-browser <address> <tools 0|1> <width> <height> <left> <top>\n");
        return 2;
    }
    zv::BrowserRequest request;
    request.BrowserURL = arguments[1];
    request.BrowserToolsShown = arguments[2] == QLatin1String("1");
    request.BrowserWidth = arguments[3].toInt();
    request.BrowserHeight = arguments[4].toInt();
    request.BrowserLeft = arguments[5].toInt();
    request.BrowserTop = arguments[6].toInt();
    zv::useBrowserPageMaker(&zvMakeBrowserPage);
    if (!zv::frmBrowser::engineAvailable()) {
        std::fprintf(stderr, "the web engine's helper program is not installed\n");
        return zv::BrowserProcess::kEngineMissing;
    }
    zv::frmBrowser window(request);
    window.onPageLoaded = [&window] {
        std::printf("page %s\n", window.locationUrl().toUtf8().constData());
        std::fflush(stdout);
    };
    window.startPageUnshown();
    window.show();
    std::printf("shown\n");
    std::fflush(stdout);
    window.exec();
    return 0;
}
