#pragma once
// AlbumServices: what synchronising, closing and saving an album need from the rest of the
// control and from the platform (file look-ups, picture files, derived files, the information
// and stock writers, the drive's identity, the control's event, timer and progress bar).
// The control implements it over the real code (ControlAlbumServices); tests put their own in
// its place. Every member is called on the UI thread; makeThumbnails may use worker threads
// inside but returns only when all its jobs are done.

#include "control/album/syncrules.h"
#include "control/base/controlstate.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

namespace orvi {

// The identity of the drive that holds a path, as the file-system object reports it now.
struct DriveIdentity
{
    int16_t type = 0; // drive type code, 2 = fixed disk
    int32_t serialNumber = 0;
    QString volumeName;
};

// The thumbnails of a new picture made while its file was read for the probe: what
// MakeThumbnail gives its new record.
struct ProbeThumbnail
{
    QSize pixelSize; // PicWidth and PicHeight
    int16_t ThumbL = 0;
    int16_t ThumbT = 0;
    int16_t ThumbW = 0;
    int16_t ThumbH = 0;
};

// What the synchronisation needs to know of a picture file that no record names.
struct NewFileProbe
{
    bool rightPicture = false;         // IsRightPicFile (PicXCheck off) accepts it
    std::optional<double> takeDate;    // the Exif shooting date, when it has one
    std::optional<QSize> fileInfoSize; // the imaging component's file information
    // Both thumbnail files made, when they were asked for and could be made this way.
    std::optional<ProbeThumbnail> thumbnail;
};

class AlbumServices
{
public:
    virtual ~AlbumServices() = default;

    // The control: its ErrOccur event, Timer1 and ProgressBar1 (0..100).
    virtual void raiseErrOccur(const QString& msg) = 0;
    virtual void setTimerEnabled(bool enabled) = 0;
    virtual void setProgress(int value) = 0;

    // Plain files (neither hidden nor folders) of a folder, sorted by name ignoring case;
    // nothing when the folder cannot be listed. The synchronisation lists each folder once
    // and looks names up in the listing.
    // Without times, FolderFile::modified stays 0 (the information sub-folders need none).
    virtual std::optional<QList<FolderFile>> listFiles(const QString& folder, bool times) = 0;
    // A plain file opens at exactly that path (on a file system that tells letter case apart,
    // a file whose name differs in case does not count).
    virtual bool fileExists(const QString& path) = 0;
    // Whether each derived file (thumbnail or corrected copy) that a listing showed with some
    // bytes is whole enough to use: its header can be read and gives a size. Derived files are
    // written without waiting for the disk, so after a crash one may be cut short or empty;
    // it is then made again. Answered in the paths' order; may read on worker threads.
    virtual QList<bool> derivedFilesIntact(const QStringList& paths) = 0;
    // Renames a file; never replaces an existing one. False on failure.
    virtual bool renameFile(const QString& from, const QString& to) = 0;
    // Clears the read-only mark and deletes the file.
    virtual bool deleteFile(const QString& path) = 0;
    // Bytes of a folder tree without limits; nothing on failure.
    virtual std::optional<qint64> treeSize(const QString& folder) = 0;
    // Deletes a folder tree for good (the shell's delete).
    virtual bool deleteFolder(const QString& folder) = 0;
    // Deletes a file for good (the shell's delete).
    virtual bool deleteInfoFile(const QString& path) = 0;
    // The first text information file of a folder that a look-up finds: "TextPicInfo3.txt"
    // (hidden too), "TextPicInfo2.txt", "TextPicInfo.txt"; empty when none.
    virtual QString findTextInfoFile(const QString& folder) = 0;
    // The drive that holds the path now; nothing when it cannot be read.
    virtual std::optional<DriveIdentity> driveIdentity(const QString& path) = 0;

    // Picture files.
    virtual bool isPicExtension(const ControlState& state, const QString& name) = 0;
    virtual QString fileType(const ControlState& state, const QString& name) = 0;
    virtual std::optional<QSize> pixelSize(ControlState& state, const QString& path) = 0; // GetPicturePixelSize
    virtual bool isRightPicFile(ControlState& state, const QString& path) = 0;            // PicXCheck off
    virtual std::optional<double> readTakeDate(const QString& path) = 0;
    // The imaging component's file information (width and height); nothing on failure.
    virtual std::optional<QSize> fileInfoSize(const QString& path) = 0;
    // The three questions above for each of the files, answered in the files' order; the
    // shooting date and the file information only of files that are pictures. Where
    // thumbnailsWanted[i] is true, the picture's thumbnails may be made too while its file
    // is in hand (the file is then read once); a probe without them leaves them to
    // makeThumbnails. While thumbnails are made so, progress(done) is called on the calling
    // thread as files finish. The files may be looked at on worker threads; the call returns
    // when all are done.
    virtual QList<NewFileProbe> probeNewFiles(ControlState& state, const QStringList& paths,
                                              const QList<bool>& thumbnailsWanted,
                                              const std::function<void(int)>& progress)
    {
        Q_UNUSED(thumbnailsWanted);
        Q_UNUSED(progress);
        QList<NewFileProbe> probes;
        for (const QString& path : paths) {
            NewFileProbe probe;
            probe.rightPicture = isRightPicFile(state, path);
            if (probe.rightPicture) {
                probe.takeDate = readTakeDate(path);
                probe.fileInfoSize = fileInfoSize(path);
            }
            probes << probe;
        }
        return probes;
    }
    // How many of the files IsRightPicFile (PicXCheck off) accepts; may read on worker threads.
    virtual int countRightPicFiles(ControlState& state, const QStringList& paths) = 0;
    // 1 when a is later than b (to the second), 0 when equal, -1 when earlier.
    virtual int compareDates(double a, double b) = 0;
    virtual QString thumbnailBasePath(const ControlState& state, const QString& folder, const PictureInfo& rec) = 0;
    virtual QString rotatedFilePath(const ControlState& state, const QString& folder, const PictureInfo& rec) = 0;
    // MakeCorrectedCopy of one picture (its result is not looked at here).
    virtual void makeCorrectedCopy(ControlState& state, int slot) = 0;
    // MakeThumbnail (corrected flag off) of each slot, the records and files exactly as one by
    // one in any order of work; answers per slot whether the thumbnails were made.
    // progress(done) is called on the calling thread as pictures finish.
    virtual QList<bool> makeThumbnails(ControlState& state, const QList<int>& picNos,
                                       const std::function<void(int)>& progress) = 0;

    // The information writer (force off) with the open album's records; false with ErrMsg set.
    virtual bool saveAlbumInfo(ControlState& state, const QString& folder) = 0;
    // Writes the stock table into StockRootFolder; failures are silent.
    virtual void saveStockInfo(ControlState& state) = 0;
    // Deletes a row's stock folder and the row, and saves the table.
    virtual bool deleteStockEntry(ControlState& state, int16_t row) = 0;
};

} // namespace orvi
