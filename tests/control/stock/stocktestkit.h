#pragma once
// Fixtures of the stock tests: a control state with a fresh stock root under the test's
// own folder, rows made in code, and stock folders holding saved album information.

#include "control/base/albuminfofiles.h"
#include "control/base/controlsetup.h"
#include "control/base/controlstate.h"
#include "control/base/pathhelpers.h"
#include "control/stock/stockrows.h"
#include "platform/drives/fakedriveservice.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace orvi::test {

// Saves an album record with the given title and pictures into an information folder.
inline bool saveAlbum(const QString& infoFolder, const QString& title, const QStringList& pictures = {},
                      const QString& comment = QString())
{
    QDir().mkpath(infoFolder);
    AlbumInfo album;
    album.AlbTitle = title;
    album.AlbComment = comment;
    auto table = std::make_unique<PictureTable>();
    for (int i = 0; i < pictures.size(); ++i) {
        (*table)[i].FileName = pictures[i];
        (*table)[i].FileSize = 100 + i;
    }
    album.PicN = int16_t(pictures.size());
    return SaveAlbumInfo(infoFolder, album, *table, true).ok();
}

struct StockKit
{
    ControlState state;
    QString base; // the test's folder
    QString root; // the stock root

    StockKit()
    {
        base = zv::test::tempDir();
        QDir(base).mkpath(QStringLiteral("user"));
        setCurrentUserFolder(state, base + QStringLiteral("/user"));
        root = state.StockRootFolder;
        state.StockNMax = 3000;
        state.StockNo = -1;
        state.TotalStockSize = QVariant::fromValue<int32_t>(0);
        StockRows::sizeTable(state);
    }

    QString folder(const QString& rel) const
    {
        const QString path = base + QLatin1Char('/') + rel;
        QDir().mkpath(path);
        return path;
    }

    // Appends a row in use.
    int addRow(const QString& folderName, int folderNo, int16_t type = 2, int32_t serial = 0,
               const QString& label = QString(), double date = 0)
    {
        StockEntry e;
        e.FolderName = folderName;
        e.FolderNo = int16_t(folderNo);
        e.DriveType = type;
        e.SerialNumber = serial;
        e.VolumeName = label;
        e.DateCreated = date;
        return StockRows::appendRow(state, e);
    }

    QString stockFolder(int folderNo) const { return StockRows::stockFolderPath(root, folderNo); }

    // A stock-kept album on the fixed disk: a row for the folder base/rel and its stock
    // folder holding information titled `title` that lists `pictures`.
    int stockAlbum(const QString& rel, int folderNo, const QString& title,
                   const QStringList& pictures = {QStringLiteral("a.jpg")})
    {
        const int row = addRow(folder(rel), folderNo);
        EXPECT_TRUE(saveAlbum(stockFolder(folderNo), title, pictures));
        return row;
    }

    // The rows in use by their folders' last names, with ":" and the stock folder number
    // when `withFolderNo`.
    QStringList rowNames(bool withFolderNo = false) const
    {
        QStringList names;
        for (int i = 0; i < state.StockN; ++i) {
            const StockEntry& e = state.StockTable[i];
            names << OnlyFolderName2(e.FolderName) +
                         (withFolderNo ? QLatin1Char(':') + QString::number(e.FolderNo) : QString());
        }
        return names;
    }

    bool tableSaved() const { return QFileInfo::exists(root + QStringLiteral("/StockInfo.afi")); }
};

// The fixture of the mover tests: fake drives, a kit and the mover under test on its state.
template <class Mover> struct MoverTest : ::testing::Test
{
    zv::ScopedFakeDrives drives;
    StockKit kit;
    Mover mover{kit.state};
};

// Reads an information folder's album record; PicN -1 when nothing could be read.
inline AlbumInfo readAlbum(const QString& infoFolder, PictureTable* pictures = nullptr)
{
    AlbumInfo album;
    auto table = std::make_unique<PictureTable>();
    bool old = false;
    if (OpenAlbumInfo(infoFolder, album, *table, old) <= 0)
        album.PicN = -1;
    if (pictures)
        *pictures = *table;
    return album;
}

inline bool exists(const QString& path)
{
    return QFileInfo::exists(path);
}

} // namespace orvi::test
