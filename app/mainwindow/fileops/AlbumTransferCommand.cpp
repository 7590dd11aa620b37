#include "app/mainwindow/fileops/AlbumTransferCommand.h"

#include "app/foundation/journal/operationjournal.h"
#include "app/foundation/paralleljobs.h"
#include "app/foundation/pathhelpers.h"
#include "app/foundation/toolrecords.h"
#include "app/mainwindow/fileops/AlbumCommandHost.h"
#include "app/mainwindow/fileops/PictureTransferChecks.h"
#include "app/mainwindow/fileops/ShellOperations.h"
#include "app/mainwindow/fileops/folderopchecks.h"
#include "app/mainwindow/fileops/picturesendrules.h"
#include "app/mainwindow/navigation/ProtectedFolders.h"
#include "app/mainwindow/navigation/albumfolderpath.h"
#include "app/mainwindow/state/appfolders.h"
#include "app/mainwindow/state/mainsettings.h"
#include "app/mainwindow/state/openalbumstate.h"
#include "control/IORVI.h"
#include "control/base/derivednames.h"
#include "control/base/infofileoptions.h"
#include "control/base/pathhelpers.h"
#include "platform/fs/attributes.h"
#include "platform/fs/entryhelpers.h"
#include "platform/fs/fileops.h"
#include "platform/fs/regularfile.h"
#include "platform/fs/safewrite.h"
#include "platform/prompt/prompt.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <memory>

