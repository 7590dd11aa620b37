// The thumbnail of a huge PNG, TIFF or JPEG against `vipsthumbnail` (libvips, a streaming
// image library) on the same file: the program's thumbnail road (ImagingComponent::loadForSize
// at twice the thumbnail box, as the thumbnail maker asks, then the resize to 160 x 120 and
// the JPEG save) in a child process of its own, and `vipsthumbnail FILE -s 160x120` making the
// same JPEG, one after the other in each round. Each side's wall time, processor time (user
// and system of the child) and peak memory are printed, with the ratios and the machine load.
// The picture shown on a 1920 x 1080 screen (decoded for that size, then fitted to it, as the
// picture view loads a picture without a display copy) is measured too, ours alone; without
// vipsthumbnail only ours are measured.
//
// The pictures are generated once, row by row, into ZV_BENCH_HUGE (default: "zv-bench-huge"
// in the temporary folder) and kept: 14000 x 14000 of flat colour fields and ramps (a few
// hundred kilobytes to a few megabytes, like a drawing or a scan of one), and 10000 x 10000 of
// photograph-like noise (hundreds of megabytes), as PNG and as TIFF in strips (LZW, Deflate)
// and in tiles, and 14000 x 14000 of the same noise as a baseline and as a progressive JPEG.
// Needs `vipsthumbnail` (Debian package libvips-tools). With --whole, the picture decoded
// whole by Qt's reader and then resized (the road the program took before) is timed too.
// Usage: hugethumbnail_bench [rounds (3)] [name filter] [--whole]

#include "bench/common/benchsupport.h"
#include "platform/imaging/imagefile.h"
#include "platform/imaging/imagingcomponent.h"

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

