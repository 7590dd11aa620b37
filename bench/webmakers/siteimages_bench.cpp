// An exhibition site of N pictures of 4000 x 3000 at the site's defaults, two ways:
//   first build - the whole build a user starts into an empty root folder, with the settings
//                 the editor gives a new site: the image step (for every picture its framed
//                 image at the three screen classes, its enlarged image at the three classes
//                 and its thumbnail), the resources and the pages, timed through the last
//                 page;
//   rebuild     - the image step alone again over the site just built (the images of the
//                 build before are emptied out of the folders first).
// Each against the floor measured right before and right after it in the same round: each
// picture read and decoded by libjpeg-turbo in process at the DCT scale that covers the
// largest of its outputs, resized smoothly to each of the seven sizes the step made, each
// encoded at the step's quality and written, on one thread per core of Qt's shared pool, then
// one sync of the destination (into an empty folder: the floor's old files are removed before
// it is timed). Wall and processor time are compared, and the page faults of each are shown;
// the medians of the rounds are printed with the load of the machine. The rebuild deletes the
// old site within the user's wait, while the floor's old files go before its clock starts: the
// rebuild is also compared with the floor plus that deletion.
//
// The pictures are those of ZV_BENCH_ALBUM (default: "zv-bench-album" in the temporary
// folder), made there when missing. When a folder is given, the site of the last round's
// first build is kept in it, so that the sites of two builds of the program can be compared.
// Usage: siteimages_bench [pictures (300)] [rounds (3)] [folder to keep the site in]

#include "app/foundation/madefiles/maderecord.h"
#include "app/web/exhibition/builder/exhibitionsitebuilder.h"
#include "app/web/exhibition/builder/siteimages.h"
#include "app/web/exhibition/records/pdsrecords.h"
#include "bench/common/benchsupport.h"
#include "platform/imaging/jpeg/jpegcodec.h"
#include "platform/programfolder/programfolder.h"
#include "platform/prompt/scriptedprompt.h"
#include "platform/threads/paralleljobs.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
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

// Processor seconds and page faults of the process (all threads) so far.
struct Usage
{
    double cpu = 0;
    double faults = 0;
    Usage operator-(const Usage& o) const { return {cpu - o.cpu, faults - o.faults}; }
    Usage operator+(const Usage& o) const { return {cpu + o.cpu, faults + o.faults}; }
    Usage half() const { return {cpu / 2, faults / 2}; }
};

