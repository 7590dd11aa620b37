#pragma once
// The place of a picture that cannot be shown, drawn alike in every view: a plain panel of
// the picture's shape (as far as its record tells it) where the picture would stand, saying
// that it cannot be shown and why, in the user's words. The view draws the picture's captions
// and counter over and around it as for any picture. UI thread.

#include <QRect>
#include <QSize>
#include <QString>

namespace zv {

class PictureCanvas;

// The panel's size in an area: the picture's shape fitted into the area, the area itself
// when the record tells no size.
QSize placeholderSize(QSize area, int pictureW, int pictureH);

// The text the panel shows for the reason.
QString placeholderText(const QString& reason);

// Draws the panel over `place` (canvas pixels) with placeholderText(reason) centred on it.
void drawPicturePlaceholder(PictureCanvas& canvas, const QRect& place, const QString& reason);

} // namespace zv
