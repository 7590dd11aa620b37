#pragma once
// Folder listing, folder sizes and drive information of the main program. Stateless.
// Folder walks are iterative and never follow symbolic links; the album information
// folders sFolder, rFolder and pFolder and hidden folders are never listed as
// sub-folders. Drive facts come from the drive service the control uses.

#include "app/foundation/pathhelpers.h"
#include "platform/fs/fsresult.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace zv {

// Adds the folder and its whole sub-tree in pre-order (sorted by name ignoring case).
FsResult ListSubFolders(const QString& folder, QStringList& list);
// The same until the time used (seconds, in and out) exceeds the limit; a call within
// the limit always adds its own folder.
FsResult ListSubFoldersTimed(const QString& folder, QStringList& list, double limitSeconds, double& usedSeconds);
bool HasSubFolder(const QString& folder);

// Picture files of the folder (hidden ones included), or -1 when the path is no folder or
// on failure (a picture total beyond 32 bits included); outputs as far as counted.
int CountFolderContents(const QString& folder, int& fileCount, int32_t& pictureBytes, bool& hasSubFolders,
                        const PictureTypes& types);
// The first picture (plain files, listing order) with its shooting date (Exif, else the
// file's modification time), the count and bytes; false and all cleared when there is
// none or on failure.
bool GetFolderPictureSummary(const QString& folder, QString& firstPicturePath, double& takeDate, int& pictureCount,
                             int32_t& pictureBytes, const PictureTypes& types);
// Bytes of the folder's files, hidden ones included; sub-folders not entered.
qint64 GetFolderFilesSize(const QString& folder);
// "12 M バイト" ... in decimal units with strict limits.
QString FormatByteSize(double bytes);

// The drive holding the path: type code, type text, serial number, volume name, ready.
struct DriveFacts
{
    int driveType = 0;
    QString typeText;
    int32_t serialNumber = 0;
    QString volumeName;
    bool ready = false;
};
DriveFacts GetDriveInfo(const QString& path);
// The volume name of a ready removable or CD-ROM drive, else empty; noIdentity is true
// when that medium has neither label nor serial number.
QString GetRemovableVolumeName(const QString& drivePath, bool& noIdentity);
// The folder's creation date value, -1 for an empty path or on failure.
double GetFolderDateCreated(const QString& folder);
// The Windows version code whose branches the program takes on Linux (25: Windows XP).
int GetWindowsVersionCode();
int GetWindowsMinorVersion();
// The path broken into two lines after the documents folder's name when long enough.
QString WrapMyDocumentsPath(const QString& path, const QString& documentsName);

} // namespace zv
