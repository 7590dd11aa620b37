/*
 * Passes drive queries straight to the installed drive service, and writes text files in CP932.
 */
#include "control/stock/fsobject.h"

#include "platform/text/cp932.h"

#include <QSaveFile>

namespace orvi {

QString FileSystemObject::GetDriveName(const QString& path) const
{
    return zv::drives().driveName(path);
}

zv::DriveResult FileSystemObject::GetDrive(const QString& driveName) const
{
    return zv::drives().drive(driveName);
}

zv::FsResult FileSystemObject::SetVolumeName(const QString& driveName, const QString& label) const
{
    return zv::drives().setVolumeName(driveName, label);
}

QDateTime FileSystemObject::GetFolderDateCreated(const QString& folder) const
{
    return zv::drives().folderCreated(folder);
}

zv::FsResult FileSystemObject::CreateTextFile(const QString& path, const QString& text) const
{
    // The text is encoded before the file is opened, so a text CP932 cannot hold leaves any
    // existing file untouched.
    const std::optional<QByteArray> bytes = zv::toCp932(text);
    if (!bytes)
        return zv::FsResult::failure(zv::FsError::Invalid,
                                     path + QStringLiteral(": the text has characters CP932 cannot hold"));
    // QSaveFile writes to a temporary file and renames it over the target only on commit; a
    // temporary that is never committed is discarded.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return zv::FsResult::failure(zv::FsError::Permission, path + QStringLiteral(": ") + f.errorString());
    // A short write and a failed commit are both reported as NoSpace.
    if (f.write(*bytes) != bytes->size() || !f.commit())
        return zv::FsResult::failure(zv::FsError::NoSpace, path + QStringLiteral(": ") + f.errorString());
    return zv::FsResult::success();
}

} // namespace orvi
