#pragma once
// The albums of the journal's tests: a picture's record (a title, its comment, 100 bytes), an
// album's information written with such records, and the names and titles an album holds.

#include "app/foundation/albumfiles.h"
#include "control/base/albuminfofiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>

#include <memory>

namespace zv::journaltest {

inline orvi::PictureInfo record(const QString& name, const QString& title)
{
    orvi::PictureInfo p;
    p.FileName = name;
    p.FileType = QStringLiteral("jpg");
    p.Title = title;
    p.Comment = title + QStringLiteral("の説明");
    p.TakeDate = 38000.5;
    p.FileSize = 100;
    return p;
}

inline void writeAlbum(const QString& folder, const QList<orvi::PictureInfo>& records)
{
    QDir().mkpath(folder);
    orvi::AlbumInfo album;
    auto table = std::make_unique<orvi::PictureTable>();
    for (int i = 0; i < records.size(); ++i)
        (*table)[size_t(i)] = records[i];
    album.PicN = int16_t(records.size());
    album.IndexPicNo = 0;
    ASSERT_TRUE(SaveAlbumInfo(folder, album, *table));
}

// "<file name>:<title>" of each record.
inline QStringList namesIn(const QString& folder)
{
    orvi::AlbumInfo album;
    auto table = std::make_unique<orvi::PictureTable>();
    bool old = false;
    orvi::OpenAlbumInfo(folder, album, *table, old);
    QStringList names;
    for (int i = 0; i < album.PicN; ++i)
        names.append((*table)[size_t(i)].FileName + QLatin1Char(':') + (*table)[size_t(i)].Title);
    return names;
}

} // namespace zv::journaltest
