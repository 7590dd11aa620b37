#pragma once
// The album the HTML page tests make pages of: two 1600x1200 pictures A.JPG and B.JPG with
// their thumbnails in folder X, an empty OUT folder for pages and a data folder.

#include "control/base/derivednames.h"
#include "control/base/pictureinfo.h"
#include "tests/support/testenv.h"

#include <QDir>

#include <memory>

namespace zv::test {

struct TwoPictureAlbum
{
    QString album = tempDir() + QStringLiteral("/X");
    QString out = tempDir() + QStringLiteral("/OUT");
    QString data = tempDir() + QStringLiteral("/data");
    std::unique_ptr<orvi::PictureTable> pics = std::make_unique<orvi::PictureTable>();

    TwoPictureAlbum()
    {
        QDir().mkpath(out);
        QDir().mkpath(data);
        for (int i = 0; i < 2; ++i) {
            const QString name = i == 0 ? QStringLiteral("A.JPG") : QStringLiteral("B.JPG");
            writeFile(album + QLatin1Char('/') + name, tinyJpeg(1600, 1200, i ? 0x808000 : 0x206080));
            writeFile(orvi::GetThumbnailBasePath(album, name) + QStringLiteral("j.jpg"), tinyJpeg(160, 120));
            (*pics)[size_t(i)].FileName = name;
            (*pics)[size_t(i)].PicWidth = 1600;
            (*pics)[size_t(i)].PicHeight = 1200;
        }
    }
};

} // namespace zv::test
