// The thumbnail of a huge PNG, TIFF or JPEG against `vipsthumbnail` (libvips, a streaming
// image library) on the same file: the program's thumbnail road (ImagingComponent::loadForSize
// at twice the thumbnail box, as the thumbnail maker asks, then the resize to 160 x 120 and
// the JPEG save) in a child process of its own, and `vipsthumbnail FILE -s 160x120` making the
// same JPEG, one after the other in each round. Each side's wall time, processor time (user
// and system of the child) and peak memory are printed, with the ratios and the machine load.
// The picture shown on a 1920 x 1080 screen is measured too, ours alone, on every road that
// shows a whole picture: "view+copy" (the picture view and the full-screen window of a
// writable album: loadForView making the screen-size display copy, written before the child
// ends), "view" (the same of a read-only album or with the high-grade display, the 2- and
// 4-picture screens and the slide show: loadForView for the screen, then fitted), "tools"
// (the work picture of the rotation, quality correction, trimming and keystone windows) and
// "wallpaper"; without vipsthumbnail only ours are measured.
//
// The pictures are generated once, row by row, into ZV_BENCH_HUGE (default: "zv-bench-huge"
// in the temporary folder) and kept: 14000 x 14000 of flat colour fields and ramps (a few
// hundred kilobytes to a few megabytes, like a drawing or a scan of one) as PNG (also
// interlaced), TIFF in strips and GIF (also interlaced); 10000 x 10000 of photograph-like
// noise (hundreds of megabytes), as PNG and as TIFF in strips (LZW) and in tiles; and
// 14000 x 14000 of the same noise as a baseline and as a progressive JPEG and as a 24-bit BMP.
// Needs `vipsthumbnail` (Debian package libvips-tools). With --whole, the picture decoded
// whole and then fitted to the screen (the road the program took before for the tools, the
// wallpaper, and the view of a BMP, a GIF or an interlaced PNG) is measured too.
// Usage: hugethumbnail_bench [rounds (3)] [name filter] [--whole]; ZV_BENCH_HUGE_SIDE=N makes the
// pictures N pixels a side (a short trial run).

#include "app/foundation/wallpaperplan.h"
#include "app/mainwindow/commands/editcommandrules.h"
#include "app/mainwindow/viewing/displaycopies.h"
#include "bench/common/benchsupport.h"
#include "platform/imaging/gifwriter.h"
#include "platform/imaging/imagefile.h"
#include "platform/imaging/imagingcomponent.h"
#include "platform/imaging/stdpicture.h"
#include "tests/support/tiffwriting.h"

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QStandardPaths>
#include <QtEndian>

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
    enum Format {
        Png,
        PngInterlaced,
        TiffLzwStrips,
        TiffDeflateStrips,
        TiffDeflateTiles,
        Jpeg,
        JpegProgressive,
        Bmp,
        Gif,
        GifInterlaced
    } format;
    bool photo;
};

const Picture kPictures[] = {
    {"flat-14000.png", 14000, Picture::Png, false},
    {"flat-14000-interlaced.png", 14000, Picture::PngInterlaced, false},
    {"flat-14000-deflate.tif", 14000, Picture::TiffDeflateStrips, false},
    {"flat-14000.gif", 14000, Picture::Gif, false},
    {"flat-14000-interlaced.gif", 14000, Picture::GifInterlaced, false},
    {"photo-10000.png", 10000, Picture::Png, true},
    {"photo-10000-lzw.tif", 10000, Picture::TiffLzwStrips, true},
    {"photo-10000-tiles.tif", 10000, Picture::TiffDeflateTiles, true},
    {"photo-14000.jpg", 14000, Picture::Jpeg, true},
    {"photo-14000-progressive.jpg", 14000, Picture::JpegProgressive, true},
    {"photo-14000.bmp", 14000, Picture::Bmp, true},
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

bool writePng(const QString& path, int side, bool interlaced, const RowMaker& rows)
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
    png_set_IHDR(png, info, png_uint_32(side), png_uint_32(side), 8, PNG_COLOR_TYPE_RGB,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // libpng writes each pass from the whole rows given again for every pass.
    const int passes = interlaced ? png_set_interlace_handling(png) : 1;
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < side; ++y) {
            rows(y, row.data());
            png_write_row(png, row.data());
        }
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
}

