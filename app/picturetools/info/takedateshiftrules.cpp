/*
 * Holds the choices and arithmetic of the take-date shift dialog. Four modes are indexed 0 to 3,
 * and each index maps to a stored mode string, a caption, a dialog height and a help text. Dates
 * are day-count values, split into a date and milliseconds of the day and joined back through the
 * date-value helpers. clampToCalendar, withDay and stepTime keep them between calendarMin and
 * calendarMax. timeShift turns the typed sign, days and time into a day count, and the question
 * and label functions format dates or shifts for the user to confirm.
 */
#include "app/picturetools/info/takedateshiftrules.h"

#include "app/foundation/pathhelpers.h"
#include "app/foundation/typedtext.h"
#include "platform/text/crlf.h"
#include "platform/text/datevalue.h"

#include <QStringList>
#include <QTimeZone>

#include <cmath>

namespace zv {

namespace {

struct ModeChoice
{
    const char* mode;
    const char* caption;
};

// The order fixes the option numbers: mode() and caption() read by index, and optionOf searches
// the mode strings in this order.
constexpr ModeChoice kModes[TakeDateShiftRules::kModeCount] = {
    {"ExifHeadder", "撮影日時に変更(ﾃﾞｼﾞｶﾒ写真)"},
    {"ModifiedDate", "ファイル更新日時に変更"},
    {"ShiftDate", "日付変更シフト(日付でシフト量を指定)"},
    {"ShiftTime", "時差シフト(一定時間シフト)"},
};

struct WorldTime
{
    const char* region;
    int standard;
    int summer;
};

// Each entry is one region line of worldTimeText, showing its standard and summer values as
// "standard(summer)".
constexpr WorldTime kWorldTimes[] = {
    {"ハワイ：", -19, -19},
    {"ｻﾝﾌﾗﾝｼｽｺ、ロサンゼルス、バンクーバー：", -17, -16},
    {"デンバー、オレゴン：", -16, -15},
    {"シカゴ、ダラス、メキシコシティー：", -15, -14},
    {"ニューヨーク、ワシントン、ペルー、パナマ：", -14, -13},
    {"チリ､ボリビア､ベネズエラ：", -13, -12},
    {"アルゼンチン、リオデジャネイロ：", -12, -12},
    {"イタリア、ドイツ、スイス、フランス：", -8, -7},
    {"カイロ、アテネ、フィンランド、ケープタウン：", -7, -7},
    {"モスクワ、クウェート、エチオピア：", -6, -6},
    {"中国、シンガポール､パース：", -1, -1},
    {"シドニー、メルボルン､ハバロフスク：", 1, 1},
    {"ニュージーランド､フィージー：", 3, 3},
};

} // namespace

QString TakeDateShiftRules::mode(int option)
{
    // An index outside 0 .. kModeCount - 1 gives an empty string rather than reading past the
    // table.
    return option >= 0 && option < kModeCount ? QString::fromLatin1(kModes[option].mode) : QString();
}

QString TakeDateShiftRules::caption(int option)
{
    return option >= 0 && option < kModeCount ? QString::fromUtf8(kModes[option].caption) : QString();
}

int TakeDateShiftRules::optionOf(const QString& lastMode)
{
    // Case is ignored, so "shiftdate" gives 2. An empty or unknown last mode falls back to option
    // 0.
    for (int i = 0; i < kModeCount; ++i)
        if (!lastMode.isEmpty() && lastMode.compare(mode(i), Qt::CaseInsensitive) == 0)
            return i;
    return 0;
}

int TakeDateShiftRules::clientHeight(int option)
{
    // Option 2 gets 5055, option 3 gets 6030, and options 0, 1 and any other value share 2220.
    return option == 2 ? 5055 : option == 3 ? 6030 : 2220;
}

double TakeDateShiftRules::calendarMin()
{
    return joinDateValue(QDate(1753, 1, 1), 0);
}

double TakeDateShiftRules::calendarMax()
{
    return joinDateValue(QDate(9999, 12, 31), 0);
}

double TakeDateShiftRules::clampToCalendar(double date)
{
    // Compared to the second, as the dates are shown.
    const double second = 1.0 / 86400.0;
    // Half a second of tolerance on each bound: a value 0.3 s below calendarMin is returned
    // unchanged, while 0.6 s below is snapped to calendarMin.
    if (date < calendarMin() - second / 2)
        return calendarMin();
    if (date > calendarMax() + second / 2)
        return calendarMax();
    return date;
}

double TakeDateShiftRules::withDay(double current, double dayValue)
{
    const auto day = splitDateValue(dayValue);
    const auto now = splitDateValue(current);
    // A dayValue that cannot be split leaves the date unchanged. The day's own time part is
    // dropped, and an unsplittable current value gets midnight.
    if (!day)
        return current;
    return joinDateValue(day->date, now ? now->msecsOfDay : 0);
}

double TakeDateShiftRules::stepTime(double current, int unit, int direction)
{
    const auto parts = splitDateValue(current);
    if (!parts)
        return clampToCalendar(current);
    // Plain calendar arithmetic: no time zone or daylight-saving gap applies to the dates.
    const QDateTime from(parts->date, QTime::fromMSecsSinceStartOfDay(parts->msecsOfDay), Qt::UTC);
    // Unit 0 steps an hour, unit 1 a minute, anything else a second. A negative direction steps
    // back; zero or positive steps forward.
    const qint64 seconds = unit == 0 ? 3600 : unit == 1 ? 60 : 1;
    const QDateTime to = from.addSecs(seconds * (direction < 0 ? -1 : 1));
    // Past either end, the result snaps to the bound, e.g. 9999-12-31 23:30 plus an hour lands in
    // the year 10000 and returns calendarMax, which is midnight of 9999-12-31.
    if (!to.isValid() || to.date() < QDate(1753, 1, 1))
        return calendarMin();
    if (to.date() > QDate(9999, 12, 31))
        return calendarMax();
    return clampToCalendar(joinDateValue(to.date(), to.time().msecsSinceStartOfDay()));
}

std::optional<double> TakeDateShiftRules::timeShift(const QString& sign, const QString& days, const QString& hours,
                                                    const QString& minutes, const QString& seconds)
{
    // The sign is joined to the days text only; the hours, minutes and seconds are taken as
    // magnitudes, and any field that fails to parse gives no shift.
    const auto d = TypedDecimal(sign + days);
    const auto h = TypedDecimal(hours);
    const auto m = TypedDecimal(minutes);
    const auto s = TypedDecimal(seconds);
    if (!d || !h || !m || !s)
        return std::nullopt;
    const double t = (*h + *m / 60.0 + *s / 3600.0) / 24.0;
    // The time part is a fraction of a day and follows the sign. With days parsed as -1, 6 hours
    // and sign "-", t = 6/24 = 0.25 and the shift is -1.25 days; any sign other than "-" adds t.
    return sign == QStringLiteral("-") ? *d - t : *d + t;
}

QString TakeDateShiftRules::shiftDateQuestion(double indexDate, double newIndexDate)
{
    // Lines are joined by CR LF, and each empty string becomes a blank line in the message box.
    return QStringList{QStringLiteral("このアルバム内の全部の写真の撮影日時を、"),
                       QStringLiteral("インデックス画像のシフト量に合わせてシフトします。"),
                       QString(),
                       QStringLiteral("インデックス画像撮影日時 : ") + dateValueText(indexDate),
                       QStringLiteral("　　　  変更後の撮影日時 : ") + dateValueText(newIndexDate),
                       QString(),
                       QStringLiteral("よろしいですか？")}
        .join(kCrLf);
}

QString TakeDateShiftRules::timeShiftQuestion(double shift)
{
    return QStringList{QStringLiteral("このアルバム内の全部の写真の撮影日時を、"), QString(),
                       QStringLiteral("  ") + FormatTimeShift(shift) + QStringLiteral("  シフトします。"), QString(),
                       QStringLiteral("よろしいですか？")}
        .join(kCrLf);
}

QString TakeDateShiftRules::helpText(int option)
{
    QStringList lines;
    // Option 2's text embeds the calendar bounds through dateValueText; an option outside 0 to 3
    // gives an empty help text.
    switch (option) {
    case 0:
        lines << QStringLiteral("撮影日時(デジカメ)はファイルヘッダに書き込まれている")
              << QStringLiteral("撮影日時です。このヘッダが無いファイルはファイル変更日時に")
              << QStringLiteral("なります。");
        break;
    case 1:
        lines << QStringLiteral("ファイル変更日時に撮影時間を変更します。");
        break;
    case 2:
        lines << QStringLiteral("インデックス画像の撮影日時を変更したい日時に変更できます。")
              << QStringLiteral("その他の画像はそのシフト量だけ撮影日時をシフトします。") << QString()
              << QStringLiteral("カレンダーで****年の文字をクリックすると年を変更できます。")
              << QStringLiteral("**月の文字をクリックすると月を変更できます。月はカレンダー")
              << QStringLiteral("上部の左右矢印をクリックしても変更できます。")
              << QStringLiteral("日はカレンダー上の日の文字をクリックすると指定できます。")
              << QStringLiteral("時刻の変更は、時間、分、秒の矢印で変更できます。")
              << QStringLiteral("リセットボタンをクリックすると元の撮影日時に戻せます。") << QString()
              << QStringLiteral("このカレンダーの日付が表示できる範囲は")
              << QStringLiteral("　") + dateValueText(calendarMin()) + QStringLiteral("～") +
                     dateValueText(calendarMax())
              << QStringLiteral("です。") << QString()
              << QStringLiteral("変更後の日時が決まりましたら、「実行をクリックして下さい。」");
        break;
    case 3:
        lines << QStringLiteral("時差シフトでは、現在設定されている撮影日時をシフトできます。")
              << QStringLiteral("+は時間が遅くなる方向です。")
              << QStringLiteral("+/-の切り替えは+または-の文字をクリックすると変わります。")
              << QStringLiteral("外国旅行で写真を撮ってきた場合など現地の時刻に合わせるのに")
              << QStringLiteral("便利です。各国の時差を参考に変更してください。");
        break;
    default:
        break;
    }
    return lines.join(kCrLf);
}

QString TakeDateShiftRules::worldTimeText()
{
    QStringList lines{QStringLiteral("各国の時差は以下のようになっています。()内はサマータイム"),
                      QString(26, QChar(0xFF0D))};
    for (const WorldTime& w : kWorldTimes)
        lines << QString::fromUtf8(w.region) + QStringLiteral("  時差 : ") + QString::number(w.standard) +
                     QLatin1Char('(') + QString::number(w.summer) + QLatin1Char(')');
    return lines.join(kCrLf);
}

QString TakeDateShiftRules::indexDateLabel(double indexDate)
{
    // Label and date are returned as two CR LF-separated lines.
    return QStringLiteral("インデックス画像の撮影日時 : ") + kCrLf + dateValueText(indexDate);
}

QString TakeDateShiftRules::newDateLabel(double newIndexDate)
{
    return QStringLiteral("シフト後の日時 : ") + kCrLf + dateValueText(newIndexDate);
}

} // namespace zv
