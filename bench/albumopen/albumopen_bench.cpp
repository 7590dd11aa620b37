// Opening an album of 300 12-megapixel JPEGs through IORVI, as the program does, against the
// floor: an in-process libjpeg-turbo decode of the same files at 1/8 scale on as many threads
// as the control uses, measured in the same round. Each round:
//   floor      - every picture read and decoded at 1/8 (what a thumbnail at least costs);
//   first open - AlbumOpen of the folder without album information, right after a sync: every
//                picture recorded, both thumbnails made, the information files written;
//   re-open    - AlbumClose, then AlbumOpen of the same, now unchanged album: the information
//                file and the folders are read, no picture;
//   dirty open - the first open again right after writing ZV_BENCH_DIRTY_MB (700) megabytes
//                that are not yet written back, as after copying an album from a card.
// The floor is measured right before and right after the first open, and the open is compared
// with their mean: on a machine shared with other work the load changes within seconds. Beside
// the times, the processor time of the floor and of the open (user and system, all threads)
// is compared: their ratio is the work the open does beyond the decode, which the load of the
// machine changes little.
// The medians of the rounds and the ratios to the floor are printed, with the peak memory of
// a first open, the syncs it asked for, how often it opened each picture and how often it
// wrote the album folder's ".hidden" (the calls are counted by standing in for the C
// library's, passing each one on).
//
// The pictures are generated once into ZV_BENCH_ALBUM (default: "zv-bench-album" in the
// temporary folder) and kept; the control's data folder is a fresh one beside it.
// Usage: albumopen_bench [pictures (300)] [rounds (5)]

#include "bench/common/benchsupport.h"
#include "control/IORVI.h"
#include "control/album/ORVI.h"
#include "platform/prompt/scriptedprompt.h"
#include "platform/threads/paralleljobs.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

std::atomic<int> g_fsync{0};
std::atomic<int> g_fdatasync{0};
std::atomic<int> g_syncfs{0};
std::atomic<int> g_sync{0};
std::atomic<bool> g_watching{false};
std::mutex g_openMutex;
QByteArray g_albumPrefix;           // "<album>/"
QHash<QByteArray, int> g_opens;     // picture file name -> opens while watching
std::atomic<int> g_hiddenWrites{0}; // "<album>/.hidden" put in place

