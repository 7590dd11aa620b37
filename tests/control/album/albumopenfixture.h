#pragma once
// The fixture of the tests of opening an album: a control with a stock root of its own,
// fake drives, scripted prompts, the real open services with the synchronisation recorded
// instead of run, and helpers that make album folders and stock rows with information.

#include "control/album/ORVI.h"
#include "control/album/controlopenservices.h"
#include "control/base/albuminfofiles.h"
#include "control/stock/shellops.h"
#include "control/stock/stockrows.h"
#include "platform/drives/fakedriveservice.h"
#include "platform/fs/attributes.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>

#include <memory>

namespace orvi::opentest {

using zv::DriveType;

// The real services, with the synchronisation recorded instead of run.
class RecordingServices : public ControlOpenServices
{
public:
    bool syncAlbumWithFolder(ControlState& state, const QString& mode) override
    {
        syncedModes.append(mode);
        syncedFolders.append(state.AlbInfoFolder);
        return syncResult;
    }
    double treeSize(const QString& folder) override
    {
        return fixedTreeSize >= 0 ? fixedTreeSize : ControlOpenServices::treeSize(folder);
    }
    // The tests run with every right; a CD-ROM or a write-protected card is named here.
    bool isFolderWritable(const QString& folder) override
    {
        return !unwritable.contains(folder) && ControlOpenServices::isFolderWritable(folder);
    }
    // A move that reports success without moving anything (a full or failing medium).
    bool folderOperation(ControlState& state, int mode, const QString& folder, const QString& target) override
    {
        return (movesReportOnly && mode == kModeMove) ||
               ControlOpenServices::folderOperation(state, mode, folder, target);
    }
    bool fileOperation(int mode, const QString& source, const QString& target) override
    {
        return (movesReportOnly && mode == kModeMove) || ControlOpenServices::fileOperation(mode, source, target);
    }
    QStringList unwritable;
    QStringList syncedModes;
    QStringList syncedFolders;
    bool syncResult = true;
    double fixedTreeSize = -1; // every folder tree measures this much when set
    bool movesReportOnly = false;
};

class AlbumOpenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        base = zv::test::tempDir();
        QDir().mkpath(base + QStringLiteral("/data"));
        control.setOpenServices(&services);
        control.SetCurrentUserFolder(base + QStringLiteral("/data"));
        control.setStockNMax(3000);
        control.ReOpenStockInfo();
        QObject::connect(&control, &ORVI::ErrOccur, [this](const QString& msg) { events.append(msg); });
    }

    // A folder with pictures (tiny JPEGs) and, when wanted, album information of its own.
    QString makeAlbum(const QString& path, int pictures, const QString& title = QString(), bool readOnly = false)
    {
        QDir().mkpath(path);
        for (int i = 0; i < pictures; ++i)
            zv::test::writeFile(path + QStringLiteral("/IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0')),
                                zv::test::tinyJpeg(8, 6));
        if (!title.isNull())
            writeInfo(path, title, readOnly, pictures);
        return path;
    }

    void writeInfo(const QString& infoFolder, const QString& title, bool readOnly, int pictures)
    {
        AlbumInfo album;
        album.AlbTitle = title;
        album.ReadOnlyAlb = readOnly;
        album.IndexPicNo = -1;
        album.PicN = int16_t(pictures);
        auto table = std::make_unique<PictureTable>();
        for (int i = 0; i < pictures; ++i) {
            (*table)[i].FileName = QStringLiteral("IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
            (*table)[i].FileType = QStringLiteral("jpg");
        }
        ASSERT_TRUE(SaveAlbumInfo(infoFolder, album, *table, true).ok());
    }

    // A stock row for the album whose stock folder holds information of its own.
    int addStockRow(const QString& albumFolder, const QString& title, int pictures, DriveType type, int32_t serial,
                    const QString& label)
    {
        ControlState& s = control.state();
        StockEntry row;
        row.FolderName = albumFolder;
        row.DriveType = int16_t(type);
        row.SerialNumber = serial;
        row.VolumeName = label;
        row.DateCreated = -1;
        row.FolderNo = int16_t(StockRows::freeFolderNo(s));
        const int index = StockRows::appendRow(s, row);
        const QString stock = StockRows::stockFolderOfRow(s, index);
        QDir().mkpath(stock);
        writeInfo(stock, title, false, pictures);
        return index;
    }

    void open(const QString& folder, bool silent = false, bool temp = false, bool readOnly = false,
              bool nonStock = false)
    {
        control.AlbumOpen(folder, true, false, silent, temp, readOnly, nonStock);
    }

    bool hidden(const QString& path) const
    {
        const int a = zv::fileAttributes(path);
        return a >= 0 && (a & zv::Attr::Hidden);
    }

    zv::ScopedFakeDrives drives;
    RecordingServices services;
    ORVI control;
    QString base;
    QStringList events;
};

} // namespace orvi::opentest
