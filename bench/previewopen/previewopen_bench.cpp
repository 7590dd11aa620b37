// The first open of a camera album, whose pictures carry the Exif preview every camera writes,
// through IORVI as the program opens it, against its floor in the same round:
//   floor      - each picture's preview read from the file's head and decoded, both thumbnails
//                (160 x 120 and 80 x 60) encoded and written (temporary name, rename), on as
//                many threads as the control uses: the least work the thumbnails take;
//   first open - AlbumOpen of the folder without album information, right after a sync;
//   checks     - from the open's end until the control's check of the pictures' data (on idle
//                workers, after the first screen) has ended, where the control runs one.
// The floor is measured right before and right after the open and the open compared with their
// mean; processor time (user and system, all threads) is compared too. Medians are printed.
//
// The pictures are the 4000 x 3000 camera pictures of the album benchmark with a 160 x 120
// preview made from each and put in an Exif segment; they are made once into
// ZV_BENCH_PREVIEW_ALBUM (default: "zv-bench-preview-album" in the temporary folder) and kept.
// Usage: previewopen_bench [pictures (300)] [rounds (5)]

#include "bench/common/previewpictures.h"
#include "control/IORVI.h"
#include "control/album/ORVI.h"
#include "platform/exif/exifreader.h"
#include "platform/prompt/scriptedprompt.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <unistd.h>

#include <cstdio>

