/*
 * Builds the texts of the printer margins question and runs its loop. ask proposes the current
 * margins in the input box, split and number turn the answer into values, and the four values are
 * checked in order; a refused answer shows one message and asks again. The margins are written
 * only after all four values pass, so any refusal or giving up leaves them as they were.
 */
#include "app/mainwindow/shell/printmargins.h"

#include "platform/prompt/prompt.h"
#include "platform/text/crlf.h"
#include "platform/text/rounding.h"

#include <array>
#include <cmath>
#include <optional>

namespace zv {

QString PrintMargins::title()
{
    return QStringLiteral("プリンターの余白設定");
}

QString PrintMargins::prompt(const PaperMargins& m)
{
    return QStringLiteral("テスト印刷の結果を使用して印刷時の印刷余白を設定してください。") + kCrLf + kCrLf +
           QStringLiteral("設定値は印刷範囲の 左の余白,右の余白,上の余白,下の余白 です。") + kCrLf + kCrLf +
           QStringLiteral("現在の設定値は ") +
           QStringLiteral("%1, %2, %3, %4").arg(m.left).arg(m.right).arg(m.top).arg(m.bottom) +
           QStringLiteral(" (mm)です。") + kCrLf + kCrLf +
           QStringLiteral("(標準的な値は 3, 3, 3, 14、または 3, 3, 3, 3です。)");
}

QString PrintMargins::defaultAnswer(const PaperMargins& m)
{
    return QStringLiteral("%1 ,%2 ,%3 ,%4").arg(m.left).arg(m.right).arg(m.top).arg(m.bottom);
}

QStringList PrintMargins::split(const QString& answer)
{
    QStringList values = answer.split(QLatin1Char(','));
    // A trailing comma adds no empty value: "3,3,3,3," gives four values. A lone "," gives one
    // empty value, which then fails the count.
    if (values.size() > 1 && values.last().isEmpty())
        values.removeLast();
    return values;
}

std::optional<double> PrintMargins::number(const QString& value)
{
    bool ok = false;
    const double v = value.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

bool PrintMargins::ask(PaperMargins& margins, const std::function<void(bool)>& refreshViews)
{
    // A missing refreshViews is skipped, so callers may pass none.
    const auto refresh = [&](bool covered) {
        if (refreshViews)
            refreshViews(covered);
    };
    refresh(true);
    // The proposal starts as the current margins and changes only when an over-100 value is
    // declined; every other refusal proposes the same text again.
    QString proposed = defaultAnswer(margins);
    for (;;) {
        const QString answer = inputBox(prompt(margins), title(), proposed);
        // An empty answer ends the question with the margins untouched, and like the success exit
        // it sends refresh(false) first.
        if (answer.isEmpty()) {
            refresh(false);
            return false;
        }
        const QStringList values = split(answer);
        // Fewer than four values are refused like more: a margin left out is no margin.
        if (values.size() != 4) {
            msgBox(QStringLiteral("入力形式が合っていません。"), MsgButtons::OK, title());
            continue;
        }
        std::array<double, 4> numbers{};
        bool passed = true;
        // The loop stops at the first bad value, so one answer shows at most one message: "3, x,
        // -1, 3" reports only the x.
        for (int i = 0; i < 4 && passed; ++i) {
            const std::optional<double> v = number(values[i]);
            if (!v) {
                msgBox(QStringLiteral("数値を入力してください。"), MsgButtons::OK, title());
                passed = false;
            } else if (*v < 0) {
                msgBox(QStringLiteral("負の数値は入力しないでください。"), MsgButtons::OK, title());
                passed = false;
            } else if (*v > 100 && msgBox(QStringLiteral("マージンが 100 mm を超えていますがよろしいですか？"),
                                          MsgButtons::OKCancel, title()) != MsgResult::OK) {
                // Declining the over-100 question keeps the typed values, rejoined with ", ", as
                // the next proposal so that the user can edit them; blanks inside a value stay.
                proposed = values.join(QStringLiteral(", "));
                passed = false;
            } else {
                numbers[size_t(i)] = *v;
            }
        }
        if (!passed)
            continue;
        refresh(false);
        // Margins are 16-bit in the settings: a confirmed giant value is kept at the limit.
        margins.left = clampToInt16(numbers[0]);
        margins.right = clampToInt16(numbers[1]);
        margins.top = clampToInt16(numbers[2]);
        margins.bottom = clampToInt16(numbers[3]);
        return true;
    }
}

} // namespace zv
