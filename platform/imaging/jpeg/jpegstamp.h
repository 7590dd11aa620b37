#pragma once
// A JPEG file with a stamp: a small preview JPEG carried in an Exif segment (IFD1), where
// viewers and our own thumbnail reading look for one. Thread-safe.

#include <QByteArray>

namespace zv {

// jpeg with an Exif segment holding stamp put right after its JFIF header (or its start
// marker); an empty array when jpeg is no JPEG or the stamp does not fit in a segment.
QByteArray jpegWithStamp(const QByteArray& jpeg, const QByteArray& stamp);

} // namespace zv
