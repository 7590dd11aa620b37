// Builds an exhibition site from a folder of pictures and shows one of its pages in the
// program's browser window, for looking at it on a screen:
//   sitepreview <album folder> <site root> <page file name> [long]
// "long" gives the album a long title and comment and takes the first picture as the display
// pages' logo, to look at long texts and a tall logo in their places.
// Not a test; built beside the tests so that the screenshot tool can run it.

#include "app/dialogs/frmBrowser.h"
#include "app/web/exhibition/builder/exhibitionsitebuilder.h"
#include "platform/programfolder/programfolder.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QImageReader>

#include <cstdio>
#include <memory>

using namespace zv;
using namespace zv::exhibition;

int main(int argc, char** argv)
{
    frmBrowser::prepareApplication();
    QApplication app(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK JP"), 9));
    if (argc < 4) {
        std::fprintf(stderr, "usage: sitepreview ALBUM ROOT PAGE\n");
        return 2;
    }
    const QString albumFolder = QString::fromLocal8Bit(argv[1]);
    const QString root = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(root);

    orvi::AlbumInfo album;
    album.AlbTitle = QStringLiteral("カメラの旅");
    auto pics = std::make_unique<orvi::PictureTable>();
    const QStringList names = QDir(albumFolder).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    int n = 0;
    for (const QString& name : names) {
        QImageReader reader(albumFolder + QLatin1Char('/') + name);
        reader.setAutoTransform(false);
        const QSize size = reader.size();
        if (!size.isValid() || n >= orvi::kMaxPictures)
            continue;
        orvi::PictureInfo& pic = (*pics)[size_t(n++)];
        pic.FileName = name;
        pic.PicWidth = int16_t(size.width());
        pic.PicHeight = int16_t(size.height());
        pic.Title = QFileInfo(name).completeBaseName() + QStringLiteral(" の一枚");
        if (n % 2 == 0)
            pic.Comment = QStringLiteral("旅先で撮った一枚です。\r\n光の具合が気に入っています。");
    }
    album.PicN = int16_t(n);

    auto records = std::make_unique<PdsRecords>();
    PdsAlbum pdsAlbum;
    pdsAlbum.AlbumRecord = &album;
    pdsAlbum.AlbumPics = pics.get();
    SetDefaultPdsSettings(*records, pdsAlbum);
    records->PdsInfo.RootFolder = root;
    if (argc > 4 && QString::fromLocal8Bit(argv[4]) == QLatin1String("long") && n > 0) {
        album.AlbTitle = QStringLiteral("2026年 秋の京都・奈良 撮影旅行～紅葉と古都の風景～ 二日目と三日目の記録");
        records->PdsPages[0].TopComment = QStringLiteral(
            "十一月の三連休を使って京都と奈良を巡りました。紅葉の見頃に重なり、どこも大変な人出でしたが、"
            "早朝を中心に撮影しています。");
        records->PdsInfo.DispLogoPicNo = 1;
        records->PdsInfo.DispLogoFile = (*pics)[0].FileName;
    }
    if (n > 2) {
        records->PdsPictures[1].NoMat = 1;
        records->PdsPictures[2].FramePicNo = 1;
    }
    ExhibitionSiteBuilder builder(SiteContext{*records, album, *pics, albumFolder, albumFolder, programFolder(), {}});
    if (!builder.buildSite()) {
        std::fprintf(stderr, "the build failed\n");
        return 1;
    }
    std::printf("site bytes %d\n", records->PdsInfo.TotalSiteBytes);

    BrowserRequest request;
    request.BrowserURL = root + QLatin1Char('/') + QString::fromLocal8Bit(argv[3]);
    request.BrowserToolsShown = true;
    frmBrowser window(request);
    window.resize(1240, 980);
    window.show();
    return app.exec();
}
