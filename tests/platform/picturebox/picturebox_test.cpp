/*
 * Tests the picture box widget. Its canvas tracks the widget's pixel size, and mouse input arrives
 * as signals carrying button, shift state and twips coordinates. Drawing through the box shows up
 * in a grabbed image, and a static mapping turns Qt keys into Windows key codes.
 */
#include "platform/picturebox/picturebox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

namespace zv {
namespace {

TEST(PictureBox, CanvasFollowsTheWidgetAndMouseComesInTwips)
{
    PictureBox box;
    box.setObjectName("picPreview");
    // At 15 twips a pixel, the 120 pixel width gives a scale width of 120 × 15 = 1800.
    box.resize(120, 80);
    box.show();
    QApplication::processEvents();
    EXPECT_EQ(box.canvas().pixelSize(), QSize(120, 80));
    EXPECT_DOUBLE_EQ(box.canvas().scaleWidth(), 1800);

    QList<QList<double>> down;
    int clicks = 0;
    QObject::connect(&box, &PictureBox::mouseDown, [&](int b, int s, double x, double y) {
        down.append({double(b), double(s), x, y});
    });
    QObject::connect(&box, &PictureBox::clicked, [&] { ++clicks; });
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 20), box.mapToGlobal(QPointF(10, 20)), Qt::RightButton,
                      Qt::RightButton, Qt::ShiftModifier);
    QApplication::sendEvent(&box, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(10, 20), box.mapToGlobal(QPointF(10, 20)), Qt::RightButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&box, &release);
    ASSERT_EQ(down.size(), 1);
    // The right button arrives as 2 and Shift as 1. The pixel point (10, 20) times 15 gives (150,
    // 300) in twips.
    EXPECT_EQ(down.at(0), (QList<double>{2, 1, 150, 300}));
    EXPECT_EQ(clicks, 1);

    box.canvas().setBackColor(0xFFFFFF);
    // A filled box from 0 to 150 twips covers pixels 0 to 10, so (5, 5) turns red while (50, 50)
    // keeps the white back colour.
    box.box(0, 0, 150, 150, 0x0000FF, true);
    const QImage shot = box.grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(5, 5)), QColor(Qt::red));
    EXPECT_EQ(QColor(shot.pixel(50, 50)), QColor(Qt::white));
}

TEST(PictureBox, KeysTheViewersHandleCarryTheirWindowsCodes)
{
    // Keys outside the handled set, such as letters or function keys, map to 0.
    const std::pair<int, int> cases[] = {{Qt::Key_Return, 13}, {Qt::Key_Enter, 13}, {Qt::Key_Pause, 19},
                                         {Qt::Key_Escape, 27}, {Qt::Key_Space, 32}, {Qt::Key_Left, 37},
                                         {Qt::Key_Up, 38},     {Qt::Key_Right, 39}, {Qt::Key_Down, 40},
                                         {Qt::Key_A, 0},       {Qt::Key_F1, 0}};
    for (const auto& [key, code] : cases)
        EXPECT_EQ(PictureBox::windowsKeyCode(key), code) << key;
}

} // namespace
} // namespace zv
