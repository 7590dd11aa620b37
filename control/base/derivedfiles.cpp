#include "control/base/derivedfiles.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

namespace orvi {

namespace {

std::mutex g_mutex;
// A folder written to on each file system that has unsynced derived files, by device.
QHash<dev_t, QByteArray> g_unsynced;

void remember(const QByteArray& folder)
{
    struct stat st = {};
    if (::stat(folder.constData(), &st) != 0)
        return;
    std::lock_guard<std::mutex> lock(g_mutex);
    g_unsynced.insert(st.st_dev, folder);
}

bool writeAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        left -= n;
    }
    return true;
}

// A fresh name beside the target, of the pattern the open clears away when a write was cut short.
QByteArray temporaryName(const QByteArray& target)
{
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    QByteArray name = target + '.';
    for (int i = 0; i < 6; ++i)
        name += kLetters[QRandomGenerator::global()->bounded(52)];
    return name;
}

} // namespace

zv::ImageResult DerivedFiles::save(const QImage& image, const QString& path, zv::SaveFormat format, int bitsPerPixel,
                                   int qualityFactor)
{
    zv::SaveOptions options;
    options.bitsPerPixel = bitsPerPixel;
    options.qualityFactor = qualityFactor;
    zv::ImageResult why;
    const std::optional<QByteArray> bytes = zv::encodeImage(image, format, options, &why);
    if (!bytes)
        return why;
    const auto failed = [](const QString& text) {
        return zv::ImageResult::failure(zv::ImageStatus::WriteFailed, text);
    };
    // A read-only file (no write permission for its owner) is not replaced, whoever we run as.
    const QFileInfo existing(path);
    if (existing.exists() && !existing.permissions().testFlag(QFileDevice::WriteOwner))
        return failed(QStringLiteral("the file is read-only"));

    const QByteArray target = QFile::encodeName(path);
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QByteArray temporary = temporaryName(target);
        const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return failed(QString::fromLocal8Bit(::strerror(errno)));
        }
        const bool written = writeAll(fd, *bytes);
        const bool closed = ::close(fd) == 0;
        if (!written || !closed || ::rename(temporary.constData(), target.constData()) != 0) {
            const int error = errno;
            ::unlink(temporary.constData());
            return failed(QString::fromLocal8Bit(::strerror(error)));
        }
        const qsizetype slash = target.lastIndexOf('/');
        remember(slash > 0 ? target.left(slash) : QByteArray(slash == 0 ? "/" : "."));
        return zv::ImageResult::success();
    }
    return failed(QStringLiteral("no temporary name is free"));
}

void DerivedFiles::syncWritten()
{
    QHash<dev_t, QByteArray> folders;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        folders.swap(g_unsynced);
    }
    for (const QByteArray& folder : std::as_const(folders)) {
        const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            continue;
        ::syncfs(fd);
        ::close(fd);
    }
}

} // namespace orvi
