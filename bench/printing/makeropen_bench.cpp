// The opening of the print maker's and the page maker's windows on N chosen pictures, as the
// user waits: from the window's making (the menu's click) until its list holds every picture
// and has been drawn, against the floor of the same files copied the simplest fast way (each
// picture and its thumbnail copied by the kernel and flushed to the disk, as the makers' work
// copies are, one thread a core) in the same round, right before and right after. The longest time the window's thread
// went without handling its events is printed beside it.
//
// The pictures (4000 x 3000 camera-like JPEGs, about 2.5 MB) and their thumbnails are made once
// into ZV_BENCH_MAKERS_ALBUM (default: "zv-bench-makers-album" in the temporary folder) and kept.
// Usage: makeropen_bench [pictures (300)] [rounds (3)] [print|page|both (both)]

#include "app/foundation/settingsstore.h"
#include "app/printing/pagemaker/frmPageMaker.h"
#include "app/printing/printmaker/frmPrintMaker.h"
#include "bench/common/benchsupport.h"
#include "control/base/derivednames.h"
#include "platform/fs/fileops.h"
#include "platform/printing/printcontrol.h"
#include "platform/prompt/scriptedprompt.h"
#include "platform/threads/paralleljobs.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>
#include <memory>

using namespace zv;

namespace {

QString albumFolder()
{
    const QByteArray env = qgetenv("ZV_BENCH_MAKERS_ALBUM");
    return env.isEmpty() ? QDir::tempPath() + QStringLiteral("/zv-bench-makers-album") : QString::fromLocal8Bit(env);
}

// Each picture's thumbnail where the album keeps it, made once.
bool ensureThumbnails(const QString& album, int count)
{
    for (int i = 0; i < count; ++i) {
        const QString thumb =
            orvi::GetThumbnailBasePath(album, zvbench::cameraPictureName(i)) + QStringLiteral("j.jpg");
        if (QFile::exists(thumb))
            continue;
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        zvbench::plasmaPicture(160, 120, i, 9).save(&buffer, "JPEG", 85);
        if (!zvbench::writeSmall(thumb, bytes))
            return false;
    }
    return true;
}

// The floor: every picture and its thumbnail copied into a fresh folder and flushed, on all
// cores.
double floorSeconds(const QString& album, int count, const QString& target)
{
    QDir(target).removeRecursively();
    QDir().mkpath(target + QStringLiteral("/sFolder"));
    std::atomic<int> next{0};
    QElapsedTimer timer;
    timer.start();
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < unsigned(zv::usableCores()); ++t) {
        pool.emplace_back([&] {
            for (int i = next++; i < count; i = next++) {
                const QString name = zvbench::cameraPictureName(i);
                copyFile(album + QLatin1Char('/') + name, target + QLatin1Char('/') + name);
                const QString thumb = orvi::GetThumbnailBasePath(album, name) + QStringLiteral("j.jpg");
                copyFile(thumb, target + QStringLiteral("/sFolder/") + QFileInfo(thumb).fileName());
            }
        });
    }
    for (std::thread& t : pool)
        t.join();
    return double(timer.nsecsElapsed()) / 1e9;
}

// The user's wait for one opening, and the longest gap in the window's events meanwhile.
struct Opening
{
    double seconds = 0;
    qint64 longestGapMs = 0;
    int listed = 0;
};

template <class Window, class Host, class Session>
Opening open(Host& host, Session& session, const std::function<int(const Window&)>& listed)
{
    Opening o;
    QElapsedTimer gapClock;
    qint64 last = 0;
    QTimer ticks;
    ticks.setInterval(20);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        o.longestGapMs = std::max(o.longestGapMs, gapClock.elapsed() - last);
        last = gapClock.elapsed();
    });
    QElapsedTimer timer;
    timer.start();
    gapClock.start();
    ticks.start();
    {
        Window w(host, session);
        w.runModal = [](QDialog&) { return int(QDialog::Rejected); };
        w.show();
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (w.loaded())
                loop.quit();
        });
        poll.start(5);
        loop.exec();
        // The list is drawn with its pictures.
        w.repaint();
        o.seconds = double(timer.nsecsElapsed()) / 1e9;
        o.longestGapMs = std::max(o.longestGapMs, gapClock.elapsed() - last);
        ticks.stop();
        o.listed = listed(w);
        w.reject();
    }
    return o;
}

