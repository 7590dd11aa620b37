// The first build of a bookshelf of N albums (default 6,400, a full shelf) through
// clsBookShelf::BookShelfOpen with a new name and root, as the shelf settings do, against
// the floor measured right before and right after it in the same round: every folder of the
// tree listed, then on one thread per core each album's information file read and written to
// the shelf folder and its index thumbnail copied, then one sync of the shelf folder's file
// system. Wall and processor time (user and system) of both are printed per round, with
// medians and the load of the machine.
//
// The tree is generated once into ZV_BENCH_SHELF (default: "zv-bench-shelf-<N>" in the
// temporary folder) and kept: groups of 100 album folders, each album 4 small pictures with
// their thumbnails and its information files written by the program's own album save.
// Usage: bookshelf_bench [albums (6400)] [rounds (3)] [build]: with "build", only the build,
// once, for a profiler (strace -c -f, perf) to see it alone.

#include "app/bookshelf/clsBookShelf.h"
#include "app/foundation/albumfiles.h"
#include "bench/common/benchsupport.h"
#include "control/base/derivednames.h"
#include "platform/threads/paralleljobs.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

using namespace zv;

namespace {

constexpr int kPicturesPerAlbum = 4;
constexpr int kAlbumsPerGroup = 100;

QString treeFolder(int albums)
{
    const QByteArray env = qgetenv("ZV_BENCH_SHELF");
    return env.isEmpty() ? QDir::tempPath() + QStringLiteral("/zv-bench-shelf-%1").arg(albums)
                         : QString::fromLocal8Bit(env);
}

QString albumPath(const QString& root, int a)
{
    return root + QStringLiteral("/Group%1/Album%2")
                      .arg(a / kAlbumsPerGroup + 1, 2, 10, QLatin1Char('0'))
                      .arg(a + 1, 4, 10, QLatin1Char('0'));
}

int indexPicture(int a)
{
    return a % kPicturesPerAlbum;
}

QByteArray jpegBytes(int width, int height, int seed)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    zvbench::plasmaPicture(width, height, seed, 6).save(&buffer, "JPEG", 85);
    return bytes;
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// One album as the program leaves it: the pictures, a thumbnail of each in sFolder, and the
// information files of the album save.
bool makeAlbum(const QString& folder, int a, const QByteArray& picture, const QByteArray& thumbnail)
{
    if (!QDir().mkpath(folder + QStringLiteral("/sFolder")))
        return false;
    auto album = std::make_unique<orvi::AlbumInfo>();
    auto pictures = std::make_unique<orvi::PictureTable>();
    album->AlbTitle = QStringLiteral("アルバム %1").arg(a + 1);
    album->AlbComment = QStringLiteral("生成したアルバム");
    album->AlbDate = 40000.0 + double((a * 7919) % 6400) + 0.5;
    album->PicN = kPicturesPerAlbum;
    album->IndexPicNo = int16_t(indexPicture(a));
    for (int p = 0; p < kPicturesPerAlbum; ++p) {
        orvi::PictureInfo& rec = (*pictures)[size_t(p)];
        rec.FileName = zvbench::cameraPictureName(p);
        rec.FileType = QStringLiteral("JPEG");
        rec.TakeDate = album->AlbDate + p;
        rec.ModifiedDate = rec.TakeDate;
        rec.PicWidth = 640;
        rec.PicHeight = 480;
        rec.FileSize = int32_t(picture.size());
        rec.ThumbL = 0;
        rec.ThumbT = 0;
        rec.ThumbW = 160;
        rec.ThumbH = 120;
        album->TotalSize += rec.FileSize;
        if (!writeBytes(folder + QLatin1Char('/') + rec.FileName, picture) ||
            !writeBytes(orvi::GetThumbnailBasePath(folder, rec) + QStringLiteral("j.jpg"), thumbnail))
            return false;
    }
    return SaveAlbumInfo(folder, *album, *pictures);
}

// Makes the tree once; a finished tree has its mark beside the root.
bool ensureTree(const QString& base, int albums)
{
    const QString mark = base + QStringLiteral("/complete");
    if (QFile::exists(mark))
        return true;
    std::printf("generating %d albums in %s ...\n", albums, qPrintable(base));
    std::fflush(stdout);
    QDir(base).removeRecursively();
    const QByteArray picture = jpegBytes(320, 240, 1);
    const QByteArray thumbnail = jpegBytes(160, 120, 2);
    const QString root = base + QStringLiteral("/Albums");
    std::atomic<int> next{0};
    std::atomic<bool> ok{true};
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < unsigned(zv::usableCores()); ++t) {
        pool.emplace_back([&] {
            for (int a = next++; a < albums && ok; a = next++) {
                if (!makeAlbum(albumPath(root, a), a, picture, thumbnail))
                    ok = false;
            }
        });
    }
    for (std::thread& t : pool)
        t.join();
    return ok && writeBytes(mark, "done\n");
}

