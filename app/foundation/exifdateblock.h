#pragma once
// A JPEG written by our encoder carries no Exif block, so the shooting-date writer (which
// only rewrites an existing DateTimeOriginal) has nothing to write into. This gives such a
// JPEG a minimal Exif block holding DateTimeOriginal, placed where the date reader and
// writer look for it (first segment, or right after a leading APP0). Pure; any thread,
// except WriteCopyTakeDate, which rewrites a file (UI thread).

#include <QByteArray>
#include <QDateTime>

namespace zv {

// The JPEG bytes with the Exif block inserted; the bytes unchanged when they are no JPEG,
// already start with an Exif block, or start with a damaged APP0 segment.
QByteArray withExifDateBlock(const QByteArray& jpeg, const QDateTime& date);

// Writes the shooting date into a JPEG copy the program made: the existing DateTimeOriginal
// is rewritten, or, for a copy without one, the file is saved again (temporary name, then
// renamed) with a block holding it. False when the file is no JPEG or cannot be rewritten.
bool WriteCopyTakeDate(const QString& path, const QDateTime& date);

} // namespace zv
