/*
 * Turns the folder tree's menu commands, pastes and drops into folder and picture operations, with
 * the confirmation boxes they need along the way. Folder deletes, moves and copies go to
 * FolderOperations::MoveCopyDeleteFolder, and picture transfers go to the host's
 * MoveCopyDeletePictures. The state the commands share lives in PendingPasteState: the hit, marked
 * and drop nodes, the paste operation and the tree button. Most paths end by telling that state
 * the paste or delete is over and then re-applying the release item's enabled flag from it.
 */
#include "app/mainwindow/fileops/FolderTreeCommands.h"

#include "app/foundation/pathhelpers.h"
#include "app/mainwindow/fileops/FolderOpHost.h"
#include "app/mainwindow/fileops/FolderOperations.h"
#include "app/mainwindow/navigation/FolderFacts.h"
#include "app/mainwindow/navigation/foldertreenodes.h"
#include "app/mainwindow/state/PendingPasteState.h"
#include "app/mainwindow/state/mainsettings.h"
#include "app/mainwindow/state/openalbumstate.h"
#include "control/IORVI.h"
#include "platform/prompt/prompt.h"
#include "platform/text/crlf.h"

namespace zv {

namespace {

// The drive kind for which explainPermanentDelete shows no explanation.
constexpr int kFixedDrive = 2;

} // namespace

QString FolderTreeCommands::picturePasteCaption(const QString& numbers, int pasteOperation)
{
    QString suffix;
    // Any other operation leaves the suffix empty, so the caption ends after the numbers and their
    // blank lines.
    if (pasteOperation == PendingPasteState::PastePictureDelete)
        suffix = QStringLiteral(" を削除");
    else if (pasteOperation == PendingPasteState::PastePictureMove)
        suffix = QStringLiteral(" をこのアルバムに移動");
    else if (pasteOperation == PendingPasteState::PastePictureCopy)
        suffix = QStringLiteral(" をこのアルバムにコピー");
    return QStringLiteral("現在開いているアルバムの選択写真、") + kCrLf + kCrLf + QStringLiteral("  ") + numbers +
           kCrLf + kCrLf + suffix;
}

QString FolderTreeCommands::folderDeleteExplanation()
{
    return QStringLiteral("このドライブでは、デスクトップのゴミ箱移動はできませんので、") + kCrLf +
           QStringLiteral("完全に削除されます。復元はできません。") + kCrLf + kCrLf +
           QStringLiteral("よろしいですか？");
}

QString FolderTreeCommands::pictureDeleteExplanation(const QString& numbers)
{
    return QStringList{QStringLiteral("この削除を行うと、デスクトップのゴミ箱移動の場合でも、"),
                       QStringLiteral("タイトル、コメント、撮影日付、写真の回転、"),
                       QStringLiteral("画質補正などの情報が失われます。"),
                       QString(),
                       QStringLiteral("よろしいですか？"),
                       QString(),
                       QStringLiteral("(回復可能にするには、ゼンドラボリスト内のゴミ箱に"),
                       QStringLiteral("移動してください。)"),
                       QString(),
                       QStringLiteral("削除される写真番号 : "),
                       QString(),
                       QStringLiteral("  ") + numbers}
        .join(kCrLf);
}

bool FolderTreeCommands::expert() const
{
    // Only the exact value 1 counts; any other setting value disables the folder commands below.
    return m_settings.ExpertMode == 1;
}

void FolderTreeCommands::applyReleaseItem()
{
    m_host.setReleaseItemEnabled(m_pending.ReleaseSetEnabled);
}

bool FolderTreeCommands::confirmOpenAlbumDelete(const QString& folder)
{
    // The box appears only when an album is open, its folder is known and equals folder as an
    // exact string. Every other case passes without a box.
    if (!m_control.AlbOpened() || m_album.OpenAlbFolder.isEmpty() || folder != m_album.OpenAlbFolder)
        return true;
    return msgBox(QStringLiteral("現在開いているアルバムを削除しようとしています。") + kCrLf + kCrLf +
                      QStringLiteral("削除してよろしいですか？"),
                  MsgButtons::OKCancel, QStringLiteral("アルバム削除"), MsgIcon::Information, 2) == MsgResult::OK;
}

bool FolderTreeCommands::explainPermanentDelete(const QString& folder)
{
    // No explanation is shown when the setting is not 1 or the folder lies on the fixed drive
    // kind. Otherwise the host's explain decides, and it is given the setting itself.
    if (m_settings.TrashBoxFolderMoveDescription != 1 || FolderFacts::GetFolderDriveInfo(folder) == kFixedDrive)
        return true;
    return m_host.explain(QStringLiteral("フォルダ削除"), folderDeleteExplanation(),
                          m_settings.TrashBoxFolderMoveDescription);
}

void FolderTreeCommands::mnuSetMoveFolder()
{
    m_pending.markFolder(false);
}

void FolderTreeCommands::mnuSetCopyFolder()
{
    m_pending.markFolder(true);
}

void FolderTreeCommands::mnuRemoveFolder()
{
    const QString folder = m_pending.m_HitNode;
    // An empty hit node or a fixed tree key does nothing, and the pending state is left untouched.
    if (folder.isEmpty() || isFixedTreeKey(folder))
        return;
    if (!confirmOpenAlbumDelete(folder))
        return;
    // A declined explanation still ends the delete state, so the pending state and the release
    // item stay in step.
    if (!explainPermanentDelete(folder)) {
        m_pending.folderDeleteEnded();
        applyReleaseItem();
        return;
    }
    m_pending.folderDeleteStarting();
    // Outside expert mode the delete is still marked as started and ended, but no folder is
    // touched.
    if (expert())
        m_folders.MoveCopyDeleteFolder(FolderOperations::kDelete, folder, QString());
    m_pending.folderDeleteEnded();
    applyReleaseItem();
}

void FolderTreeCommands::mnuDoFolderMove()
{
    const QString target = m_pending.m_HitNode;
    const int mode = m_pending.MoveSetMode;
    // Without expert mode or a target, the paste ends as not done.
    if (!expert() || target.isEmpty()) {
        m_pending.treePasteDone(false);
        return;
    }
    if (m_pending.folderMarked()) {
        const QString marked = m_pending.m_MarkedNode;
        // A paste onto the desktop's trash node deletes the marked folder whatever MoveSetMode
        // holds.
        if (target == TreeKey::TrashBox) {
            if (!confirmOpenAlbumDelete(marked)) {
                m_pending.treePasteDone(false);
                return;
            }
            m_folders.MoveCopyDeleteFolder(FolderOperations::kDelete, marked, QString());
        } else if (!marked.isEmpty()) {
            // MoveSetMode is handed over unchanged as the operation's mode.
            m_folders.MoveCopyDeleteFolder(mode, marked, target);
        } else {
            m_pending.treePasteDone(false);
            return;
        }
        // MoveCopyDeleteFolder returns nothing, so the paste counts as done whatever its outcome;
        // the boxes there tell the user.
        m_pending.treePasteDone(true);
        applyReleaseItem();
        return;
    }
    if (m_pending.pictureMarked()) {
        // The picture transfer's own paste of a picture mark (it clears the pressed node).
        m_host.pastePictureMark(target);
        applyReleaseItem();
        return;
    }
    m_pending.treePasteDone(false);
}

void FolderTreeCommands::performPictures(int pasteOperation, const QString& target)
{
    const QList<int16_t> numbers = m_host.selectedAndFocusPictures();
    if (pasteOperation == PendingPasteState::PastePictureCopy) {
        // A copy goes ahead without the writable-disk check that a delete (1) or a move (2) needs.
        m_host.MoveCopyDeletePictures(3, numbers, target);
        return;
    }
    const bool remove = pasteOperation == PendingPasteState::PastePictureDelete;
    if (m_control.WritableDisk()) {
        m_host.MoveCopyDeletePictures(remove ? 1 : 2, numbers, target);
    } else if (m_control.NonStockOpen()) {
        if (remove)
            msgBox(QStringLiteral("このアルバムは削除できない条件で開かれています。"), MsgButtons::OK,
                   QStringLiteral("写真削除"));
        else
            msgBox(QStringLiteral("このアルバムは移動できない条件で開かれています。"), MsgButtons::OK,
                   QStringLiteral("写真移動"));
    }
}

void FolderTreeCommands::mnuFTMove()
{
    if (expert()) {
        // The drop node becomes m_DropTargetFolder; the tree's visibility is passed in for that
        // choice.
        m_pending.takeDropNodeAsTarget(m_host.treeVisible());
        const QString target = m_pending.m_DropTargetFolder;
        const QString folder = m_pending.m_HitNode;
        const int op = m_pending.PasteOperation;
        // op itself is the mode handed over at the call below, so the PasteFolder values are read
        // with FolderOperations' numbering.
        if (op >= PendingPasteState::PasteFolderDelete && op <= PendingPasteState::PasteFolderCopy) {
            if (target == TreeKey::TrashBox) {
                if (confirmOpenAlbumDelete(folder)) {
                    // Busy is set here before the operation and is not cleared in this method.
                    m_host.setBusy(true);
                    m_folders.MoveCopyDeleteFolder(FolderOperations::kDelete, folder, QString());
                }
            } else if (op != PendingPasteState::PasteFolderDelete) {
                m_host.setBusy(true);
                m_folders.MoveCopyDeleteFolder(op, folder, target);
            }
        } else if (op >= PendingPasteState::PastePictureDelete && op <= PendingPasteState::PastePictureCopy) {
            performPictures(op, target);
            // After a picture operation, the album list on show, if any (index 0 or more), is
            // marked stale.
            const int list = m_host.shownAlbumList();
            if (list >= 0)
                m_host.markListStale(list);
        }
    }
    // Runs on every path, including outside expert mode.
    m_pending.dropPasteDone();
}

void FolderTreeCommands::mnuFTCancel()
{
    m_pending.cancel();
    applyReleaseItem();
}

void FolderTreeCommands::TreeView1_OLEDragDrop(const DropFacts& drop)
{
    m_pending.m_PicDragging = false;
    m_pending.m_DropNode = drop.dropKey;
    // A drop beside every node ends the drag without any operation.
    if (drop.dropKey.isEmpty()) {
        m_pending.droppedBesideTreeNodes();
        applyReleaseItem();
        return;
    }
    const int op = m_pending.PasteOperation;
    // With no paste pending, the release item is not re-applied either.
    if (op == PendingPasteState::PasteNone)
        return;
    const QString key = drop.dropKey;
    // The album's open mode is compared to "ReadOnly" without regard to case.
    const bool readOnlyAlbum = m_control.AlbOpenMode().compare(QLatin1String("ReadOnly"), Qt::CaseInsensitive) == 0;

    if (op == PendingPasteState::PastePictureMove || op == PendingPasteState::PastePictureCopy)
        dropPictures(op, key, readOnlyAlbum);
    else
        dropFolder(op, key, drop);
}

// Pictures dropped on a tree node: the album's trash, the desktop's trash or a folder.
void FolderTreeCommands::dropPictures(int op, const QString& key, bool readOnlyAlbum)
{
    const bool copy = op == PendingPasteState::PastePictureCopy;
    // On the album's own trash, only a move from a writable album deletes into it, and only later;
    // the drop returns either way.
    if (key == TreeKey::AlbTrashBox) {
        if (!readOnlyAlbum && !copy)
            m_host.deleteIntoInternalTrashLater();
        return;
    }
    if (key == TreeKey::DeskTop || key == TreeKey::MyComputer)
        return;
    // On the desktop's trash a copy or a read-only album does nothing. A move becomes
    // PastePictureDelete after the optional explanation, so the step below deletes.
    if (key == TreeKey::TrashBox) {
        if (readOnlyAlbum || copy)
            return;
        if (m_settings.TrashBoxMoveDescription == 1 &&
            !m_host.explain(QStringLiteral("ファイル削除"), pictureDeleteExplanation(m_host.selectedNumbersText()),
                            m_settings.TrashBoxMoveDescription))
            return;
        m_pending.PasteOperation = PendingPasteState::PastePictureDelete;
    }
    // Button 1 acts at once and button 2 shows a popup whose caption names the operation; any
    // other button value does nothing.
    if (m_pending.m_TreeButton == 1)
        performPictures(m_pending.PasteOperation, key);
    else if (m_pending.m_TreeButton == 2)
        m_host.showDropPopup(picturePasteCaption(m_host.selectedNumbersText(), m_pending.PasteOperation));
}

// A folder dragged in the tree and dropped on another node.
void FolderTreeCommands::dropFolder(int op, const QString& key, const DropFacts& drop)
{
    if (op < PendingPasteState::PasteFolderDelete || op > PendingPasteState::PasteFolderCopy)
        return;
    const QString folder = m_pending.m_HitNode;
    // The drop needs a dragged folder and its parent's key, and dropping a folder on itself is
    // ignored.
    if (folder.isEmpty() || drop.hitParentKey.isEmpty() || key == folder)
        return;
    if (key == TreeKey::AlbTrashBox) {
        if (expert())
            msgBox(QStringLiteral("アルバム内のゴミ箱に移動できるのは、写真ファイルのみです。"), MsgButtons::OK,
                   QStringLiteral("アルバム内のゴミ箱"));
        return;
    }
    // Dropping onto its own parent gets an error box even outside expert mode, because the expert
    // check comes after.
    if (key == drop.hitParentKey) {
        msgBox(GetLastFolderName(drop.dropText) +
                   QStringLiteral(" を移動できません。送り側と受け側のフォルダが同じです。"),
               MsgButtons::OK, QStringLiteral("フォルダ移動"), MsgIcon::Critical);
        return;
    }
    if (key == TreeKey::DeskTop || key == TreeKey::MyComputer || !expert())
        return;
    if (m_pending.m_TreeButton == 1) {
        if (key == TreeKey::TrashBox) {
            // On this immediate path the permanent-delete explanation is asked as well as the
            // open-album question.
            if (!confirmOpenAlbumDelete(folder) || !explainPermanentDelete(folder))
                return;
            m_folders.MoveCopyDeleteFolder(FolderOperations::kDelete, folder, QString());
        } else if (op != PendingPasteState::PasteFolderDelete) {
            m_folders.MoveCopyDeleteFolder(op, folder, key);
        }
        return;
    }
    if (m_pending.m_TreeButton != 2)
        return;
    const QString name = GetLastFolderName(folder);
    QString caption;
    if (key == TreeKey::TrashBox) {
        caption = name + QStringLiteral(" をデスクトップのゴミ箱に移動");
        // The paste operation becomes a folder delete, so the command chosen from the popup later
        // sees a delete.
        m_pending.PasteOperation = PendingPasteState::PasteFolderDelete;
    } else if (op == PendingPasteState::PasteFolderMove) {
        // An open album opened NonStockOpen gets no move popup at all.
        if (m_control.AlbOpened() && folder == m_album.OpenAlbFolder && m_control.NonStockOpen())
            return;
        caption = name + QStringLiteral(" をここに移動");
    } else if (op == PendingPasteState::PasteFolderCopy) {
        caption = name + QStringLiteral(" をここにコピー");
    } else {
        return;
    }
    m_host.showDropPopup(caption);
}

} // namespace zv