Usage usage()
{
    rusage u = {};
    ::getrusage(RUSAGE_SELF, &u);
    return {zvbench::processCpuSeconds(), double(u.ru_minflt + u.ru_majflt)};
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

// *removal: how long the deletion of the floor's former outputs took, before its clock starts.
double floorSeconds(const QStringList& paths, const QList<QList<QSize>>& sizes, const QString& out, Usage* used,
                    double* removal)
{
    QElapsedTimer removing;
    removing.start();
    QDir(out).removeRecursively();
    *removal = double(removing.nsecsElapsed()) / 1e9;
    QDir().mkpath(out);
    const int quality = zv::jpeg::qualityFromFactor(15);
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    const Usage before = usage();
    QElapsedTimer timer;
    timer.start();
    const int workers = int(unsigned(zv::usableCores()));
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
    *used = usage() - before;
    return failed ? -1 : seconds;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    zv::ScriptedPrompt prompts;
    zv::setPromptService(&prompts);
    const int count = std::clamp(argc > 1 ? std::atoi(argv[1]) : 300, 1, int(kPdsMaxPictures));
    const int rounds = std::max(1, argc > 2 ? std::atoi(argv[2]) : 3);
    const QString album = albumFolder();
    if (!zvbench::ensureCameraPictures(album, count)) {
        std::fprintf(stderr, "cannot make the pictures in %s\n", qPrintable(album));
        return 1;
    }
    QStringList paths;
    auto pics = std::make_unique<orvi::PictureTable>();
    for (int i = 0; i < count; ++i) {
        const QString name = zvbench::cameraPictureName(i);
        paths << album + QLatin1Char('/') + name;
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
    const QString work = QDir::tempPath() + QStringLiteral("/zv-bench-siteimages-%1").arg(::getpid());
    const QString root = work + QStringLiteral("/site");
    // The settings the editor gives a new site of the album.
    auto freshSettings = [&] {
        *records = PdsRecords();
        SetDefaultPdsSettings(*records, pdsAlbum);
        records->PdsInfo.RootFolder = root;
    };
    SiteContext ctx{*records, albumInfo, *pics, album, album, zv::programFolder(), {}};
    auto failed = [&](const char* what, const SiteRun& run) {
        std::fprintf(stderr, "the %s failed: %s %s %s\n", what, qPrintable(run.failure ? run.failure->file : QString()),
                     qPrintable(run.failure ? run.failure->reason : QString()),
                     qPrintable(prompts.shownTexts().join(QStringLiteral(" / "))));
        std::exit(1);
    };
    // The first build: the root folder empty (as the editor makes it), new settings.
    auto firstBuild = [&](Usage* used) {
        QDir(root).removeRecursively();
        QDir().mkpath(root);
        freshSettings();
        prompts.clear();
        const Usage before = usage();
        QElapsedTimer timer;
        timer.start();
        ExhibitionSiteBuilder builder(ctx);
        if (!builder.buildSite())
            failed("first build", builder.run());
        *used = usage() - before;
        return double(timer.nsecsElapsed()) / 1e9;
    };
    auto rebuildImages = [&](Usage* used) {
        const Usage before = usage();
        QElapsedTimer timer;
        timer.start();
        // The builder's step: the old site (what the record of the build before names) goes
        // aside and is deleted while the images are made.
        ExhibitionSiteBuilder builder(ctx);
        if (!builder.MakeSiteImages())
            failed("image step", builder.run());
        *used = usage() - before;
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        // A whole build records what it wrote when its last step is done.
        RecordMadeFiles(WholeFolderScope(records->PdsInfo.RootFolder), builder.run().made);
        return seconds;
    };

    std::printf("site of %d pictures, %d rounds; %s\n", count, rounds, qPrintable(zvbench::machineLoad()));
    // A build and a floor first, not counted: they start the pool's threads and grow the
    // memory that later rounds reuse, and the build gives the sizes the floor makes.
    Usage unused;
    firstBuild(&unused);
    QList<QList<QSize>> sizes;
    for (int i = 0; i < count; ++i)
        sizes << outputSizes(records->PdsPictures[size_t(i)]);
    const QString floorOut = work + QStringLiteral("/floor");
    double removal = 0;
    floorSeconds(paths, sizes, floorOut, &unused, &removal);

    struct Series
    {
        const char* name;
        std::function<double(Usage*)> run;
        // A rebuild deletes the old site within the user's wait; its floor is also given
        // with the deletion of the floor's own former outputs.
        bool replaces;
        QList<double> floors, steps, ratios, cpuRatios, replacingRatios;
    };
    Series series[] = {{"first build through the last page", firstBuild, false, {}, {}, {}, {}, {}},
                       {"rebuild of the images", rebuildImages, true, {}, {}, {}, {}, {}}};
    for (int r = 0; r < rounds; ++r) {
        for (Series& one : series) {
            Usage before, made, after;
            double removalBefore = 0, removalAfter = 0;
            const double floorBefore = floorSeconds(paths, sizes, floorOut, &before, &removalBefore);
            const double seconds = one.run(&made);
            const double floorAfter = floorSeconds(paths, sizes, floorOut, &after, &removalAfter);
            const double floor = (floorBefore + floorAfter) / 2;
            const double replacing = floor + (removalBefore + removalAfter) / 2;
            const Usage floorUsage = (before + after).half();
            std::printf("  %s: floor %.2f s (%.2f before, %.2f after; processor %.2f s, %.0f page faults); %.2f s "
                        "(processor %.2f s, %.0f page faults) = %.2f x floor, %.2f x its processor time\n",
                        one.name, floor, floorBefore, floorAfter, floorUsage.cpu, floorUsage.faults, seconds, made.cpu,
                        made.faults, seconds / floor, made.cpu / floorUsage.cpu);
            one.floors << floor;
            one.steps << seconds;
            one.ratios << seconds / floor;
            one.cpuRatios << made.cpu / floorUsage.cpu;
            if (one.replaces) {
                std::printf("    with the deletion of the floor's former outputs: floor %.2f s = %.2f x floor\n",
                            replacing, seconds / replacing);
                one.replacingRatios << seconds / replacing;
            }
        }
    }
    for (const Series& one : series)
        std::printf("median of the %s: floor %.2f s, %.2f s, %.2f x the floor, %.2f x its processor time; %s\n",
                    one.name, zvbench::median(one.floors), zvbench::median(one.steps), zvbench::median(one.ratios),
                    zvbench::median(one.cpuRatios), qPrintable(zvbench::machineLoad()));
    std::printf("median of the rebuild against the floor with the deletion of its former outputs: %.2f x\n",
                zvbench::median(series[1].replacingRatios));
    if (argc > 3) {
        const QString keep = QString::fromLocal8Bit(argv[3]);
        QDir(keep).removeRecursively();
        Usage last;
        firstBuild(&last);
        if (!QDir().rename(root, keep))
            std::fprintf(stderr, "cannot keep the site in %s\n", qPrintable(keep));
    }
    QDir(work).removeRecursively();
    return 0;
}
