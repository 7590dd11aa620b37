// Huge pictures shown in the real main window: their decode runs beside the window, which
// keeps answering (the window-gap probe) and keeps the picture shown before on view until the
// new one is drawn; a show outdone by another during its decode is dropped. One picture a
// road and type: an interlaced PNG fitted and at 100 % (reduced from every pass), a TIFF at
// 100 % (its overview reduced from every strip), a progressive JPEG (every scan read for its
// eighths), an interlaced GIF and a BMP. Each took the window seconds before. And progressive
// JPEGs made to cost (hundreds of scans, cut short), refused beside the window.

#include "app/mainwindow/shell/frmMain.h"
#include "app/mainwindow/shell/frmMainNavigation.h"
#include "app/mainwindow/shell/frmMainViewing.h"
#include "app/mainwindow/viewing/PicturePane.h"
#include "control/IORVI.h"
#include "platform/imaging/imagefile.h"
#include "platform/picturebox/picturebox.h"
#include "tests/app/mainwindow/mainwindowfixture.h"
#include "tests/platform/imaging/imagefixtures.h"
#include "tests/platform/imaging/jpeg/flatprogressive.h"
#include "tests/support/madeonce.h"
#include "tests/support/testenv.h"
#include "tests/support/windowgap.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace zv {
namespace {

QRgb rampAt(int x, int y, int side)
{
    return qRgb(int(qint64(x) * 255 / side), int(qint64(y) * 255 / side), 90);
}

bool writeInterlacedPng(const QString& path, int side)
{
    return test::writePngFile(
        path, side, side, PNG_COLOR_TYPE_RGB, 8, true,
        [side](int y, unsigned char* row) {
            const QByteArray rgb = test::rgbRow(side, y, [side](int x, int r) { return rampAt(x, r, side); });
            std::memcpy(row, rgb.constData(), size_t(rgb.size()));
        },
        1);
}

// Three cases show the same interlaced PNG: made once, each album given a copy of its own.
bool copyOfInterlacedPng(const QString& path, int side)
{
    return test::madeOnce(
        path, QStringLiteral("interlaced-%1.png").arg(side),
        [side](const QString& made) { return writeInterlacedPng(made, side); }, test::Share::Copy);
}

bool writeTiff(const QString& path, int side)
{
    return test::writeTiffFile(path, side, side, COMPRESSION_ADOBE_DEFLATE, [side](int y) {
        return test::rgbRow(side, y, [side](int x, int r) { return rampAt(x, r, side); });
    });
}

bool writeProgressiveJpeg(const QString& path, int side)
{
    const QByteArray baseline = test::libjpegFile(
        side, side, 3, JCS_RGB,
        [side](int y) { return test::rgbRow(side, y, [side](int x, int r) { return rampAt(x, r, side); }); },
        [](jpeg_compress_struct*) {});
    return test::writeFile(path, test::progressiveCopy(baseline));
}

bool writeInterlacedGif(const QString& path, int side)
{
    return test::writeFile(path, test::gifFile(test::pictureOf(side, side, true), true));
}

bool writeBmp(const QString& path, int side)
{
    return test::writeFile(path, test::bmpFile(test::pictureOf(side, side, false), 24, false));
}

struct HugeShow
{
    const char* name;
    const char* fileName;
    int side;
    bool (*make)(const QString& path, int side);
    int displayType; // 5 fitted, 6 actual size (at 100 %)
};

// The album of a small red picture (shown first) and the huge one.
struct Window : test::MainWindowUnderTest
{
    frmMainViewing* viewing = nullptr;
    ~Window()
    {
        if (window && window->ORVI1().AlbOpened())
            window->ORVI1().AlbumClose(QString(), QString(), true);
    }
    bool open(const HugeShow& huge, int displayType)
    {
        if (!window->Form_Load())
            return false;
        window->resize(1000, 700);
        window->show();
        QApplication::processEvents();
        const QString folder = test::tempDir() + QStringLiteral("/Huge");
        QDir().mkpath(folder);
        QImage red(640, 480, QImage::Format_RGB32);
        red.fill(qRgb(230, 20, 20));
        if (!test::writeFile(folder + QStringLiteral("/a_small.jpg"), test::fileOfType(QStringLiteral("jpg"), red)) ||
            !huge.make(folder + QLatin1Char('/') + QLatin1String(huge.fileName), huge.side))
            return false;
        window->settings().NewAlbumMakeDescription = 0;
        auto* navigation = window->findChild<frmMainNavigation*>();
        viewing = window->findChild<frmMainViewing*>();
        if (!navigation || !viewing || navigation->opening().OpenAlbum(folder, false, false, false) != 0)
            return false;
        window->settings().DisplayType = displayType;
        return window->ORVI1().PicN() == 2;
    }
    // The number of the picture of that name.
    int numberOf(const char* fileName) const
    {
        for (int p = 0; p < window->ORVI1().PicN(); ++p)
            if (window->ORVI1().FileName(int16_t(p)) == QLatin1String(fileName))
                return p;
        return -1;
    }
    void show(int picNo) const
    {
        window->openAlbum().FocusPicNo = picNo;
        window->ShowFocusPicture();
    }
    PicturePane& pane() const { return viewing->pane(); }
    QRgb canvasCentre() const
    {
        const QImage canvas = pane().picFullFrame()->canvas().image();
        return canvas.pixel(canvas.width() / 2, canvas.height() / 2);
    }
};

bool isRed(QRgb c)
{
    return qRed(c) > 180 && qGreen(c) < 70 && qBlue(c) < 70;
}

class HugePictureShown : public ::testing::TestWithParam<HugeShow>
{
};

TEST_P(HugePictureShown, IsDecodedBesideTheWindowThePictureBeforeStayingOnView)
{
    const HugeShow& huge = GetParam();
    Window w;
    ASSERT_TRUE(w.open(huge, huge.displayType));
    w.show(w.numberOf("a_small.jpg"));
    ASSERT_TRUE(w.pane().frameVisible());
    ASSERT_TRUE(isRed(w.canvasCentre()));

    // While the huge picture is decoded the window answers and still shows the red one.
    int redSeen = 0, ticks = 0;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        ++ticks;
        redSeen += isRed(w.canvasCentre()) ? 1 : 0;
    });
    look.start(100);
    test::WindowGapProbe probe;
    probe.start();
    w.show(w.numberOf(huge.fileName));
    probe.stop();
    look.stop();
    // The window answered through the decode.
    EXPECT_TRUE(probe.answered());
    EXPECT_EQ(redSeen, ticks) << "the picture shown before left the view during the decode";

    // Then the huge picture is drawn (from its display copy when fitted): its ramp, not the
    // red picture.
    ASSERT_TRUE(w.pane().CurPicture().ok());
    EXPECT_EQ(w.pane().CurPicture().pixelSize.width(), w.pane().CurPicture().pixelSize.height());
    EXPECT_GT(w.pane().CurPicture().pixelSize.width(), 640);
    EXPECT_FALSE(isRed(w.canvasCentre()));
}

