#pragma once
// A user's edit that only a file's change time tells apart: other bytes of the same length
// written in place (the inode stays) and the modification time put back, as a careful editor
// or a restore does.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>

namespace zv::test {

inline bool overwriteKeepingLengthAndTime(const QString& path, char fill = 'u')
{
    struct stat before = {};
    if (::stat(QFile::encodeName(path).constData(), &before) != 0)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    const bool written = file.write(QByteArray(qsizetype(before.st_size), fill)) == before.st_size;
    file.close();
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    return written && ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

} // namespace zv::test
