// Showing a 12-megapixel JPEG (4000 x 3000) full screen on a 1920 x 1080 screen:
//   FirstShowMakesCopy   - no display copy yet: decoded at the DCT scale that covers the copy,
//                          resized, the copy written to pFolder, and the picture drawn;
//   FirstShowReadOnly    - a read-only album (no copies): decoded at the covering DCT scale
//                          and drawn;
//   NextPictureFromCopy  - the display copy exists: read and drawn;
//   NextPicturePrepared  - the neighbour was prepared off the UI thread while the previous
//                          picture was on view: only drawn.
// The drawing is the full-screen single-picture layout painted into a canvas of the area.

#include "app/mainwindow/viewing/displaycopies.h"
#include "app/mainwindow/viewing/viewlayout.h"
#include "app/mainwindow/viewing/viewpreparer.h"
#include "platform/picturebox/picturecanvas.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <chrono>
#include <thread>

namespace {

struct Fixture
{
    QTemporaryDir dir;
    QString album, pFolder, source;
    zv::FullscreenGeometry geo = zv::fullscreenGeometry(1920, 1080, 15, 15, 1.2f);
    zv::DisplayCopyContext context;

    Fixture()
    {
        album = dir.path() + QStringLiteral("/album");
        pFolder = album + QStringLiteral("/pFolder");
        QDir().mkpath(album);
        source = album + QStringLiteral("/IMG_0001.JPG");
        // A camera-like picture: gradients and detail, so the decoder has real work.
        QImage image(4000, 3000, QImage::Format_RGB32);
        QPainter p(&image);
        QLinearGradient g(0, 0, 4000, 3000);
        g.setColorAt(0, QColor(30, 80, 160));
        g.setColorAt(1, QColor(240, 190, 120));
        p.fillRect(image.rect(), g);
        for (int i = 0; i < 4000; i += 7)
            p.fillRect(i, (i * 37) % 3000, 5, 40, QColor((i * 13) % 255, (i * 7) % 255, (i * 3) % 255));
        p.end();
        image.save(source, "JPEG", 92);
        context.albumOpenMode = QStringLiteral("Writable");
        context.copyThreshold = 1920.0 * 1080 * 1.67;
        context.fullScreenWidth = geo.areaWidth;
        context.fullScreenHeight = geo.areaHeight;
        context.pFolder = pFolder;
    }

    zv::DisplayCopyPlan plan(const QString& mode = QStringLiteral("Writable")) const
    {
        zv::DisplayCopyContext c = context;
        c.albumOpenMode = mode;
        return zv::planDisplayCopy(c, 4000, 3000, false, QStringLiteral("IMG_0001.JPG"));
    }

    void draw(zv::PictureCanvas& canvas, const zv::ViewPicture& v) const
    {
        const zv::FullscreenPictureLayout l =
            zv::fullscreenPicture(geo, v.pixelSize.width(), v.pixelSize.height(), 1, 1.2f, false, 4);
        canvas.cls();
        canvas.paintPicture(v.image, l.drawLeft, l.drawTop, l.drawWidth, l.drawHeight);
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

zv::PictureCanvas& canvas()
{
    static zv::PictureCanvas c(QSize(fixture().geo.areaWidth, fixture().geo.areaHeight),
                               zv::PictureCanvas::ScaleMode::Pixels);
    return c;
}

void FirstShowMakesCopy(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        QDir(f.pFolder).removeRecursively();
        state.ResumeTiming();
        const zv::ViewPicture v = zv::loadForView(f.plan(), f.source, {});
        f.draw(canvas(), v);
    }
}
BENCHMARK(FirstShowMakesCopy)->Unit(benchmark::kMillisecond);

void FirstShowReadOnly(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        const zv::ViewPicture v =
            zv::loadForView(f.plan(QStringLiteral("ReadOnly")), f.source, QSize(f.geo.areaWidth, f.geo.areaHeight));
        f.draw(canvas(), v);
    }
}
BENCHMARK(FirstShowReadOnly)->Unit(benchmark::kMillisecond);

void NextPictureFromCopy(benchmark::State& state)
{
    Fixture& f = fixture();
    zv::loadForView(f.plan(), f.source, {});
    for (auto _ : state) {
        const zv::ViewPicture v = zv::loadForView(f.plan(), f.source, {});
        f.draw(canvas(), v);
    }
}
BENCHMARK(NextPictureFromCopy)->Unit(benchmark::kMillisecond);

void NextPicturePrepared(benchmark::State& state)
{
    Fixture& f = fixture();
    zv::ViewPreparer preparer;
    for (auto _ : state) {
        state.PauseTiming();
        QDir(f.pFolder).removeRecursively();
        preparer.prepare(f.plan(), f.source, {});
        preparer.load(f.plan(), f.source, {}); // finished while the previous picture was on view
        preparer.prepare(f.plan(QStringLiteral("ReadOnly")), f.source, QSize(f.geo.areaWidth, f.geo.areaHeight));
        while (!preparer.ready())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        state.ResumeTiming();
        // The prepared picture is taken (waiting only if the worker is still busy) and drawn.
        const zv::ViewPicture v =
            preparer.load(f.plan(QStringLiteral("ReadOnly")), f.source, QSize(f.geo.areaWidth, f.geo.areaHeight));
        f.draw(canvas(), v);
    }
}
BENCHMARK(NextPicturePrepared)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
