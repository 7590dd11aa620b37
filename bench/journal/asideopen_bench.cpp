// An album's opening with many journals set aside in the data folder, against the floor: the
// same opening with none. Each set-aside journal is one of a 150-album folder merge (the
// albums' saved information and records in it, 300 KB or so) whose albums lie on a card that is
// away, so that it still waits to carry their titles, named as an older version left it (no
// index beside it). The opening is the program's: the settle of the operations that change the
// album (prepareFolderForOpen), then the control's open of the 20-picture album whose
// information it finds. Each round opens with none, then with J journals; the first opening
// after the older version (which writes the index once) is reported apart.
// Usage: asideopen_bench [journals (200)] [rounds (9)]

#include "app/foundation/journal/operationjournal.h"
#include "bench/common/benchsupport.h"
#include "control/IORVI.h"
#include "control/album/ORVI.h"
#include "platform/prompt/scriptedprompt.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>

#include <unistd.h>

#include <cstdio>
#include <memory>

using namespace zv;

namespace {

constexpr int kPictures = 20;
constexpr int kMergedAlbums = 150;

// A control whose data folder is `data`, as the program makes it.
std::unique_ptr<orvi::ORVI> controlFor(const QString& data)
{
    QDir().mkpath(data);
    auto control = std::make_unique<orvi::ORVI>();
    control->SetCurrentUserFolder(data);
    control->setStockNMax(3000);
    control->ReOpenStockInfo();
    control->SetLeedSavePicType(98);
    return control;
}

bool makeAlbum(const QString& folder)
{
    QDir().mkpath(folder);
    for (int i = 0; i < kPictures; ++i) {
        QImage image(640, 480, QImage::Format_RGB32);
        image.fill(QColor::fromHsv((i * 17) % 360, 200, 200));
        if (!image.save(folder + QStringLiteral("/P%1.jpg").arg(i, 3, 10, QLatin1Char('0')), "JPEG", 90))
            return false;
    }
    // Its information made once, as its first opening does.
    auto control = controlFor(folder + QStringLiteral("-data"));
    control->AlbumOpen(folder, true, true, false, false, false, false);
    const bool opened = control->AlbOpened() && control->PicN() == kPictures;
    control->AlbumClose(QString(), QString(), true);
    return opened;
}

// A merge of 150 albums from a card that is away, set aside waiting to carry their titles.
QByteArray mergeJournal(const QString& card, int n)
{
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
        j.albums.append(album);
        j.files.append({album.folder + QStringLiteral("/IMG_0001.JPG"),
                        album.destination + QStringLiteral("/IMG_0001.JPG"), -1, false});
    }
    QJsonObject o = QJsonDocument::fromJson(j.encode()).object();
    o.insert(QStringLiteral("failure"), QStringLiteral("the card went away"));
    o.insert(QStringLiteral("carryLater"), true);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// The opening's whole time; settle: the part before the control opens it.
double openSeconds(orvi::IORVI& control, const QString& data, const QString& album, double* settle = nullptr)
{
    QElapsedTimer timer;
    timer.start();
    prepareFolderForOpen(data, album);
    if (settle)
        *settle = double(timer.nsecsElapsed()) / 1e9;
    control.AlbumOpen(album, true, true, false, false, false, false);
    const double s = double(timer.nsecsElapsed()) / 1e9;
    if (!control.AlbOpened() || control.PicN() != kPictures)
        std::printf("  (the album did not open whole)\n");
    control.AlbumClose(QString(), QString(), true);
    return s;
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
    const QString work = QDir::tempPath() + QStringLiteral("/zv-bench-aside-%1").arg(::getpid());
    const QString album = work + QStringLiteral("/album");
    const QString none = work + QStringLiteral("/data-none"), aside = work + QStringLiteral("/data-aside");
    if (!makeAlbum(album)) {
        std::fprintf(stderr, "the album could not be made in %s\n", qPrintable(album));
        return 1;
    }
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
    std::printf("album open, %d pictures, with %d set-aside journals (%.1f MB) against none, %d rounds; %s\n",
                kPictures, journals, double(bytes) / 1e6, rounds, qPrintable(zvbench::machineLoad()));
    auto withNone = controlFor(none), withAside = controlFor(aside);
    const double first = openSeconds(*withAside, aside, album);
    std::printf("  first open after an older version (the index written once): %.1f ms\n", first * 1000);
    QList<double> floors, opens, ratios;
    for (int r = 0; r < rounds; ++r) {
        double floorSettle = 0, openSettle = 0;
        const double floor = openSeconds(*withNone, none, album, &floorSettle);
        const double open = openSeconds(*withAside, aside, album, &openSettle);
        std::printf("  round %d: none %.2f ms (settle %.2f); %d set aside %.2f ms (settle %.2f) = %.2f x\n", r + 1,
                    floor * 1000, floorSettle * 1000, journals, open * 1000, openSettle * 1000, open / floor);
        floors << floor;
        opens << open;
        ratios << open / floor;
    }
    std::printf("median: none %.2f ms, %d set aside %.2f ms, %.2f x the floor; %s\n", zvbench::median(floors) * 1000,
                journals, zvbench::median(opens) * 1000, zvbench::median(ratios), qPrintable(zvbench::machineLoad()));
    QDir(work).removeRecursively();
    return 0;
}
