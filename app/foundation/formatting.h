#pragma once
// Number, colour and date formatting of the main program: number ranges for messages,
// HTML colours and font sizes, the test of a typed file name, and the shooting-date
// captions in western or Japanese era style. Stateless; failures give empty texts.

#include <QDate>
#include <QList>
#include <QString>

#include <cstdint>

namespace zv {

// "1-3, 5, 7-8" of ascending 0-based numbers (shown 1-based); cut after maxLength
// characters (when above 0) with ", ･･･".
QString FormatNumberRanges(const QList<int16_t>& numbers, int maxLength);
// "1 - 3, 5, 7 - 8" of chosen flags (-1 chosen, 0 not); maxLength 0 means 600.
QString FormatNumberRangesSpaced(const QList<int16_t>& flags, int maxLength);
// "#RRGGBB" of a colour value with red in the low byte.
QString ColorToHtml(int32_t color);
// HTML font size 1..7 of a point size (smaller sizes give 0 or less).
int PointToHtmlFontSize(int points);
// True when a file of that name (its last component), with its extension replaced by
// "txt", can be created and deleted in the data folder. The probe is created
// exclusively: an existing file of that name is never touched (the answer is then false).
bool CanWriteTextFileName(const QString& dataFolder, const QString& fileName);

// The Japanese era of a date: its name and the year within it; nothing before 1868.
struct JapaneseEra
{
    QString name;
    int year = 0;
};
bool japaneseEra(const QDate& date, JapaneseEra& era);

// The caption text of a date value: style 0 western "2003/04/15(火) 10:12:05", style 1
// "平成15年4月15日(火) 10時12分05秒"; only the value 1 switches a part on.
QString FormatPictureDate(double date, int dateWanted, int timeWanted, int style, int weekdayWanted);

} // namespace zv
