// Shows the keystone window on a picture, for looking at it on a screen:
//   trapezoidpreview picture [corner|aspect|pin|slope]
// Not a test; built beside the tests so that the screenshot tool can run it.

#include "app/foundation/settingsstore.h"
#include "app/picturetools/trapezoid/frmMakeTrapeComp.h"

#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QTimer>

using namespace zv;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK JP"), 9));
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const QString view = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("aspect");
    TrapeInput input;
    input.CurPicture.load(path);
    const QFileInfo file(path);
    input.CurPicInfo.FileName = file.fileName();
    input.CurPicInfo.PicWidth = input.CurPicture.image().width();
    input.CurPicInfo.PicHeight = input.CurPicture.image().height();
    input.OpenAlbFolder = file.absolutePath();
    input.TrapeAlbOpenMode = QStringLiteral("Writable");
    SettingsStore store;
    TrapeShared shared;
    const int w = input.CurPicInfo.PicWidth, h = input.CurPicInfo.PicHeight;
    shared.corners = {w / 5, h / 4, w * 4 / 5, h / 5, w / 8, h * 4 / 5, w * 9 / 10, h * 3 / 4};
    shared.TrapeCornerPicNo = 0;
    frmMakeTrapeComp dialog(input, shared, &store);
    dialog.resize(1000, 640);
    QTimer::singleShot(100, &dialog, [&] {
        if (view == QLatin1String("corner"))
            return;
        dialog.Command2_Click(1);
        if (view == QLatin1String("pin"))
            dialog.Command3_Click(1);
        else if (view == QLatin1String("slope"))
            dialog.Command3_Click(2);
    });
    return dialog.exec();
}