template <typename F> F nextDefinition(const char* name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

void noteOpen(const char* path)
{
    if (!g_watching || !path)
        return;
    const QByteArray p(path);
    if (!p.startsWith(g_albumPrefix))
        return;
    const QByteArray rest = p.mid(g_albumPrefix.size());
    if (rest.contains('/'))
        return;
    if (rest.toLower().endsWith(".jpg")) {
        std::lock_guard<std::mutex> lock(g_openMutex);
        ++g_opens[rest];
    }
}

mode_t modeOf(int flags, va_list args)
{
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(args, int)) : 0;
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

extern "C" void sync()
{
    static const auto real = nextDefinition<void (*)()>("sync");
    if (g_watching)
        ++g_sync;
    real();
}

// The ".hidden" list is written through an unnamed temporary linked into place, or a named one
// renamed over it.
void noteReplaced(const char* target)
{
    if (g_watching && target && QByteArray(target) == g_albumPrefix + ".hidden")
        ++g_hiddenWrites;
}

extern "C" int linkat(int olddir, const char* oldpath, int newdir, const char* newpath, int flags)
{
    static const auto real = nextDefinition<int (*)(int, const char*, int, const char*, int)>("linkat");
    noteReplaced(newpath);
    return real(olddir, oldpath, newdir, newpath, flags);
}

extern "C" int rename(const char* oldpath, const char* newpath)
{
    static const auto real = nextDefinition<int (*)(const char*, const char*)>("rename");
    noteReplaced(newpath);
    return real(oldpath, newpath);
}

extern "C" int renameat(int olddir, const char* oldpath, int newdir, const char* newpath)
{
    static const auto real = nextDefinition<int (*)(int, const char*, int, const char*)>("renameat");
    noteReplaced(newpath);
    return real(olddir, oldpath, newdir, newpath);
}

extern "C" int open(const char* path, int flags, ...)
{
    static const auto real = nextDefinition<int (*)(const char*, int, ...)>("open");
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    noteOpen(path);
    return real(path, flags, mode);
}

extern "C" int open64(const char* path, int flags, ...)
{
    static const auto real = nextDefinition<int (*)(const char*, int, ...)>("open64");
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    noteOpen(path);
    return real(path, flags, mode);
}

extern "C" int openat(int dir, const char* path, int flags, ...)
{
    static const auto real = nextDefinition<int (*)(int, const char*, int, ...)>("openat");
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    noteOpen(path);
    return real(dir, path, flags, mode);
}

extern "C" int openat64(int dir, const char* path, int flags, ...)
{
    static const auto real = nextDefinition<int (*)(int, const char*, int, ...)>("openat64");
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    noteOpen(path);
    return real(dir, path, flags, mode);
}

namespace {

// The album of `count` pictures: the shared one of 300, or one of its own for another count.
QString albumFolder(int count)
{
    return zvbench::generatedAlbumFolder(QStringLiteral("zv-bench-album"), count, "ZV_BENCH_ALBUM");
}

// Writes megabytes of data that stay in the page cache, not yet written back.
void writeDirty(const QString& path, int megabytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return;
    QByteArray block(1 << 20, '\0');
    QRandomGenerator random(7);
    for (qsizetype i = 0; i < block.size(); i += 4)
        *reinterpret_cast<quint32*>(block.data() + i) = random.generate();
    for (int i = 0; i < megabytes; ++i)
        f.write(block);
    f.close();
}

struct Control
{
    QString data;
    std::unique_ptr<orvi::ORVI> control;

    // A fresh data folder, or (keep) the one a former process left, as at a later start.
    explicit Control(const QString& dataFolder, bool keep = false) : data(dataFolder)
    {
        if (!keep)
            QDir(data).removeRecursively();
        QDir().mkpath(data);
        control = std::make_unique<orvi::ORVI>();
        orvi::IORVI& c = *control;
        c.SetCurrentUserFolder(data);
        c.setStockNMax(3000);
        c.ReOpenStockInfo();
        c.SetLeedSavePicType(98);
    }
    orvi::IORVI& api() { return *control; }
};

struct OpenResult
{
    double seconds = -1;
    double cpuSeconds = -1;
    int pictures = 0;
    bool opened = false;
};

// The open as the program asks for it (frmMain's album opening).
OpenResult timeOpen(orvi::IORVI& c, const QString& folder)
{
    const double cpuBefore = zvbench::processCpuSeconds();
    QElapsedTimer timer;
    timer.start();
    c.AlbumOpen(folder, true, true, false, false, false, false);
    OpenResult r;
    r.seconds = double(timer.nsecsElapsed()) / 1e9;
    r.cpuSeconds = zvbench::processCpuSeconds() - cpuBefore;
    r.opened = c.AlbOpened();
    r.pictures = c.PicN();
    return r;
}

QStringList picturePaths(const QString& folder, int count)
{
    QStringList paths;
    for (int i = 0; i < count; ++i)
        paths << folder + QLatin1Char('/') + zvbench::cameraPictureName(i);
    return paths;
}

// One step of a fresh process (--child STEP PICTURES): "floor", "first" (the album's information
// cleared, a new data folder) or "reopen" (the album and the data folder as "first" left them).
// Prints "result SECONDS CPU-SECONDS PICTURES" of the step alone, after the process has started
// and made its application object, as the program has when it opens an album.
int runChild(const QString& step, int count)
{
    const QString folder = albumFolder(count);
    const QString data = folder + QStringLiteral("-data");
    const int threads = int(unsigned(zv::usableCores()));
    if (step == QLatin1String("floor")) {
        const QStringList paths = picturePaths(folder, count);
        const double cpuBefore = zvbench::processCpuSeconds();
        const double seconds = zvbench::decodeFloor(paths, QSize(320, 240), threads);
        std::printf("result %.6f %.6f %d\n", seconds, zvbench::processCpuSeconds() - cpuBefore, count);
        return seconds < 0 ? 1 : 0;
    }
    const bool first = step == QLatin1String("first");
    if (first)
        zvbench::clearInformation(folder);
    Control control(data, !first);
    const OpenResult r = timeOpen(control.api(), folder);
    std::printf("result %.6f %.6f %d\n", r.opened ? r.seconds : -1, r.cpuSeconds, r.pictures);
    std::fflush(stdout);
    control.api().AlbumClose(QString(), QString(), true);
    return r.opened ? 0 : 1;
}

struct ChildResult
{
    double seconds = -1;
    double cpuSeconds = -1;
    int pictures = 0;
};

ChildResult runChildProcess(const QString& step, int count)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), step, QString::number(count)});
    ChildResult r;
    if (!child.waitForFinished(600000))
        return r;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words.size() == 4 && words[0] == "result") {
            r.seconds = words[1].toDouble();
            r.cpuSeconds = words[2].toDouble();
            r.pictures = words[3].toInt();
        }
    }
    return r;
}

