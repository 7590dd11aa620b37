// The recovery of a pending operation: what may be done now, by whom, and what the start and
// an album's opening remove besides.

#include "app/foundation/journal/operationjournal.h"

#include "app/foundation/journal/journalconfinement.h"
#include "app/foundation/journal/journalfolders.h"
#include "app/foundation/journal/journalidentity.h"
#include "app/foundation/journal/journalrecovery.h"
#include "app/foundation/journal/journalwrites.h"
#include "control/base/albuminfofiles.h"
#include "control/base/infofileoptions.h"
#include "platform/drives/filesystemname.h"
#include "platform/fs/entryhelpers.h"
#include "platform/fs/safewrite.h"
#include "platform/prompt/prompt.h"
#include "platform/text/crlf.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <utility>

namespace zv {

using namespace journal;

namespace {

// Why the latest recovery or settle kept an operation pending (UI thread).
PendingHold g_hold;

} // namespace

void journal::setPendingHold(const PendingHold& hold)
{
    g_hold = hold;
}

namespace {

// What a finished recovery leaves of the temporaries of its albums' own writes (their
// information) goes as an album's opening removes it: only in a folder that holds album
// information. Other folders keep what they hold; the steps' own temporaries went by name.
int removeOwnAlbumLeftovers(const OperationJournal& j)
{
    int n = 0;
    const auto album = [&](const QString& folder, const QString& info) {
        if (!folder.isEmpty() && isFolder(folder) && orvi::HoldsAlbumInformation(info.isEmpty() ? folder : info))
            n += removeAlbumLeftovers(folder, info.isEmpty() ? folder : info);
    };
    if (j.movesFolderTree()) {
        for (const JournalAlbum& a : j.albums)
            album(a.destination, QString());
        return n;
    }
    album(j.sourceFolder, j.sourceInfoFolder);
    album(j.targetFolder, j.targetInfoFolder);
    return n;
}

// A journal that needs no work: a picture move or copy stopped before its target folder was
// made, which changed nothing.
bool journalChangedNothing(const OperationJournal& j)
{
    const bool picturesOnly =
        j.kind == OperationJournal::Kind::PictureMove || j.kind == OperationJournal::Kind::PictureCopy;
    return picturesOnly && j.phase == 0 && isFolder(j.sourceFolder) && !isFolder(j.targetFolder) &&
           isFolder(QFileInfo(j.targetFolder).path()) && !driveAway(j.targetParent, parentOf(j.targetFolder));
}

// Why a journal is refused before anything is done: it reaches outside its operation's
// albums, or a folder it names was removed for good.
QString refusalReason(const OperationJournal& j, const QString& confinement)
{
    if (confinement.startsWith(kBackupRefused))
        return confinement.mid(kBackupRefused.size()) + QStringLiteral(" : ") +
               QStringLiteral("大きさが操作の記録と異なり、操作が置き換えたファイルとは確かめられないため、") +
               QStringLiteral("何も変更していません。");
    // A folder of the operation on which a drive is mounted now (mounted since the journal was
    // written, or named by a crafted one): the files there are another file system's.
    if (confinement == QLatin1String("mount point"))
        for (const QString& folder : {j.sourceFolder, j.targetFolder})
            if (unsafeOperationFolder(folder, QString()) == QLatin1String("mount point"))
                return folder + QStringLiteral(" : ") +
                       QStringLiteral("このフォルダには別のドライブ (ファイルシステム) がマウントされているため、") +
                       QStringLiteral("何も変更していません。");
    if (!confinement.isEmpty())
        return QStringLiteral("操作の記録が、その操作のアルバムの外のファイルまたはフォルダを指しているため、"
                              "何も変更していません。");
    if (!j.identified)
        return QStringLiteral("操作の記録に、操作するファイルを確かめる情報がない (以前の版の記録) ため、"
                              "何も変更していません。");
    QStringList gone;
    const auto [source, target] = reachesOf(j);
    if (source == Reach::Gone)
        gone.append(j.sourceFolder);
    if (target == Reach::Gone)
        gone.append(targetsPlace(j));
    return gone.isEmpty() ? QString() : foldersGoneReason(gone);
}

// Why a journal whose files are no longer the ones it recorded is refused.
QString mismatchReason(const Mismatch& m)
{
    if (m.why == Mismatch::Why::AnotherUsersFile)
        return m.path + QStringLiteral(" : ") +
               QStringLiteral("ほかのユーザーのファイルのため、何も変更していません。");
    // A card's file system numbers its files anew at each mount: nothing says the file changed,
    // only that it is not the size or time recorded, so it cannot be taken for the one recorded.
    if (m.why == Mismatch::Why::Unproved)
        return m.path + QStringLiteral(" : ") +
               QStringLiteral("このファイルは大きさまたは更新日時が操作の記録と違うため、") +
               QStringLiteral("記録したファイルと同じものか確かめられませんでした。") +
               QStringLiteral("このドライブ (exFAT や FAT のカードなど) はつなぎ直すたびに") +
               QStringLiteral("ファイルの番号が変わるため、名前、大きさと日時で確かめています。") +
               QStringLiteral("何も変更していません。") + kCrLf + QStringLiteral("  タイトルは写真とともにあります。") +
               QStringLiteral("残りの写真は、中身を確かめてから、もう一度同じ操作をしてください。");
    // A card whose kind and name cannot be read: nothing says the file changed either.
    if (m.why == Mismatch::Why::UnknownCard)
        return m.path + QStringLiteral(" : ") +
               QStringLiteral("このファイルのドライブ (カード) の種類や名前を読めないため、") +
               QStringLiteral("記録したファイルと同じものか確かめられませんでした。") +
               QStringLiteral("何も変更していません。") + kCrLf + QStringLiteral("  タイトルは写真とともにあります。") +
               QStringLiteral("残りの写真は、中身を確かめてから、もう一度同じ操作をしてください。");
    return m.path + QStringLiteral(" : ") +
           QStringLiteral("操作の開始後に変更されたか、操作の記録が指すものとは別のファイルまたはフォルダのため、") +
           QStringLiteral("何も変更していません。");
}

// Why a journal of an older version is refused once a drive it names was mounted again.
QString remountedReason(const QString& folder)
{
    return folder + QStringLiteral(" : ") +
           QStringLiteral("ドライブが接続し直されたため、以前の版の操作の記録ではファイルを確かめられません。") +
           QStringLiteral("何も変更していません。");
}

// What failed on the way, in the user's words; a step that named nothing says what it was.
QString recoveryFailure()
{
    const QString failed = stepFailure();
    return failed.isEmpty() ? QStringLiteral("一部のファイルを移動できませんでした。") : failed;
}

bool recoverOperation(const OperationJournal& j, const RecoveryContext& ctx, RecoveryReport& report)
{
    switch (j.kind) {
    case OperationJournal::Kind::PictureMove:
    case OperationJournal::Kind::PictureCopy:
        return recoverPictureTransfer(j, ctx, report);
    case OperationJournal::Kind::AlbumMove:
        return recoverAlbumMove(j, report);
    case OperationJournal::Kind::TrashDelete:
        return recoverTrashDelete(j, ctx, report);
    case OperationJournal::Kind::AlbumCopy:
        return recoverAlbumCopy(j, report);
    case OperationJournal::Kind::FolderMerge:
    case OperationJournal::Kind::FolderMove:
        return recoverFolderMerge(ctx.dataFolder, j, report);
    case OperationJournal::Kind::FolderCopy:
        break; // before the confinement, in recoverPending
    }
    return false;
}

// The main window's, while it runs.
FolderMergeFollower* g_follower = nullptr;

// The journal waits for its drive under a name of its own: the albums it does not change open
// and the other operations run meanwhile.
void waitForDrive(const QString& dataFolder, const OperationJournal& j)
{
    g_hold = {PendingHold::Cause::DriveAway, awayDrivesText(j), QString()};
    QString waiting;
    // Where it cannot go aside it waits as the pending journal, which the user may stop too.
    g_hold.journal = parkPendingJournal(dataFolder, waiting) ? waiting : journalPath(dataFolder);
}

void holdFor(const QString& dataFolder, const OperationJournal& j, const QString& failure)
{
    if (foldersReach(j) == Reach::Waiting)
        waitForDrive(dataFolder, j);
    else
        g_hold = {PendingHold::Cause::Failure, failure, QString()};
}

// A cause that passes (a full disk, a drive away, a disk read-only for now) stopped the
// recovery: its journal stays for a later try, and the user hears why.
bool passingCause(const OperationJournal& j, int writeFailuresBefore)
{
    return writeFailureCount() != writeFailuresBefore || stepFailureIsTransient() || foldersReach(j) == Reach::Waiting;
}

RecoveryReport recoverPending(const RecoveryContext& ctx, bool lastTry)
{
    RecoveryReport report;
    g_hold = {};
    if (!journalPending(ctx.dataFolder))
        return report;
    report.found = true;
    clearStepFailure();
    // The file systems the journal names are looked up once for the whole recovery.
    const FileSystemNameScope names;
    std::optional<OperationJournal> read = readJournal(ctx.dataFolder);
    // Journals are written whole under a temporary name: one that cannot be read is damaged.
    if (!read) {
        report.finished = setJournalAside(ctx.dataFolder, nullptr, QString());
        return report;
    }
    OperationJournal& j = *read;
    if (j.kind == OperationJournal::Kind::FolderCopy) {
        recoverFolderCopy(ctx, j, lastTry, report);
        if (!report.finished && journalPending(ctx.dataFolder) && onAwayDrive(j, j.madeFolder.path))
            waitForDrive(ctx.dataFolder, j);
        return report;
    }
    if (const QString why = confineJournal(j, ctx); !why.isEmpty()) {
        // A folder on a drive that is away is no album now: the journal waits, changing nothing.
        if (j.identified && foldersReach(j) == Reach::Waiting) {
            waitForDrive(ctx.dataFolder, j);
            return report;
        }
        report.finished = setJournalAside(ctx.dataFolder, &j, refusalReason(j, why));
        return report;
    }
    if (journalChangedNothing(j)) {
        removeJournal(ctx.dataFolder);
        report.finished = true;
        return report;
    }
    // A journal of an older version recorded nothing to tell its files by: it changes nothing.
    if (!j.identified) {
        report.finished = setJournalAside(ctx.dataFolder, &j, refusalReason(j, QString()));
        return report;
    }
    if (const QString remounted = deviceChangedSince(j); !remounted.isEmpty()) {
        report.finished = setJournalAside(ctx.dataFolder, &j, remountedReason(remounted));
        return report;
    }
    switch (foldersReach(j)) {
    case Reach::Waiting:
        waitForDrive(ctx.dataFolder, j);
        return report;
    case Reach::Gone:
        report.finished = setJournalAside(ctx.dataFolder, &j, refusalReason(j, QString()));
        return report;
    case Reach::Here:
        break;
    }
    if (const Mismatch changed = identityMismatch(j); !changed.path.isEmpty()) {
        report.finished = setJournalAside(ctx.dataFolder, &j, mismatchReason(changed));
        return report;
    }
    const int failuresBefore = writeFailureCount();
    const auto failed = [&] {
        const bool passing = passingCause(j, failuresBefore);
        holdFor(ctx.dataFolder, j, recoveryFailure());
        if (g_hold.cause == PendingHold::Cause::DriveAway)
            return; // waits, saying nothing: the box of what it stops names the drive
        if (passing)
            tellJournalKept(ctx.dataFolder, j, recoveryFailure());
        else if (lastTry) // the start is the last try: a journal kept for ever would stop every later operation
            report.finished = setJournalAside(ctx.dataFolder, &j, recoveryFailure());
    };
    if (j.movesFolderTree()) {
        // The information follows with the control; without it the journal stays.
        if (!recoverFolderMerge(ctx.dataFolder, j, report)) {
            failed();
            return report;
        }
        report.leftoversRemoved += removeOwnAlbumLeftovers(j);
        report.mergedAlbums = j.albums;
        if (g_follower)
            report.finished = finishFolderMerge(ctx.dataFolder, j, *g_follower);
        if (!report.finished && journalPending(ctx.dataFolder))
            g_hold = {PendingHold::Cause::Failure, stepFailure(), QString()};
        return report;
    }
    const bool ok = recoverOperation(j, ctx, report);
    report.leftoversRemoved += removeOwnAlbumLeftovers(j);
    if (ok) {
        removeJournal(ctx.dataFolder);
        report.finished = true;
    } else {
        failed();
    }
    return report;
}

// A waiting journal tried again: brought back and recovered (waiting again while its drive is
// still away). Not while another operation's journal is pending.
RecoveryReport retryWaiting(const RecoveryContext& ctx, const QString& waiting, bool lastTry)
{
    if (journalPending(ctx.dataFolder) || !unparkJournal(ctx.dataFolder, waiting)) {
        RecoveryReport report;
        report.found = true;
        return report;
    }
    return recoverPending(ctx, lastTry);
}

RecoveryContext runningContext(const QString& dataFolder)
{
    return {dataFolder, TrashFolders::inDataFolder(dataFolder), {}, {}};
}

// A recovery while the program runs: the lists follow a merge it completed at once.
RecoveryReport followed(const RecoveryReport& report)
{
    if (g_follower && !report.mergedAlbums.isEmpty())
        g_follower->albumsMoved(report.mergedAlbums);
    return report;
}

RecoveryReport recoverWhileRunning(const QString& dataFolder)
{
    return followed(recoverPending(runningContext(dataFolder), false));
}

// The hold of a waiting journal that is still waiting (its box names its drive).
PendingHold holdOfWaiting(const QString& waiting, const OperationJournal& j)
{
    return {PendingHold::Cause::DriveAway, awayDrivesText(j), waiting};
}

} // namespace

RecoveryReport recoverPendingOperation(const RecoveryContext& ctx)
{
    return recoverPending(ctx, false);
}

FolderMergeFollower* setFolderMergeFollower(FolderMergeFollower* follower)
{
    return std::exchange(g_follower, follower);
}

// The leftovers of a folder and of the folders below it (not through symbolic links).
int removeLeftoversBelow(const QString& folder, int depth)
{
    int n = removeLeftovers(folder);
    if (depth <= 0)
        return n;
    const QStringList subs =
        QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QString& sub : subs)
        n += removeLeftoversBelow(childPath(folder, sub), depth - 1);
    return n;
}

