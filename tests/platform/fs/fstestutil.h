#pragma once
// Small helpers for the file-system tests: build trees in the test's own folder.

#include "tests/support/testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zv::test {

inline QString mkdirs(const QString& path)
{
    QDir().mkpath(path);
    return path;
}

inline void makeReadOnly(const QString& path)
{
    struct stat st = {};
    ::stat(QFile::encodeName(path).constData(), &st);
    ::chmod(QFile::encodeName(path).constData(), st.st_mode & ~mode_t(0222));
}

// Sets or clears the immutable flag (superuser on ext4 and similar); false where that is
// not possible, so a test can skip.
inline bool setImmutable(const QString& path, bool on)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

inline bool ownerWritable(const QString& path)
{
    struct stat st = {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && (st.st_mode & S_IWUSR);
}

inline QStringList hiddenLines(const QString& folder)
{
    QStringList out;
    for (const QByteArray& l : readFile(folder + QStringLiteral("/.hidden")).split('\n')) {
        if (!l.isEmpty())
            out.append(QString::fromUtf8(l));
    }
    return out;
}

// Every path below root (relative, sorted), folders marked with a trailing "/",
// symbolic links with " ->".
inline QStringList treeOf(const QString& root)
{
    QStringList out;
    QList<QString> stack{QString()};
    while (!stack.isEmpty()) {
        const QString rel = stack.takeLast();
        const QDir dir(rel.isEmpty() ? root : root + QLatin1Char('/') + rel);
        const QFileInfoList entries =
            dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo& fi : entries) {
            const QString r = rel.isEmpty() ? fi.fileName() : rel + QLatin1Char('/') + fi.fileName();
            if (fi.isSymLink())
                out.append(r + QStringLiteral(" ->"));
            else if (fi.isDir()) {
                out.append(r + QLatin1Char('/'));
                stack.append(r);
            } else
                out.append(r);
        }
    }
    out.sort();
    return out;
}

} // namespace zv::test
