#include "control/album/controlalbumservices.h"

#include "control/album/controlopenservices.h"
#include "control/album/paralleljobs.h"
#include "control/album/previewcheckrecord.h"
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
#include "platform/fs/regularfile.h"
#include "platform/imaging/imagefile.h"
#include "platform/imaging/imagingcomponent.h"
#include "platform/text/datevalue.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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

std::optional<QList<FolderFile>> ControlAlbumServices::listFiles(const QString& folder, bool times)
{
    QList<zv::DirEntry> entries;
    if (!zv::dirList(childPath(folder, QStringLiteral("*")), zv::Attr::Normal, entries).ok())
        return std::nullopt;
    QList<FolderFile> out;
    out.reserve(entries.size());
    for (const zv::DirEntry& e : std::as_const(entries)) {
        if (e.attributes & (zv::Attr::Hidden | zv::Attr::Directory))
            continue;
        // The time comes with the listing: no second look at each file.
        const double modified = times && e.modifiedMSecs ? FileTime::dateValueOfMSecs(*e.modifiedMSecs) : 0.0;
        out << FolderFile{e.name, e.size, modified};
    }
    return out;
}

bool ControlAlbumServices::fileExists(const QString& path)
{
    // The look-up ignores case and hidden files; the later steps open the exact path.
    return !FindExisting(path, kMaskFiles).isEmpty() && QFileInfo(path).isFile();
}

namespace {

// Derived files no larger than this (every thumbnail) are read whole with one read.
constexpr qint64 kWholeDerivedBytes = 256 * 1024;

// Whether the derived file is a regular file whose picture header can be read. A thumbnail is
// opened and read with the fewest system calls (never blocking on a special file); a larger
// file is looked at through the imaging reader, which reads only its header.
bool derivedFileIntact(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st = {};
    const bool small = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kWholeDerivedBytes;
    QByteArray bytes;
    if (small) {
        bytes.resize(qsizetype(st.st_size));
        qsizetype got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += n;
        }
        bytes.truncate(got);
    }
    const bool regular = S_ISREG(st.st_mode);
    ::close(fd);
    if (!regular)
        return false;
    return (small ? zv::readImageInfoData(bytes) : zv::readImageInfo(path)).ok();
}

} // namespace