RecoveryReport recoverAtStart(const RecoveryContext& ctx)
{
    repairWaitingLogs(ctx.dataFolder);
    RecoveryReport report = recoverPending(ctx, true);
    PendingHold hold = g_hold;
    bool allFinished = !report.found || report.finished;
    // Each operation that waits for its drive is tried again, the oldest first.
    for (const QString& waiting : waitingJournals(ctx.dataFolder)) {
        if (journalPending(ctx.dataFolder))
            break;
        const RecoveryReport again = retryWaiting(ctx, waiting, true);
        report.found = true;
        allFinished = allFinished && again.finished;
        report.completed = report.completed || again.completed;
        if (g_hold.cause != PendingHold::Cause::None)
            hold = g_hold;
        report.leftoversRemoved += again.leftoversRemoved;
        report.mergedAlbums += again.mergedAlbums;
        if (report.movedAlbumTo.isEmpty()) {
            report.movedAlbumFrom = again.movedAlbumFrom;
            report.movedAlbumTo = again.movedAlbumTo;
            report.movedAlbumOwnInfo = again.movedAlbumOwnInfo;
        }
    }
    g_hold = hold;
    report.finished = report.found && allFinished;
    carryTitlesLater(ctx.dataFolder, QString());
    // A write log without its journal belongs to an operation that finished.
    if (!journalPending(ctx.dataFolder))
        removeWriteLog(ctx.dataFolder);
    // The data folder holds the trash, the shelves, the lists with their thumbnails and the
    // stock: every file the program writes there passes through a temporary.
    QStringList folders{ctx.dataFolder};
    if (!ctx.stockRootFolder.isEmpty() && !ctx.stockRootFolder.startsWith(ctx.dataFolder + QLatin1Char('/')))
        folders.append(ctx.stockRootFolder);
    for (const QString& folder : folders)
        if (isFolder(folder))
            report.leftoversRemoved += removeLeftoversBelow(folder, 4);
    return report;
}

