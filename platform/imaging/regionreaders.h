#pragma once
// The readers behind loadImageRegion: JPEG's two, and one for the types read row by row. Each
// is given a rectangle already clipped to the picture (fullSize) and returns its pixels
// (Format_RGB32, the rectangle's size), a failure that says what is wrong with the file, or
// nothing when it does not read this form of its type, which the caller then decodes whole
// and cuts.

#include "platform/imaging/imagefile.h"
#include "platform/imaging/imageresult.h"

#include <QRect>
#include <QString>

#include <optional>

namespace zv::region {

std::optional<ImageLoad> readJpegRegion(const QString& path, QRect region, QSize fullSize);
std::optional<ImageLoad> readProgressiveJpegRegion(const QString& path, QRect region, QSize fullSize);
// The types read row by row (PNG, TIFF, GIF, BMP), one table of their row readers; nothing for
// another type.
std::optional<ImageLoad> readRowRegion(ImageType type, const QString& path, QRect region);

} // namespace zv::region
