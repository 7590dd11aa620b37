// Making an HTML page of N pictures of 4000 x 3000 (about 2.5 MB each) with the page maker's
// defaults (display images of 632 x 474 and thumbnails of 160 x 120 at JPEG level 70, the
// copy of the originals), against the floor measured right before and right after it in the
// same round: each picture read and decoded by libjpeg-turbo in process at the DCT scale
// that covers the display image, resized smoothly to both outputs, both encoded and written,
// and the original copied, on one thread per core of Qt's shared pool, then one sync of the
// destination (into an empty folder: the floor's old files are removed before it is timed,
// while the page maker empties the page of the round before as a user's remake does). Wall
// and processor time are compared; a page and a floor are made first and not counted. The
// medians of the rounds and the ratio of each round to its own floor are printed with the
// load of the machine.
//
// The pictures are generated once into ZV_BENCH_ALBUM (default: "zv-bench-album" in the
// temporary folder, shared with the album-open benchmark) and kept. When a folder is given,
// the page of the last round is kept in it, so that the pages of two builds can be compared.
// Usage: htmlpage_bench [pictures (300)] [rounds (7)] [folder to keep the page in]

#include "app/web/htmlmaker/htmlcreate.h"
#include "bench/common/benchsupport.h"
#include "platform/imaging/jpegcodec.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <thread>

