// Time to open a new album of 300 12-megapixel JPEGs in the "Writable" mode: the
// synchronisation that records every picture, makes its two thumbnails (on all cores, and
// for comparison on one) and writes the information files, then the re-open of the same,
// now unchanged album, which must read no picture.
//
// The pictures are generated once into ZV_BENCH_ALBUM (default: "zv-bench-album" in the
// temporary folder) and kept. When vipsthumbnail is installed, it is timed right after our
// open on the same files, in one process per core, so that both figures come from the same
// load of the machine:
//   vipsthumbnail --size 160x120 -o OUT/%s.jpg <a share of the pictures>
// Each open also tells how many syncs it asked of the kernel.
// Usage: albumopen_bench [pictures (300)] [width (4000)] [height (3000)] [threads (one per core)]

#include "control/album/albumsync.h"
#include "control/album/controlalbumservices.h"
#include "control/album/paralleljobs.h"
#include "control/base/progressreporter.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

// The syncs the open asks of the kernel, counted by standing in for the C library's calls
// (the program's own definitions take the place of the library's for Qt too) and passing
// each one on.
namespace {
std::atomic<int> g_fsync{0};
std::atomic<int> g_fdatasync{0};
std::atomic<int> g_syncfs{0};

template <typename F> F nextDefinition(const char* name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}
} // namespace

extern "C" int fsync(int fd)
{
    static const auto real = nextDefinition<int (*)(int)>("fsync");
    ++g_fsync;
    return real(fd);
}

extern "C" int fdatasync(int fd)
{
    static const auto real = nextDefinition<int (*)(int)>("fdatasync");
    ++g_fdatasync;
    return real(fd);
}

extern "C" int syncfs(int fd)
{
    static const auto real = nextDefinition<int (*)(int)>("syncfs");
    ++g_syncfs;
    return real(fd);
}

namespace {

void resetSyncCounts()
{
    g_fsync = 0;
    g_fdatasync = 0;
    g_syncfs = 0;
}

void printSyncCounts()
{
    std::printf("  syncs: %d fdatasync, %d fsync, %d syncfs\n", g_fdatasync.load(), g_fsync.load(), g_syncfs.load());
}

QString albumFolder()
{
    const QByteArray env = qgetenv("ZV_BENCH_ALBUM");
    return env.isEmpty() ? QDir::tempPath() + QStringLiteral("/zv-bench-album") : QString::fromLocal8Bit(env);
}

// A photograph-like picture: smooth shading with fine noise, so the JPEG has a camera's weight.
QByteArray makePhoto(int width, int height, int seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(quint32(seed + 1));
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int n = int(random.bounded(24));
            line[x] = qRgb((x * 255 / width + seed * 13 + n) & 255, (y * 255 / height + n) & 255,
                           ((x + y) * 128 / (width + height) + seed * 7 + n) & 255);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 92);
    return bytes;
}

bool ensurePictures(const QString& folder, int count, int width, int height)
{
    QDir().mkpath(folder);
    const QList<bool> made = orvi::ParallelJobs::run(count, [&](int i) {
        const QString path = folder + QStringLiteral("/IMG_%1.jpg").arg(i + 1, 4, 10, QLatin1Char('0'));
        if (QFile::exists(path))
            return true;
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(makePhoto(width, height, i)) > 0;
    });
    return !made.contains(false);
}

void clearInformation(const QString& folder)
{
    QDir(folder + QStringLiteral("/sFolder")).removeRecursively();
    QDir(folder + QStringLiteral("/rFolder")).removeRecursively();
    QFile::remove(folder + QStringLiteral("/TextPicInfo3.txt"));
    QDir().mkpath(folder + QStringLiteral("/sFolder"));
    QDir().mkpath(folder + QStringLiteral("/rFolder"));
}

orvi::ControlState openState(const QString& folder)
{
    orvi::ControlState s;
    s.OpenAlbFolder = folder;
    s.AlbInfoFolder = folder;
    s.InfoSFolder = folder + QStringLiteral("/sFolder");
    s.InfoRFolder = folder + QStringLiteral("/rFolder");
    s.AlbOpenMode = orvi::kModeWritable;
    s.WritableDisk = true;
    s.LeedSavePicType = 98;
    s.DriveType = 2;
    return s;
}

