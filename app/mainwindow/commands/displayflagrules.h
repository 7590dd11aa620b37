#pragma once
// The rules of the six per-picture display-flag commands (file name shown, shooting date
// shown, over-scan in the full-screen view; each switched on or off): which pictures
// need the change, the value written, and the texts of their boxes. Widget-free.

#include <QList>
#include <QString>
#include <QVariant>

#include <cstdint>

namespace zv {

enum class DisplayFlag { FileName, Date, OverScan };

// One command of the family: the flag and the direction.
struct DisplayFlagCommand
{
    DisplayFlag flag = DisplayFlag::FileName;
    bool on = true;
};

// The six commands by their menu names (mnuDispFileName, mnuNoDispFileName, mnuDispDate,
// mnuNoDispDate, mnuDoOverScan, mnuNonOverScan); false for any other name.
bool displayFlagCommandOf(const QString& menuName, DisplayFlagCommand& command);

// A picture's flag as the control gives it: the variant of OpPicInfo0 or OpPicInfo1, or
// NonOverScan.
struct DisplayFlagValue
{
    QVariant opValue;
    bool nonOverScan = false;
};

// "On" commands take pictures whose switch is 0 (an empty value counts as 0), or whose
// NonOverScan is set; "off" commands take pictures whose switch is 1 or empty, or whose
// NonOverScan is clear. Any other stored value is left alone by both.
bool displayFlagNeedsChange(const DisplayFlagCommand& command, const DisplayFlagValue& value);

// The texts of a command's boxes; numbers is the 1-based number text of the targets.
struct DisplayFlagTexts
{
    QString title;    // every box's title
    QString allDone;  // nothing to change (OK only)
    QString single;   // one target (OK / Cancel)
    QString multiple; // several targets (Yes: all, No: the focus picture, Cancel)
};
DisplayFlagTexts displayFlagTexts(const DisplayFlagCommand& command, const QString& numbers);

// The number text of the targets: ascending 0-based numbers shown 1-based, runs joined by
// "-", cut after 600 characters with ", ･･･".
QString displayFlagNumbers(const QList<int16_t>& targets);

} // namespace zv
