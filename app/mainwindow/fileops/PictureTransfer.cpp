#include "app/mainwindow/fileops/PictureTransfer.h"

#include "app/foundation/journal/operationjournal.h"
#include "app/foundation/paralleljobs.h"
#include "app/foundation/toolrecords.h"
#include "app/mainwindow/fileops/PictureFileTransfer.h"
#include "app/mainwindow/fileops/PictureTransferHost.h"
#include "app/mainwindow/fileops/TargetAlbumRecords.h"
#include "app/mainwindow/navigation/AlbumRecords.h"
#include "app/mainwindow/navigation/AlbumShelves.h"
#include "app/mainwindow/navigation/ProtectedFolders.h"
#include "app/mainwindow/navigation/albumfolderpath.h"
#include "app/mainwindow/navigation/clsListView.h"
#include "app/mainwindow/state/openalbumstate.h"
#include "control/IORVI.h"
#include "control/base/derivednames.h"
#include "control/base/pathhelpers.h"
#include "control/stock/stockrows.h"
#include "platform/fs/attributes.h"
#include "platform/fs/fileops.h"
#include "platform/fs/pathjoin.h"
#include "platform/fs/safewrite.h"
#include "platform/prompt/prompt.h"
#include "platform/text/crlf.h"

#include <QFileInfo>
#include <QStorageInfo>

#include <memory>

