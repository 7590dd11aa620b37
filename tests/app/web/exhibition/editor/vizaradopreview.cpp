// Opens the exhibition site editor on a folder of pictures and shows one of its views, for
// looking at it on a screen:
//   vizaradopreview <album folder> <work folder> settings|frames|viewer|comments|testpage|chooser|logo|typed
// "settings" shows the settings tab, "frames" and "comments" the tables, "viewer" the framed test picture of picture 1,
// "testpage" the test display page of picture 1 in the program's browser window, "chooser"
// the frame chooser on picture 1's frame, "logo" the thumbnail pages' logo maker and
// "typed" the settings tab with a copyright typed that the settings file cannot hold.
// Not a test; built beside the tests so that the screenshot tool can run it.

#include "app/dialogs/frmBrowser.h"
#include "app/web/exhibition/builder/editorsitebuilder.h"
#include "app/web/exhibition/editor/frmVIZarado.h"
#include "platform/grid/flexgrid.h"
#include "platform/programfolder/programfolder.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QImageReader>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>

#include <cstdio>

using namespace zv;

int main(int argc, char** argv)
{
    frmBrowser::prepareApplication();
    QApplication app(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK JP"), 9));
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: vizaradopreview ALBUM WORK settings|frames|viewer|comments|testpage|chooser|logo|typed\n");
        return 2;
    }
    const QString albumFolder = QString::fromLocal8Bit(argv[1]);
    const QString view = QString::fromLocal8Bit(argv[3]);
    ToolRecords records;
    ToolShared shared;
    VIZaradoSession session;
    exhibition::EditorSiteBuilder builder;
    VIZaradoInput input;
    int n = 0;
    for (const QString& name : QDir(albumFolder).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name)) {
        QImageReader reader(albumFolder + QLatin1Char('/') + name);
        reader.setAutoTransform(false);
        const QSize size = reader.size();
        if (!size.isValid() || n >= orvi::kMaxPictures)
            continue;
        orvi::PictureInfo& pic = records.AlbumPics[size_t(n++)];
        pic.FileName = name;
        pic.FileType = QStringLiteral("jpg");
        pic.PicWidth = int16_t(size.width());
        pic.PicHeight = int16_t(size.height());
        pic.Title = QFileInfo(name).completeBaseName();
    }
    records.AlbumRecord.PicN = int16_t(n);
    input.records = &records;
    input.shared = &shared;
    input.session = &session;
    input.OpenAlbFolder = albumFolder;
    input.AlbumInfoFolder = albumFolder + QStringLiteral("/info");
    input.AlbSFolder = albumFolder + QStringLiteral("/sFolder");
    input.WorkFolderPath = QString::fromLocal8Bit(argv[2]);
    input.PdsBaseFolder = input.WorkFolderPath;
    input.AlbumOpenMode = QStringLiteral("Writable");
    input.ProgramFolder = programFolder();
    QDir().mkpath(input.AlbSFolder);
    QDir().mkpath(input.WorkFolderPath);

    frmVIZarado editor(input, builder);
    const int tab = view == QLatin1String("settings") || view == QLatin1String("typed")  ? 0
                    : view == QLatin1String("frames") || view == QLatin1String("viewer") ? 2
                                                                                         : 3;
    QTimer::singleShot(500, [&] {
        editor.findChild<QTabWidget*>(QStringLiteral("SSTab1"))->setCurrentIndex(tab);
        if (view == QLatin1String("chooser"))
            editor.ChooseFrame(0, 0);
        if (view == QLatin1String("logo"))
            editor.Command4_Click(0);
        if (view == QLatin1String("typed")) {
            // A copyright the settings file cannot hold, typed as a user would: refused.
            auto* copyright = editor.findChild<QLineEdit*>(QStringLiteral("Text5"));
            copyright->setFocus();
            copyright->setText(QStringLiteral("(c) Café Müller"));
        }
        if (view != QLatin1String("viewer") && view != QLatin1String("testpage"))
            return;
        auto* g = editor.findChild<FlexGrid*>(QString::fromLatin1(tab == 2 ? "MSFlexGrid2" : "MSFlexGrid3"));
        const int x = g->colPos(1) + g->colWidth(1) / 2, y = g->rowPos(1) + g->rowHeight(1) / 2;
        g->pressAt(x, y);
        g->releaseAt(x, y);
    });
    editor.exec();
    return 0;
}
