#pragma once
// The camera pictures of the album benchmarks with the Exif preview every camera writes: each
// generated 4000 x 3000 picture with a 160 x 120 preview of itself in its Exif segment. Header
// only; a benchmark that includes it links imaging_test_fixtures (the Exif writer).

#include "bench/common/benchsupport.h"
#include "tests/platform/imaging/imagefixtures.h"

namespace zvbench {

// The camera pictures without previews, shared with the open benchmark.
inline QString plainAlbumFolder(int count)
{
    return generatedAlbumFolder(QStringLiteral("zv-bench-album"), count);
}

// Where the preview-carrying pictures are kept: ZV_BENCH_PREVIEW_ALBUM, else
// "zv-bench-preview-album" in the temporary folder.
inline QString previewAlbumFolder(int count)
{
    return generatedAlbumFolder(QStringLiteral("zv-bench-preview-album"), count, "ZV_BENCH_PREVIEW_ALBUM");
}

// Makes the folder hold `count` camera pictures, each with a preview of itself in its Exif
// segment, as a camera writes; pictures already there are kept.
inline bool ensurePreviewPictures(const QString& folder, int count)
{
    const QString plain = plainAlbumFolder(count);
    if (!ensureCameraPictures(plain, count))
        return false;
    QDir().mkpath(folder);
    return onAllCores(count, [&](int i) {
        const QString name = cameraPictureName(i);
        const QString path = folder + QLatin1Char('/') + name;
        if (QFile::exists(path))
            return true;
        const QByteArray picture = readAll(plain + QLatin1Char('/') + name);
        const zv::ImageLoad eighth = zv::jpeg::decode(picture, QSize(320, 240));
        const std::optional<QByteArray> preview =
            eighth.ok()
                ? zv::jpeg::encode(eighth.image.scaled(160, 120, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), 85)
                : std::nullopt;
        return preview &&
               writeSmall(path + QStringLiteral(".part"), zv::test::jpegWithExifThumbnail(picture, *preview)) &&
               QFile::rename(path + QStringLiteral(".part"), path);
    });
}

} // namespace zvbench
