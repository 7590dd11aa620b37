// The keystone window driven through its controls: the corners at load, the preview
// before a create, the grid's right clicks, dragging the corners and refused corners, and a huge
// picture's copy made beside the window (a huge JPEG's band by band, the same picture).

#include "app/foundation/settingsstore.h"
#include "app/picturetools/trapezoid/frmMakeTrapeComp.h"
#include "app/picturetools/trapezoid/trapezoidbands.h"
#include "app/picturetools/trapezoid/trapezoidpixels.h"
#include "app/picturetools/trapezoid/trapezoidtransform.h"
#include "platform/fs/safewrite.h"
#include "platform/imaging/jpeg/jpegcodec.h"
#include "platform/prompt/scriptedprompt.h"
#include "tests/platform/imaging/imagefixtures.h"
#include "tests/support/testenv.h"
#include "tests/support/windowgap.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QtTest/QTest>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <new>

#include <jpeglib.h>

namespace zv {
namespace {

QRgb gridColour(int x, int y)
{
    return qRgb((x / 20) * 12 % 256, (y / 20) * 16 % 256, ((x / 20 + y / 20) % 2) * 200);
}

QImage gridPicture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = gridColour(x, y);
    }
    return image;
}

// A JPEG of the grid pattern, written row by row by libjpeg (never held whole as pixels).
QByteArray gridJpeg(QSize size)
{
    return test::libjpegFile(
        size.width(), size.height(), 3, JCS_RGB, [&](int y) { return test::rgbRow(size.width(), y, gridColour); },
        [](jpeg_compress_struct* c) { jpeg_set_quality(c, 90, TRUE); });
}

struct Window
{
    QString folder = test::tempDir() + QStringLiteral("/alb");
    SettingsStore settings;
    TrapeShared shared;
    TrapeInput input;
    std::unique_ptr<frmMakeTrapeComp> window;

    explicit Window(int w = 400, int h = 300)
    {
        QDir().mkpath(folder);
        const QImage image = gridPicture(w, h);
        image.save(folder + QStringLiteral("/grid.png"));
        input.CurPicInfo.FileName = QStringLiteral("grid.png");
        input.CurPicInfo.FileType = QStringLiteral("png");
        input.CurPicInfo.PicWidth = w;
        input.CurPicInfo.PicHeight = h;
        input.CurPicture = StdPicture(image);
        input.OpenAlbFolder = folder;
        input.AlbumInfoFolder = folder;
        input.TrapeAlbOpenMode = QStringLiteral("Writable");
        input.TrapeAlbPicN = 1;
        test::prompt().clear();
    }
    frmMakeTrapeComp& open()
    {
        window = std::make_unique<frmMakeTrapeComp>(input, shared, &settings);
        window->show();
        window->resize(900, 600);
        QCoreApplication::processEvents();
        return *window;
    }
};

TEST(frmMakeTrapeComp, LoadGivesDefaultCornersAndPinLimitAndKeepsCornersForTheSamePicture)
{
    // The work picture of a 4000 x 3000 picture on a 1024 x 768 screen.
    Window t(4000, 3000);
    t.input.CurPicture = StdPicture(gridPicture(1024, 768));
    t.input.TrapePicScale = 3.90625;
    frmMakeTrapeComp& w = t.open();
    EXPECT_EQ(t.shared.corners, (TrapeCorners{1000, 750, 3000, 750, 1000, 2250, 3000, 2250}));
    EXPECT_EQ(t.shared.TrapeCornerPicNo, 0);
    // PinLimit is 200: the left pincushion handle dragged 300 pixels stops every amount there.
    w.Command2_Click(1);
    w.Command3_Click(1);
    const QRect frame = w.correctedFrame();
    const QPoint left(frame.x(), frame.y() + frame.height() / 2);
    QTest::mousePress(w.previewArea(), Qt::LeftButton, {}, left);
    QTest::mouseMove(w.previewArea(), left - QPoint(5, 0));
    QTest::mouseRelease(w.previewArea(), Qt::LeftButton, {}, left - QPoint(300, 0));
    const TrapeParams& p = w.params();
    EXPECT_EQ((std::array<int32_t, 4>{p.PinL, p.PinT, p.PinR, p.PinB}), (std::array<int32_t, 4>{200, 200, 200, 200}));
    t.window->close();
    t.shared.corners.P1X = 900;
    t.open();
    EXPECT_EQ(t.shared.corners.P1X, 900); // same picture, valid corners: reused
    t.window->close();
    t.input.FocusPicNo = 1;
    t.open();
    EXPECT_EQ(t.shared.corners.P1X, 1000);
}