bool copyBytes(const QByteArray& from, const QByteArray& to)
{
    const int in = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    const int out = ::open(to.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = out >= 0;
    char buffer[65536];
    ssize_t n = 0;
    while (ok && (n = ::read(in, buffer, sizeof buffer)) > 0)
        ok = ::write(out, buffer, size_t(n)) == n;
    ::close(in);
    if (out >= 0)
        ::close(out);
    return ok && n == 0;
}

// Every folder under the root, the root first, each followed by its sub-tree.
void listFolders(const QByteArray& folder, QList<QByteArray>& out)
{
    out << folder;
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return;
    QList<QByteArray> children;
    while (const dirent* e = ::readdir(dir)) {
        if (e->d_type == DT_DIR && e->d_name[0] != '.' && std::strcmp(e->d_name, "sFolder") != 0)
            children << folder + '/' + e->d_name;
    }
    ::closedir(dir);
    std::sort(children.begin(), children.end());
    for (const QByteArray& child : children)
        listFolders(child, out);
}

// The floor: the same reading and copying by the shortest road. Seconds; -1 on a failure.
// The shelf folder is made empty before.
double floorSeconds(const QString& root, const QString& shelfFolder)
{
    const QByteArray target = QFile::encodeName(shelfFolder);
    QElapsedTimer timer;
    timer.start();
    QList<QByteArray> folders;
    listFolders(QFile::encodeName(root), folders);
    std::atomic<int> next{0};
    std::atomic<int> books{0};
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < unsigned(zv::usableCores()); ++t) {
        pool.emplace_back([&] {
            for (int i = next++; i < folders.size(); i = next++) {
                const QByteArray info = folders[i] + "/sFolder/PicInfo3.afi";
                struct stat st = {};
                if (::stat(info.constData(), &st) != 0)
                    continue;
                const QByteArray number = QByteArray::number(i).rightJustified(5, '0');
                const QString folder = QFile::decodeName(folders[i]);
                const QByteArray thumb = QFile::encodeName(
                    orvi::GetThumbnailBasePath(folder,
                                               zvbench::cameraPictureName(indexPicture(folder.right(4).toInt() - 1))) +
                    QStringLiteral("j.jpg"));
                if (copyBytes(info, target + "/PicInfo-" + number + "3.afi") &&
                    copyBytes(thumb, target + "/BThumbnail-" + number + ".jpg"))
                    ++books;
            }
        });
    }
    for (std::thread& t : pool)
        t.join();
    const int fd = ::open(target.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::syncfs(fd);
        ::close(fd);
    }
    const double s = double(timer.nsecsElapsed()) / 1e9;
    return books > 0 ? s : -1;
}

struct Timed
{
    double wall = 0;
    double cpu = 0;
};

