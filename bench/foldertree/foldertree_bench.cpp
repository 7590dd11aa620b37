// The folder tree opening a folder of N sub-folders (default 10,000), as the window does when
// the user expands its node, timed until the opened node is painted: the children listed and
// sorted, the rows on screen with their kinds and expand arrows. The rest of the children's
// facts (kind: album, picture folder, plain, the stock table asked by the drive's identity;
// sub-folders of their own) follow while the window answers; the time until all are in is
// printed beside. The floor, measured right before and right after in the same round: a plain
// listing of the same folder's sub-folders, sorted by name (QDir, as a file dialog lists them);
// a readdir of it is printed beside. Rounds with an empty stock table and with one stocked
// album. The medians and the ratio of each round to its floor are printed with the machine
// load. The sorted names alone and the listing with every child's facts are timed beside.
// Usage: foldertree_bench [sub-folders (10000)] [rounds (15)]

#include "app/foundation/pathhelpers.h"
#include "app/mainwindow/navigation/FolderFacts.h"
#include "app/mainwindow/navigation/foldertreeview.h"
#include "bench/common/benchsupport.h"
#include "control/IORVI.h"
#include "control/album/ORVI.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>

#include <dirent.h>

#include <cstdio>

using namespace zv;

namespace {

// The folder to open: N sub-folders, one in ten an album (information in sFolder), one in
// seven holding a picture, one in five with a sub-folder of its own, a few hidden ones.
// Made once and kept for later runs.
bool ensureTree(const QString& folder, int count)
{
    const QString done = folder + QStringLiteral(".made-%1").arg(count);
    if (QFile::exists(done))
        return true;
    QDir(folder).removeRecursively();
    QStringList hidden;
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("Folder %1").arg(i, 5, 10, QLatin1Char('0'));
        const QString child = folder + QLatin1Char('/') + name;
        if (!QDir().mkpath(child))
            return false;
        if (i % 10 == 0) {
            QDir().mkpath(child + QStringLiteral("/sFolder"));
            zvbench::writeSmall(child + QStringLiteral("/sFolder/PicInfo3.afi"), "x");
        }
        if (i % 7 == 0)
            zvbench::writeSmall(child + QStringLiteral("/IMG_0001.jpg"), "x");
        if (i % 5 == 0)
            QDir().mkpath(child + QStringLiteral("/2004"));
        if (i % 100 == 1)
            hidden << name;
    }
    zvbench::writeSmall(folder + QStringLiteral("/.hidden"), hidden.join(QLatin1Char('\n')).toUtf8() + '\n');
    return zvbench::writeSmall(done, "");
}

