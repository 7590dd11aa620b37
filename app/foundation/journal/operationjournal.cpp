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
#include "platform/drives/mountedfilesystems.h"
#include "platform/fs/entryhelpers.h"
#include "platform/fs/fileops.h"
#include "platform/fs/regularfile.h"
#include "platform/fs/safewrite.h"
#include "platform/prompt/prompt.h"
#include "platform/text/crlf.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace zv {

using namespace journal;

namespace {

// Why the latest recovery or settle kept an operation pending (UI thread).
PendingHold g_hold;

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

// An album move removes its old folder by design, last: once it is gone and everything
// arrived, only the journal's own removal was left to do.
bool albumMoveFinished(const OperationJournal& j)
{
    return j.kind == OperationJournal::Kind::AlbumMove && !pathExists(j.sourceFolder) && isFolder(j.targetFolder) &&
           std::all_of(j.files.cbegin(), j.files.cend(), [](const JournalFile& f) { return pathExists(f.to); });
}

enum class Reach { Here, Waiting, Gone };

// The drive of one of the operation's folders (its source, its target, a folder copy's
// temporary folder) is not there now: not mounted, or mounted elsewhere, or its folder left
// standing empty where it was mounted. The one question "is the drive here" of the recovery.
bool onAwayDrive(const OperationJournal& j, const QString& folder)
{
    if (folder.isEmpty())
        return false;
    if (folder == j.sourceFolder && driveAway(j.sourceRoot, folder))
        return true;
    if (folder == j.targetFolder && (driveAway(j.targetRoot, folder) || driveAway(j.targetParent, parentOf(folder))))
        return true;
    if (j.kind == OperationJournal::Kind::FolderCopy && folder == j.madeFolder.path)
        return folderAway(j.targetParent, parentOf(folder));
    return false;
}

// What the journal recorded of the file system under its source, its target or the folder that
// holds the target (named: it tells whether that file system holds the folder's place now).
const FileIdentity* recordedDrive(const OperationJournal& j, const QString& folder)
{
    if (folder == j.sourceFolder)
        return &j.sourceRoot;
    if (folder == j.targetFolder)
        return j.targetRoot.present() ? &j.targetRoot : &j.targetParent;
    if (folder == parentOf(j.targetFolder))
        return &j.targetParent;
    return nullptr;
}

// A folder not there now waits while its drive is away; one missing from the drive recorded
// for it, which is there, was removed or renamed: no drive brings it back.
Reach reachOf(const OperationJournal& j, const QString& folder)
{
    if (isFolder(folder))
        return Reach::Here;
    static const FileIdentity unrecorded;
    const FileIdentity* drive = recordedDrive(j, folder);
    return folderAway(drive ? *drive : unrecorded, folder) ? Reach::Waiting : Reach::Gone;
}

// An album move or copy and a folder move make their target: what must stand for it is the
// folder that holds it.
QString targetsPlace(const OperationJournal& j)
{
    const bool made = j.kind == OperationJournal::Kind::AlbumMove || j.kind == OperationJournal::Kind::AlbumCopy ||
                      j.kind == OperationJournal::Kind::FolderMove;
    return made && !isFolder(j.targetFolder) ? parentOf(j.targetFolder) : j.targetFolder;
}

// Where the source and the target (or, where the operation makes it, the folder that holds it)
// are now.
std::pair<Reach, Reach> reachesOf(const OperationJournal& j)
{
    Reach source = reachOf(j, j.sourceFolder);
    // A tree's source goes last, once every file of it arrived (as its journal says from then
    // on; the information that follows rewrites files that arrived): only the rest was left to do.
    if (source == Reach::Gone && j.movesFolderTree() &&
        (j.filesDone || std::all_of(j.files.cbegin(), j.files.cend(), stepArrived)))
        source = Reach::Here;
    return {source, reachOf(j, targetsPlace(j))};
}

Reach foldersReach(const OperationJournal& j)
{
    // Only the removal of its emptied old folder was left: done, wherever that folder's drive is.
    if (albumMoveFinished(j))
        return Reach::Here;
    // A recorded file system that does not hold its folder's place now is away, for the source
    // as for the target: the folder left standing where it was mounted, or none.
    if (onAwayDrive(j, j.sourceFolder) || onAwayDrive(j, j.targetFolder))
        return Reach::Waiting;
    const auto [source, target] = reachesOf(j);
    if (source == Reach::Gone || target == Reach::Gone)
        return Reach::Gone;
    return source == Reach::Here && target == Reach::Here ? Reach::Here : Reach::Waiting;
}

QString operationName(const OperationJournal& j, const QString& dataFolder)
{
    switch (j.kind) {
    case OperationJournal::Kind::PictureMove:
        return isTrashRestore(j, TrashFolders::inDataFolder(dataFolder).TrashFolder)
                   ? QStringLiteral("ゴミ箱からの写真の復元")
                   : QStringLiteral("写真の移動");
    case OperationJournal::Kind::PictureCopy:
        return QStringLiteral("写真のコピー");
    case OperationJournal::Kind::AlbumMove:
        return QStringLiteral("アルバムの移動");
    case OperationJournal::Kind::TrashDelete:
        return QStringLiteral("ゴミ箱への移動");
    case OperationJournal::Kind::AlbumCopy:
        return QStringLiteral("アルバムのコピー");
    case OperationJournal::Kind::FolderMerge:
    case OperationJournal::Kind::FolderMove:
        return QStringLiteral("フォルダの移動");
    case OperationJournal::Kind::FolderCopy:
        return QStringLiteral("フォルダのコピー");
    }
    return {};
}

const QString kCarryLater = QStringLiteral("carryLater");
// What the journal's reader takes.
constexpr qint64 kMaxAsideBytes = 64LL * 1024 * 1024;

// The journal keeps why it could not be finished, beside what it was, and whether titles it
// saved still wait for an album (written before it goes aside). False when it could not be saved.
bool keepFailureIn(const QString& journal, const QString& reason, bool carryLater)
{
    QFile file(journal);
    if (!openRegularFile(file) || file.size() > kMaxAsideBytes)
        return false;
    QJsonObject o = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    if (o.isEmpty())
        return false;
    if (!reason.isEmpty())
        o.insert(QStringLiteral("failure"), reason);
    if (carryLater)
        o.insert(kCarryLater, true);
    else
        o.remove(kCarryLater);
    return writeFileAtomically(journal, QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// What a killed move across file systems left under the exact temporary names its steps
// recorded (never another name) goes, in the folders that are there: nothing takes the step up
// once its journal is set aside.
void removeStepTemporaries(const OperationJournal& j)
{
    for (const JournalFile& f : j.files)
        if (isRealFolder(parentOf(f.to)))
            removeStepTemporary(f);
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

// The operation's folders the user is sent to for the pictures: those that stand, and those
// whose drive is away now. A folder copy's target is named only once the copy took its name: a
// copy stopped before that never made it.
QStringList foldersHoldingPictures(const OperationJournal& j)
{
    QStringList named;
    for (const QString& folder : {j.sourceFolder, j.targetFolder}) {
        const bool copysOwn = j.kind == OperationJournal::Kind::FolderCopy && folder == j.targetFolder;
        if (!folder.isEmpty() && !named.contains(folder) &&
            (isFolder(folder) || (!copysOwn && (reachOf(j, folder) == Reach::Waiting || onAwayDrive(j, folder)))))
            named.append(folder);
    }
    return named;
}

// Only an album on a drive that is away now may come back (the source or the target, or an album
// of a tree below either, on the drive of that folder): one removed for good (its folders above
// it too, on a drive that is there), or a link, is never written into later.
bool albumMayComeBack(const OperationJournal& j, const QString& folder)
{
    for (const QString& root : {j.sourceFolder, j.targetFolder})
        if (!root.isEmpty() && (folder == root || folder.startsWith(root + QLatin1Char('/'))))
            return onAwayDrive(j, root) || reachOf(j, root) == Reach::Waiting;
    return false;
}

// Those of the albums that may come back.
QStringList comingBack(const OperationJournal& j, const QStringList& folders)
{
    QStringList back;
    for (const QString& folder : folders)
        if (albumMayComeBack(j, folder))
            back.append(folder);
    return back;
}

// The journal saved an album's own record (an album move's, a merged album's).
bool savesAlbumsOwnRecord(const OperationJournal& j)
{
    return std::any_of(j.albums.cbegin(), j.albums.cend(),
                       [](const JournalAlbum& a) { return savedAlbum(a.records).album.has_value(); });
}

} // namespace

namespace journal {

QString foldersGoneReason(const QStringList& folders)
{
    QStringList lines;
    for (const QString& folder : folders)
        lines.append(
            folder + QStringLiteral(" : ") +
            QStringLiteral("このフォルダがありません。ドライブは接続されているので、フォルダは削除されたか、") +
            QStringLiteral("名前が変わったか、移されています。"));
    return lines.join(kCrLf + QStringLiteral("  ")) + kCrLf + QStringLiteral("  ") +
           QStringLiteral("操作の記録ではファイルを確かめられないため、ファイルは何も変更していません。");
}

namespace {

// The journal could not go aside as it must (its mark or the index entry of the job it keeps
// could not be saved: a full disk): it stays where it was and the user hears why. False.
bool asideNotRecorded(const QString& dataFolder, const OperationJournal& j, AsideCause cause, const QString& carried)
{
    const QString why = lastWriteFailure();
    QString text =
        cause == AsideCause::StoppedWaiting
            ? QStringLiteral("ドライブを待つのをやめられませんでした。")
            : QStringLiteral("前回中断された%1を、今は完了できませんでした。").arg(operationName(j, dataFolder));
    text += kCrLf + kCrLf + QStringLiteral("理由 :") + kCrLf + QStringLiteral("  ") +
            QStringLiteral("中断された操作に残っている作業を、操作の記録に保存できませんでした。") + kCrLf +
            QStringLiteral("  ") + why;
    if (!carried.isEmpty())
        text += kCrLf + kCrLf + carried;
    text += kCrLf + kCrLf +
            (cause == AsideCause::StoppedWaiting
                 ? QStringLiteral("操作はドライブを待ち続けます。")
                 : QStringLiteral("操作の記録は残してあり、次の機会 (次回の起動時など) にもう一度試します。")) +
            (why.contains(systemReasonText(ENOSPC))
                 ? QStringLiteral("ディスクの空きを確保してから、もう一度お試しください。")
                 : QString());
    msgBox(text, MsgButtons::OK, QStringLiteral("ファイル操作の回復"), MsgIcon::Exclamation);
    g_hold = {PendingHold::Cause::Failure, why, QString()};
    return false;
}

} // namespace

// The journal goes to OperationJournal.json.damaged-<date> (-2, -3 ... beside an earlier one)
// with what failed, and the user hears once what was pending, why it could not be finished
// and where its pictures are. The titles and comments it saved go first into the albums where
// its pictures stand, so none is lost with it. Operations work again.
bool setJournalAside(const QString& dataFolder, const OperationJournal* j, const QString& reason, AsideCause cause)
{
    if (j)
        removeStepTemporaries(*j);
    QStringList unreachedFolders, unwritten;
    const QString carried = j ? carrySavedRecords(*j, dataFolder, &unreachedFolders, &unwritten) : QString();
    // Albums on a drive that is away get their titles once it is back; those gone from a drive
    // that is there never come back, and what was saved for them stays in the journal. Those
    // that could not be saved now are tried again the same way.
    const QStringList later = j ? comingBack(*j, unreachedFolders) : QStringList();
    const bool unreached = !later.isEmpty();
    const bool carryLater = unreached || !unwritten.isEmpty();
    QStringList keptInJournal = unreachedFolders;
    for (const QString& folder : later)
        keptInJournal.removeAll(folder);
    const auto standsOrAway = [&](const QString& folder) { return isFolder(folder) || onAwayDrive(*j, folder); };
    const bool split = j && j->kind == OperationJournal::Kind::AlbumMove && standsOrAway(j->sourceFolder) &&
                       standsOrAway(j->targetFolder);
    const QString base =
        journalPath(dataFolder) +
        (cause == AsideCause::StoppedWaiting ? QStringLiteral(".stopped-") : QStringLiteral(".damaged-")) +
        QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    QString aside = base;
    for (int n = 2; pathExists(aside); ++n)
        aside = base + QLatin1Char('-') + QString::number(n);
    // A job left must be on record before the journal goes aside: its own mark (which an index
    // made again reads) and its entry, by which the albums it names find it (the entry goes
    // first: one whose file never came is dropped). Where either cannot be saved, nothing is
    // promised: the journal stays where it was (waiting, or pending) and the user hears why.
    const int jobs = (carryLater ? AsideEntry::CarryLater : 0) | (split ? AsideEntry::SplitMove : 0);
    if (j && (!reason.isEmpty() || carryLater) && !keepFailureIn(journalPath(dataFolder), reason, carryLater) && jobs)
        return asideNotRecorded(dataFolder, *j, cause, carried);
    if (jobs) {
        AsideEntry entry = asideEntry(QFileInfo(aside).fileName(), *j, jobs);
        setAwaited(entry, later + unwritten);
        if (!indexAsideJournal(dataFolder, entry))
            return asideNotRecorded(dataFolder, *j, cause, carried);
    }
    const FsResult moved = moveEntry(journalPath(dataFolder), aside);
    // What the operation wrote stays named beside its journal; no later operation takes it up.
    setWriteLogAside(dataFolder, aside.mid(journalPath(dataFolder).size()));
    QString text = !j ? QStringLiteral("前回中断されたファイル操作の記録を読み取れませんでした。")
                   : cause == AsideCause::StoppedWaiting
                       ? QStringLiteral("中断されていた%1を取りやめました。").arg(operationName(*j, dataFolder))
                       : QStringLiteral("前回中断された%1を完了できませんでした。").arg(operationName(*j, dataFolder));
    if (j && !reason.isEmpty())
        text += kCrLf + kCrLf + QStringLiteral("理由 :") + kCrLf + QStringLiteral("  ") + reason;
    if (const QStringList holding = j ? foldersHoldingPictures(*j) : QStringList(); !holding.isEmpty())
        text += kCrLf + kCrLf + QStringLiteral("写真は次のフォルダにあります。") + kCrLf + QStringLiteral("  ") +
                holding.join(kCrLf + QStringLiteral("  "));
    if (!carried.isEmpty())
        text += kCrLf + kCrLf + carried;
    if (unreached && moved.ok())
        text += kCrLf + kCrLf + QStringLiteral("ドライブが接続されていないフォルダの写真のタイトルとコメントは、") +
                QStringLiteral("ドライブを接続した後の起動時か、そのアルバムを開くときに書き込みます。");
    if (!unwritten.isEmpty() && moved.ok())
        text += kCrLf + kCrLf + QStringLiteral("書き込めなかったタイトルとコメントは、次の起動時か、") +
                QStringLiteral("そのアルバムを開くときにもう一度書き込みます。");
    if (!keptInJournal.isEmpty())
        text += kCrLf + kCrLf + QStringLiteral("次のフォルダはないため、そのフォルダの写真のタイトルとコメント") +
                (savesAlbumsOwnRecord(*j) ? QStringLiteral("、アルバムのタイトル、コメント、日付と表紙の写真")
                                          : QString()) +
                QStringLiteral("は書き込まず、操作の記録に残しました。") + kCrLf + QStringLiteral("  ") +
                keptInJournal.join(kCrLf + QStringLiteral("  "));
    if (split)
        text += kCrLf + kCrLf +
                QStringLiteral("アルバムは二つのフォルダに分かれています。元のフォルダのアルバムを開いて、") +
                QStringLiteral("同じ移動先へもう一度「開いているアルバムを移動」すると、残りの写真も移動します。");
    if (moved.ok())
        text +=
            kCrLf + kCrLf + QStringLiteral("操作の記録は次の名前で残しました。") + kCrLf + QStringLiteral("  ") + aside;
    else
        text += kCrLf + kCrLf + QStringLiteral("操作の記録を移せませんでした。") + kCrLf + failureReason(moved);
    msgBox(text, MsgButtons::OK, QStringLiteral("ファイル操作の回復"), MsgIcon::Exclamation);
    return moved.ok();
}

void tellJournalKept(const QString& dataFolder, const OperationJournal& j, const QString& reason)
{
    msgBox(QStringLiteral("前回中断された%1を、今は完了できませんでした。").arg(operationName(j, dataFolder)) + kCrLf +
               kCrLf + QStringLiteral("理由 :") + kCrLf + QStringLiteral("  ") + reason + kCrLf + kCrLf +
               QStringLiteral("操作の記録は残してあり、次の機会 (次回の起動時など) に完了します。"),
           MsgButtons::OK, QStringLiteral("ファイル操作の回復"), MsgIcon::Exclamation);
}

// The titles a journal set aside saved for an album whose drive was away then: written once
// the album is there (folder: only the journals that change it; empty: all), and the user told
// where they went.
void carryTitlesLater(const QString& dataFolder, const QString& folder)
{
    for (const AsideEntry& e : asideJournals(dataFolder, folder)) {
        if (!(e.jobs & AsideEntry::CarryLater) || (!folder.isEmpty() && !asideEntryNames(e, folder)))
            continue;
        // The start: a journal whose albums it waits for are none of them there yet is not read.
        if (folder.isEmpty() && !e.awaited.isEmpty() &&
            std::none_of(e.awaited.cbegin(), e.awaited.cend(), [](const QString& f) { return isRealFolder(f); }))
            continue;
        const QString aside = childPath(dataFolder, e.file);
        // One that cannot be read (or is gone) carries nothing.
        const std::optional<OperationJournal> j = readJournalFile(aside);
        if (!j) {
            asideJobsDone(dataFolder, e.file, AsideEntry::CarryLater, false);
            continue;
        }
        if (!folder.isEmpty() && !journalChangesFolder(*j, folder, FolderReach::Album))
            continue;
        removeStepTemporaries(*j);
        QStringList unreached, unwritten;
        const QString carried = carrySavedRecords(*j, dataFolder, &unreached, &unwritten);
        if (!carried.isEmpty())
            msgBox(QStringLiteral("前回中断された%1の記録 (%2) から、").arg(operationName(*j, dataFolder), aside) +
                       kCrLf + carried,
                   MsgButtons::OK, QStringLiteral("ファイル操作の回復"),
                   unwritten.isEmpty() ? MsgIcon::Information : MsgIcon::Exclamation);
        // Nothing left to carry (or nowhere it could still go): the journal steers no more. What it
        // saved for an album gone for good stays in it: it is kept, out of the index. Titles that
        // could not be saved keep the job for the next try.
        const QStringList awaited = comingBack(*j, unreached) + unwritten;
        AsideEntry waits = e;
        setAwaited(waits, awaited);
        if (awaited.isEmpty())
            asideJobsDone(dataFolder, e.file, AsideEntry::CarryLater, unreached.isEmpty());
        else if (waits.awaited != e.awaited)
            indexAsideJournal(dataFolder, waits);
    }
}

} // namespace journal

namespace {

// The main window's, while it runs.
FolderMergeFollower* g_follower = nullptr;

// Where the drive was mounted, another file system is mounted now (a card formatted again under
// the same label): that place; empty when none is.
QString anotherDriveAt(const OperationJournal& j, const FileIdentity& recorded)
{
    for (const JournalDrive& d : j.drives) {
        if (d.fileSystem != recorded.fileSystem || d.mountPoint.isEmpty() || !isFolder(d.mountPoint) ||
            d.mountPoint == QLatin1String("/"))
            continue;
        // A mount point: its file system is not the one that holds the folder above it.
        const QString here = fileSystemName(d.mountPoint);
        if (!here.isEmpty() && here != recorded.fileSystem && here != fileSystemName(parentOf(d.mountPoint)))
            return d.mountPoint;
    }
    return {};
}

// A drive of the journal in the user's words: its label and where it was mounted, and where it
// is mounted now if that is elsewhere.
QString driveWords(const OperationJournal& j, const FileIdentity& recorded, const QString& folder)
{
    QString words;
    for (const JournalDrive& d : j.drives)
        if (d.fileSystem == recorded.fileSystem)
            words = (d.label.isEmpty() ? QStringLiteral("ドライブ") : QStringLiteral("ドライブ「%1」").arg(d.label)) +
                    (d.mountPoint.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(d.mountPoint));
    if (words.isEmpty())
        words = QStringLiteral("ドライブ");
    if (recorded.named()) {
        if (const QStringList now = mountPointsOf(recorded.fileSystem); !now.isEmpty())
            words += QStringLiteral(" - 今は %1 にマウントされています").arg(now.join(QStringLiteral(", ")));
        else if (const QString there = anotherDriveAt(j, recorded); !there.isEmpty())
            words += QStringLiteral(" - %1 にマウントされているのは別のドライブです (同じ名前でも、"
                                    "フォーマットし直したカードは別のドライブになります)")
                         .arg(there);
    }
    return words + QStringLiteral(" : ") + folder;
}

// The box's words for the drives of a journal that are not there now, with the folders of its
// that lie on them.
QString awayDrivesText(const OperationJournal& j)
{
    QStringList away;
    const std::pair<const FileIdentity*, QString> folders[] = {{&j.sourceRoot, j.sourceFolder},
                                                               {&j.targetRoot, j.targetFolder}};
    for (const auto& [recorded, folder] : folders)
        if (reachOf(j, folder) == Reach::Waiting || driveAway(*recorded, folder))
            away.append(driveWords(j, recorded->present() ? *recorded : j.targetParent, folder));
    if (away.isEmpty() && driveAway(j.targetParent, parentOf(j.targetFolder)))
        away.append(driveWords(j, j.targetParent, parentOf(j.targetFolder)));
    if (away.isEmpty() && j.kind == OperationJournal::Kind::FolderCopy)
        away.append(driveWords(j, j.targetParent, parentOf(j.madeFolder.path)));
    return away.join(kCrLf + QStringLiteral("  "));
}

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
