#pragma once
// StockIdentity: finding an album's stock row by the identity of its folder and drive,
// and the drive helpers the stock uses (drive identity of a folder, free bytes, root).
//
// A "drive" is the mounted file system that holds a path (the drive service of
// platform/drives): its mount point is the drive name, and the part of a path after it is
// the drive-independent part, which stays the same when a removable medium comes back
// under another mount point. Whole paths are compared exactly, except on file systems
// that ignore letter case themselves (FAT, exFAT, NTFS). UI thread only.

#include "control/base/controlstate.h"
#include "control/base/orviexport.h"
#include "control/base/stockentry.h"
#include "platform/drives/driveservice.h"

#include <QString>

#include <cstdint>

namespace orvi {

class StockIdentity
{
public:
    // The identity of a folder and its drive, as a stock row stores it.
    struct FolderIdentity
    {
        bool ok = false;   // false: the drive is missing or not ready
        QString driveName; // the mount point
        QString fileSystem;
        int16_t driveType = 0; // kFixedDrive = fixed
        int32_t serialNumber = 0;
        QString volumeName;
        double dateCreated = 0; // the folder's creation date value, 0 when unreadable
        bool drvDirect = false; // the folder is its drive's root or the documents folder
    };

    // A stock row for the folder with `id`'s identity and the given stock folder number.
    ORVI_EXPORT static StockEntry rowFor(const QString& folder, const FolderIdentity& id, int folderNo);

    // GetFolderDriveInfo: the drive's type, serial number and label and the folder's
    // creation date; drvDirect compares with `myDocumentFolder`.
    ORVI_EXPORT static FolderIdentity GetFolderDriveInfo(const QString& path,
                                                         const QString& myDocumentFolder = QString());

    // FindStockEntry: the first row of 0..StockN-1 that identifies the folder, -1 when none
    // or when the drive cannot be read. `date` -1 reads the folder's own creation date.
    ORVI_EXPORT static int FindStockEntry(const StockState& state, const QString& path, double date = -1);

    // SearchStockFolder: the stock folder of the folder's row (`row` receives it), or empty
    // and -1. The control's StockNo is not touched.
    static QString SearchStockFolder(const ControlState& state, const QString& albFolder, int16_t& row);

    // The drive root (mount point) of an absolute path; false when it has none.
    static bool GetRootPath(const QString& path, QString& root);
    // Free bytes of the path's drive as a 32-bit count: -1 when unknown, 2147483647 when
    // larger than that.
    static int32_t GetDiskFreeBytes(const QString& path);

    // The path without one trailing "/" (a lone "/" stays).
    ORVI_EXPORT static QString dropTrailingSlash(const QString& path);
    // The drive-independent part of a path on the drive mounted at `driveName`: empty for
    // the root itself, else beginning with "/".
    ORVI_EXPORT static QString relativeToDrive(const QString& path, const QString& driveName);
    // The drive-independent part of a stored FolderName written under `medium`, which may now
    // be mounted elsewhere or not at all: relative to the mount point that holds the path now
    // when that is the same medium (type, serial number and label), else to the usual mount
    // places of removable media (/media/<user>/<name>, /run/media/<user>/<name>,
    // /mnt/<name>), else to "/".
    static QString storedRelativePath(const QString& folderName, const zv::DriveInfo& medium);
    // A medium without label and serial number identifies an album only by its path; a
    // drive-independent part shorter than "/abcd" (the Windows rule "at least 7
    // characters" for E:\abcd) cannot tell albums apart.
    static bool longEnoughPath(const QString& path, const QString& driveName);
    // True when the destination of a move or copy can be found again: a fixed drive, a
    // long enough path, a serial number or a label.
    ORVI_EXPORT static bool identifiable(const FolderIdentity& id, const QString& path);
    // Whole-path comparison on a drive of that file system.
    ORVI_EXPORT static bool samePath(const QString& a, const QString& b, const QString& fileSystem);
};

} // namespace orvi
