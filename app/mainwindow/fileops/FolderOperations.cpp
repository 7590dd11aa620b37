/*
 * Runs one folder delete, move or copy from the main window to its end. MoveCopyDeleteFolder first
 * refuses protected or restricted trees, trees held by an interrupted operation, missing folders
 * and unwritable drives. It then inventories the tree into a FolderOpRun, asks the user, executes
 * through FolderTransferShell and hands the run to FolderOpFollowUp. Moves and copies may save the
 * destination albums' information into a backup folder and give the shell an operation journal
 * before the transfer, and a partial transfer is repaired. m_running turns away a second call
 * during a run, and every later exit passes through normalEnd or abortCleanUp.
 */
#include "app/mainwindow/fileops/FolderOperations.h"

#include "app/foundation/folderlisting.h"
#include "app/foundation/journal/operationjournal.h"
#include "app/foundation/pathhelpers.h"
#include "app/mainwindow/fileops/FolderMoveRepair.h"
#include "app/mainwindow/fileops/FolderOpFollowUp.h"
#include "app/mainwindow/fileops/FolderOpHost.h"
#include "app/mainwindow/fileops/FolderTransferShell.h"
#include "app/mainwindow/fileops/folderopquestions.h"
#include "app/mainwindow/navigation/FolderFacts.h"
#include "app/mainwindow/navigation/ProtectedFolders.h"
#include "app/mainwindow/state/PendingPasteState.h"
#include "app/mainwindow/state/openalbumstate.h"
#include "control/IORVI.h"
#include "control/base/pathhelpers.h"
#include "control/stock/folderlists.h"
#include "platform/fs/dirlookup.h"
#include "platform/fs/entryhelpers.h"
#include "platform/fs/fileops.h"
#include "platform/fs/pathjoin.h"
#include "platform/fs/safewrite.h"
#include "platform/prompt/prompt.h"
#include "platform/threads/windowwork.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace zv {

