// Showing a camera-like 12-megapixel JPEG (4000 x 3000, about 2.5 MB and about 5 MB) full
// screen on a 1920 x 1080 screen, each figure beside its floor: the in-process libjpeg-turbo
// decode of the same file at the same DCT scale (read from the page cache and decoded, nothing
// else). The figures:
//   first show, copy made - no display copy yet: decoded at the DCT scale that covers the
//                           copy, resized and drawn; the copy is written to pFolder in the
//                           background (the time until it is on disk is shown below it);
//   first show, read-only - a read-only album (no copies): decoded at the covering DCT scale
//                           and drawn;
//   next from its copy    - the display copy exists: read and drawn;
//   next, prepared        - the neighbour was prepared off the UI thread while the previous
//                           picture was on view: only drawn.
// And the actual-size view of a 14000 x 14000 baseline JPEG at 100 % in a 1920 x 1080 pane:
//   scroll to the corner      - from the scroll to the bottom-right corner (the rectangle
//                               around the centre held) to that corner drawn sharp: the
//                               overview drawn at once, the rectangle read on a job thread,
//                               then drawn; beside its floor, libjpeg reading the same
//                               rectangle with crop and skip on one thread, as the view does.
// The drawing is the full-screen single-picture layout painted into a canvas of the area.
// Each figure is the median of the rounds. The pictures are generated once into
// ZV_BENCH_PICTURES (default: "zv-bench-pictures" in the temporary folder).
// Usage: pictureview_bench [rounds (7)]

#include "app/mainwindow/viewing/actualsizeregions.h"
#include "app/mainwindow/viewing/displaycopies.h"
#include "app/mainwindow/viewing/viewlayout.h"
#include "app/mainwindow/viewing/viewpreparer.h"
#include "bench/common/benchsupport.h"
#include "platform/picturebox/picturecanvas.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>

#include <chrono>
#include <csetjmp>
#include <cstdio>
#include <functional>
#include <thread>
#include <utility>

#include <jpeglib.h>

namespace {

struct Picture
{
    QString label;
    int noise = 0; // the plasma's noise: the file's weight
};

class Bench
{
public:
    Bench(const QString& folder, const QString& source) : m_source(source)
    {
        m_pFolder = folder + QStringLiteral("/pFolder");
        m_context.albumOpenMode = QStringLiteral("Writable");
        m_context.copyThreshold = 1920.0 * 1080 * 1.67;
        m_context.fullScreenWidth = m_geo.areaWidth;
        m_context.fullScreenHeight = m_geo.areaHeight;
        m_context.pFolder = m_pFolder;
    }

    zv::DisplayCopyPlan plan(const QString& mode = QStringLiteral("Writable")) const
    {
        zv::DisplayCopyContext c = m_context;
        c.albumOpenMode = mode;
        return zv::planDisplayCopy(c, 4000, 3000, false, QFileInfo(m_source).fileName());
    }
    QSize area() const { return QSize(m_geo.areaWidth, m_geo.areaHeight); }

    void draw(const zv::ViewPicture& v)
    {
        const zv::FullscreenPictureLayout l =
            zv::fullscreenPicture(m_geo, v.pixelSize.width(), v.pixelSize.height(), 1, 1.2f, false, 4);
        m_canvas.cls();
        m_canvas.paintPicture(v.image, l.drawLeft, l.drawTop, l.drawWidth, l.drawHeight);
    }

    // Milliseconds of one run of `work`, after `setUp` (not timed).
    static double time(const std::function<void()>& setUp, const std::function<void()>& work)
    {
        if (setUp)
            setUp();
        QElapsedTimer timer;
        timer.start();
        work();
        return double(timer.nsecsElapsed()) / 1e6;
    }

