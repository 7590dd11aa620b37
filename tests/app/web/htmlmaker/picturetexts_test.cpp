// Texts written into a full-frame page's pictures: one line each, whole inside the picture.

#include "app/web/htmlmaker/htmlcreate.h"

#include <gtest/gtest.h>

#include <QImage>

using namespace zv;

namespace {

// The columns that hold ink (anything but the white ground).
std::pair<int, int> inkColumns(const QImage& image)
{
    int left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

QImage white(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

} // namespace

// A comment of lines ended by CR LF is written on one line, as the same words with blanks
// between them (it came out as its last characters alone); a title wider than the picture
// is cut so that its start and its end stay inside the picture.
TEST(PictureTexts, ACommentOfSeveralLinesIsWrittenOnOneLineWholeInsideThePicture)
{
    QImage broken = white(600, 60), joined = white(600, 60);
    DrawTextIntoPicture(broken, QStringLiteral("一行目です。\r\n二行目です。"), 300, 58, 9, 12, 0, false);
    DrawTextIntoPicture(joined, QStringLiteral("一行目です。 二行目です。"), 300, 58, 9, 12, 0, false);
    EXPECT_EQ(broken, joined);
    const auto [left, right] = inkColumns(broken);
    EXPECT_LT(right - left, 600);
    EXPECT_GT(right - left, 150) << "both lines are written";

    QImage title = white(300, 60);
    DrawTextIntoPicture(title, QStringLiteral("IMG_20260503_123456789_PANORAMA_HDR_北アルプス穂高連峰涸沢カール"), 150,
                        2, 7, 12, 0, false);
    const auto [titleLeft, titleRight] = inkColumns(title);
    EXPECT_GE(titleLeft, 2) << "the start is inside the picture";
    EXPECT_LE(titleRight, 297) << "the end is inside the picture";
}
