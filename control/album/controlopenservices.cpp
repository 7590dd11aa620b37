/*
 * Implements the open's service interface by forwarding each call to the control's stock,
 * information-file, picture-check and shell modules, handing them the ControlState fields they
 * need. Most members are one-line forwards. getFolderDriveInfo copies the drive identity into the
 * state only after a successful read. saveAlbumInfo copies the writer's error text into ErrMsg.
 * countRightPicFiles replaces the base class's sequential loop with parallel reads. The closing
 * synchronisation goes through the AlbumServices pointer given at construction, which this class
 * does not own.
 */
#include "control/album/controlopenservices.h"

#include "control/album/albumsync.h"
#include "control/album/paralleljobs.h"
#include "control/base/albuminfofiles.h"
#include "control/base/controlsetup.h"
#include "control/base/pathhelpers.h"
#include "control/pictures/picturecheck.h"
#include "control/stock/folderlists.h"
#include "control/stock/shellops.h"
#include "control/stock/stockcompare.h"
#include "control/stock/stockidentity.h"
#include "control/stock/stockinfofile.h"
#include "control/stock/stockmigration.h"
#include "control/stock/stockrows.h"

namespace orvi {

// The pointer is stored as given; a null pointer is kept and only makes syncAlbumWithFolder return
// false.
ControlOpenServices::ControlOpenServices(AlbumServices* albumServices) : m_albumServices(albumServices) {}

int16_t ControlOpenServices::findStockEntry(ControlState& state, const QString& folder)
{
    return int16_t(StockIdentity::FindStockEntry(state, folder, -1));
}

int16_t ControlOpenServices::migrateOldStockEntry(ControlState& state, const QString& folder)
{
    return int16_t(StockMigration::MigrateOldStockEntry(state, folder));
}

std::optional<int16_t> ControlOpenServices::getFolderDriveInfo(ControlState& state, const QString& folder)
{
    // The identity is read once. When id.ok is false nothing in the state is touched, so
    // AlbFolderDate, SerialNumber, VolumeName and DrvDirect keep their earlier values.
    const StockIdentity::FolderIdentity id = StockIdentity::GetFolderDriveInfo(folder, state.MyDocumentFolder);
    if (!id.ok)
        return std::nullopt;
    // These four fields are written only on success, so a caller that receives a drive type can
    // rely on them describing this folder.
    state.AlbFolderDate = id.dateCreated;
    state.SerialNumber = id.serialNumber;
    state.VolumeName = id.volumeName;
    state.DrvDirect = id.drvDirect;
    return id.driveType;
}

bool ControlOpenServices::isFolderWritable(const QString& folder)
{
    return IsFolderWritable(folder);
}

qint64 ControlOpenServices::getDiskFreeBytes(const QString& folder)
{
    return StockIdentity::GetDiskFreeBytes(folder);
}

void ControlOpenServices::saveStockInfo(ControlState& state)
{
    // The save always targets the state's StockRootFolder, so that folder must be set before this
    // is called.
    StockInfoFile::SaveStockInfo(state, state.StockRootFolder);
}

int ControlOpenServices::freeStockFolderNo(ControlState& state, int ignoreRow)
{
    return StockRows::claimFreeFolderNo(state, ignoreRow);
}

int16_t ControlOpenServices::openAlbumInfo(ControlState& state, const QString& folder, AlbumInfo& album,
                                           PictureTable& pictures)
{
    // OldAlbum is passed into the reader so it can be set there, and the file options are rebuilt
    // from the state on every call.
    return OpenAlbumInfo(folder, album, pictures, state.OldAlbum, infoFileOptions(state));
}

bool ControlOpenServices::saveAlbumInfo(ControlState& state, const QString& folder, AlbumInfo& album,
                                        PictureTable& pictures, bool force)
{
    const SaveResult result = SaveAlbumInfo(folder, album, pictures, force, infoFileOptions(state));
    // ErrMsg is written only on failure; a successful save leaves any older message in place.
    if (!result.ok())
        state.ErrMsg = result.errMsg;
    return result.ok();
}

bool ControlOpenServices::stockMatchesAlbum(ControlState& state, const QString& albumFolder, int16_t row)
{
    return StockCompare::StockMatchesAlbum(state, albumFolder, row);
}

int16_t ControlOpenServices::compareAlbumWithStock(ControlState& state, const QString& albumFolder, int16_t row)
{
    return StockCompare::CompareAlbumWithStock(state, albumFolder, row);
}

bool ControlOpenServices::isRightPicFile(ControlState& state, const QString& path)
{
    return IsRightPicFile(state, path, false);
}

int ControlOpenServices::countRightPicFiles(ControlState& state, const QStringList& paths)
{
    // Every open reads each picture's header; on a slow medium the reads take the time, so
    // they are made on worker threads. Only the movie switch of the state is read.
    const int16_t movies = state.B_AviExcuteEnable;
    // Job i checks paths[i] alone; the count below does not depend on the order in which the jobs
    // finish.
    const QList<bool> right =
        ParallelJobs::runReads(int(paths.size()), [&](int i) { return IsRightPicFile(paths[i], false, movies); });
    // For example, 5 paths of which 3 pass the header check give 3.
    return int(right.count(true));
}

std::optional<QSize> ControlOpenServices::pixelSize(ControlState& state, const QString& path)
{
    return GetPicturePixelSize(state, path);
}

double ControlOpenServices::treeSize(const QString& folder)
{
    bool limitReached = false;
    // The limit flag is filled by the call and then dropped; callers get only the size.
    return GetFolderTreeSizeLimited(folder, 0, 0, limitReached);
}

bool ControlOpenServices::folderOperation(ControlState& state, int mode, const QString& folder, const QString& target)
{
    // Every folder operation also receives the stock root folder from the state.
    return FolderOperation(mode, folder, target, state.StockRootFolder);
}

bool ControlOpenServices::fileOperation(int mode, const QString& source, const QString& target)
{
    return FileOperation(mode, source, target);
}

bool ControlOpenServices::syncAlbumWithFolder(ControlState& state, const QString& mode)
{
    // Without the services given at construction, the open fails here without calling the
    // synchronisation.
    if (!m_albumServices)
        return false;
    return AlbumSync::SyncAlbumWithFolder(state, *m_albumServices, mode);
}

} // namespace orvi