// Strips of libtiff's default size (about 8 KB: one row of these pictures), as most writers
// built on libtiff make them, or tiles of 256 x 256.
bool writeTiff(const QString& path, int side, uint16_t compression, bool tiled, const RowMaker& rows)
{
    TIFF* tif = zv::test::createTiff(path, uint32_t(side), uint32_t(side), 3, 8, PHOTOMETRIC_RGB, compression);
    if (!tif)
        return false;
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

// A 24-bit BMP, bottom-up as nearly every writer stores it.
bool writeBmp(const QString& path, int side, const RowMaker& rows)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const qint64 stride = (qint64(side) * 24 + 31) / 32 * 4;
    QByteArray header(54, '\0');
    auto* h = reinterpret_cast<uchar*>(header.data());
    h[0] = 'B';
    h[1] = 'M';
    qToLittleEndian<quint32>(quint32(54 + stride * side), h + 2);
    qToLittleEndian<quint32>(54, h + 10);
    qToLittleEndian<quint32>(40, h + 14);
    qToLittleEndian<qint32>(side, h + 18);
    qToLittleEndian<qint32>(side, h + 22);
    qToLittleEndian<quint16>(1, h + 26);
    qToLittleEndian<quint16>(24, h + 28);
    if (file.write(header) != header.size() || !file.resize(54 + stride * side))
        return false;
    std::vector<uint8_t> rgb(size_t(side) * 3);
    QByteArray row(stride, '\0');
    for (int y = 0; y < side; ++y) {
        rows(y, rgb.data());
        for (int x = 0; x < side; ++x) {
            row[x * 3] = char(rgb[size_t(x) * 3 + 2]);
            row[x * 3 + 1] = char(rgb[size_t(x) * 3 + 1]);
            row[x * 3 + 2] = char(rgb[size_t(x) * 3]);
        }
        if (!file.seek(54 + stride * (side - 1 - y)) || file.write(row) != row.size())
            return false;
    }
    return file.flush();
}

// A GIF of 256 colours (3-3-2 bits of red, green and blue) by our own writer, its rows stored
// interlaced when asked.
bool writeGif(const QString& path, int side, bool interlaced, const RowMaker& rows)
{
    QImage image(side, side, QImage::Format_Indexed8);
    if (image.isNull())
        return false;
    QList<QRgb> table;
    for (int i = 0; i < 256; ++i)
        table << qRgb((i >> 5) * 255 / 7, ((i >> 2) & 7) * 255 / 7, (i & 3) * 255 / 3);
    image.setColorTable(table);
    std::vector<uint8_t> rgb(size_t(side) * 3);
    int stored = 0;
    const std::pair<int, int> passes[] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};
    for (const auto& [start, step] : passes) {
        for (int y = interlaced ? start : 0; y < side; y += interlaced ? step : 1, ++stored) {
            rows(y, rgb.data());
            uchar* line = image.scanLine(stored);
            for (int x = 0; x < side; ++x)
                line[x] = uchar((rgb[size_t(x) * 3] >> 5) << 5 | (rgb[size_t(x) * 3 + 1] >> 5) << 2 |
                                rgb[size_t(x) * 3 + 2] >> 6);
        }
        if (!interlaced)
            break;
    }
    std::optional<QByteArray> bytes = zv::gif::encode(image);
    image = QImage();
    if (!bytes)
        return false;
    if (interlaced) {
        // The interlace flag of the image descriptor, after the screen and its table.
        const qsizetype at = 13 + 3 * 256;
        if (bytes->size() <= at + 9 || (*bytes)[at] != 0x2c)
            return false;
        (*bytes)[at + 9] = char(uchar((*bytes)[at + 9]) | 0x40);
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(*bytes) == bytes->size() && file.flush();
}

