#include "app/mainwindow/commands/TrashDeleteCommand.h"

#include "app/foundation/internaltrash.h"
#include "app/foundation/journal/operationjournal.h"
#include "app/foundation/toolrecords.h"
#include "app/foundation/typedtext.h"
#include "app/mainwindow/commands/datecommentrules.h"
#include "app/mainwindow/commands/trashdeleterules.h"
#include "app/mainwindow/state/mainsettings.h"
#include "app/mainwindow/state/openalbumstate.h"
#include "control/IORVI.h"
#include "control/base/derivednames.h"
#include "control/base/pathhelpers.h"
#include "platform/fs/attributes.h"
#include "platform/fs/fileops.h"
#include "platform/fs/safewrite.h"
#include "platform/prompt/prompt.h"

#include <QStorageInfo>

namespace zv {

namespace {

const QString kProgress = QStringLiteral("移動中:");

// The path of an existing file as spelled on disk (hidden ones too), or empty.
QString existing(const QString& path)
{
    if (path.isEmpty())
        return QString();
    QString folder, name;
    splitLastPart(path, folder, name);
    const QString found = orvi::SafeDir(path, orvi::kMaskHiddenFiles);
    return found.isEmpty() ? QString() : childPath(folder, found);
}

bool makeWritable(const QString& path)
{
    const int a = fileAttributes(path);
    return a >= 0 && (!(a & Attr::ReadOnly) || setFileAttributes(path, a & ~Attr::ReadOnly).ok());
}

// A file moved where nothing of its name is: made writable first when it is read-only.
bool moveFile(const QString& from, const QString& to)
{
    return makeWritable(from) && moveEntry(from, to).ok();
}

QString parentFolder(const QString& path)
{
    QString folder, name;
    splitLastPart(path, folder, name);
    return folder;
}

bool ensureFolder(const QString& path, bool hidden)
{
    const int a = fileAttributes(path);
    if (a < 0)
        return makeFolder(path).ok() && (!hidden || setFileAttributes(path, Attr::Hidden).ok());
    // A mark lost on the way (an earlier emptying removed the folder's list) comes back.
    if (hidden && (a & Attr::Directory) && !(a & Attr::Hidden))
        setFileAttributes(path, (a & Attr::ReadOnly) | Attr::Hidden);
    return (a & Attr::Directory) != 0;
}

} // namespace

void TrashDeleteCommand::end()
{
    m_ctx.host.setBusy(false);
    m_ctx.host.RefreshViews(false);
}

bool TrashDeleteCommand::prepareTrashFolders()
{
    const QString folder = m_folders.TrashFolder;
    const int a = fileAttributes(folder);
    if (a < 0) {
        if (!makeFolder(folder).ok())
            return false;
    } else if (!(a & Attr::Directory)) {
        return false;
    } else if (a & Attr::Hidden) {
        setFileAttributes(folder, a & ~Attr::Hidden);
    }
    return ensureFolder(m_folders.TrashSFolder, true) && ensureFolder(m_folders.TrashRFolder, true);
}

void TrashDeleteCommand::purgeEntry(int position)
{
    const int n = m_trash.TrashNos()[size_t(position)];
    const QString trashName = InternalTrash::GetTrashFileName(n, m_trash.Entries()[size_t(position)].PicInfo.FileName);
    if (trashName.isEmpty() || !orvi::IsPlainFileName(trashName))
        return;
    const QString thumb = orvi::GetThumbnailBasePath(m_folders.TrashFolder, trashName);
    const QStringList paths = {
        childPath(m_folders.TrashFolder, trashName), thumb + QStringLiteral(".jpg"), thumb + QStringLiteral("j.jpg"),
        thumb + QStringLiteral(".bmp"),
        orvi::GetRotatedFilePath(m_folders.TrashFolder, trashName, m_ctx.settings.AviExcuteEnable)};
    for (const QString& p : paths) {
        const QString found = existing(p);
        if (!found.isEmpty() && makeWritable(found))
            removeFile(found);
    }
}

QList<JournalFile> TrashDeleteCommand::planPicture(const QString& fileName, const QString& trashName,
                                                   int journalIndex) const
{
    QList<JournalFile> files;
    const QString album = m_ctx.album.OpenAlbFolder;
    const QString info = m_ctx.album.AlbumInfoFolder;
    const QString picture = orvi::IsPlainFileName(fileName) ? existing(childPath(album, fileName)) : QString();
    if (!picture.isEmpty())
        files.append({picture, childPath(m_folders.TrashFolder, trashName), journalIndex, false});
    const QString from = orvi::GetThumbnailBasePath(info, fileName);
    const QString to = orvi::GetThumbnailBasePath(m_folders.TrashFolder, trashName);
    for (const char* ending : {".jpg", "j.jpg", ".bmp"}) {
        const QString f = existing(from + QLatin1String(ending));
        if (!f.isEmpty())
            files.append({f, to + QLatin1String(ending), -1, true});
    }
    const int avi = m_ctx.settings.AviExcuteEnable;
    const QString copy = existing(orvi::GetRotatedFilePath(info, fileName, avi));
    if (!copy.isEmpty())
        files.append({copy, orvi::GetRotatedFilePath(m_folders.TrashFolder, trashName, avi), -1, true});
    return files;
}

bool TrashDeleteCommand::movePicture(const QList<JournalFile>& files, QList<Moved>& moved)
{
    for (const JournalFile& f : files) {
        // Thumbnails and corrected copies can be made again: a failure there is not reported.
        if (moveFile(f.from, f.to))
            moved.append({f.from, f.to});
        else if (!f.derived)
            return false;
    }
    return true;
}

void TrashDeleteCommand::mnuEditDeleteInAlb_Click()
{
    orvi::IORVI& c = m_ctx.orvi;
    if (!c.AlbOpened() || c.PicN() == 0 || m_ctx.host.fullFrameVisible() ||
        c.AlbOpenMode().compare(QLatin1String("ReadOnly"), Qt::CaseInsensitive) == 0 || !c.WritableDisk())
        return;
    Run run;
    run.title = trashDeleteTitle();
    // The trash table keeps each picture's album folder in CP932: an album it cannot name
    // is refused before anything is asked or moved.
    if (const QString refusal = UnstorableFolderMessage(m_ctx.album.OpenAlbFolder,
                                                        QStringLiteral("写真をｾﾞﾝﾄﾞﾗﾎﾞﾘｽﾄのゴミ箱に移動できません。"));
        !refusal.isEmpty()) {
        msgBox(refusal, MsgButtons::OK, run.title, MsgIcon::Exclamation);
        return;
    }
    if (chooseAndConfirm(run) && makeRoom(run) && listInTrash(run))
        moveAndRemove(run);
}

void TrashDeleteCommand::fail(const Run& run)
{
    m_ctx.host.setBusy(false);
    msgBox(trashDeleteError(), MsgButtons::OK, run.title);
    end();
}

void TrashDeleteCommand::failWithReason(const Run& run, const QString& reason)
{
    const int count = int(run.list.size());
    m_ctx.host.ProgressDisp(kProgress, count, count, 0);
    m_ctx.host.setBusy(false);
    msgBox(reason.isEmpty() ? trashDeleteError() : trashDeleteError() + QStringLiteral("\r\n\r\n") + reason,
           MsgButtons::OK, run.title);
    end();
}

bool TrashDeleteCommand::chooseAndConfirm(Run& run)
{
    orvi::IORVI& c = m_ctx.orvi;
    m_ctx.host.setBusy(true);
    const bool synced = m_trash.SyncTrashInfo();
    m_ctx.host.setBusy(false);
    if (!synced) {
        fail(run);
        return false;
    }
    m_ctx.host.RefreshViews(true);
    m_ctx.host.explain(run.title, trashDeleteExplanation(), m_ctx.settings.TrashMoveDescription);

    QList<bool> selected;
    for (int i = 0; i < c.PicN(); ++i)
        selected.append(c.Selected(int16_t(i)));
    run.list = focusAndSelected(selected, m_ctx.album.FocusPicNo);
    if (run.list.isEmpty() ||
        msgBox(trashDeleteConfirmation(run.list), MsgButtons::OKCancel, run.title, MsgIcon::None, 2) != MsgResult::OK) {
        end();
        return false;
    }

    ToolRecordProcedures procedures(c);
    for (int n : run.list)
        run.records.append(procedures.GetPictureRecord(n));
    return true;
}

bool TrashDeleteCommand::makeRoom(Run& run)
{
    m_trash.LoadTrashInfo();
    // Entries of the same name from this album leave the trash for good, if the user
    // agrees; the room is checked with them gone, before any of them is deleted.
    QList<QPair<int, int>> clashes; // trash position, record
    QList<int> purge;
    for (int r = 0; r < run.records.size(); ++r)
        for (int t :
             trashClashes(m_trash.Entries(), m_trash.TrashN(), run.records[r].FileName, m_ctx.album.OpenAlbFolder)) {
            clashes.append({t, r});
            if (!purge.contains(t))
                purge.append(t);
        }
    const int count = int(run.list.size());
    if (!trashHasRoom(m_trash.TrashN() - int(purge.size()), count)) {
        msgBox(trashFullMessage(), MsgButtons::OK, run.title);
        end();
        return false;
    }
    for (const auto& [t, r] : clashes) {
        if (msgBox(trashSameNameQuestion(m_trash.Entries()[size_t(t)].PicInfo, run.records[r]), MsgButtons::YesNo,
                   run.title, MsgIcon::Information, 2) != MsgResult::Yes) {
            msgBox(trashDeleteRefused(), MsgButtons::OK, run.title);
            end();
            return false;
        }
    }
    if (!purge.isEmpty()) {
        for (int t : purge)
            purgeEntry(t);
        m_trash.setTrashN(int16_t(removeTrashEntries(m_trash.TrashNos(), m_trash.Entries(), m_trash.TrashN(), purge)));
    }
    run.numbers = freeTrashNumbers(m_trash.TrashNos(), m_trash.TrashN(), count);
    if (run.numbers.size() != count) {
        fail(run);
        return false;
    }
    return true;
}

bool TrashDeleteCommand::listInTrash(Run& run)
{
    const int count = int(run.list.size());
    m_ctx.host.RefreshViews(false);
    m_ctx.host.setBusy(true);
    m_ctx.host.ProgressDisp(kProgress, 0, count, 1);
    if (!prepareTrashFolders()) {
        m_ctx.host.ProgressDisp(kProgress, count, count, 0);
        fail(run);
        return false;
    }
    // The trash table lists the pictures before their files move, under a journal that
    // lets the next start complete or take back what a kill interrupted; the album gives
    // its records up only after the files arrived.
    run.dataFolder = parentFolder(m_folders.TrashFolder);
    planJournal(run);
    run.firstNew = m_trash.TrashN();
    // A waiting operation stops the delete only where it changes the album or the trash; the
    // box names the drive it waits for and lets the user stop waiting.
    if (!settleOrAskToStopWaiting(
            run.dataFolder,
            [&] {
                return settleBeforeOperation(
                    run.dataFolder, {run.journal.sourceFolder, run.journal.sourceInfoFolder, run.journal.targetFolder});
            },
            trashDeleteError(), run.title)) {
        m_ctx.host.ProgressDisp(kProgress, count, count, 0);
        m_ctx.host.setBusy(false);
        end();
        return false;
    }
    if (!writeJournal(run.dataFolder, run.journal)) {
        failWithReason(run, lastWriteFailure());
        return false;
    }
    addEntries(run, run.planned);
    if (!m_trash.SaveTrashInfo()) {
        const QString reason = m_trash.SaveFailure();
        addEntries(run, {});
        removeJournal(run.dataFolder);
        failWithReason(run, reason);
        return false;
    }
    run.journal.phase = 1;
    if (!writeJournal(run.dataFolder, run.journal)) {
        const QString reason = lastWriteFailure();
        addEntries(run, {});
        m_trash.SaveTrashInfo();
        removeJournal(run.dataFolder);
        failWithReason(run, reason);
        return false;
    }
    return true;
}

void TrashDeleteCommand::planJournal(Run& run)
{
    OperationJournal& journal = run.journal;
    journal.kind = OperationJournal::Kind::TrashDelete;
    journal.sourceFolder = m_ctx.album.OpenAlbFolder;
    journal.sourceInfoFolder = m_ctx.album.AlbumInfoFolder;
    journal.targetFolder = m_folders.TrashFolder;
    journal.targetInfoFolder = m_folders.TrashFolder;
    for (int k = 0; k < int(run.list.size()); ++k) {
        const orvi::PictureInfo& rec = run.records[k];
        const QString trashName = InternalTrash::GetTrashFileName(run.numbers[k], rec.FileName);
        if (trashName.isEmpty() || !orvi::IsPlainFileName(trashName)) {
            run.failed.append(QString::number(run.list[k] + 1) + QStringLiteral(" : ") + rec.FileName);
            continue;
        }
        const QList<JournalFile> files = planPicture(rec.FileName, trashName, int(journal.pictures.size()));
        journal.pictures.append({rec.FileName, rec.FileName, run.numbers[k]});
        journal.records.append(rec);
        journal.files.append(files);
        run.planned.append(k);
        run.plans.append(files);
    }
}

void TrashDeleteCommand::addEntries(const Run& run, const QList<int>& which)
{
    m_trash.setTrashN(int16_t(run.firstNew));
    for (int k : which) {
        const int slot = m_trash.TrashN();
        m_trash.TrashNos()[size_t(slot)] = int16_t(run.numbers[k]);
        m_trash.Entries()[size_t(slot)] = TrashEntry{m_ctx.album.OpenAlbFolder, run.records[k]};
        m_trash.setTrashN(int16_t(slot + 1));
    }
}

void TrashDeleteCommand::moveAndRemove(Run& run)
{
    orvi::IORVI& c = m_ctx.orvi;
    const int count = int(run.list.size());
    QList<int16_t> removed;
    QList<int> arrived;
    QList<Moved> moved;
    // Before each picture the folders are looked at: a drive that went stops the delete.
    OperationDriveCheck drives(run.dataFolder);
    const QByteArray albumDevice = QStorageInfo(m_ctx.album.OpenAlbFolder).device();
    for (int i = 0; i < run.planned.size(); ++i) {
        const int k = run.planned[i];
        m_ctx.host.ProgressDisp(kProgress, k, count, 2);
        // A step that failed because its drive went is a stop too.
        const bool carried = drives.here() && movePicture(run.plans[i], moved);
        if (!carried && !drives.here()) {
            // Nothing goes back and no record changes (either would reach the folder a drive
            // left standing): the journal completes the delete once the drive is back.
            m_ctx.host.ProgressDisp(kProgress, count, count, 0);
            m_ctx.host.setBusy(false);
            drives.waitForDrive(QStringLiteral("ゴミ箱への移動"), run.title);
            // The album waits with the journal, opened by no one until its drive is back: it
            // closes with its edits saved, so that nothing is typed into records the completed
            // delete then carries as they were when it began. One whose own drive went closes
            // writing nothing into the folder the drive left standing (the control refuses it),
            // and the window says so.
            const QString folder = m_ctx.album.OpenAlbFolder;
            if (c.AlbOpened() && c.AlbumClose(QString(), QString(), true)) {
                m_ctx.album.OpenAlbFolder.clear();
                if (QStorageInfo(folder).device() != albumDevice)
                    msgBox(albumClosedWithItsDriveText(folder), MsgButtons::OK, QStringLiteral("アルバムを閉じました"),
                           MsgIcon::Exclamation);
            }
            m_ctx.host.ArrangeWindowLayout();
            m_ctx.host.RefreshViews(false);
            return;
        }
        if (!carried) {
            run.failed.append(QString::number(run.list[k] + 1) + QStringLiteral(" : ") + run.records[k].FileName);
            continue;
        }
        arrived.append(k);
        removed.append(int16_t(run.list[k]));
    }
    m_ctx.host.ProgressDisp(kProgress, count, count, 0);
    if (arrived.size() != run.planned.size())
        keepArrivedOnly(run, arrived);
    if (!removed.isEmpty()) {
        const bool indexGone = removed.contains(c.IndexPicNo());
        c.RemovePicFile(int16_t(removed.size()), removed);
        // The numbers moved: a pending cut no longer names its picture.
        if (m_cancelCut)
            m_cancelCut();
        if (indexGone)
            c.setIndexPicNo(0);
        m_ctx.album.AlbEdited = true;
        // The album's shorter table reaches the disk before the journal goes; when it
        // cannot (a full disk), the journal stays so that the next start or open finishes it.
        c.ReSaveAlbumInfo();
        const LateWriteCheck late; // a failed save of the table above was reported by the control
        m_ctx.host.UpdateAlbumRecords(true);
        m_ctx.host.ArrangeWindowLayout();
        if (!c.Edited())
            late.tell(run.title);
    }
    if (removed.isEmpty() || !c.Edited())
        removeJournal(run.dataFolder);
    m_ctx.host.setBusy(false);
    if (!run.failed.isEmpty())
        msgBox(trashDeleteError() + QStringLiteral("\r\n\r\n") + run.failed.join(QStringLiteral("\r\n")),
               MsgButtons::OK, run.title);
}

void TrashDeleteCommand::keepArrivedOnly(const Run& run, const QList<int>& arrived)
{
    // A picture whose file stayed keeps its place in the album, not in the trash.
    const OperationJournal& journal = run.journal;
    OperationJournal kept = journal;
    kept.pictures.clear();
    kept.records.clear();
    kept.files.clear();
    for (int i = 0; i < run.planned.size(); ++i) {
        if (!arrived.contains(run.planned[i]))
            continue;
        const int index = int(kept.pictures.size());
        kept.pictures.append(journal.pictures[i]);
        kept.records.append(journal.records[i]);
        for (JournalFile f : run.plans[i]) {
            if (!f.derived)
                f.picture = index;
            kept.files.append(f);
        }
    }
    writeJournal(run.dataFolder, kept);
    addEntries(run, arrived);
    m_trash.SaveTrashInfo();
}

} // namespace zv
