// The actual-size view of a picture too large to hold whole, in the real main window: what is
// visible is drawn from the overview at once and sharp once its rectangle is read beside the
// window, at 100 % and 200 %, in the bottom-right corner after a scroll made while a read of
// the centre still ran; and the window keeps handling its events while the picture is
// scrolled through.

#include "app/mainwindow/navigation/StartupOpen.h"
#include "app/mainwindow/shell/frmMain.h"
#include "app/mainwindow/shell/frmMainNavigation.h"
#include "app/mainwindow/shell/frmMainViewing.h"
#include "app/mainwindow/viewing/PicturePane.h"
#include "app/mainwindow/viewing/actualsizeregions.h"
#include "control/IORVI.h"
#include "platform/imaging/imagefile.h"
#include "platform/imaging/imageregion.h"
#include "platform/picturebox/picturebox.h"
#include "tests/app/mainwindow/mainwindowfixture.h"
#include "tests/platform/imaging/imagefixtures.h"
#include "tests/support/eventwait.h"
#include "tests/support/testenv.h"
#include "tests/support/windowgap.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>

#include <jpeglib.h>
#include <png.h>

#include <cstring>
#include <functional>

namespace zv {
namespace {

// Ramps across and down, and in blue a checker of 2 x 2 pixels that only the sharp picture
// shows: the overview draws it as an even grey.
QByteArray patternRow(int y, int width, int height)
{
    return test::rgbRow(width, y, [width, height](int x, int row) {
        return qRgb(int(qint64(x) * 255 / (width - 1)), int(qint64(row) * 255 / (height - 1)),
                    ((x / 2) + (row / 2)) % 2 ? 230 : 30);
    });
}

QByteArray baselineJpeg(int width, int height)
{
    return test::libjpegFile(
        width, height, 3, JCS_RGB, [width, height](int y) { return patternRow(y, width, height); },
        [](jpeg_compress_struct* c) { jpeg_set_quality(c, 92, TRUE); });
}

struct Window : test::MainWindowUnderTest
{
    frmMainViewing* viewing = nullptr;
    ~Window()
    {
        if (window && window->ORVI1().AlbOpened())
            window->ORVI1().AlbumClose(QString(), QString(), true);
    }
    // The album of the one picture, shown in the actual-size view at 100 %.
    bool show(const QByteArray& jpeg)
    {
        return showFile(QStringLiteral("Huge.jpg"), [&](const QString& path) { return test::writeFile(path, jpeg); });
    }
    // The same for the picture `write` writes to the path given, named `name`.
    bool showFile(const QString& name, const std::function<bool(const QString&)>& write)
    {
        if (!window->Form_Load())
            return false;
        window->resize(1000, 700);
        window->show();
        QApplication::processEvents();
        const QString folder = test::tempDir() + QStringLiteral("/Huge");
        if (!QDir().mkpath(folder) || !write(folder + QLatin1Char('/') + name))
            return false;
        window->settings().NewAlbumMakeDescription = 0;
        auto* navigation = window->findChild<frmMainNavigation*>();
        viewing = window->findChild<frmMainViewing*>();
        if (!navigation || !viewing || navigation->opening().OpenAlbum(folder, false, false, false) != 0)
            return false;
        window->settings().DisplayType = 6;
        window->ShowFocusPicture();
        return pane().frameVisible();
    }
    PicturePane& pane() const { return viewing->pane(); }
    const ActualSizeRegions& regions() const { return pane().actualSizeRegions(); }
    QImage canvas() const { return pane().picFullFrame()->canvas().image(); }
    void scrollTo(int h, int v) const
    {
        pane().hsbFullFrame()->setValue(h);
        pane().vsbFullFrame()->setValue(v);
    }
    void magnify(const QString& text) const
    {
        window->cmbRealSizeMag()->setEditText(text);
        pane().cmbRealSizeMag_LostFocus();
    }
};

// The picture's bottom-right corner as the pane shows it at `factor`: its pixels from a
// whole decode, enlarged pixel by pixel as the pane enlarges.
QImage bottomRightAt(const QImage& whole, QSize box, int factor)
{
    const QSize seen(box.width() / factor, box.height() / factor);
    const QImage part = whole.copy(QRect(QPoint(whole.width() - seen.width(), whole.height() - seen.height()), seen));
    return part.scaled(box, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// Two images alike at a glance: their eighths compared.
double coarseDifference(const QImage& a, const QImage& b)
{
    const QSize small(a.width() / 8, a.height() / 8);
    return test::meanDifference(
        a.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
        b.convertToFormat(a.format()).scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

TEST(ActualSizeView, AHugePictureIsDrawnFromItsOverviewThenSharpWhereItIsScrolled)
{
    // 6000 x 5000: 114 MB of pixels whole, beyond what the view holds.
    const QByteArray jpeg = baselineJpeg(6000, 5000);
    Window w;
    ASSERT_TRUE(w.show(jpeg));
    ASSERT_TRUE(w.pane().CurPicture().overview);
    EXPECT_LE(w.pane().CurPicture().image.width(), 6000 / 2);
    const ImageLoad whole = loadImageData(jpeg);
    ASSERT_TRUE(whole.ok());

    // The centre is being read; before the read ends the corner is scrolled to. Meanwhile
    // the overview's corner is drawn: the picture there at a glance, not its fine checker.
    EXPECT_TRUE(w.regions().reading());
    w.scrollTo(w.pane().hsbFullFrame()->maximum(), w.pane().vsbFullFrame()->maximum());
    const QSize box = w.canvas().size();
    const QImage expected = bottomRightAt(whole.image, box, 1);
    EXPECT_LT(coarseDifference(w.canvas(), expected), 6);
    EXPECT_GT(test::meanDifference(w.canvas(), expected), 15) << "drawn sharp before it was read";

    // The centre's read ends unused for the corner, which is read next and drawn.
    ASSERT_TRUE(test::runEventsUntil([&] { return !w.regions().reading(); }));
    EXPECT_TRUE(w.regions().held().contains(QRect(QPoint(6000 - box.width(), 5000 - box.height()), box)));
    EXPECT_LT(test::meanDifference(w.canvas(), expected), 1.0);

    // 200 %: the rectangle held serves it at once.
    w.magnify(QStringLiteral("200%"));
    EXPECT_FALSE(w.regions().reading());
    EXPECT_LT(test::meanDifference(w.canvas(), bottomRightAt(whole.image, w.canvas().size(), 2)), 1.0);
}

TEST(ActualSizeView, ARectangleThatCannotBeReadIsToldOnceAndTheOverviewStays)
{
    const QByteArray jpeg = baselineJpeg(6000, 5000);
    Window w;
    ASSERT_TRUE(w.show(jpeg));
    ASSERT_TRUE(test::runEventsUntil([&] { return !w.regions().reading(); }));
    // The file loses all but the start of its header while it is on view (one that loses only
    // part of its data shows what decoded).
    const QString path = test::tempDir() + QStringLiteral("/Huge/Huge.jpg");
    ASSERT_TRUE(QFile::resize(path, 100));
    w.scrollTo(w.pane().hsbFullFrame()->maximum(), w.pane().vsbFullFrame()->maximum());
    ASSERT_TRUE(test::runEventsUntil([&] { return !w.regions().reading(); }));
    ASSERT_EQ(test::prompt().shown().size(), 1);
    EXPECT_TRUE(test::prompt().shown().front().text.contains(path));
    EXPECT_TRUE(test::prompt().shown().front().text.contains(QStringLiteral("JPEG data ends early")));
    const ImageLoad whole = loadImageData(jpeg);
    EXPECT_LT(coarseDifference(w.canvas(), bottomRightAt(whole.image, w.canvas().size(), 1)), 6);
    // Scrolled on, it is neither read again nor told again.
    w.scrollTo(0, w.pane().vsbFullFrame()->maximum());
    EXPECT_FALSE(w.regions().reading());
    QApplication::processEvents();
    EXPECT_EQ(test::prompt().shown().size(), 1);
}

// A huge picture of each type the view reads in rectangles: a read near its bottom takes the
// decoder a good part of a second (a PNG's, its rows from the top down, at a smaller size).
struct HugeScroll
{
    const char* name;
    const char* fileName;
    int side;
    bool (*write)(const QString& path, int side);
};

class ActualSizeScroll : public ::testing::TestWithParam<HugeScroll>
{
};

TEST_P(ActualSizeScroll, TheWindowAnswersWhileAHugePictureIsScrolledThrough)
{
    const int side = GetParam().side;
    Window w;
    ASSERT_TRUE(w.showFile(QString::fromLatin1(GetParam().fileName),
                           [&](const QString& path) { return GetParam().write(path, side); }));
    ASSERT_TRUE(w.pane().CurPicture().overview);
    ASSERT_TRUE(test::runEventsUntil([&] { return !w.regions().reading(); }, 120000));
    // What the window would stand still for if it read the rectangles itself: one read of
    // the bottom-right corner.
    const QString path = test::tempDir() + QStringLiteral("/Huge/") + QString::fromLatin1(GetParam().fileName);
    ASSERT_TRUE(loadImageRegion(path, QRect(side - 3000, side - 2100, 3000, 2100)).ok());
    QScrollBar* h = w.pane().hsbFullFrame();
    QScrollBar* v = w.pane().vsbFullFrame();
    test::WindowGapProbe probe;
    probe.start();
    // A page down and across every 100 ms, from the top-left corner to the bottom-right, then
    // to the two other corners.
    int step = 0;
    QTimer scroller;
    QObject::connect(&scroller, &QTimer::timeout, [&] {
        ++step;
        if (step <= 20) {
            h->setValue(std::min(h->maximum(), step * h->maximum() / 20));
            v->setValue(std::min(v->maximum(), step * v->maximum() / 20));
        } else if (step == 21) {
            h->setValue(0);
        } else if (step == 22) {
            h->setValue(h->maximum());
            v->setValue(0);
        }
    });
    w.scrollTo(0, 0);
    scroller.start(100);
    ASSERT_TRUE(test::runEventsUntil([&] { return step >= 22 && !w.regions().reading(); }, 180000));
    scroller.stop();
    probe.stop();
    EXPECT_TRUE(probe.answered());
    EXPECT_TRUE(w.regions().held().contains(QRect(side - 500, 0, 500, 300)));
}

INSTANTIATE_TEST_SUITE_P(Types, ActualSizeScroll,
                         ::testing::Values(HugeScroll{"BaselineJpeg", "Huge.jpg", 12000,
                                                      [](const QString& path, int side) {
                                                          return test::writeFile(path, baselineJpeg(side, side));
                                                      }},
                                           HugeScroll{"Png", "Huge.png", 8000,
                                                      [](const QString& path, int side) {
                                                          return test::writePngFile(
                                                              path, side, side, PNG_COLOR_TYPE_RGB, 8, false,
                                                              [side](int y, unsigned char* row) {
                                                                  const QByteArray bytes = patternRow(y, side, side);
                                                                  std::memcpy(row, bytes.constData(),
                                                                              size_t(bytes.size()));
                                                              },
                                                              1);
                                                      }}),
                         [](const ::testing::TestParamInfo<HugeScroll>& info) { return std::string(info.param.name); });

// A 640 x 480 JPEG of one colour.
bool writePlainJpeg(const QString& path, QRgb colour)
{
    QImage image(640, 480, QImage::Format_RGB32);
    image.fill(colour);
    return test::writeFile(path, test::fileOfType(QStringLiteral("jpg"), image));
}

// A read for one picture that ends after another was set is not taken for the other's.
TEST(ActualSizeRegions, AReadForAPictureLeftIsDropped)
{
    const QString first = test::tempDir() + QStringLiteral("/first.jpg");
    const QString second = test::tempDir() + QStringLiteral("/second.jpg");
    ASSERT_TRUE(writePlainJpeg(first, qRgb(220, 20, 20)));
    ASSERT_TRUE(writePlainJpeg(second, qRgb(20, 20, 220)));
    ActualSizeRegions regions;
    int arrived = 0;
    QObject::connect(&regions, &ActualSizeRegions::arrived, [&] { ++arrived; });
    const QRectF visible(100, 100, 200, 150);
    regions.setPicture(first, QSize(640, 480), 1);
    EXPECT_FALSE(regions.pieceFor(visible));
    ASSERT_TRUE(regions.reading());
    // Another picture before the first one's read is taken in: its read waits for that one.
    regions.setPicture(second, QSize(640, 480), 0.5);
    EXPECT_FALSE(regions.pieceFor(visible));
    ASSERT_TRUE(test::runEventsUntil([&] { return !regions.reading(); }));
    EXPECT_EQ(arrived, 1) << "only the second picture's read arrives";
    const std::optional<ActualSizeRegions::Piece> piece = regions.pieceFor(visible);
    ASSERT_TRUE(piece);
    EXPECT_NEAR(piece->source.width(), 100, 1) << "kept at the half scale asked for";
    const QRgb c = piece->image.pixel(piece->source.center().toPoint());
    EXPECT_LT(qRed(c), 60);
    EXPECT_GT(qBlue(c), 180);
}

// What is visible may reach a pixel past the picture's edge (the layout rounds the start and the
// width each): the rectangle read at that edge shows it, and no other read follows.
TEST(ActualSizeRegions, WhatIsVisiblePastTheEdgeIsShownFromTheRectangleRead)
{
    const QString path = test::tempDir() + QStringLiteral("/edge.jpg");
    ASSERT_TRUE(writePlainJpeg(path, qRgb(20, 200, 20)));
    ActualSizeRegions regions;
    int arrived = 0;
    QObject::connect(&regions, &ActualSizeRegions::arrived, [&] { ++arrived; });
    regions.setPicture(path, QSize(640, 480), 1);
    for (const QRectF visible : {QRectF(307, 100, 334, 150), QRectF(100, 331, 200, 150), QRectF(-1, -1, 200, 150)}) {
        SCOPED_TRACE(visible.x() * 1000 + visible.y());
        if (!regions.pieceFor(visible))
            ASSERT_TRUE(test::runEventsUntil([&] { return !regions.reading(); }));
        const int before = arrived;
        const std::optional<ActualSizeRegions::Piece> piece = regions.pieceFor(visible);
        ASSERT_TRUE(piece);
        EXPECT_FALSE(regions.reading()) << "read again for what it holds";
        EXPECT_EQ(arrived, before);
        EXPECT_EQ(piece->source.size(), visible.size());
    }
}

} // namespace
} // namespace zv
