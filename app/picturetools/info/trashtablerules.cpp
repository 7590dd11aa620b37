/*
 * Works out which trash entries a restore or delete acts on and builds the texts of the trash
 * commands' questions and messages. chosenEntries gives a sorted, zero-based list of entries;
 * restoreQuestion and deleteQuestion turn that list into the numbers they show. The functions are
 * static and keep no state between calls.
 */
#include "app/picturetools/info/trashtablerules.h"

#include "app/foundation/formatting.h"
#include "platform/text/crlf.h"

#include <QStringList>

#include <algorithm>

namespace zv {

// Grid rows are 1-based, so row r stands for entry r - 1. The dragged span is clamped to rows
// 1..trashN. For example, row 5, rowSel 2 and trashN 3 give first 2 and last 3, which is entries 1
// and 2.
QList<int> TrashTableRules::chosenEntries(const QList<int>& marks, int trashN, int col, int row, int rowSel)
{
    QList<int> chosen;
    if (col == 1 && row != rowSel) {
        const int first = std::max(1, std::min(row, rowSel));
        const int last = std::min(trashN, std::max(row, rowSel));
        for (int r = first; r <= last; ++r)
            chosen.append(r - 1);
    }
    // Only marks that have an entry behind them count. contains() keeps an entry that was both
    // dragged over and marked from appearing twice.
    for (int i = 0; i < trashN && i < marks.size(); ++i) {
        if (marks[i] == -1 && !chosen.contains(i))
            chosen.append(i);
    }
    std::sort(chosen.begin(), chosen.end());
    return chosen;
}

QString TrashTableRules::restoreTitle()
{
    return QStringLiteral("選択写真を元に戻す");
}

QString TrashTableRules::nothingToRestore()
{
    return QStringLiteral("元に戻す写真が選定されていません。");
}

QString TrashTableRules::restoreQuestion(const QList<int>& chosen)
{
    QList<int16_t> numbers;
    for (int n : chosen)
        numbers.append(int16_t(n));
    return QStringList{QStringLiteral("選択されている写真、"),
                       QString(),
                       QLatin1Char(' ') + FormatNumberRanges(numbers, 80),
                       QString(),
                       QStringLiteral("を元に戻します。"),
                       QString(),
                       QStringLiteral("よろしいですか？")}
        .join(kCrLf);
}

QString TrashTableRules::deleteTitle()
{
    return QStringLiteral("選択写真を永久削除");
}

QString TrashTableRules::nothingToDelete()
{
    return QStringLiteral("永久削除する写真が選定されていません。");
}

QString TrashTableRules::deleteQuestion(const QList<int>& chosen)
{
    QString list;
    // Numbers are separated by ", ", and a line break comes before the 21st, 41st and later
    // numbers. That puts 20 numbers on each line, each shown as its entry plus one.
    for (int i = 0; i < chosen.size(); ++i) {
        if (i > 0)
            list += i % 20 == 0 ? kCrLf : QStringLiteral(", ");
        list += QString::number(chosen[i] + 1);
    }
    return QStringList{QStringLiteral("選択されている写真、"), list, QStringLiteral("を永久に削除します。"),
                       QStringLiteral("よろしいですか？"), QStringLiteral("(永久削除されると復元は出来ません)")}
        .join(kCrLf);
}

QString TrashTableRules::deleteFailure(const QStringList& keptNames, bool saved)
{
    QStringList lines;
    if (!keptNames.isEmpty()) {
        lines << QStringLiteral("次の写真は削除できませんでしたので、ゴミ箱に残しました。") << QString();
        for (const QString& name : keptNames)
            lines << QStringLiteral("  ") + name;
    }
    // When both parts are present, a blank line separates them. With no kept names and saved true,
    // the result is an empty string.
    if (!saved) {
        if (!lines.isEmpty())
            lines << QString();
        lines << QStringLiteral("ゴミ箱の情報を保存できませんでした。");
    }
    return lines.join(kCrLf);
}

QString TrashTableRules::emptyTitle()
{
    return QStringLiteral("ゴミ箱を空にする");
}

QString TrashTableRules::emptyQuestion()
{
    return QStringLiteral("ゴミ箱を空にします。\r\nよろしいですか？\r\n(復元は出来ません)");
}

QString TrashTableRules::emptyFailure()
{
    return QStringLiteral("ゴミ箱の中に削除できなかったファイルがあります。");
}

} // namespace zv
