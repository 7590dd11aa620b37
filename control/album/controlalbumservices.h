#pragma once
// ControlAlbumServices: AlbumServices over the control's real code: the directory look-up
// and file operations of the platform layer, the shell operations and file-system object of
// the stock module, the picture checks, derived names, thumbnails and corrected copies of the
// picture module, the information and stock table writers. The control's own parts (ErrOccur,
// Timer1, ProgressBar1) are reached through the hooks it is given. UI thread; thumbnails of
// several pictures are made on worker threads inside makeThumbnails.

#include "control/album/albumservices.h"
#include "control/base/progressreporter.h"

#include <functional>

namespace orvi {

class ControlAlbumServices : public AlbumServices
{
public:
    struct Hooks
    {
        std::function<void(const QString&)> errOccur; // raises the control's ErrOccur
        std::function<void(bool)> timerEnabled;       // Timer1 on or off
        ProgressReporter* progress = nullptr;         // ProgressBar1 (not owned)
    };

    ControlAlbumServices();
    explicit ControlAlbumServices(Hooks hooks);

    void raiseErrOccur(const QString& msg) override;
    void setTimerEnabled(bool enabled) override;
    void setProgress(int value) override;

    std::optional<QList<FolderFile>> listFiles(const QString& folder, bool times) override;
    bool fileExists(const QString& path) override;
    QList<bool> derivedFilesIntact(const QStringList& paths) override;
    bool renameFile(const QString& from, const QString& to) override;
    bool deleteFile(const QString& path) override;
    std::optional<qint64> treeSize(const QString& folder) override;
    bool deleteFolder(const QString& folder) override;
    bool deleteInfoFile(const QString& path) override;
    QString findTextInfoFile(const QString& folder) override;
    std::optional<DriveIdentity> driveIdentity(const QString& path) override;

    bool isPicExtension(const ControlState& state, const QString& name) override;
    QString fileType(const ControlState& state, const QString& name) override;
    std::optional<QSize> pixelSize(ControlState& state, const QString& path) override;
    bool isRightPicFile(ControlState& state, const QString& path) override;
    std::optional<double> readTakeDate(const QString& path) override;
    std::optional<QSize> fileInfoSize(const QString& path) override;
    QList<NewFileProbe> probeNewFiles(ControlState& state, const QStringList& paths,
                                      const QList<bool>& thumbnailsWanted,
                                      const std::function<void(int)>& progress) override;
    int countRightPicFiles(ControlState& state, const QStringList& paths) override;
    int compareDates(double a, double b) override;
    QString thumbnailBasePath(const ControlState& state, const QString& folder, const PictureInfo& rec) override;
    QString rotatedFilePath(const ControlState& state, const QString& folder, const PictureInfo& rec) override;
    void makeCorrectedCopy(ControlState& state, int slot) override;
    QList<bool> makeThumbnails(ControlState& state, const QList<int>& picNos,
                               const std::function<void(int)>& progress) override;

    bool saveAlbumInfo(ControlState& state, const QString& folder) override;
    void saveStockInfo(ControlState& state) override;
    bool deleteStockEntry(ControlState& state, int16_t row) override;

    // Worker threads for thumbnails and new files; 0 (the default) uses every core.
    void setThreadCount(int threads) { m_threads = threads; }

    // The date value of a file's modification time, to the whole second.
    static double fileTimeValue(const QString& path);

private:
    Hooks m_hooks;
    int m_threads = 0;
};

} // namespace orvi
