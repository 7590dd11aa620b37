#pragma once
// The trimmed copy of a picture made from its full-size source: only the trimmed rectangle
// is read from the file, so that trimming a huge picture (14000 x 14000 is 784 MB of pixels)
// holds little more than the rectangle. Widget-free; any thread.

#include "app/picturetools/editing/trimrules.h"

#include <QImage>
#include <QString>

namespace zv {

struct TrimmedCopy
{
    TrimRect cut;    // the rectangle cut, in the picture's own pixels
    QImage image;    // the cut, resized in the size modes; null when it could not be made
    QString failure; // the source could not be read: which and why, in the user's words
};

// Cuts `full` (in the picture's own pixels; moved and shrunk into the picture first, as the
// working copy's rounding may reach a pixel past it) from the picture at source and resizes
// it to the output's size in the size modes.
TrimmedCopy makeTrimmedCopy(const QString& source, const TrimRect& full, const TrimOutput& output);

} // namespace zv
