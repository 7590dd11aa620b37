#pragma once
// The rules of the bulk shooting-date change dialog, free of widgets: the four modes and
// the one a remembered mode preselects, the calendar's range, the index date moved by a
// clicked day or by a time step, the signed time difference read from its boxes, the
// questions, the help texts and the world time table. Dates are platform date values.

#include <QString>

#include <optional>

namespace zv {

class TakeDateShiftRules
{
public:
    static constexpr int kModeCount = 4;

    // "ExifHeadder", "ModifiedDate", "ShiftDate", "ShiftTime" for options 0..3.
    static QString mode(int option);
    static QString caption(int option);
    // The option a remembered mode selects (case ignored); 0 for an empty or unknown one.
    static int optionOf(const QString& lastMode);
    // Client heights in twips of the window for an option: short, calendar or time table.
    static int clientHeight(int option);

    // The calendar's range, 1753/01/01 to 9999/12/31, and a date held inside it.
    static double calendarMin();
    static double calendarMax();
    static double clampToCalendar(double date);

    // The day clicked in the calendar with the time of day of the current date.
    static double withDay(double current, double dayValue);
    // The date moved by one hour (unit 0), minute (1) or second (2) up (+1) or down (-1),
    // carrying into the day, and held inside the calendar's range.
    static double stepTime(double current, int unit, int direction);

    // The shift in days of the time-difference boxes: the sign joined with the days text
    // read as a number, then hours, minutes and seconds, the sign applying to all. Nothing
    // when a text is no number.
    static std::optional<double> timeShift(const QString& sign, const QString& days, const QString& hours,
                                           const QString& minutes, const QString& seconds);

    static QString shiftDateQuestion(double indexDate, double newIndexDate);
    static QString timeShiftQuestion(double shift);
    static QString helpTitle() { return QStringLiteral("撮影時刻一斉変更"); }
    static QString helpText(int option);
    static QString worldTimeText();
    // "インデックス画像の撮影日時 : " and "シフト後の日時 : " with their dates on a second line.
    static QString indexDateLabel(double indexDate);
    static QString newDateLabel(double newIndexDate);
};

} // namespace zv