namespace {

QString pictureFolder()
{
    const QByteArray env = qgetenv("ZV_BENCH_HUGE");
    return env.isEmpty() ? QDir::tempPath() + QStringLiteral("/zv-bench-huge") : QString::fromLocal8Bit(env);
}

// Fills row y (RGB, 8 bits a sample) of a picture of width pixels.
using RowMaker = std::function<void(int y, uint8_t* rgb)>;

struct Picture
{
    const char* name;
    int side;
    enum Format { Png, TiffLzwStrips, TiffDeflateStrips, TiffDeflateTiles, Jpeg, JpegProgressive } format;
    bool photo;
};

const Picture kPictures[] = {
    {"flat-14000.png", 14000, Picture::Png, false},
    {"flat-14000-deflate.tif", 14000, Picture::TiffDeflateStrips, false},
    {"photo-10000.png", 10000, Picture::Png, true},
    {"photo-10000-lzw.tif", 10000, Picture::TiffLzwStrips, true},
    {"photo-10000-tiles.tif", 10000, Picture::TiffDeflateTiles, true},
    {"photo-14000.jpg", 14000, Picture::Jpeg, true},
    {"photo-14000-progressive.jpg", 14000, Picture::JpegProgressive, true},
};

// Flat colour fields and ramps: red rises to the right, green steps down the picture, blue
// alternates in squares of 1000.
RowMaker flatRows(int side)
{
    return [side](int y, uint8_t* rgb) {
        for (int x = 0; x < side; ++x) {
            rgb[x * 3] = uint8_t(x * 255 / side);
            rgb[x * 3 + 1] = uint8_t((y / 500) * 500 * 255 / side);
            rgb[x * 3 + 2] = ((x / 1000) + (y / 1000)) % 2 ? 200 : 50;
        }
    };
}

// Smooth colour with sensor-like noise: the file holds about as much detail as a photograph.
RowMaker photoRows(int side)
{
    return [side](int y, uint8_t* rgb) {
        uint32_t seed = uint32_t(y) * 2654435761u + 1;
        const double v = double(y) / side;
        for (int x = 0; x < side; ++x) {
            const double u = double(x) / side;
            seed = seed * 1103515245u + 12345u;
            const int n = int((seed >> 16) % 19) - 9;
            const int r = int(128 + 100 * std::sin(6.0 * u) * std::cos(4.0 * v)) + n;
            const int g = int(128 + 90 * std::sin(5.0 * v + 2.0 * u)) + n;
            const int b = int(128 + 80 * std::cos(7.0 * u * v)) + n;
            rgb[x * 3] = uint8_t(std::clamp(r, 0, 255));
            rgb[x * 3 + 1] = uint8_t(std::clamp(g, 0, 255));
            rgb[x * 3 + 2] = uint8_t(std::clamp(b, 0, 255));
        }
    };
}

bool writePng(const QString& path, int side, const RowMaker& rows)
{
    FILE* f = std::fopen(path.toLocal8Bit().constData(), "wb");
    if (!f)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<uint8_t> row(size_t(side) * 3);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(side), png_uint_32(side), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < side; ++y) {
        rows(y, row.data());
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
}

// Strips of libtiff's default size (about 8 KB: one row of these pictures), as most writers
// built on libtiff make them, or tiles of 256 x 256.
bool writeTiff(const QString& path, int side, uint16_t compression, bool tiled, const RowMaker& rows)
{
    TIFF* tif = TIFFOpen(path.toLocal8Bit().constData(), "w");
    if (!tif)
        return false;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(side));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(side));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(3));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB));
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
    TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);
    TIFFSetField(tif, TIFFTAG_PREDICTOR, uint16_t(PREDICTOR_HORIZONTAL));
    bool ok = true;
    std::vector<uint8_t> row(size_t(side) * 3);
    if (tiled) {
        constexpr uint32_t kTile = 256;
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, kTile);
        TIFFSetField(tif, TIFFTAG_TILELENGTH, kTile);
        std::vector<uint8_t> band(size_t(side) * 3 * kTile);
        std::vector<uint8_t> tile(size_t(TIFFTileSize(tif)));
        for (uint32_t top = 0; top < uint32_t(side) && ok; top += kTile) {
            std::fill(band.begin(), band.end(), 0);
            for (uint32_t y = 0; y < kTile && top + y < uint32_t(side); ++y)
                rows(int(top + y), band.data() + size_t(y) * side * 3);
            for (uint32_t left = 0; left < uint32_t(side) && ok; left += kTile) {
                std::fill(tile.begin(), tile.end(), 0);
                const uint32_t w = std::min(kTile, uint32_t(side) - left);
                for (uint32_t y = 0; y < kTile; ++y)
                    std::memcpy(&tile[size_t(y) * kTile * 3], &band[(size_t(y) * side + left) * 3], size_t(w) * 3);
                ok = TIFFWriteTile(tif, tile.data(), left, top, 0, 0) >= 0;
            }
        }
    } else {
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
        for (int y = 0; y < side && ok; ++y) {
            rows(y, row.data());
            ok = TIFFWriteScanline(tif, row.data(), uint32_t(y), 0) >= 0;
        }
    }
    TIFFClose(tif);
    return ok;
}