template <typename F> Timed timed(F&& work)
{
    const double cpu = zvbench::processCpuSeconds();
    QElapsedTimer timer;
    timer.start();
    const bool ok = work();
    Timed t{double(timer.nsecsElapsed()) / 1e9, zvbench::processCpuSeconds() - cpu};
    if (!ok)
        t.wall = -1;
    return t;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int albums = std::clamp(argc > 1 ? std::atoi(argv[1]) : 6400, 1, 6400);
    const int rounds = std::max(1, argc > 2 ? std::atoi(argv[2]) : 3);
    const QString base = treeFolder(albums);
    if (!ensureTree(base, albums)) {
        std::fprintf(stderr, "could not generate the albums in %s\n", qPrintable(base));
        return 1;
    }
    const QString root = base + QStringLiteral("/Albums");
    const QString work = QDir::tempPath() + QStringLiteral("/zv-bench-shelfdata-%1").arg(::getpid());
    const QString shelves = work + QStringLiteral("/BookShelf3");
    const QString stock = work + QStringLiteral("/TmpOpenStockFolder33");
    QDir().mkpath(stock);
    BookShelfPlacesOf places = [&](int slot) {
        BookShelfPlaces p;
        p.ShelfInfoFile = shelves + QStringLiteral("/BookShelfInfo-%1.afi").arg(slot);
        p.ShelfFolder = shelves + QStringLiteral("/BookShelf-%1").arg(slot);
        p.StockRootFolder = stock;
        p.Types.PicExt = {"jpg", "gif", "bmp", "wmf", "ico", "cur", "tif", "png", "jpeg", "tiff"};
        return p;
    };

    if (argc > 3 && std::strcmp(argv[3], "build") == 0) {
        QDir(shelves).removeRecursively();
        QDir().mkpath(places(0).ShelfFolder);
        ::sync();
        const double cpu = zvbench::processCpuSeconds();
        QElapsedTimer timer;
        timer.start();
        clsBookShelf shelf(places);
        shelf.BookShelfOpen(0, QStringLiteral("本棚"), root, QStringLiteral("AlbDate"), true, 0);
        std::printf("build only: %.2f s (processor %.2f s), %d books\n", double(timer.nsecsElapsed()) / 1e9,
                    zvbench::processCpuSeconds() - cpu, shelf.BookN());
        QDir(work).removeRecursively();
        return shelf.BookShelfOpened() ? 0 : 1;
    }
    std::printf("bookshelf of %d albums, %d rounds; %s\n", albums, rounds, qPrintable(zvbench::machineLoad()));
    QList<double> floors, builds, ratios, cpuRatios;
    for (int r = 0; r < rounds; ++r) {
        const QString floorFolder = work + QStringLiteral("/floor");
        auto floorRun = [&] {
            QDir(floorFolder).removeRecursively();
            QDir().mkpath(floorFolder);
            return timed([&] { return floorSeconds(root, floorFolder) >= 0; });
        };
        const Timed before = floorRun();
        QDir(shelves).removeRecursively();
        QDir().mkpath(places(0).ShelfFolder);
        int books = 0;
        const Timed build = timed([&] {
            clsBookShelf shelf(places);
            shelf.BookShelfOpen(0, QStringLiteral("本棚"), root, QStringLiteral("AlbDate"), true, 0);
            books = shelf.BookN();
            return shelf.BookShelfOpened();
        });
        const Timed after = floorRun();
        const double floor = (before.wall + after.wall) / 2;
        const double floorCpu = (before.cpu + after.cpu) / 2;
        std::printf("  floor %.2f s (%.2f before, %.2f after; processor %.2f s); build %.2f s (processor %.2f s), "
                    "%d books = %.2f x floor, processor %.2f x\n",
                    floor, before.wall, after.wall, floorCpu, build.wall, build.cpu, books, build.wall / floor,
                    build.cpu / floorCpu);
        std::fflush(stdout);
        floors << floor;
        builds << build.wall;
        ratios << build.wall / floor;
        cpuRatios << build.cpu / floorCpu;
    }
    std::printf("median: floor %.2f s, build %.2f s, %.2f x the floor, processor time %.2f x; %s\n",
                zvbench::median(floors), zvbench::median(builds), zvbench::median(ratios), zvbench::median(cpuRatios),
                qPrintable(zvbench::machineLoad()));
    QDir(work).removeRecursively();
    return 0;
}
