// Making an HTML page of N pictures of 4000 x 3000 (about 2.5 MB each) as a user does: the
// page maker's window opened on the chosen pictures (their thumbnails loaded into its work
// area and their files read once for what the user chose), the work album's copies of the
// pictures made beside the window while the user would edit, then 作成 with the maker's
// defaults (display images of 632 x 474 and thumbnails of 160 x 120 at JPEG level 70, the copy
// of the originals), until the finished page is on the disk. 作成 is timed from its click to
// the end of the make, against the floor measured right before and right after it in the same
// round: each picture read and decoded by libjpeg-turbo in process at the DCT scale that
// covers the display image, resized smoothly to both outputs, both encoded and written, and
// the original copied, on one thread per core of Qt's shared pool, then one sync of the
// destination (into an empty folder: the floor's old files are removed before it is timed,
// while the page maker empties the page of the round before as a user's remake does). Wall
// and processor time are compared, and the bytes written: the page's, and apart the window's
// load and the work album's copies beside the window. A page and a floor are made first and
// not counted. The medians of the rounds, the ratio of each round to its own floor and the
// share of the load are printed with the load of the machine.
//
// The pictures are generated once into ZV_BENCH_ALBUM (default: "zv-bench-album" in the
// temporary folder, shared with the album-open benchmark) and kept; their thumbnails are
// made in an information folder of the benchmark's own. When a folder is given, the page of
// the last round is kept in it, so that the pages of two builds can be compared.
// Usage: htmlpage_bench [pictures (300)] [rounds (7)] [folder to keep the page in]

#include "app/web/htmlmaker/frmHtmlPageMaker.h"
#include "app/web/htmlmaker/htmlcreate.h"
#include "bench/common/benchsupport.h"
#include "control/base/derivednames.h"
#include "platform/imaging/jpeg/jpegcodec.h"
#include "platform/prompt/scriptedprompt.h"
#include "platform/threads/paralleljobs.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLineEdit>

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

// The bytes the process has caused to be written to the storage so far (/proc/self/io).
qint64 bytesWritten()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : io.readAll().split('\n')) {
        if (line.startsWith("write_bytes:"))
            return line.mid(12).trimmed().toLongLong();
    }
    return 0;
}