namespace {

QString albumFolder()
{
    const QByteArray env = qgetenv("ZV_BENCH_ALBUM");
    return env.isEmpty() ? QDir::tempPath() + QStringLiteral("/zv-bench-album") : QString::fromLocal8Bit(env);
}

void syncOnce(const QString& folder)
{
    const int fd = ::open(folder.toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::syncfs(fd);
        ::close(fd);
    }
}

// The floor: the same outputs by the shortest road. Seconds; -1 on a failure. *cpu: the
// processor time it took.
double floorSeconds(const QStringList& paths, const QString& out, int quality, double* cpu)
{
    QDir(out).removeRecursively();
    QDir().mkpath(out);
    const double cpuBefore = zvbench::processCpuSeconds();
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    QElapsedTimer timer;
    timer.start();
    const int workers = int(std::max(1u, std::thread::hardware_concurrency()));
    QSemaphore finished;
    auto write = [&](const QString& path, const std::optional<QByteArray>& bytes) {
        QFile f(path);
        if (!bytes || !f.open(QIODevice::WriteOnly) || f.write(*bytes) != bytes->size())
            failed = true;
    };
    for (int t = 0; t < workers; ++t) {
        QThreadPool::globalInstance()->start([&] {
            for (int i = next++; i < paths.size(); i = next++) {
                const QByteArray bytes = zvbench::readAll(paths[i]);
                const zv::ImageLoad load = zv::jpeg::decode(bytes, QSize(632, 474));
                if (!load.ok()) {
                    failed = true;
                    continue;
                }
                const QImage display = load.image.scaled(632, 474, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                const QImage thumb = display.scaled(160, 120, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                const QString name = QString::number(i) + QStringLiteral(".jpg");
                write(out + QStringLiteral("/d") + name, zv::jpeg::encode(display, quality));
                write(out + QStringLiteral("/t") + name, zv::jpeg::encode(thumb, quality));
                write(out + QStringLiteral("/o") + name, bytes);
            }
            finished.release();
        });
    }
    finished.acquire(workers);
    syncOnce(out);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    *cpu = zvbench::processCpuSeconds() - cpuBefore;
    return failed ? -1 : seconds;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = std::clamp(argc > 1 ? std::atoi(argv[1]) : 300, 1, zv::kMaxHtmlEntries);
    const int rounds = std::max(1, argc > 2 ? std::atoi(argv[2]) : 7);
    const QString album = albumFolder();
    if (!zvbench::ensureCameraPictures(album, count)) {
        std::fprintf(stderr, "cannot make the pictures in %s\n", qPrintable(album));
        return 1;
    }
    const QString work = QDir::tempPath() + QStringLiteral("/zv-bench-htmlpage-%1").arg(::getpid());
    QDir().mkpath(work + QStringLiteral("/out"));
    QDir().mkpath(work + QStringLiteral("/program"));

    auto list = std::make_unique<zv::HtmlEntryList>();
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        const QString name = zvbench::cameraPictureName(i);
        list->EntryPics[size_t(i)].FileName = name;
        list->EntryPics[size_t(i)].PicWidth = 4000;
        list->EntryPics[size_t(i)].PicHeight = 3000;
        list->EntryCreateNames[size_t(i)] = name;
        paths << album + QLatin1Char('/') + name;
    }
    list->EntryN = count;
    zv::HtmlPageCondition cond;
    cond.PageFolder = work + QStringLiteral("/out");
    cond.PageName = QStringLiteral("album");
    zv::HtmlMakerPaths maker;
    maker.WorkAlbumFolder = album;
    const int quality = zv::jpeg::qualityFromFactor(zv::JpegQualityFactor(cond.JpgLevel));

    auto step = [&](double* cpu) {
        const double cpuBefore = zvbench::processCpuSeconds();
        QElapsedTimer timer;
        timer.start();
        zv::EntryDispSizes sizes{};
        QString failure;
        if (!zv::WriteHtmlPage(cond, *list, maker, work + QStringLiteral("/program"), sizes, {}, &failure)) {
            std::fprintf(stderr, "the page failed: %s\n", qPrintable(failure));
            std::exit(1);
        }
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        *cpu = zvbench::processCpuSeconds() - cpuBefore;
        return seconds;
    };
    const QString floorOut = work + QStringLiteral("/floor");

    std::printf("HTML page of %d pictures, %d rounds; %s\n", count, rounds, qPrintable(zvbench::machineLoad()));
    // A page and a floor first, not counted: they read the pictures into the cache, start the
    // pool's threads and leave a page for the rounds to make again.
    double unused = 0;
    step(&unused);
    floorSeconds(paths, floorOut, quality, &unused);
    QList<double> floors, pages, ratios, cpuRatios;
    for (int r = 0; r < rounds; ++r) {
        double cpuBefore = 0, cpuPage = 0, cpuAfter = 0;
        const double before = floorSeconds(paths, floorOut, quality, &cpuBefore);
        const double page = step(&cpuPage);
        const double after = floorSeconds(paths, floorOut, quality, &cpuAfter);
        const double floor = (before + after) / 2;
        const double cpuFloor = (cpuBefore + cpuAfter) / 2;
        std::printf("  floor %.2f s (%.2f before, %.2f after; processor %.2f s); page %.2f s (processor %.2f s) = "
                    "%.2f x floor, %.2f x its processor time\n",
                    floor, before, after, cpuFloor, page, cpuPage, page / floor, cpuPage / cpuFloor);
        floors << floor;
        pages << page;
        ratios << page / floor;
        cpuRatios << cpuPage / cpuFloor;
    }
    std::printf("median: floor %.2f s, page %.2f s, %.2f x the floor, %.2f x its processor time; %s\n",
                zvbench::median(floors), zvbench::median(pages), zvbench::median(ratios), zvbench::median(cpuRatios),
                qPrintable(zvbench::machineLoad()));
    if (argc > 3) {
        const QString keep = QString::fromLocal8Bit(argv[3]);
        QDir(keep).removeRecursively();
        QDir().mkpath(keep);
        const zv::HtmlPagePaths made = zv::HtmlPagePathsFor(cond);
        if (!QDir().rename(made.PageFolder, keep + QStringLiteral("/album")) ||
            !QDir().rename(made.ThumbnailPagePath, keep + QStringLiteral("/album.htm")))
            std::fprintf(stderr, "cannot keep the page in %s\n", qPrintable(keep));
    }
    QDir(work).removeRecursively();
    return 0;
}
