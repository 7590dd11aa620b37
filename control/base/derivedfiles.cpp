/*
 * Encodes pictures and puts derived files at their paths by writing a temporary file beside the
 * target and renaming it over the target. save encodes the whole picture first, then hands
 * saveWith a writer that puts those bytes on the descriptor. saveWith refuses a read-only target,
 * opens a fresh temporary name exclusively, runs the writer, closes the descriptor and renames.
 * Each failure after the open unlinks the temporary, so the path keeps either its old file or the
 * complete new one.
 */
#include "control/base/derivedfiles.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace orvi {

namespace {

// A write may take fewer bytes than asked, so the loop goes on from where it stopped; EINTR is
// retried, and any other negative return or a zero return ends with false.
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
    // Six of 52 letters follow the dot, for example "a.jpg" becomes "a.jpg.QxRtbZ".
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
    // Encoding comes before any disk access, so a picture that cannot be encoded leaves nothing
    // behind; why carries the encoder's reason.
    const std::optional<QByteArray> bytes = zv::encodeImage(image, format, options, &why);
    if (!bytes)
        return why;
    return saveWith(path, [&bytes](int fd) {
        return writeAll(fd, *bytes)
                   ? zv::ImageResult::success()
                   : zv::ImageResult::failure(zv::ImageStatus::WriteFailed, QString::fromLocal8Bit(::strerror(errno)));
    });
}

zv::ImageResult DerivedFiles::saveWith(const QString& path, const std::function<zv::ImageResult(int fd)>& write)
{
    const auto failed = [](const QString& text) {
        return zv::ImageResult::failure(zv::ImageStatus::WriteFailed, text);
    };
    // A read-only file (no write permission for its owner) is not replaced, whoever we run as.
    const QFileInfo existing(path);
    // Only the owner's write bit is tested; a path with no file yet passes.
    if (existing.exists() && !existing.permissions().testFlag(QFileDevice::WriteOwner))
        return failed(QStringLiteral("the file is read-only"));

    const QByteArray target = QFile::encodeName(path);
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QByteArray temporary = temporaryName(target);
        // O_EXCL makes the open fail on a name already there, so a file of another thread is never
        // taken over; O_NOFOLLOW refuses a symlink there. Only EEXIST tries a new name, up to 16
        // times.
        const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return failed(QString::fromLocal8Bit(::strerror(errno)));
        }
        const zv::ImageResult written = write(fd);
        // The descriptor is closed before the writer's result is looked at, so it is closed on
        // every path; a failing close also fails the save.
        const bool closed = ::close(fd) == 0;
        if (!written.ok()) {
            ::unlink(temporary.constData());
            return written;
        }
        if (!closed || ::rename(temporary.constData(), target.constData()) != 0) {
            // errno is kept before unlink, which may change it.
            const int error = errno;
            ::unlink(temporary.constData());
            return failed(QString::fromLocal8Bit(::strerror(error)));
        }
        return zv::ImageResult::success();
    }
    return failed(QStringLiteral("no temporary name is free"));
}

} // namespace orvi
