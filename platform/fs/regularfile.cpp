/*
 * Opens only regular files. The open is non-blocking, fstat checks the type on the opened
 * descriptor, blocking mode is restored, and QFile then takes the descriptor over.
 */
#include "platform/fs/regularfile.h"

#include "platform/fs/fsinternal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zv {

bool isRegularFile(const QString& path)
{
    struct stat st = {};
    return !path.isEmpty() && ::stat(fsinternal::enc(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool openRegularFile(QFile& file)
{
    const QString path = file.fileName();
    // An empty name, or one holding a NUL that the encoded path would be cut short at, fails at
    // once.
    if (path.isEmpty() || path.contains(QChar(0)))
        return false;
    // Non-blocking, so that a pipe without a writer cannot hold the open.
    const int fd = ::open(fsinternal::enc(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st = {};
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return false;
    }
    // On success the QFile closes the descriptor itself (AutoCloseHandle); on failure it is closed
    // here.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

} // namespace zv
