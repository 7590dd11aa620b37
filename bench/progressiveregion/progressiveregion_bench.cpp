// A rectangle of a huge progressive JPEG at full size, as the actual-size view asks for it
// when the user scrolls: zv::loadImageRegion of 4096 x 4096 pixels of the 14000 x 14000
// photograph-like progressive JPEG that hugethumbnail_bench writes (run it first; the same
// folder, ZV_BENCH_HUGE), at the picture's middle and at its bottom right corner; and the
// whole picture at a half and at a quarter (a reduced copy, a print), decoded in bands
// (zv::loadImageForSize). Their floor is
// libjpeg reading the file's coefficients and nothing more (jpeg_read_coefficients): what
// libjpeg itself must do before any pixel of a progressive file, holding all of them. Each
// side runs in a child process of its own; wall time, processor time and peak memory are
// printed with the ratios and the machine load.
// Usage: progressiveregion_bench [rounds (3)]

#include "bench/common/benchsupport.h"
#include "platform/imaging/imagefile.h"
#include "platform/imaging/imageregion.h"

#include <jpeglib.h>

#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {

QString picturePath()
{
    const QByteArray env = qgetenv("ZV_BENCH_HUGE");
    const QString folder =
        env.isEmpty() ? QDir::tempPath() + QStringLiteral("/zv-bench-huge") : QString::fromLocal8Bit(env);
    return folder + QStringLiteral("/photo-14000-progressive.jpg");
}

// A rectangle at full size, or with an empty rectangle of the given size the whole picture
// reduced to cover it.
zvbench::Run rectangle(const QString& path, QRect rect)
{
    return zvbench::inChild([&] {
        if (rect.isEmpty()) {
            const zv::ImageLoad load = zv::loadImageForSize(path, rect.size().expandedTo(QSize(1, 1)));
            return load.ok() ? 0 : 1;
        }
        const zv::ImageLoad load = zv::loadImageRegion(path, rect);
        return load.ok() && load.image.size() == rect.size() ? 0 : 1;
    });
}

zvbench::Run floorRun(const QString& path)
{
    return zvbench::inChild([&] {
        FILE* f = std::fopen(path.toLocal8Bit().constData(), "rb");
        if (!f)
            return 1;
        jpeg_decompress_struct cinfo{};
        jpeg_error_mgr err{};
        cinfo.err = jpeg_std_error(&err);
        jpeg_create_decompress(&cinfo);
        jpeg_stdio_src(&cinfo, f);
        jpeg_read_header(&cinfo, TRUE);
        const bool ok = jpeg_read_coefficients(&cinfo) != nullptr;
        jpeg_destroy_decompress(&cinfo);
        std::fclose(f);
        return ok ? 0 : 1;
    });
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const QString path = picturePath();
    if (!QFileInfo::exists(path)) {
        std::fprintf(stderr, "%s is missing: run hugethumbnail_bench first\n", qPrintable(path));
        return 2;
    }
    std::printf("%s, %lld MB (%s)\n", qPrintable(path), QFileInfo(path).size() >> 20,
                qPrintable(zvbench::machineLoad()));
    // The places are those of the 14000 x 14000 picture, scaled to the one found (a short trial
    // run makes a smaller one).
    const int side = zv::readImageInfo(path).size.width();
    auto at = [side](int x) { return int(qint64(x) * side / 14000); };
    const struct
    {
        const char* where;
        QRect rect;
    } places[] = {{"middle", QRect(at(4952), at(4952), at(4096), at(4096))},
                  {"corner", QRect(at(9904), at(9904), at(4096), at(4096))},
                  {"half", QRect(0, 0, at(7000), 0)},
                  {"quarter", QRect(0, 0, at(3500), 0)}};
    for (const auto& place : places) {
        QList<double> walls, cpus, peaks, floorWalls, floorPeaks, ratios;
        for (int round = 0; round < rounds; ++round) {
            const zvbench::Run ours = rectangle(path, place.rect);
            const zvbench::Run floor = floorRun(path);
            if (!ours.ok || !floor.ok) {
                std::fprintf(stderr, "round %d failed (ours %d, floor %d)\n", round, ours.ok, floor.ok);
                return 1;
            }
            walls << ours.wall;
            cpus << ours.cpu;
            peaks << ours.peakMb;
            floorWalls << floor.wall;
            floorPeaks << floor.peakMb;
            ratios << ours.wall / floor.wall;
        }
        std::printf("%-7s %.2f s (processor %.2f s, peak %.0f MB); libjpeg's coefficients alone %.2f s "
                    "(peak %.0f MB); ratio %.2f (%s)\n",
                    place.where, zvbench::median(walls), zvbench::median(cpus), zvbench::median(peaks),
                    zvbench::median(floorWalls), zvbench::median(floorPeaks), zvbench::median(ratios),
                    qPrintable(zvbench::machineLoad()));
    }
    return 0;
}
