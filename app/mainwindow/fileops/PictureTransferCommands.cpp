/*
 * Turns Edit menu commands, tree pastes and drops on album cards into calls of PictureTransfer.
 * Handlers collect the pictures with selectedAndFocus() and test the control and the pending paste
 * state. They then pass operation 1, 2 or 3 to MoveCopyDeletePictures, or 2 or 3 to
 * MovePicturesToChosenFolder. The mark commands only change PendingPasteState and refresh the
 * release item through the host.
 */
#include "app/mainwindow/fileops/PictureTransferCommands.h"

#include "app/mainwindow/commands/selectednumbers.h"
#include "app/mainwindow/fileops/PictureTransfer.h"
#include "app/mainwindow/fileops/PictureTransferHost.h"
#include "app/mainwindow/navigation/albumfolderpath.h"
#include "app/mainwindow/state/PendingPasteState.h"
#include "app/mainwindow/state/openalbumstate.h"
#include "control/IORVI.h"
#include "platform/prompt/prompt.h"
#include "platform/text/crlf.h"

namespace zv {

// Lists at most 20 pictures, each as its number plus one right-aligned in three places, then a
// dashed row when more remain. The closing count is always the full list size. A missing name
// shows empty.
QString PictureTransferCommands::SysTrashExplanation(const QList<int16_t>& picNos, const QStringList& names)
{
    QString dashes = QStringLiteral("  ");
    for (int i = 0; i < 32; ++i)
        dashes += i < 31 ? QStringLiteral("- ") : QStringLiteral("-");
    QString text = QStringLiteral("選択写真とフォーカス写真を削除します。") + kCrLf + kCrLf +
                   QStringLiteral("デスクトップのゴミ箱に移動した場合には写真情報は失われます。") + kCrLf +
                   QStringLiteral("写真情報も復元したい可能性がある場合には、") + QStringLiteral("ゼンドラボリスト") +
                   kCrLf + QStringLiteral("内のゴミ箱に移動してください。") + kCrLf + kCrLf +
                   QStringLiteral("(ツリービューのゴミ箱にドラッグ－ドロップする方法も") + kCrLf +
                   QStringLiteral("あります。)") + kCrLf + dashes + kCrLf +
                   QStringLiteral("    削除されるファイル : ") + kCrLf;
    for (int i = 0; i < picNos.size() && i < 20; ++i)
        text += kCrLf + QStringLiteral("      ") + QStringLiteral("%1").arg(picNos[i] + 1, 3) + QStringLiteral(" : ") +
                names.value(i);
    if (picNos.size() > 20)
        text += kCrLf + QStringLiteral("      - - - -");
    text += kCrLf + kCrLf + QStringLiteral("        ---  削除されるファイル数 : ") + QString::number(picNos.size());
    return text;
}

void PictureTransferCommands::mnuEditDeleteSys_Click(bool fullFrameShown)
{
    orvi::IORVI& c = m_ctx.control;
    // Does nothing without an open album that has pictures, while the full frame covers the
    // thumbnails, or when the album's mode or disk forbids writing.
    if (!c.AlbOpened() || c.PicN() == 0 || fullFrameShown ||
        c.AlbOpenMode().compare(QLatin1String("ReadOnly"), Qt::CaseInsensitive) == 0 || !c.WritableDisk())
        return;
    const QList<int16_t> list = m_ctx.transfer.selectedAndFocus();
    if (list.isEmpty())
        return;
    int& key = m_ctx.SysTrashMoveDescription;
    // The box appears when the explanation is on, or for more than five pictures. Its check box
    // starts ticked when key is 0, since (0+1)%2 is 1. Ticking stores 0, so later deletes of five
    // or fewer skip the box; unticking stores 1.
    if (key == 1 || list.size() > 5) {
        QStringList names;
        for (int16_t n : list)
            names.append(c.FileName(n));
        int check = (key + 1) % 2;
        m_ctx.host.RefreshViews(true);
        const bool goOn = m_ctx.host.explainWithCheck(SysTrashCaption(), SysTrashExplanation(list, names), check);
        m_ctx.host.RefreshViews(false);
        if (!goOn)
            return;
        key = check == 1 ? 0 : 1;
    }
    m_ctx.transfer.MoveCopyDeletePictures(1, int(list.size()), list, QStringLiteral("TrashBox"));
}

void PictureTransferCommands::mnuEditMoveMove_Click()
{
    m_ctx.transfer.MovePicturesToChosenFolder(2);
}

void PictureTransferCommands::mnuEditMoveCopy_Click()
{
    m_ctx.transfer.MovePicturesToChosenFolder(3);
}

void PictureTransferCommands::mnuEditMoveSetMove_Click()
{
    m_ctx.paste.markPictures(false);
    m_ctx.host.setReleaseItemEnabled(m_ctx.paste.ReleaseSetEnabled);
}

void PictureTransferCommands::mnuEditMoveSetCopy_Click()
{
    m_ctx.paste.markPictures(true);
    m_ctx.host.setReleaseItemEnabled(m_ctx.paste.ReleaseSetEnabled);
}

void PictureTransferCommands::mnuEditReleseSet_Click()
{
    m_ctx.paste.releaseMark();
    m_ctx.host.setReleaseItemEnabled(m_ctx.paste.ReleaseSetEnabled);
}

void PictureTransferCommands::PastePictureMark(const QString& targetFolder)
{
    PendingPasteState& p = m_ctx.paste;
    // No expert mode 1, no picture mark or no folder: nothing moves. This is the same
    // treePasteDone(false) call the unwritable-disk path uses to keep the mark.
    if (m_ctx.ExpertMode != 1 || !p.pictureMarked() || targetFolder.isEmpty()) {
        p.treePasteDone(false);
        return;
    }
    orvi::IORVI& c = m_ctx.control;
    const QList<int16_t> list = m_ctx.transfer.selectedAndFocus();
    if (list.isEmpty()) {
        msgBox(QStringLiteral("写真が選択されていません。"), MsgButtons::OK,
               QStringLiteral("選択写真の写真移動/コピー"));
        p.treePasteDone(true);
        m_ctx.host.setReleaseItemEnabled(p.ReleaseSetEnabled);
        return;
    }
    if (p.MoveSetMode == PendingPasteState::PictureMove) {
        if (!c.WritableDisk()) {
            // The move stays marked: it may be pasted once the album can give pictures away.
            if (c.NonStockOpen())
                msgBox(QStringLiteral("このアルバムは移動できない条件で開かれています。"), MsgButtons::OK,
                       QStringLiteral("写真移動"));
            p.treePasteDone(false);
            return;
        }
        m_ctx.transfer.MoveCopyDeletePictures(2, int(list.size()), list, targetFolder);
    } else {
        m_ctx.transfer.MoveCopyDeletePictures(3, int(list.size()), list, targetFolder);
    }
    // The transfer's result is not checked; the paste ends the same way whether it went through or
    // was refused.
    p.treePasteDone(true);
    m_ctx.host.setReleaseItemEnabled(p.ReleaseSetEnabled);
}

bool PictureTransferCommands::PastePictures(int pasteOperation, const QString& targetFolder)
{
    if (pasteOperation != PendingPasteState::PastePictureMove && pasteOperation != PendingPasteState::PastePictureCopy)
        return false;
    const QList<int16_t> list = m_ctx.transfer.selectedAndFocus();
    if (list.isEmpty())
        return false;
    const int op = pasteOperation == PendingPasteState::PastePictureMove ? 2 : 3;
    return m_ctx.transfer.MoveCopyDeletePictures(op, int(list.size()), list, targetFolder);
}

PictureTransferCommands::AlbumDrop PictureTransferCommands::DropPicturesOnAlbum(const QString& albumFolder)
{
    AlbumDrop drop;
    // No card, or the open album's own card, gives Nothing. Operation and folder are filled even
    // when the kind stays Nothing, such as a left-button drop with neither move nor copy pending.
    if (albumFolder.isEmpty() || sameAlbumFolder(albumFolder, m_ctx.album.OpenAlbFolder))
        return drop;
    PendingPasteState& p = m_ctx.paste;
    drop.operation = p.PasteOperation;
    drop.folder = albumFolder;
    if (p.m_TreeButton == 1 && (drop.operation == PendingPasteState::PastePictureMove ||
                                drop.operation == PendingPasteState::PastePictureCopy)) {
        drop.kind = AlbumDrop::Kind::Paste;
    } else if (p.m_TreeButton == 2) {
        p.m_DropTargetFolder = albumFolder;
        drop.kind = AlbumDrop::Kind::Popup;
    }
    return drop;
}

// Any operation other than copy is worded as a move.
QString PictureTransferCommands::dropPasteCaption(int operation) const
{
    return QStringLiteral("現在開いているアルバムの選択写真、") + kCrLf + kCrLf + QStringLiteral("  ") +
           FormatSelectedNumbers(m_ctx.control, m_ctx.album.FocusPicNo, 80) + kCrLf + kCrLf +
           (operation == PendingPasteState::PastePictureCopy ? QStringLiteral(" をこのアルバムにコピー")
                                                             : QStringLiteral(" をこのアルバムに移動"));
}

} // namespace zv
