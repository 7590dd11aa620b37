// The keystone window driven through its controls: the corners at load, the preview
// before a create, the grid's right clicks, dragging the corners and refused corners.

#include "app/foundation/settingsstore.h"
#include "app/picturetools/trapezoid/frmMakeTrapeComp.h"
#include "platform/prompt/scriptedprompt.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QtTest/QTest>

namespace zv {
namespace {

QImage gridPicture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb((x / 20) * 12 % 256, (y / 20) * 16 % 256, ((x / 20 + y / 20) % 2) * 200));
    return image;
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

TEST(frmMakeTrapeComp, CornersAtLoadAreKeptOnlyForTheSamePicture)
{
    Window t(4000, 3000);
    t.input.CurPicture = StdPicture(gridPicture(400, 300));
    t.input.TrapePicScale = 10.0;
    t.open();
    EXPECT_EQ(t.shared.corners, (TrapeCorners{1000, 750, 3000, 750, 1000, 2250, 3000, 2250}));
    EXPECT_EQ(t.shared.TrapeCornerPicNo, 0);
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

TEST(frmMakeTrapeComp, CornersOnEachOtherGiveTheErrorAndKeepTheTarget)
{
    Window t;
    frmMakeTrapeComp& w = t.open();
    QWidget* area = w.workArea();
    // P2 is dragged in small steps (the corner follows the pointer) below P1.
    const QPoint p2 = w.cornerOnScreen(1);
    const QPoint end = w.cornerOnScreen(0) + QPoint(0, 50);
    QTest::mousePress(area, Qt::LeftButton, {}, p2);
    const int steps = 50;
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(area, p2 + (end - p2) * i / steps);
    QTest::mouseRelease(area, Qt::LeftButton, {}, end);
    ASSERT_EQ(t.shared.corners.P2X, t.shared.corners.P1X);
    w.Command2_Click(1); // the preview shows nothing to correct, without a failure
    ASSERT_TRUE(w.PreviewCurrent());
    const QString target = t.folder + QStringLiteral("/kept.jpg");
    ASSERT_TRUE(test::writeFile(target, QByteArray("existing")));
    w.setFileChooser([&](const QString&) { return target; });
    test::prompt().queueAnswer(MsgResult::OK); // overwrite
    w.Command1_MouseDown(0);
    const QStringList texts = test::prompt().shownTexts();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[1], QStringLiteral("台形補正画像作成でエラーを起こしました。"));
    EXPECT_EQ(test::prompt().shown()[1].title, QStringLiteral("台形補正画像の保存"));
    EXPECT_TRUE(w.TrapeResultFile().isEmpty());
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("existing"));
    EXPECT_FALSE(w.isVisible());
}

} // namespace
} // namespace zv
