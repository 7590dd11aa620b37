/*
 * Implements the batch-creation rules. listFolders walks the tree breadth-first, one level per
 * pass. shelfOverlaps uses that same listing to confirm that one root really lies within the
 * other. folderRenamable probes the parent folder's permissions without touching the folder. The
 * three text functions build fixed messages whose lines are joined with CRLF.
 */
#include "app/mainwindow/commands/batchalbumrules.h"

#include "app/foundation/pathhelpers.h"
#include "platform/fs/attributes.h"
#include "platform/fs/dirlookup.h"
#include "platform/fs/pathjoin.h"
#include "platform/text/crlf.h"

#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace zv {

namespace BatchAlbumRules {

namespace {

// Matches the three information folder names case-insensitively, so "SFOLDER" is skipped just like
// "sFolder".
bool informationFolder(const QString& name)
{
    for (const char* skipped : {"sFolder", "rFolder", "pFolder"})
        if (name.compare(QLatin1String(skipped), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

QStringList listFolders(const QString& root, int maxLevels)
{
    // The root is always the first entry, so maxLevels 0, or a root that cannot be listed, yields
    // just the root.
    QStringList all{root};
    QStringList level{root};
    // Each pass lists the children of the previous level, and the loop ends early once a level has
    // no subfolders; with maxLevels 20 the deepest folders listed lie 20 levels below the root.
    for (int pass = 0; pass < maxLevels && !level.isEmpty(); ++pass) {
        QStringList next;
        for (const QString& folder : level) {
            QList<DirEntry> entries;
            // Normal entries and folders: hidden ones are not listed.
            if (!dirList(childPath(folder, QStringLiteral("*")), Attr::Directory, entries).ok())
                continue;
            for (const DirEntry& e : entries) {
                // Symbolic links to folders are not followed, so a link back to an ancestor cannot
                // make the walk repeat itself.
                if (!(e.attributes & Attr::Directory) || e.isSymlink || informationFolder(e.name))
                    continue;
                next << childPath(folder, e.name);
            }
        }
        // The whole level is appended before the next one is listed, which keeps the result
        // ordered level by level.
        all << next;
        level = next;
    }
    return all;
}

bool shelfOverlaps(const QString& shelfRoot, const QString& batchRoot)
{
    if (shelfRoot.isEmpty() || batchRoot.isEmpty())
        return false;
    if (shelfRoot == batchRoot)
        return true;
    const bool shelfShorter = shelfRoot.size() < batchRoot.size();
    const QString& shorter = shelfShorter ? shelfRoot : batchRoot;
    const QString& longer = shelfShorter ? batchRoot : shelfRoot;
    // The prefix test is only a quick filter: "/a/bc" starts with "/a/b" yet lies beside it, and
    // the listing below rejects such a case.
    if (!longer.startsWith(shorter))
        return false;
    // The longer path counts only if it appears in the shorter root's listing, so a folder deeper
    // than 20 levels, or one under a skipped information folder or symlink, does not overlap.
    return listFolders(shorter).contains(longer);
}

bool folderRenamable(const QString& folder)
{
    const QFileInfo info(folder);
    // A symbolic link is refused even when it points at a folder.
    if (!info.isDir() || info.isSymLink())
        return false;
    const QString parent = info.absolutePath();
    // A folder that is its own parent, or that equals its drive name, has no parent entry to
    // rename.
    if (parent == info.absoluteFilePath() || GetDriveName(folder) == folder)
        return false;
    const QByteArray path = QFile::encodeName(parent);
    // Renaming an entry needs write and search permission on the parent; access() checks both for
    // the calling process and changes nothing.
    return ::access(path.constData(), W_OK | X_OK) == 0;
}

QString title()
{
    return QStringLiteral("ルートデイレクトリーを指定してサムネールを一括作成");
}

QString noticeText(const QString& root)
{
    // Two blank lines lead the text, and each following string becomes one CRLF-separated line.
    return QStringList{QString(),
                       QString(),
                       QStringLiteral("　ルートフォルダ : ") + root,
                       QStringLiteral("　の下の画像ファイルを含むすべてのフォルダーを開いて"),
                       QStringLiteral("　サムネールを作成しています。"),
                       QString(),
                       QStringLiteral("　途中で中止するには、シフトキーを押しながら"),
                       QStringLiteral("　画面をクリックするか、"),
                       QStringLiteral("　メニューの「アルバム編集」－「一括作成の途中中止」"),
                       QStringLiteral("　をクリックしてください。"),
                       QStringLiteral("　1つのアルバムを開くのに時間がかかりますので、"),
                       QStringLiteral("　クリックしてもすぐに応答しませんが、そのまま"),
                       QStringLiteral("　しばらく待っていてください。")}
        .join(kCrLf);
}

QString completionText(const QString& root, int done, int total)
{
    // The count appears as "done/total", e.g. 3 and 10 give "3/10".
    return QStringList{QString(),
                       QString(),
                       QStringLiteral("　ルートフォルダ : ") + root,
                       QStringLiteral("　の下の画像ファイルを含むすべてのフォルダーを開いて"),
                       QStringLiteral("　サムネールを作成しています。"),
                       QStringLiteral("　途中で中止するには、メニューの「アルバム編集」－"),
                       QStringLiteral("　「一括作成の途中中止」をクリックしてください。"),
                       QString(),
                       QStringLiteral("　フォルダ数 : ") + QString::number(done) + QLatin1Char('/') +
                           QString::number(total) + QStringLiteral(" フォルダのサムネールを作成しました。")}
        .join(kCrLf);
}

} // namespace BatchAlbumRules

} // namespace zv
