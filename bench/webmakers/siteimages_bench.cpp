// The image step of an exhibition site of N pictures of 4000 x 3000 at the site's defaults:
// for every picture its framed image at the three screen classes, its enlarged image at the
// three classes and its thumbnail. Against the floor measured in the same round: each
// picture read and decoded by libjpeg-turbo in process at the DCT scale that covers the
// largest of its outputs, resized smoothly to each of the seven sizes the step made, each
// encoded at the step's quality and written, on one thread per core of Qt's shared pool,
// then one sync of the destination. Wall and processor time are compared; the medians of
// the rounds are printed with the load of the machine.
//
// The pictures are those of ZV_BENCH_ALBUM (default: "zv-bench-album" in the temporary
// folder), made by htmlpage_bench or albumopen_bench.
// Usage: siteimages_bench [pictures (300)] [rounds (3)]

#include "app/web/exhibition/builder/siteimages.h"
#include "app/web/exhibition/records/pdsrecords.h"
#include "bench/common/benchsupport.h"
#include "platform/imaging/jpegcodec.h"
#include "platform/programfolder/programfolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>

using namespace zv;
using namespace zv::exhibition;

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

// The seven sizes picture i was given by the step.
QList<QSize> outputSizes(const PdsPictureSetting& pic)
{
    QList<QSize> sizes;
    for (int k = 0; k < 3; ++k) {
        sizes << QSize(pic.FramedW[k], pic.FramedH[k]);
        sizes << QSize(pic.EnlargedW[k], pic.EnlargedH[k]);
    }
    sizes << QSize(pic.ThumbImageW, pic.ThumbImageH);
    return sizes;
}

double floorSeconds(const QStringList& paths, const QList<QList<QSize>>& sizes, const QString& out, double* cpu)
{
    QDir(out).removeRecursively();
    QDir().mkpath(out);
    const int quality = zv::jpeg::qualityFromFactor(15);
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    const double cpuBefore = zvbench::processCpuSeconds();
    QElapsedTimer timer;
    timer.start();
    const int workers = int(std::max(1u, std::thread::hardware_concurrency()));
    QSemaphore finished;
    for (int t = 0; t < workers; ++t) {
        QThreadPool::globalInstance()->start([&] {
            for (int i = next++; i < paths.size(); i = next++) {
                QSize cover;
                for (const QSize& s : sizes[i])
                    cover = cover.expandedTo(s);
                const zv::ImageLoad load = zv::jpeg::decode(zvbench::readAll(paths[i]), cover);
                if (!load.ok()) {
                    failed = true;
                    continue;
                }
                for (int k = 0; k < sizes[i].size(); ++k) {
                    const QImage image =
                        load.image.scaled(sizes[i][k], Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                    const auto bytes = zv::jpeg::encode(image, quality);
                    QFile f(out + QStringLiteral("/%1-%2.jpg").arg(i).arg(k));
                    if (!bytes || !f.open(QIODevice::WriteOnly) || f.write(*bytes) != bytes->size())
                        failed = true;
                }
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
    const int count = std::clamp(argc > 1 ? std::atoi(argv[1]) : 300, 1, int(kPdsMaxPictures));
    const int rounds = std::max(1, argc > 2 ? std::atoi(argv[2]) : 3);
    const QString album = albumFolder();
    QStringList paths;
    auto pics = std::make_unique<orvi::PictureTable>();
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("IMG_%1.jpg").arg(i + 1, 4, 10, QLatin1Char('0'));
        paths << album + QLatin1Char('/') + name;
        if (!QFile::exists(paths.last())) {
            std::fprintf(stderr, "%s is missing: run htmlpage_bench %d first\n", qPrintable(paths.last()), count);
            return 1;
        }
        (*pics)[size_t(i)].FileName = name;
        (*pics)[size_t(i)].PicWidth = 4000;
        (*pics)[size_t(i)].PicHeight = 3000;
    }
    orvi::AlbumInfo albumInfo;
    albumInfo.PicN = int16_t(count);
    auto records = std::make_unique<PdsRecords>();
    PdsAlbum pdsAlbum;
    pdsAlbum.AlbumRecord = &albumInfo;
    pdsAlbum.AlbumPics = pics.get();
    SetDefaultPdsSettings(*records, pdsAlbum);
    const QString work = QDir::tempPath() + QStringLiteral("/zv-bench-siteimages-%1").arg(::getpid());
    records->PdsInfo.RootFolder = work + QStringLiteral("/site");
    QDir().mkpath(records->PdsInfo.RootFolder);
    SiteContext ctx{*records, albumInfo, *pics, album, album, zv::programFolder(), {}};

    std::printf("site images of %d pictures, %d rounds; %s\n", count, rounds, qPrintable(zvbench::machineLoad()));
    QList<double> floors, steps, ratios, cpuRatios;
    for (int r = 0; r < rounds; ++r) {
        const double cpuBefore = zvbench::processCpuSeconds();
        QElapsedTimer timer;
        timer.start();
        SiteRun run;
        const bool made = MakeSiteImages(ctx, run);
        const double step = double(timer.nsecsElapsed()) / 1e9;
        const double stepCpu = zvbench::processCpuSeconds() - cpuBefore;
        if (!made) {
            std::fprintf(stderr, "the step failed: %s %s\n", qPrintable(run.failure ? run.failure->file : QString()),
                         qPrintable(run.failure ? run.failure->reason : QString()));
            return 1;
        }
        QList<QList<QSize>> sizes;
        for (int i = 0; i < count; ++i)
            sizes << outputSizes(records->PdsPictures[size_t(i)]);
        double floorCpu = 0;
        const double floor = floorSeconds(paths, sizes, work + QStringLiteral("/floor"), &floorCpu);
        std::printf("  floor %.2f s (processor %.2f s); step %.2f s (processor %.2f s) = %.2f x floor, %.2f x its "
                    "processor time\n",
                    floor, floorCpu, step, stepCpu, step / floor, stepCpu / floorCpu);
        floors << floor;
        steps << step;
        ratios << step / floor;
        cpuRatios << stepCpu / floorCpu;
    }
    std::printf("median: floor %.2f s, step %.2f s, %.2f x the floor, %.2f x its processor time; %s\n",
                zvbench::median(floors), zvbench::median(steps), zvbench::median(ratios), zvbench::median(cpuRatios),
                qPrintable(zvbench::machineLoad()));
    QDir(work).removeRecursively();
    return 0;
}