QList<bool> ControlAlbumServices::derivedFilesIntact(const QStringList& paths)
{
    // Hundreds of small reads: on all cores they take a few milliseconds.
    return ParallelJobs::runReads(
        int(paths.size()),
        [&](int i) {
            // A movie's corrected copy is a movie, whose header the imaging reader does not know.
            if (paths[i].endsWith(QStringLiteral(".avi"), Qt::CaseInsensitive))
                return true;
            return derivedFileIntact(paths[i]);
        },
        m_threads);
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

namespace {

// A picture file larger than this is read in parts as before rather than held whole: eight
// workers hold at most this much each beside the decode budget.
constexpr qint64 kMostHeldPictureBytes = 32LL * 1024 * 1024;

// A picture file read in two steps on one opening: its first bytes, where a camera picture's
// header, shooting date and preview lie, then (where they do not serve) the rest. The buffer is
// of the file's own size: one of the largest size would be mapped afresh for every picture and
// each of its pages faulted in by the read, which costs the open more than the reading itself.
class PictureRead
{
public:
    // A regular file no larger than kMostHeldPictureBytes.
    explicit PictureRead(const QString& path) : m_file(path)
    {
        m_ok = zv::openRegularFile(m_file) && m_file.size() <= kMostHeldPictureBytes;
        if (m_ok)
            m_bytes.reserve(qsizetype(m_file.size()));
    }
    // Its first `count` bytes (all of a shorter file); nothing when it cannot be read.
    std::optional<QByteArray> start(qint64 count)
    {
        if (!m_ok || !readTo(std::min(count, m_file.size())))
            return std::nullopt;
        return m_bytes;
    }
    bool holdsAll() const { return m_ok && m_bytes.size() >= m_file.size(); }
    // The whole file; a file that grew meanwhile is read on to its end.
    std::optional<QByteArray> whole()
    {
        if (!m_ok || !readTo(m_file.size()))
            return std::nullopt;
        if (!m_file.atEnd())
            m_bytes += m_file.read(kMostHeldPictureBytes + 1 - m_bytes.size());
        if (m_file.error() != QFileDevice::NoError || m_bytes.size() > kMostHeldPictureBytes)
            return std::nullopt;
        return m_bytes;
    }

private:
    bool readTo(qint64 count)
    {
        qint64 got = m_bytes.size();
        if (got >= count)
            return true;
        m_bytes.resize(qsizetype(count));
        while (got < count) {
            const qint64 n = m_file.read(m_bytes.data() + got, count - got);
            if (n <= 0)
                break;
            got += n;
        }
        m_bytes.truncate(qsizetype(got));
        return m_file.error() == QFileDevice::NoError;
    }

    QFile m_file;
    QByteArray m_bytes;
    bool m_ok = false;
};

// A new picture whose preview lies in its first bytes: its probe and thumbnails from them
// alone, the rest of the file unread (its data is checked after the open). False where the
// head does not serve.
bool probeFromHead(const ControlState& settings, PictureInfo& rec, const QByteArray& head, NewFileProbe& probe)
{
    zv::ImagingComponent lead;
    if (!lead.fileInfoData(head).ok() || lead.infoWidth() == 0 || lead.infoHeight() == 0 ||
        !MakeNewPictureThumbnailFromHead(settings, rec, head))
        return false;
    probe.rightPicture = true;
    double date = 0;
    if (ReadTakeDateData(head, date))
        probe.takeDate = date;
    probe.fileInfoSize = QSize(lead.infoWidth(), lead.infoHeight());
    probe.thumbnail =
        ProbeThumbnail{QSize(rec.PicWidth, rec.PicHeight), rec.ThumbL, rec.ThumbT, rec.ThumbW, rec.ThumbH};
    return true;
}

} // namespace

QList<NewFileProbe> ControlAlbumServices::probeNewFiles(ControlState& state, const QStringList& paths,
                                                        const QList<bool>& thumbnailsWanted,
                                                        const std::function<void(int)>& progress)
{
    // Each file is looked at on a worker: on a slow medium the reads, not the parsing, take
    // the time. A file is read once, whole, and its header, shooting date and (where asked)
    // thumbnails all come from those bytes. The checks touch nothing of the state but read
    // its settings.
    QList<NewFileProbe> probes(paths.size());
    const ControlState& settings = state;
    const int16_t movies = state.B_AviExcuteEnable;
    ParallelJobs::run(
        int(paths.size()),
        [&](int i) {
            NewFileProbe& probe = probes[i];
            PictureInfo rec;
            rec.FileName = GetFileName(paths[i]);
            // A movie is never decoded here; its file may be large.
            std::optional<PictureRead> read;
            if (!IsMoviePicture(settings, rec))
                read.emplace(paths[i]);
            // A camera picture's preview serves its thumbnails from its first bytes.
            const bool thumbnails = i < thumbnailsWanted.size() && thumbnailsWanted[i];
            if (read && thumbnails) {
                const std::optional<QByteArray> head = read->start(zv::ImagingComponent::kPreviewHeadBytes);
                if (head && !read->holdsAll() && probeFromHead(settings, rec, *head, probe))
                    return true;
            }
            const std::optional<QByteArray> bytes = read ? read->whole() : std::nullopt;
            // One reading of the header answers both the picture check and the file
            // information; only a file it leaves in doubt is checked the long way.
            zv::ImagingComponent lead;
            const bool info = (bytes ? lead.fileInfoData(*bytes) : lead.fileInfo(paths[i])).ok();
            probe.rightPicture =
                (info && lead.infoWidth() != 0 && lead.infoHeight() != 0) || IsRightPicFile(paths[i], false, movies);
            if (!probe.rightPicture)
                return true;
            if (bytes) {
                double date = 0;
                if (ReadTakeDateData(*bytes, date))
                    probe.takeDate = date;
            } else {
                probe.takeDate = readTakeDate(paths[i]);
            }
            if (info)
                probe.fileInfoSize = QSize(lead.infoWidth(), lead.infoHeight());
            if (bytes && thumbnails && MakeNewPictureThumbnail(settings, rec, *bytes))
                probe.thumbnail =
                    ProbeThumbnail{QSize(rec.PicWidth, rec.PicHeight), rec.ThumbL, rec.ThumbT, rec.ThumbW, rec.ThumbH};
            return true;
        },
        thumbnailsWanted.contains(true) ? progress : std::function<void(int)>(), m_threads);
    return probes;
}

int ControlAlbumServices::countRightPicFiles(ControlState& state, const QStringList& paths)
{
    const int16_t movies = state.B_AviExcuteEnable;
    return int(ParallelJobs::runReads(
                   int(paths.size()), [&](int i) { return IsRightPicFile(paths[i], false, movies); }, m_threads)
                   .count(true));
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
    // The pictures whose thumbnails came from previews are recorded for their check before the
    // records naming those thumbnails are saved: a kill after the save leaves them to the next
    // open. A record that cannot be written leaves the checks to this run alone.
    if (const QStringList previewed = state.PreviewsUsed->names(); !previewed.isEmpty()) {
        PreviewCheckRecord record = PreviewCheckRecord::of(state);
        QList<CheckedFile> files;
        for (const QString& name : previewed)
            files.append(record.identify(name));
        QString why;
        if (!record.add(files, &why))
            qWarning("The pictures to check could not be recorded in %s: %s", qUtf8Printable(record.path()),
                     qUtf8Printable(why));
    }
    const SaveResult result = SaveAlbumInfo(folder, state.Album, state.Pictures, false, infoFileOptions(state));
    if (!result.ok()) {
        // The user is told why (a full disk), not only that the save failed.
        const QString& reason = result.reason;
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