// A JPEG at quality 90, row by row (a progressive one holds its coefficients while it is
// written, as any progressive writer does).
bool writeJpeg(const QString& path, int side, bool progressive, const RowMaker& rows)
{
    FILE* f = std::fopen(path.toLocal8Bit().constData(), "wb");
    if (!f)
        return false;
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = JDIMENSION(side);
    cinfo.image_height = JDIMENSION(side);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    if (progressive)
        jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(size_t(side) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        rows(int(cinfo.next_scanline), row.data());
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return std::fclose(f) == 0;
}

bool ensurePicture(const QString& path, const Picture& p)
{
    if (QFileInfo(path).size() > 0)
        return true;
    const QString part = path + QStringLiteral(".part");
    const RowMaker rows = p.photo ? photoRows(p.side) : flatRows(p.side);
    bool ok = false;
    switch (p.format) {
    case Picture::Png:
        ok = writePng(part, p.side, rows);
        break;
    case Picture::TiffLzwStrips:
        ok = writeTiff(part, p.side, COMPRESSION_LZW, false, rows);
        break;
    case Picture::TiffDeflateStrips:
        ok = writeTiff(part, p.side, COMPRESSION_ADOBE_DEFLATE, false, rows);
        break;
    case Picture::TiffDeflateTiles:
        ok = writeTiff(part, p.side, COMPRESSION_ADOBE_DEFLATE, true, rows);
        break;
    case Picture::Jpeg:
    case Picture::JpegProgressive:
        ok = writeJpeg(part, p.side, p.format == Picture::JpegProgressive, rows);
        break;
    }
    return ok && QFile::rename(part, path);
}

struct Run
{
    double wall = -1;   // seconds
    double cpu = -1;    // user and system of the child, seconds
    double peakMb = -1; // the child's largest resident size
    bool ok = false;
};

double seconds(const timeval& t)
{
    return double(t.tv_sec) + double(t.tv_usec) / 1e6;
}

// Runs `work` in a child process and measures it from the fork to the child's end.
Run inChild(const std::function<int()>& work)
{
    QElapsedTimer timer;
    timer.start();
    const pid_t child = ::fork();
    if (child < 0)
        return {};
    if (child == 0)
        ::_exit(work());
    int status = 0;
    rusage usage = {};
    if (::wait4(child, &status, 0, &usage) != child)
        return {};
    Run run;
    run.wall = double(timer.nsecsElapsed()) / 1e9;
    run.cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    run.peakMb = double(usage.ru_maxrss) / 1024;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// The program's thumbnail road, as the thumbnail maker takes it for a whole picture (or, with
// `whole`, from the picture decoded at full size).
Run ours(const QString& path, const QString& out, bool whole = false)
{
    return inChild([&] {
        zv::ImagingComponent lead;
        if (!lead.loadForSize(path, whole ? QSize() : QSize(320, 240)).ok())
            return 1;
        const double scale = std::min(160.0 / lead.fullSize().width(), 120.0 / lead.fullSize().height());
        const int w = std::max(1, int(std::lround(lead.fullSize().width() * scale)));
        const int h = std::max(1, int(std::lround(lead.fullSize().height() * scale)));
        if (!lead.resize(w, h).ok())
            return 1;
        return lead.save(out, zv::SaveFormat::Jpeg, 24, 20).ok() ? 0 : 1;
    });
}

// The picture as the picture view shows it on a 1920 x 1080 screen without a display copy:
// decoded for that size, then fitted to it.
Run shown(const QString& path)
{
    return inChild([&] {
        const zv::ImageLoad load = zv::loadImageForSize(path, QSize(1920, 1080));
        if (!load.ok())
            return 1;
        const QImage fitted = load.image.scaled(QSize(1920, 1080), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return fitted.isNull() ? 1 : 0;
    });
}

Run vips(const QString& vipsthumbnail, const QString& path, const QString& out)
{
    const QByteArray program = vipsthumbnail.toLocal8Bit();
    const QByteArray file = path.toLocal8Bit();
    const QByteArray output = out.toLocal8Bit();
    return inChild([&] {
        ::execl(program.constData(), program.constData(), file.constData(), "-s", "160x120", "-o", output.constData(),
                static_cast<char*>(nullptr));
        return 127;
    });
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = std::max(1, argc > 1 ? std::atoi(argv[1]) : 3);
    const QString filter = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    const bool whole = argc > 3 && QByteArray(argv[3]) == "--whole";
    const QString vipsthumbnail = QStandardPaths::findExecutable(QStringLiteral("vipsthumbnail"));
    if (vipsthumbnail.isEmpty())
        std::printf("vipsthumbnail is not installed (Debian package libvips-tools): ours alone\n");
    const QString folder = pictureFolder();
    QDir().mkpath(folder);
    {
        // Made once, on several cores; each file by one thread.
        std::vector<std::thread> makers;
        std::atomic<bool> ok{true};
        for (const Picture& p : kPictures) {
            if (!filter.isEmpty() && !QString::fromLatin1(p.name).contains(filter))
                continue;
            makers.emplace_back([&, p] {
                if (!ensurePicture(folder + QLatin1Char('/') + QString::fromLatin1(p.name), p))
                    ok = false;
            });
        }
        for (std::thread& t : makers)
            t.join();
        if (!ok) {
            std::fprintf(stderr, "cannot make the pictures in %s\n", qPrintable(folder));
            return 1;
        }
    }
    const QString out = QDir::tempPath() + QStringLiteral("/zv-bench-hugethumb-%1").arg(::getpid());
    QDir().mkpath(out);
    std::printf("thumbnail of huge pictures / vipsthumbnail, %d rounds; %s\n", rounds,
                qPrintable(zvbench::machineLoad()));
    for (const Picture& p : kPictures) {
        if (!filter.isEmpty() && !QString::fromLatin1(p.name).contains(filter))
            continue;
        const QString path = folder + QLatin1Char('/') + QString::fromLatin1(p.name);
        QList<double> wallRatios, cpuRatios, ourWalls, vipsWalls, ourPeaks, vipsPeaks;
        bool allOk = true;
        QList<double> shownPeaks;
        for (int r = 0; r < rounds; ++r) {
            const Run v = vipsthumbnail.isEmpty() ? Run{1, 1, 0, true}
                                                  : vips(vipsthumbnail, path, out + QStringLiteral("/vips.jpg"));
            const Run o = ours(path, out + QStringLiteral("/ours.jpg"));
            const Run s = shown(path);
            allOk = allOk && s.ok;
            shownPeaks << s.peakMb;
            std::printf("  %s shown on 1920 x 1080: %.2f s (cpu %.2f s, %.0f MB)%s\n", p.name, s.wall, s.cpu, s.peakMb,
                        s.ok ? "" : " FAILED");
            allOk = allOk && v.ok && o.ok;
            ourWalls << o.wall;
            vipsWalls << v.wall;
            wallRatios << o.wall / v.wall;
            cpuRatios << o.cpu / v.cpu;
            ourPeaks << o.peakMb;
            vipsPeaks << v.peakMb;
            std::printf("  %s: ours %.2f s (cpu %.2f s, %.0f MB), vipsthumbnail %.2f s (cpu %.2f s, %.0f MB): %.2f x\n",
                        p.name, o.wall, o.cpu, o.peakMb, v.wall, v.cpu, v.peakMb, o.wall / v.wall);
        }
        if (whole) {
            const Run w = ours(path, out + QStringLiteral("/whole.jpg"), true);
            std::printf("  %s decoded whole: %.2f s (cpu %.2f s, %.0f MB)%s\n", p.name, w.wall, w.cpu, w.peakMb,
                        w.ok ? "" : " FAILED");
        }
        std::printf("%s shown: median peak %.0f MB\n", p.name, zvbench::median(shownPeaks));
        std::printf("%s (%.0f MB)%s: median ours %.2f s / vipsthumbnail %.2f s = %.2f x, processor time %.2f x; "
                    "peak %.0f MB / %.0f MB; %s\n",
                    p.name, double(QFileInfo(path).size()) / (1 << 20), allOk ? "" : " FAILED",
                    zvbench::median(ourWalls), zvbench::median(vipsWalls), zvbench::median(wallRatios),
                    zvbench::median(cpuRatios), zvbench::median(ourPeaks), zvbench::median(vipsPeaks),
                    qPrintable(zvbench::machineLoad()));
    }
    if (qEnvironmentVariableIsSet("ZV_BENCH_KEEP"))
        std::printf("thumbnails kept in %s\n", qPrintable(out));
    else
        QDir(out).removeRecursively();
    return 0;
}
