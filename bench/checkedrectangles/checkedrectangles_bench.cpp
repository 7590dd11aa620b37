// Two rectangles of the actual-size view, one after the other in one process, as the user
// scrolls a screen down: zv::loadImageRegion of 1920 x 1080 pixels of a 14000 x 14000 16-bit
// deflate TIFF in strips and of a 14000 x 14000 PNG with one byte of its data damaged (below
// both rectangles). The first rectangle checks the whole file (every strip's checksum; the PNG's
// chunks and rows after the rectangle, for its note); the second finds that kept for the file
// and pays for its own parts only. Their floor is the same parts decoded the simplest way, in
// the same run: the strips that hold the second rectangle's rows through libtiff
// (TIFFReadEncodedStrip), and the PNG's rows down to the second rectangle's last through
// libpng (png_read_row). Each side runs in a child process of its own; wall and processor time
// of each rectangle are printed, with the ratios and the machine load.
//
// The pictures are generated once, row by row, into ZV_BENCH_HUGE (default: "zv-bench-huge" in
// the temporary folder) and kept: ramps with a little noise, like a scan.
// Usage: checkedrectangles_bench [rounds (3)]; ZV_BENCH_HUGE_SIDE=N makes the pictures N
// pixels a side (a short trial run).

#include "bench/common/benchsupport.h"
#include "platform/imaging/imageregion.h"
#include "tests/support/tiffwriting.h"

#include <png.h>
#include <tiffio.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {

QString pictureFolder()
{
    const QByteArray env = qgetenv("ZV_BENCH_HUGE");
    return env.isEmpty() ? QDir::tempPath() + QStringLiteral("/zv-bench-huge") : QString::fromLocal8Bit(env);
}

int pictureSide()
{
    const int side = qEnvironmentVariableIntValue("ZV_BENCH_HUGE_SIDE");
    return side > 0 ? side : 14000;
}

// Sample c of pixel (x, y) of 16 bits: ramps and a little noise.
uint16_t sample16(int x, int y, int c, int side)
{
    uint32_t h = uint32_t(x) * 2654435761u ^ uint32_t(y) * 40503u ^ uint32_t(c) * 977u;
    h ^= h >> 15;
    const uint32_t ramp = uint32_t((qint64(x) * (c + 1) + qint64(y) * (3 - c)) * 65535 / (qint64(side) * 4));
    return uint16_t(std::min<uint32_t>(65535, ramp + (h & 0x3FF)));
}

bool writeDeflateTiff(const QString& path, int side)
{
    TIFF* tif =
        zv::test::createTiff(path, uint32_t(side), uint32_t(side), 3, 16, PHOTOMETRIC_RGB, COMPRESSION_ADOBE_DEFLATE);
    if (!tif)
        return false;
    TIFFSetField(tif, TIFFTAG_PREDICTOR, uint16_t(PREDICTOR_HORIZONTAL));
    TIFFSetField(tif, TIFFTAG_ZIPQUALITY, 1);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
    std::vector<uint16_t> row(size_t(side) * 3);
    bool ok = true;
    for (int y = 0; ok && y < side; ++y) {
        for (int x = 0; x < side; ++x)
            for (int c = 0; c < 3; ++c)
                row[size_t(x) * 3 + c] = sample16(x, y, c, side);
        ok = TIFFWriteScanline(tif, row.data(), uint32_t(y), 0) >= 0;
    }
    TIFFClose(tif);
    return ok;
}

// An 8-bit RGB PNG, then one byte of its data two thirds into the file flipped (its chunk's
// check then tells the byte).
bool writeDamagedPng(const QString& path, int side)
{
    FILE* f = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!f)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, png_uint_32(side), png_uint_32(side), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(size_t(side) * 3);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x)
            for (int c = 0; c < 3; ++c)
                row[size_t(x) * 3 + c] = png_byte(sample16(x, y, c, side) >> 8);
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    const qint64 at = file.size() * 2 / 3;
    char byte = 0;
    return file.seek(at) && file.getChar(&byte) && file.seek(at) && file.putChar(char(byte ^ 0x5A));
}

bool ensurePicture(const QString& path, const std::function<bool(const QString&)>& write)
{
    if (QFileInfo::exists(path))
        return true;
    QDir().mkpath(QFileInfo(path).path());
    const QString part = path + QStringLiteral(".part");
    return write(part) && QFile::rename(part, path);
}

