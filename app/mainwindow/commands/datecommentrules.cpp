/*
 * Builds the comment and date texts and turns the user's answers into actions to take; picture
 * numbers are shown 1-based and lines are joined with CRLF.
 */
#include "app/mainwindow/commands/datecommentrules.h"

#include "platform/text/crlf.h"

namespace zv {

QString commentPrompt(int focusPicNo, const QString& current)
{
    QString text = QStringLiteral("写真番号 ") + QString::number(focusPicNo + 1) + QStringLiteral(" 番の") + kCrLf +
                   QStringLiteral("コメントを入力してください。") + kCrLf + kCrLf + QStringLiteral("元のコメント : ") +
                   current;
    // The hint about deleting by typing a space is added only when there is a comment to delete.
    if (!current.isEmpty())
        text += kCrLf + kCrLf + QStringLiteral("コメントを削除したい場合にはスペースを入力してください。");
    return text;
}

std::optional<QString> commentToStore(const QString& answer, const QString& current)
{
    if (answer.isEmpty())
        return std::nullopt;
    QString value = answer;
    // A half-width or a full-width space means clear; when the current comment is already empty,
    // the cleared value equals it and nothing is stored.
    if (value == QStringLiteral(" ") || value == QStringLiteral("\u3000"))
        value.clear();
    // Compared exactly: a correction of letter case is the user's edit.
    if (value == current)
        return std::nullopt;
    return value;
}

QString dateShiftQuestion(int focusPicNo)
{
    return QStringLiteral("選択されている画像すべてを、") + kCrLf + QStringLiteral("フォーカス写真(") +
           QString::number(focusPicNo + 1) + QStringLiteral("番)と同じだけ撮影時刻シフトしますか？") + kCrLf +
           QStringLiteral("「いいえ」をクリックした場合には") + kCrLf +
           QStringLiteral("フォーカス写真のみの撮影時刻変更がされます。");
}

QList<int> focusAndSelected(const QList<bool>& selected, int focusPicNo)
{
    QList<int> list;
    // The focus picture is included even when not selected, while a focus number outside the list
    // adds nothing.
    for (int i = 0; i < selected.size(); ++i)
        if (selected[i] || i == focusPicNo)
            list.append(i);
    return list;
}

bool dateChangeRequestOf(const QString& mode, DateChangeRequest& out)
{
    auto is = [&](const char* name) { return mode.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    if (is("ModifiedDate") || is("ExifHeadder")) {
        // These two modes pass through in the caller's letter case, without the shift.
        out = {mode, false};
        return true;
    }
    if (is("ShiftTime") || is("ShiftDate")) {
        // Both shift modes become the same "Shift" request, with the shift passed.
        out = {QStringLiteral("Shift"), true};
        return true;
    }
    return false;
}

} // namespace zv
