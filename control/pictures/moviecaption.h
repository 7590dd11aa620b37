#pragma once
// The text written on a movie's thumbnails: its title (or file base name), then on a second
// line its length and size, "(1分35秒 12MB)".

#include <QString>

#include <cstdint>

namespace orvi {

// name + CR LF + "(" + [minutes + "分"] + seconds + "秒 " + megabytes + "MB)", the minutes left
// out when 0, the megabytes (fileSize / 1,000,000, rounded) with thousands separators.
QString MovieCaption(const QString& name, float seconds, int32_t fileSize);

} // namespace orvi
