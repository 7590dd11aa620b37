/*
 * Path and file helpers shared by the information file readers and writers: trimming folders,
 * finding entries by name and attribute mask, reading a file up to a size limit, replacing a file
 * whole, and setting or clearing attributes.
 */
#include "control/model/infofileaccess.h"

#include "control/model/infofileoptions.h"
#include "control/model/pathhelpers.h"
#include "platform/fs/attributes.h"
#include "platform/fs/dirlookup.h"
#include "platform/fs/fileops.h"

#include <QFile>
#include <QSaveFile>

namespace orvi::infofile {

QString trimFolder(const QString& folder)
{
    QString f = folder;
    // Trailing slashes go but a lone "/" stays. Example: "a//" becomes "a".
    while (f.size() > 1 && f.endsWith(QLatin1Char('/')))
        f.chop(1);
    return f;
}

namespace {
QString joined(const QString& folder, const QString& name)
{
    return childPath(trimFolder(folder), name);
}
} // namespace

QString lookUp(const QString& folder, const QString& name, int mask)
{
    if (folder.isEmpty() || name.isEmpty())
        return {};
    return zv::dirFirst(joined(folder, name), mask);
}

bool folderFound(const QString& folder, int mask)
{
    return !folder.isEmpty() && !zv::dirFirst(trimFolder(folder), mask).isEmpty();
}

// Gives the entry's name as found when one exists, else the given name, so a write replaces the
// existing entry.
QString entryPath(const QString& folder, const QString& name, int mask)
{
    const QString found = lookUp(folder, name, mask);
    return joined(folder, found.isEmpty() ? name : found);
}

QString foundPath(const QString& folder, const QString& name, int mask)
{
    const QString found = lookUp(folder, name, mask);
    return found.isEmpty() ? QString() : joined(folder, found);
}

QString sFolderFilePath(const QString& folder, const QString& name)
{
    const QString sFolder = foundPath(folder, kSFolderName, 18);
    return sFolder.isEmpty() ? QString() : foundPath(sFolder, name, 0);
}

std::optional<QByteArray> readFile(const QString& path, qint64 maxBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // At most maxBytes are read; a read error gives nothing.
    QByteArray bytes = file.read(maxBytes);
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

int16_t readWith(const QString& path, const std::function<bool(const QByteArray&)>& decode)
{
    if (path.isEmpty())
        return 0;
    const auto bytes = readFile(path, kMaxInfoFileBytes);
    // -1 only when the file was read and decoded; 0 for an empty path, an unreadable file or a
    // failed decode.
    return bytes && decode(*bytes) ? -1 : 0;
}

bool replaceFile(const QString& path, const QByteArray& bytes, bool* created)
{
    // QSaveFile writes aside and puts the new contents in place only on commit, so the old file
    // stays until then.
    QSaveFile file(path);
    const bool opened = file.open(QIODevice::WriteOnly);
    if (created)
        *created = opened;
    if (!opened)
        return false;
    // On a short write, cancelWriting makes the following commit discard the new contents and
    // return false.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        file.commit();
        return false;
    }
    return file.commit();
}

bool makePlain(const QString& path)
{
    return zv::setFileAttributes(path, zv::Attr::Normal).ok();
}

bool makeHiddenOnly(const QString& path)
{
    return zv::setFileAttributes(path, zv::Attr::Hidden).ok();
}

// Attributes are cleared before removal; failures of either step are ignored.
void deleteQuietly(const QString& path)
{
    makePlain(path);
    zv::removeFile(path);
}

} // namespace orvi::infofile