bool settlePendingOperation(const QString& dataFolder)
{
    if (journalPending(dataFolder))
        recoverWhileRunning(dataFolder);
    // Those that wait for their drives are completed once it is back; one that still waits
    // leaves the place to the next operation.
    for (const QString& waiting : waitingJournals(dataFolder)) {
        if (journalPending(dataFolder))
            break;
        const FileSystemNameScope names;
        followed(retryWaiting(runningContext(dataFolder), waiting, false));
    }
    return !journalPending(dataFolder);
}

bool settleOperationOnFolder(const QString& dataFolder, const QString& folder, FolderReach reach)
{
    if (dataFolder.isEmpty() || folder.isEmpty())
        return true;
    if (journalPending(dataFolder)) {
        // A journal that cannot be read may name any folder.
        const std::optional<OperationJournal> j = readJournal(dataFolder);
        if ((!j || journalChangesFolder(*j, folder, reach)) && !recoverWhileRunning(dataFolder).finished &&
            journalPending(dataFolder))
            return false;
    }
    for (const QString& waiting : waitingJournals(dataFolder)) {
        const std::optional<OperationJournal> j = readJournalFile(waiting);
        if (j && !journalChangesFolder(*j, folder, reach))
            continue;
        if (journalPending(dataFolder)) {
            // Another operation's journal holds the place: this one cannot be tried now.
            g_hold = j ? holdOfWaiting(waiting, *j) : PendingHold{PendingHold::Cause::DriveAway, waiting, waiting};
            return false;
        }
        const FileSystemNameScope names;
        g_hold = {};
        followed(retryWaiting(runningContext(dataFolder), waiting, false));
        // Waiting again (under a name of its own, which the hold names), or kept pending for a
        // cause that passes: the folder is its.
        if (journalPending(dataFolder) || (g_hold.cause == PendingHold::Cause::DriveAway && pathExists(g_hold.journal)))
            return false;
    }
    carryTitlesLater(dataFolder, folder);
    return true;
}

