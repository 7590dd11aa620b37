#include "control/album/controlalbumservices.h"

#include "control/album/controlopenservices.h"
#include "control/album/paralleljobs.h"
#include "control/album/stockinfomover.h"
#include "control/base/albuminfofiles.h"
#include "control/base/controlsetup.h"
#include "control/base/derivednames.h"
#include "control/base/filetime.h"
#include "control/base/pathhelpers.h"
#include "control/pictures/comparedates.h"
#include "control/pictures/correctedcopy.h"
#include "control/pictures/fileprobe.h"
#include "control/pictures/picturecheck.h"
#include "control/pictures/takedate.h"
#include "control/pictures/thumbnailmaker.h"
#include "control/stock/folderlists.h"
#include "control/stock/fsobject.h"
#include "control/stock/shellops.h"
#include "control/stock/stockinfofile.h"
#include "platform/fs/attributes.h"
#include "platform/fs/dirlookup.h"
#include "platform/fs/fileops.h"
#include "platform/fs/safewrite.h"
#include "platform/imaging/imagingcomponent.h"
#include "platform/text/datevalue.h"

#include <QFileInfo>

namespace orvi {

ControlAlbumServices::ControlAlbumServices() = default;

ControlAlbumServices::ControlAlbumServices(Hooks hooks) : m_hooks(std::move(hooks)) {}

void ControlAlbumServices::raiseErrOccur(const QString& msg)
{
    if (m_hooks.errOccur)
        m_hooks.errOccur(msg);
}

void ControlAlbumServices::setTimerEnabled(bool enabled)
{
    if (m_hooks.timerEnabled)
        m_hooks.timerEnabled(enabled);
}

void ControlAlbumServices::setProgress(int value)
{
    if (m_hooks.progress)
        m_hooks.progress->setProgressValue(value);
}

double ControlAlbumServices::fileTimeValue(const QString& path)
{
    return FileTime::modifiedDate(path).value_or(0);
}

std::optional<QList<FolderFile>> ControlAlbumServices::listFiles(const QString& folder)
{
    QList<zv::DirEntry> entries;
    if (!zv::dirList(childPath(folder, QStringLiteral("*")), zv::Attr::Normal, entries).ok())
        return std::nullopt;
    QList<FolderFile> out;
    out.reserve(entries.size());
    for (const zv::DirEntry& e : std::as_const(entries)) {
        if (e.attributes & (zv::Attr::Hidden | zv::Attr::Directory))
            continue;
        out << FolderFile{e.name, e.size, fileTimeValue(childPath(folder, e.name))};
    }
    return out;
}

std::optional<FolderFile> ControlAlbumServices::findFile(const QString& folder, const QString& name)
{
    const QString found = FindExisting(childPath(folder, name), kMaskFiles);
    if (found.isEmpty())
        return std::nullopt;
    const qint64 length = zv::fileLength(found);
    if (length < 0)
        return std::nullopt;
    return FolderFile{GetFileName(found), length, fileTimeValue(found)};
}

bool ControlAlbumServices::fileExists(const QString& path)
{
    // The look-up ignores case and hidden files; the later steps open the exact path.
    return !FindExisting(path, kMaskFiles).isEmpty() && QFileInfo(path).isFile();
}

bool ControlAlbumServices::renameFile(const QString& from, const QString& to)
{
    return zv::renameNoReplace(from, to).ok();
}

bool ControlAlbumServices::deleteFile(const QString& path)
{
    if (!zv::setFileAttributes(path, zv::Attr::Normal).ok())
        return false;
    return zv::removeFile(path).ok();
}

std::optional<qint64> ControlAlbumServices::treeSize(const QString& folder)
{
    bool limitReached = false;
    zv::FsResult result;
    const double size = GetFolderTreeSizeLimited(folder, 0, 0, limitReached, &result);
    if (!result.ok())
        return std::nullopt;
    return qint64(size);
}

bool ControlAlbumServices::deleteFolder(const QString& folder)
{
    // Nothing of that name is nothing to delete.
    if (SafeDir(folder, kMaskHiddenFolders).isEmpty())
        return true;
    return FolderOperation(kModeDelete, folder, QString(), QString());
}

bool ControlAlbumServices::deleteInfoFile(const QString& path)
{
    return FileOperation(kModeDelete, path, QString());
}

QString ControlAlbumServices::findTextInfoFile(const QString& folder)
{
    const QString name = StockInfoMover::textInfoFileName(folder);
    return name.isEmpty() ? QString() : childPath(folder, name);
}

std::optional<DriveIdentity> ControlAlbumServices::driveIdentity(const QString& path)
{
    const FileSystemObject fso;
    const zv::DriveResult drive = fso.GetDrive(fso.GetDriveName(path));
    if (!drive.ok())
        return std::nullopt;
    return DriveIdentity{int16_t(drive.info.type), drive.info.serialNumber, drive.info.volumeName};
}

bool ControlAlbumServices::isPicExtension(const ControlState& state, const QString& name)
{
    return orvi::isPicExtension(state, name);
}

QString ControlAlbumServices::fileType(const ControlState& state, const QString& name)
{
    return GetFileType(name, state.PicExt, state.B_AviExcuteEnable);
}

std::optional<QSize> ControlAlbumServices::pixelSize(ControlState& state, const QString& path)
{
    return GetPicturePixelSize(state, path);
}

bool ControlAlbumServices::isRightPicFile(ControlState& state, const QString& path)
{
    return IsRightPicFile(state, path, false);
}

std::optional<double> ControlAlbumServices::readTakeDate(const QString& path)
{
    double date = 0;
    if (!ReadTakeDate(path, date))
        return std::nullopt;
    return date;
}

std::optional<QSize> ControlAlbumServices::fileInfoSize(const QString& path)
{
    zv::ImagingComponent lead;
    if (!lead.fileInfo(path).ok())
        return std::nullopt;
    return QSize(lead.infoWidth(), lead.infoHeight());
}

QList<NewFileProbe> ControlAlbumServices::probeNewFiles(ControlState& state, const QStringList& paths)
{
    // Each file is looked at on a worker: on a slow medium the reads of the headers, not the
    // parsing, take the time. The checks touch nothing of the state but the movie switch.
    QList<NewFileProbe> probes(paths.size());
    const int16_t movies = state.B_AviExcuteEnable;
    ParallelJobs::run(
        int(paths.size()),
        [&](int i) {
            NewFileProbe& probe = probes[i];
            // One reading of the header answers both the picture check and the file
            // information; only a file it leaves in doubt is checked the long way.
            zv::ImagingComponent lead;
            const bool info = lead.fileInfo(paths[i]).ok();
            probe.rightPicture =
                (info && lead.infoWidth() != 0 && lead.infoHeight() != 0) || IsRightPicFile(paths[i], false, movies);
            if (probe.rightPicture) {
                probe.takeDate = readTakeDate(paths[i]);
                if (info)
                    probe.fileInfoSize = QSize(lead.infoWidth(), lead.infoHeight());
            }
            return true;
        },
        {}, m_threads);
    return probes;
}

int ControlAlbumServices::compareDates(double a, double b)
{
    return CompareDates(a, b);
}

QString ControlAlbumServices::thumbnailBasePath(const ControlState&, const QString& folder, const PictureInfo& rec)
{
    return GetThumbnailBasePath(folder, rec);
}

QString ControlAlbumServices::rotatedFilePath(const ControlState& state, const QString& folder, const PictureInfo& rec)
{
    return GetRotatedFilePath(folder, rec, state.B_AviExcuteEnable);
}

void ControlAlbumServices::makeCorrectedCopy(ControlState& state, int slot)
{
    MakeCorrectedCopy(state, slot);
}

QList<bool> ControlAlbumServices::makeThumbnails(ControlState& state, const QList<int>& picNos,
                                                 const std::function<void(int)>& progress)
{
    QList<bool> results(picNos.size(), false);
    int done = 0;
    auto report = [&](int finished) {
        if (progress)
            progress(finished);
    };
    // Movie captions are drawn with fonts, which stay on this thread. A picture's thumbnails
    // touch nothing but its own record and files, so pictures are made on all cores.
    QList<int> parallel;
    for (qsizetype j = 0; j < picNos.size(); ++j) {
        if (IsMoviePicture(state, state.Pictures[size_t(picNos[j])])) {
            results[j] = MakeThumbnail(state, picNos[j]);
            report(++done);
        } else {
            parallel << int(j);
        }
    }
    const QList<bool> made = ParallelJobs::run(
        int(parallel.size()), [&](int k) { return MakeThumbnail(state, picNos[parallel[k]]); },
        [&](int finished) { report(done + finished); }, m_threads);
    for (qsizetype k = 0; k < parallel.size(); ++k)
        results[parallel[k]] = made[k];
    return results;
}

bool ControlAlbumServices::saveAlbumInfo(ControlState& state, const QString& folder)
{
    const SaveResult result = SaveAlbumInfo(folder, state.Album, state.Pictures, false, infoFileOptions(state));
    if (!result.ok()) {
        // The user is told why (a full disk), not only that the save failed.
        const QString reason = zv::lastWriteFailure();
        state.ErrMsg = reason.isEmpty() || result.errMsg.isEmpty() ? result.errMsg
                                                                   : result.errMsg + QStringLiteral("\r\n") + reason;
    }
    return result.ok();
}

void ControlAlbumServices::saveStockInfo(ControlState& state)
{
    StockInfoFile::SaveStockInfo(state, state.StockRootFolder);
}

bool ControlAlbumServices::deleteStockEntry(ControlState& state, int16_t row)
{
    ControlOpenServices open;
    NullProgress progress;
    return StockInfoMover(state, open, progress).DeleteStockEntry(row);
}

} // namespace orvi