TEST(frmMakeTrapeComp, CreateAsksForACurrentPreviewFirst)
{
    Window t;
    frmMakeTrapeComp& w = t.open();
    bool asked = false;
    w.setFileChooser([&](const QString&) {
        asked = true;
        return QString();
    });
    w.Command1_MouseDown(0);
    EXPECT_FALSE(asked);
    ASSERT_EQ(test::prompt().shown().size(), 1);
    EXPECT_EQ(test::prompt().shown()[0].title, QStringLiteral("台形補正"));
    EXPECT_TRUE(test::prompt().shown()[0].text.startsWith(QStringLiteral("「ﾌﾟﾚﾋﾞｭｰ(更新)」")));
    EXPECT_TRUE(w.isVisible());
    // The button acts on a press of any mouse button, never from the keyboard.
    QWidget* create = w.findChild<QWidget*>(QStringLiteral("Command1_0"));
    ASSERT_NE(create, nullptr);
    QTest::mousePress(create, Qt::RightButton);
    QTest::mouseRelease(create, Qt::RightButton);
    EXPECT_EQ(test::prompt().shown().size(), 2);
    create->setFocus();
    QTest::keyClick(create, Qt::Key_Space);
    QTest::keyClick(create, Qt::Key_Return);
    EXPECT_EQ(test::prompt().shown().size(), 2);
    EXPECT_TRUE(w.isVisible());
    w.Command2_Click(1);
    EXPECT_TRUE(w.PreviewCurrent());
    QString proposed;
    w.setFileChooser([&](const QString& p) {
        proposed = p;
        return QString();
    });
    w.Command1_MouseDown(0);
    EXPECT_EQ(proposed, t.folder + QStringLiteral("/grid-tr.jpg"));
    w.setFullOutput(true);
    w.Command1_MouseDown(0);
    EXPECT_EQ(proposed, t.folder + QStringLiteral("/grid-trf.jpg"));
    EXPECT_TRUE(w.isVisible()); // a cancelled file choice keeps the window
    w.close();
    EXPECT_EQ(t.settings.GetSettingValue(QStringLiteral("TrapeFullOut"), 0).toInt(), 1);
}

// The active view and mode buttons are RGB(200, 200, 255), the others the plain button
// face, also after switching back and forth.
TEST(frmMakeTrapeComp, ActiveButtonsAreColouredTheOthersPlain)
{
    Window t;
    frmMakeTrapeComp& w = t.open();
    const auto face = [&](const char* name) {
        QWidget* button = w.findChild<QWidget*>(QString::fromLatin1(name));
        const QImage shot = button->grab().toImage();
        return QColor(shot.pixel(shot.width() - 4, shot.height() / 2));
    };
    const QColor active(200, 200, 255);
    const auto plain = [](QColor c) { return std::abs(c.blue() - c.red()) < 8; };
    EXPECT_EQ(face("Command2_0"), active);
    EXPECT_TRUE(plain(face("Command2_1")));
    w.Command2_Click(1);
    w.Command2_Click(0);
    w.Command2_Click(1);
    EXPECT_EQ(face("Command2_1"), active);
    EXPECT_TRUE(plain(face("Command2_0"))) << face("Command2_0").name().toStdString();
    w.Command3_Click(1);
    EXPECT_EQ(face("Command3_1"), active);
    EXPECT_TRUE(plain(face("Command3_0"))) << face("Command3_0").name().toStdString();
    EXPECT_TRUE(plain(face("Command3_2")));
}

TEST(frmMakeTrapeComp, RightClicksCycleTheGrid)
{
    Window t;
    frmMakeTrapeComp& w = t.open();
    w.Command2_Click(1);
    QList<int> levels;
    for (int i = 0; i < 10; ++i) {
        QTest::mouseClick(w.previewArea(), Qt::RightButton, {}, QPoint(5, 5));
        levels << w.GridLevel();
    }
    EXPECT_EQ(levels, (QList<int>{3, 4, 5, 6, 7, 8, 0, 1, 2, 3}));
}