bool settleBeforeOperation(const QString& dataFolder, const QStringList& folders)
{
    if (!settlePendingOperation(dataFolder))
        return false;
    for (const QString& folder : folders)
        if (!settleOperationOnFolder(dataFolder, folder))
            return false;
    return true;
}

void prepareFolderForOpen(const QString& dataFolder, const QString& albumFolder)
{
    if (albumFolder.isEmpty() || !settleOperationOnFolder(dataFolder, albumFolder))
        return;
    removeAlbumLeftovers(albumFolder, albumFolder);
}

PendingHold pendingOperationHold(const QString& dataFolder)
{
    if (g_hold.cause == PendingHold::Cause::DriveAway && !g_hold.journal.isEmpty())
        return pathExists(g_hold.journal) ? g_hold : PendingHold();
    return journalPending(dataFolder) ? g_hold : PendingHold();
}

QString pendingHoldText(const PendingHold& hold)
{
    switch (hold.cause) {
    case PendingHold::Cause::DriveAway:
        return QStringLiteral("前回中断されたファイル操作が、次のドライブの接続を待っています。") + kCrLf +
               QStringLiteral("  ") + hold.reason + kCrLf + kCrLf +
               QStringLiteral("操作の途中のフォルダがあるドライブを接続してから、もう一度お試しください。");
    case PendingHold::Cause::Failure: {
        const QString reason =
            hold.reason.isEmpty() ? QStringLiteral("一部のファイルを移動できませんでした。") : hold.reason;
        const bool full = reason.contains(systemReasonText(ENOSPC));
        return QStringLiteral("理由 :") + kCrLf + QStringLiteral("  ") + reason + kCrLf + kCrLf +
               (full ? QStringLiteral("ディスクの空きを確保してから、もう一度お試しください。")
                     : QStringLiteral("原因を取り除いてから、もう一度お試しください。"));
    }
    case PendingHold::Cause::None:
        break;
    }
    return {};
}

