#include "app/mainwindow/commands/TrashRestoreCommand.h"

#include "app/foundation/albumfiles.h"
#include "app/foundation/internaltrash.h"
#include "app/foundation/journal/operationjournal.h"
#include "app/mainwindow/commands/trashrestorerules.h"
#include "app/mainwindow/state/mainsettings.h"
#include "app/mainwindow/state/openalbumstate.h"
#include "control/IORVI.h"
#include "control/base/albuminfofiles.h"
#include "control/base/derivednames.h"
#include "control/base/pathhelpers.h"
#include "platform/fs/attributes.h"
#include "platform/fs/dirlookup.h"
#include "platform/fs/entryhelpers.h"
#include "platform/fs/fileops.h"
#include "platform/fs/pathjoin.h"
#include "platform/prompt/prompt.h"

#include <QFileInfo>

#include <memory>

namespace zv {

namespace {

const QString kProgress = QStringLiteral("移動中:");
const char* const kThumbEndings[] = {".jpg", "j.jpg", ".bmp"};

// The path of a plain or hidden file of that name in the folder (ignoring case), or empty.
QString fileIn(const QString& folder, const QString& name)
{
    if (folder.isEmpty() || name.isEmpty() || !orvi::IsPlainFileName(name))
        return QString();
    const QString found = orvi::SafeDir(childPath(folder, name), orvi::kMaskHiddenFiles);
    return found.isEmpty() ? QString() : childPath(folder, found);
}

bool ensureHiddenFolder(const QString& path)
{
    const int a = fileAttributes(path);
    if (a >= 0)
        return (a & Attr::Directory) != 0;
    return makeFolder(path).ok() && setFileAttributes(path, Attr::Hidden).ok();
}

void removeIfExists(const QString& path)
{
    if (!path.isEmpty() && fileAttributes(path) >= 0)
        removeFile(path);
}

} // namespace

// The positions that go into one album, waiting for their records and moves.
struct TrashRestoreCommand::Group
{
    QString folder;     // the album folder
    QString infoFolder; // where its information lies (its stock folder, or itself)
    QList<int> positions;
};

TrashRestoreCommand::TrashRestoreCommand(PictureEditContext& context, InternalTrash& trash, const TrashFolders& folders,
                                         Setup setup)
    : m_ctx(context), m_trash(trash), m_folders(folders), m_setup(std::move(setup))
{
    if (!m_setup.freeSpace)
        m_setup.freeSpace = [](const QString& folder) { return GetAvailableSpace(folder); };
}

QString TrashRestoreCommand::infoFolderOf(const QString& folder)
{
    const QString stock = m_ctx.orvi.SearchStockFolder(folder);
    return stock.isEmpty() ? folder : stock;
}

bool TrashRestoreCommand::lockedAt(const QString& folder)
{
    auto album = std::make_unique<orvi::AlbumInfo>();
    auto pictures = std::make_unique<orvi::PictureTable>();
    bool old = false;
    return orvi::OpenAlbumInfo(infoFolderOf(folder), *album, *pictures, old) >= 1 && album->ReadOnlyAlb;
}

bool TrashRestoreCommand::entryClashes(int entry, const QString& folder, const QString& fileName) const
{
    for (int i = 0; i < m_trash.TrashN(); ++i) {
        if (i == entry)
            continue;
        const TrashEntry& other = m_trash.Entries()[size_t(i)];
        if (other.OriginFolder == folder && other.PicInfo.FileName.compare(fileName, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool TrashRestoreCommand::chooseAnother(int entry, QString& origin)
{
    const QString f = m_trash.Entries()[size_t(entry)].PicInfo.FileName;
    const QString title = TrashRestoreText::title();
    for (;;) {
        const QString chosen = m_setup.chooseFolder ? m_setup.chooseFolder(m_startFolder) : QString();
        if (chosen.isEmpty())
            return false;
        m_startFolder = chosen;
        if (!orvi::IsFolderWritable(chosen)) {
            msgBox(TrashRestoreText::chosenNotWritable(chosen), MsgButtons::OK, title);
            continue;
        }
        if (lockedAt(chosen)) {
            msgBox(TrashRestoreText::chosenLocked(chosen), MsgButtons::OK);
            continue;
        }
        if (entryClashes(entry, chosen, f)) {
            msgBox(TrashRestoreText::chosenClash(), MsgButtons::OK, title);
            continue;
        }
        m_trash.Entries()[size_t(entry)].OriginFolder = chosen;
        origin = chosen;
        return true;
    }
}

bool TrashRestoreCommand::checkDestination(int position, const QList<int>& restoreNos)
{
    const int e = restoreNos[position];
    const QString f = m_trash.Entries()[size_t(e)].PicInfo.FileName;
    QString o = m_trash.Entries()[size_t(e)].OriginFolder;
    const QString title = TrashRestoreText::title();

    bool choose = false;
    if (!isFolder(o)) {
        if (msgBox(TrashRestoreText::originMissing(f, o), MsgButtons::YesNo) != MsgResult::Yes)
            return false;
        choose = true;
    } else {
        const QString taken = fileIn(o, f);
        if (!taken.isEmpty() && QFileInfo(taken).size() > 0) {
            if (msgBox(TrashRestoreText::nameTaken(f, o), MsgButtons::YesNo) != MsgResult::Yes)
                return false;
            choose = true;
        }
    }
    for (;;) {
        if (choose && !chooseAnother(e, o))
            return false;
        choose = false;
        if (!orvi::IsFolderWritable(o)) {
            if (msgBox(TrashRestoreText::originNotWritable(o), MsgButtons::YesNo, title) != MsgResult::Yes)
                return false;
            choose = true;
            continue;
        }
        // A run of entries for one album reads its information once.
        if (o != m_lockReadFolder) {
            m_lockReadFolder = o;
            m_lockReadLocked = lockedAt(o);
        }
        if (!m_lockReadLocked)
            return true;
        if (o == m_declinedFolder)
            return false;
        if (msgBox(TrashRestoreText::originLocked(o), MsgButtons::YesNo, title) != MsgResult::Yes) {
            m_declinedFolder = o;
            return false;
        }
        m_lockReadFolder.clear();
        choose = true;
    }
}

bool TrashRestoreCommand::checkBeforeRestore(int position, const Group& pending)
{
    const QString title = TrashRestoreText::title();
    const int e = m_nos[position];
    const TrashEntry& entry = m_trash.Entries()[size_t(e)];
    const QString f = entry.PicInfo.FileName;
    const QString o = entry.OriginFolder;
    const int t = m_trash.TrashNos()[size_t(e)];
    const QString trashName = InternalTrash::GetTrashFileName(t, f);

    // R1: the record's name reaches the disk only as one path element.
    if (trashName.isEmpty() || !orvi::IsPlainFileName(f) || !orvi::IsPlainFileName(trashName) ||
        orvi::SafeDir(childPath(m_folders.TrashFolder, trashName), orvi::kMaskFiles).isEmpty()) {
        msgBox(TrashRestoreText::trashFileMissing(f), MsgButtons::OK, title);
        return false;
    }
    // R2
    const QString stock = m_ctx.orvi.SearchStockFolder(o);
    const qint64 needed = m_trash.GetTrashEntrySize(m_folders.TrashFolder, t, f, stock) + 100000;
    if (m_setup.freeSpace(o) < needed) {
        if (o != m_lastNoRoomFolder) {
            m_lastNoRoomFolder = o;
            msgBox(TrashRestoreText::noRoom(), MsgButtons::OK, title);
        }
        return false;
    }
    // R3: the pictures there, and those waiting to go there in this run.
    QStringList names;
    ListPictureFiles(o, names, m_setup.types);
    const bool samePending = pending.folder == o;
    if (names.size() + (samePending ? pending.positions.size() : 0) >= orvi::kMaxPictures) {
        msgBox(TrashRestoreText::albumFull(), MsgButtons::OK, title);
        return false;
    }
    // R4: an empty file of the name is replaced; any other stays.
    bool taken = false;
    for (const QString& name : names) {
        if (name.compare(f, Qt::CaseInsensitive) == 0 && QFileInfo(childPath(o, name)).size() > 0)
            taken = true;
    }
    if (samePending) {
        for (int p : pending.positions)
            if (m_trash.Entries()[size_t(m_nos[p])].PicInfo.FileName.compare(f, Qt::CaseInsensitive) == 0)
                taken = true;
    }
    if (taken) {
        msgBox(TrashRestoreText::sameName(f, o), MsgButtons::OK, title);
        return false;
    }
    // R5
    QList<DirEntry> all;
    dirList(childPath(o, QStringLiteral("*")), Attr::Hidden, all);
    for (const DirEntry& d : all) {
        if ((d.attributes & Attr::Hidden) && d.name.compare(f, Qt::CaseInsensitive) == 0) {
            msgBox(TrashRestoreText::hiddenSameName(d.name), MsgButtons::OK, title);
            return false;
        }
    }
    return true;
}

// One group's restore on its way: the album's records and the files of every position.
struct TrashRestoreCommand::RestoreBatch
{
    std::unique_ptr<orvi::AlbumInfo> album = std::make_unique<orvi::AlbumInfo>();
    std::unique_ptr<orvi::PictureTable> table = std::make_unique<orvi::PictureTable>();
    int16_t firstNew = 0;
    OperationJournal journal;
    QList<int> placed;
    QList<QList<JournalFile>> plans;
    // Made once the journal is written: it watches the folders from the album's first change.
    std::unique_ptr<OperationDriveCheck> drives;
};

void TrashRestoreCommand::flush(Group& group)
{
    if (group.positions.isEmpty())
        return;
    const QList<int> positions = group.positions;
    group.positions.clear();
    RestoreBatch b;
    if (!readTargetAlbum(group, positions, b))
        return;
    b.firstNew = b.album->PicN;
    planRestore(group, positions, b);
    if (b.placed.isEmpty())
        return;
    const QString dataFolder = m_ctx.dataFolder;
    if (!writeRestoreRecords(group, b))
        return;
    OperationDriveCheck& drives = *b.drives;
    const QList<int> stayed = moveRestoredFiles(group, b, drives);
    if (drives.stopped()) {
        waitForDrive(group, drives);
        return;
    }
    if (!stayed.isEmpty()) {
        // A picture that stayed in the trash takes its record back out of the album.
        orvi::AlbumInfo& album = *b.album;
        orvi::PictureTable& table = *b.table;
        int w = b.firstNew;
        for (int i = 0; i < b.placed.size(); ++i) {
            if (stayed.contains(i))
                continue;
            table[size_t(w)] = table[size_t(b.firstNew + i)];
            ++w;
        }
        album.PicN = int16_t(w);
        if (album.IndexPicNo >= album.PicN)
            album.IndexPicNo = 0;
        if (!SaveAlbumInfo(group.infoFolder, album, table))
            return; // the journal stays: the next start settles the album with its files
    }
    removeJournal(dataFolder);
}

bool TrashRestoreCommand::readTargetAlbum(const Group& group, const QList<int>& positions, RestoreBatch& b)
{
    orvi::AlbumInfo& album = *b.album;
    orvi::PictureTable& table = *b.table;
    bool old = false;
    const int16_t read = orvi::OpenAlbumInfo(group.infoFolder, album, table, old);
    // Information that no reader took is damaged: appending to an empty one would lose it.
    const bool damaged =
        read == orvi::kInfoFailure ||
        (read == orvi::kInfoNone &&
         (IsAlbumFolder(group.infoFolder) ||
          !orvi::SafeDir(childPath(group.infoFolder, QStringLiteral("sFolder/PicInfo3.afi")), orvi::kMaskHiddenFiles)
               .isEmpty()));
    if (damaged) {
        for (int p : positions)
            m_flagged[p] = true;
        msgBox(TrashRestoreText::infoUnreadable(group.folder), MsgButtons::OK, TrashRestoreText::title());
        return false;
    }
    if (read <= 0) {
        album = orvi::AlbumInfo{};
        album.IndexPicNo = 0;
        table = orvi::PictureTable{};
    }
    return true;
}

// The records and the files of every position, under one journal.
void TrashRestoreCommand::planRestore(const Group& group, const QList<int>& positions, RestoreBatch& b)
{
    orvi::AlbumInfo& album = *b.album;
    orvi::PictureTable& table = *b.table;
    OperationJournal& journal = b.journal;
    const int avi = m_ctx.settings.AviExcuteEnable;
    journal.kind = OperationJournal::Kind::PictureMove;
    journal.sourceFolder = m_folders.TrashFolder;
    journal.sourceInfoFolder = m_folders.TrashFolder;
    journal.targetFolder = group.folder;
    journal.targetInfoFolder = group.infoFolder;
    for (int p : positions) {
        const int e = m_nos[p];
        const orvi::PictureInfo& rec = m_trash.Entries()[size_t(e)].PicInfo;
        if (album.PicN >= orvi::kMaxPictures) {
            m_flagged[p] = true;
            continue;
        }
        const QString trashName = InternalTrash::GetTrashFileName(m_trash.TrashNos()[size_t(e)], rec.FileName);
        QList<JournalFile> files;
        const int index = int(journal.pictures.size());
        files.append(
            {childPath(m_folders.TrashFolder, trashName), childPath(group.folder, rec.FileName), index, false});
        const QString from = orvi::GetThumbnailBasePath(m_folders.TrashFolder, trashName);
        const QString to = orvi::GetThumbnailBasePath(group.infoFolder, rec.FileName);
        for (const char* ending : kThumbEndings) {
            const QString found = fileIn(m_folders.TrashSFolder, orvi::GetFileName(from + QLatin1String(ending)));
            if (!found.isEmpty())
                files.append({found, to + QLatin1String(ending), -1, true});
        }
        const QString copy = fileIn(m_folders.TrashRFolder,
                                    orvi::GetFileName(orvi::GetRotatedFilePath(m_folders.TrashFolder, trashName, avi)));
        if (!copy.isEmpty())
            files.append({copy, orvi::GetRotatedFilePath(group.infoFolder, rec.FileName, avi), -1, true});
        table[size_t(album.PicN)] = rec;
        ++album.PicN;
        journal.pictures.append({rec.FileName, rec.FileName, -1});
        journal.records.append(rec);
        journal.files.append(files);
        b.placed.append(p);
        b.plans.append(files);
    }
}

// The journal, then the album's records, then the journal's second phase: false (told,
// the positions flagged) when one of them could not be written.
bool TrashRestoreCommand::writeRestoreRecords(const Group& group, RestoreBatch& b)
{
    const QString title = TrashRestoreText::title();
    auto flagPlaced = [&] {
        for (int p : b.placed)
            m_flagged[p] = true;
    };
    const QString dataFolder = m_ctx.dataFolder;
    if (!settleOrAskToStopWaiting(
            dataFolder,
            [&] {
                return settleBeforeOperation(
                    dataFolder, {b.journal.sourceFolder, b.journal.targetFolder, b.journal.targetInfoFolder});
            },
            QStringLiteral("前回中断されたファイル操作を完了できないため、写真を復元できません。") +
                QStringLiteral("\r\n  ") + group.folder,
            title)) {
        flagPlaced();
        return false;
    }
    if (!writeJournal(dataFolder, b.journal)) {
        flagPlaced();
        msgBox(TrashRestoreText::infoNotSaved(group.folder), MsgButtons::OK, title);
        return false;
    }
    b.drives = std::make_unique<OperationDriveCheck>(dataFolder);
    if (!ensureHiddenFolder(childPath(group.infoFolder, QStringLiteral("sFolder"))) ||
        !ensureHiddenFolder(childPath(group.infoFolder, QStringLiteral("rFolder"))) ||
        !SaveAlbumInfo(group.infoFolder, *b.album, *b.table)) {
        flagPlaced();
        // A drive that went while the records were written (which went nowhere): nothing goes
        // back, and the journal waits for it as for one that goes between two pictures.
        if (!b.drives->here()) {
            waitForDrive(group, *b.drives);
            return false;
        }
        msgBox(TrashRestoreText::infoNotSaved(group.folder), MsgButtons::OK, title);
        return false;
    }
    b.journal.phase = 1;
    if (!writeJournal(dataFolder, b.journal)) {
        // Nothing has moved: the album gives the records back.
        b.album->PicN = b.firstNew;
        SaveAlbumInfo(group.infoFolder, *b.album, *b.table);
        removeJournal(dataFolder);
        flagPlaced();
        msgBox(TrashRestoreText::infoNotSaved(group.folder), MsgButtons::OK, title);
        return false;
    }
    return true;
}

// Nothing goes back and no record changes (either would reach the folder a drive left standing):
// the journal completes the restore once the drive is back.
void TrashRestoreCommand::waitForDrive(const Group& group, OperationDriveCheck& drives)
{
    drives.waitForDrive(QStringLiteral("ゴミ箱からの写真の復元"), TrashRestoreText::title());
    if (m_reopenFolder == group.folder)
        m_reopenFolder.clear(); // its album waits with the journal
}

// The files of every placed position, each once the drives are looked at; returns the indexes
// (into placed) whose picture stayed.
QList<int> TrashRestoreCommand::moveRestoredFiles(const Group& group, const RestoreBatch& b,
                                                  OperationDriveCheck& drives)
{
    QList<int> stayed;
    // A drive that went stops the restore: the pictures not moved yet stay listed in the trash
    // until the journal moves them.
    const auto stopAt = [&](int first) {
        for (int rest = first; rest < b.placed.size(); ++rest)
            m_flagged[b.placed[rest]] = true;
    };
    for (int i = 0; i < b.placed.size(); ++i) {
        const int p = b.placed[i];
        m_ctx.host.ProgressDisp(kProgress, p, int(m_nos.size()), 2);
        if (!drives.here()) {
            stopAt(i);
            break;
        }
        const JournalFile& picture = b.plans[i].first();
        // An empty file of the name gives way; the check allowed no other.
        const QString empty = fileIn(group.folder, orvi::GetFileName(picture.to));
        if (!empty.isEmpty() && QFileInfo(empty).size() == 0)
            removeFile(empty);
        if (!moveEntry(picture.from, picture.to).ok()) {
            if (!drives.here()) {
                stopAt(i); // it failed because its drive went: a stop, not a failure
                break;
            }
            stayed.append(i);
            m_flagged[p] = true;
            m_failedMoves << m_trash.Entries()[size_t(m_nos[p])].PicInfo.FileName;
            continue;
        }
        for (int k = 1; k < b.plans[i].size(); ++k) {
            // A stale derived file of the name belongs to no picture there.
            removeIfExists(b.plans[i][k].to);
            moveEntry(b.plans[i][k].from, b.plans[i][k].to);
        }
    }
    return stayed;
}

void TrashRestoreCommand::restore(const QList<int>& restoreNos)
{
    const int n = int(restoreNos.size());
    if (n == 0)
        return;
    for (int e : restoreNos)
        if (e < 0 || e >= m_trash.TrashN())
            return;
    const QString title = TrashRestoreText::title();
    m_nos = restoreNos;
    m_flagged = QList<bool>(n, false);
    m_startFolder = m_trash.Entries()[0].OriginFolder;
    m_lockReadFolder.clear();
    m_declinedFolder.clear();
    m_lastNoRoomFolder.clear();
    m_reopenFolder.clear();
    m_failedMoves.clear();

    m_ctx.host.RefreshViews(true);
    for (int p = 0; p < n; ++p) {
        if (!checkDestination(p, restoreNos))
            m_flagged[p] = true;
    }
    QStringList given;
    for (int p = 0; p < n; ++p)
        if (m_flagged[p])
            given << m_trash.Entries()[size_t(restoreNos[p])].PicInfo.FileName;
    if (!given.isEmpty())
        msgBox(TrashRestoreText::notRestored(given), MsgButtons::OK, title);

    m_ctx.host.setBusy(true);
    m_ctx.host.ProgressDisp(kProgress, 0, n, 1);
    restoreInGroups(restoreNos);

    m_ctx.host.RefreshViews(false);
    QList<int> restored;
    for (int p = 0; p < n; ++p)
        if (!m_flagged[p])
            restored.append(restoreNos[p]);
    bool trashSaved = true;
    if (!restored.isEmpty()) {
        m_trash.removeEntries(restored);
        trashSaved = m_trash.SaveTrashInfo();
    }
    m_ctx.host.ProgressDisp(kProgress, n, n, 0);
    m_ctx.host.setBusy(false);
    if (!m_failedMoves.isEmpty())
        msgBox(TrashRestoreText::notRestored(m_failedMoves), MsgButtons::OK, title);
    if (!trashSaved)
        msgBox(TrashRestoreText::trashNotSaved(), MsgButtons::OK, title);
    if (!m_reopenFolder.isEmpty() && m_setup.reopenAlbum) {
        m_ctx.host.setBusy(true);
        m_setup.reopenAlbum(m_reopenFolder);
        m_ctx.host.setBusy(false);
    }
    if (m_setup.refreshFolderTree)
        m_setup.refreshFolderTree();
    m_ctx.host.RefreshViews(false);
    m_ctx.host.setBusy(false);
}

// The entries not refused yet, one album (group) at a time in the table's order.
void TrashRestoreCommand::restoreInGroups(const QList<int>& restoreNos)
{
    const int n = int(restoreNos.size());
    const QString title = TrashRestoreText::title();
    Group group;
    for (int p = 0; p < n; ++p) {
        m_ctx.host.ProgressDisp(kProgress, p, n, 2);
        if (m_flagged[p])
            continue;
        const QString o = m_trash.Entries()[size_t(restoreNos[p])].OriginFolder;
        if (group.folder != o) {
            flush(group);
            group.folder = o;
            group.infoFolder = infoFolderOf(o);
        }
        if (!checkBeforeRestore(p, group)) {
            m_flagged[p] = true;
            continue;
        }
        // The open album gives up its information before records are written into it.
        if (m_ctx.orvi.AlbOpened() && o == m_ctx.album.OpenAlbFolder) {
            m_reopenFolder = m_ctx.album.OpenAlbFolder;
            // Its own edits reach the disk first; an album that could not save them stays
            // open and takes nothing, so that neither side's records are lost.
            if (!m_ctx.orvi.AlbumClose(QString(), QString(), true) || m_ctx.orvi.AlbOpened()) {
                m_flagged[p] = true;
                msgBox(TrashRestoreText::infoNotSaved(o), MsgButtons::OK, title);
                continue;
            }
        }
        group.positions.append(p);
    }
    flush(group);
}

} // namespace zv
