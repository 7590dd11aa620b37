// The real main window with an album open in its thumbnail grid, and what the grid draws in a
// picture's cell, for tests that judge the grid by its pixels.

#pragma once

#include "app/mainwindow/shell/frmMain.h"
#include "app/mainwindow/shell/frmMainNavigation.h"
#include "app/mainwindow/shell/frmMainThumbnails.h"
#include "app/mainwindow/thumbnails/thumbnailpane.h"
#include "tests/app/mainwindow/mainwindowfixture.h"

#include <QColor>
#include <QImage>

#include <climits>
#include <cstdlib>

namespace zv::test {

struct ThumbGridWindow : MainWindowUnderTest
{
    frmMainThumbnails* thumbs = nullptr;
    bool open(const QString& folder)
    {
        if (!window->Form_Load())
            return false;
        window->settings().NewAlbumMakeDescription = 0;
        window->resize(900, 700);
        window->show();
        thumbs = window->findChild<frmMainThumbnails*>();
        auto* nav = window->findChild<frmMainNavigation*>();
        return thumbs && nav && nav->opening().OpenAlbum(folder, false, false, false) == 0;
    }

    // The mean colour of a cell's picture in the drawn grid, over its top `rows` rows of pixels
    // (all of it by default); invalid when the cell is not in the drawn part.
    QColor cellColour(int picNo, int rows = INT_MAX)
    {
        const QImage& canvas = thumbs->pane().picThumb();
        qint64 r = 0, g = 0, b = 0, n = 0;
        int top = -1;
        for (int y = 0; y < canvas.height(); y += 2)
            for (int x = 0; x < canvas.width(); x += 2) {
                const ThumbHit hit = thumbs->pane().ThumbnailHitTest(x, y);
                if (hit.picNo != picNo || !hit.image)
                    continue;
                top = top < 0 ? y : top;
                if (y - top >= rows)
                    continue;
                const QRgb p = canvas.pixel(x, y);
                // The cell's background around a picture of another shape is left out.
                if (qRed(p) > 235 && qGreen(p) > 235 && qBlue(p) > 235)
                    continue;
                r += qRed(p);
                g += qGreen(p);
                b += qBlue(p);
                ++n;
            }
        return n ? QColor(int(r / n), int(g / n), int(b / n)) : QColor();
    }
};

// Whether a drawn colour is within `tolerance` of `b` in each channel.
inline bool nearColour(const QColor& a, QRgb b, int tolerance)
{
    return a.isValid() && std::abs(a.red() - qRed(b)) < tolerance && std::abs(a.green() - qGreen(b)) < tolerance &&
           std::abs(a.blue() - qBlue(b)) < tolerance;
}

} // namespace zv::test
