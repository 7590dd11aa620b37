// Shows one of the common dialogs with sample values, for looking at it on a screen:
//   dialogpreview <frmName>
// Not a test; built beside the tests so that the screenshot tool can run it.

#include "app/dialogs/frmAbout.h"
#include "app/dialogs/frmActualSize.h"
#include "app/dialogs/frmAddPicNaming.h"
#include "app/dialogs/frmBrowser.h"
#include "app/dialogs/frmDirSelectBox.h"
#include "app/dialogs/frmDrvProperty.h"
#include "app/dialogs/frmExpMsgBox.h"
#include "app/dialogs/frmFileSelectBox.h"
#include "app/dialogs/frmSplash.h"
#include "app/dialogs/frmTakeDateInput.h"
#include "app/dialogs/frmTextInput.h"
#include "app/foundation/pathhelpers.h"
#include "app/foundation/settingsstore.h"
#include "platform/text/datevalue.h"
#include <QDir>

#include "platform/programfolder/programfolder.h"
#include <QApplication>
#include <QFont>
#include <QMessageBox>

#include <cstdio>

using namespace zv;

int main(int argc, char** argv)
{
    // Runs before the QApplication is constructed.
    frmBrowser::prepareApplication();
    QApplication app(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK JP"), 9));
    // The first argument names the dialog to show; with no argument, or an unknown name, the usage
    // text is printed.
    const QString which = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();

    if (which == QLatin1String("frmExpMsgBox")) {
        // A message box with all its options on: the check box, a Cancel button holding the focus,
        // and the clipboard enabled.
        frmExpMsgBox box;
        box.setExpMsg(QStringLiteral("このフォルダにはアルバム情報がありません。\r\n\r\n"
                                     "開くと、このフォルダにアルバム情報を作成して新しいアルバムにします。\r\n"
                                     "よろしいですか？"));
        box.setCheckBox(true);
        box.setCancelButtonVisible(true);
        box.setCancelFocus(true);
        box.setClipboardEneabled(true);
        box.setWindowTitle(QStringLiteral("新しいアルバムの作成"));
        box.placeAtExplanationPoint();
        box.exec();
        return 0;
    }
    if (which == QLatin1String("frmSplash")) {
        // The splash is only shown, not run modally, so the application's event loop keeps it on
        // screen until the window is closed.
        frmSplash splash;
        splash.show();
        return app.exec();
    }
    if (which == QLatin1String("frmAbout")) {
        frmAbout box(nullptr, QStringLiteral("5.3.0"));
        box.exec();
        return 0;
    }
    if (which == QLatin1String("frmTextInput")) {
        frmTextInput dlg;
        dlg.setDialogTitle(QStringLiteral("12 番のコメント入力"));
        dlg.setInOutText(QStringLiteral("湖のほとりで撮影。\n朝の霧がきれいでした。"));
        dlg.exec();
        return 0;
    }
    // Needs a picture path as the second argument; without one it falls through to the usage text.
    if (which == QLatin1String("frmAddPicNaming") && argc > 2) {
        frmAddPicNaming dlg;
        dlg.setPicFilePath(QString::fromLocal8Bit(argv[2]));
        dlg.setpicFileName(QStringLiteral("AddPicFile.jpg"));
        dlg.exec();
        return 0;
    }
    if (which == QLatin1String("frmBrowser")) {
        BrowserRequest r;
        // The local help page with the toolbar shown, as in the browser test.
        r.BrowserURL = programFolder() + QStringLiteral("/ZendravHelp-gaiyo.htm");
        r.BrowserToolsShown = true;
        frmBrowser w(r);
        w.show();
        return app.exec();
    }
    if (which == QLatin1String("frmTakeDateInput")) {
        // A date value for 15 April 2003 at 10:12:15, with the time given in milliseconds since
        // the start of the day.
        const double d = joinDateValue(QDate(2003, 4, 15), QTime(10, 12, 15).msecsSinceStartOfDay());
        frmTakeDateInput::InputTakeDate(d, d + 1.5, d - 0.25, 11);
        return 0;
    }
    if (which == QLatin1String("frmActualSize") && argc > 2) {
        const QImage picture(QString::fromLocal8Bit(argv[2]));
        frmActualSize w;
        // Pixels become hundredths of a millimetre at 96 pixels to the inch and 2540 hundredths to
        // the inch.
        w.setCurPicture(picture, QSizeF(picture.width() * 2540.0 / 96, picture.height() * 2540.0 / 96));
        // 1500 twips each way put the window 100 pixels from the corner.
        w.setActualSizeLeft(1500);
        w.setActualSizeTop(1500);
        w.setActualSizeCaption(QStringLiteral("実寸表示"));
        w.exec();
        return 0;
    }
    if (which == QLatin1String("frmDirSelectBox")) {
        SettingsStore store;
        PictureTypes types;
        types.PicExt = {QStringLiteral("jpg"), QStringLiteral("bmp"), QStringLiteral("png")};
        frmDirSelectBox dlg(store, types);
        // A fresh SettingsStore and three picture extensions serve the folder dialog. It starts in
        // the second argument's folder, or else in the home folder.
        dlg.setInitDir(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::homePath());
        dlg.setMakeFolder(true);
        dlg.setWindowTitle(QStringLiteral("アルバム全体をコピーするフォルダを選択してください"));
        dlg.exec();
        return 0;
    }
    if (which == QLatin1String("frmFileSelectBox")) {
        SettingsStore store;
        // Patterns in the filter are separated by semicolons.
        frmFileSelectBox dlg(store, QStringLiteral("*.jpg;*.bmp;*.png;*.gif"));
        dlg.setInitDir(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::homePath());
        dlg.setMultiSelect(true);
        dlg.setMakeFolder(true);
        dlg.setWindowTitle(QStringLiteral("追加する画像ファイルを選択してください"));
        dlg.exec();
        return 0;
    }
    if (which == QLatin1String("frmDrvProperty")) {
        frmDrvProperty dlg;
        // Properties of the drive holding the given path, or the home folder, with changing the
        // volume label allowed.
        dlg.setPathName(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::homePath());
        dlg.setAllowChangeVolumeLabel(true);
        dlg.exec();
        return 0;
    }
    // Exit code 2 marks a missing or unknown dialog name.
    std::fprintf(stderr, "usage: dialogpreview frmName [picture]\n");
    return 2;
}