    // The show, and (second) the time until the copy written in the background is on disk.
    std::pair<double, double> firstShowMakesCopy()
    {
        zv::finishDisplayCopies();
        QDir(m_pFolder).removeRecursively();
        QElapsedTimer timer;
        timer.start();
        draw(zv::loadForView(plan(), m_source, {}));
        const double shown = double(timer.nsecsElapsed()) / 1e6;
        zv::finishDisplayCopies();
        return {shown, double(timer.nsecsElapsed()) / 1e6};
    }
    double firstShowReadOnly()
    {
        return time({}, [&] { draw(zv::loadForView(plan(QStringLiteral("ReadOnly")), m_source, area())); });
    }
    double nextFromCopy()
    {
        return time(
            [&] {
                zv::loadForView(plan(), m_source, {});
                zv::finishDisplayCopies();
            },
            [&] { draw(zv::loadForView(plan(), m_source, {})); });
    }
    double nextPrepared()
    {
        zv::ViewPreparer preparer;
        return time(
            [&] {
                preparer.prepare(plan(QStringLiteral("ReadOnly")), m_source, area());
                while (!preparer.ready())
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            },
            [&] { draw(preparer.load(plan(QStringLiteral("ReadOnly")), m_source, area())); });
    }
    // The floor: the file read and decoded at the scale that covers `cover`.
    double floor(QSize cover)
    {
        return time({}, [&] { zv::jpeg::decode(zvbench::readAll(m_source), cover); });
    }

private:
    QString m_source, m_pFolder;
    zv::FullscreenGeometry m_geo = zv::fullscreenGeometry(1920, 1080, 15, 15, 1.2f);
    zv::DisplayCopyContext m_context;
    zv::PictureCanvas m_canvas{QSize(m_geo.areaWidth, m_geo.areaHeight), zv::PictureCanvas::ScaleMode::Pixels};
};

QString ensurePicture(const QString& folder, const Picture& p)
{
    const QString path = folder + QStringLiteral("/IMG_%1.JPG").arg(p.label);
    if (!QFileInfo::exists(path)) {
        QDir().mkpath(folder);
        zvbench::plasmaPicture(4000, 3000, p.noise, p.noise).save(path + QStringLiteral(".part"), "JPEG", 92);
        QFile::rename(path + QStringLiteral(".part"), path);
    }
    return path;
}

constexpr int kHugeSide = 14000;

// A camera-like 14000 x 14000 baseline JPEG: a plasma stretched four times with noise of its
// own at every pixel, written row by row.
QString ensureHugePicture(const QString& folder)
{
    const QString path = folder + QStringLiteral("/HUGE_14000.JPG");
    if (QFileInfo::exists(path))
        return path;
    QDir().mkpath(folder);
    const QImage plasma = zvbench::plasmaPicture(kHugeSide / 4, kHugeSide / 4, 5, 9);
    const QString part = path + QStringLiteral(".part");
    FILE* out = std::fopen(QFile::encodeName(part).constData(), "wb");
    if (!out)
        return {};
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, out);
    cinfo.image_width = kHugeSide;
    cinfo.image_height = kHugeSide;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 92, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(size_t(kHugeSide) * 3);
    quint32 noise = 1;
    for (int y = 0; y < kHugeSide; ++y) {
        const QRgb* source = reinterpret_cast<const QRgb*>(plasma.constScanLine(y / 4));
        for (int x = 0; x < kHugeSide; ++x) {
            noise = noise * 1664525u + 1013904223u;
            const int n = int(noise >> 28) - 8;
            const QRgb c = source[x / 4];
            row[size_t(x) * 3] = JSAMPLE(std::clamp(qRed(c) + n, 0, 255));
            row[size_t(x) * 3 + 1] = JSAMPLE(std::clamp(qGreen(c) + n, 0, 255));
            row[size_t(x) * 3 + 2] = JSAMPLE(std::clamp(qBlue(c) + n, 0, 255));
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(out);
    QFile::rename(part, path);
    return path;
}

// The floor: libjpeg reading the rectangle from the file, skipping the rows above it and
// cropping the columns beside it, on this one thread.
double regionFloor(const QString& path, QRect rect)
{
    QElapsedTimer timer;
    timer.start();
    FILE* in = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!in)
        return -1;
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, in);
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&cinfo);
    JDIMENSION x = JDIMENSION(rect.x()), width = JDIMENSION(rect.width());
    jpeg_crop_scanline(&cinfo, &x, &width);
    jpeg_skip_scanlines(&cinfo, JDIMENSION(rect.y()));
    QImage image(int(width), rect.height(), QImage::Format_RGB32);
    for (int y = 0; y < rect.height(); ++y) {
        JSAMPROW r = image.scanLine(y);
        jpeg_read_scanlines(&cinfo, &r, 1);
    }
    jpeg_abort_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(in);
    return double(timer.nsecsElapsed()) / 1e6;
}

