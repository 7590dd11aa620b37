// The recovery of a killed folder copy. The copy's files went into a temporary folder that its
// journal named before the folder was made and by its identity once it was; the folder takes
// the copy's name only when the copy is complete. What a kill leaves is therefore that folder
// and what the copy made in it, each entry of which the write log named before it was made.
// The folder is proven the same by the path the journal gives, beside the copy's target, with
// no link on the way, and the identity it recorded; that proves the folder, not what it holds:
// the recovery removes the entries the log names, each still the one it recorded, then the
// folder once empty (a folder recorded before it was made, only while it is empty). Anything
// else stays, with the folder, and the user is told which folder.

#include "app/foundation/journal/journalfolders.h"
#include "app/foundation/journal/journalidentity.h"
#include "app/foundation/journal/journalrecovery.h"
#include "app/foundation/journal/journalwrites.h"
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

// The folder is HOME itself or one of the folders HOME keeps for the system and the programs (a
// hidden folder in it, and what lies below one), outside any album: no copy of the program
// makes a folder there, so a journal naming one is none of its own.
bool homesOwnFolder(const QString& folder)
{
    QString home = QDir::cleanPath(QDir::homePath());
    const QString realHome = QFileInfo(home).canonicalFilePath();
    if (!realHome.isEmpty() && inside(folder, realHome))
        home = realHome;
    if (folder == home)
        return true;
    if (!inside(folder, home))
        return false;
    const QString below = folder.mid(home.size() + 1);
    if (!below.startsWith(QLatin1Char('.')))
        return false;
    for (QString f = folder; f != home && inside(f, home); f = parentOf(f))
        if (isAlbumOrStockedFolder(f, QString()))
            return false;
    return true;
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
    // Nothing is copied directly under the root, nor into HOME's own folders.
    const bool ownPlace = parent == QLatin1String("/") || homesOwnFolder(parent);
    if (!plainPath || !besideTarget || !noLink || !name.startsWith(QLatin1String(".zvtmp-")) || holdsOwnFolders ||
        ownPlace || !unsafeOperationFolder(temp, dataFolder).isEmpty())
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

QString unprovenEntries(const QString& temp)
{
    return temp + QStringLiteral(" : ") +
           QStringLiteral("コピーが書いた項目の記録を読み取れないため、このフォルダを何も変更せずに残しました。");
}

QString heldOtherEntries(const QString& temp)
{
    return temp + QStringLiteral(" : ") +
           QStringLiteral("コピーが書いたものではない項目があるため、このフォルダを残しました。");
}

} // namespace

bool recoverFolderCopy(const RecoveryContext& ctx, const OperationJournal& j, bool lastTry, RecoveryReport& report)
{
    const QString temp = j.madeFolder.path;
    // A drive not there now: the folder waits with its journal. Where the copy went to the top
    // of the drive, the folder that stands there is the empty one the drive is mounted on.
    if (!temp.isEmpty() && folderAway(j.targetParent, parentOf(temp)))
        return false;
    // The folder that held the copy's folder is gone from a drive that is there (the user removed
    // or renamed it): the copy's folder went with it, out of the journal's reach.
    if (!temp.isEmpty() && !isFolder(parentOf(temp))) {
        report.finished = setJournalAside(ctx.dataFolder, &j, foldersGoneReason({parentOf(temp)}));
        return false;
    }
    if (const QString why = madeFolderRefusal(j, ctx.dataFolder); !why.isEmpty()) {
        report.finished = setJournalAside(ctx.dataFolder, &j, why);
        return false;
    }
    const bool recorded = j.madeFolder.made();
    const std::optional<FolderIdentity> there = folderIdentity(temp);
    FsResult removed;
    if (there) {
        // Recorded by name, the folder is the copy's on its file system however it was mounted
        // since; a journal of an older version proves it by the device number it had then.
        const bool same = sameEntry(j.madeFolder.identity, *there);
        if (recorded && !same) {
            report.finished = setJournalAside(ctx.dataFolder, &j, notTheSameFolder(temp));
            return false;
        }
        // Recorded before it was made: only an empty folder of that name can be the copy's. Once
        // made, what the log names in it goes first.
        journal::LoggedRemoval logged;
        if (recorded)
            logged = removeLoggedEntries(ctx.dataFolder, temp, false);
        if (!logged.unreadable.isEmpty()) {
            report.finished = setJournalAside(ctx.dataFolder, &j,
                                              unprovenEntries(temp) + QStringLiteral("\r\n  ") + logged.unreadable);
            return false;
        }
        report.leftoversRemoved += logged.removed;
        removed = removeFolder(temp);
        if (removed.error == FsError::NotEmpty) {
            // A failure to remove one of the copy's own entries (a drive gone, say) may pass.
            if (!logged.failed.isEmpty() && !lastTry)
                return false;
            report.finished = setJournalAside(ctx.dataFolder, &j,
                                              !recorded                 ? notTheSameFolder(temp)
                                              : logged.failed.isEmpty() ? heldOtherEntries(temp)
                                                                        : logged.failed);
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
