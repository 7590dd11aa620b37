#pragma once
// Checks of what a grabbed widget or a drawn picture shows: the background a text stands on
// and how far its ink stands out from it.

#include <QColor>
#include <QHash>
#include <QImage>
#include <QRect>

#include <algorithm>
#include <cstdlib>

namespace zv::test {

// The most frequent colour of the image: the background of a label or a cell.
inline QRgb backgroundOf(const QImage& image)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y) | 0xFF000000u];
    QRgb background = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    return background;
}

// How far the image's darkest or lightest pixel stands from its background, 0-255 in grey:
// a text that can be read stands at least 100 from it.
inline int inkContrast(const QImage& image)
{
    const int back = qGray(backgroundOf(image));
    int most = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            most = std::max(most, std::abs(qGray(image.pixel(x, y)) - back));
    return most;
}

// The lines of dark text in an area of the image: runs of pixel rows holding a pixel darker
// than mid grey, told apart by rows without one.
inline int inkLines(const QImage& image, const QRect& area)
{
    int lines = 0;
    bool inLine = false;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        bool ink = false;
        for (int x = area.left(); x <= area.right() && !ink; ++x)
            ink = qGray(image.pixel(x, y)) < 128;
        if (ink && !inLine)
            ++lines;
        inLine = ink;
    }
    return lines;
}

} // namespace zv::test