double processorSeconds()
{
    timespec t = {};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double wallSeconds()
{
    timespec t = {};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// What a child measured: the wall and processor seconds of each of its steps.
struct Steps
{
    double wall[2] = {-1, -1};
    double cpu[2] = {-1, -1};
    bool ok = false;
};

// Runs the steps (each true when it worked) in a child process, timing each.
Steps inChild(const std::vector<std::function<bool()>>& steps)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    const zvbench::Run run = zvbench::inChild([&] {
        ::close(fds[0]);
        Steps s;
        s.ok = true;
        for (size_t i = 0; i < steps.size() && i < 2; ++i) {
            const double wall = wallSeconds(), cpu = processorSeconds();
            s.ok = s.ok && steps[i]();
            s.wall[i] = wallSeconds() - wall;
            s.cpu[i] = processorSeconds() - cpu;
        }
        const bool written = ::write(fds[1], &s, sizeof s) == ssize_t(sizeof s);
        ::close(fds[1]);
        return s.ok && written ? 0 : 1;
    });
    ::close(fds[1]);
    Steps s;
    const bool read = ::read(fds[0], &s, sizeof s) == ssize_t(sizeof s);
    ::close(fds[0]);
    s.ok = s.ok && read && run.ok;
    return s;
}

bool region(const QString& path, QRect rect)
{
    const zv::ImageLoad load = zv::loadImageRegion(path, rect);
    return load.ok() && load.image.size() == rect.size();
}

// The strips that hold rows top..bottom, decoded by libtiff.
bool tiffFloor(const QString& path, QRect rect)
{
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "r");
    if (!tif)
        return false;
    std::vector<uint8_t> strip(size_t(TIFFStripSize(tif)));
    bool ok = true;
    for (uint32_t s = TIFFComputeStrip(tif, uint32_t(rect.top()), 0);
         ok && s <= TIFFComputeStrip(tif, uint32_t(rect.bottom()), 0); ++s)
        ok = TIFFReadEncodedStrip(tif, s, strip.data(), tmsize_t(strip.size())) >= 0;
    TIFFClose(tif);
    return ok;
}

// The PNG's rows down to the rectangle's last, decoded by libpng.
bool pngFloor(const QString& path, QRect rect)
{
    FILE* f = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!f)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<png_byte> row;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    row.resize(png_get_rowbytes(png, info));
    for (int y = 0; y <= rect.bottom(); ++y)
        png_read_row(png, row.data(), nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const int side = pictureSide();
    const QString folder = pictureFolder();
    const QString tiff = folder + QStringLiteral("/rgb16-%1-deflate.tif").arg(side);
    const QString png = folder + QStringLiteral("/rgb-%1-damaged.png").arg(side);
    if (!ensurePicture(tiff, [side](const QString& p) { return writeDeflateTiff(p, side); }) ||
        !ensurePicture(png, [side](const QString& p) { return writeDamagedPng(p, side); })) {
        std::fprintf(stderr, "cannot write the pictures into %s\n", qPrintable(folder));
        return 2;
    }
    // A screen of 1920 x 1080 at the picture's middle, then the screen below it (scaled to the
    // picture's side for a short trial run).
    const auto at = [side](int v) { return int(qint64(v) * side / 14000); };
    const QRect first(at(4000), at(4000), at(1920), at(1080));
    const QRect second = first.translated(0, first.height());
    const struct
    {
        const char* name;
        QString path;
        std::function<bool(const QString&, QRect)> floor;
    } pictures[] = {{"16-bit deflate TIFF", tiff, tiffFloor}, {"damaged PNG", png, pngFloor}};
    std::printf("%d x %d pictures in %s (%s)\n", side, side, qPrintable(folder), qPrintable(zvbench::machineLoad()));
    for (const auto& picture : pictures) {
        QList<double> firstWall, firstCpu, secondWall, secondCpu, floorWall, floorCpu, secondToFloor, secondToFirst,
            firstToFloor;
        for (int round = 0; round < rounds; ++round) {
            const Steps ours =
                inChild({[&] { return region(picture.path, first); }, [&] { return region(picture.path, second); }});
            const Steps floor = inChild({[&] { return picture.floor(picture.path, second); }});
            if (!ours.ok || !floor.ok) {
                std::fprintf(stderr, "%s: round %d failed (ours %d, floor %d)\n", picture.name, round, ours.ok,
                             floor.ok);
                return 1;
            }
            firstWall << ours.wall[0];
            firstCpu << ours.cpu[0];
            secondWall << ours.wall[1];
            secondCpu << ours.cpu[1];
            floorWall << floor.wall[0];
            floorCpu << floor.cpu[0];
            // Processor time: the machine's other work moves wall times.
            secondToFloor << ours.cpu[1] / floor.cpu[0];
            secondToFirst << ours.cpu[1] / ours.cpu[0];
            firstToFloor << ours.cpu[0] / floor.cpu[0];
        }
        std::printf("%s: first rectangle %.2f s (processor %.2f s), second %.2f s (processor %.2f s); floor %.2f s "
                    "(processor %.2f s); processor ratios: second/floor %.2f, first/floor %.2f, second/first %.2f "
                    "(%s)\n",
                    picture.name, zvbench::median(firstWall), zvbench::median(firstCpu), zvbench::median(secondWall),
                    zvbench::median(secondCpu), zvbench::median(floorWall), zvbench::median(floorCpu),
                    zvbench::median(secondToFloor), zvbench::median(firstToFloor), zvbench::median(secondToFirst),
                    qPrintable(zvbench::machineLoad()));
    }
    return 0;
}