TEST(frmMakeTrapeComp, HandlesSetSlopesAndPincushionOnRelease)
{
    Window t;
    frmMakeTrapeComp& w = t.open();
    w.Command2_Click(1);
    QWidget* area = w.previewArea();
    const QRect frame = w.correctedFrame();
    ASSERT_GT(frame.width(), 0);
    const QPoint centre(frame.x() + frame.width() / 2, frame.y() + frame.height() / 2);

    w.Command3_Click(2);
    QTest::mousePress(area, Qt::LeftButton, {}, centre);
    QTest::mouseMove(area, centre + QPoint(150, -40));
    QTest::mouseRelease(area, Qt::LeftButton, {}, centre + QPoint(150, -40));
    EXPECT_EQ(w.params().SlopeX, 100); // limited
    EXPECT_FLOAT_EQ(w.params().SlopeY, -40.0f);
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("Label14_1"))->text(), QStringLiteral("Ｙ傾斜：-40"));
    EXPECT_FALSE(w.PreviewCurrent());

    // The left pincushion handle moves all four amounts; PinLimit is 20 for 400 pixels.
    w.Command3_Click(1);
    const QPoint left(frame.x(), centre.y());
    QTest::mousePress(area, Qt::LeftButton, {}, left);
    QTest::mouseMove(area, left - QPoint(12, 0));
    QTest::mouseRelease(area, Qt::LeftButton, {}, left - QPoint(12, 0));
    EXPECT_EQ(w.params().PinL, 12);
    EXPECT_EQ(w.params().PinB, 12);
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("Label16_0"))->text(), QStringLiteral("L：12"));
    QTest::mousePress(area, Qt::LeftButton, {}, left);
    QTest::mouseRelease(area, Qt::LeftButton, {}, left - QPoint(30, 0));
    EXPECT_EQ(w.params().PinR, 20);
    // A press and release without a move changes nothing.
    const QPoint bottom(centre.x(), frame.y() + frame.height());
    QTest::mousePress(area, Qt::LeftButton, {}, bottom);
    QTest::mouseRelease(area, Qt::LeftButton, {}, bottom);
    EXPECT_EQ(w.params().PinB, 20);
}

TEST(frmMakeTrapeComp, DraggingMovesCornersAndMarksThePreviewStale)
{
    Window t;
    frmMakeTrapeComp& w = t.open();
    w.Command2_Click(1);
    w.Command2_Click(0);
    ASSERT_TRUE(w.PreviewCurrent());
    QWidget* area = w.workArea();
    // Inside the quadrilateral, away from the edges: all four corners move.
    const QPoint mid = (w.cornerOnScreen(0) + w.cornerOnScreen(3)) / 2;
    const TrapeCorners before = t.shared.corners;
    QTest::mousePress(area, Qt::LeftButton, {}, mid);
    QTest::mouseMove(area, mid + QPoint(10, 5));
    QTest::mouseRelease(area, Qt::LeftButton, {}, mid + QPoint(10, 5));
    EXPECT_FALSE(w.PreviewCurrent());
    const TrapeCorners& c = t.shared.corners;
    EXPECT_GT(c.P1X, before.P1X);
    EXPECT_EQ(c.P2X - c.P1X, before.P2X - before.P1X);
    EXPECT_EQ(c.P4Y - before.P4Y, c.P1Y - before.P1Y);
    EXPECT_GT(c.P1Y, before.P1Y);
}

// Drags with the pointer in small steps, so that the grabbed part stays under it.
void drag(QWidget* area, QPoint from, QPoint to)
{
    QTest::mousePress(area, Qt::LeftButton, {}, from);
    const QPoint way = to - from;
    const int steps = std::max(std::abs(way.x()), std::abs(way.y())) / 8 + 1;
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(area, from + way * i / steps);
    QTest::mouseRelease(area, Qt::LeftButton, {}, to);
}

