// Shows one of the picture information dialogs with sample values, for looking at it on a
// screen:   infopreview frmChangeOrder | frmTakeDateShift [mode] | frmPicInfomation [picture]
// Not a test; built beside the tests so that the screenshot tool can run it.

#include "app/picturetools/info/frmChangeOrder.h"
#include "app/picturetools/info/frmPicInfomation.h"
#include "app/picturetools/info/frmTakeDateShift.h"
#include "platform/text/datevalue.h"

#include <QApplication>
#include <QFileInfo>
#include <QFont>

using namespace zv;

// Picks the dialog by its first argument and returns that dialog's exec result as the exit code. A
// missing or unknown name returns 2 without showing anything.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Sets the application-wide font before any dialog is built, so each dialog below is laid out
    // with it.
    QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK JP"), 9));
    const QString which = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const QString arg = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    // One date is shared by the dialogs below: 2005-03-04 10:20:30, joined from the day and the
    // milliseconds since midnight.
    const double date = joinDateValue(QDate(2005, 3, 4), QTime(10, 20, 30).msecsSinceStartOfDay());

    if (which == QLatin1String("frmChangeOrder")) {
        frmChangeOrder dialog(QStringLiteral("FileSize"), true);
        return dialog.exec();
    }
    if (which == QLatin1String("frmTakeDateShift")) {
        // The optional second argument goes to the dialog unchanged as its mode text. When it is
        // absent the dialog gets an empty string.
        frmTakeDateShift dialog(date, arg);
        return dialog.exec();
    }
    if (which == QLatin1String("frmPicInfomation")) {
        orvi::PictureInfo p;
        // Without a picture argument, the file name falls back to a sample name, and both folders
        // come from an empty QFileInfo.
        const QFileInfo file(arg);
        p.FileName = arg.isEmpty() ? QStringLiteral("IMG_0001.JPG") : file.fileName();
        p.OriginFileName = QStringLiteral("DSC00001.JPG");
        p.TakeDate = date;
        p.ModifiedDate = date + 1;
        p.PicWidth = 2048;
        p.PicHeight = 1536;
        p.FileSize = 1234567;
        p.Title = QStringLiteral("清水寺の紅葉");
        p.Comment = QStringLiteral("京都で撮った写真です。朝早く出かけたので人が少なく、ゆっくり見られました。");
        p.PicModified = true;
        // The rules write this rotation as "-45.50", in hundredths of a degree.
        p.RotAngle = -4550;
        p.TrimBackColor = 0xFFFFFF;
        PicInfoPlace place;
        place.PicInfoSource = QStringLiteral("Album");
        place.InfoPicNo = 4;
        place.AlbumOpenMode = QStringLiteral("Writable");
        place.OpenAlbFolder = file.absolutePath();
        place.AlbumInfoFolder = file.absolutePath();
        frmPicInfomation dialog(place, p);
        return dialog.exec();
    }
    return 2;
}
