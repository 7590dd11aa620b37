// A journal that cannot be finished now set aside under a dated name, the user told what was
// pending, why and where its pictures are; and the titles and comments it saved carried into
// their albums, at once or once an album whose drive was away is there.

#include "app/foundation/journal/journalidentity.h"
#include "app/foundation/journal/journalrecovery.h"
#include "app/foundation/journal/journalwrites.h"
#include "platform/fs/entryhelpers.h"
#include "platform/fs/fileops.h"
#include "platform/fs/regularfile.h"
#include "platform/fs/safewrite.h"
#include "platform/prompt/prompt.h"
#include "platform/text/crlf.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cerrno>

namespace zv::journal {

namespace {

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
    setPendingHold({PendingHold::Cause::Failure, why, QString()});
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

} // namespace zv::journal
