/*
 * Gathers the file access of the album information files. Folder paths are trimmed and joined, and
 * names are found on disk through dirFirst with an attribute mask, so a file's own letter case is
 * used; lookUp underlies entryPath, foundPath and sFolderFilePath. Whole files are read under a
 * size limit, with readFile underlying readWith, and replaced through writeFileAtomically.
 * Attribute helpers and the sweep of stray temporaries keep folders and files writable after an
 * interrupted save.
 */
#include "control/base/infofileaccess.h"

#include "control/base/infofileoptions.h"
#include "control/base/pathhelpers.h"
#include "platform/fs/attributes.h"
#include "platform/fs/dirlookup.h"
#include "platform/fs/fileops.h"
#include "platform/fs/regularfile.h"
#include "platform/fs/safewrite.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>

namespace orvi::infofile {

QString trimFolder(const QString& folder)
{
    QString f = folder;
    // size > 1 keeps the root "/" as it is; "a//" becomes "a".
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

QString entryPath(const QString& folder, const QString& name, int mask)
{
    const QString found = lookUp(folder, name, mask);
    // With nothing found the fixed name is used, so a file not yet made still gets the path to
    // create it at.
    return joined(folder, found.isEmpty() ? name : found);
}

QString foundPath(const QString& folder, const QString& name, int mask)
{
    const QString found = lookUp(folder, name, mask);
    return found.isEmpty() ? QString() : joined(folder, found);
}

QString sFolderFilePath(const QString& folder, const QString& name)
{
    // The sFolder is found first with mask 18, then the file inside it with mask 0; either miss
    // gives an empty path.
    const QString sFolder = foundPath(folder, kSFolderName, 18);
    return sFolder.isEmpty() ? QString() : foundPath(sFolder, name, 0);
}

std::optional<QByteArray> readFile(const QString& path, qint64 maxBytes)
{
    QFile file(path);
    if (!zv::openRegularFile(file))
        return std::nullopt;
    // Only the file's own size is allocated: a read of the limit would claim all of it for
    // every small file.
    const qint64 size = file.size();
    // A size that cannot be told (negative) or one over the limit is refused before anything is
    // allocated.
    if (size < 0 || size > maxBytes)
        return std::nullopt;
    QByteArray bytes = file.read(size);
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

int16_t readWith(const QString& path, const std::function<bool(const QByteArray&)>& decode)
{
    if (path.isEmpty())
        return 0;
    const auto bytes = readFile(path, kMaxInfoFileBytes);
    // decode is not called when the path is empty or the file cannot be read.
    return bytes && decode(*bytes) ? -1 : 0;
}

bool replaceFile(const QString& path, const QByteArray& bytes, bool* created)
{
    return zv::writeFileAtomically(path, bytes, created);
}

bool makeFolderWritable(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    struct stat st = {};
    if (::stat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    // A folder the owner may already write is left unchanged.
    if (st.st_mode & S_IWUSR)
        return true;
    // Only the user's own folder is changed; whether another's can be written (its group
    // permissions, or root) is for the write itself to find out.
    if (st.st_uid != ::geteuid())
        return true;
    // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file type bits
    // before owner write is added.
    return ::chmod(path.constData(), (st.st_mode & 07777) | S_IWUSR) == 0;
}

bool clearReadOnly(const QString& path)
{
    const int attributes = zv::fileAttributes(path);
    if (attributes < 0)
        return false;
    if (!(attributes & zv::Attr::ReadOnly))
        return true;
    // Masking with Hidden keeps the hidden mark alone and drops read-only together with any other
    // bit.
    return zv::setFileAttributes(path, attributes & zv::Attr::Hidden).ok();
}

namespace {

// "PicInfo3.afi", "TextPicInfo3.txt" or ".hidden" in any letter case, a dot and six letters
// or digits: the name of a temporary of the information writers.
bool isStrayTemporaryName(std::string_view name)
{
    constexpr size_t kTail = 7;
    // kTail is the dot plus six characters, and at least one character must stand before them.
    // "PicInfo3.afi.a1B2c3": size 19, name[12] is the dot, tail "a1B2c3", base "PicInfo3.afi".
    if (name.size() <= kTail || name[name.size() - kTail] != '.')
        return false;
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    for (const char c : name.substr(name.size() - kTail + 1)) {
        if (!((lower(c) >= 'a' && lower(c) <= 'z') || (c >= '0' && c <= '9')))
            return false;
    }
    const std::string_view base = name.substr(0, name.size() - kTail);
    const auto sameIgnoringCase = [&](std::string_view fixed) {
        // The sizes are compared first, so std::equal never reads past the end of the fixed name.
        return base.size() == fixed.size() && std::equal(base.begin(), base.end(), fixed.begin(),
                                                         [&](char a, char b) { return lower(a) == lower(b); });
    };
    return sameIgnoringCase("PicInfo3.afi") || sameIgnoringCase("TextPicInfo3.txt") || sameIgnoringCase(".hidden");
}

} // namespace

void removeStrayTemporaries(const QString& folder)
{
    // Names only: the folder may hold hundreds of thumbnails, and only a name that matches is
    // looked at on the disk.
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return;
    // The descriptor lets fstatat and unlinkat act on entry names inside the open folder without
    // building paths.
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        if (!isStrayTemporaryName(entry->d_name))
            continue;
        struct stat st = {};
        // AT_SYMLINK_NOFOLLOW reports a symlink as itself, so together with S_ISREG only regular
        // files are removed; links and folders with a matching name stay.
        if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            ::unlinkat(dirFd, entry->d_name, 0);
    }
    ::closedir(dir);
}

bool makePlain(const QString& path)
{
    return zv::setFileAttributes(path, zv::Attr::Normal).ok();
}

bool makeHiddenOnly(const QString& path)
{
    return zv::setFileAttributes(path, zv::Attr::Hidden).ok();
}

void deleteQuietly(const QString& path)
{
    // The marks are cleared first so a read-only mark cannot block the removal; both results are
    // ignored.
    makePlain(path);
    zv::removeFile(path);
}

} // namespace orvi::infofile
