// The recovery of a killed folder copy. The copy's files went into a temporary folder that its
// journal named before the folder was made and by its identity once it was; the folder takes
// the copy's name only when the copy is complete. What a kill leaves is therefore that folder
// alone, and the recovery removes it, and nothing else, once it is proven the same: the path
// the journal gives, beside the copy's target, with no link on the way, and the identity it
// recorded (a folder recorded before it was made is removed only while it is empty).

#include "app/foundation/journal/journalfolders.h"
#include "app/foundation/journal/journalrecovery.h"
#include "platform/fs/entryhelpers.h"
#include "platform/fs/fileops.h"
#include "platform/fs/safewrite.h"

#include <QDir>
#include <QFileInfo>

namespace zv::journal {

namespace {

bool inside(const QString& path, const QString& folder)
{
    return !path.isEmpty() && (path == folder || path.startsWith(folder + QLatin1Char('/')));
}

// Why the journal's temporary folder may not be acted on; empty when it may. Its parent folder
// is there (the caller waits for it otherwise).
QString madeFolderRefusal(const OperationJournal& j, const QString& dataFolder)
{
    const QString temp = j.madeFolder.path;
    const QString parent = parentOf(temp);
    const QString name = temp.mid(parent.size() + (parent.endsWith(QLatin1Char('/')) ? 0 : 1));
    const bool plainPath = QDir::isAbsolutePath(temp) && QDir::cleanPath(temp) == temp;
    const bool besideTarget = parentOf(j.targetFolder) == parent && j.targetFolder != temp;
    const bool noLink = QFileInfo(parent).canonicalFilePath() == parent;
    bool holdsOwnFolders = false;
    for (const QString& own : {QDir::homePath(), dataFolder})
        holdsOwnFolders = holdsOwnFolders || inside(QFileInfo(own).canonicalFilePath(), temp) || inside(own, temp);
    if (!plainPath || !besideTarget || !noLink || !name.startsWith(QLatin1String(".zvtmp-")) || holdsOwnFolders ||
        !unsafeOperationFolder(temp, dataFolder).isEmpty())
        return temp + QStringLiteral(" : ") +
               QStringLiteral(
                   "操作の記録が、コピーが作ったフォルダではない場所を指しているため、何も変更していません。");
    return {};
}

QString notTheSameFolder(const QString& temp)
{
    return temp + QStringLiteral(" : ") +
           QStringLiteral("コピーが作ったフォルダとは確かめられないため、何も変更していません。");
}

} // namespace

bool recoverFolderCopy(const RecoveryContext& ctx, const OperationJournal& j, bool lastTry, RecoveryReport& report)
{
    const QString temp = j.madeFolder.path;
    // A drive not there now: the folder waits with its journal.
    if (!temp.isEmpty() && !isFolder(parentOf(temp)))
        return false;
    if (const QString why = madeFolderRefusal(j, ctx.dataFolder); !why.isEmpty()) {
        report.finished = setJournalAside(ctx.dataFolder, &j, why);
        return false;
    }
    const bool recorded = j.madeFolder.device != 0 || j.madeFolder.inode != 0;
    const std::optional<FolderIdentity> there = folderIdentity(temp);
    FsResult removed;
    if (there) {
        const FolderIdentity made{j.madeFolder.device, j.madeFolder.inode};
        if (recorded && *there != made) {
            report.finished = setJournalAside(ctx.dataFolder, &j, notTheSameFolder(temp));
            return false;
        }
        // Recorded before it was made: only an empty folder of that name can be the copy's.
        removed = recorded ? deleteTree(temp) : removeFolder(temp);
        if (!recorded && removed.error == FsError::NotEmpty) {
            report.finished = setJournalAside(ctx.dataFolder, &j, notTheSameFolder(temp));
            return false;
        }
    } else if (pathExists(temp)) {
        report.finished = setJournalAside(ctx.dataFolder, &j, notTheSameFolder(temp));
        return false;
    }
    if (!removed) {
        if (lastTry)
            report.finished = setJournalAside(ctx.dataFolder, &j, failureNaming(temp, removed, QStringLiteral(" : ")));
        return false;
    }
    if (there)
        ++report.leftoversRemoved;
    // Without its temporary the copy either took its name whole or never began.
    report.completed = !there && isRealFolder(j.targetFolder);
    removeJournal(ctx.dataFolder);
    report.finished = true;
    return true;
}

} // namespace zv::journal