bool refusedForPendingOperation(const QString& dataFolder, const QString& lead, const QString& title)
{
    const PendingHold hold = pendingOperationHold(dataFolder);
    const QString why = pendingHoldText(hold);
    const QString text = why.isEmpty() ? lead : lead + kCrLf + kCrLf + why;
    if (hold.cause != PendingHold::Cause::DriveAway || hold.journal.isEmpty()) {
        msgBox(text, MsgButtons::OK, title, MsgIcon::Exclamation);
        return false;
    }
    const QString question =
        kCrLf + kCrLf + QStringLiteral("ドライブを待つのをやめますか?") + kCrLf +
        QStringLiteral("やめると、中断された操作はファイルを何も変更せずに取りやめ、保存してあった写真の") +
        QStringLiteral("タイトルとコメントを、写真のあるアルバムの情報に書き込みます。");
    if (msgBox(text + question, MsgButtons::YesNo, title, MsgIcon::Exclamation, 2) != MsgResult::Yes)
        return false;
    return stopWaiting(dataFolder, hold.journal);
}

bool settleOrAskToStopWaiting(const QString& dataFolder, const std::function<bool()>& settle, const QString& lead,
                              const QString& title)
{
    // Each stop sets one waiting operation aside; another may wait for the same folders.
    for (int asked = 0; asked < 8; ++asked) {
        if (settle())
            return true;
        if (!refusedForPendingOperation(dataFolder, lead, title))
            return false;
    }
    return settle();
}

