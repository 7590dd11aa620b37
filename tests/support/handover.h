#pragma once
// Files one process of a test hands another (a flag, a ready mark, a pid, a result). Each is
// written whole under another name and renamed into place, so a name that appears already has
// all its bytes: the side that waits never reads one half-written. Header-only, so that the
// helper programs tests start (which do not link the test support library) use it too.

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>
#include <QThread>

#include <functional>
#include <optional>

namespace zv::test {

// Writes bytes to a temporary name beside path and renames it into place (creating folders).
inline bool handOver(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    // Never the in-place write QSaveFile falls back on where it cannot make a temporary file.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// The bytes of a handed-over file, or nothing while it is not there.
inline std::optional<QByteArray> handedOver(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// Waits, without running events, until the file at path is there and its bytes satisfy
// enough (any bytes, when none is given), while alive holds (always, when none is given).
// Returns those bytes; nothing when the time ran out or alive ended first.
inline std::optional<QByteArray> awaitHandedOver(const QString& path, qint64 timeoutMs,
                                                 const std::function<bool(const QByteArray&)>& enough = {},
                                                 const std::function<bool()>& alive = {})
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (const auto bytes = handedOver(path); bytes && (!enough || enough(*bytes)))
            return bytes;
        if (clock.elapsed() >= timeoutMs || (alive && !alive()))
            break;
        QThread::msleep(20);
    }
    // Once more: what was handed over as the wait ended still counts.
    if (const auto bytes = handedOver(path); bytes && (!enough || enough(*bytes)))
        return bytes;
    return std::nullopt;
}

} // namespace zv::test