// Corners the correction cannot take: P2 dragged onto P1's column (no width), or the right
// edge dragged so far that the output would exceed four times the source. The window says
// so, writes nothing (no temporary file either) and leaves an existing target alone.
TEST(frmMakeTrapeComp, CornersOnEachOtherOrPastTheCapGiveTheErrorAndNoFile)
{
    struct Case
    {
        const char* what;
        bool existing;
    } cases[] = {{"onto each other", true}, {"past the cap", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(test::tempDir() + QStringLiteral("/alb")).removeRecursively();
        Window t;
        frmMakeTrapeComp& w = t.open();
        QWidget* area = w.workArea();
        if (c.existing) {
            drag(area, w.cornerOnScreen(1), w.cornerOnScreen(0) + QPoint(0, 50));
            ASSERT_EQ(t.shared.corners.P2X, t.shared.corners.P1X);
        } else {
            const QPoint edge = (w.cornerOnScreen(1) + w.cornerOnScreen(3)) / 2;
            drag(area, edge, edge + QPoint(3100, 0));
            ASSERT_GT((t.shared.corners.P2X - t.shared.corners.P1X) * (t.shared.corners.P3Y - t.shared.corners.P1Y),
                      4 * 400 * 300);
        }
        w.Command2_Click(1); // the preview shows what it can, without a failure
        ASSERT_TRUE(w.PreviewCurrent());
        const QString target = t.folder + QStringLiteral("/kept.jpg");
        if (c.existing) {
            ASSERT_TRUE(test::writeFile(target, QByteArray("existing")));
            test::prompt().queueAnswer(MsgResult::OK); // overwrite
        }
        w.setFileChooser([&](const QString&) { return target; });
        w.Command1_MouseDown(0);
        ASSERT_FALSE(test::prompt().shown().isEmpty());
        EXPECT_EQ(test::prompt().shownTexts().last(), QStringLiteral("台形補正画像作成でエラーを起こしました。"));
        EXPECT_EQ(test::prompt().shown().last().title,
                  c.existing ? QStringLiteral("台形補正画像の保存") : QStringLiteral("台形補正"));
        EXPECT_TRUE(w.TrapeResultFile().isEmpty());
        EXPECT_FALSE(w.isVisible());
        QStringList expected{QStringLiteral("grid.png")};
        if (c.existing) {
            expected << QStringLiteral("kept.jpg");
            EXPECT_EQ(test::readFile(target), QByteArray("existing"));
        }
        EXPECT_EQ(QDir(t.folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), expected);
    }
}

// A picture that cannot be read, a file that cannot be written or a part of the picture that
// could not be computed: the error says which file and why, with the system's reason, and
// leaves no file behind (no picture with background where the failed part should be).
TEST(frmMakeTrapeComp, AnUnreadablePictureAFailedWriteOrAFailedBandIsToldWithItsReason)
{
    const QString error = QStringLiteral("台形補正画像作成でエラーを起こしました。\r\n\r\n");
    enum class Fault { Unreadable, Write, Band };
    for (const Fault fault : {Fault::Unreadable, Fault::Write, Fault::Band}) {
        SCOPED_TRACE(int(fault));
        QDir(test::tempDir() + QStringLiteral("/alb")).removeRecursively();
        Window t;
        frmMakeTrapeComp& w = t.open();
        w.Command2_Click(1);
        ASSERT_TRUE(w.PreviewCurrent());
        const QString source = t.folder + QStringLiteral("/grid.png");
        const QString target = t.folder + QStringLiteral("/made.jpg");
        if (fault == Fault::Unreadable)
            ASSERT_TRUE(test::writeFile(source, QByteArray("not a picture")));
        else if (fault == Fault::Write)
            setWriteFailureForTests(ENOSPC);
        else
            setTrapeBandHookForTests([](int band) {
                if (band == 1)
                    throw std::bad_alloc();
            });
        w.setFileChooser([&](const QString&) { return target; });
        w.Command1_MouseDown(0);
        setWriteFailureForTests(0);
        setTrapeBandHookForTests(nullptr);
        ASSERT_FALSE(test::prompt().shown().isEmpty());
        const QString expected =
            fault == Fault::Unreadable ? error + source + QStringLiteral("\r\n画像ファイルを読み込めません。")
            : fault == Fault::Write
                ? error + target + QStringLiteral("\r\nに書き込めません。") + systemReasonText(ENOSPC)
                : error + QStringLiteral("メモリが不足しています。");
        EXPECT_EQ(test::prompt().shownTexts().last(), expected) << test::prompt().shownTexts().last().toStdString();
        EXPECT_TRUE(w.TrapeResultFile().isEmpty());
        EXPECT_EQ(QDir(t.folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("grid.png")});
    }
}

// A right click only makes the grid finer: the corrected picture has the same size with and
// without one (the release of the click once took the proportions from the rounded frame).
TEST(frmMakeTrapeComp, ARightClickChangesTheGridButNotTheWrittenPicture)
{
    QSize written[2];
    for (int clicks = 0; clicks < 2; ++clicks) {
        SCOPED_TRACE(clicks);
        Window t(1644, 1234);
        frmMakeTrapeComp& w = t.open();
        w.Command2_Click(1);
        const float aspectX = w.params().aspectX, aspectY = w.params().aspectY;
        const int grid = w.GridLevel();
        for (int i = 0; i < clicks; ++i)
            QTest::mouseClick(w.previewArea(), Qt::RightButton, {}, w.correctedFrame().center());
        EXPECT_EQ(w.GridLevel(), (grid + clicks) % 9);
        EXPECT_EQ(w.params().aspectX, aspectX);
        EXPECT_EQ(w.params().aspectY, aspectY);
        w.Command2_Click(1);
        ASSERT_TRUE(w.PreviewCurrent());
        const QString target = t.folder + QStringLiteral("/out%1.jpg").arg(clicks);
        w.setFileChooser([&](const QString&) { return target; });
        w.Command1_MouseDown(0);
        ASSERT_EQ(w.TrapeResultFile(), target);
        written[clicks] = QImage(target).size();
        ASSERT_FALSE(written[clicks].isEmpty());
    }
    EXPECT_EQ(written[1], written[0]);
}

// A huge picture's keystone copy is read, corrected and written beside the window: the
// window answers throughout (its decode and its encode were on the window's thread before).
TEST(frmMakeTrapeComp, AHugePicturesCopyIsMadeBesideTheWindow)
{
    Window t(5000, 3500);
    frmMakeTrapeComp& w = t.open();
    w.setFullOutput(true);
    w.Command2_Click(1);
    ASSERT_TRUE(w.PreviewCurrent());
    const QString target = t.folder + QStringLiteral("/huge-trf.jpg");
    w.setFileChooser([&](const QString&) { return target; });
    test::WindowGapProbe probe;
    probe.start();
    w.Command1_MouseDown(0);
    probe.stop();
    ASSERT_EQ(w.TrapeResultFile(), target);
    EXPECT_TRUE(probe.answered());
    EXPECT_FALSE(QImageReader(target).size().isEmpty());
}

// A JPEG too large to hold whole (6000 x 5600, its work picture a tenth of it) is copied band
// by band beside the window: the same picture the whole road makes of it, and a full disk told
// as there.
TEST(frmMakeTrapeComp, AHugeJpegsCopyIsMadeBandByBandAsTheWholeRoadMakesIt)
{
    const QSize size(6000, 5600);
    Window t(600, 560);
    const QString source = t.folder + QStringLiteral("/huge.jpg");
    ASSERT_TRUE(test::writeFile(source, gridJpeg(size)));
    ASSERT_TRUE(trapeBandRoadFor(source));
    t.input.CurPicInfo.FileName = QStringLiteral("huge.jpg");
    t.input.CurPicInfo.FileType = QStringLiteral("jpg");
    t.input.CurPicInfo.PicWidth = size.width();
    t.input.CurPicInfo.PicHeight = size.height();
    t.input.TrapePicScale = 0.1;
    t.shared.corners = {1500, 1200, 4400, 1500, 1100, 4300, 4700, 4400};
    t.shared.TrapeCornerPicNo = t.input.FocusPicNo;
    frmMakeTrapeComp& w = t.open();
    w.Command2_Click(1);
    ASSERT_TRUE(w.PreviewCurrent());

    const QString full = t.folder + QStringLiteral("/full.jpg");
    setWriteFailureForTests(ENOSPC);
    w.setFileChooser([&](const QString&) { return full; });
    w.Command1_MouseDown(0);
    setWriteFailureForTests(0);
    ASSERT_FALSE(test::prompt().shownTexts().isEmpty());
    EXPECT_EQ(test::prompt().shownTexts().last(), QStringLiteral("台形補正画像作成でエラーを起こしました。\r\n\r\n") +
                                                      full + QStringLiteral("\r\nに書き込めません。") +
                                                      systemReasonText(ENOSPC));
    EXPECT_FALSE(QFileInfo::exists(full));

    const QString target = t.folder + QStringLiteral("/huge-tr.jpg");
    frmMakeTrapeComp& again = t.open();
    again.Command2_Click(1);
    ASSERT_TRUE(again.PreviewCurrent());
    again.setFileChooser([&](const QString&) { return target; });
    test::WindowGapProbe probe;
    probe.start();
    again.Command1_MouseDown(0);
    probe.stop();
    ASSERT_EQ(again.TrapeResultFile(), target);
    EXPECT_TRUE(probe.answered());

    TrapeParams p = again.params();
    p.corners = t.shared.corners;
    const ImageLoad decoded = jpeg::decode(test::readFile(source));
    ASSERT_TRUE(decoded.ok());
    const auto whole = MakeTrapeCorrected(LoadImageToPixels(decoded.image), p);
    ASSERT_TRUE(whole.has_value());
    const auto expected = jpeg::encode(PixelsToImage(*whole), jpeg::qualityFromFactor(2));
    ASSERT_TRUE(expected.has_value());
    EXPECT_TRUE(test::readFile(target) == *expected) << "the same file as the whole road writes";
}

} // namespace
} // namespace zv