struct Figures
{
    QList<double> floors, runs, ratios, gaps;
};

void report(const char* what, const Figures& f)
{
    std::printf("median %s: floor %.2f s, opening %.2f s, %.2f x the floor, longest gap %.0f ms; %s\n", what,
                zvbench::median(f.floors), zvbench::median(f.runs), zvbench::median(f.ratios), zvbench::median(f.gaps),
                qPrintable(zvbench::machineLoad()));
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const QString work = QDir::tempPath() + QStringLiteral("/zv-bench-makeropen-%1").arg(::getpid());
    qputenv("HOME", work.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (work + QStringLiteral("/.config")).toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = std::clamp(argc > 1 ? std::atoi(argv[1]) : 300, 1, kMaxMakerEntries);
    const int rounds = std::max(1, argc > 2 ? std::atoi(argv[2]) : 3);
    const QString which = argc > 3 ? QString::fromLatin1(argv[3]) : QStringLiteral("both");
    const QString album = albumFolder();
    if (!zvbench::ensureCameraPictures(album, count) || !ensureThumbnails(album, count)) {
        std::fprintf(stderr, "cannot make the pictures in %s\n", qPrintable(album));
        return 1;
    }
    ScriptedPrompt prompt;
    setPromptService(&prompt);
    SettingsStore store;
    PrintControl printer;
    auto pics = std::make_unique<orvi::PictureTable>();
    for (int i = 0; i < count; ++i) {
        orvi::PictureInfo& p = (*pics)[size_t(i)];
        p.FileName = zvbench::cameraPictureName(i);
        p.PicWidth = 4000;
        p.PicHeight = 3000;
    }
    std::printf("%d pictures, %d rounds; %s\n", count, rounds, qPrintable(zvbench::machineLoad()));
    const auto hostOn = [&](MakerHost& host, PrintTables& tables, const QString& data) {
        QDir(data).removeRecursively();
        QDir().mkpath(data);
        host.DataFolder = data;
        host.tables = &tables;
        host.store = &store;
        host.VSPrinter1 = &printer;
        host.PrinterDevice = QStringLiteral("ZV bench: no such printer");
        host.SelPicN = count;
        host.SelPics = pics.get();
        host.OpenAlbFolder = album;
        host.AlbumInfoFolder = album;
    };
    const auto round = [&](const char* what, const std::function<Opening()>& run, Figures& f) {
        const double before = floorSeconds(album, count, work + QStringLiteral("/floor"));
        const Opening o = run();
        const double after = floorSeconds(album, count, work + QStringLiteral("/floor"));
        const double floor = (before + after) / 2;
        std::printf("  %s: floor %.2f s (%.2f before, %.2f after); opening %.2f s%s = %.2f x floor; longest gap "
                    "%lld ms\n",
                    what, floor, before, after, o.seconds, o.listed == count ? "" : " (NOT ALL LISTED)",
                    o.seconds / floor, static_cast<long long>(o.longestGapMs));
        f.floors << floor;
        f.runs << o.seconds;
        f.ratios << o.seconds / floor;
        f.gaps << double(o.longestGapMs);
    };

    if (which != QStringLiteral("page")) {
        PrintTables tables;
        tables.InitPrintSizeTable();
        tables.InitPaperSizeTable();
        Figures f;
        for (int r = 0; r < rounds; ++r) {
            PrintMakerHost host;
            hostOn(host, tables, work + QStringLiteral("/print"));
            PrintMakerSession session;
            round(
                "print maker",
                [&] {
                    return open<frmPrintMaker>(host, session, [](const frmPrintMaker& w) { return w.list().PrintN; });
                },
                f);
        }
        report("print maker", f);
    }
    if (which != QStringLiteral("print")) {
        PrintTables tables;
        tables.InitPaperSizeTable();
        tables.InitPageLayoutTable();
        Figures f;
        for (int r = 0; r < rounds; ++r) {
            PageMakerHost host;
            hostOn(host, tables, work + QStringLiteral("/page"));
            PageMakerSession session;
            round(
                "page maker",
                [&] { return open<frmPageMaker>(host, session, [](const frmPageMaker& w) { return w.list().PageN; }); },
                f);
        }
        report("page maker", f);
    }
    setPromptService(nullptr);
    QDir(work).removeRecursively();
    return 0;
}
