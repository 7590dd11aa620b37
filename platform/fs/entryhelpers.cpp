/*
 * Answers small questions about one entry by looking it up with lstat (or stat, where a link is to
 * be followed), after rejecting paths that are empty or hold a NUL. It also compares two files'
 * bytes or two links' text, tells whether two paths reach one folder, and removes a folder emptied
 * but for its ".hidden" list.
 */
#include "platform/fs/entryhelpers.h"

#include "platform/fs/dirlookup.h"
#include "platform/fs/fileops.h"
#include "platform/fs/fsinternal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

namespace zv {

using namespace fsinternal;

namespace {

// A path that can name an entry: one with a NUL would reach the system cut short, and name
// the entry its first part names.
bool namesEntry(const QString& path)
{
    return !path.isEmpty() && !path.contains(QChar(0));
}

} // namespace

bool pathExists(const QString& path)
{
    struct stat st = {};
    return namesEntry(path) && lstatOf(path, st);
}

bool isFolder(const QString& path)
{
    struct stat st = {};
    // Plain stat follows a symbolic link, so a link to a folder counts here, unlike isRealFolder.
    return namesEntry(path) && ::stat(enc(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isRealFolder(const QString& path)
{
    struct stat st = {};
    return namesEntry(path) && lstatOf(path, st) && S_ISDIR(st.st_mode);
}

qint64 entrySize(const QString& path)
{
    struct stat st = {};
    if (!namesEntry(path) || !lstatOf(path, st) || S_ISDIR(st.st_mode))
        return -1;
    return qint64(st.st_size);
}

QString parentOf(const QString& path)
{
    QString folder, last;
    // Cleaning first drops a trailing slash: "/a/b/" gives "/a", not "/a/b".
    splitLastPart(QDir::cleanPath(path), folder, last);
    return folder;
}

namespace {

// Where a symbolic link leads, as it is written; empty when it cannot be read.
QByteArray readLinkText(const QString& path)
{
    char buffer[PATH_MAX + 1];
    // readlink writes no terminating NUL; n is the text's length, taken as is.
    const ssize_t n = ::readlink(enc(path).constData(), buffer, PATH_MAX);
    return n < 0 ? QByteArray() : QByteArray(buffer, n);
}

} // namespace

bool sameFileContent(const QString& a, const QString& b)
{
    struct stat sa = {}, sb = {};
    if (!lstatOf(a, sa) || !lstatOf(b, sb))
        return false;
    if (S_ISLNK(sa.st_mode) || S_ISLNK(sb.st_mode))
        return S_ISLNK(sa.st_mode) && S_ISLNK(sb.st_mode) && readLinkText(a) == readLinkText(b);
    QFile fa(a), fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    while (!fa.atEnd()) {
        const QByteArray x = fa.read(1 << 20), y = fb.read(1 << 20);
        // An empty read before the end means a failed read; without this check the loop would
        // never end.
        if (x != y || x.isEmpty())
            return false;
    }
    // Checks that b ended too, in case it grew after its size was compared.
    return fb.atEnd();
}

bool isSameFolder(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    if (QDir::cleanPath(a) == QDir::cleanPath(b))
        return true;
    const QString realA = QFileInfo(a).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, so two missing folders never
    // compare equal here.
    return !realA.isEmpty() && realA == QFileInfo(b).canonicalFilePath();
}

bool removeEmptyFolder(const QString& folder)
{
    if (!isRealFolder(folder))
        return false;
    if (removeFolder(folder))
        return true;
    static const QString hiddenList = QStringLiteral(".hidden");
    FsResult r;
    const QStringList names = entriesOf(folder, r);
    // Only a lone ".hidden" that is not itself a folder is removed before the folder is tried
    // again.
    if (!r || names.size() != 1 || names.first() != hiddenList || isRealFolder(childPath(folder, hiddenList)))
        return false;
    return deleteTree(childPath(folder, hiddenList)) && removeFolder(folder);
}

} // namespace zv