namespace {

QString withoutTrailingSlash(QString path)
{
    // A lone "/" is kept because size > 1 ends the loop, so "/" stays "/" while "a//" becomes "a".
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

} // namespace

FolderOperations::FolderOperations(const Context& context, QObject* parent)
    : QObject(parent), m_ctx(context), m_shell(context.shell)
{
    setObjectName(QStringLiteral("FolderOperations"));
    // Without a shell in the context one is made here, and m_ownShell makes the destructor delete
    // only that one.
    if (!m_shell) {
        m_shell = new FolderTransferShell;
        m_ownShell = true;
    }
}

FolderOperations::~FolderOperations()
{
    if (m_ownShell)
        delete m_shell;
}

QString FolderOperations::documentsName() const
{
    return QFileInfo(m_ctx.myDocumentsPath).fileName();
}

bool FolderOperations::isOpenAlbum(const QString& folder) const
{
    // An empty OpenAlbFolder never matches, so no folder counts as the open album while that path
    // is unknown.
    return m_ctx.control.AlbOpened() && !m_ctx.album.OpenAlbFolder.isEmpty() && folder == m_ctx.album.OpenAlbFolder;
}

bool FolderOperations::refuse(const MaybeRefusal& refusal)
{
    // False means carry on; true means the box was shown and the caller must stop. The pointer
    // returns to normal first only when the refusal asks for it.
    if (!refusal)
        return false;
    if (refusal->pointerToDefault)
        m_ctx.host.setBusy(false);
    msgBox(refusal->text, MsgButtons::OK, refusal->title);
    return true;
}

bool FolderOperations::ask(const QString& title, const QString& text)
{
    // An empty question text means nothing to ask and counts as consent.
    if (text.isEmpty())
        return true;
    return msgBox(text, MsgButtons::OKCancel, title, MsgIcon::Information, 2) == MsgResult::OK;
}

void FolderOperations::MoveCopyDeleteFolder(int mode, const QString& source, const QString& destination)
{
    // A call during a run, a mode outside kDelete..kCopy or an empty source returns at once
    // without touching m_running.
    if (m_running || mode < kDelete || mode > kCopy || source.isEmpty())
        return;
    m_running = true;
    FolderOpRun run;
    run.mode = mode;
    run.source = withoutTrailingSlash(source);
    run.destination = mode == kDelete ? QString() : destination;
    // finish is the only exit once m_running is set: it ends normally or cleans up, then clears
    // m_running. nullptr skips the run-specific cleanup for refusals made before anything changed.
    auto finish = [this](bool normal, const FolderOpRun* r) {
        if (normal)
            normalEnd();
        else
            abortCleanUp(r);
        m_running = false;
    };

    const auto isProtected = [this](const QString& p) { return m_ctx.protectedFolders.isProtected(p); };
    if (refuse(FolderOpChecks::protectedFolders(mode, run.source, run.destination, isProtected)) ||
        refuse(FolderOpChecks::restrictedUser(mode, m_ctx.limitedRightsUser, m_ctx.myDocumentsPath, run.source,
                                              run.destination)))
        return finish(false, nullptr);
    // A tree that an interrupted operation moves or fills is left alone until it is finished.
    if (!settleOrAskToStopWaiting(
            m_ctx.dataFolder, [&] { return settleOperationOnFolder(m_ctx.dataFolder, run.source, FolderReach::Tree); },
            QStringLiteral("前回中断されたファイル操作を完了できないため、このフォルダは操作できません。") +
                QStringLiteral("\r\n  ") + run.source,
            QStringLiteral("フォルダ移動(削除/コピー/移動)")))
        return finish(false, nullptr);
    // The destination is tested without its trailing slash, while run.destination keeps the form
    // it was passed in.
    if (!isFolder(run.source) || (mode != kDelete && !isFolder(withoutTrailingSlash(run.destination)))) {
        msgBox(QStringLiteral("フォルダが見つかりません。"), MsgButtons::OK,
               QStringLiteral("フォルダ移動(削除/コピー/移動)"));
        return finish(false, nullptr);
    }
    // The open album's information is written out before the tree is examined, so the files read
    // below are current.
    if (m_ctx.control.AlbOpened())
        m_ctx.control.ReSaveAlbumInfo();
    // A copy never writes to its source and a delete has no destination, so those sides count as
    // writable; the disk-full probe runs only for a side that is not.
    const bool sourceWritable = mode == kCopy || orvi::IsFolderWritable(run.source);
    const bool sourceFull = !sourceWritable && FolderOpChecks::probeFoundDiskFull();
    const bool destinationWritable = mode == kDelete || orvi::IsFolderWritable(withoutTrailingSlash(run.destination));
    const bool destinationFull = !destinationWritable && FolderOpChecks::probeFoundDiskFull();
    if (refuse(FolderOpChecks::writableDrives(mode, sourceWritable, destinationWritable, sourceFull, destinationFull)))
        return finish(false, nullptr);
    m_ctx.host.setBusy(true);
    // A delete notes whether the tree shows the source node, for its follow-up; a move or copy
    // works out the path the source takes under the destination, which collectAlbums needs.
    if (mode == kDelete)
        run.sourceNodeExisted = m_ctx.host.hasTreeNode(run.source);
    else
        run.newFolder = FolderOpChecks::newFolderPath(run.source, run.destination);

    // From here on the run is passed to finish, so abortCleanUp can delete the backups and reopen
    // a closed album.
    if (!inventory(run))
        return finish(false, &run);
    const bool asked = mode == kDelete ? askBeforeDelete(run) : askBeforeMoveOrCopy(run);
    if (!asked)
        return finish(false, &run);
    const bool executed = mode == kDelete ? executeDelete(run) : executeMoveOrCopy(run);
    if (!executed)
        return finish(false, &run);

    FolderOpFollowUp follow(m_ctx.control, m_ctx.album, m_ctx.facts, m_ctx.host, documentsName());
    bool reopened = true;
    if (mode == kDelete)
        reopened = follow.afterDelete(run);
    else if (mode == kMove)
        reopened = follow.afterMove(run);
    else
        follow.afterCopy(run);
    // The follow-up removed the saved information it merged and kept what it still needs.
    run.backupFolder.clear();
    // The album the follow-up tried to reopen did not open; openAlbum is cleared so abortCleanUp
    // does not try again.
    if (!reopened) {
        showRunError();
        run.openAlbum = -1;
        return finish(false, &run);
    }
    finish(true, &run);
}

bool FolderOperations::inventory(FolderOpRun& run)
{
    // destinationFolders is built in the order of run.folders, so index i names the same place in
    // both lists, which repair relies on.
    orvi::ListAllFolders(run.source, run.folders);
    if (run.mode != kDelete) {
        // A destination inside the source is refused before anything at the destination is looked
        // at.
        if (refuse(FolderOpChecks::targetInsideSource(run.source, run.newFolder)))
            return false;
        for (const QString& folder : std::as_const(run.folders)) {
            const QString target = run.destinationOf(folder);
            run.destinationFolders.append(target);
            if (isFolder(target))
                run.existedAtDestination.append(target);
            QList<DirEntry> files;
            // Hidden and system entries are listed too; directories are skipped unless they are
            // symbolic links, whose names are then checked like files.
            dirList(childPath(folder, QStringLiteral("*")), Attr::Hidden | Attr::System, files);
            for (const DirEntry& f : files) {
                if ((f.attributes & Attr::Directory) && !f.isSymlink)
                    continue;
                // One unmovable file name anywhere in the tree stops the whole move or copy.
                if (!FolderMoveRepair::IsMovableFileName(f.name, m_ctx.excludeFileNames)) {
                    refuse(FolderOpChecks::excludedFiles(m_ctx.excludeFileNames));
                    return false;
                }
            }
        }
    }
    run.collectAlbums(m_ctx.facts, m_ctx.moveWorkFolder);
    return true;
}

bool FolderOperations::askBeforeDelete(FolderOpRun& run)
{
    orvi::IORVI& c = m_ctx.control;
    // An open album that NonStockOpen reports and that lies in the tree makes the delete refuse
    // outright.
    if (c.AlbOpened() && c.NonStockOpen()) {
        for (const FolderOpAlbum& a : std::as_const(run.albums))
            if (isOpenAlbum(a.folder))
                return !refuse(FolderOpQuestions::nonStockDelete());
    }
    // The album's own pictures are known from its information, wherever it is kept.
    const QString stock = c.SearchStockFolder(run.source);
    const auto names = FolderOpQuestions::albumPictureNames(c, m_ctx.album.OpenAlbFolder, run.source, stock);
    // The question names the files in the source that are not among the album's known pictures;
    // with none the text is empty and nothing is asked.
    const FolderOpQuestions::Question q =
        FolderOpQuestions::deleteExtras(FolderOpQuestions::ListFolderExtras(run.source, names));
    if (!q.text.isEmpty()) {
        // The pointer is normal while the box waits and busy again only after consent.
        m_ctx.host.setBusy(false);
        if (!ask(q.title, q.text))
            return false;
        m_ctx.host.setBusy(true);
    }
    return true;
}

bool FolderOperations::askBeforeMoveOrCopy(FolderOpRun& run)
{
    // overwrite means the new folder already exists, so the transfer joins the source into it.
    run.overwrite = isFolder(run.newFolder);
    // A tree without albums or picture folders needs no lock, loss or backup handling.
    if (run.albums.isEmpty())
        return true;
    orvi::IORVI& c = m_ctx.control;
    if (run.overwrite) {
        QStringList locked;
        for (const FolderOpAlbum& a : std::as_const(run.albums)) {
            // The open album's lock is its read-only state; every other destination album is asked
            // of the host.
            const bool isLocked =
                isOpenAlbum(a.destination) ? c.ReadOnlyAlb() : m_ctx.host.IsEditLockedAlbum(a.destination);
            if (isLocked)
                locked.append(a.destination);
        }
        const FolderOpQuestions::Question q = FolderOpQuestions::editLock(run.mode, locked, documentsName());
        if (!ask(q.title, q.text))
            return false;
    }
    // Moving the open album while NonStockOpen holds is refused outright.
    if (run.mode == kMove && c.AlbOpened() && c.NonStockOpen()) {
        for (const FolderOpAlbum& a : std::as_const(run.albums))
            if (isOpenAlbum(a.folder))
                return !refuse(FolderOpQuestions::nonStockMove());
    }
    QStringList destinations;
    for (const FolderOpAlbum& a : std::as_const(run.albums))
        destinations.append(a.destination);
    // Destinations that cannot be identified are named in the information-loss question.
    const FolderOpQuestions::Question loss =
        FolderOpQuestions::informationLoss(run.mode, FolderOpQuestions::unidentifiableFolders(destinations));
    if (!ask(loss.title, loss.text))
        return false;
    // Backups are made only after every question is answered, so a cancel leaves none behind.
    return makeBackups(run);
}

bool FolderOperations::makeBackups(FolderOpRun& run)
{
    // Only albums whose destination holds album information were given a backupFile by
    // collectAlbums.
    const bool any = std::any_of(run.albums.begin(), run.albums.end(),
                                 [](const FolderOpAlbum& a) { return !a.backupFile.isEmpty(); });
    if (!any)
        return true;
    FsResult made;
    QString folder;
    // The work folder is made when missing, and each run then gets its own fresh "backup-" folder
    // inside it.
    if (!isFolder(m_ctx.moveWorkFolder))
        made = makeFolder(m_ctx.moveWorkFolder);
    if (made.ok())
        made = makeFreshFolder(m_ctx.moveWorkFolder, QStringLiteral("backup-"), folder);
    QString why = made.ok() ? QString() : failureNaming(m_ctx.moveWorkFolder, made, QStringLiteral("\r\n"));
    for (FolderOpAlbum& a : run.albums) {
        // After the first failure the remaining albums are skipped, so why holds that one failure.
        if (a.backupFile.isEmpty() || !why.isEmpty())
            continue;
        // The planned name keeps its index prefix but now lies in the run's fresh folder.
        a.backupFile = childPath(folder, QFileInfo(a.backupFile).fileName());
        if (const FsResult copied = copyFile(a.destinationInfoFile, a.backupFile); !copied.ok())
            why = failureNaming(a.destinationInfoFile, copied, QStringLiteral("\r\n"));
    }
    if (why.isEmpty()) {
        // backupFolder is set only when every copy succeeded; the caller clears it after the
        // follow-up, and otherwise abortCleanUp deletes it.
        run.backupFolder = folder;
        return true;
    }
    // The folder and every copy in it are this run's own.
    if (!folder.isEmpty())
        deleteTree(folder);
    m_ctx.host.setBusy(false);
    msgBox((run.mode == kMove
                ? QStringLiteral("移動先のアルバムの情報を保存できないため、フォルダを移動できません。")
                : QStringLiteral("コピー先のアルバムの情報を保存できないため、フォルダをコピーできません。")) +
               QStringLiteral("\r\n\r\n") + why,
           MsgButtons::OK, run.mode == kMove ? QStringLiteral("フォルダ移動") : QStringLiteral("フォルダコピー"),
           MsgIcon::Exclamation);
    return false;
}

bool FolderOperations::executeDelete(FolderOpRun& run)
{
    orvi::IORVI& c = m_ctx.control;
    QStringList locked;
    for (const FolderOpAlbum& a : std::as_const(run.albums)) {
        // For a delete the lock is tested on the albums themselves, not on a destination.
        const bool isLocked = isOpenAlbum(a.folder) ? c.ReadOnlyAlb() : m_ctx.host.IsEditLockedAlbum(a.folder);
        if (isLocked)
            locked.append(a.folder);
    }
    const FolderOpQuestions::Question q = FolderOpQuestions::editLock(kDelete, locked, documentsName());
    // Declining here stops the delete before anything has changed.
    if (!q.text.isEmpty()) {
        m_ctx.host.setBusy(false);
        if (!ask(q.title, q.text))
            return false;
        m_ctx.host.setBusy(true);
    }
    if (c.AlbOpened()) {
        // Only the first album in the tree that is open gets closed, and its index stays in
        // run.openAlbum for the follow-up.
        for (qsizetype i = 0; i < run.albums.size(); ++i) {
            if (!isOpenAlbum(run.albums.at(i).folder))
                continue;
            run.openAlbum = int(i);
            c.AlbumClose(QString(), QString(), true);
            break;
        }
    }
    // Stock-kept information of an album on a fixed disk comes home, so that it goes to
    // the trash with its album.
    for (FolderOpAlbum& a : run.albums) {
        c.MoveAlbInfo(kDelete, a.folder);
        int16_t row = -1;
        // The stock row is read after the information came home and is kept, because the folder
        // may be gone when DeleteBmodeAlbInfoThumbF needs it.
        c.SearchStockFolder(a.folder, row);
        a.stockRow = row;
    }
    // A failed or partial delete still returns true after its message: the steps below and the
    // follow-up work from what is left.
    const FolderTransferShell::Result r = m_shell->deleteFolder(run.source);
    if (!r.text.isEmpty())
        msgBox(QStringLiteral("フォルダを削除できませんでした。") + QStringLiteral("\r\n") + r.text, MsgButtons::OK,
               QStringLiteral("フォルダ削除"));
    // Every later step looks at what exists.
    for (const FolderOpAlbum& a : std::as_const(run.albums))
        if (!isFolder(a.folder))
            c.DeleteBmodeAlbInfoThumbF(a.folder, a.stockRow);
    return true;
}

bool FolderOperations::spaceChecks(const FolderOpRun& run)
{
    const QString base = withoutTrailingSlash(run.destination);
    // A destination drive that is not ready is refused before any size is measured.
    if (refuse(FolderOpChecks::destinationReady(run.mode, IsDriveReady(base))))
        return false;
    const bool sameDrive = sameFileSystem(run.source, base);
    // A move within one file system needs no size or space check; a copy or a move to another
    // drive measures the tree up to kSizeLimit, with limit telling whether the count stopped
    // there.
    if (run.mode == kMove && sameDrive)
        return true;
    bool limit = false;
    const double size = orvi::GetFolderTreeSizeLimited(run.source, 0, FolderOpChecks::kSizeLimit, limit);
    if (refuse(FolderOpChecks::treeSize(run.mode, sameDrive, size, limit)))
        return false;
    // The free space is the destination's, compared with the measured tree size.
    return !refuse(FolderOpChecks::freeSpace(run.mode, sameDrive, size, double(GetAvailableSpace(base))));
}

bool FolderOperations::handOverOpenAlbum(FolderOpRun& run)
{
    orvi::IORVI& c = m_ctx.control;
    // With no album open there is nothing to hand over.
    if (!c.AlbOpened())
        return true;
    for (qsizetype i = 0; i < run.albums.size(); ++i) {
        const FolderOpAlbum& a = run.albums.at(i);
        const bool atSource = isOpenAlbum(a.folder);
        // An album is matched at its source first; only when it is not open there is its
        // destination compared with the open album.
        const bool atDestination = !atSource && isOpenAlbum(a.destination);
        if (!atSource && !atDestination)
            continue;
        // A copy from the open album closes nothing: a Temporary or Writable album that was edited
        // is saved again so the copy carries the edits.
        if (atSource && run.mode == kCopy) {
            // The copy carries the album's present information; the album stays open.
            const QString mode = c.AlbOpenMode();
            if ((mode.compare(QLatin1String("Temporary"), Qt::CaseInsensitive) == 0 ||
                 mode.compare(QLatin1String("Writable"), Qt::CaseInsensitive) == 0) &&
                c.Edited())
                c.ReSaveAlbumInfo();
            return true;
        }
        // Copies from the open album returned above, so atSource here means a move of it;
        // otherwise the transfer lands on the open album.
        const FolderOpQuestions::ClosePrompt p = atSource            ? FolderOpQuestions::moveOpenAlbum()
                                                 : run.mode == kMove ? FolderOpQuestions::moveOverOpenAlbum()
                                                                     : FolderOpQuestions::copyOverOpenAlbum();
        // Declining the close prompt cancels the transfer, and openAlbum stays -1.
        if (!c.AlbumClose(p.message, p.title))
            return false;
        // Only the first matching album is handed over, and the search stops there.
        run.openAlbum = int(i);
        run.openAlbumAtDestination = atDestination;
        return true;
    }
    return true;
}

bool FolderOperations::rightsChecks(FolderOpRun& run)
{
    using F = FolderOpChecks::RightsFailure;
    // For a move that closed the open album, rights are tested where it stood: the source tree, or
    // its destination when it sat there.
    if (run.openAlbum >= 0 && run.mode == kMove) {
        const FolderOpAlbum& a = run.albums.at(run.openAlbum);
        const bool atSource = !run.openAlbumAtDestination;
        const QString tested = atSource ? run.source : a.destination;
        if (CanChangeFolderAttributes(tested))
            return true;
        refuse(FolderOpChecks::attributeRights(atSource ? F::MoveSource : F::MoveDestination));
        // The album closed for the move is opened again where it still is.
        FolderOpFollowUp(m_ctx.control, m_ctx.album, m_ctx.facts, m_ctx.host, documentsName()).reopen(tested);
        // Cleared so abortCleanUp does not reopen the album a second time.
        run.openAlbum = -1;
        return false;
    }
    // A move that closed nothing still needs rights on the source.
    if (run.mode == kMove && isFolder(run.source) && !CanChangeFolderAttributes(run.source))
        return !refuse(FolderOpChecks::attributeRights(F::MoveSource));
    // A move with openAlbum set returned above, and a copy from the open album closes nothing, so
    // this is true only for a copy over the open album, which skips the destination test.
    const bool openAtDestination = run.openAlbum >= 0;
    if (!openAtDestination && run.overwrite && !CanChangeFolderAttributes(run.newFolder))
        return !refuse(FolderOpChecks::attributeRights(run.mode == kMove ? F::MoveDestination : F::CopyDestination));
    return true;
}

bool FolderOperations::executeMoveOrCopy(FolderOpRun& run)
{
    if (!spaceChecks(run))
        return false;
    // overwrite is taken again right before the transfer, from what exists at that moment.
    run.overwrite = isFolder(run.newFolder);
    if (!handOverOpenAlbum(run) || !rightsChecks(run))
        return false;
    // A merge, and a move that copies the tree to another file system, go through the journal.
    if (run.mode == kMove && (run.overwrite || moveCrossesFileSystems(run.source, run.newFolder)) && !journalMerge(run))
        return false;
    // A copy into an existing folder gets no journal.
    if (run.mode == kCopy && !run.overwrite && !journalCopy(run))
        return false;
    const FolderTransferShell::Result r = run.mode == kMove
                                              ? m_shell->moveFolder(run.source, run.newFolder, run.overwrite)
                                              : m_shell->copyFolder(run.source, run.newFolder, run.overwrite);
    // The journal is given to the shell for this one transfer only and is reset whatever the
    // outcome.
    m_shell->setMergeJournal(QString(), OperationJournal());
    const QString title = run.mode == kMove ? QStringLiteral("フォルダ移動") : QStringLiteral("フォルダコピー");
    if (r.outcome == FolderTransferShell::Outcome::Waiting) {
        // Its journal completes it once the drive is back; the album closed for it opens then.
        run.openAlbum = -1;
        // With no album open, the remembered folder is cleared so nothing points at the album
        // closed for the transfer.
        if (!m_ctx.control.AlbOpened())
            m_ctx.album.OpenAlbFolder.clear();
        return false;
    }
    if (r.outcome == FolderTransferShell::Outcome::NothingDone) {
        // Stopped or taken back whole: nothing moved.
        if (!r.text.isEmpty())
            msgBox((run.mode == kMove ? QStringLiteral("フォルダを移動できませんでした。")
                                      : QStringLiteral("フォルダをコピーできませんでした。")) +
                       QStringLiteral("\r\n\r\n") + r.text,
                   MsgButtons::OK, title);
        return false;
    }
    // A partial transfer shows its message, then the folders it reached are repaired.
    if (r.outcome == FolderTransferShell::Outcome::Partial) {
        if (!r.text.isEmpty())
            msgBox(r.text, MsgButtons::OK, title);
        repair(run);
    }
    // Only a move leaves a source that may need removing.
    if (run.mode == kMove)
        removeEmptyLeftovers(run);
    return true;
}

// A move onto a same-named folder or to another file system goes through the journal: it
// names the albums with the saved information of the albums they join, so that a kill is
// completed, information and all, at the next start.
bool FolderOperations::journalMerge(FolderOpRun& run)
{
    // Pending operations on the folders involved must settle before a new journal is written.
    if (!settledBefore(run))
        return false;
    OperationJournal journal;
    // Joining an existing folder and moving to a new place on another file system are told apart
    // by the kind.
    journal.kind = run.overwrite ? OperationJournal::Kind::FolderMerge : OperationJournal::Kind::FolderMove;
    journal.sourceFolder = run.source;
    journal.targetFolder = run.newFolder;
    for (const FolderOpAlbum& a : std::as_const(run.albums)) {
        JournalAlbum album{a.folder, a.destination, a.destinationExists, a.created, QString(), QByteArray()};
        album.ownInfo = a.infoInFolder;
        // The backup's name and bytes go into the journal itself, so the joined album's
        // information survives with it; a backup that cannot be opened leaves saved empty.
        if (!a.backupFile.isEmpty()) {
            album.savedName = QFileInfo(a.backupFile).fileName();
            QFile saved(a.backupFile);
            if (saved.open(QIODevice::ReadOnly))
                album.saved = saved.readAll();
        }
        journal.albums.append(album);
    }
    // The albums' own records travel with the journal: where it cannot prove its files (the
    // source's drive away, a card mounted again), every picture keeps its title and comment. A
    // tree of many albums takes its time to read: the window paints meanwhile.
    WindowWork work;
    runBesideWindow(work, [&] { saveAlbumRecords(journal); });
    m_shell->setMergeJournal(m_ctx.dataFolder, journal);
    // The journal's folder is kept in the run for the follow-up.
    run.journalFolder = m_ctx.dataFolder;
    return true;
}

// A copy to a new place is journaled by the temporary folder it fills (the shell records it),
// so that the next start removes a killed copy's folder.
bool FolderOperations::journalCopy(const FolderOpRun& run)
{
    // Without a data folder there is nowhere to journal, and the copy goes ahead without one.
    if (m_ctx.dataFolder.isEmpty())
        return true;
    if (!settledBefore(run))
        return false;
    OperationJournal journal;
    journal.kind = OperationJournal::Kind::FolderCopy;
    m_shell->setMergeJournal(m_ctx.dataFolder, journal);
    return true;
}

// An operation left pending is finished first, and none that waits changes where this one goes
// (a copy's source it never changes).
bool FolderOperations::settledBefore(const FolderOpRun& run)
{
    const bool move = run.mode == kMove;
    // A copy settles pending work on its new folder only; a move also on its source.
    QStringList folders{run.newFolder};
    if (move)
        folders.append(run.source);
    return settleOrAskToStopWaiting(
        m_ctx.dataFolder,
        [&] {
            // Any pending operation that must finish first is settled before each folder's tree is
            // checked.
            if (!settleBeforeOperation(m_ctx.dataFolder, {}))
                return false;
            for (const QString& folder : std::as_const(folders))
                if (!settleOperationOnFolder(m_ctx.dataFolder, folder, FolderReach::Tree))
                    return false;
            return true;
        },
        move ? QStringLiteral("前回中断されたファイル操作を完了できないため、フォルダを移動できません。")
             : QStringLiteral("前回中断されたファイル操作を完了できないため、フォルダをコピーできません。"),
        move ? QStringLiteral("フォルダ移動") : QStringLiteral("フォルダコピー"));
}

void FolderOperations::repair(const FolderOpRun& run)
{
    // Folders that stood at the destination before the transfer are never repaired: the
    // repair would take their own files for parts of the transfer.
    QStringList sources;
    QStringList targets;
    for (qsizetype i = 0; i < run.folders.size(); ++i) {
        // Skipping by index keeps sources and targets aligned place for place.
        if (run.existedAtDestination.contains(run.destinationFolders.at(i)))
            continue;
        sources.append(run.folders.at(i));
        targets.append(run.destinationFolders.at(i));
    }
    FolderMoveRepair repairer([this](const QString& msg, int value, int max, int startStop) {
        m_ctx.host.ProgressDisp(msg, value, max, startStop);
    });
    // A true result from MoveingAlbumRepair is reported as a failed repair.
    if (repairer.MoveingAlbumRepair(run.mode, sources, targets))
        msgBox(QStringLiteral("修復失敗"), MsgButtons::OK,
               run.mode == kMove ? QStringLiteral("移動 MoveingAlbumRepair")
                                 : QStringLiteral("コピー MoveingAlbumRepair"));
    // After repair, a copy into a new folder calls removeFolder on that new folder.
    if (run.mode == kCopy && !run.overwrite)
        removeFolder(run.newFolder);
}

void FolderOperations::removeEmptyLeftovers(const FolderOpRun& run)
{
    // Runs only when both the source and the new folder still exist after the move.
    if (!isFolder(run.source) || !isFolder(run.newFolder))
        return;
    removeFolder(run.source);
    // If removeFolder could not take the source and the move made a new folder, removeFolder is
    // called on the new folder.
    if (isFolder(run.source) && !run.overwrite)
        removeFolder(run.newFolder);
}

void FolderOperations::showRunError()
{
    // The album the operation reopens did not open: the reason is the operation still pending
    // (a full disk, a drive away), else the opening's own box told it.
    const PendingHold hold = pendingOperationHold(m_ctx.dataFolder);
    // A pending hold names its own cause; otherwise a fixed text says the album could not be
    // opened.
    const QString reason = hold.cause != PendingHold::Cause::None
                               ? pendingHoldText(hold)
                               : QStringLiteral("移動またはコピーしたアルバムを開けませんでした。");
    msgBox(QStringLiteral("フォルダ削除/コピー/移動でエラーを起こしました。\r\n\r\n") + reason, MsgButtons::OK,
           QStringLiteral("フォルダ移動(削除/コピー/移動)"));
}

void FolderOperations::normalEnd()
{
    // The normal end also lays out the window again, which abortCleanUp leaves out.
    m_ctx.pending.folderTransferEnded();
    m_ctx.host.setReleaseItemEnabled(false);
    m_ctx.host.ArrangeWindowLayout(false);
    m_ctx.host.setBusy(false);
}

void FolderOperations::abortCleanUp(const FolderOpRun* run)
{
    // The saved information of a transfer that did not happen is the run's own copy.
    if (run && !run->backupFolder.isEmpty())
        deleteTree(run->backupFolder);
    // A move into a new place that stopped with both folders present calls removeFolder on the new
    // folder.
    if (run && run->mode == kMove && !run->overwrite && isFolder(run->source) && isFolder(run->newFolder))
        removeFolder(run->newFolder);
    // An album closed for a transfer that did not happen is opened again.
    if (run && run->openAlbum >= 0 && !m_ctx.control.AlbOpened()) {
        const FolderOpAlbum& a = run->albums.at(run->openAlbum);
        const QString where = run->openAlbumAtDestination ? a.destination : a.folder;
        // If the folder it stood in is gone, the remembered path is cleared instead of opening a
        // missing album.
        if (isFolder(where))
            FolderOpFollowUp(m_ctx.control, m_ctx.album, m_ctx.facts, m_ctx.host, documentsName()).reopen(where);
        else
            m_ctx.album.OpenAlbFolder.clear();
    }
    m_ctx.pending.folderTransferEnded();
    m_ctx.host.setReleaseItemEnabled(false);
    m_ctx.host.setBusy(false);
}

} // namespace zv