bool ensurePicture(const QString& path, Picture p)
{
    // ZV_BENCH_HUGE_SIDE makes every picture of that side instead: the test command's one short
    // run of each bench, which only shows that the bench still runs.
    if (const int side = qEnvironmentVariableIntValue("ZV_BENCH_HUGE_SIDE"); side > 0)
        p.side = side;
    if (QFileInfo(path).size() > 0)
        return true;
    const QString part = path + QStringLiteral(".part");
    const RowMaker rows = p.photo ? photoRows(p.side) : flatRows(p.side);
    bool ok = false;
    switch (p.format) {
    case Picture::Png:
    case Picture::PngInterlaced:
        ok = writePng(part, p.side, p.format == Picture::PngInterlaced, rows);
        break;
    case Picture::Bmp:
        ok = writeBmp(part, p.side, rows);
        break;
    case Picture::Gif:
    case Picture::GifInterlaced:
        ok = writeGif(part, p.side, p.format == Picture::GifInterlaced, rows);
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

using zvbench::inChild;
using zvbench::Run;

// The program's thumbnail road, as the thumbnail maker takes it for a whole picture.
Run ours(const QString& path, const QString& out)
{
    return inChild([&] {
        zv::ImagingComponent lead;
        if (!lead.loadForSize(path, QSize(320, 240)).ok())
            return 1;
        const double scale = std::min(160.0 / lead.fullSize().width(), 120.0 / lead.fullSize().height());
        const int w = std::max(1, int(std::lround(lead.fullSize().width() * scale)));
        const int h = std::max(1, int(std::lround(lead.fullSize().height() * scale)));
        if (!lead.resize(w, h).ok())
            return 1;
        return lead.save(out, zv::SaveFormat::Jpeg, 24, 20).ok() ? 0 : 1;
    });
}

// The roads that show a whole picture on a 1920 x 1080 screen.
enum class Road { ViewWithCopy, View, Tools, Wallpaper, Whole };
constexpr QSize kScreen(1920, 1080);

const char* roadName(Road road)
{
    switch (road) {
    case Road::ViewWithCopy:
        return "view+copy";
    case Road::View:
        return "view";
    case Road::Tools:
        return "tools";
    case Road::Wallpaper:
        return "wallpaper";
    default:
        return "whole";
    }
}

Run shown(const QString& path, Road road, const QString& pFolder)
{
    return inChild([&] {
        switch (road) {
        case Road::ViewWithCopy: {
            zv::DisplayCopyContext c;
            c.albumOpenMode = QStringLiteral("Writable");
            c.copyThreshold = double(kScreen.width()) * kScreen.height() * 1.67;
            c.fullScreenWidth = kScreen.width();
            c.fullScreenHeight = kScreen.height();
            c.pFolder = pFolder;
            const zv::ImageInfo info = zv::readImageInfo(path);
            const zv::DisplayCopyPlan plan =
                zv::planDisplayCopy(c, info.size.width(), info.size.height(), false, QFileInfo(path).fileName());
            const bool ok = plan.wanted && zv::loadForView(plan, path, {}).ok();
            zv::finishDisplayCopies();
            return ok && QFileInfo(plan.path).size() > 0 ? 0 : 1;
        }
        case Road::View: {
            const zv::ViewPicture v = zv::loadForView({}, path, kScreen);
            if (!v.ok())
                return 1;
            return v.image.scaled(kScreen, Qt::KeepAspectRatio, Qt::SmoothTransformation).isNull() ? 1 : 0;
        }
        case Road::Tools: {
            zv::StdPicture picture;
            double factor = 1;
            return zv::loadWorkPicture(path, kScreen, picture, factor) ? 0 : 1;
        }
        case Road::Wallpaper: {
            const zv::ImageLoad load = zv::loadWallpaperPicture(path, kScreen);
            return load.ok() && !zv::fitWallpaper(load.image, kScreen).isNull() ? 0 : 1;
        }
        default: {
            const zv::ImageLoad load = zv::loadImage(path);
            if (!load.ok())
                return 1;
            return load.image.scaled(kScreen, Qt::KeepAspectRatio, Qt::SmoothTransformation).isNull() ? 1 : 0;
        }
        }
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
        QList<Road> roads = {Road::ViewWithCopy, Road::View, Road::Tools, Road::Wallpaper};
        if (whole)
            roads << Road::Whole;
        QMap<Road, QList<double>> shownPeaks;
        for (int r = 0; r < rounds; ++r) {
            for (const Road road : roads) {
                const Run s = shown(path, road, out + QStringLiteral("/pFolder"));
                allOk = allOk && s.ok;
                shownPeaks[road] << s.peakMb;
                std::printf("  %s shown on 1920 x 1080, %s: %.2f s (cpu %.2f s, %.0f MB)%s\n", p.name, roadName(road),
                            s.wall, s.cpu, s.peakMb, s.ok ? "" : " FAILED");
            }
            const Run v = vipsthumbnail.isEmpty() ? Run{1, 1, 0, true}
                                                  : vips(vipsthumbnail, path, out + QStringLiteral("/vips.jpg"));
            const Run o = ours(path, out + QStringLiteral("/ours.jpg"));
            allOk = allOk && v.ok && o.ok;
            ourWalls << o.wall;
            vipsWalls << v.wall;
            wallRatios << o.wall / v.wall;
            cpuRatios << o.cpu / v.cpu;
            ourPeaks << o.peakMb;
            vipsPeaks << v.peakMb;
            // Without the floor there is no ratio to give: ours alone.
            if (vipsthumbnail.isEmpty())
                std::printf("  %s: ours %.2f s (cpu %.2f s, %.0f MB)\n", p.name, o.wall, o.cpu, o.peakMb);
            else
                std::printf("  %s: ours %.2f s (cpu %.2f s, %.0f MB), vipsthumbnail %.2f s (cpu %.2f s, %.0f MB): "
                            "%.2f x\n",
                            p.name, o.wall, o.cpu, o.peakMb, v.wall, v.cpu, v.peakMb, o.wall / v.wall);
        }
        QStringList peaks;
        for (const Road road : roads)
            peaks << QStringLiteral("%1 %2 MB")
                         .arg(QLatin1String(roadName(road)))
                         .arg(zvbench::median(shownPeaks[road]), 0, 'f', 0);
        std::printf("%s shown: median peak %s\n", p.name, qPrintable(peaks.join(QStringLiteral(", "))));
        if (vipsthumbnail.isEmpty()) {
            std::printf("%s (%.0f MB)%s: median ours %.2f s, peak %.0f MB (no floor); %s\n", p.name,
                        double(QFileInfo(path).size()) / (1 << 20), allOk ? "" : " FAILED", zvbench::median(ourWalls),
                        zvbench::median(ourPeaks), qPrintable(zvbench::machineLoad()));
            continue;
        }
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
