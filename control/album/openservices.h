#pragma once
// OpenServices: what opening an album needs from the rest of the control and from the
// platform: stock rows and drive identity, the information readers and writer, the
// comparison with a stock copy, picture file checks, folder sizes and shell operations,
// and the synchronisation that ends the open. ControlOpenServices implements it over the
// real code; tests override single members to reach the cases they need.
// Every member runs on the UI thread and reports failures as result values.

#include "control/base/albuminfo.h"
#include "control/base/controlstate.h"
#include "control/base/pictureinfo.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace orvi {

class OpenServices
{
public:
    virtual ~OpenServices() = default;

    // The stock row that identifies the folder (its own creation date read), or -1.
    virtual int16_t findStockEntry(ControlState& state, const QString& folder) = 0;
    // The row carried over from the older stock table for the folder, or -1.
    virtual int16_t migrateOldStockEntry(ControlState& state, const QString& folder) = 0;
    // The drive type of the folder's drive; fills AlbFolderDate, SerialNumber, VolumeName
    // and DrvDirect. Nothing when the drive cannot be read.
    virtual std::optional<int16_t> getFolderDriveInfo(ControlState& state, const QString& folder) = 0;
    // A test file can be written into the folder.
    virtual bool isFolderWritable(const QString& folder) = 0;
    // Free bytes of the folder's drive, -1 for no answer, 2147483647 at most.
    virtual qint64 getDiskFreeBytes(const QString& folder) = 0;
    virtual void saveStockInfo(ControlState& state) = 0;
    // The lowest stock folder number unused by the rows in use other than ignoreRow (the
    // row being filled), cleared of anything an earlier album left there; -1 when all
    // are taken.
    virtual int freeStockFolderNo(ControlState& state, int ignoreRow) = 0;

    // The newest information file of a folder into the records: 1..6 the version read,
    // -1 none, -2 failure; sets OldAlbum when it read one.
    virtual int16_t openAlbumInfo(ControlState& state, const QString& folder, AlbumInfo& album,
                                  PictureTable& pictures) = 0;
    // Writes the records into a folder's information files; false with ErrMsg set.
    virtual bool saveAlbumInfo(ControlState& state, const QString& folder, AlbumInfo& album, PictureTable& pictures,
                               bool force) = 0;

    virtual bool stockMatchesAlbum(ControlState& state, const QString& albumFolder, int16_t row) = 0;
    virtual int16_t compareAlbumWithStock(ControlState& state, const QString& albumFolder, int16_t row) = 0;

    // The file is a picture the control can load (its header is checked, not its pixels).
    virtual bool isRightPicFile(ControlState& state, const QString& path) = 0;
    // How many of the files isRightPicFile accepts (they may be looked at on worker threads).
    virtual int countRightPicFiles(ControlState& state, const QStringList& paths)
    {
        int count = 0;
        for (const QString& path : paths)
            count += isRightPicFile(state, path) ? 1 : 0;
        return count;
    }
    virtual std::optional<QSize> pixelSize(ControlState& state, const QString& path) = 0;

    // Bytes of a folder tree (hidden files too); 0 when it cannot be read.
    virtual double treeSize(const QString& folder) = 0;
    // Shell operations, modes 1 delete, 2 move, 3 copy.
    virtual bool folderOperation(ControlState& state, int mode, const QString& folder, const QString& target) = 0;
    virtual bool fileOperation(int mode, const QString& source, const QString& target) = 0;

    // The synchronisation of the records with the folder in the given open mode; false
    // fails the open (ErrMsg set).
    virtual bool syncAlbumWithFolder(ControlState& state, const QString& mode) = 0;
};

} // namespace orvi
