#pragma once
// The readers behind loadImageRegion, one a type. Each is given a rectangle already clipped
// to the picture (fullSize) and returns its pixels (Format_RGB32, the rectangle's size), a
// failure that says what is wrong with the file, or nothing when it does not read this form
// of its type, which the caller then decodes whole and cuts.

#include "platform/imaging/imageresult.h"

#include <QRect>
#include <QString>

#include <optional>

namespace zv::region {

std::optional<ImageLoad> readJpegRegion(const QString& path, QRect region, QSize fullSize);
std::optional<ImageLoad> readProgressiveJpegRegion(const QString& path, QRect region, QSize fullSize);
std::optional<ImageLoad> readPngRegion(const QString& path, QRect region, QSize fullSize);
std::optional<ImageLoad> readTiffRegion(const QString& path, QRect region, QSize fullSize);
std::optional<ImageLoad> readGifRegion(const QString& path, QRect region, QSize fullSize);
std::optional<ImageLoad> readBmpRegion(const QString& path, QRect region, QSize fullSize);

} // namespace zv::region
