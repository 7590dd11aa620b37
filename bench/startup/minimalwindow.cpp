// The floor of the start-up benchmark: a minimal Qt Widgets main window with a menu bar and a
// status bar in Japanese, shown at once.

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("最小のウィンドウ"));
    for (const char* title : {"ファイル(&F)", "編集(&E)", "表示(&V)", "ヘルプ(&H)"})
        window.menuBar()->addMenu(QString::fromUtf8(title))->addAction(QStringLiteral("終了(&X)"));
    window.statusBar()->showMessage(QStringLiteral("準備完了"));
    window.resize(800, 600);
    window.show();
    return app.exec();
}
