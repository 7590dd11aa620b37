/*
 * Path and folder helpers over POSIX paths. Existence and attribute tests go through zv::dirFirst
 * and zv::fileAttributes, and drive names come from the drive service. The rest is string work at
 * "/" and ".". IsFolderWritable is the only helper that changes the disk: it creates and removes a
 * probe file, named through ProbeName and SecondsSinceMidnight.
 */
#include "control/base/pathhelpers.h"

#include "platform/drives/driveservice.h"
#include "platform/fs/attributes.h"
#include "platform/fs/dirlookup.h"

#include <QFile>
#include <QTime>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace orvi {

QString SafeDir(const QString& pattern, int mask)
{
    return zv::dirFirst(pattern, mask);
}

QString NormalizeFolderPath(const QString& path)
{
    if (path.isEmpty())
        return {};
    // The path comes back whole only when the look-up finds it and its attributes mark a folder. A
    // file, a missing entry or a failed attribute query (negative attrs) falls through to
    // trimming.
    if (!SafeDir(path, kMaskAll).isEmpty()) {
        const int attrs = zv::fileAttributes(path);
        if (attrs >= 0 && (attrs & zv::Attr::Directory))
            return path;
    }
    // Examples: "/a/b/c.txt" has sep 4 and gives "/a/b". "/x" has sep 0 and gives "/". "name" has
    // no "/" and gives empty.
    const qsizetype sep = path.lastIndexOf(QLatin1Char('/'));
    if (sep < 0)
        return {};
    // A NUL after the last "/" ends the path there, keeping the last part before it: "/a/b\0x" has
    // sep 2 and nul 4, so the result is "/a/b".
    const qsizetype nul = path.indexOf(QChar(0), sep + 1);
    if (nul >= 0)
        return path.left(nul);
    // The root keeps its "/", as a drive kept its "C:".
    return sep == 0 ? QStringLiteral("/") : path.left(sep);
}

QString OnlyFolderName2(const QString& PathName)
{
    const qsizetype sep = PathName.lastIndexOf(QLatin1Char('/'));
    return sep < 0 ? PathName : PathName.mid(sep + 1);
}

QString OnlyDriveName(const QString& PathName)
{
    return zv::drives().driveName(PathName);
}

QString GetExtension(const QString& name)
{
    const qsizetype n = name.size();
    // Looks back over at most the last five characters, and the last dot wins. For "photo.jpeg", n
    // is 10 and p runs 9 down to 5, finding the dot at 5 and giving "jpeg". A name ending in "."
    // also gives empty.
    for (qsizetype p = n - 1; p >= 0 && p >= n - 5; --p) {
        if (name.at(p) == QLatin1Char('.'))
            return name.mid(p + 1);
    }
    return {};
}

QString GetFileType(const QString& name, const QStringList& picExt, int aviExcuteEnable)
{
    const QString ext = GetExtension(name);
    if (ext.isEmpty())
        return {};
    // The first matching entry wins.
    for (const QString& e : picExt) {
        if (QString::compare(e, ext, Qt::CaseInsensitive) == 0)
            return e;
    }
    // avi is tried only after picExt.
    if (aviExcuteEnable == 1 && QString::compare(ext, QLatin1String("avi"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("avi");
    return {};
}

QString ProbeName(int secondsSinceMidnight)
{
    // rightJustified pads to at least three digits and never cuts: 7 gives "FDWC007.TMP", 86399
    // gives "FDWC86399.TMP".
    return QStringLiteral("FDWC") + QString::number(secondsSinceMidnight).rightJustified(3, QLatin1Char('0')) +
           QStringLiteral(".TMP");
}

int SecondsSinceMidnight()
{
    // Adding 500 before the integer division rounds to the nearest second, so the last half second
    // of the day gives 86400.
    return (QTime::currentTime().msecsSinceStartOfDay() + 500) / 1000;
}

bool IsFolderWritable(const QString& folder)
{
    // The path reaches open as a C string, which would stop at a NUL and test another folder.
    if (folder.isEmpty() || folder.contains(QChar(0)))
        return false;
    QString base = folder;
    // One trailing "/" is dropped, except from "/" itself, and prefix then adds exactly one back.
    if (base.endsWith(QLatin1Char('/')) && base.size() > 1)
        base.chop(1);
    const QString prefix = base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/');

    // The write size excludes the array's terminating NUL, so three bytes are written.
    static const char line[] = "A\r\n";
    // A file without a name where the file system can make one: nothing is left behind
    // even when the program is killed during the test.
    const int anonymous = ::open(QFile::encodeName(base.isEmpty() ? QStringLiteral("/") : base).constData(),
                                 O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (anonymous >= 0) {
        const bool written = ::write(anonymous, line, sizeof line - 1) == ssize_t(sizeof line - 1);
        return ::close(anonymous) == 0 && written;
    }
    // The listed errors mean this file system or kernel cannot make a nameless file, so a named
    // probe is tried. Any other error, such as no permission, means not writable.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOSYS)
        return false;
    // A fresh name, created exclusively, so that no file of the user is ever touched; one
    // that a kill leaves is removed at the next open of the folder.
    const int start = SecondsSinceMidnight();
    QByteArray path;
    int fd = -1;
    // Tries at most 100 consecutive names, start to start+99. EEXIST moves on to the next name;
    // any other error gives false at once.
    for (int i = 0; i < 100 && fd < 0; ++i) {
        path = QFile::encodeName(prefix + ProbeName(start + i));
        fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    const bool written = ::write(fd, line, sizeof line - 1) == ssize_t(sizeof line - 1);
    const bool closed = ::close(fd) == 0;
    // A probe that cannot be removed also makes the result false.
    const bool removed = ::unlink(path.constData()) == 0;
    return written && closed && removed;
}

} // namespace orvi
