// Time to make the two thumbnails (at most 160 x 120 and 80 x 60) of a 12-megapixel JPEG,
// the way an album's pictures get them: decode reduced, resize to the large size, save it,
// resize to the small size, save it. One picture at a time, and one per core at once.
//
// The pictures are generated once into ZV_BENCH_DIR (default: a "zv-bench-pictures" folder
// in the temporary folder) and kept, so that other tools can be timed on the same files.

#include "platform/imaging/imagesave.h"
#include "platform/imaging/imagingcomponent.h"
#include "platform/threads/paralleljobs.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr int kPictures = 8;
constexpr int kThumbQualityFactor = 20;

QString pictureFolder()
{
    const QString dir = qEnvironmentVariable("ZV_BENCH_DIR", QDir::tempPath() + QStringLiteral("/zv-bench-pictures"));
    QDir().mkpath(dir);
    return dir;
}

// A photograph-like picture: smooth colour fields with fine noise, so that the JPEG holds
// about as much detail (and as many bytes) as a camera's.
QImage photoLike(int seed)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QRandomGenerator rng{quint32(seed)};
    for (int y = 0; y < kHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            const double u = double(x) / kWidth, v = double(y) / kHeight;
            const int n = int(rng.bounded(25)) - 12;
            const int r = int(128 + 100 * std::sin(6.0 * u + seed) * std::cos(4.0 * v)) + n;
            const int g = int(128 + 90 * std::sin(5.0 * v + 2.0 * u)) + n;
            const int b = int(128 + 80 * std::cos(7.0 * u * v + seed)) + n;
            line[x] = qRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
        }
    }
    return image;
}

const std::vector<QString>& pictures()
{
    static const std::vector<QString> paths = [] {
        std::vector<QString> out;
        const QString dir = pictureFolder();
        for (int i = 0; i < kPictures; ++i) {
            const QString path = dir + QStringLiteral("/photo%1.jpg").arg(i);
            if (!QFile::exists(path))
                zv::saveImage(photoLike(i), path, zv::SaveFormat::Jpeg, {24, 12, {}}); // libjpeg quality 96
            out.push_back(path);
        }
        return out;
    }();
    return paths;
}

// Both thumbnails of one picture, written next to the bench's own output folder.
bool makeThumbnails(const QString& path, const QString& outBase)
{
    zv::ImagingComponent lead;
    if (!lead.loadForSize(path, QSize(160, 120)).ok())
        return false;
    const QSize full = lead.fullSize();
    const double r = double(full.width()) / full.height();
    int w = 80, h = 60;
    if (r > 80.0 / 60.0)
        h = std::max(1, int(std::nearbyint(80.0 / r)));
    else
        w = std::max(1, int(std::nearbyint(r * 60.0)));
    return lead.resize(2 * w, 2 * h).ok() &&
           lead.save(outBase + ".jpg", zv::SaveFormat::Jpeg, 24, kThumbQualityFactor).ok() && lead.resize(w, h).ok() &&
           lead.save(outBase + "j.jpg", zv::SaveFormat::Jpeg, 24, kThumbQualityFactor).ok();
}

QString outFolder()
{
    const QString dir = pictureFolder() + QStringLiteral("/thumbs");
    QDir().mkpath(dir);
    return dir;
}

void BM_ThumbnailPair(benchmark::State& state)
{
    const auto& paths = pictures();
    const QString out = outFolder();
    size_t i = 0;
    for (auto _ : state) {
        const size_t k = i++ % paths.size();
        if (!makeThumbnails(paths[k], out + QStringLiteral("/t%1").arg(k)))
            state.SkipWithError("thumbnail failed");
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
    state.counters["time_per_picture"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ThumbnailPair)->Unit(benchmark::kMillisecond)->UseRealTime();

// One picture per core at once: the album's thumbnails are made in parallel.
void BM_ThumbnailPairAllCores(benchmark::State& state)
{
    const auto& paths = pictures();
    const QString out = outFolder();
    const unsigned cores = unsigned(zv::usableCores());
    for (auto _ : state) {
        std::atomic<bool> ok{true};
        std::vector<std::thread> threads;
        for (unsigned t = 0; t < cores; ++t) {
            threads.emplace_back([&, t] {
                const size_t k = t % paths.size();
                if (!makeThumbnails(paths[k], out + QStringLiteral("/c%1").arg(t)))
                    ok = false;
            });
        }
        for (auto& th : threads)
            th.join();
        if (!ok)
            state.SkipWithError("thumbnail failed");
    }
    const double pictures = double(state.iterations()) * cores;
    state.SetItemsProcessed(int64_t(pictures));
    state.counters["time_per_picture"] =
        benchmark::Counter(pictures, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ThumbnailPairAllCores)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
