#pragma once
// The rules of the shooting-date input dialog, apart from its window. Dates are the
// platform date value (days from 1899-12-30, the fraction the time of day).

#include <QString>

#include <optional>

namespace zv {

struct TakeDateRules
{
    enum class Unit { Hours = 4, Minutes = 5, Seconds = 6 }; // the up-down buttons' indexes

    // What OK accepts: the default date text, the Japanese forms and the era forms
    // (明治/大正/昭和/平成/令和 or M/T/S/H/R, with "/" or 年月日, an optional time with ":" or
    // 時分秒). Nothing for a text that is no date.
    static std::optional<double> parse(const QString& text);

    // "撮影日時入力　写真番号 : n+1".
    static QString caption(int focusPicNo);
    // The file date line, and the camera line when the camera date differs.
    static QString datesText(double fileDate, double exifDate);
    static QString helpText(double fileDate, double exifDate);
    static bool cameraDiffers(double fileDate, double exifDate) { return fileDate != exifDate; }

    // "平成15年4月15日(火) 10時12分15秒": the working date in the era form with its weekday.
    static QString eraText(double value);

    // The working date moved to the calendar's day, keeping its time of day.
    static std::optional<double> pickDay(double working, double calendarDay);
    // One unit up (+1) or down (-1), kept within [minimum, maximum] compared in seconds.
    static double shift(double working, Unit unit, int direction, double minimum, double maximum);
};

} // namespace zv
