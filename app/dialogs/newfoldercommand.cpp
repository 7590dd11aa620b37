/*
 * Asks in a loop for a folder name under the current folder and makes it, returning its path. A
 * name is refused when it is one of the three reserved names, when a sub-folder of that name
 * exists (letter case ignored), or when it fails the portability check or the file system. Each
 * refusal asks again, proposing the last name typed.
 */
#include "app/dialogs/newfoldercommand.h"

#include "app/foundation/pathhelpers.h"
#include "control/base/pathhelpers.h"
#include "platform/fs/dirlookup.h"
#include "platform/fs/fileops.h"
#include "platform/prompt/prompt.h"

namespace zv {

std::optional<QString> NewFolderCommand::run(const QString& current, const QString& refusedTitle)
{
    // An empty or unwritable folder ends the command at once, without asking for a name.
    if (current.isEmpty() || !orvi::IsFolderWritable(current))
        return std::nullopt;
    QString prompt =
        QStringLiteral("選択されているフォルダ\n\n  ") + current +
        QStringLiteral("\n\nの下に新しいフォルダを作成できます。\n\n作成するフォルダ名を入力してください。");
    QString proposal = QStringLiteral("新しいフォルダ");
    for (;;) {
        const QString name = inputBox(prompt, QStringLiteral("新規フォルダ作成"), proposal);
        // An empty answer ends the command with nothing made.
        if (name.isEmpty())
            return std::nullopt;
        // The refused name becomes the next proposal, so it can be corrected rather than typed
        // again.
        proposal = name;
        if (name == QLatin1String("sFolder") || name == QLatin1String("rFolder") || name == QLatin1String("pFolder")) {
            prompt = QStringLiteral("このフォルダ名 : ") + name +
                     QStringLiteral(" は\nゼンドラボリストでは使用できません。\n\n名前を変えてください。");
            msgBox(prompt, MsgButtons::OK, refusedTitle);
            continue;
        }
        QList<DirEntry> existing;
        // The sub-folders are listed afresh each round, so a folder made meanwhile also counts as
        // taken.
        dirList(orvi::childPath(current, QStringLiteral("*")), Attr::Directory, existing);
        const bool taken = std::any_of(existing.begin(), existing.end(), [&](const DirEntry& e) {
            return e.name.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (taken) {
            if (msgBox(QStringLiteral("同名のフォルダが既に存在します。\n名前を変更してください。"),
                       MsgButtons::OKCancel, QStringLiteral("フォルダ名確認")) != MsgResult::OK)
                return std::nullopt;
            continue;
        }
        // A typed name is one folder name that the album media can hold.
        FsResult made = FsResult::failure(FsError::Invalid, name);
        // A name that fails the portability check never reaches makeFolder; its Invalid failure
        // shows the same message as a name the file system refuses.
        if (isPortableFileName(name))
            made = makeFolder(orvi::childPath(current, name));
        if (!made.ok()) {
            if (msgBox(name + QStringLiteral("\n\nはフォルダ名として不適当です。\n名前を変更してください。(") +
                           made.text + QStringLiteral(")"),
                       MsgButtons::OKCancel, QStringLiteral("フォルダ名確認")) != MsgResult::OK)
                return std::nullopt;
            continue;
        }
        return orvi::childPath(current, name);
    }
}

} // namespace zv
