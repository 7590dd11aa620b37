#pragma once
// A rectangle of a picture at its own resolution, for the actual-size view of pictures too
// large to hold whole (a 14000 x 14000 picture is 784 MB of pixels). Each type is read as far
// as the rectangle needs and only the rectangle is kept: a JPEG skips the rows above it and
// crops the columns, a PNG, GIF or BMP keeps only the rectangle's part of each row as the rows
// go by, a TIFF reads only the strips or tiles that cross it. A type or form without a
// reader of its own is decoded whole and cut. Thread-safe.

#include "platform/imaging/imageresult.h"

#include <QRect>
#include <QString>

namespace zv {

// The pixels of `region` (clipped to the picture; in the picture's own pixels) as a
// Format_RGB32 image of the clipped rectangle's size; fullSize is the picture's size.
// Fails with BadArgument when the rectangle does not meet the picture.
ImageLoad loadImageRegion(const QString& path, QRect region);

} // namespace zv
