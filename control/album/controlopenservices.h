#pragma once
// ControlOpenServices: OpenServices over the control's real code (stock table and drive
// identity, information files, stock comparison, picture checks, shell operations) and
// the synchronisation through the AlbumServices it is given. Tests derive from it and
// override single members. UI thread only.

#include "control/album/albumservices.h"
#include "control/album/openservices.h"

namespace orvi {

class ControlOpenServices : public OpenServices
{
public:
    // albumServices: what the synchronisation works through (not owned); without it the
    // synchronisation fails the open.
    explicit ControlOpenServices(AlbumServices* albumServices = nullptr);

    int16_t findStockEntry(ControlState& state, const QString& folder) override;
    int16_t migrateOldStockEntry(ControlState& state, const QString& folder) override;
    std::optional<int16_t> getFolderDriveInfo(ControlState& state, const QString& folder) override;
    bool isFolderWritable(const QString& folder) override;
    qint64 getDiskFreeBytes(const QString& folder) override;
    void saveStockInfo(ControlState& state) override;
    int freeStockFolderNo(ControlState& state, int ignoreRow) override;
    int16_t openAlbumInfo(ControlState& state, const QString& folder, AlbumInfo& album,
                          PictureTable& pictures) override;
    bool saveAlbumInfo(ControlState& state, const QString& folder, AlbumInfo& album, PictureTable& pictures,
                       bool force) override;
    bool stockMatchesAlbum(ControlState& state, const QString& albumFolder, int16_t row) override;
    int16_t compareAlbumWithStock(ControlState& state, const QString& albumFolder, int16_t row) override;
    bool isRightPicFile(ControlState& state, const QString& path) override;
    int countRightPicFiles(ControlState& state, const QStringList& paths) override;
    std::optional<QSize> pixelSize(ControlState& state, const QString& path) override;
    double treeSize(const QString& folder) override;
    bool folderOperation(ControlState& state, int mode, const QString& folder, const QString& target) override;
    bool fileOperation(int mode, const QString& source, const QString& target) override;
    bool syncAlbumWithFolder(ControlState& state, const QString& mode) override;

private:
    AlbumServices* m_albumServices = nullptr;
};

} // namespace orvi
