#pragma once
// A small album and its exhibition records for the builder's tests: pictures of one colour
// each written as JPEG into an album folder, the records at their defaults, the site root
// made, and the program folder either the source tree's data/ or a copy of it a test may
// change.

#include "app/web/exhibition/builder/exhibitionsitebuilder.h"
#include "app/web/exhibition/records/pdsrecords.h"
#include "platform/programfolder/programfolder.h"
#include "platform/text/cp932.h"
#include "tests/support/testenv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>

#include <memory>

namespace zv::exhibition::test {

struct SiteFixture
{
    orvi::AlbumInfo album;
    orvi::PictureTable pics{};
    std::unique_ptr<PdsRecords> records = std::make_unique<PdsRecords>();
    QString albumFolder;
    QString infoFolder;
    QString root;
    QString dataFolder = programFolder();

    // Pictures of the given colours, each width x height.
    explicit SiteFixture(const QList<QRgb>& colours, int width = 3000, int height = 2000)
    {
        const QString base = zv::test::tempDir();
        albumFolder = base + QStringLiteral("/album");
        infoFolder = base + QStringLiteral("/info");
        root = base + QStringLiteral("/site");
        QDir().mkpath(albumFolder);
        QDir().mkpath(infoFolder);
        QDir().mkpath(root);
        for (int k = 0; k < colours.size(); ++k) {
            QImage image(width, height, QImage::Format_RGB32);
            image.fill(colours[k]);
            const QString name = QStringLiteral("pic%1.jpg").arg(k + 1);
            image.save(albumFolder + QLatin1Char('/') + name, "JPEG", 95);
            pics[size_t(k)].FileName = name;
            pics[size_t(k)].PicWidth = int16_t(width);
            pics[size_t(k)].PicHeight = int16_t(height);
        }
        album.PicN = int16_t(colours.size());
        PdsAlbum pdsAlbum;
        pdsAlbum.AlbumRecord = &album;
        pdsAlbum.AlbumPics = &pics;
        SetDefaultPdsSettings(*records, pdsAlbum);
        records->PdsInfo.RootFolder = root;
    }

    // A copy of the program folder that the test may change.
    QString ownDataFolder()
    {
        const QString copy = zv::test::tempDir() + QStringLiteral("/data");
        QDir().mkpath(copy);
        for (const QString& name : QDir(programFolder()).entryList({QStringLiteral("pds_*")}, QDir::Files))
            QFile::copy(programFolder() + QLatin1Char('/') + name, copy + QLatin1Char('/') + name);
        dataFolder = copy;
        return copy;
    }

    SiteContext context() { return SiteContext{*records, album, pics, albumFolder, infoFolder, dataFolder, {}}; }

    bool build()
    {
        ExhibitionSiteBuilder builder(context());
        return builder.buildSite();
    }

    QStringList rootFiles() const { return QDir(root).entryList(QDir::Files, QDir::Name); }
    QStringList filesIn(const QString& folder) const
    {
        return QDir(root + QLatin1Char('/') + folder).entryList(QDir::Files, QDir::Name);
    }
    QString page(const QString& name) const;
};

inline QString SiteFixture::page(const QString& name) const
{
    QFile file(root + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return fromCp932(file.readAll());
}

} // namespace zv::exhibition::test
