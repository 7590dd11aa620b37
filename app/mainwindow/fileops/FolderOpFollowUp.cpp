/*
 * Brings the program in line with the disk after a folder delete, move or copy, and after a merge
 * that the journal's recovery completed. For a move or copy, carryInformation first sends each
 * album's information to its destination through the control's MoveAlbInfo and collects the albums
 * whose saved information could not be merged. Those failures then decide whether the journal is
 * trimmed (settleMerge) or the saved copies are renamed to survive the next start
 * (keepNamedBackups), and what the user is told. Only after that are tree nodes dropped or
 * re-read, MoveBookAndList called with 1 (delete), 2 (move) or 3 (copy), and the open album
 * reopened where it now lies. RecoveredMergeFollower sends the recovery's calls to the same
 * carryAlbumInformation, always with mode 2.
 */
#include "app/mainwindow/fileops/FolderOpFollowUp.h"

#include "app/mainwindow/fileops/FolderOpHost.h"
#include "app/mainwindow/fileops/folderopquestions.h"
#include "app/mainwindow/navigation/FolderFacts.h"
#include "app/mainwindow/state/openalbumstate.h"
#include "control/IORVI.h"
#include "platform/fs/entryhelpers.h"
#include "platform/fs/fileops.h"
#include "platform/fs/pathjoin.h"
#include "platform/fs/safewrite.h"
#include "platform/prompt/prompt.h"
#include "platform/text/crlf.h"

#include <QFileInfo>

#include <algorithm>
#include <cerrno>

