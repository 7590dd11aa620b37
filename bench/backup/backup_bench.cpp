// The disk backup's copy of A albums of P pictures (ZV_BENCH_ALBUM's pictures, default the
// 300 of "zv-bench-album" in the temporary folder, dealt out to the albums) into one disk
// folder, against the floor measured before and after it in the same round: `cp -a` of the
// same albums followed by one `sync -f` of the destination. The medians of the rounds and
// the ratio of each round to its own floor are printed with the load of the machine.
// Usage: backup_bench [albums (10)] [rounds (3)]

#include "app/backup/backupcopy.h"
#include "bench/common/benchsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <unistd.h>

#include <cstdio>

using namespace zv;

namespace {

QString albumFolder()
{
    const QByteArray env = qgetenv("ZV_BENCH_ALBUM");
    return env.isEmpty() ? QDir::tempPath() + QStringLiteral("/zv-bench-album") : QString::fromLocal8Bit(env);
}

double seconds(QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int albums = std::max(1, argc > 1 ? std::atoi(argv[1]) : 10);
    const int rounds = std::max(1, argc > 2 ? std::atoi(argv[2]) : 3);
    const QStringList pictures = QDir(albumFolder()).entryList({QStringLiteral("IMG_*.jpg")}, QDir::Files, QDir::Name);
    if (pictures.isEmpty()) {
        std::fprintf(stderr, "no pictures in %s: run htmlpage_bench first\n", qPrintable(albumFolder()));
        return 1;
    }
    // The source: the albums as folders of hard links to the pictures (no extra disk space).
    const QString work = QDir::tempPath() + QStringLiteral("/zv-bench-backup-%1").arg(::getpid());
    const QString source = work + QStringLiteral("/source");
    BackupTable table;
    qint64 bytes = 0;
    for (int a = 0; a < albums; ++a) {
        BackupAlbum album;
        album.FolderPath = source + QStringLiteral("/album%1").arg(a + 1, 3, 10, QLatin1Char('0'));
        QDir().mkpath(album.FolderPath);
        for (int p = a; p < pictures.size(); p += albums) {
            const QString from = albumFolder() + QLatin1Char('/') + pictures[p];
            const QString to = album.FolderPath + QLatin1Char('/') + pictures[p];
            if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
                QFile::copy(from, to);
            album.PicPaths << to;
            bytes += QFileInfo(to).size();
        }
        album.PicFileCount = int(album.PicPaths.size());
        table.m_Albums << album;
    }
    table.openDisk(0, QStringLiteral("Disk001"));
    table.m_Complete = true;

    std::printf("backup of %d albums, %d files, %.0f MB, %d rounds; %s\n", albums, int(pictures.size()),
                double(bytes) / 1e6, rounds, qPrintable(zvbench::machineLoad()));
    const QString floorTarget = work + QStringLiteral("/floor");
    auto floorRun = [&] {
        QDir(floorTarget).removeRecursively();
        QDir().mkpath(floorTarget);
        QElapsedTimer timer;
        timer.start();
        QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), source, floorTarget + QStringLiteral("/")});
        QProcess::execute(QStringLiteral("sync"), {QStringLiteral("-f"), floorTarget});
        const double s = seconds(timer);
        QDir(floorTarget).removeRecursively();
        return s;
    };
    QList<double> floors, copies, ratios;
    int dropped = 0;
    for (int r = 0; r < rounds; ++r) {
        const double before = floorRun();
        const QString destination = work + QStringLiteral("/dest");
        QDir(destination).removeRecursively();
        QDir().mkpath(destination);
        table.clearDone();
        CopyInput input;
        input.destinationRoot = destination;
        input.incThumbRot = false;
        input.diskSizeMb = 1e9;
        QElapsedTimer timer;
        timer.start();
        const CopyOutcome outcome = copyBackupTable(table, input, CopyHooks{});
        const double copy = seconds(timer);
        QDir(destination).removeRecursively();
        const double after = floorRun();
        const double floor = (before + after) / 2;
        // A copy that stopped short did less work than the floor: its time says nothing.
        if (outcome.end != CopyEnd::Completed) {
            std::printf("  floor %.2f s (%.2f before, %.2f after); copy %.2f s NOT COMPLETED: round dropped\n", floor,
                        before, after, copy);
            ++dropped;
            continue;
        }
        std::printf("  floor %.2f s (%.2f before, %.2f after); copy %.2f s = %.2f x floor\n", floor, before, after,
                    copy, copy / floor);
        floors << floor;
        copies << copy;
        ratios << copy / floor;
    }
    QDir(work).removeRecursively();
    if (dropped > 0) {
        std::printf("FAILED: %d of %d rounds did not complete their copy; no median is given\n", dropped, rounds);
        return 1;
    }
    std::printf("median: floor %.2f s, copy %.2f s, %.2f x the floor; %s\n", zvbench::median(floors),
                zvbench::median(copies), zvbench::median(ratios), qPrintable(zvbench::machineLoad()));
    return 0;
}