double megabytes(qint64 bytes)
{
    return double(bytes) / 1e6;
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
double floorSeconds(const QStringList& paths, const QString& out, int quality, double* cpu, qint64* written)
{
    QDir(out).removeRecursively();
    QDir().mkpath(out);
    const double cpuBefore = zvbench::processCpuSeconds();
    const qint64 bytesBefore = bytesWritten();
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    QElapsedTimer timer;
    timer.start();
    const int workers = int(unsigned(zv::usableCores()));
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
    *written = bytesWritten() - bytesBefore;
    return failed ? -1 : seconds;
}

// What one make took: 作成's wait, and before it the load of the pictures and the work
// album's copies beside the window.
struct Made
{
    double seconds = 0;
    double cpu = 0;
    qint64 written = 0;
    double loadSeconds = 0;
    qint64 loadWritten = 0;
    double besideSeconds = 0;
    qint64 besideWritten = 0;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    zv::ScriptedPrompt prompts;
    zv::setPromptService(&prompts);
    const int count = std::clamp(argc > 1 ? std::atoi(argv[1]) : 300, 1, zv::kMaxHtmlEntries);
    const int rounds = std::max(1, argc > 2 ? std::atoi(argv[2]) : 7);
    const QString album = albumFolder();
    if (!zvbench::ensureCameraPictures(album, count)) {
        std::fprintf(stderr, "cannot make the pictures in %s\n", qPrintable(album));
        return 1;
    }
    const QString work = QDir::tempPath() + QStringLiteral("/zv-bench-htmlpage-%1").arg(::getpid());
    const QString info = work + QStringLiteral("/info");
    QDir().mkpath(work + QStringLiteral("/out"));
    QDir().mkpath(work + QStringLiteral("/program"));

    // The album as the main window hands it over: every picture chosen, each with its
    // thumbnail in the album's information folder.
    auto pics = std::make_unique<orvi::PictureTable>();
    QStringList paths;
    const QImage thumbnail = zvbench::plasmaPicture(160, 120, 1, 9);
    const std::optional<QByteArray> thumbBytes = zv::jpeg::encode(thumbnail, 90);
    for (int i = 0; i < count; ++i) {
        const QString name = zvbench::cameraPictureName(i);
        (*pics)[size_t(i)].FileName = name;
        (*pics)[size_t(i)].PicWidth = 4000;
        (*pics)[size_t(i)].PicHeight = 3000;
        paths << album + QLatin1Char('/') + name;
        if (!thumbBytes ||
            !zvbench::writeSmall(orvi::GetThumbnailBasePath(info, name) + QStringLiteral("j.jpg"), *thumbBytes)) {
            std::fprintf(stderr, "cannot write the thumbnails in %s\n", qPrintable(info));
            return 1;
        }
    }
    const QString pageFolder = work + QStringLiteral("/out");
    zv::HtmlPageCondition defaults;
    const int quality = zv::jpeg::qualityFromFactor(zv::JpegQualityFactor(defaults.JpgLevel));
    zv::HtmlMakerSession session;

    // The window opened on the chosen pictures (a new page: the work area emptied first),
    // then 作成 into the page folder; the page of the round before is replaced.
    auto step = [&]() {
        Made made;
        bool newPage = true;
        zv::HtmlMakerHost host;
        host.DataFolder = work + QStringLiteral("/data");
        host.ProgramFolder = work + QStringLiteral("/program");
        host.SelPicN = count;
        host.SelPics = pics.get();
        host.source.OpenAlbFolder = album;
        host.source.AlbumInfoFolder = info;
        host.HtmlPageNew = &newPage;
        QDir().mkpath(host.DataFolder);
        prompts.clear();
        for (int k = 0; k < 4; ++k)
            prompts.queueAnswer(zv::MsgResult::OK);
        const qint64 loadBefore = bytesWritten();
        QElapsedTimer timer;
        timer.start();
        zv::frmHtmlPageMaker maker(host, session);
        maker.show();
        maker.Timer2_Timer();
        made.loadSeconds = double(timer.nsecsElapsed()) / 1e9;
        made.loadWritten = bytesWritten() - loadBefore;
        // The work album's copies, beside the window while the user edits the page.
        session.workCopies->finish();
        made.besideSeconds = double(timer.nsecsElapsed()) / 1e9 - made.loadSeconds;
        made.besideWritten = bytesWritten() - loadBefore - made.loadWritten;
        // The page's folder and name typed into their boxes.
        auto* folderBox = maker.findChild<QLineEdit*>(QStringLiteral("txtPageFolder"));
        auto* nameBox = maker.findChild<QLineEdit*>(QStringLiteral("txtPageName"));
        if (!folderBox || !nameBox) {
            std::fprintf(stderr, "the page's folder and name boxes are missing\n");
            std::exit(1);
        }
        folderBox->setText(pageFolder);
        nameBox->setText(QStringLiteral("album"));
        // The click on 作成.
        const double cpuBefore = zvbench::processCpuSeconds();
        const qint64 bytesBefore = bytesWritten();
        timer.restart();
        if (maker.entries().EntryN != count || !maker.CreateHtmlPage()) {
            std::fprintf(stderr, "the page failed (%d entries): %s\n", maker.entries().EntryN,
                         qPrintable(prompts.shownTexts().join(QStringLiteral(" / "))));
            std::exit(1);
        }
        made.seconds = double(timer.nsecsElapsed()) / 1e9;
        made.cpu = zvbench::processCpuSeconds() - cpuBefore;
        made.written = bytesWritten() - bytesBefore;
        session.workCopies->finish();
        maker.hide();
        return made;
    };
    const QString floorOut = work + QStringLiteral("/floor");

    std::printf("HTML page of %d pictures, 作成 from its click, %d rounds; %s\n", count, rounds,
                qPrintable(zvbench::machineLoad()));
    // A page and a floor first, not counted: they read the pictures into the cache, start the
    // pool's threads and leave a page for the rounds to make again.
    double unused = 0;
    qint64 unusedBytes = 0;
    step();
    floorSeconds(paths, floorOut, quality, &unused, &unusedBytes);
    QList<double> floors, pages, loads, ratios, cpuRatios, pageMb, floorMb, loadMb, besideMb, besideSeconds;
    for (int r = 0; r < rounds; ++r) {
        double cpuBefore = 0, cpuAfter = 0;
        qint64 bytesBefore = 0, bytesAfter = 0;
        const double before = floorSeconds(paths, floorOut, quality, &cpuBefore, &bytesBefore);
        const Made page = step();
        const double after = floorSeconds(paths, floorOut, quality, &cpuAfter, &bytesAfter);
        const double floor = (before + after) / 2;
        const double cpuFloor = (cpuBefore + cpuAfter) / 2;
        const double floorBytes = megabytes((bytesBefore + bytesAfter) / 2);
        std::printf("  floor %.2f s (%.2f before, %.2f after; processor %.2f s; %.0f MB written); 作成 %.2f s "
                    "(processor %.2f s; %.0f MB written) = %.2f x floor, %.2f x its processor time; before it the "
                    "load %.2f s (%.0f MB) and the work album's copies beside the window %.2f s (%.0f MB)\n",
                    floor, before, after, cpuFloor, floorBytes, page.seconds, page.cpu, megabytes(page.written),
                    page.seconds / floor, page.cpu / cpuFloor, page.loadSeconds, megabytes(page.loadWritten),
                    page.besideSeconds, megabytes(page.besideWritten));
        floors << floor;
        pages << page.seconds;
        loads << page.loadSeconds;
        ratios << page.seconds / floor;
        cpuRatios << page.cpu / cpuFloor;
        pageMb << megabytes(page.written);
        floorMb << floorBytes;
        loadMb << megabytes(page.loadWritten);
        besideMb << megabytes(page.besideWritten);
        besideSeconds << page.besideSeconds;
    }
    std::printf("median: floor %.2f s (%.0f MB written), 作成 %.2f s (%.0f MB written), %.2f x the floor, %.2f x its "
                "processor time; before it the load %.2f s (%.0f MB) and the copies beside the window %.2f s "
                "(%.0f MB); %s\n",
                zvbench::median(floors), zvbench::median(floorMb), zvbench::median(pages), zvbench::median(pageMb),
                zvbench::median(ratios), zvbench::median(cpuRatios), zvbench::median(loads), zvbench::median(loadMb),
                zvbench::median(besideSeconds), zvbench::median(besideMb), qPrintable(zvbench::machineLoad()));
    if (argc > 3) {
        const QString keep = QString::fromLocal8Bit(argv[3]);
        QDir(keep).removeRecursively();
        QDir().mkpath(keep);
        zv::HtmlPageCondition cond;
        cond.PageFolder = pageFolder;
        cond.PageName = QStringLiteral("album");
        const zv::HtmlPagePaths made = zv::HtmlPagePathsFor(cond);
        if (!QDir().rename(made.PageFolder, keep + QStringLiteral("/album")) ||
            !QDir().rename(made.ThumbnailPagePath, keep + QStringLiteral("/album.htm")))
            std::fprintf(stderr, "cannot keep the page in %s\n", qPrintable(keep));
    }
    QDir(work).removeRecursively();
    return 0;
}
