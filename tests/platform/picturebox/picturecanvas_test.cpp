/*
 * Tests the drawing canvas without a widget: scale modes, boxes, lines and points, dotted lines,
 * the split between the kept page image and the shown screen, own pictures, stretched pictures,
 * text placement and resizing. Results are read back in two ways. point takes scale units and
 * answers a colour number. sketch reduces the screen image to rows of characters, so a whole
 * drawing can be compared at once.
 */
#include "platform/picturebox/picturecanvas.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

namespace zv {
namespace {

// Colours are numbers with red in the low byte and blue in the high byte, so 0x0000FF reads back
// as red on the image.
constexpr int32_t kRed = 0x0000FF;
constexpr int32_t kGreen = 0x00FF00;
constexpr int32_t kBlue = 0xFF0000;
constexpr int32_t kWhite = 0xFFFFFF;

// A white twips canvas of the given pixels at 15 twips a pixel (96 DPI).
PictureCanvas whiteCanvas(int w, int h, PictureCanvas::ScaleMode mode = PictureCanvas::ScaleMode::Twips)
{
    PictureCanvas canvas(QSize(w, h), mode, 15.0);
    canvas.setBackColor(kWhite);
    return canvas;
}

// The pixels of the canvas as a picture of characters: '.' background, 'x' any other colour.
QStringList sketch(const PictureCanvas& canvas)
{
    QStringList rows;
    // It reads the screen, which holds temporary drawing as well, rather than the kept page image.
    const QImage& img = canvas.screen();
    for (int y = 0; y < img.height(); ++y) {
        QString row;
        for (int x = 0; x < img.width(); ++x)
            row += QColor(img.pixel(x, y)) == QColor(Qt::white) ? u'.' : u'x';
        rows << row;
    }
    return rows;
}

TEST(PictureCanvas, ScaleFollowsTheModeAt96Dpi)
{
    PictureCanvas twips = whiteCanvas(40, 30);
    // 40 × 15 = 600 and 30 × 15 = 450. In Pixels mode the scale equals the pixel count.
    EXPECT_DOUBLE_EQ(twips.scaleWidth(), 600);
    EXPECT_DOUBLE_EQ(twips.scaleHeight(), 450);
    PictureCanvas pixels = whiteCanvas(40, 30, PictureCanvas::ScaleMode::Pixels);
    EXPECT_DOUBLE_EQ(pixels.scaleWidth(), 40);
    pixels.setFontSize(12);
    twips.setFontSize(12);
    // The same font measures 15 times larger in twips than in pixels, so text metrics follow the
    // scale mode.
    EXPECT_NEAR(twips.textWidth("Zendra"), pixels.textWidth("Zendra") * 15, 1e-6);
}

TEST(PictureCanvas, BoxCornersAreInclusiveAndLinesKeepBothEnds)
{
    PictureCanvas canvas = whiteCanvas(8, 7);
    canvas.box(15, 15, 75, 60, kRed);   // pixels (1,1) to (5,4)
    canvas.line(0, 90, 105, 90, kBlue); // row 6, columns 0 to 7
    const QStringList expected = {
        "........", //
        ".xxxxx..", //
        ".x...x..", //
        ".x...x..", //
        ".xxxxx..", //
        "........", //
        "xxxxxxxx", //
    };
    EXPECT_EQ(sketch(canvas), expected);
    EXPECT_EQ(canvas.point(15, 15), kRed);
    EXPECT_EQ(canvas.point(75, 60), kRed);
    EXPECT_EQ(canvas.point(105, 90), kBlue);
    EXPECT_EQ(canvas.point(30, 30), kWhite);
    // Twips 120 is pixel 8, one past the last column of an 8 pixel canvas. Any point outside the
    // canvas reads as -1, on either side.
    EXPECT_EQ(canvas.point(120, 0), -1);
    EXPECT_EQ(canvas.point(-15, 0), -1);
}

TEST(PictureCanvas, FilledBoxAndPointsInPixels)
{
    PictureCanvas canvas = whiteCanvas(6, 4, PictureCanvas::ScaleMode::Pixels);
    canvas.box(4, 2, 2, 1, kGreen, true); // corners in any order
    canvas.pset(0, 3, kRed);
    const QStringList expected = {
        "......", //
        "..xxx.", //
        "..xxx.", //
        "x.....", //
    };
    EXPECT_EQ(sketch(canvas), expected);
    EXPECT_EQ(canvas.point(3, 2), kGreen);
    EXPECT_EQ(canvas.point(0, 3), kRed);
}

TEST(PictureCanvas, DottedLineLeavesGaps)
{
    PictureCanvas canvas = whiteCanvas(12, 1, PictureCanvas::ScaleMode::Pixels);
    canvas.setDrawStyle(PictureCanvas::DrawStyle::Dot);
    canvas.line(0, 0, 11, 0, 0);
    const QString row = sketch(canvas).at(0);
    EXPECT_TRUE(row.contains(u'x'));
    EXPECT_TRUE(row.contains(u'.'));
    // The dot pattern begins with a drawn pixel at the line's start.
    EXPECT_EQ(row.at(0), u'x');
}

TEST(PictureCanvas, TemporaryDrawingClearsBackToThePersistentPage)
{
    PictureCanvas canvas = whiteCanvas(4, 4, PictureCanvas::ScaleMode::Pixels);
    canvas.box(0, 0, 3, 3, kRed, true); // the page, kept
    // With AutoRedraw off, drawing lands on the screen only, so the page keeps the red box.
    canvas.setAutoRedraw(false);
    canvas.pset(1, 1, kBlue); // temporary
    EXPECT_EQ(canvas.point(1, 1), kBlue);
    EXPECT_EQ(QColor(canvas.image().pixel(1, 1)), QColor(Qt::red)) << "the persistent image is untouched";
    // cls copies the page back over the screen, which removes the blue point.
    canvas.cls();
    EXPECT_EQ(canvas.point(1, 1), kRed);
    canvas.pset(2, 2, kBlue);
    // refresh also restores the screen from the page, dropping the temporary point at (2, 2).
    canvas.refresh();
    EXPECT_EQ(canvas.point(2, 2), kRed);

    canvas.setAutoRedraw(true);
    canvas.cls();
    EXPECT_EQ(canvas.point(1, 1), kWhite) << "with AutoRedraw on, cls clears the page";
}

TEST(PictureCanvas, OwnPictureIsTheBackgroundOfCls)
{
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(Qt::green);
    PictureCanvas canvas = whiteCanvas(4, 4, PictureCanvas::ScaleMode::Pixels);
    // The picture sits at the top left and becomes what cls clears to. The 2 × 2 picture leaves
    // pixel (3, 3) in the back colour.
    canvas.setPicture(picture);
    canvas.pset(0, 0, kRed);
    canvas.cls();
    EXPECT_EQ(canvas.point(0, 0), kGreen);
    EXPECT_EQ(canvas.point(3, 3), kWhite);
}

TEST(PictureCanvas, PicturesAtTheirSizeStretchedOrFromAPart)
{
    QImage quad(2, 2, QImage::Format_RGB32);
    quad.setPixel(0, 0, qRgb(255, 0, 0));
    quad.setPixel(1, 0, qRgb(0, 255, 0));
    quad.setPixel(0, 1, qRgb(0, 0, 255));
    quad.setPixel(1, 1, qRgb(0, 0, 0));

    PictureCanvas canvas = whiteCanvas(8, 8);
    // At natural size the picture covers pixels 1 and 2 on each axis. So twips 30 (pixel 2) shows
    // the black lower right, and twips 45 (pixel 3) is white.
    canvas.paintPicture(quad, 15, 15); // natural size at pixel (1,1)
    EXPECT_EQ(canvas.point(15, 15), kRed);
    EXPECT_EQ(canvas.point(30, 30), 0);
    EXPECT_EQ(canvas.point(45, 45), kWhite);

    canvas.cls();
    // Each source pixel covers 2 × 2 canvas pixels, so pixel 3 on the top row is green and pixel 4
    // lies outside the picture.
    canvas.paintPicture(quad, 0, 0, 60, 60); // stretched to 4 x 4 pixels
    EXPECT_EQ(canvas.point(15, 15), kRed);
    EXPECT_EQ(canvas.point(45, 0), kGreen);
    EXPECT_EQ(canvas.point(0, 45), kBlue);
    EXPECT_EQ(canvas.point(45, 45), 0);
    EXPECT_EQ(canvas.point(60, 60), kWhite);

    canvas.cls();
    // The lower-right quarter (source in twips of this canvas) stretched over 3 x 3 pixels.
    canvas.paintPicture(quad, 30, 30, 45, 45, QRectF(15, 15, 15, 15));
    // The source rectangle (15, 15, 15, 15) is the quad's black pixel (1, 1). Stretched over 45
    // twips from twips 30, it fills pixels 2 to 4 on the diagonal.
    for (int x = 30; x < 75; x += 15)
        EXPECT_EQ(canvas.point(x, x), 0);
    EXPECT_EQ(canvas.point(75, 75), kWhite);
    EXPECT_EQ(canvas.point(15, 15), kWhite);
}

TEST(PictureCanvas, TextIsDrawnAtTheCurrentPositionAndMovesIt)
{
    PictureCanvas canvas = whiteCanvas(200, 80);
    canvas.setFontSize(12);
    canvas.setFontBold(true);
    canvas.setForeColor(kRed);
    const QString text = QStringLiteral("写真 Zv");
    const double w = canvas.textWidth(text);
    const double h = canvas.textHeight(text);
    ASSERT_GT(w, 0);
    // Height is that of one line whatever the characters, so three lines measure three times as
    // high. The width of several lines is that of the widest.
    EXPECT_NEAR(h, canvas.textHeight("x"), 1e-9);
    EXPECT_NEAR(canvas.textHeight("a\r\nb\nc"), 3 * h, 1e-9);
    EXPECT_NEAR(canvas.textWidth("a\r\n" + text), w, 1e-9);

    canvas.setCurrentX(300);
    canvas.setCurrentY(150);
    canvas.printText(text);
    // Printing without the second argument ends the line: X returns to 0 and Y drops by one line
    // height.
    EXPECT_DOUBLE_EQ(canvas.currentX(), 0);
    EXPECT_NEAR(canvas.currentY(), 150 + h, 1e-9);

    // Every text pixel lies inside the measured box, and there are some.
    int inside = 0;
    const QImage& img = canvas.screen();
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            if (QColor(img.pixel(x, y)) == QColor(Qt::white))
                continue;
            // One pixel of slack on each side allows for glyph edges and for rounding from twips
            // to pixels.
            EXPECT_GE(x, 300 / 15 - 1);
            EXPECT_LE(x, (300 + w) / 15 + 1);
            EXPECT_GE(y, 150 / 15);
            EXPECT_LE(y, (150 + h) / 15 + 1);
            ++inside;
        }
    }
    EXPECT_GT(inside, 20);
    EXPECT_EQ(QColor(img.pixel(0, 0)), QColor(Qt::white));

    canvas.setCurrentX(0);
    canvas.setCurrentY(0);
    // With true the position stays on the line, and X moves on by the text's width.
    canvas.printText("ab", true);
    EXPECT_NEAR(canvas.currentX(), canvas.textWidth("ab"), 1e-9);
    EXPECT_DOUBLE_EQ(canvas.currentY(), 0);
}

TEST(PictureCanvas, ResizeKeepsTheDrawing)
{
    PictureCanvas canvas = whiteCanvas(4, 4, PictureCanvas::ScaleMode::Pixels);
    canvas.pset(3, 3, kRed);
    // Growing the canvas keeps the drawn pixels and fills the new area with the back colour.
    canvas.resize(QSize(8, 6));
    EXPECT_EQ(canvas.point(3, 3), kRed);
    EXPECT_EQ(canvas.point(7, 5), kWhite);
    canvas.setBackColor(kGreen);
    EXPECT_EQ(canvas.point(3, 3), kGreen) << "a new back colour clears the box";
}

} // namespace
} // namespace zv
