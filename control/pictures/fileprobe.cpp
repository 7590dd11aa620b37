/*
 * Looks up an album entry as it is spelled on disk and deletes it when it is there. DeleteIfExists
 * builds on FindExisting: an empty answer means there is nothing to delete.
 */
#include "control/pictures/fileprobe.h"

#include "control/base/pathhelpers.h"
#include "platform/fs/attributes.h"
#include "platform/fs/dirlookup.h"
#include "platform/fs/fileops.h"

#include <QFileInfo>

namespace orvi {

QString FindExisting(const QString& path, int mask)
{
    QString folder;
    QString last;
    zv::splitLastPart(path, folder, last);
    if (last.isEmpty())
        return QString();
    // A wildcard name skips SafeDir and is checked on its exact path, so '?' and '*' stay literal.
    // A directory needs the Directory bit of mask, and a hidden entry needs the Hidden bit.
    if (last.contains(QLatin1Char('*')) || last.contains(QLatin1Char('?'))) {
        const QFileInfo info(path);
        if (!info.exists() || (info.isDir() && !(mask & zv::Attr::Directory)))
            return QString();
        const int attributes = zv::fileAttributes(path);
        if ((attributes & zv::Attr::Hidden) && !(mask & zv::Attr::Hidden))
            return QString();
        return path;
    }
    const QString found = SafeDir(path, mask);
    if (found.isEmpty())
        return QString();
    return childPath(folder, found);
}

bool DeleteIfExists(const QString& path, int mask, QString* why)
{
    const QString found = FindExisting(path, mask);
    if (found.isEmpty())
        return true;
    const int attributes = zv::fileAttributes(found);
    // Attributes of zero or below skip the clearing. A failed clear only fills why, and the
    // removal is still tried.
    if (attributes > 0 && (attributes & (zv::Attr::ReadOnly | zv::Attr::Hidden))) {
        if (const zv::FsResult cleared = zv::setFileAttributes(found, 0); !cleared && why)
            *why = cleared.text;
    }
    const zv::FsResult removed = zv::removeFile(found);
    if (!removed && why)
        *why = removed.text;
    return removed.ok();
}

} // namespace orvi
