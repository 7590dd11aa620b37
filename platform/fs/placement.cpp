// Where new entries may stand: the binding of a folder to the file system it was on.

#include "platform/fs/creationrecord.h"
#include "platform/fs/entryhelpers.h"
#include "platform/fs/entryidentity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace zv {

namespace {

// True for the folder itself or any path below it. An empty folder contains nothing, so an
// unresolved top never matches.
bool atOrBelow(const QString& path, const QString& folder)
{
    return !folder.isEmpty() && (path == folder || path.startsWith(folder + QLatin1Char('/')));
}

// The device number with links followed; 0 when stat fails.
quint64 deviceAt(const QString& folder)
{
    struct stat st = {};
    return ::stat(QFile::encodeName(folder).constData(), &st) == 0 ? quint64(st.st_dev) : 0;
}

} // namespace

// Walks up from the path's parent towards top. It answers true as soon as a folder on the way is
// on the expected device. At the first mount boundary (a folder whose device differs from its
// parent's) it stops, true only when that boundary lies below top. For example, with top /m on
// device 5 and /m/sub mounted from device 9, a path /m/sub/x on 9 is allowed; reaching /m itself
// gives false.
bool placedOnDrive(const QString& path, quint64 device, const QString& top, quint64 expected)
{
    // An entry already on the expected device needs no walk.
    if (device == expected)
        return true;
    for (QString folder = parentOf(path); atOrBelow(folder, top); folder = parentOf(folder)) {
        const quint64 at = deviceAt(folder);
        if (at == expected)
            return true;
        if (folder == top || (at != 0 && at != deviceAt(parentOf(folder))))
            return folder != top;
    }
    return false;
}

// Binds only when a folder stands there now, by its canonical path so that a link leads to its
// target. Otherwise it stays unbound, allows every placement and sets no check.
FolderOnItsDrive::FolderOnItsDrive(const QString& folder)
    : m_folder(QDir::cleanPath(folder)), m_real(QFileInfo(folder).canonicalFilePath()), m_device(0)
{
    const fs::EntryIdentity id = fs::entryIdentity(m_real.isEmpty() ? m_folder : m_real);
    m_bound = id.present() && id.type == 'd';
    if (!m_bound)
        return;
    m_device = id.device;
    m_fileSystem = id.fileSystem;
    m_check.emplace(this);
}

FolderOnItsDrive::~FolderOnItsDrive() = default;

bool FolderOnItsDrive::recordedHere() const
{
    const QString real = QFileInfo(m_folder).canonicalFilePath();
    const fs::EntryIdentity now = fs::entryIdentity(real.isEmpty() ? m_folder : real);
    if (!now.present() || now.type != 'd')
        return false;
    const std::lock_guard lock(m_lock);
    if (now.device == m_device)
        return true;
    // Another device number: the same card in another reader is the folder's still.
    if (m_fileSystem.isEmpty() || now.fileSystem != m_fileSystem)
        return false;
    m_device = now.device;
    return true;
}

bool FolderOnItsDrive::inPlace() const
{
    return !m_bound || recordedHere();
}

// Paths outside the folder, under its cleaned or its canonical name, are allowed. The remembered
// device is tried first. Only when that fails is the folder looked up again, so that a card now in
// another reader is re-bound before the second try.
bool FolderOnItsDrive::allows(const QString& path, quint64 device) const
{
    const QString& top = atOrBelow(path, m_folder) ? m_folder : m_real;
    if (!m_bound || !atOrBelow(path, top))
        return true;
    quint64 expected = 0;
    {
        const std::lock_guard lock(m_lock);
        expected = m_device;
    }
    if (placedOnDrive(path, device, top, expected))
        return true;
    // The folder is gone or stands on another file system, so the placement is refused.
    if (!recordedHere())
        return false;
    const std::lock_guard lock(m_lock);
    return placedOnDrive(path, device, top, m_device);
}

} // namespace zv