double seconds(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

// The floor: the sub-folders as a plain listing gives them, sorted by name.
double qdirListing(const QString& folder, qsizetype& found)
{
    QElapsedTimer timer;
    timer.start();
    const QStringList names = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    found = names.size();
    return seconds(timer);
}

// The floor three times over: the fastest of them is the listing's own cost. The first of the
// three takes the page faults of memory the opening before it gave back to the system, and
// ran in 15 ms in some runs and 22 ms in others for that.
struct PlainListing
{
    double first = 0;
    double fastest = 0;
    double fastestCpu = 0;
};
PlainListing plainListings(const QString& folder, qsizetype& found)
{
    PlainListing out;
    for (int i = 0; i < 3; ++i) {
        const double cpu0 = zvbench::processCpuSeconds();
        const double wall = qdirListing(folder, found);
        const double cpu = zvbench::processCpuSeconds() - cpu0;
        if (i == 0)
            out.first = wall;
        if (i == 0 || wall < out.fastest)
            out.fastest = wall;
        if (i == 0 || cpu < out.fastestCpu)
            out.fastestCpu = cpu;
    }
    return out;
}

double readdirListing(const QString& folder)
{
    QElapsedTimer timer;
    timer.start();
    int n = 0;
    if (DIR* dir = ::opendir(QFile::encodeName(folder).constData())) {
        while (const dirent* d = ::readdir(dir))
            n += d->d_type == DT_DIR;
        ::closedir(dir);
    }
    return n > 0 ? seconds(timer) : -1;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int count = std::max(1, argc > 1 ? std::atoi(argv[1]) : 10000);
    const int rounds = std::max(1, argc > 2 ? std::atoi(argv[2]) : 15);
    const QString base = QDir::tempPath() + QStringLiteral("/zv-bench-tree");
    const QString big = base + QStringLiteral("/Photos");
    // A data folder of the run's own: the stock table starts empty.
    const QString data = base + QStringLiteral("/data");
    QDir(data).removeRecursively();
    QDir().mkpath(data);
    if (!ensureTree(big, count)) {
        std::fprintf(stderr, "could not make %s\n", qPrintable(big));
        return 1;
    }

    orvi::ORVI control;
    orvi::IORVI& c = control;
    c.SetCurrentUserFolder(data);
    c.setMyDocumentFolder(base);
    c.setStockNMax(3000);
    c.ReOpenStockInfo();
    const PictureTypes types{{QStringLiteral("jpg"), QStringLiteral("png")}, 0};
    const FolderFacts facts(c, types);
    FolderTreeView tree(base, QString(), [&facts](const QString& folder) { return facts.ClassifyFolder(folder); });
    tree.resize(320, 720); // the main window's tree pane on a common screen
    tree.show();
    tree.BuildTreeRoot();
    if (!tree.RevealFolderInTree(big)) {
        std::fprintf(stderr, "the tree has no node for %s\n", qPrintable(big));
        return 1;
    }
    QTreeWidgetItem* node = tree.node(big);

    std::printf("folder tree: a folder of %d sub-folders, %d rounds; %s\n", count, rounds,
                qPrintable(zvbench::machineLoad()));
    for (const bool stocked : {false, true}) {
        if (stocked) {
            // One album whose information the stock keeps: each child is looked up in it.
            const QString album = base + QStringLiteral("/Stocked");
            QDir().mkpath(album);
            QImage(64, 48, QImage::Format_RGB32).save(album + QStringLiteral("/IMG_0001.jpg"), "JPEG");
            c.setB_Mode(1);
            c.AlbumOpen(album, true);
            c.AlbumClose();
        }
        QList<double> names, listings, figures, floors, firstFloors, ratios, cpuRatios, cpus, readdirs, alls;
        int shown = 0;
        int foundFirst = 0;
        qsizetype listed = 0;
        for (int r = 0; r < rounds; ++r) {
            node->setExpanded(false);
            tree.RemoveNodeChildren(node, true);
            tree.AddDummyChild(node);
            QCoreApplication::processEvents();
            const PlainListing before = plainListings(big, listed);
            const double cpu0 = zvbench::processCpuSeconds();
            QElapsedTimer timer;
            timer.start();
            node->setExpanded(true);
            tree.viewport()->repaint();
            const double figure = seconds(timer);
            const double figureCpu = zvbench::processCpuSeconds() - cpu0;
            foundFirst = int(node->childCount() - tree.childrenAwaitingFacts());
            while (tree.childrenAwaitingFacts() > 0)
                QCoreApplication::processEvents();
            alls << seconds(timer);
            const PlainListing after = plainListings(big, listed);
            readdirs << readdirListing(big);
            // The names alone, and the listing without the tree's items, for their shares.
            QElapsedTimer listing;
            listing.start();
            const QList<TreeFolderEntry> shownNames = ListTreeChildNames(big);
            names << seconds(listing);
            listing.start();
            const QList<TreeFolderEntry> kids =
                ListTreeChildren(big, [&facts](const QString& folder) { return facts.ClassifyFolder(folder); });
            listings << seconds(listing);
            shown = node->childCount();
            const double floor = (before.fastest + after.fastest) / 2;
            const double floorCpu = (before.fastestCpu + after.fastestCpu) / 2;
            figures << figure;
            floors << floor;
            firstFloors << (before.first + after.first) / 2;
            cpus << figureCpu;
            ratios << figure / floor;
            cpuRatios << (floorCpu > 0 ? figureCpu / floorCpu : 0);
        }
        std::printf("%s: %d nodes (of %d listed); opening %.1f ms (processor time %.1f ms), plain listing %.1f ms "
                    "(the first of each three %.1f ms; readdir %.1f ms); ratio %.2f (rounds %.2f-%.2f), "
                    "processor time ratio %.2f\n",
                    stocked ? "one stocked album" : "empty stock table", shown, int(listed),
                    zvbench::median(figures) * 1e3, zvbench::median(cpus) * 1e3, zvbench::median(floors) * 1e3,
                    zvbench::median(firstFloors) * 1e3, zvbench::median(readdirs) * 1e3, zvbench::median(ratios),
                    *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()),
                    zvbench::median(cpuRatios));
        std::printf("  the rows on screen were found first (%d children); every child's facts in after %.1f ms; the "
                    "sorted names alone %.1f ms, the names with every "
                    "child's facts %.1f ms\n",
                    foundFirst, zvbench::median(alls) * 1e3, zvbench::median(names) * 1e3,
                    zvbench::median(listings) * 1e3);
    }
    return 0;
}
