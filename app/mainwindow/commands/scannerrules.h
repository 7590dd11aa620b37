#pragma once
// Rules of the scanned picture: where the typed name puts it, whether it carries a stamp
// (a preview inside the JPEG) and of what size, and when the scanner must be chosen again.
// Widget-free.

#include <QSize>
#include <QString>

#include <optional>

namespace zv {

// The path in the album folder for the typed name: only its last component counts, and
// an extension other than "jpg" (any case) becomes ".jpg" (scan1.bmp -> scan1.jpg, scan1
// -> scan1.jpg, IMG_0001.JPG stays). Empty when no name is left.
QString scannedPicturePath(const QString& albumFolder, const QString& typedName);

// The stamp of a width x height scan: none up to 640 x 480 pixels in all; else at most
// 160 x 120 in the picture's proportions.
std::optional<QSize> scanStampSize(double width, double height);

// The source chooser must be shown before scanning: nothing chosen, nothing remembered,
// or the scanner's source is not the remembered one.
bool scannerChoiceNeeded(const QString& currentSource, const QString& rememberedSource);

} // namespace zv
