#pragma once
// Rewrites the shooting date (DateTimeOriginal) inside the Exif data of a JPEG file, in
// place: exactly the 19 characters of the value change, every other byte stays. Only the
// Exif APP1 segment right after the start of image, or right after one leading APP0
// segment, is looked at, and the directories are walked with the bounds-checked
// ExifReader, so any input gives either the patched bytes or "not written".
// Pure functions on bytes plus one file function; safe from any thread.

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <optional>

namespace zv::exif {

enum class DateWriteResult {
    Written,      // the value now holds the new date
    AlreadyEqual, // the value held that date already; nothing was written
    NotWritten,   // no JPEG, no Exif, no readable DateTimeOriginal value, or a file failure
};

// Where the DateTimeOriginal value lies in the file's bytes (offset of its first
// character), for a value that reads as a date in the full 19-character form.
std::optional<qsizetype> dateTimeOriginalPosition(QByteArrayView jpeg);

// Writes the date ("yyyy:MM:dd HH:mm:ss", seconds precision) over the value in `jpeg`.
DateWriteResult rewriteDateTimeOriginal(QByteArray& jpeg, const QDateTime& date);

// The same for a file: the new content goes to a temporary file in the same folder that
// is renamed over the picture, so the picture is never half-written. A file the owner
// may not write is not changed; an equal date leaves the file (and its time) untouched.
DateWriteResult writeExifTakeDate(const QString& path, const QDateTime& date);

} // namespace zv::exif