namespace zv {

namespace {

bool sameText(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

bool liesInOrIs(const QString& path, const QString& folder)
{
    return !folder.isEmpty() && (sameAlbumFolder(path, folder) || path.startsWith(folder + QLatin1Char('/')));
}

QString word(PictureOp op)
{
    return op == PictureOp::Move ? QStringLiteral("移動") : QStringLiteral("コピー");
}

// A question before a change that cannot be undone: OK and Cancel, Cancel the default.
bool ask(const QString& text, const QString& title)
{
    return msgBox(text, MsgButtons::OKCancel, title, MsgIcon::Information, 2) == MsgResult::OK;
}

QString withReason(const QString& text, const QString& reason)
{
    return reason.isEmpty() ? text : text + kCrLf + kCrLf + reason;
}

} // namespace

PictureTransfer::PictureTransfer(const Context& context) : m_ctx(context) {}

QList<int16_t> PictureTransfer::selectedOrFocus() const
{
    QList<int16_t> list;
    orvi::IORVI& c = m_ctx.control;
    if (!c.AlbOpened())
        return list;
    for (int16_t i = 0; i < c.PicN(); ++i)
        if (c.Selected(i))
            list.append(i);
    const int focus = m_ctx.album.FocusPicNo;
    if (list.isEmpty() && focus >= 0 && focus < c.PicN())
        list.append(int16_t(focus));
    return list;
}

QList<int16_t> PictureTransfer::selectedAndFocus() const
{
    QList<int16_t> list;
    orvi::IORVI& c = m_ctx.control;
    if (!c.AlbOpened())
        return list;
    for (int16_t i = 0; i < c.PicN(); ++i)
        if (c.Selected(i) || i == m_ctx.album.FocusPicNo)
            list.append(i);
    return list;
}

QString PictureTransfer::trashQuestion(const QStringList& names)
{
    if (names.size() == 1)
        return QStringLiteral("'") + names.first() + QStringLiteral("' をデスクトップのゴミ箱に移動しますか？");
    return QStringLiteral("これらの ") + QString::number(names.size()) +
           QStringLiteral(" 個の項目をデスクトップのゴミ箱に移動しますか？");
}

void PictureTransfer::MovePicturesToChosenFolder(int operation)
{
    orvi::IORVI& c = m_ctx.control;
    if (!c.AlbOpened() || c.PicN() == 0 || (operation != 2 && operation != 3))
        return;
    const PictureOp op = PictureOp(operation);
    const QList<int16_t> list = selectedOrFocus();
    if (list.isEmpty())
        return;
    m_ctx.host.RefreshViews(true);
    QString folder;
    for (;;) {
        const QString start = m_lastChosenFolder.isEmpty() ? m_ctx.album.OpenAlbFolder : m_lastChosenFolder;
        folder = m_ctx.host.chooseFolder(start, word(op) + QStringLiteral("先のフォルダを指定又は作成してください"));
        if (folder.isEmpty()) {
            m_ctx.host.RefreshViews(false);
            return;
        }
        m_lastChosenFolder = folder;
        if (!sameAlbumFolder(folder, m_ctx.album.OpenAlbFolder))
            break;
        msgBox(word(op) + QStringLiteral("先のフォルダが現在開いているフォルダになっています。"), MsgButtons::OK,
               word(op) + QStringLiteral("先のフォルダ指定"));
    }
    m_ctx.host.RefreshViews(false);
    MoveCopyDeletePictures(operation, int(list.size()), list, folder);
}

bool PictureTransfer::MoveCopyDeletePictures(int operation, int count, const QList<int16_t>& picNos,
                                             const QString& targetFolder)
{
    if (m_running)
        return false;
    m_running = true;
    m_ctx.host.RefreshViews(true);
    bool done = false;
    if (m_ctx.control.AlbOpened() && operation >= 1 && operation <= 3 && count > 0 && count <= picNos.size()) {
        // Numbers outside the album or given twice are a caller's fault: nothing is done.
        QList<int16_t> list = picNos.mid(0, count);
        bool valid = true;
        for (int i = 0; i < list.size() && valid; ++i)
            valid = list[i] >= 0 && list[i] < m_ctx.control.PicN() && list.indexOf(list[i]) == i;
        if (valid)
            done = run(PictureOp(operation), list, targetFolder);
    }
    // The clean-up of every way out.
    m_ctx.host.pictureTransferEnded();
    m_ctx.host.ProgressDisp(QString(), 0, 0, 0);
    m_ctx.host.setBusy(false);
    m_ctx.host.RefreshViews(false);
    m_running = false;
    return done;
}

bool PictureTransfer::refuse(const TransferRefusal& refusal)
{
    msgBox(refusal.text, MsgButtons::OK, refusal.title);
    return false;
}

bool PictureTransfer::run(PictureOp op, const QList<int16_t>& picNos, const QString& targetFolder)
{
    orvi::IORVI& c = m_ctx.control;
    if (sameText(c.AlbOpenMode(), "ReadOnly") && op != PictureOp::Copy)
        return refuse({QStringLiteral("リードオンリーでオープンされて") + kCrLf +
                           QStringLiteral("いますので、移動/削除できません。"),
                       QStringLiteral("画像移動/削除")});
    if (op != PictureOp::Delete && m_ctx.protectedFolders.isProtected(targetFolder))
        return refuse({PictureTransferChecks::protectedTargetText(), PictureTransferChecks::protectedTargetTitle()});
    m_ctx.host.setBusy(true);
    c.ReSaveAlbumInfo();
    const QString source = m_ctx.album.OpenAlbFolder;
    QStringList names;
    for (int16_t n : picNos)
        names.append(c.FileName(n));
    if (m_ctx.limitedRightsUser && documentsRuleRefuses(op, source, targetFolder))
        return false;
    m_lateWrites.reset();
    const bool done =
        op == PictureOp::Delete ? deletePictures(picNos, names) : moveOrCopy(op, picNos, names, targetFolder);
    if (done)
        c.ReSaveStockInfo();
    if (m_lateWrites)
        m_lateWrites->tell(word(op) + QStringLiteral("先のフォルダ確認"));
    m_lateWrites.reset();
    return done;
}

bool PictureTransfer::documentsRuleRefuses(PictureOp op, const QString& source, const QString& target)
{
    if (!liesInOrIs(source, m_ctx.myDocumentsPath)) {
        refuse({QStringLiteral("このファイルは削除/移動/コピーの権限がありません。"),
                QStringLiteral("ファイル削除/移動/コピー")});
        return true;
    }
    if (op != PictureOp::Delete && !liesInOrIs(target, m_ctx.myDocumentsPath)) {
        refuse({QStringLiteral("移動/コピー先のは移動/コピーの権限がありません。"),
                QStringLiteral("ファイル移動/コピー")});
        return true;
    }
    return false;
}

bool PictureTransfer::deletePictures(const QList<int16_t>& picNos, const QStringList& names)
{
    orvi::IORVI& c = m_ctx.control;
    const QString source = m_ctx.album.OpenAlbFolder;
    const QString title = QStringLiteral("削除フォルダ確認");
    if (!orvi::IsFolderWritable(source))
        return refuse({QStringLiteral("このドライブは書き換えできません。"), title});
    if (m_ctx.host.IsEditLockedAlbum(source))
        return refuse({QStringLiteral("削除ファイルのアルバムは編集不可に設定されています。"), title});
    // The desktop's trash asks nothing itself: its confirmation is asked here.
    if (!ask(trashQuestion(names), QStringLiteral("ファイルの削除")))
        return false;
    QStringList failed;
    QStringList failedLines;
    for (const QString& name : names) {
        const QString path = PictureFileTransfer::existingFile(childPath(source, name));
        if (path.isEmpty() || !orvi::IsPlainFileName(name))
            continue;
        if (const FsResult trashed = moveToTrash(path); !trashed.ok()) {
            failed.append(name);
            failedLines.append(failureNaming(name, trashed, QStringLiteral(" : ")));
        }
    }
    // Only pictures whose files are gone lose their records: a file the trash refused
    // keeps its picture in the album.
    QList<int16_t> removed;
    for (int i = 0; i < picNos.size(); ++i)
        if (!failed.contains(names[i]))
            removed.append(picNos[i]);
    if (!failed.isEmpty())
        msgBox(QStringLiteral("次のファイルはデスクトップのゴミ箱に移動できませんでした。") + kCrLf + kCrLf +
                   failedLines.join(kCrLf),
               MsgButtons::OK, title);
    if (removed.isEmpty())
        return false;
    c.RemovePicInfo(int16_t(removed.size()), removed, false);
    m_ctx.album.AlbEdited = true;
    if (m_ctx.album.FocusPicNo >= c.PicN())
        m_ctx.album.FocusPicNo = c.PicN() > 0 ? c.PicN() - 1 : 0;
    m_ctx.host.refreshTreeNode(source);
    m_ctx.host.UpdateAlbumRecords(true, false);
    m_ctx.host.ArrangeWindowLayout(true);
    m_ctx.host.UpdateMainCaption();
    return failed.isEmpty();
}

// One move or copy on its way: what the steps after the checks share.
struct PictureTransfer::TransferRun
{
    PictureOp op;
    const QList<int16_t>& picNos;
    const QStringList& names;
    const QStringList& destNames;
    const TransferFolders& folders;
    PictureFileTransfer& transfer;
    const orvi::PictureTable& pictures;
    QString title;
    QString recordsFailed;
    QList<bool> planned;
    OperationJournal journal;
    TargetAlbumRecords info;
    // Made once the journal is written: it watches the folders from the target's first change.
    std::unique_ptr<OperationDriveCheck> drives;
};

bool PictureTransfer::moveOrCopy(PictureOp op, const QList<int16_t>& picNos, const QStringList& names,
                                 const QString& target)
{
    orvi::IORVI& c = m_ctx.control;
    // Each step before the files move is short, but together they take the window a good part
    // of a second: between them the window paints, taking no input.
    WindowWork work;
    TransferFacts facts;
    DestinationNames dest;
    if (!checkTransfer(op, picNos, names, target, facts, dest))
        return false;
    work.handleWindowEvents();
    const TransferFolders folders = transferFolders(target, facts);
    PictureFileTransfer transfer(op, folders, names, dest.names, m_ctx.types.AviExcuteEnable);
    transfer.plan();
    work.handleWindowEvents();
    const QString spaceProbe = facts.targetExists ? target : PictureTransferChecks::targetParent(target);
    // A disk that refused the probes as full has no room, whatever it counts as free.
    const TransferRefusal space = transfer.spaceRefusal(facts.targetFull ? 0 : GetAvailableSpace(spaceProbe));
    if (space.refused())
        return refuse(space);

    auto album = std::make_unique<orvi::AlbumInfo>();
    auto pictures = std::make_unique<orvi::PictureTable>();
    if (!ToolRecordProcedures(c).GetAllRecords(*album, *pictures))
        return false;
    work.handleWindowEvents();
    TransferRun r{op, picNos, names, dest.names, folders, transfer, *pictures, {}, {}, {}, {}, {}, {}};
    r.title = word(op) + QStringLiteral("先のフォルダ確認");
    r.recordsFailed = word(op) + QStringLiteral("先のアルバム情報を保存できませんでしたので、") + kCrLf +
                      QStringLiteral("ファイルを元に戻しました。");
    // The journal comes before anything changes at the target (its folders too), so that
    // the next start finds every file a kill left there; the target's records are written
    // before any picture moves, and the source gives its records up only after the files
    // arrived.
    r.planned = transfer.planned();
    r.journal = transferJournal(op, folders, transfer, *pictures, picNos, names, dest.names, r.planned);
    if (!journalAndTargetRecords(r))
        return false;
    work.handleWindowEvents();
    return moveFilesAndSettle(r, target);
}

bool PictureTransfer::checkTransfer(PictureOp op, const QList<int16_t>& picNos, const QStringList& names,
                                    const QString& target, TransferFacts& facts, DestinationNames& dest)
{
    orvi::IORVI& c = m_ctx.control;
    const QString source = m_ctx.album.OpenAlbFolder;
    const int count = int(picNos.size());
    const bool sameFolder = target.isEmpty() || sameAlbumFolder(target, source);
    facts = sameFolder ? TransferFacts{}
                       : PictureTransferChecks::gather(op, c, source, target, m_ctx.types, [this](const QString& f) {
                             return m_ctx.host.IsEditLockedAlbum(f);
                         });
    const TransferRefusal refusal = PictureTransferChecks::check(op, sameFolder, count, facts);
    if (refusal.refused())
        return refuse(refusal);
    dest = PictureTransferChecks::destinationNames(names, facts.targetPictureNames + facts.targetOtherNames);
    return dest.firstNumbered < 0 ||
           ask(PictureTransferChecks::renameQuestion(op, names[dest.firstNumbered], dest.names[dest.firstNumbered]),
               PictureTransferChecks::renameTitle());
}

TransferFolders PictureTransfer::transferFolders(const QString& target, const TransferFacts& facts) const
{
    orvi::IORVI& c = m_ctx.control;
    const QString source = m_ctx.album.OpenAlbFolder;
    TransferFolders folders;
    folders.sourceFolder = source;
    folders.sourceInfoFolder = m_ctx.album.AlbumInfoFolder;
    folders.sourcePFolder = m_ctx.album.AlbPFolder;
    // A target that is a symbolic link (to a card's mount folder, say) outlives the drive it
    // leads to: the files go, the journal records and the drive check watches, where it leads.
    const QString real = facts.targetExists ? QFileInfo(target).canonicalFilePath() : QString();
    folders.targetFolder = real.isEmpty() ? target : real;
    folders.sourceInStock = !c.SearchStockFolder(source).isEmpty();
    const QString targetStock = facts.targetExists ? c.SearchStockFolder(target) : QString();
    folders.targetInStock = !targetStock.isEmpty();
    folders.targetInfoFolder = folders.targetInStock ? targetStock : folders.targetFolder;
    return folders;
}

bool PictureTransfer::journalAndTargetRecords(TransferRun& r)
{
    PictureFileTransfer& transfer = r.transfer;
    if (!journalFolder().isEmpty()) {
        // An earlier operation that still cannot be finished keeps its journal; one that waits
        // for its drive stops only what it changes itself. The box says which and why, not
        // that this album's information failed.
        const QStringList changed{r.folders.sourceFolder, r.folders.sourceInfoFolder, r.folders.targetFolder,
                                  r.folders.targetInfoFolder};
        if (!settleOrAskToStopWaiting(
                journalFolder(), [&] { return settleBeforeOperation(journalFolder(), changed); },
                QStringLiteral("前回中断されたファイル操作を完了できないため、写真を") + word(r.op) +
                    QStringLiteral("できません。"),
                r.title))
            return false;
        if (!writeJournal(journalFolder(), r.journal)) {
            const QString reason = lastWriteFailure();
            endJournal();
            return refuse({withReason(r.recordsFailed, reason), r.title});
        }
        r.drives = std::make_unique<OperationDriveCheck>(journalFolder());
    }
    // A drive that went while the target was made ready (its folders, its records, which went
    // nowhere): nothing goes back, which would reach the folder it left standing, and the
    // journal waits for it as for one that goes between two files.
    const auto waitedForDrive = [&] {
        if (!r.drives || r.drives->here())
            return false;
        m_ctx.host.setBusy(false);
        r.drives->waitForDrive(QStringLiteral("写真の") + word(r.op), r.title);
        return true;
    };
    if (!transfer.prepareTarget()) {
        if (waitedForDrive())
            return false;
        transfer.rollBack();
        endJournal();
        return refuse({word(r.op) + QStringLiteral("先のフォルダを作成できません。"), r.title});
    }
    r.info.read(r.folders.targetInfoFolder);
    if (!r.info.append(r.pictures, r.picNos, r.destNames, r.planned)) {
        transfer.rollBack();
        endJournal();
        return refuse({r.recordsFailed, r.title});
    }
    if (!r.info.write()) {
        if (waitedForDrive())
            return false;
        // A target whose records could not be taken back (a full disk) keeps the journal:
        // the next start or open removes them.
        const QString text = withReason(r.recordsFailed, r.info.failureReason());
        transfer.rollBack();
        return refuse({text, r.title});
    }
    r.journal.phase = 1;
    if (!journalFolder().isEmpty() && !writeJournal(journalFolder(), r.journal)) {
        const QString text = withReason(r.recordsFailed, lastWriteFailure());
        if (r.info.takeBack())
            endJournal();
        transfer.rollBack();
        return refuse({text, r.title});
    }
    return true;
}

bool PictureTransfer::moveFilesAndSettle(TransferRun& r, const QString& target)
{
    orvi::IORVI& c = m_ctx.control;
    const PictureOp op = r.op;
    PictureFileTransfer& transfer = r.transfer;
    const int count = int(r.picNos.size());
    const QString caption = word(op) + QStringLiteral("中:");
    m_ctx.host.ProgressDisp(caption, 1, count, 1);
    // The files are carried one after another in the journal's order, each beside the window,
    // which paints meanwhile. The carrying runs to its end: the program's end waits for it.
    // Before each file the folders are looked at: a drive that went stops the run.
    if (!r.drives)
        r.drives = std::make_unique<OperationDriveCheck>(journalFolder());
    OperationDriveCheck& drives = *r.drives;
    const QByteArray albumDevice = QStorageInfo(m_ctx.album.OpenAlbFolder).device();
    const QList<bool> arrived =
        transfer.run([&](int n) { m_ctx.host.ProgressDisp(caption, n, count, 2); }, [&] { return drives.here(); });
    m_ctx.host.ProgressDisp(QString(), 0, 0, 0);
    if (transfer.stopped()) {
        // Nothing goes back and no record changes (either would reach the folder a drive left
        // standing): the journal completes the operation once the drive is back.
        m_ctx.host.setBusy(false);
        drives.waitForDrive(QStringLiteral("写真の") + word(op), r.title);
        // An album whose own drive went closes too, writing nothing into the folder the drive
        // left standing (the control refuses it), and the window says so.
        if (op == PictureOp::Move || QStorageInfo(m_ctx.album.OpenAlbFolder).device() != albumDevice)
            closeWaitingAlbum(albumDevice);
        return false;
    }
    const QStringList failed = transfer.failedNamesWithReasons();
    if (failed.size() == count) {
        // A picture that cannot go back keeps its record in the target, and the journal
        // lets the next start finish the move.
        if (transfer.rollBack() && r.info.takeBack())
            endJournal();
        return refuse({QStringLiteral("次のファイルは") + word(op) + QStringLiteral("できませんでした。") + kCrLf +
                           kCrLf + failed.join(kCrLf),
                       r.title});
    }
    if (arrived != r.planned) {
        // Only the pictures that arrived keep their records in the target.
        r.journal = transferJournal(op, r.folders, transfer, r.pictures, r.picNos, r.names, r.destNames, arrived);
        r.journal.phase = 1;
        if (!journalFolder().isEmpty())
            writeJournal(journalFolder(), r.journal);
        r.info.reset();
        if (r.info.append(r.pictures, r.picNos, r.destNames, arrived))
            r.info.write();
    }
    if (transfer.stockDelta() != 0)
        c.setTotalStockSize(orvi::StockRows::addSize(c.TotalStockSize(), double(transfer.stockDelta())));
    if (op == PictureOp::Move)
        dropMovedSourceRecords(r.picNos, arrived);
    if (op != PictureOp::Move || !c.Edited()) {
        // A source table that could not be saved was reported by the control itself.
        m_lateWrites.emplace();
        endJournal();
    }
    if (!failed.isEmpty())
        msgBox(QStringLiteral("次のファイルは") + word(op) + QStringLiteral("できませんでした。") + kCrLf + kCrLf +
                   failed.join(kCrLf),
               MsgButtons::OK, r.title);
    return recordAfterTransfer(op, target, r.info) && failed.isEmpty();
}

void PictureTransfer::dropMovedSourceRecords(const QList<int16_t>& picNos, const QList<bool>& arrived)
{
    orvi::IORVI& c = m_ctx.control;
    m_ctx.album.AlbEdited = true;
    QList<int16_t> moved;
    for (int i = 0; i < int(picNos.size()); ++i)
        if (arrived[i])
            moved.append(picNos[i]);
    c.RemovePicInfo(int16_t(moved.size()), moved, false);
    if (m_ctx.album.FocusPicNo >= c.PicN())
        m_ctx.album.FocusPicNo = c.PicN() > 0 ? c.PicN() - 1 : 0;
    // The source's shorter table reaches the disk before the journal goes; when it
    // cannot (a full disk), the journal stays so that the next start or open finishes it.
    c.ReSaveAlbumInfo();
}

// The album whose pictures wait with the journal is opened by no one until its drive is back (or
// the user stops waiting): it closes with its edits saved, so that nothing is typed into records
// the completed move then carries as they were when it began.
void PictureTransfer::closeWaitingAlbum(const QByteArray& albumDevice)
{
    orvi::IORVI& c = m_ctx.control;
    const QString folder = m_ctx.album.OpenAlbFolder;
    if (!c.AlbOpened() || !c.AlbumClose(QString(), QString(), true))
        return;
    // Still away once it closed (no card put back when its close asked about the edits).
    if (QStorageInfo(folder).device() != albumDevice)
        msgBox(albumClosedWithItsDriveText(folder), MsgButtons::OK, QStringLiteral("アルバムを閉じました"),
               MsgIcon::Exclamation);
    m_ctx.album.OpenAlbFolder.clear();
    m_ctx.host.UpdateMainCaption();
    m_ctx.host.UpdateFolderNodeImage(folder);
    m_ctx.host.ArrangeWindowLayout(true);
}

void PictureTransfer::endJournal()
{
    if (!journalFolder().isEmpty())
        removeJournal(journalFolder());
}

OperationJournal PictureTransfer::transferJournal(PictureOp op, const TransferFolders& folders,
                                                  const PictureFileTransfer& transfer,
                                                  const orvi::PictureTable& pictures, const QList<int16_t>& picNos,
                                                  const QStringList& names, const QStringList& destNames,
                                                  const QList<bool>& taken)
{
    OperationJournal j;
    j.kind = op == PictureOp::Move ? OperationJournal::Kind::PictureMove : OperationJournal::Kind::PictureCopy;
    j.sourceFolder = folders.sourceFolder;
    j.sourceInfoFolder = folders.sourceInfoFolder;
    j.targetFolder = folders.targetFolder;
    j.targetInfoFolder = folders.targetInfoFolder;
    QList<int> journalIndex(names.size(), -1);
    for (int i = 0; i < names.size() && i < destNames.size() && i < picNos.size(); ++i) {
        if (i >= taken.size() || !taken[i])
            continue;
        journalIndex[i] = int(j.pictures.size());
        j.pictures.append({names[i], destNames[i], -1});
        j.records.append(pictures[size_t(picNos[i])]);
    }
    for (const PlannedFile& f : transfer.files()) {
        if (journalIndex.value(f.listPos, -1) < 0)
            continue;
        const bool picture = f.kind == PlannedFile::Kind::Picture;
        j.files.append({f.source, f.target, picture ? journalIndex[f.listPos] : -1, !picture});
    }
    return j;
}

bool PictureTransfer::recordAfterTransfer(PictureOp op, const QString& target, const TargetAlbumRecords& info)
{
    const bool move = op == PictureOp::Move;
    const bool open =
        ask(move ? QStringLiteral("ファイル移動先のアルバムを開きますか？")
                 : QStringLiteral("ファイルコピー先のアルバムを開きますか？"),
            move ? QStringLiteral("移動先のアルバムオープン") : QStringLiteral("コピー先のアルバムオープン"));
    if (open) {
        if (move) {
            writeSourceRecords();
            m_ctx.host.UpdateFolderNodeImage(m_ctx.album.OpenAlbFolder);
        }
        m_ctx.host.setBusy(false);
        return m_ctx.host.OpenAlbum(target) == 0;
    }
    if (move) {
        writeTargetRecords(target, info, true, true);
        m_ctx.host.UpdateFolderNodeImage(target);
        m_ctx.host.UpdateAlbumRecords(true, false);
        m_ctx.host.ArrangeWindowLayout(true);
        m_ctx.host.SelectNodeByKey(m_ctx.album.OpenAlbFolder);
        m_ctx.host.UpdateMainCaption();
    } else if (info.newInformation()) {
        m_ctx.host.UpdateFolderNodeImage(target);
        writeTargetRecords(target, info, true, false);
    } else {
        writeTargetRecords(target, info, false, true);
    }
    return true;
}

void PictureTransfer::writeSourceRecords()
{
    orvi::IORVI& c = m_ctx.control;
    const int16_t index = c.IndexPicNo();
    const bool temporary = sameText(c.AlbOpenMode(), "Temporary");
    const QString base =
        c.PicN() > 0 ? orvi::GetThumbnailBasePath(temporary ? m_ctx.album.AlbumInfoFolder : m_ctx.album.OpenAlbFolder,
                                                  c.FileName(index))
                     : QString();
    const ShelfBook book =
        AlbumRecords::shelfBook(c, index, m_ctx.album.AlbVolumeName, m_ctx.album.OpenAlbFolder, base);
    for (int slot = 0; slot < AlbumShelves::kSlots; ++slot)
        if (m_ctx.shelves.BookShelfOpened(slot))
            m_ctx.shelves.NewBookAdd(slot, book, true, QStringLiteral("Writable"));
    if (!m_ctx.lists)
        return;
    for (int list = 0; list < 3; ++list)
        for (int i = 0; i < m_ctx.lists->ListN(list); ++i)
            if (sameAlbumFolder(m_ctx.lists->AlbFolder(list, i), book.AlbFolder)) {
                m_ctx.lists->AddList(list, book.AlbFolder, book.Title, book.Date, book.PicN, book.ThumbnailBase,
                                     book.ThumbL, book.ThumbT, book.ThumbW, book.ThumbH, true, true, book.readTexts);
                m_ctx.host.markListStale(list);
            }
}

void PictureTransfer::writeTargetRecords(const QString& target, const TargetAlbumRecords& info, bool books, bool lists)
{
    const orvi::AlbumInfo& a = info.album();
    const int index = a.IndexPicNo;
    const orvi::PictureInfo blank;
    const orvi::PictureInfo& rec = index >= 0 && index < a.PicN ? info.pictures()[size_t(index)] : blank;
    ShelfBook book;
    book.VolumeName = m_ctx.album.AlbVolumeName;
    book.AlbFolder = target;
    book.ThumbnailBase = info.indexThumbnailBase();
    book.ThumbL = rec.ThumbL;
    book.ThumbT = rec.ThumbT;
    book.ThumbW = rec.ThumbW;
    book.ThumbH = rec.ThumbH;
    book.Title = a.AlbTitle;
    book.Comment = a.AlbComment;
    book.Date = a.AlbDate;
    book.PicN = a.PicN;
    book.TotalSize = a.TotalSize;
    book.IndexPicNo = index;
    book.ReadOnly = a.ReadOnlyAlb;
    book.ExAlbInfo0 = a.ExAlbInfo0;
    book.ExAlbInfo1 = a.ExAlbInfo1;
    book.readTexts = a.readTexts;
    if (books)
        for (int slot = 0; slot < AlbumShelves::kSlots; ++slot)
            if (m_ctx.shelves.BookShelfOpened(slot))
                m_ctx.shelves.NewBookAdd(slot, book, true, QStringLiteral("Writable"));
    if (!lists || !m_ctx.lists)
        return;
    for (int list = 0; list < 3; ++list)
        for (int i = 0; i < m_ctx.lists->ListN(list); ++i)
            if (sameAlbumFolder(m_ctx.lists->AlbFolder(list, i), target)) {
                m_ctx.lists->AddList(list, target, book.Title, book.Date, book.PicN, book.ThumbnailBase, book.ThumbL,
                                     book.ThumbT, book.ThumbW, book.ThumbH, true, true, book.readTexts);
                m_ctx.host.markListStale(list);
            }
}

} // namespace zv
