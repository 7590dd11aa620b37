// Not a test: the program's main window, made and loaded as the program does, with its end
// by signal wired as the program wires it. shutdownsignals_test starts it and ends it with
// a signal. Before it says it is ready it changes a setting that only the exit writes
// (ExpertMode) and the reduction dialog's file type (OutFileType, BMP).
//   shutdownchild closed|open|box READY-FILE
// closed: the dialog was closed before the signal; open: the dialog is still open then; box:
// a message box of the system's own kind (OK / Cancel) stands open over the dialog then, and
// its answer is written to READY-FILE.answer.

#include "app/foundation/starttables.h"
#include "app/foundation/startupvalues.h"
#include "app/mainwindow/shell/frmMain.h"
#include "app/mainwindow/shell/shutdownsignals.h"
#include "app/picturetools/editing/frmMakeShrinkPicture.h"
#include "platform/prompt/qtprompt.h"
#include "platform/prompt/scriptedprompt.h"
#include "tests/support/handover.h"

#include <QApplication>
#include <QComboBox>
#include <QSettings>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zendravolist"));
    QApplication::setOrganizationName(QStringLiteral("VELMORAN"));
    if (argc < 3)
        return 2;
    const bool withBox = QByteArray(argv[1]) == "box";
    const bool leaveOpen = withBox || QByteArray(argv[1]) == "open";
    const QString readyFile = QString::fromLocal8Bit(argv[2]);
    zv::ScriptedPrompt prompt;
    zv::QtPrompt boxes;
    zv::setPromptService(&prompt);

    const auto registry = zv::openRegistry();
    zv::StartupValues startup;
    startup.readAtStart(*registry);
    zv::StartTables tables;
    tables.InitTables();
    zv::frmMain window(startup, tables, *registry, {});
    if (!window.Form_Load())
        return 3;
    zv::ShutdownSignals shutdown(window);
    window.show();
    window.settings().ExpertMode = 1;

    zv::ShrinkInput input;
    orvi::PictureInfo picture;
    picture.FileName = QStringLiteral("IMG_0001.JPG");
    input.SelPics << picture;
    auto* dialog = new zv::frmMakeShrinkPicture(input, &window.settingStore(), &window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* type = dialog->findChild<QComboBox*>(QStringLiteral("Combo3"));
    if (!type)
        return 4;
    auto ready = [readyFile] { zv::test::handOver(readyFile, "ready"); };
    QTimer::singleShot(0, &window, [&] {
        if (leaveOpen) {
            // The parent signals while the dialog's own loop runs, as when a user has it open.
            QTimer::singleShot(0, dialog, [&] {
                type->setCurrentIndex(1);
                emit type->activated(1);
                ready();
                if (!withBox)
                    return;
                zv::setPromptService(&boxes);
                const zv::MsgResult answer = zv::msgBox(QStringLiteral("印刷を開始しますか？"),
                                                        zv::MsgButtons::OKCancel, QStringLiteral("印刷実行"));
                zv::setPromptService(&prompt);
                zv::test::handOver(readyFile + QStringLiteral(".answer"), QByteArray::number(int(answer)));
            });
            dialog->exec();
            return;
        }
        dialog->show();
        type->setCurrentIndex(1);
        emit type->activated(1);
        dialog->close();
        ready();
    });
    return app.exec();
}
