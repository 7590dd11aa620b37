// Shows one of the picture editing windows on a picture, for looking at it on a screen:
//   editingpreview frmRotation|frmPicCompen|frmMakeTrimming|frmMakeShrinkPicture picture
// Not a test; built beside the tests so that the screenshot tool can run it.

#include "app/foundation/settingsstore.h"
#include "app/picturetools/editing/frmMakeShrinkPicture.h"
#include "app/picturetools/editing/frmMakeTrimming.h"
#include "app/picturetools/editing/frmPicCompen.h"
#include "app/picturetools/editing/frmRotation.h"

#include <QApplication>
#include <QFileInfo>
#include <QFont>

using namespace zv;

// Picks the window by the first argument and the picture file by the second. Any first argument
// other than frmRotation, frmPicCompen or frmMakeTrimming, including none at all, opens the
// reduction window.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // A fixed font family and size give every run the same text layout.
    QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK JP"), 9));
    const QString which = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const QString path = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    StdPicture picture;
    picture.load(path);
    const QFileInfo file(path);
    if (which == QLatin1String("frmRotation") || which == QLatin1String("frmPicCompen")) {
        PictureEditInput input;
        input.CurPicture = picture;
        // The rotation tests show the window keeps angles in hundredths of a degree (180.00 is
        // 18000), so 1250 here is 12.50, not a quarter turn. These start values are the same ones
        // the rotation test uses.
        input.rotation = {1250, false, false, 0xFFFFFF};
        input.compen = {100, 50, 10, 0, 0, 0, 0};
        if (which == QLatin1String("frmRotation")) {
            frmRotation dialog(input);
            return dialog.exec();
        }
        frmPicCompen dialog(input);
        return dialog.exec();
    }
    if (which == QLatin1String("frmMakeTrimming")) {
        TrimInput input;
        input.CurPicture = picture;
        input.CurPicInfo.FileName = file.fileName();
        input.OpenAlbFolder = file.absolutePath();
        // The trimming window needs the picture's name and folder as well as its pixels; both come
        // from the given path.
        input.TrimAlbOpenMode = QStringLiteral("Writable");
        TrimKept kept;
        frmMakeTrimming dialog(input, kept, nullptr);
        return dialog.exec();
    }
    // The reduction window is not given the loaded picture. It gets three listed names and the
    // picture's folder as the album folder, and it reads and keeps its choices in this store.
    SettingsStore store;
    ShrinkInput input;
    for (const char* name : {"IMG_0001.JPG", "IMG_0002.JPG", "IMG_0003.JPG"}) {
        orvi::PictureInfo rec;
        rec.FileName = QString::fromLatin1(name);
        input.SelPics << rec;
    }
    input.OpenAlbFolder = file.absolutePath();
    frmMakeShrinkPicture dialog(input, &store);
    return dialog.exec();
}
