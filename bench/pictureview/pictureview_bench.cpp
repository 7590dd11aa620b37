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
// The drawing is the full-screen single-picture layout painted into a canvas of the area.
// Each figure is the median of the rounds. The pictures are generated once into
// ZV_BENCH_PICTURES (default: "zv-bench-pictures" in the temporary folder).
// Usage: pictureview_bench [rounds (7)]

#include "app/mainwindow/viewing/displaycopies.h"
#include "app/mainwindow/viewing/viewlayout.h"
#include "app/mainwindow/viewing/viewpreparer.h"
#include "bench/common/benchsupport.h"
#include "platform/picturebox/picturecanvas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>

#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>
#include <utility>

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
    return 0;
}