INSTANTIATE_TEST_SUITE_P(
    Roads, HugePictureShown,
    ::testing::Values(HugeShow{"InterlacedPngFitted", "b_huge.png", 7000, copyOfInterlacedPng, 5},
                      HugeShow{"TiffAtActualSize", "b_huge.tif", 7000, writeTiff, 6},
                      HugeShow{"InterlacedPngAtActualSize", "b_huge.png", 7000, copyOfInterlacedPng, 6},
                      HugeShow{"ProgressiveJpegFitted", "b_huge.jpg", 7000, writeProgressiveJpeg, 5},
                      HugeShow{"InterlacedGifAtActualSize", "b_huge.gif", 7000, writeInterlacedGif, 6},
                      HugeShow{"BmpFitted", "b_huge.bmp", 7000, writeBmp, 5}),
    [](const ::testing::TestParamInfo<HugeShow>& info) { return std::string(info.param.name); });

// A valid progressive JPEG of 14000 x 14000 in 694 scans, and one cut in its first scan: each
// kept the window's decode busy for minutes or took hundreds of megabytes before it failed. The
// first is refused; the second shows what its scans hold.
bool writeManyScansJpeg(const QString& path, int side)
{
    return test::writeFile(path, test::flatProgressive(side, side, 694));
}

bool writeCutProgressiveJpeg(const QString& path, int side)
{
    const QByteArray whole = test::flatProgressive(side, side, 10, 3);
    return test::writeFile(path, whole.left(whole.size() / 2));
}

