#pragma once
// What the timing programs share: camera-like test pictures, the decode floor a figure is
// compared with, and medians. Header only; each benchmark includes it once.

#include "platform/imaging/jpeg/jpegcodec.h"
#include "platform/threads/paralleljobs.h"
#include "tests/support/residentmemory.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QList>
#include <QRandomGenerator>
#include <QSemaphore>
#include <QThreadPool>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

namespace zvbench {

// A camera-like picture: a plasma (midpoint-displacement) field per channel, smooth at large
// scale and rough at small scale like foliage and sky, with sensor-like noise of the given
// strength on top. Saved at JPEG quality 92, a 4000 x 3000 picture weighs about 2.5 MB at
// noise 9 and about 5 MB at noise 22; the decoder has a camera's entropy to work through.
inline QImage plasmaPicture(int width, int height, int seed, int noise)
{
    // The plasma is made on a coarse square grid of side 2^k + 1 and stretched over the picture.
    const int side = 1025;
    std::vector<float> field(size_t(side) * side * 3);
    QRandomGenerator random(quint32(seed * 7919 + 17));
    auto at = [&](int x, int y, int c) -> float& { return field[(size_t(y) * side + x) * 3 + c]; };
    for (int c = 0; c < 3; ++c) {
        for (int y : {0, side - 1})
            for (int x : {0, side - 1})
                at(x, y, c) = float(random.bounded(256));
        float spread = 160;
        for (int step = side - 1; step > 1; step /= 2, spread *= 0.55f) {
            const int half = step / 2;
            auto jitter = [&] { return (float(random.generateDouble()) - 0.5f) * spread; };
            for (int y = half; y < side; y += step)
                for (int x = half; x < side; x += step)
                    at(x, y, c) = (at(x - half, y - half, c) + at(x + half, y - half, c) + at(x - half, y + half, c) +
                                   at(x + half, y + half, c)) /
                                      4 +
                                  jitter();
            for (int y = 0; y < side; y += half) {
                for (int x = (y / half) % 2 == 0 ? half : 0; x < side; x += step) {
                    float sum = 0;
                    int n = 0;
                    if (x >= half) {
                        sum += at(x - half, y, c);
                        ++n;
                    }
                    if (x + half < side) {
                        sum += at(x + half, y, c);
                        ++n;
                    }
                    if (y >= half) {
                        sum += at(x, y - half, c);
                        ++n;
                    }
                    if (y + half < side) {
                        sum += at(x, y + half, c);
                        ++n;
                    }
                    at(x, y, c) = sum / float(n) + jitter();
                }
            }
        }
    }
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const float fy = float(y) * float(side - 1) / float(std::max(1, height - 1));
        const int y0 = std::min(int(fy), side - 2);
        const float ty = fy - float(y0);
        for (int x = 0; x < width; ++x) {
            const float fx = float(x) * float(side - 1) / float(std::max(1, width - 1));
            const int x0 = std::min(int(fx), side - 2);
            const float tx = fx - float(x0);
            int rgb[3];
            for (int c = 0; c < 3; ++c) {
                const float top = at(x0, y0, c) * (1 - tx) + at(x0 + 1, y0, c) * tx;
                const float bottom = at(x0, y0 + 1, c) * (1 - tx) + at(x0 + 1, y0 + 1, c) * tx;
                const float v = top * (1 - ty) + bottom * ty + float(int(random.bounded(2 * noise + 1)) - noise);
                rgb[c] = std::clamp(int(std::lround(v)), 0, 255);
            }
            line[x] = qRgb(rgb[0], rgb[1], rgb[2]);
        }
    }
    return image;
}

// The file's bytes, or empty.
// The name of camera picture i of a generated album: IMG_0001.jpg, IMG_0002.jpg ...
inline QString cameraPictureName(int i)
{
    return QStringLiteral("IMG_%1.jpg").arg(i + 1, 4, 10, QLatin1Char('0'));
}

// A generated album of `count` pictures in the temporary folder: the shared one of 300 named
// `name`, or one of its own for another count; the environment variable `env`, when given and
// set, names another.
inline QString generatedAlbumFolder(const QString& name, int count, const char* env = nullptr)
{
    if (env) {
        const QByteArray given = qgetenv(env);
        if (!given.isEmpty())
            return QString::fromLocal8Bit(given);
    }
    const QString shared = QDir::tempPath() + QLatin1Char('/') + name;
    return count == 300 ? shared : shared + QLatin1Char('-') + QString::number(count);
}

