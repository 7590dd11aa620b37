/*
 * Checks the actual-size window. ActualSizeLayout::compute turns a picture's physical size into a
 * box in twips with a margin around the picture. frmActualSize shows the picture in that box,
 * sized, placed and titled as set, and closes on a click.
 */
#include "app/dialogs/actualsizelayout.h"
#include "app/dialogs/frmActualSize.h"
#include "app/dialogs/twips.h"
#include "platform/picturebox/picturebox.h"
#include "tests/app/dialogs/dialogtest.h"

#include <gtest/gtest.h>

#include <QTest>

using namespace zv;
using zv::test::child;
using zv::test::execWith;

TEST(ActualSizeLayout, HundredMillimetresByFifty)
{
    // For 100 by 50 mm, the picture is 5666.667 wide with a margin of a hundredth of that, 56.67,
    // on each side. The box is therefore 5666.667 × 1.02 = 5780 wide. The height follows the same
    // way: 2833.33 plus 28.33 twice gives 2890.
    const auto l = ActualSizeLayout::compute(10000, 5000);
    EXPECT_NEAR(l.boxWidth, 5780, 0.01);
    EXPECT_NEAR(l.boxHeight, 2890, 0.01);
    EXPECT_NEAR(l.pictureLeft, 56.67, 0.01);
    EXPECT_NEAR(l.pictureTop, 28.33, 0.01);
    EXPECT_NEAR(l.pictureWidth, 5666.667, 0.01);
}

TEST(frmActualSize, InnerAreaIsThePictureBoxAndAClickCloses)
{
    QImage picture(100, 50, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    frmActualSize w;
    // The picture's size in hundredths of a millimetre, as the layout test's name shows.
    w.setCurPicture(picture, QSizeF(10000, 5000));
    // Left 1500 and top 3000 twips place the window at 100, 200 pixels, fifteen twips to a pixel.
    w.setActualSizeLeft(1500);
    w.setActualSizeTop(3000);
    w.setActualSizeCaption(QStringLiteral("実寸表示(左上)"));
    QImage shot;
    // execWith runs the lambda while the dialog is shown; the click inside the box ends it as
    // accepted.
    const int result = execWith(w, [&] {
        auto* box = child<PictureBox>(w, "picActualSize");
        shot = box->grab().toImage();
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(10, 10));
    });
    EXPECT_EQ(result, QDialog::Accepted);
    auto* box = child<PictureBox>(w, "picActualSize");
    // The box takes the computed twips size in pixels, and the window has no frame around it.
    EXPECT_EQ(box->size(), QSize(twipsToPixels(5780), twipsToPixels(2890)));
    EXPECT_EQ(w.size(), box->size());
    EXPECT_EQ(w.pos(), QPoint(100, 200));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("実寸表示(左上)"));
    // The picture fills the box but for a margin of one hundredth.
    EXPECT_EQ(shot.pixelColor(shot.width() / 2, shot.height() / 2), QColor(Qt::blue));
    EXPECT_NE(shot.pixelColor(0, 0), QColor(Qt::blue));
}

// A thin cell (a tall panorama's, 5 mm wide) opens a window wide enough for its frame's title
// and close button, the picture box in its middle.
TEST(frmActualSize, AThinPictureLeavesTheFrameRoomForItsCloseButton)
{
    QImage picture(8, 500, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    frmActualSize w;
    // A 5 mm by 130 mm picture, whose box alone is far narrower than the frame's title bar needs.
    w.setCurPicture(picture, QSizeF(500, 13000));
    QSize windowSize;
    QRect boxRect;
    execWith(w, [&] {
        windowSize = w.size();
        boxRect = child<PictureBox>(w, "picActualSize")->geometry();
        // reject ends the modal run once the sizes have been read.
        w.reject();
    });
    QFont bold = w.font();
    bold.setBold(true);
    // The window is at least as wide as the bold caption plus 100 pixels.
    EXPECT_GE(windowSize.width(), QFontMetrics(bold).horizontalAdvance(QStringLiteral("実寸表示")) + 100);
    EXPECT_EQ(boxRect.width(), twipsToPixels(ActualSizeLayout::compute(500, 13000).boxWidth));
    EXPECT_NEAR(boxRect.center().x(), windowSize.width() / 2, 1);
}
