#pragma once
// The file-system object services of the control, on the installed drive service
// (platform/drives/driveservice.h): drive name, drive identity, folder creation date and
// the writing of one text file. Failures are result values the callers take their own
// failure path on.

#include "control/base/orviexport.h"
#include "platform/drives/driveservice.h"
#include "platform/fs/fsresult.h"

#include <QDateTime>
#include <QString>

namespace orvi {

class FileSystemObject
{
public:
    // The drive part of a path (its mount point); empty for an empty or relative path.
    ORVI_EXPORT QString GetDriveName(const QString& path) const;
    // The drive of a drive name or path: DriveType, SerialNumber, VolumeName, Path.
    // Fails for a drive that does not exist or is not ready.
    zv::DriveResult GetDrive(const QString& driveName) const;
    // Relabels a volume; on Linux this fails (NotSupported) and the caller takes its
    // error path.
    zv::FsResult SetVolumeName(const QString& driveName, const QString& label) const;
    // A folder's creation date; invalid when it cannot be read (callers put their own
    // value in its place).
    ORVI_EXPORT QDateTime GetFolderDateCreated(const QString& folder) const;
    // Writes a text in the system code page (CP932) to a file, replacing an earlier one,
    // through a temporary file renamed into place. A text CP932 cannot hold is refused
    // (Invalid) and nothing is written.
    zv::FsResult CreateTextFile(const QString& path, const QString& text) const;
};

} // namespace orvi