// --fresh [PICTURES (30)] [ROUNDS (9)]: each step in a process of its own, as a user meets it
// after starting the program: the floor, the first open, the re-open of the album it made,
// the floor again; the open is compared with the mean of the two floors around it.
int runFresh(int count, int rounds)
{
    const QString folder = albumFolder(count);
    std::printf("album %s: %d pictures of 4000 x 3000, each step in a fresh process\n", qPrintable(folder), count);
    if (!zvbench::ensureCameraPictures(folder, count)) {
        std::fprintf(stderr, "could not write the pictures\n");
        return 1;
    }
    QList<double> floors, firsts, ratios, cpuRatios, reopens;
    for (int round = 0; round < rounds; ++round) {
        std::printf("round %d (%s)\n", round + 1, qPrintable(zvbench::machineLoad()));
        const ChildResult floorBefore = runChildProcess(QStringLiteral("floor"), count);
        zvbench::clearInformation(folder);
        ::sync();
        const ChildResult first = runChildProcess(QStringLiteral("first"), count);
        const ChildResult again = runChildProcess(QStringLiteral("reopen"), count);
        const ChildResult floorAfter = runChildProcess(QStringLiteral("floor"), count);
        if (floorBefore.seconds <= 0 || floorAfter.seconds <= 0 || first.seconds <= 0 || again.seconds <= 0) {
            std::printf("  a step failed\n");
            continue;
        }
        const double floor = (floorBefore.seconds + floorAfter.seconds) / 2;
        const double floorCpu = (floorBefore.cpuSeconds + floorAfter.cpuSeconds) / 2;
        std::printf("  floor %.3f s (%.3f before, %.3f after); first open %.3f s (%d pictures) = %.3f x floor\n", floor,
                    floorBefore.seconds, floorAfter.seconds, first.seconds, first.pictures, first.seconds / floor);
        std::printf("    processor time: floor %.3f s, first open %.3f s = %.3f x floor\n", floorCpu, first.cpuSeconds,
                    first.cpuSeconds / floorCpu);
        std::printf("  first re-open in a fresh process %.1f ms (%d pictures)\n", again.seconds * 1000, again.pictures);
        floors << floor;
        firsts << first.seconds;
        ratios << first.seconds / floor;
        cpuRatios << first.cpuSeconds / floorCpu;
        reopens << again.seconds;
    }
    std::printf("\nmedians of %d rounds in fresh processes (%s at the end):\n", int(ratios.size()),
                qPrintable(zvbench::machineLoad()));
    std::printf("  floor (1/8 decode) %.3f s\n", zvbench::median(floors));
    std::printf("  first open %.3f s, %.3f x the floor (ratio of each round's own floor)\n", zvbench::median(firsts),
                zvbench::median(ratios));
    std::printf("  processor time of the first open %.3f x the floor's\n", zvbench::median(cpuRatios));
    std::printf("  first re-open in a process %.1f ms\n", zvbench::median(reopens) * 1000);
    QDir(folder + QStringLiteral("-data")).removeRecursively();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    zv::ScriptedPrompt prompts;
    zv::setPromptService(&prompts);
    const QStringList args = app.arguments();
    if (args.size() > 3 && args[1] == QLatin1String("--child"))
        return runChild(args[2], args[3].toInt());
    if (args.size() > 1 && args[1] == QLatin1String("--fresh"))
        return runFresh(args.size() > 2 ? args[2].toInt() : 30, args.size() > 3 ? std::max(1, args[3].toInt()) : 9);
    const int count = args.size() > 1 ? args[1].toInt() : 300;
    const int rounds = args.size() > 2 ? std::max(1, args[2].toInt()) : 5;
    const int dirtyMb =
        qEnvironmentVariableIsSet("ZV_BENCH_DIRTY_MB") ? qEnvironmentVariableIntValue("ZV_BENCH_DIRTY_MB") : 700;
    const QString folder = albumFolder(count);
    const QString data = folder + QStringLiteral("-data");
    const QString dirtyFile = folder + QStringLiteral("-dirty.bin");
    const int threads = int(unsigned(zv::usableCores()));
    g_albumPrefix = QFile::encodeName(folder) + '/';

    std::printf("album %s: %d pictures of 4000 x 3000, %d threads (the control uses one per core)\n",
                qPrintable(folder), count, threads);
    if (!zvbench::ensureCameraPictures(folder, count)) {
        std::fprintf(stderr, "could not write the pictures\n");
        return 1;
    }
    const QStringList paths = picturePaths(folder, count);
    qint64 bytes = 0;
    for (const QString& path : paths)
        bytes += QFileInfo(path).size();
    std::printf("pictures of %.2f MB on average\n", double(bytes) / count / 1e6);

    // The floor's wall time and processor time.
    const auto measureFloor = [&](double& cpuSeconds) {
        const double cpuBefore = zvbench::processCpuSeconds();
        const double seconds = zvbench::decodeFloor(paths, QSize(320, 240), threads);
        cpuSeconds = zvbench::processCpuSeconds() - cpuBefore;
        return seconds;
    };
    QList<double> floors, firsts, reopens, dirties, firstRatios, cpuRatios, dirtyRatios, peaks;
    for (int round = 0; round < rounds; ++round) {
        std::printf("round %d (%s)\n", round + 1, qPrintable(zvbench::machineLoad()));
        double floorCpuBefore = 0;
        const double floorBefore = measureFloor(floorCpuBefore);

        zvbench::clearInformation(folder);
        ::sync();
        Control clean(data);
        zvbench::resetPeakResident();
        const qint64 before = zvbench::peakResidentKilobytes();
        g_fsync = g_fdatasync = g_syncfs = g_sync = 0;
        g_hiddenWrites = 0;
        g_opens.clear();
        g_watching = true;
        const OpenResult first = timeOpen(clean.api(), folder);
        g_watching = false;
        const qint64 peak = zvbench::peakResidentKilobytes();
        int openedOnce = 0, openedMore = 0, most = 0;
        for (int n : std::as_const(g_opens)) {
            (n == 1 ? openedOnce : openedMore) += 1;
            most = std::max(most, n);
        }
        double floorCpuAfter = 0;
        const double floorAfter = measureFloor(floorCpuAfter);
        const double floor = (floorBefore + floorAfter) / 2;
        const double floorCpu = (floorCpuBefore + floorCpuAfter) / 2;
        std::printf("  floor %.3f s (%.3f before the open, %.3f after); first open %.3f s (%d pictures%s) = %.3f x "
                    "floor\n",
                    floor, floorBefore, floorAfter, first.seconds, first.pictures, first.opened ? "" : ", NOT OPENED",
                    first.seconds / floor);
        std::printf("    processor time: floor %.3f s, first open %.3f s = %.3f x floor\n", floorCpu, first.cpuSeconds,
                    first.cpuSeconds / floorCpu);
        std::printf("    peak memory %.1f MB (%.1f MB before); syncs: %d fdatasync, %d fsync, %d syncfs, %d sync\n",
                    double(peak) / 1024, double(before) / 1024, g_fdatasync.load(), g_fsync.load(), g_syncfs.load(),
                    g_sync.load());
        std::printf("    pictures opened once: %d, more than once: %d (at most %d times); album .hidden written %d "
                    "times\n",
                    openedOnce, openedMore, most, g_hiddenWrites.load());

        clean.api().AlbumClose(QString(), QString(), true);
        const OpenResult again = timeOpen(clean.api(), folder);
        std::printf("  re-open %.1f ms (%d pictures%s)\n", again.seconds * 1000, again.pictures,
                    again.opened ? "" : ", NOT OPENED");
        clean.api().AlbumClose(QString(), QString(), true);

        double dirtySeconds = -1;
        if (dirtyMb > 0) {
            zvbench::clearInformation(folder);
            ::sync();
            writeDirty(dirtyFile, dirtyMb);
            Control dirty(data);
            const OpenResult d = timeOpen(dirty.api(), folder);
            dirty.api().AlbumClose(QString(), QString(), true);
            QFile::remove(dirtyFile);
            dirtySeconds = d.seconds;
            std::printf("  first open after %d MB not yet written back %.3f s = %.3f x the open after a sync\n",
                        dirtyMb, d.seconds, d.seconds / first.seconds);
        }
        floors << floor;
        firsts << first.seconds;
        reopens << again.seconds;
        firstRatios << first.seconds / floor;
        cpuRatios << first.cpuSeconds / floorCpu;
        peaks << double(peak) / 1024;
        if (dirtySeconds > 0) {
            dirties << dirtySeconds;
            dirtyRatios << dirtySeconds / first.seconds;
        }
    }
    std::printf("\nmedians of %d rounds (%s at the end):\n", rounds, qPrintable(zvbench::machineLoad()));
    std::printf("  floor (1/8 decode, %d threads) %.3f s\n", threads, zvbench::median(floors));
    std::printf("  first open %.3f s, %.3f x the floor (ratio of each round's own floor)\n", zvbench::median(firsts),
                zvbench::median(firstRatios));
    std::printf("  processor time of the first open %.3f x the floor's\n", zvbench::median(cpuRatios));
    std::printf("  re-open %.1f ms\n", zvbench::median(reopens) * 1000);
    std::printf("  peak memory of the first open %.1f MB\n", zvbench::median(peaks));
    if (!dirties.isEmpty())
        std::printf("  first open after %d MB not written back %.3f s, %.3f x the open after a sync\n", dirtyMb,
                    zvbench::median(dirties), zvbench::median(dirtyRatios));
    if (!prompts.shown().isEmpty())
        std::printf("  boxes shown: %s\n", qPrintable(prompts.shownTexts().join(QStringLiteral(" | "))));
    QDir(data).removeRecursively();
    return 0;
}