// The view scrolled from the centre to the bottom-right corner: milliseconds until that
// corner is drawn sharp, and the rectangle it read.
std::pair<double, QRect> scrollToCorner(const QString& path, const zv::ViewPicture& overview, zv::PictureCanvas& canvas)
{
    const QSize pane = canvas.pixelSize();
    const QSize full = overview.pixelSize;
    zv::ActualSizeRegions regions;
    regions.setPicture(path, full, 1);
    QEventLoop loop;
    QObject::connect(&regions, &zv::ActualSizeRegions::arrived, &loop, &QEventLoop::quit);
    auto draw = [&](const QRectF& visible) {
        if (const auto piece = regions.pieceFor(visible)) {
            canvas.paintPicture(piece->image, 0, 0, pane.width(), pane.height(), piece->source);
            return true;
        }
        const double sx = double(overview.image.width()) / full.width();
        canvas.paintPicture(overview.image, 0, 0, pane.width(), pane.height(),
                            QRectF(visible.x() * sx, visible.y() * sx, visible.width() * sx, visible.height() * sx));
        return false;
    };
    const QRectF centre(QPointF((full.width() - pane.width()) / 2, (full.height() - pane.height()) / 2), pane);
    while (!draw(centre))
        loop.exec();
    const QRectF corner(QPointF(full.width() - pane.width(), full.height() - pane.height()), pane);
    QElapsedTimer timer;
    timer.start();
    while (!draw(corner))
        loop.exec();
    return {double(timer.nsecsElapsed()) / 1e6, regions.held()};
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    const QByteArray env = qgetenv("ZV_BENCH_PICTURES");
    const QString folder =
        env.isEmpty() ? QDir::tempPath() + QStringLiteral("/zv-bench-pictures") : QString::fromLocal8Bit(env);

    std::printf("1920 x 1080 screen, %d rounds, medians in ms (%s)\n", rounds, qPrintable(zvbench::machineLoad()));
    for (const Picture& p : {Picture{QStringLiteral("2.5MB"), 9}, Picture{QStringLiteral("5MB"), 22}}) {
        const QString source = ensurePicture(folder, p);
        Bench bench(folder, source);
        const zv::DisplayCopyPlan copyPlan = bench.plan();
        const QSize copySize(copyPlan.width, copyPlan.height);
        QList<double> makes, written, readOnly, fromCopy, prepared, copyFloor, areaFloor;
        for (int r = 0; r < rounds; ++r) {
            copyFloor << bench.floor(copySize);
            const auto [shown, onDisk] = bench.firstShowMakesCopy();
            makes << shown;
            written << onDisk;
            areaFloor << bench.floor(bench.area());
            readOnly << bench.firstShowReadOnly();
            fromCopy << bench.nextFromCopy();
            prepared << bench.nextPrepared();
        }
        using zvbench::median;
        std::printf("\n%s: %.2f MB, display copy %d x %d\n", qPrintable(QFileInfo(source).fileName()),
                    double(QFileInfo(source).size()) / 1e6, copyPlan.width, copyPlan.height);
        std::printf("  first show, copy made  %6.1f   floor %6.1f   ratio %.2f\n", median(makes), median(copyFloor),
                    median(makes) / median(copyFloor));
        std::printf("  copy on disk after     %6.1f   (written in the background)\n", median(written));
        std::printf("  first show, read-only  %6.1f   floor %6.1f   ratio %.2f\n", median(readOnly), median(areaFloor),
                    median(readOnly) / median(areaFloor));
        std::printf("  next from its copy     %6.1f\n", median(fromCopy));
        std::printf("  next, prepared         %6.1f\n", median(prepared));
    }
    QDir(folder + QStringLiteral("/pFolder")).removeRecursively();

    const QString huge = ensureHugePicture(folder);
    const zv::ViewPicture overview = zv::loadForActualSize(huge, 1.0, QSize(1920, 1080));
    if (!overview.ok() || !overview.overview) {
        std::printf("\n%s: not shown from an overview\n", qPrintable(huge));
        return 1;
    }
    zv::PictureCanvas canvas(QSize(1920, 1080), zv::PictureCanvas::ScaleMode::Pixels);
    QList<double> scrolls, floors;
    QRect read;
    for (int r = 0; r < rounds; ++r) {
        const auto [ms, rect] = scrollToCorner(huge, overview, canvas);
        scrolls << ms;
        read = rect;
        floors << regionFloor(huge, rect);
    }
    using zvbench::median;
    std::printf("\n%s: %.1f MB, actual size 100 %%, 1920 x 1080 pane, rectangle %d x %d at %d,%d\n",
                qPrintable(QFileInfo(huge).fileName()), double(QFileInfo(huge).size()) / 1e6, read.width(),
                read.height(), read.x(), read.y());
    std::printf("  scroll to the corner   %6.1f   floor %6.1f   ratio %.2f\n", median(scrolls), median(floors),
                median(scrolls) / median(floors));
    return 0;
}
