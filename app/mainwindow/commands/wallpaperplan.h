#pragma once
// How a picture is fitted to the screen as the desktop wallpaper: a picture smaller than
// the screen both ways keeps its size; one that is larger one way is scaled to fit that
// way; one at least as large both ways is scaled to fill the screen and the overflowing
// side is cut equally at both ends. Widget-free.

#include <QRectF>
#include <QSize>
#include <QSizeF>

namespace zv {

struct WallpaperPlan
{
    QSizeF resize; // the size to resize to (the picture's own when no resize)
    bool resized = false;
    QRectF crop; // the part kept after the resize, in its pixels
    bool cropped = false;
};

// picture and screen in pixels; an empty size gives an empty plan.
WallpaperPlan planWallpaper(QSize picture, QSize screen);

} // namespace zv
