#pragma once
// How a picture is fitted to the screen as the desktop wallpaper: a picture smaller than
// the screen both ways keeps its size; one that is larger one way is scaled to fit that
// way; one at least as large both ways is scaled to fill the screen and the overflowing
// side is cut equally at both ends. The main window's and the full-screen view's
// wallpaper commands both go through here.

#include "platform/imaging/imageresult.h"

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>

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

// The picture file at path decoded only as large as its wallpaper needs (the header tells
// its size), so that a huge picture is never decoded whole for it.
ImageLoad loadWallpaperPicture(const QString& path, QSize screen);

// The picture resized and cut by its plan.
QImage fitWallpaper(const QImage& picture, QSize screen);

// Fits the picture, writes it as a 24-bit bitmap to bitmapPath and, once written, has the
// desktop show it. False when the bitmap could not be written: the desktop then keeps
// its wallpaper (an older bitmap is never handed over in its place).
bool setImageAsWallpaper(const QImage& picture, QSize screen, const QString& bitmapPath);

// The wallpaper command of every view, for the picture numbered pictureNo (from 0) read from
// source (empty: it cannot be read): the picture is read first, and one that cannot be read
// is refused with the reason before anything is asked; then the user is asked, and after OK
// the wallpaper is set, or it is said that its bitmap could not be written. True when set.
bool SetWallpaperAfterAsking(const QString& source, int pictureNo, QSize screen, const QString& bitmapPath);

} // namespace zv