namespace {

QString albumFolder(int count)
{
    return zvbench::previewAlbumFolder(count);
}

bool writeThumbnail(const QImage& image, const QString& path)
{
    const std::optional<QByteArray> bytes = zv::jpeg::encode(image, 80);
    return bytes && zvbench::writeSmall(path + QStringLiteral(".tmp"), *bytes) &&
           ::rename(QFile::encodeName(path + QStringLiteral(".tmp")).constData(),
                    QFile::encodeName(path).constData()) == 0;
}

// The floor: every preview decoded and its two thumbnails written, on `threads` threads.
double previewFloor(const QStringList& paths, const QString& out, int threads)
{
    QDir(out).removeRecursively();
    QDir().mkpath(out);
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    QElapsedTimer timer;
    timer.start();
    std::vector<std::thread> pool;
    for (int t = 0; t < std::max(1, threads); ++t) {
        pool.emplace_back([&] {
            for (int i = next++; i < paths.size(); i = next++) {
                QFile f(paths[i]);
                const QByteArray head = f.open(QIODevice::ReadOnly) ? f.read(64 * 1024) : QByteArray();
                const zv::ImageLoad preview = zv::jpeg::decode(zv::exif::exifThumbnail(head));
                const QString base = out + QStringLiteral("/t%1").arg(i);
                if (!preview.ok() || !writeThumbnail(preview.image, base + QStringLiteral(".jpg")) ||
                    !writeThumbnail(preview.image.scaled(80, 60, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                                    base + QStringLiteral("j.jpg")))
                    failed = true;
            }
        });
    }
    for (std::thread& t : pool)
        t.join();
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    return failed ? -1 : seconds;
}

// Whether the control still checks the pictures' data; false for a control that runs no checks.
bool checksPending(orvi::ORVI& control)
{
    bool pending = false;
    if (control.metaObject()->indexOfMethod("previewChecksPending()") < 0)
        return false;
    QMetaObject::invokeMethod(&control, "previewChecksPending", Qt::DirectConnection, Q_RETURN_ARG(bool, pending));
    return pending;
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
    const int count = args.size() > 1 ? args[1].toInt() : 300;
    const int rounds = args.size() > 2 ? std::max(1, args[2].toInt()) : 5;
    const QString folder = albumFolder(count);
    const QString data = folder + QStringLiteral("-data");
    const QString floorOut = folder + QStringLiteral("-floor");
    const int threads = int(unsigned(zv::usableCores()));

    std::printf("album %s: %d pictures of 4000 x 3000 with Exif previews of 160 x 120, %d threads\n",
                qPrintable(folder), count, threads);
    if (!zvbench::ensurePreviewPictures(folder, count)) {
        std::fprintf(stderr, "could not write the pictures\n");
        return 1;
    }
    QStringList paths;
    for (int i = 0; i < count; ++i)
        paths << folder + QLatin1Char('/') + zvbench::cameraPictureName(i);

    const auto measureFloor = [&](double& cpuSeconds) {
        const double cpuBefore = zvbench::processCpuSeconds();
        const double seconds = previewFloor(paths, floorOut, threads);
        cpuSeconds = zvbench::processCpuSeconds() - cpuBefore;
        return seconds;
    };
    QList<double> floors, firsts, ratios, cpus, cpuRatios, checks, checkCpus;
    for (int round = 0; round < rounds; ++round) {
        std::printf("round %d (%s)\n", round + 1, qPrintable(zvbench::machineLoad()));
        double floorCpuBefore = 0;
        const double floorBefore = measureFloor(floorCpuBefore);

        zvbench::clearInformation(folder);
        ::sync();
        QDir(data).removeRecursively();
        QDir().mkpath(data);
        orvi::ORVI control;
        orvi::IORVI& api = control;
        api.SetCurrentUserFolder(data);
        api.setStockNMax(3000);
        api.ReOpenStockInfo();
        api.SetLeedSavePicType(98);

        const double cpuBefore = zvbench::processCpuSeconds();
        QElapsedTimer timer;
        timer.start();
        api.AlbumOpen(folder, true, true, false, false, false, false);
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        const double cpuSeconds = zvbench::processCpuSeconds() - cpuBefore;
        const bool opened = api.AlbOpened() && api.PicN() == count;

        // The checks after the open, to their end (the window's events run meanwhile).
        QElapsedTimer checkTimer;
        checkTimer.start();
        const double checkCpuBefore = zvbench::processCpuSeconds();
        const QDeadlineTimer deadline(600000);
        while (checksPending(control) && !deadline.hasExpired()) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
        const double checkSeconds = double(checkTimer.nsecsElapsed()) / 1e9;
        const double checkCpu = zvbench::processCpuSeconds() - checkCpuBefore;

        double floorCpuAfter = 0;
        const double floorAfter = measureFloor(floorCpuAfter);
        api.AlbumClose(QString(), QString(), true);
        if (!opened || floorBefore <= 0 || floorAfter <= 0) {
            std::printf("  a step failed (%s)\n", opened ? "floor" : "open");
            continue;
        }
        const double floor = (floorBefore + floorAfter) / 2;
        const double floorCpu = (floorCpuBefore + floorCpuAfter) / 2;
        std::printf("  floor %.3f s (%.3f before, %.3f after); first open %.3f s = %.2f x floor\n", floor, floorBefore,
                    floorAfter, seconds, seconds / floor);
        std::printf("    processor time: floor %.3f s, first open %.3f s = %.2f x floor\n", floorCpu, cpuSeconds,
                    cpuSeconds / floorCpu);
        std::printf("  data checks after the open: %.3f s, processor time %.3f s\n", checkSeconds, checkCpu);
        floors << floor;
        firsts << seconds;
        ratios << seconds / floor;
        cpus << cpuSeconds;
        cpuRatios << cpuSeconds / floorCpu;
        checks << checkSeconds;
        checkCpus << checkCpu;
    }
    std::printf("\nmedians of %d rounds (%s at the end):\n", int(ratios.size()), qPrintable(zvbench::machineLoad()));
    std::printf("  floor (decode %d previews, write their thumbnails, %d threads) %.3f s\n", count, threads,
                zvbench::median(floors));
    std::printf("  first open %.3f s, %.2f x the floor (ratio of each round's own floor)\n", zvbench::median(firsts),
                zvbench::median(ratios));
    std::printf("  processor time of the first open %.3f s, %.2f x the floor's\n", zvbench::median(cpus),
                zvbench::median(cpuRatios));
    std::printf("  data checks after the open %.3f s, processor time %.3f s\n", zvbench::median(checks),
                zvbench::median(checkCpus));
    if (!prompts.shown().isEmpty())
        std::printf("  boxes shown: %s\n", qPrintable(prompts.shownTexts().join(QStringLiteral(" | "))));
    QDir(data).removeRecursively();
    QDir(floorOut).removeRecursively();
    return 0;
}
