// The program's start. Until the main window exists, an empty window with the
// program's caption stands in for it.

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zendravolist"));
    QApplication::setOrganizationName(QStringLiteral("VELMORAN"));

    QMainWindow window;
    window.setObjectName(QStringLiteral("frmMain"));
    window.setWindowTitle(QStringLiteral("Zendravolist "));
    window.resize(960, 640);
    window.show();
    return app.exec();
}