// Notes when the synchronisation reaches its phases: the progress bar shows 2 once the new
// pictures are recorded, and 98 once the last thumbnail is made.
class PhaseClock : public orvi::ProgressReporter
{
public:
    explicit PhaseClock(const QElapsedTimer& timer) : m_timer(timer) {}
    int progressValue() const override { return m_value; }
    void setProgressValue(int value) override
    {
        m_value = value;
        if (value == 2 && m_recorded < 0)
            m_recorded = m_timer.nsecsElapsed();
        if (value == 98)
            m_thumbnails = m_timer.nsecsElapsed();
    }
    double recordedSeconds() const { return double(m_recorded) / 1e9; }
    double thumbnailSeconds() const { return double(m_thumbnails - m_recorded) / 1e9; }

private:
    const QElapsedTimer& m_timer;
    int m_value = 0;
    qint64 m_recorded = -1;
    qint64 m_thumbnails = -1;
};

// Opens the album from empty information; answers the seconds taken, or -1 on failure.
double timeOpen(const QString& folder, int threads, orvi::ControlState& state)
{
    clearInformation(folder);
    state = openState(folder);
    QElapsedTimer timer;
    PhaseClock clock(timer);
    orvi::ControlAlbumServices services(orvi::ControlAlbumServices::Hooks{{}, {}, &clock});
    services.setThreadCount(threads);
    resetSyncCounts();
    timer.start();
    if (!orvi::AlbumSync::SyncAlbumWithFolder(state, services, state.AlbOpenMode))
        return -1;
    const double total = double(timer.nsecsElapsed()) / 1e9;
    printSyncCounts();
    std::printf("  records of the new pictures %.2f s, thumbnails %.2f s, the rest %.2f s\n", clock.recordedSeconds(),
                clock.thumbnailSeconds(), total - clock.recordedSeconds() - clock.thumbnailSeconds());
    return total;
}

// Seconds that vipsthumbnail takes for the album's pictures in `processes` processes;
// -1 when it is not installed or fails.
double timeVipsThumbnail(const QString& folder, int count, int processes)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("vipsthumbnail"));
    if (program.isEmpty())
        return -1;
    const QString out = folder + QStringLiteral("-vips");
    QDir(out).removeRecursively();
    QDir().mkpath(out);
    QList<QStringList> shares(processes);
    for (int i = 0; i < count; ++i) {
        shares[i % processes] << folder + QStringLiteral("/IMG_%1.jpg").arg(i + 1, 4, 10, QLatin1Char('0'));
    }
    QElapsedTimer timer;
    timer.start();
    std::vector<std::unique_ptr<QProcess>> running;
    for (const QStringList& share : std::as_const(shares)) {
        if (share.isEmpty())
            continue;
        auto process = std::make_unique<QProcess>();
        process->start(program, QStringList{QStringLiteral("--size"), QStringLiteral("160x120"), QStringLiteral("-o"),
                                            out + QStringLiteral("/%s.jpg")} +
                                    share);
        running.push_back(std::move(process));
    }
    bool ok = true;
    for (const auto& process : running)
        ok = process->waitForFinished(-1) && process->exitCode() == 0 && ok;
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    QDir(out).removeRecursively();
    return ok ? seconds : -1;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int count = args.size() > 1 ? args[1].toInt() : 300;
    const int width = args.size() > 2 ? args[2].toInt() : 4000;
    const int height = args.size() > 3 ? args[3].toInt() : 3000;
    const QString folder = albumFolder();

    std::printf("album %s: %d pictures of %d x %d\n", qPrintable(folder), count, width, height);
    if (!ensurePictures(folder, count, width, height)) {
        std::fprintf(stderr, "could not write the pictures\n");
        return 1;
    }

    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    const int threads = args.size() > 4 ? std::max(1, args[4].toInt()) : cores;
    orvi::ControlState state;
    const double parallel = timeOpen(folder, threads, state);
    std::printf("first open, %d threads:  %.2f s (%d pictures)\n", threads, parallel, int(state.Album.PicN));

    const double vips = timeVipsThumbnail(folder, count, cores);
    if (vips >= 0)
        std::printf("vipsthumbnail, %d processes: %.2f s\n", cores, vips);

    orvi::ControlState reopened = openState(folder);
    reopened.Album = state.Album;
    reopened.Pictures = state.Pictures;
    orvi::ControlAlbumServices services;
    QElapsedTimer timer;
    resetSyncCounts();
    timer.start();
    const bool ok = orvi::AlbumSync::SyncAlbumWithFolder(reopened, services, reopened.AlbOpenMode);
    std::printf("re-open, unchanged:      %.3f s (%s)\n", double(timer.nsecsElapsed()) / 1e9,
                ok && !reopened.Edited ? "nothing written" : "FAILED");
    printSyncCounts();

    if (!qEnvironmentVariableIsSet("ZV_BENCH_SKIP_SERIAL")) {
        orvi::ControlState serialState;
        const double serial = timeOpen(folder, 1, serialState);
        std::printf("first open, 1 thread:    %.2f s\n", serial);
    }
    return parallel < 0 ? 1 : 0;
}