class HostileHugePictureShown : public ::testing::TestWithParam<HugeShow>
{
};

// Refused (or shown in part) beside the window, which answers throughout and goes on showing
// pictures.
// A new picture whose thumbnail cannot be made is left out of the album: the file becomes
// hostile after the album was opened with a sound picture of its name.
TEST_P(HostileHugePictureShown, IsRefusedBesideTheWindowWhichGoesOn)
{
    const HugeShow& huge = GetParam();
    const HugeShow sound{huge.name, huge.fileName, 64,
                         [](const QString& path, int side) {
                             QImage blue(side, side, QImage::Format_RGB32);
                             blue.fill(qRgb(20, 20, 230));
                             return test::writeFile(path, test::fileOfType(QStringLiteral("jpg"), blue));
                         },
                         huge.displayType};
    Window w;
    ASSERT_TRUE(w.open(sound, huge.displayType));
    w.show(w.numberOf("a_small.jpg"));
    ASSERT_TRUE(isRed(w.canvasCentre()));
    const QString path = test::tempDir() + QStringLiteral("/Huge/") + QLatin1String(huge.fileName);
    ASSERT_TRUE(huge.make(path, huge.side));
    const ImageLoad refused = loadImageForSize(path, QSize(1000, 700));
    if (QByteArray(huge.fileName) == "b_cut.jpg") { // shown as far as it decodes, and said so
        EXPECT_TRUE(refused.ok()) << refused.result.message.toStdString();
        EXPECT_EQ(refused.incomplete, QStringLiteral("JPEG data ends early"));
    } else {
        EXPECT_FALSE(refused.ok());
        EXPECT_FALSE(refused.result.message.isEmpty());
    }

    test::WindowGapProbe probe;
    probe.start();
    w.show(w.numberOf(huge.fileName));
    probe.stop();
    EXPECT_TRUE(probe.answered());
    // The window goes on: the next picture shown is drawn.
    w.show(w.numberOf("a_small.jpg"));
    EXPECT_TRUE(isRed(w.canvasCentre()));
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostileHugePictureShown,
    ::testing::Values(HugeShow{"ManyScansFitted", "b_scans.jpg", 14000, writeManyScansJpeg, 5},
                      HugeShow{"ManyScansAtActualSize", "b_scans.jpg", 14000, writeManyScansJpeg, 6},
                      HugeShow{"CutShortFitted", "b_cut.jpg", 14000, writeCutProgressiveJpeg, 5},
                      HugeShow{"CutShortAtActualSize", "b_cut.jpg", 14000, writeCutProgressiveJpeg, 6}),
    [](const ::testing::TestParamInfo<HugeShow>& info) { return std::string(info.param.name); });

// A show started from the window's events while a huge picture is decoded (a slide show's
// step) is the one drawn; the huge picture's result is dropped when it comes.
TEST(HugePictureShownOutdone, TheNewerShowIsDrawnAndTheHugeOneDropped)
{
    const HugeShow huge{"", "b_huge.png", 7000, copyOfInterlacedPng, 5};
    Window w;
    ASSERT_TRUE(w.open(huge, 5));
    bool stepped = false;
    QTimer::singleShot(150, [&] {
        stepped = true;
        w.show(w.numberOf("a_small.jpg"));
    });
    w.show(w.numberOf(huge.fileName));
    ASSERT_TRUE(stepped) << "the decode was expected to outlast the step";
    ASSERT_TRUE(w.pane().frameVisible());
    EXPECT_EQ(w.pane().CurPicture().pixelSize, QSize(640, 480));
    EXPECT_TRUE(isRed(w.canvasCentre()));
    EXPECT_EQ(w.window->openAlbum().FocusPicNo, w.numberOf("a_small.jpg"));
}

} // namespace
} // namespace zv
