/*
 * Renames files about to be copied into a folder so that none clashes, case ignored, with the
 * album's own names, the folder's other files or an earlier copy, then asks the user to accept the
 * renamings. CheckFileNameClashes lists the folder and walks the proposed names in order. It
 * writes each new name from MakeUniqueFileName back into names, so later proposals are checked
 * against it. fileNameClashMessage builds the OK/Cancel question.
 */
#include "app/mainwindow/commands/filenameclashes.h"

#include "app/foundation/pathhelpers.h"
#include "platform/fs/dirlookup.h"
#include "platform/fs/pathjoin.h"
#include "platform/prompt/prompt.h"
#include "platform/text/crlf.h"

namespace zv {

namespace {

const QString kTitle = QStringLiteral("ファイル名重複のチェック");

// Case-insensitive search of the first upTo entries only, so a name is tested against the album's
// names and the proposals before it, never against itself or later ones.
bool containsName(const QStringList& list, qsizetype upTo, const QString& name)
{
    for (qsizetype i = 0; i < upTo && i < list.size(); ++i)
        if (list[i].compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

QString fileNameClashMessage(const QList<QPair<QString, QString>>& renamings)
{
    QString text = QStringLiteral("コピー先にコピーしようとしている写真と同じファイル名の写真があります。") + kCrLf +
                   QStringLiteral("(拡張子のみ異なるファイルは、変換後はjpgになるため、同一ファイル名となります)") +
                   kCrLf + QStringLiteral("ファイル名を") + kCrLf + kCrLf;
    // At most ten pairs are listed; with 12 renamings, ten lines are followed by a line giving the
    // total of 12.
    for (qsizetype i = 0; i < renamings.size() && i < 10; ++i)
        text += renamings[i].first + QStringLiteral("  →  ") + renamings[i].second + kCrLf;
    if (renamings.size() > 10)
        text += QStringLiteral("                ----------------") + kCrLf +
                QStringLiteral("        -------- 以下全部で ") + QString::number(renamings.size()) +
                QStringLiteral(" 個 --------") + kCrLf;
    text += kCrLf + QStringLiteral("のように変更してよろしいですか？") + kCrLf + kCrLf +
            QStringLiteral("変更しない場合にはこの操作はできません。");
    return text;
}

int CheckFileNameClashes(const QString& folder, int existing, QStringList& names, int count)
{
    if (existing < 0 || count < 0 || names.size() < existing + count)
        return -1;
    QList<DirEntry> entries;
    if (!dirList(childPath(folder, QStringLiteral("*.*")), Attr::Hidden, entries).ok())
        return -1;
    QStringList others;
    // A visible file bearing an album name is left out, since album names are already checked
    // through names; a hidden file is kept even then.
    for (const DirEntry& e : entries)
        if ((e.attributes & Attr::Hidden) || !containsName(names, existing, e.name))
            others.append(e.name);

    QList<QPair<QString, QString>> renamings;
    for (int i = 0; i < count; ++i) {
        const int at = existing + i;
        const QString proposed = names[at];
        if (!containsName(names, at, proposed) && !others.contains(proposed, Qt::CaseInsensitive))
            continue;
        // Among names, only those before this one count as taken, plus every other file in the
        // folder.
        const QString unique = MakeUniqueFileName(proposed, names.mid(0, at), others);
        if (unique.isEmpty()) {
            // Keeping the name would copy over the file it clashes with.
            msgBox(QStringLiteral("ファイル名 ") + proposed +
                       QStringLiteral(" と重複しない名前を作れませんので、この操作はできません。"),
                   MsgButtons::OK, kTitle, MsgIcon::Exclamation);
            return -1;
        }
        renamings.append({proposed, unique});
        names[at] = unique;
    }
    if (renamings.isEmpty())
        return 0;
    if (msgBox(fileNameClashMessage(renamings), MsgButtons::OKCancel, kTitle, MsgIcon::None, 2) != MsgResult::OK)
        return -1;
    return int(renamings.size());
}

} // namespace zv
