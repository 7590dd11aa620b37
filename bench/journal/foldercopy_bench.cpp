// A journaled folder copy as the folder tree's copy makes it (its journal and write log in a
// data folder on the same disk), against the floor of `cp -r` and one `sync` of the same tree
// in the same round, the two in turn. Two trees: many small files (F files of 10 KB in
// folders of 100) or camera pictures (P pictures of about 2.5 MB, generated once into
// ZV_BENCH_ALBUM). Before each timed copy the machine's writes are flushed, so that neither
// pays for the other's. The medians of the rounds and the ratio of each round to its own floor
// are printed with the load of the machine.
// Usage: foldercopy_bench small|pictures [files (5000 / 300)] [rounds (3)] [folder (temporary)]

#include "app/foundation/journal/operationjournal.h"
#include "app/mainwindow/fileops/FolderTransferShell.h"
#include "bench/common/benchsupport.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>

#include <unistd.h>

#include <cstdio>
#include <cstring>

using namespace zv;

namespace {

double seconds(QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

// F files of 10 KB of incompressible bytes, 100 to a folder.
bool makeSmallTree(const QString& root, int files)
{
    if (QFileInfo::exists(root + QStringLiteral("/.complete")))
        return true;
    QDir(root).removeRecursively();
    QRandomGenerator random(88);
    QByteArray bytes(10 * 1024, Qt::Uninitialized);
    for (int i = 0; i < files; ++i) {
        random.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
        if (!zvbench::writeSmall(root + QStringLiteral("/d%1/f%2.dat").arg(i / 100, 3, 10, QLatin1Char('0')).arg(i),
                                 bytes))
            return false;
    }
    return zvbench::writeSmall(root + QStringLiteral("/.complete"), "ok");
}

int countFiles(const QString& root)
{
    int n = 0;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++n;
    }
    return n;
}

bool run(const QString& program, const QStringList& arguments)
{
    return QProcess::execute(program, arguments) == 0;
}

// Everything written so far on its way to the disk, outside the timed part.
void settle()
{
    ::sync();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool pictures = argc > 1 && std::strcmp(argv[1], "pictures") == 0;
    if (argc < 2 || (!pictures && std::strcmp(argv[1], "small") != 0)) {
        std::fprintf(stderr, "usage: foldercopy_bench small|pictures [files] [rounds] [folder]\n");
        return 2;
    }
    const int files = std::max(1, argc > 2 ? std::atoi(argv[2]) : pictures ? 300 : 5000);
    const int rounds = std::max(1, argc > 3 ? std::atoi(argv[3]) : 3);
    const QString base = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QDir::tempPath();
    const QString work = base + QStringLiteral("/zv-bench-foldercopy-%1").arg(::getpid());
    QString source;
    if (pictures) {
        const QString album =
            qEnvironmentVariable("ZV_BENCH_ALBUM", QDir::tempPath() + QStringLiteral("/zv-bench-album"));
        if (!zvbench::ensureCameraPictures(album, files)) {
            std::fprintf(stderr, "the pictures could not be made in %s\n", qPrintable(album));
            return 1;
        }
        // Exactly the pictures asked for, on the disk of the copies.
        source = work + QStringLiteral("/source");
        QDir().mkpath(source);
        for (int i = 0; i < files; ++i)
            if (!QFile::copy(album + QLatin1Char('/') + zvbench::cameraPictureName(i),
                             source + QLatin1Char('/') + zvbench::cameraPictureName(i)))
                return 1;
    } else {
        source = base + QStringLiteral("/zv-bench-smallfiles-%1").arg(files);
        if (!makeSmallTree(source, files)) {
            std::fprintf(stderr, "the tree could not be made in %s\n", qPrintable(source));
            return 1;
        }
    }
    const int expected = countFiles(source);
    const QString data = work + QStringLiteral("/data");
    QDir().mkpath(data);
    std::printf("journaled folder copy of %d %s, %d rounds; %s\n", files, pictures ? "pictures" : "small files", rounds,
                qPrintable(zvbench::machineLoad()));
    QList<double> floors, copies, ratios;
    for (int r = 0; r < rounds; ++r) {
        double floor = 0, copy = 0;
        bool ok = true;
        // The two in turn, the first of them alternating between rounds.
        for (int k = 0; k < 2; ++k) {
            const bool floorNow = (k == 0) == (r % 2 == 0);
            const QString target = work + (floorNow ? QStringLiteral("/floor") : QStringLiteral("/copy"));
            settle();
            QElapsedTimer timer;
            timer.start();
            if (floorNow) {
                ok = run(QStringLiteral("cp"), {QStringLiteral("-r"), source, target}) &&
                     run(QStringLiteral("sync"), {}) && ok;
                floor = seconds(timer);
            } else {
                FolderTransferShell shell;
                OperationJournal journal;
                journal.kind = OperationJournal::Kind::FolderCopy;
                shell.setMergeJournal(data, journal);
                const FolderTransferShell::Result result = shell.copyFolder(source, target, false);
                copy = seconds(timer);
                if (result.outcome != FolderTransferShell::Outcome::Done) {
                    std::fprintf(stderr, "the copy failed: %s\n", qPrintable(result.text));
                    ok = false;
                }
                ok = ok && !journalPending(data);
            }
            ok = ok && countFiles(target) == expected;
            QDir(target).removeRecursively();
        }
        if (!ok) {
            std::fprintf(stderr, "a copy did not arrive whole\n");
            QDir(work).removeRecursively();
            return 1;
        }
        std::printf("  floor (cp -r, sync) %.2f s; journaled copy %.2f s = %.2f x floor\n", floor, copy, copy / floor);
        std::fflush(stdout);
        floors << floor;
        copies << copy;
        ratios << copy / floor;
    }
    std::printf("median: floor %.2f s, journaled copy %.2f s, %.2f x the floor; %s\n", zvbench::median(floors),
                zvbench::median(copies), zvbench::median(ratios), qPrintable(zvbench::machineLoad()));
    QDir(work).removeRecursively();
    return 0;
}
