#pragma once
// FileTime: the one conversion between a file's modification time and the date value that
// picture records hold. Records hold whole seconds, as the file times of the media the
// albums come from do; file systems that keep fractions of a second (ext4, btrfs) have them
// cut off here. Records written with a fraction by earlier versions compare by their whole
// second too, so such a picture is still known as the same file.

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

namespace orvi {

class FileTime
{
public:
    // The file's modification time in whole seconds; nothing when it cannot be read.
    static std::optional<double> modifiedDate(const QString& path);
    // A time as a date value of whole seconds (the fraction of a second cut off).
    static double dateValue(const QDateTime& time);
    // The same for a time in milliseconds since 1970 (UTC), with one conversion to local time:
    // a folder listing converts the time of every file.
    static double dateValueOfMSecs(qint64 msecsSinceEpoch);
    // The whole seconds of a date value, the fraction of a second cut off (the time of day of
    // a negative date value counts forward, as in every date value).
    static int64_t wholeSeconds(double date);
    // Two date values name the same second.
    static bool sameSecond(double a, double b) { return wholeSeconds(a) == wholeSeconds(b); }
};

} // namespace orvi