namespace zv {

int FolderOpFollowUp::reopen(const QString& folder)
{
    // Callers treat a result of 0 from OpenAlbum as success.
    m_album.OpenAlbFolder.clear();
    return m_host.OpenAlbum(folder);
}

// One entry per album, in run order; the first value is the album's own folder, whether or not it
// still exists.
QList<AffectedFolder> FolderOpFollowUp::affected(const FolderOpRun& run) const
{
    QList<AffectedFolder> out;
    for (const FolderOpAlbum& a : run.albums)
        out.append(AffectedFolder{a.folder, a.infoInFolder, a.destination});
    return out;
}

bool FolderOpFollowUp::afterDelete(const FolderOpRun& run)
{
    // A delete the user stopped or that failed leaves the folder, and then its tree node stays.
    if (run.sourceNodeExisted && !isFolder(run.source))
        m_host.removeTreeNode(run.source);
    if (!run.albums.isEmpty())
        m_host.MoveBookAndList(1, affected(run));
    if (run.openAlbum < 0)
        return true;
    // The album the delete closed: open again only when the user kept the folder.
    m_album.OpenAlbFolder.clear();
    // openAlbum indexes run.albums; false only when the folder survived and OpenAlbum did not
    // return 0.
    const QString folder = run.albums.at(run.openAlbum).folder;
    if (!isFolder(folder))
        return true;
    return reopen(folder) == 0;
}

// The Unmerged entries point into run.albums, so run must outlive the returned list.
QList<FolderOpFollowUp::Unmerged> FolderOpFollowUp::carryInformation(const FolderOpRun& run, int mode)
{
    QList<Unmerged> failed;
    for (const FolderOpAlbum& a : run.albums) {
        const bool sourceThere = isFolder(a.folder);
        const bool destinationThere = isFolder(a.destination);
        if (!destinationThere)
            continue;
        // A move that left the source (a partial move or a merge), and every copy, carry
        // the information only to an album or picture folder.
        if ((mode == 3 || sourceThere) && m_facts.ClassifyFolder(a.destination) == kPlainFolder)
            continue;
        // A failure is listed only when a backup file was saved; an album without one is not
        // reported and keeps nothing to retry.
        if (!carryAlbumInformation(m_control, mode, a.folder, a.destination, a.destinationExists, a.created,
                                   a.backupFile) &&
            !a.backupFile.isEmpty())
            failed.append({&a, m_control.ErrMsg()});
    }
    return failed;
}

void FolderOpFollowUp::removeBackups(const FolderOpRun& run, const QList<Unmerged>& failed) const
{
    for (const FolderOpAlbum& a : run.albums) {
        // Backups are matched to failures by address, not by path, so only the very entries
        // carryInformation returned count.
        const bool needed = std::any_of(failed.begin(), failed.end(), [&](const Unmerged& u) { return u.album == &a; });
        if (!a.backupFile.isEmpty() && !needed && QFileInfo(a.backupFile).isFile())
            removeFile(a.backupFile);
    }
    if (!run.backupFolder.isEmpty() && isFolder(run.backupFolder))
        removeFolder(run.backupFolder);
}

QString FolderOpFollowUp::keepNamedBackups(const FolderOpRun& run, const QList<Unmerged>& failed)
{
    // The start empties the work folder of the "backup-" folders a killed run left; those the
    // user is sent to must outlive it, under a name the start leaves alone.
    if (failed.isEmpty() || run.backupFolder.isEmpty() || !isFolder(run.backupFolder))
        return QString();
    // Example: a run folder ".../backup-7" becomes ".../kept-7", because mid drops the length of
    // "backup-" from the name.
    const QFileInfo info(run.backupFolder);
    const QString kept =
        childPath(info.absolutePath(), QStringLiteral("kept-") + info.fileName().mid(QStringLiteral("backup-").size()));
    // The rename never replaces an existing folder; when it fails, the message names each backup
    // file at its old place instead.
    return renameNoReplace(run.backupFolder, kept).ok() ? kept : QString();
}

void FolderOpFollowUp::tellUnmerged(int mode, const QList<Unmerged>& failed, bool keptForNextStart,
                                    const QString& keptFolder)
{
    if (failed.isEmpty())
        return;
    QString text =
        (mode == 2 ? QStringLiteral("フォルダは移動しましたが、") : QStringLiteral("フォルダはコピーしましたが、")) +
        QStringLiteral("次のアルバムの元の情報(タイトル、コメントなど)を") + kCrLf +
        QStringLiteral("結合できませんでした。");
    // Each failed album shows its destination and reason; without a journal, also the file holding
    // its saved information.
    for (const Unmerged& u : failed) {
        text += kCrLf + kCrLf + QStringLiteral("  ") + u.album->destination + kCrLf + u.reason;
        if (!keptForNextStart)
            text += kCrLf + QStringLiteral("元の情報のファイル : ") +
                    (keptFolder.isEmpty() ? u.album->backupFile
                                          : childPath(keptFolder, QFileInfo(u.album->backupFile).fileName()));
    }
    if (keptForNextStart) {
        // What the user does first follows the cause: a drive that went, a full disk, or another.
        const bool driveGone = std::any_of(failed.begin(), failed.end(),
                                           [](const Unmerged& u) { return !isFolder(u.album->destination); });
        const bool diskFull = std::any_of(failed.begin(), failed.end(), [](const Unmerged& u) {
            return u.reason.contains(systemReasonText(ENOSPC));
        });
        text += kCrLf + kCrLf + QStringLiteral("元の情報は保存してあり、次回の起動時に結合します。") + kCrLf +
                (driveGone ? QStringLiteral("ドライブを接続してから、プログラムを起動し直してください。")
                 : diskFull ? QStringLiteral("ディスクの空きを確保してから、プログラムを起動し直してください。")
                            : QStringLiteral("原因を取り除いてから、プログラムを起動し直してください。"));
    }
    msgBox(text, MsgButtons::OK, mode == 2 ? QStringLiteral("フォルダ移動") : QStringLiteral("フォルダコピー"),
           MsgIcon::Exclamation);
}

void FolderOpFollowUp::settleMerge(const FolderOpRun& run, const QList<Unmerged>& failed)
{
    // With no failures the journal and every backup go, so nothing is merged again at the next
    // start.
    if (failed.isEmpty()) {
        removeJournal(run.journalFolder);
        removeBackups(run, failed);
        return;
    }
    // The journal keeps the saved information of the albums that failed, for the next
    // start; the others are complete and leave it. A journal that cannot be rewritten
    // stays whole: merging an album's information again adds nothing twice.
    if (std::optional<OperationJournal> j = readJournal(run.journalFolder)) {
        QList<JournalAlbum> kept;
        // Journal entries are matched to failures by the album's source folder.
        for (const JournalAlbum& ja : std::as_const(j->albums))
            if (std::any_of(failed.begin(), failed.end(),
                            [&](const Unmerged& u) { return u.album->folder == ja.folder; }))
                kept.append(ja);
        j->albums = kept;
        writeJournal(run.journalFolder, *j);
    }
    removeBackups(run, failed);
    // Only afterMove calls this, hence mode 2; keptForNextStart is true because the journal now
    // holds the retry.
    tellUnmerged(2, failed, true);
}

bool FolderOpFollowUp::carryAlbumInformation(orvi::IORVI& control, int mode, const QString& folder,
                                             const QString& destination, bool destinationExisted, double created,
                                             const QString& savedFile)
{
    // A destination that is gone counts as success, so nothing is retried for it.
    if (!isFolder(destination))
        return true;
    return control.MoveAlbInfo(mode, folder, destination, destinationExisted, created, savedFile);
}

bool FolderOpFollowUp::afterMove(const FolderOpRun& run)
{
    // With a journal the failures are left for the next start; without one the backups are renamed
    // so the start does not empty them.
    const QList<Unmerged> failed = carryInformation(run, 2);
    if (!run.journalFolder.isEmpty())
        settleMerge(run, failed);
    else
        tellUnmerged(2, failed, false, keepNamedBackups(run, failed));
    // A source that still stands (the repair took the move back) keeps its node.
    if (m_host.hasTreeNode(run.source) && !isFolder(run.source))
        m_host.removeTreeNode(run.source);
    // A destination that has no node in the tree gets none here.
    if (m_host.hasTreeNode(run.destination))
        m_host.refreshTreeNode(run.destination);
    if (!run.albums.isEmpty())
        m_host.MoveBookAndList(2, affected(run));
    if (run.openAlbum < 0)
        return true;
    // Where the album now lies: a repair that took the move back leaves both folders,
    // and then the album is where its pictures stayed.
    const FolderOpAlbum& a = run.albums.at(run.openAlbum);
    const bool atSource = isFolder(a.folder);
    const bool atDestination = isFolder(a.destination);
    // Example: a repair took the move back, leaving both folders; when the source is still an
    // album (not a plain folder) the album reopens at the source, while a source left as a plain
    // folder means its pictures went to the destination.
    if (atDestination && (!atSource || m_facts.ClassifyFolder(a.folder) == kPlainFolder))
        return reopen(a.destination) == 0;
    if (atSource)
        return reopen(a.folder) == 0;
    // Both folders are gone, so no album stays open and true is still returned.
    m_album.OpenAlbFolder.clear();
    return true;
}

RecoveredMergeFollower::RecoveredMergeFollower(orvi::IORVI& control, const QString& workFolder,
                                               std::function<AlbumPathFixup*()> fixup, QObject* parent)
    : QObject(parent), m_control(control), m_workFolder(workFolder), m_fixup(std::move(fixup))
{
    // The follower is global while this object lives; the destructor takes it out again.
    setFolderMergeFollower(this);
}

RecoveredMergeFollower::~RecoveredMergeFollower()
{
    // Another one installed since stays.
    if (FolderMergeFollower* current = setFolderMergeFollower(nullptr); current != this)
        setFolderMergeFollower(current);
}

bool RecoveredMergeFollower::carryInformation(const JournalAlbum& album, const QString& savedFile)
{
    return FolderOpFollowUp::carryAlbumInformation(m_control, 2, album.folder, album.destination,
                                                   album.destinationExisted, album.created, savedFile);
}

void RecoveredMergeFollower::albumsMoved(const QList<JournalAlbum>& albums)
{
    // The lists may not be read yet; then fixup gives null and the lists and bookshelves are left
    // as they are.
    AlbumPathFixup* fixup = m_fixup ? m_fixup() : nullptr;
    if (!fixup)
        return;
    QList<AffectedFolder> moved;
    for (const JournalAlbum& a : albums)
        moved.append(AffectedFolder{a.folder, a.ownInfo, a.destination});
    // The journal's ownInfo fills the slot that a live run fills from infoInFolder.
    fixup->MoveBookAndList(AlbumPathFixup::kMoved, moved);
}

void FolderOpFollowUp::afterCopy(const FolderOpRun& run)
{
    const QList<Unmerged> failed = carryInformation(run, 3);
    removeBackups(run, failed);
    tellUnmerged(3, failed, false, keepNamedBackups(run, failed));
    if (m_host.hasTreeNode(run.destination))
        m_host.refreshTreeNode(run.destination);
    // The overwritten album is reopened without checking the result, unlike afterMove.
    if (run.openAlbum >= 0) {
        // The album at the destination that the copy overwrote.
        const FolderOpAlbum& a = run.albums.at(run.openAlbum);
        if (isFolder(a.destination))
            reopen(a.destination);
        else
            m_album.OpenAlbFolder.clear();
    } else if (m_control.AlbOpened()) {
        // Only the first album whose source is the open album is offered; the user decides whether
        // its copy opens.
        for (const FolderOpAlbum& a : run.albums) {
            if (a.folder != m_album.OpenAlbFolder)
                continue;
            if (isFolder(a.destination)) {
                const FolderOpQuestions::Question q =
                    FolderOpQuestions::openCopiedAlbum(a.destination, m_documentsName);
                if (msgBox(q.text, MsgButtons::OKCancel, q.title, MsgIcon::None, 2) == MsgResult::OK)
                    reopen(a.destination);
            }
            break;
        }
    }
    // Done last, after any reopen, with mode 3 for a copy.
    if (!run.albums.isEmpty())
        m_host.MoveBookAndList(3, affected(run));
}

} // namespace zv
