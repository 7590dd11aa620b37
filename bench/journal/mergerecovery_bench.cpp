// The start's recovery of a folder merge killed half-way through its F file steps (default
// 100,000, in folders of 1,000): half the files have moved, half wait in the source. The
// floor is the least any recovery does with the same tree, measured on a copy of it in the
// same round: one look at every step's two paths and one rename of each file left. The
// medians of the rounds and the ratio of each round to its own floor are printed with the
// load of the machine.
// Usage: mergerecovery_bench [files (100000)] [rounds (3)]

#include "app/foundation/journal/operationjournal.h"
#include "bench/common/benchsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

using namespace zv;

namespace {

constexpr int kPerFolder = 1000;

double seconds(QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

QString relativeOf(int i)
{
    return QStringLiteral("f%1/P%2.jpg").arg(i / kPerFolder, 3, 10, QLatin1Char('0')).arg(i, 6, 10, QLatin1Char('0'));
}

// The merge's two trees as a kill leaves them: the first half of the files at the target.
OperationJournal makeTrees(const QString& root, int files)
{
    OperationJournal j;
    j.kind = OperationJournal::Kind::FolderMerge;
    j.sourceFolder = root + QStringLiteral("/from/album");
    j.targetFolder = root + QStringLiteral("/to/album");
    for (int f = 0; f * kPerFolder < files; ++f) {
        const QString folder = QStringLiteral("/f%1").arg(f, 3, 10, QLatin1Char('0'));
        QDir().mkpath(j.sourceFolder + folder);
        QDir().mkpath(j.targetFolder + folder);
    }
    for (int i = 0; i < files; ++i) {
        const QString rel = relativeOf(i);
        const JournalFile step{j.sourceFolder + QLatin1Char('/') + rel, j.targetFolder + QLatin1Char('/') + rel, -1,
                               false, QString()};
        QFile file(i < files / 2 ? step.to : step.from);
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray::number(i));
        j.files.append(step);
    }
    return j;
}

double floorRun(const QString& root, int files)
{
    const OperationJournal j = makeTrees(root, files);
    QElapsedTimer timer;
    timer.start();
    for (const JournalFile& f : j.files) {
        struct stat st = {};
        const QByteArray from = QFile::encodeName(f.from), to = QFile::encodeName(f.to);
        if (::lstat(from.constData(), &st) == 0 && ::lstat(to.constData(), &st) != 0)
            ::rename(from.constData(), to.constData());
    }
    const double s = seconds(timer);
    QDir(root).removeRecursively();
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int files = std::max(2, argc > 1 ? std::atoi(argv[1]) : 100000);
    const int rounds = std::max(1, argc > 2 ? std::atoi(argv[2]) : 3);
    const QString work = QDir::tempPath() + QStringLiteral("/zv-bench-merge-%1").arg(::getpid());
    std::printf("recovery of a merge of %d files killed half-way, %d rounds; %s\n", files, rounds,
                qPrintable(zvbench::machineLoad()));
    QList<double> floors, recoveries, ratios;
    for (int r = 0; r < rounds; ++r) {
        const double floor = floorRun(work + QStringLiteral("/floor"), files);
        const QString root = work + QStringLiteral("/run");
        const QString data = root + QStringLiteral("/data");
        QDir().mkpath(data);
        if (!writeJournal(data, makeTrees(root, files))) {
            std::fprintf(stderr, "the journal could not be written in %s\n", qPrintable(data));
            return 1;
        }
        QElapsedTimer timer;
        timer.start();
        const RecoveryReport report = recoverAtStart({data, TrashFolders::inDataFolder(data), {}, {}});
        const double recovery = seconds(timer);
        const bool moved =
            QDir(root + QStringLiteral("/from")).isEmpty() || !QFileInfo::exists(root + QStringLiteral("/from/album"));
        std::printf("  floor %.2f s; recovery %.2f s%s = %.1f x floor\n", floor, recovery,
                    report.found && moved ? "" : " (NOT COMPLETED)", recovery / floor);
        QDir(root).removeRecursively();
        floors << floor;
        recoveries << recovery;
        ratios << recovery / floor;
    }
    std::printf("median: floor %.2f s, recovery %.2f s, %.1f x the floor; %s\n", zvbench::median(floors),
                zvbench::median(recoveries), zvbench::median(ratios), qPrintable(zvbench::machineLoad()));
    QDir(work).removeRecursively();
    return 0;
}
