// The start with many journals set aside in the data folder, against the floor: the same start
// with none. Each set-aside journal is one of a 150-album folder merge (the albums' saved
// information and records in it, 300 KB or so) whose albums lie on a card that never comes back,
// so that it still waits to carry their titles, named as an older version left it (no index
// beside it). The start is the program's work before its window: the control made for the data
// folder (its stock read) and the recovery of the journals (recoverAtStart). Each round starts
// with none, then with J journals; the first start after the older version (which reads each
// journal once and writes the index) is reported apart.
// Usage: asidestart_bench [journals (200)] [rounds (9)]

#include "app/foundation/internaltrash.h"
#include "app/foundation/journal/operationjournal.h"
#include "bench/common/benchsupport.h"
#include "control/IORVI.h"
#include "control/album/ORVI.h"
#include "control/base/binaryinfofile.h"
#include "platform/prompt/scriptedprompt.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <unistd.h>

#include <cstdio>
#include <memory>

using namespace zv;

namespace {

constexpr int kMergedAlbums = 150;

// The records an album of the merge saved: two titled pictures.
QByteArray savedRecords()
{
    orvi::AlbumInfo album;
    auto table = std::make_unique<orvi::PictureTable>();
    for (int i = 0; i < 2; ++i) {
        orvi::PictureInfo& p = (*table)[size_t(i)];
        p.FileName = QStringLiteral("IMG_000%1.JPG").arg(i + 1);
        p.FileType = QStringLiteral("jpg");
        p.Title = QStringLiteral("紅葉 %1").arg(i + 1);
        p.FileSize = 250000;
    }
    album.PicN = 2;
    album.AlbTitle = QStringLiteral("旅行");
    return orvi::encodePicInfo3(album, *table).value_or(QByteArray());
}

// A merge of 150 albums from a card that is away, set aside waiting to carry their titles.
QByteArray mergeJournal(const QString& card, int n)
{
    static const QByteArray records = savedRecords();
    OperationJournal j;
    j.kind = OperationJournal::Kind::FolderMerge;
    j.phase = 1;
    j.identified = true;
    j.sourceFolder = j.sourceInfoFolder = card + QStringLiteral("/trip%1").arg(n);
    j.targetFolder = j.targetInfoFolder = card + QStringLiteral("/archive/trip%1").arg(n);
    for (int a = 0; a < kMergedAlbums; ++a) {
        JournalAlbum album;
        album.folder = j.sourceFolder + QStringLiteral("/day%1").arg(a);
        album.destination = j.targetFolder + QStringLiteral("/day%1").arg(a);
        album.destinationExisted = true;
        album.savedName = QStringLiteral("merge-%1-%2.afi").arg(n).arg(a);
        album.saved = QByteArray(1500, char('a' + a % 26));
        album.ownInfo = true;
        // The first albums' records (a journal keeps each album's whole table: a few hundred KB
        // in all keeps the files of the benchmark within reason).
        if (a < 8)
            album.records = records;
        j.albums.append(album);
        j.files.append({album.folder + QStringLiteral("/IMG_0001.JPG"),
                        album.destination + QStringLiteral("/IMG_0001.JPG"), -1, false});
    }
    QJsonObject o = QJsonDocument::fromJson(j.encode()).object();
    o.insert(QStringLiteral("failure"), QStringLiteral("the card went away"));
    o.insert(QStringLiteral("carryLater"), true);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// The start's whole time: the control made for the data folder, then the start's recovery.
double startSeconds(const QString& data)
{
    QElapsedTimer timer;
    timer.start();
    QDir().mkpath(data);
    auto control = std::make_unique<orvi::ORVI>();
    control->SetCurrentUserFolder(data);
    control->setStockNMax(3000);
    control->ReOpenStockInfo();
    recoverAtStart({data, TrashFolders::inDataFolder(data), {}, {}});
    return double(timer.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ScriptedPrompt prompts;
    setPromptService(&prompts);
    const int journals = std::max(1, argc > 1 ? std::atoi(argv[1]) : 200);
    const int rounds = std::max(1, argc > 2 ? std::atoi(argv[2]) : 9);
    const QString work = QDir::tempPath() + QStringLiteral("/zv-bench-asidestart-%1").arg(::getpid());
    const QString none = work + QStringLiteral("/data-none"), aside = work + QStringLiteral("/data-aside");
    QDir().mkpath(aside);
    qint64 bytes = 0;
    for (int n = 0; n < journals; ++n) {
        const QByteArray journal = mergeJournal(work + QStringLiteral("/card-away/DCIM"), n);
        QFile file(journalPath(aside) + QStringLiteral(".damaged-20261201-%1").arg(n + 2));
        if (!file.open(QIODevice::WriteOnly) || file.write(journal) != journal.size()) {
            std::fprintf(stderr, "the journals could not be written in %s\n", qPrintable(aside));
            return 1;
        }
        bytes += journal.size();
    }
    std::printf("start with %d set-aside journals (%.1f MB) whose card never comes back against none, %d rounds; %s\n",
                journals, double(bytes) / 1e6, rounds, qPrintable(zvbench::machineLoad()));
    const double first = startSeconds(aside);
    std::printf("  first start after an older version (each journal read once, the index written): %.1f ms\n",
                first * 1000);
    QList<double> floors, starts, ratios;
    for (int r = 0; r < rounds; ++r) {
        const double floor = startSeconds(none);
        const double start = startSeconds(aside);
        std::printf("  round %d: none %.2f ms; %d set aside %.2f ms = %.2f x\n", r + 1, floor * 1000, journals,
                    start * 1000, start / floor);
        floors << floor;
        starts << start;
        ratios << start / floor;
    }
    std::printf("median: none %.2f ms, %d set aside %.2f ms, %.2f x the floor; %s\n", zvbench::median(floors) * 1000,
                journals, zvbench::median(starts) * 1000, zvbench::median(ratios), qPrintable(zvbench::machineLoad()));
    std::printf("shown: %d boxes\n", int(prompts.shown().size()));
    QDir(work).removeRecursively();
    return 0;
}