// Runs make(i) for every i below count on all cores; false when any answered false.
inline bool onAllCores(int count, const std::function<bool(int)>& make)
{
    std::atomic<int> next{0};
    std::atomic<bool> ok{true};
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < unsigned(zv::usableCores()); ++t) {
        pool.emplace_back([&] {
            for (int i = next++; i < count; i = next++) {
                if (!make(i))
                    ok = false;
            }
        });
    }
    for (std::thread& t : pool)
        t.join();
    return ok;
}

// Makes the folder hold `count` photograph-like pictures of about 2.5 MB at 4000 x 3000
// (smooth shading with fine noise), on all cores; pictures already there are kept, so the
// albums of several benchmarks are made once. False when one could not be written.
inline bool ensureCameraPictures(const QString& folder, int count)
{
    QDir().mkpath(folder);
    return onAllCores(count, [&](int i) {
        const QString path = folder + QLatin1Char('/') + cameraPictureName(i);
        if (QFile::exists(path))
            return true;
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        plasmaPicture(4000, 3000, i, 9).save(&buffer, "JPEG", 92);
        QFile f(path + QStringLiteral(".part"));
        const bool written = f.open(QIODevice::WriteOnly) && f.write(bytes) > 0 && f.flush();
        f.close();
        QFile::rename(path + QStringLiteral(".part"), path);
        return written;
    });
}

// Leaves an album folder with its pictures only (".jpg"): its information, thumbnails and other
// files go, as before a first open.
inline void clearInformation(const QString& folder)
{
    QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        QDir(dir.filePath(name)).removeRecursively();
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) {
        if (!name.endsWith(QStringLiteral(".jpg")))
            QFile::remove(dir.filePath(name));
    }
}

// Writes a small file whole (made folders of the benchmarks); false when it could not.
inline bool writeSmall(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

inline QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The floor a figure is measured against: each file read and decoded in process by
// libjpeg-turbo at the DCT scale that covers `cover` (4000 x 3000 with 320 x 240: 1/8), on
// `threads` threads of Qt's shared pool, the threads the control's album open works on.
// Seconds; -1 when a file does not decode.
inline double decodeFloor(const QStringList& paths, QSize cover, int threads)
{
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    QElapsedTimer timer;
    timer.start();
    QThreadPool* const pool = QThreadPool::globalInstance();
    const int workers = std::max(1, threads);
    pool->setMaxThreadCount(std::max(pool->maxThreadCount(), workers));
    QSemaphore finished;
    for (int t = 0; t < workers; ++t) {
        pool->start([&] {
            for (int i = next++; i < paths.size(); i = next++) {
                if (!zv::jpeg::decode(readAll(paths[i]), cover).ok())
                    failed = true;
            }
            finished.release();
        });
    }
    finished.acquire(workers);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    return failed ? -1 : seconds;
}

// The processor time of the whole process so far, user and system, in seconds: the work a
// step did, whatever else the machine was running meanwhile.
inline double processCpuSeconds()
{
    rusage usage = {};
    if (::getrusage(RUSAGE_SELF, &usage) != 0)
        return 0;
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

inline double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The peak resident memory of the process since it started or since resetPeakResident(), in
// kilobytes; -1 when the kernel does not tell.
inline qint64 peakResidentKilobytes()
{
    const qint64 bytes = zv::test::statusBytes("VmHWM:");
    return bytes < 0 ? -1 : bytes / 1024;
}

// Sets the peak to the present resident memory.
inline void resetPeakResident()
{
    zv::test::resetPeakResident();
}

// The load of the machine (1-minute average) and its cores, for the report of a run.
inline QString machineLoad()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    const QByteArray text = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    return QStringLiteral("load average %1 on %2 cores")
        .arg(QString::fromLatin1(text.split(' ').value(0)))
        .arg(zv::usableCores());
}

// What a piece of work run in a child process of its own took.
struct Run
{
    double wall = -1;   // seconds
    double cpu = -1;    // user and system of the child, seconds
    double peakMb = -1; // the child's largest resident size
    bool ok = false;
};

inline double seconds(const timeval& t)
{
    return double(t.tv_sec) + double(t.tv_usec) / 1e6;
}

// Runs `work` in a child process and measures it from the fork to the child's end.
inline Run inChild(const std::function<int()>& work)
{
    QElapsedTimer timer;
    timer.start();
    const pid_t child = ::fork();
    if (child < 0)
        return {};
    if (child == 0)
        ::_exit(work());
    int status = 0;
    rusage usage = {};
    if (::wait4(child, &status, 0, &usage) != child)
        return {};
    Run run;
    run.wall = double(timer.nsecsElapsed()) / 1e9;
    run.cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    run.peakMb = double(usage.ru_maxrss) / 1024;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

} // namespace zvbench
