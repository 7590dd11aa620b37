/*
 * Decides for each picture whether a display-flag command changes it, and builds that command's
 * confirmation texts. A menu name picks a flag and direction, rowOf picks the matching text row,
 * and switchValue normalizes the stored switch read from the control.
 */
#include "app/mainwindow/commands/displayflagrules.h"

#include "app/foundation/formatting.h"
#include "platform/text/crlf.h"

namespace zv {

namespace {

// One row of texts per flag and direction; the six rows in kRows cover every combination.
struct FlagTextRow
{
    DisplayFlag flag;
    bool on;
    const char* title;
    const char* singleQuestion;   // A of the single question
    const char* multipleQuestion; // the question line of the several-pictures box
    const char* which;            // B2: which of the pictures are concerned
    const char* noAnswer;         // C: what "No" does
    const char* allDone;          // D: the middle line of the nothing-to-do message
};

// The texts as the users know them, including the doubled words of the over-scan "off"
// question, which the several-pictures box has always shown.
const FlagTextRow kRows[] = {
    {DisplayFlag::FileName, true, "ファイル名表示", "を、ファイル名を表示「する」に設定しますか？",
     "を、ファイル名を表示「する」に設定しますか？", "ファイル名を表示しないに設定されている画像、",
     "フォーカス写真のみをファイル名表示「する」に設定されます。", "すべて「ファイル名表示する」に"},
    {DisplayFlag::Date, true, "日時表示", "を、日時を表示「する」に設定しますか？",
     "を、日時を表示「する」に設定しますか？", "日時を表示しないに設定されている画像、",
     "フォーカス写真のみを日時を表示「する」に設定されます。", "すべて「日時を表示する」に"},
    {DisplayFlag::OverScan, true, "オーバースキャン", "を、全画面表示でオーバースキャン「する」に設定しますか？",
     "を、全画面表示でオーバースキャン「する」に設定しますか？",
     "全画面表示でオーバースキャンしないに設定されている画像、",
     "フォーカス写真のみを全画面表示でオーバスキャン「する」に設定されます。",
     "すべて「全画面表示でオーバースキャンする」に"},
    {DisplayFlag::FileName, false, "ファイル名表示", "を、ファイル名を表示「しない」に設定しますか？",
     "を、ファイル名を表示「しない」に設定しますか？", "ファイル名を表示するに設定されている画像、",
     "フォーカス写真のみをファイル名表示「しない」に設定されます。", "すべて「ファイル名表示しない」に"},
    {DisplayFlag::Date, false, "日時表示", "を、日時を表示「しない」に設定しますか？",
     "を、日時を表示「しない」に設定しますか？", "日時を表示するに設定されている画像、",
     "フォーカス写真のみを日時を表示「しない」に設定されます。", "すべて「日時を表示しない」に"},
    {DisplayFlag::OverScan, false, "オーバースキャン", "を、全画面表示でオーバースキャン「しない」に設定しますか？",
     "を、全画面表示で全画面表示でオーバースキャン「しない」に設定しますか？",
     "オーバースキャンするに設定されている画像、",
     "フォーカス写真のみが全画面表示でオーバスキャン「しない」に設定されます。",
     "すべて「全画面表示でオーバースキャンしない」に"},
};

// The fallback to the first row is reached only by a command outside the six combinations that
// kRows holds.
const FlagTextRow& rowOf(const DisplayFlagCommand& command)
{
    for (const FlagTextRow& row : kRows)
        if (row.flag == command.flag && row.on == command.on)
            return row;
    return kRows[0];
}

// The switch value of OpPicInfo0/1: -1 for an empty value, else the number (0 for text
// that is no number).
int switchValue(const QVariant& value)
{
    // Invalid, null and empty-string values all count as -1, meaning empty; text such as "abc"
    // gives 0, so "on" commands take it and "off" commands do not.
    if (!value.isValid() || value.isNull())
        return -1;
    if (value.typeId() == QMetaType::QString && value.toString().isEmpty())
        return -1;
    bool ok = false;
    const int n = value.toInt(&ok);
    return ok ? n : 0;
}

} // namespace

bool displayFlagCommandOf(const QString& menuName, DisplayFlagCommand& command)
{
    struct Name
    {
        const char* name;
        DisplayFlag flag;
        bool on;
    };
    static const Name names[] = {
        {"mnuDispFileName", DisplayFlag::FileName, true}, {"mnuNoDispFileName", DisplayFlag::FileName, false},
        {"mnuDispDate", DisplayFlag::Date, true},         {"mnuNoDispDate", DisplayFlag::Date, false},
        {"mnuDoOverScan", DisplayFlag::OverScan, true},   {"mnuNonOverScan", DisplayFlag::OverScan, false},
    };
    // Menu names are matched exactly, letter case included.
    for (const Name& n : names)
        if (menuName == QLatin1String(n.name)) {
            command = {n.flag, n.on};
            return true;
        }
    return false;
}

bool displayFlagNeedsChange(const DisplayFlagCommand& command, const DisplayFlagValue& value)
{
    // Over-scan uses the NonOverScan flag instead of the switch: "on" changes the pictures that
    // have it set, and "off" changes those that have it clear.
    if (command.flag == DisplayFlag::OverScan)
        return command.on ? value.nonOverScan : !value.nonOverScan;
    const int v = switchValue(value.opValue);
    // An empty switch needs a change in either direction, while any other value, e.g. 2, needs
    // none.
    if (command.on)
        return v == 0 || v == -1;
    return v == 1 || v == -1;
}

DisplayFlagTexts displayFlagTexts(const DisplayFlagCommand& command, const QString& numbers)
{
    const FlagTextRow& row = rowOf(command);
    DisplayFlagTexts t;
    t.title = QString::fromUtf8(row.title);
    // Only the middle line comes from the row; the fixed lines around it are shared by all six
    // commands.
    t.allDone = QStringLiteral("フォーカス画像と選択されている画像は") + kCrLf + QString::fromUtf8(row.allDone) +
                kCrLf + QStringLiteral("設定されています。");
    t.single = QStringLiteral("番号 : ") + numbers + kCrLf + kCrLf + QString::fromUtf8(row.singleQuestion);
    // Stacks the intro, the row's "which" line, the numbers, the question and what "No" does, with
    // blank lines between the blocks.
    t.multiple = QStringLiteral("フォーカス画像と選択されている画像の内") + kCrLf + QString::fromUtf8(row.which) +
                 kCrLf + kCrLf + QStringLiteral("番号 : ") + numbers + kCrLf + kCrLf +
                 QString::fromUtf8(row.multipleQuestion) + kCrLf + kCrLf +
                 QStringLiteral("「いいえ」をクリックした場合には") + kCrLf + QString::fromUtf8(row.noAnswer);
    return t;
}

QString displayFlagNumbers(const QList<int16_t>& targets)
{
    // The ranges are formatted by FormatNumberRanges and cut at 600 characters.
    return FormatNumberRanges(targets, 600);
}

} // namespace zv
