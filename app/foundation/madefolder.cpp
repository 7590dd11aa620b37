/*
 * Walks a folder and says whether all it holds fits a maker's shape: files by whole name against
 * the patterns, sub-folders by name, each checked in turn against its own inner shape. The first
 * link, unreadable folder or entry of another name ends the walk false and, when asked, is named
 * through *foreign.
 */
#include "app/foundation/madefolder.h"

#include <QDir>
#include <QFileInfo>

namespace zv {

namespace {

bool nameMatches(const QString& name, const QStringList& patterns)
{
    for (const QString& pattern : patterns) {
        // Anchored, so the whole name must match: a pattern index\.html does not accept
        // index.html.bak.
        const QRegularExpression re(QRegularExpression::anchoredPattern(pattern),
                                    QRegularExpression::CaseInsensitiveOption);
        if (re.match(name).hasMatch())
            return true;
    }
    return false;
}

const MadeFolderShape* folderShape(const QString& name, const MadeFolderShape& shape)
{
    for (const auto& [folder, inner] : shape.folders) {
        if (folder.compare(name, Qt::CaseInsensitive) == 0)
            return &inner;
    }
    return nullptr;
}

} // namespace

bool HoldsOnlyMadeFiles(const QString& folder, const MadeFolderShape& shape, QString* foreign)
{
    const QFileInfo info(folder);
    // A dangling link fails exists() but is still a link, so it goes on to be refused.
    if (!info.exists() && !info.isSymLink())
        return true;
    auto refuse = [&](const QString& path) {
        if (foreign)
            *foreign = path;
        return false;
    };
    if (info.isSymLink() || !info.isDir())
        return refuse(folder);
    QDir dir(folder);
    if (!dir.isReadable())
        return refuse(folder);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QString path = entry.absoluteFilePath();
        if (entry.isSymLink())
            return refuse(path);
        if (entry.isDir()) {
            const MadeFolderShape* inner = folderShape(entry.fileName(), shape);
            // A failed inner walk has already named its deeper entry in *foreign, so only an
            // unknown folder name is named here.
            if (!inner || !HoldsOnlyMadeFiles(path, *inner, foreign))
                return inner ? false : refuse(path);
        } else if (!entry.isFile() || !nameMatches(entry.fileName(), shape.filePatterns)) {
            return refuse(path);
        }
    }
    return true;
}

QString NotMadeFolderMessage(const QString& folder)
{
    return QStringLiteral("フォルダ「") + folder + QStringLiteral("」") + QStringLiteral("\r\n\r\n") +
           QStringLiteral("このフォルダはこのプログラムで作成したページではありません。") + QStringLiteral("\r\n") +
           QStringLiteral("中のファイルを削除しないよう、ここには作成できません。") + QStringLiteral("\r\n") +
           QStringLiteral("別のフォルダを指定してください。");
}

} // namespace zv