namespace zv {

namespace {

constexpr qint64 kSpaceMargin = 100000;
const QString kTextInfoFile = QStringLiteral("TextPicInfo3.txt");

bool isInformationFolder(const QString& path)
{
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    return name == QLatin1String("rFolder") || name == QLatin1String("pFolder");
}

bool isReadOnlyMode(const QString& mode)
{
    return mode.compare(QLatin1String("ReadOnly"), Qt::CaseInsensitive) == 0;
}

// Every step of an album move, in order: the pictures first, then the information files
// of an album that keeps them beside itself (none may replace a file at the target).
// joinNames: where the rest of a split album joins the half that went first, each picture's
// name there (a numbered one where a file of the user's took its own); else a picture whose
// place is taken stays where it is.
OperationJournal albumMoveJournal(const QString& oldFolder, const QString& stockFolder, const QString& target,
                                  const orvi::PictureTable& pictures, int picN, const QStringList& joinNames = {})
{
    OperationJournal journal;
    journal.kind = OperationJournal::Kind::AlbumMove;
    journal.phase = 1;
    journal.sourceFolder = oldFolder;
    journal.sourceInfoFolder = stockFolder.isEmpty() ? oldFolder : stockFolder;
    journal.targetFolder = target;
    journal.targetInfoFolder = stockFolder.isEmpty() ? target : stockFolder;
    for (int i = 0; i < picN; ++i) {
        const QString name = pictures[size_t(i)].FileName;
        const QString dest = i < joinNames.size() ? joinNames[i] : name;
        if (!orvi::IsPlainFileName(name) || !orvi::IsPlainFileName(dest) ||
            !pathExists(orvi::childPath(oldFolder, name)) || pathExists(orvi::childPath(target, dest)))
            continue;
        journal.pictures.append({name, dest, -1});
        // Its title and comment go with it even where the journal must be set aside.
        journal.records.append(pictures[size_t(i)]);
        journal.files.append(
            {orvi::childPath(oldFolder, name), orvi::childPath(target, dest), int(journal.pictures.size() - 1), false});
    }
    if (stockFolder.isEmpty())
        for (const QString& name :
             {kTextInfoFile, QStringLiteral("sFolder"), QStringLiteral("rFolder"), QStringLiteral("pFolder")}) {
            const QString from = orvi::childPath(oldFolder, name);
            if (pathExists(from) && !pathExists(orvi::childPath(target, name)))
                journal.files.append({from, orvi::childPath(target, name), -1, false});
        }
    // The album's own record (title, comment, date, index picture) goes with it even where the
    // journal must be set aside: the half that went first gets it.
    if (stockFolder.isEmpty()) {
        JournalAlbum album{oldFolder, target, false, -1, QString(), QByteArray(), true};
        journal.albums = {album};
        saveAlbumRecords(journal);
    }
    return journal;
}

// The names the rest of a split album takes in the half that went first: its own, or a numbered
// one where an entry there (a picture the user added, or any other file) has it.
QStringList splitJoinNames(const orvi::PictureTable& pictures, int picN, const QString& target)
{
    QStringList names;
    for (int i = 0; i < picN; ++i)
        names.append(pictures[size_t(i)].FileName);
    const QStringList taken =
        QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return PictureTransferChecks::destinationNames(names, taken).names;
}

} // namespace

void AlbumTransferCommand::run(AlbumTransfer kind)
{
    if (!m_control.AlbOpened())
        return;
    if (kind == AlbumTransfer::Move && (!m_control.WritableDisk() || m_control.ReadOnlyAlb()))
        return;
    const bool drvDirect = m_control.DrvDirect();
    m_host.RefreshViews(true);
    m_host.explain(albumTransferTitle(kind), albumTransferExplanation(kind, drvDirect),
                   m_settings.AlbumCopyDescription);
    if (m_LastAlbTargetFolder.isEmpty())
        m_LastAlbTargetFolder = m_album.OpenAlbFolder;
    const QString returned = m_host.chooseFolder(m_LastAlbTargetFolder, true, albumTransferFolderCaption(kind));
    m_host.RefreshViews(false);
    if (returned.isEmpty())
        return;

    AlbumTransferFacts facts;
    facts.limitedRightsUser = m_folders.LimitedRightsUser;
    facts.insideDocuments = insideDocumentsFolder(returned, m_folders.MyDocumentsPath);
    if (!albumTransferRefusal(kind, facts).text.isEmpty()) {
        msgBox(albumTransferRefusal(kind, facts).text, MsgButtons::OK, albumTransferTitle(kind));
        return;
    }
    // Kept also when a later check refuses.
    m_LastAlbTargetFolder = withoutTrailingSlash(returned);
    const QString chosen = m_LastAlbTargetFolder;
    const QString target = albumTransferTarget(chosen, m_album.OpenAlbFolder);
    bool failed = false;
    if (!checkTarget(kind, chosen, target, failed)) {
        if (failed)
            fail(kind, 0);
        return;
    }
    if (kind == AlbumTransfer::Move)
        moveAlbum(target, drvDirect);
    else
        copyAlbum(chosen, target);
}

bool AlbumTransferCommand::checkTarget(AlbumTransfer kind, const QString& chosen, const QString& target, bool& failed)
{
    const bool move = kind == AlbumTransfer::Move;
    AlbumTransferFacts facts;
    auto refused = [&] {
        const AlbumTransferRefusal r = albumTransferRefusal(kind, facts);
        if (r.text.isEmpty())
            return false;
        msgBox(r.text, MsgButtons::OK, r.shortTitle ? albumTransferShortTitle(kind) : albumTransferTitle(kind),
               r.shortTitle ? MsgIcon::Information : MsgIcon::None);
        return true;
    };
    facts.chosenIsAlbum = sameAlbumFolder(chosen, m_album.OpenAlbFolder);
    facts.targetIsAlbum = sameAlbumFolder(target, m_album.OpenAlbFolder);
    if (refused())
        return false;

    if (!orvi::SafeDir(target, orvi::kMaskHiddenFolders).isEmpty()) {
        if (!(fileAttributes(target) & Attr::Directory)) {
            // A file of the album's name stands there: nothing can go into it.
            facts.targetOccupied = true;
        } else {
            QList<DirEntry> files;
            dirList(orvi::childPath(target, QStringLiteral("*")), Attr::Normal, files);
            const PictureTypes types{m_picExt, m_settings.AviExcuteEnable};
            for (const DirEntry& e : files) {
                if (!move || types.IsPictureFile(e.name))
                    facts.targetOccupied = true;
            }
            // The half of this album that a move set aside half-way took there: the rest follows.
            if (move && facts.targetOccupied && m_control.SearchStockFolder(m_album.OpenAlbFolder).isEmpty() &&
                albumMoveStandsSplit(m_folders.DataFolder, m_album.OpenAlbFolder, target))
                facts.targetOccupied = false;
        }
    }
    if (refused())
        return false;
    // Where the album would open without its information (a system folder), it does not go;
    // the folder that is not there yet is judged also where the chosen one's links lead.
    const QString realChosen = QFileInfo(chosen).canonicalFilePath();
    if (m_host.isProtectedForAlbum(target) ||
        (!realChosen.isEmpty() && m_host.isProtectedForAlbum(albumTransferTarget(realChosen, m_album.OpenAlbFolder)))) {
        msgBox(albumTransferProtectedTarget(kind) + QStringLiteral("\r\n\r\n") + ProtectedFolders::protectedNotice(),
               MsgButtons::OK, albumTransferTitle(kind), MsgIcon::Exclamation);
        return false;
    }
    facts.writable = orvi::IsFolderWritable(chosen);
    // A probe refused for want of room is a full disk, not a read-only one.
    facts.spaceShort = !facts.writable && FolderOpChecks::probeFoundDiskFull();
    facts.writable = facts.writable || facts.spaceShort;
    if (refused())
        return false;

    if (!move || GetDriveName(m_album.OpenAlbFolder) != GetDriveName(chosen)) {
        const std::optional<qint64> needed = m_shell.GetAlbumTotalSize();
        if (!needed) {
            failed = true;
            return false;
        }
        facts.spaceShort = facts.spaceShort || GetAvailableSpace(chosen) < *needed + kSpaceMargin;
    }
    return !refused();
}

bool AlbumTransferCommand::transferPicture(int mode, const QString& fromFolder, const QString& name,
                                           const QString& target)
{
    if (!orvi::IsPlainFileName(name))
        return true;
    const QString to = orvi::childPath(target, name);
    if (pathExists(to))
        return true; // never replaced: the picture stays where it was
    return m_shell.ShellFileOperation(mode, orvi::childPath(fromFolder, name), to);
}

bool AlbumTransferCommand::transferInformation(int mode, const QString& infoFolder, const QString& target,
                                               AlbumTransfer kind, int max)
{
    const QString text = albumTransferProgressText(kind);
    bool ok = m_shell.ShellFileOperation(mode, orvi::childPath(infoFolder, kTextInfoFile),
                                         orvi::childPath(target, kTextInfoFile));
    m_host.ProgressDisp(text, max - 2, max, 2);
    // A folder of an album's thumbnails holds two files a picture: it is carried on a thread
    // of the jobs while the window paints.
    const auto folderBesideWindow = [&](const QString& from, const QString& to) {
        return runWindowJobs(1, [&](int) { return m_shell.ShellFolderOperation(mode, from, to); }).value(0);
    };
    const QString sFolder = orvi::childPath(infoFolder, QStringLiteral("sFolder"));
    if (!orvi::SafeDir(sFolder, orvi::kMaskHiddenFolders).isEmpty())
        ok = folderBesideWindow(sFolder, orvi::childPath(target, QStringLiteral("sFolder"))) && ok;
    m_host.ProgressDisp(text, max - 1, max, 2);
    for (const QString& name : {QStringLiteral("rFolder"), QStringLiteral("pFolder")}) {
        const QString from = orvi::childPath(infoFolder, name);
        if (!orvi::SafeDir(from, orvi::kMaskHiddenFolders).isEmpty() ||
            !orvi::SafeDir(from, orvi::kMaskFolders).isEmpty()) {
            const QString to = orvi::childPath(target, name);
            ok = folderBesideWindow(from, to) && ok;
            const int attrs = fileAttributes(to);
            if (attrs >= 0 && !(attrs & Attr::Hidden))
                setFileAttributes(to, Attr::Hidden);
        }
        m_host.ProgressDisp(text, max, max, 2);
    }
    return ok;
}

bool AlbumTransferCommand::namesAgreed(const orvi::PictureTable& pictures, const QStringList& joinNames)
{
    for (int i = 0; i < joinNames.size(); ++i) {
        const QString& name = pictures[size_t(i)].FileName;
        if (joinNames[i] == name || !pathExists(orvi::childPath(m_album.OpenAlbFolder, name)))
            continue;
        // The same question as a picture move's, whose Cancel (the default) keeps the album
        // where it is.
        return msgBox(PictureTransferChecks::renameQuestion(PictureOp::Move, name, joinNames[i]), MsgButtons::OKCancel,
                      PictureTransferChecks::renameTitle(), MsgIcon::Information, 2) == MsgResult::OK;
    }
    return true;
}

bool AlbumTransferCommand::moveAlbum(const QString& target, bool drvDirect)
{
    const AlbumTransfer kind = AlbumTransfer::Move;
    const QString stockBefore = m_control.SearchStockFolder(m_album.OpenAlbFolder);
    // An operation that waits for its drive and changes either place stops the move, before the
    // album closes; the box names the drive and lets the user stop waiting.
    if (!settleOrAskToStopWaiting(
            m_folders.DataFolder,
            [&] {
                return settleBeforeOperation(m_folders.DataFolder, {m_album.OpenAlbFolder, stockBefore, target});
            },
            QStringLiteral("前回中断されたファイル操作を完了できないため、アルバムを移動できません。"),
            albumTransferTitle(kind)))
        return false;
    m_host.setBusy(true);
    orvi::AlbumInfo record;
    auto pictures = std::make_unique<orvi::PictureTable>();
    if (!ToolRecordProcedures(m_control).GetAllRecords(record, *pictures)) {
        fail(kind, 0);
        return false;
    }
    const QString oldFolder = m_album.OpenAlbFolder;
    // The rest of an album split by a move set aside half-way joins the half that went first,
    // with the pictures the user added to either half since.
    const bool split = stockBefore.isEmpty() && albumMoveStandsSplit(m_folders.DataFolder, oldFolder, target);
    QStringList joinNames;
    if (split) {
        joinNames = splitJoinNames(*pictures, record.PicN, target);
        if (!namesAgreed(*pictures, joinNames)) {
            m_host.setBusy(false);
            return false;
        }
    }
    // A close whose save failed (a full disk) keeps the album open: nothing moves then.
    if (!m_control.AlbumClose(QString(), QString(), true)) {
        fail(kind, 0);
        return false;
    }
    const QString stockFolder = m_control.SearchStockFolder(oldFolder);
    const int max = record.PicN + 3;
    const LateWriteCheck late;

    // Every step is in the journal before the first file moves: a kill in between is
    // completed at the next start, so the album never stays split in two halves.
    const OperationJournal journal =
        albumMoveJournal(oldFolder, stockFolder, target, *pictures, record.PicN, joinNames);
    if (!settlePendingOperation(m_folders.DataFolder) || !writeJournal(m_folders.DataFolder, journal)) {
        fail(kind, 0);
        return false;
    }
    // What the move makes before its first file (the folder, the joined halves' records) never
    // lands in the folder a card pulled meanwhile left standing: it fails there, and goes.
    const OperationDriveCheck placed(m_folders.DataFolder);
    const bool targetMade = orvi::SafeDir(target, orvi::kMaskAll).isEmpty();
    if (targetMade && !makeFolder(target).ok()) {
        removeJournal(m_folders.DataFolder);
        fail(kind, 0);
        return false;
    }
    // The stock entry follows the album before its pictures move: a kill on the way is
    // completed at the next start, and the album then finds its information at the target.
    if (!stockFolder.isEmpty() && !m_control.MoveStockFolder(ShellOperations::kMove, oldFolder, target)) {
        if (targetMade)
            removeFolder(target);
        removeJournal(m_folders.DataFolder);
        fail(kind, 0);
        m_host.OpenAlbum(oldFolder, false, false, false);
        return false;
    }
    if (split && stockFolder.isEmpty()) {
        // Each record under the name its picture takes there.
        QList<orvi::PictureInfo> records;
        for (int i = 0; i < record.PicN; ++i) {
            records.append((*pictures)[size_t(i)]);
            records.last().FileName = joinNames.value(i, records.last().FileName);
        }
        // What the album held when its move began tells what the user changed since in either
        // half. Without it, the index picture is the one its journal saved while it stood whole:
        // opening the rest kept its number only.
        const SavedAlbum began = splitMovesAlbumRecord(m_folders.DataFolder, oldFolder, target);
        SavedAlbum own = began;
        own.album = record;
        if ((began.album || !own.indexRecorded) && record.IndexPicNo >= 0 && record.IndexPicNo < record.PicN)
            own.indexName = records[record.IndexPicNo].FileName;
        return finishSplitMove(journal, records, own, began, drvDirect, late);
    }
    const QString text = albumTransferProgressText(kind);
    const std::optional<FsResult> failure = moveJournalFiles(journal, text, max);
    if (!failure)
        return false;
    if (!failure->ok()) {
        undoAlbumMove(journal, *failure, {oldFolder, stockFolder, target, targetMade}, text, max);
        return false;
    }
    return finishAlbumMove(oldFolder, target, drvDirect, text, max, late);
}

// The rest of a split album (the old folder) joins the half that went first (the target, which
// stands: no folder is made, no stock entry moves). Its records and its album's own record are
// written there before its pictures go, as a picture move writes them; only once every file
// arrived do the old folder's information files, the last copy of the rest's records, go.
bool AlbumTransferCommand::finishSplitMove(const OperationJournal& journal, const QList<orvi::PictureInfo>& records,
                                           const SavedAlbum& own, const SavedAlbum& began, bool drvDirect,
                                           const LateWriteCheck& late)
{
    const AlbumTransfer kind = AlbumTransfer::Move;
    const QString oldFolder = journal.sourceFolder, target = journal.targetFolder;
    const int max = int(records.size()) + 3;
    QString why;
    // The rest's information was written last when the user last changed it (its edits reach the
    // disk within seconds, and the close saved the rest).
    const QDateTime restChanged =
        QFileInfo(childPath(childPath(journal.sourceFolder, orvi::kSFolderName), orvi::kPicInfo3Name)).lastModified();
    if (!joinAlbumHalves(target, records, own, began, restChanged, why)) {
        removeJournal(m_folders.DataFolder);
        fail(kind, 0);
        if (!why.isEmpty())
            msgBox(why, MsgButtons::OK, albumTransferTitle(kind), MsgIcon::Exclamation);
        m_host.OpenAlbum(oldFolder, false, false, false);
        return false;
    }
    const QString text = albumTransferProgressText(kind);
    const std::optional<FsResult> failure = moveJournalFiles(journal, text, max);
    if (!failure)
        return false;
    if (!failure->ok()) {
        removeDepartedRecords(target, target, [&] {
            QStringList names;
            for (const JournalPicture& p : journal.pictures)
                names.append(p.dest);
            return names;
        }());
        undoAlbumMove(journal, *failure, {oldFolder, QString(), target, false}, text, max);
        return false;
    }
    // Every record of the old half and its album's own record are in the information at the
    // target now: the old folder's information files, which its own move would have carried
    // there, go.
    for (const QString& name : {QStringLiteral("sFolder/PicInfo3.afi"), kTextInfoFile}) {
        const QString path = oldFolder + QLatin1Char('/') + name;
        if (isRegularFile(path)) {
            setFileAttributes(path, Attr::Normal);
            removeFile(path);
        }
    }
    // Its thumbnails join the target's where their names are free: a picture that took a
    // numbered name takes its thumbnails along under it, so that none shows for a picture of
    // the user's that has its old name.
    const QString sFolder = orvi::childPath(oldFolder, QStringLiteral("sFolder"));
    const QString targetSFolder = orvi::childPath(target, QStringLiteral("sFolder"));
    QStringList renamedThumbnails;
    for (const JournalPicture& p : journal.pictures) {
        if (p.dest == p.name)
            continue;
        for (const QString& tail : {QStringLiteral(".jpg"), QStringLiteral("j.jpg")}) {
            const QString from = orvi::GetThumbnailBasePath(oldFolder, p.name) + tail;
            const QString to = orvi::GetThumbnailBasePath(target, p.dest) + tail;
            renamedThumbnails.append(QFileInfo(from).fileName());
            if (isRegularFile(from) && !pathExists(to))
                moveEntry(from, to);
        }
    }
    for (const QString& name : QDir(sFolder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (!renamedThumbnails.contains(name) && !pathExists(orvi::childPath(targetSFolder, name)))
            moveEntry(orvi::childPath(sFolder, name), orvi::childPath(targetSFolder, name));
    removeEmptyFolder(sFolder);
    // An empty folder of corrected or print copies stays behind where the half that went
    // first has its own (the move carries a folder only to where none stands): it would keep
    // the old folder from going, and the finished move would report an error.
    for (const QString& name : {QStringLiteral("rFolder"), QStringLiteral("pFolder")})
        removeEmptyFolder(orvi::childPath(oldFolder, name));
    retireFinishedSplit(m_folders.DataFolder, oldFolder, target);
    return finishAlbumMove(oldFolder, target, drvDirect, text, max, late);
}

// The files arrived: the old folder goes, then the album opens at the target.
bool AlbumTransferCommand::finishAlbumMove(const QString& oldFolder, const QString& target, bool drvDirect,
                                           const QString& text, int max, const LateWriteCheck& late)
{
    const AlbumTransfer kind = AlbumTransfer::Move;
    m_host.ProgressDisp(text, max, max, 2);

    const bool removed = removeOldFolder(oldFolder, drvDirect);
    removeJournal(m_folders.DataFolder);
    if (!removed) {
        fail(kind, max);
        return false;
    }
    m_host.RemoveAlbumFromRecords(oldFolder);
    m_host.ProgressDisp(text, 0, max, 0);
    m_host.setBusy(false);
    m_host.OpenAlbum(target, false, false, false);
    m_host.SelectOpenAlbumNode();
    m_host.RevealFolderInTree(m_album.OpenAlbFolder);
    // The files arrived; a hidden mark or a list that could not be written is told of.
    late.tell(albumTransferTitle(kind));
    return true;
}

// Every step is a move that never replaces: copy, check and delete across file systems.
std::optional<FsResult> AlbumTransferCommand::moveJournalFiles(const OperationJournal& journal, const QString& text,
                                                               int max)
{
    m_host.ProgressDisp(text, 0, max, 1);
    OperationDriveCheck drives(m_folders.DataFolder);
    const FsResult failure = moveJournalSteps(journal, drives, text, max);
    if (!drives.stopped())
        return failure;
    // Nothing goes back (that would reach the folder a drive left standing): the journal
    // completes the move once the drive is back.
    m_host.ProgressDisp(text, 0, max, 0);
    m_host.setBusy(false);
    drives.waitForDrive(QStringLiteral("アルバムの移動"), albumTransferTitle(AlbumTransfer::Move));
    m_host.RefreshViews(false);
    return std::nullopt;
}

FsResult AlbumTransferCommand::moveJournalSteps(const OperationJournal& journal, OperationDriveCheck& drives,
                                                const QString& text, int max)
{
    FsResult failure;
    int shown = 0;
    // Each step runs beside the window, which paints meanwhile; the steps run one after
    // another to their end (the program's end waits for them).
    WindowWork work;
    for (const JournalFile& f : journal.files) {
        m_host.ProgressDisp(text, f.picture >= 0 ? ++shown : std::max(shown, max - 2), max, 2);
        if (!drives.here())
            return FsResult::failure(FsError::NotReady, f.to);
        FsResult r;
        runBesideWindow(work, [&] { r = moveEntry(f.from, f.to); });
        if (!r && r.error != FsError::SourceLeft) {
            failure = r;
            drives.here(); // a step failed because its drive went: a stop, not a failure
            break;
        }
        if (f.picture < 0 && isInformationFolder(f.to)) {
            const int attrs = fileAttributes(f.to);
            if (attrs >= 0 && !(attrs & Attr::Hidden))
                setFileAttributes(f.to, Attr::Hidden);
        }
    }
    return failure;
}

void AlbumTransferCommand::undoAlbumMove(const OperationJournal& journal, const FsResult& failure,
                                         const MoveEnds& where, const QString& text, int max)
{
    const AlbumTransfer kind = AlbumTransfer::Move;
    // The target could not take the album (a full disk): what arrived goes back, and
    // the album opens again where it was.
    bool back = true;
    for (auto it = journal.files.crbegin(); it != journal.files.crend(); ++it)
        if (pathExists(it->to) && !pathExists(it->from))
            back = moveEntry(it->to, it->from).ok() && back;
    m_host.ProgressDisp(text, 0, max, 0);
    m_host.setBusy(false);
    if (back) {
        if (!where.stockFolder.isEmpty())
            m_control.MoveStockFolder(ShellOperations::kMove, where.target, where.oldFolder);
        if (where.targetMade)
            removeFolder(where.target);
        removeJournal(m_folders.DataFolder);
        m_host.OpenAlbum(where.oldFolder, false, false, false);
    }
    // Otherwise the album stays split until the journal can be finished (at the next
    // start, or when either half is opened once there is room): opening a half now
    // would drop the records of the other.
    m_host.RefreshViews(false);
    const QString reason = failureReason(failure);
    msgBox(reason.isEmpty() ? albumTransferFailure(kind)
                            : albumTransferFailure(kind) + QStringLiteral("\r\n\r\n") + reason,
           MsgButtons::OK, albumTransferTitle(kind));
}

bool AlbumTransferCommand::removeOldFolder(const QString& oldFolder, bool drvDirect)
{
    QList<DirEntry> folders;
    dirList(orvi::childPath(oldFolder, QStringLiteral("*")), Attr::Directory, folders);
    bool subFolderLeft = false;
    for (const DirEntry& e : folders)
        subFolderLeft = subFolderLeft || (e.attributes & Attr::Directory);
    QStringList filesLeft;
    if (!drvDirect && !subFolderLeft) {
        QList<DirEntry> files;
        dirList(orvi::childPath(oldFolder, QStringLiteral("*")), Attr::ReadOnly | Attr::Hidden | Attr::System, files);
        for (const DirEntry& e : files)
            filesLeft.append(e.name);
    }
    if (!oldAlbumFolderRemovable(drvDirect, subFolderLeft, filesLeft))
        return true; // the old folder stays
    for (const QString& name : filesLeft) {
        const QString path = orvi::childPath(oldFolder, name);
        setFileAttributes(path, Attr::Normal);
        removeFile(path);
    }
    return removeFolder(oldFolder).ok();
}

bool AlbumTransferCommand::copyAlbum(const QString& chosen, const QString& target)
{
    const AlbumTransfer kind = AlbumTransfer::Copy;
    m_host.setBusy(true);
    m_control.ReSaveAlbumInfo();
    const int picN = m_control.PicN();
    const int max = picN + 3;
    const QString mode = m_control.AlbOpenMode();
    const bool inStock = mode.compare(QLatin1String("Temporary"), Qt::CaseInsensitive) == 0 ||
                         (isReadOnlyMode(mode) && m_control.TempReadOnly());
    // The copy's stock entry is made before its pictures arrive, under a journal: a kill on
    // the way is completed at the next start (or taken back while the entry is not there
    // yet), so the copy never stays without its titles nor the entry without its album.
    const bool journaled = inStock && !m_folders.DataFolder.isEmpty();
    OperationJournal journal;
    if (journaled) {
        journal = albumCopyJournal(target);
        if (!settleOrAskToStopWaiting(
                m_folders.DataFolder, [&] { return settleBeforeOperation(m_folders.DataFolder, {target}); },
                QStringLiteral("前回中断されたファイル操作を完了できないため、アルバムをコピーできません。"),
                albumTransferTitle(kind))) {
            m_host.setBusy(false);
            return false;
        }
        if (!writeJournal(m_folders.DataFolder, journal)) {
            fail(kind, 0);
            return false;
        }
    }
    const bool targetMade = orvi::SafeDir(target, orvi::kMaskHiddenFolders).isEmpty();
    if (targetMade && !makeFolder(target).ok()) {
        if (journaled)
            removeJournal(m_folders.DataFolder);
        fail(kind, 0);
        return false;
    }
    if (inStock && !copyStockEntry(journaled ? &journal : nullptr, target, targetMade))
        return false;
    const QString text = albumTransferProgressText(kind);
    const int failuresBefore = writeFailureCount();
    m_host.ProgressDisp(text, 0, max, 1);
    // The pictures are copied on all cores while the window paints and counts them.
    QStringList names;
    for (int16_t i = 0; i < picN; ++i)
        names << m_control.FileName(i);
    ParallelJobsOptions options;
    options.onDone = [&](int done) { m_host.ProgressDisp(text, done, max, 2); };
    bool copied =
        !runWindowJobs(
             picN,
             [&](int i) { return transferPicture(ShellOperations::kCopy, m_album.OpenAlbFolder, names[i], target); },
             options)
             .contains(false);
    if (journaled)
        removeJournal(m_folders.DataFolder);
    if (copied && !inStock)
        copied = transferInformation(ShellOperations::kCopy, m_album.AlbumInfoFolder, target, kind, max);
    if (!copied && windowJobsEnding()) {
        // The program ends: the copy stops without a word, the source whole.
        m_host.ProgressDisp(text, 0, max, 0);
        m_host.setBusy(false);
        return false;
    }
    if (!copied) {
        // A full disk stops the copy: the source is whole, the copy is not, and the user hears why.
        fail(kind, max, writeFailureCount() != failuresBefore ? lastFailedWriteReason() : QString());
        m_host.refreshTreeNode(chosen);
        return false;
    }

    m_host.ProgressDisp(text, 0, max, 0);
    m_host.setBusy(false);
    if (msgBox(albumCopiedQuestion(), MsgButtons::YesNo, albumTransferTitle(kind)) == MsgResult::Yes) {
        m_host.OpenAlbum(target, false, false, false);
        if (m_control.AlbOpened() && m_host.listIndexNo() == 0) {
            m_host.refreshTreeNode(chosen);
            m_host.RevealFolderInTree(m_album.OpenAlbFolder);
        }
    } else {
        m_host.refreshTreeNode(chosen);
    }
    return true;
}

OperationJournal AlbumTransferCommand::albumCopyJournal(const QString& target) const
{
    OperationJournal journal;
    journal.kind = OperationJournal::Kind::AlbumCopy;
    journal.sourceFolder = m_album.OpenAlbFolder;
    journal.sourceInfoFolder = m_album.AlbumInfoFolder;
    journal.targetFolder = target;
    for (int16_t i = 0; i < m_control.PicN(); ++i) {
        const QString name = m_control.FileName(i);
        if (!orvi::IsPlainFileName(name) || !pathExists(orvi::childPath(m_album.OpenAlbFolder, name)) ||
            pathExists(orvi::childPath(target, name)))
            continue;
        journal.pictures.append({name, name, -1});
        journal.files.append({orvi::childPath(m_album.OpenAlbFolder, name), orvi::childPath(target, name),
                              int(journal.pictures.size() - 1), false});
    }
    return journal;
}

bool AlbumTransferCommand::copyStockEntry(OperationJournal* journal, const QString& target, bool targetMade)
{
    if (!m_control.MoveStockFolder(ShellOperations::kCopy, m_album.OpenAlbFolder, target)) {
        // No entry was made: nothing of the copy stays.
        if (targetMade)
            removeFolder(target);
        if (journal)
            removeJournal(m_folders.DataFolder);
        fail(AlbumTransfer::Copy, 0);
        return false;
    }
    if (journal) {
        // A journal that cannot say so still lets the next start find the entry and complete the copy.
        journal->phase = 1;
        journal->targetInfoFolder = m_control.SearchStockFolder(target);
        writeJournal(m_folders.DataFolder, *journal);
    }
    return true;
}

void AlbumTransferCommand::fail(AlbumTransfer kind, int max, const QString& reason)
{
    if (max > 0)
        m_host.ProgressDisp(albumTransferProgressText(kind), 0, max, 0);
    m_host.setBusy(false);
    m_host.RefreshViews(false);
    msgBox(reason.isEmpty() ? albumTransferFailure(kind)
                            : albumTransferFailure(kind) + QStringLiteral("\r\n\r\n") + reason,
           MsgButtons::OK, albumTransferTitle(kind));
}

} // namespace zv
