#pragma once
// The shooting-date rules of the album control: the DateTimeOriginal text of a JPEG file,
// read only where the control looks for it. Pure functions over bytes; any input is safe.

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>

#include <optional>

namespace zv::exif {

// The raw DateTimeOriginal text (up to its zero byte, at most 101 bytes) of a JPEG file's
// bytes. Only APP1 as the first segment or one APP0 followed by APP1 is read; every offset
// used must be at most 32767. Empty when there is no such text.
QByteArray shootingDateText(QByteArrayView jpeg);

// "YYYY:MM:DD HH:MM:SS" rebuilt as "YYYY/MM/DD HH:MM:SS" and converted; nullopt for any
// text that is not a valid date and time of that form.
std::optional<QDateTime> parseShootingDate(const QByteArray& text);

} // namespace zv::exif