bool stopWaiting(const QString& dataFolder, const QString& waiting)
{
    const std::optional<OperationJournal> j = readJournalFile(waiting);
    if (waiting != journalPath(dataFolder) && !unparkJournal(dataFolder, waiting)) {
        msgBox(QStringLiteral("中断された操作を取りやめられませんでした。") + kCrLf + kCrLf +
                   (journalPending(dataFolder) ? QStringLiteral("ほかのファイル操作の記録が残っています。")
                                               : waiting + QStringLiteral(" : ") + systemReasonText(ENOENT)),
               MsgButtons::OK, QStringLiteral("ファイル操作の回復"), MsgIcon::Exclamation);
        return false;
    }
    const FileSystemNameScope names;
    clearStepFailure();
    g_hold = {};
    // A folder copy's temporary folder waits on the drive: its journal goes aside naming it.
    if (setJournalAside(dataFolder, j ? &*j : nullptr,
                        QStringLiteral("ドライブを待つのをやめたため、ファイルは何も変更していません。"),
                        AsideCause::StoppedWaiting))
        return true;
    // Not set aside (what it would promise could not be saved): it waits again, under its number.
    if (j && journalPending(dataFolder)) {
        QString again;
        g_hold = holdOfWaiting(waiting != journalPath(dataFolder) && parkPendingJournal(dataFolder, again)
                                   ? again
                                   : journalPath(dataFolder),
                               *j);
    }
    return false;
}

LateWriteCheck::LateWriteCheck() : m_before(writeFailureCount()) {}

bool LateWriteCheck::failed() const
{
    return writeFailureCount() != m_before;
}

bool LateWriteCheck::tell(const QString& title) const
{
    if (!failed())
        return false;
    msgBox(QStringLiteral("処理は終わりましたが、一覧などの情報の一部を保存できませんでした。") +
               QStringLiteral("\r\n\r\n") + lastFailedWriteReason(),
           MsgButtons::OK, title, MsgIcon::Exclamation);
    return true;
}

int removeAlbumLeftovers(const QString& albumFolder, const QString& infoFolder)
{
    int n = 0;
    QStringList folders;
    for (const QString& f : {albumFolder, infoFolder})
        for (const QString& sub : {QString(), orvi::kSFolderName, orvi::kRFolderName, orvi::kPFolderName}) {
            const QString path = f.isEmpty() ? QString() : sub.isEmpty() ? f : childPath(f, sub);
            if (!path.isEmpty() && !folders.contains(path) && isFolder(path))
                folders.append(path);
        }
    for (const QString& folder : folders)
        n += removeLeftovers(folder);
    return n;
}

} // namespace zv
