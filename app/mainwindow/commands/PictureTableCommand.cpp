#include "app/mainwindow/commands/PictureTableCommand.h"

#include "app/foundation/internaltrash.h"
#include "app/foundation/journal/operationjournal.h"
#include "app/foundation/toolrecords.h"
#include "app/mainwindow/state/openalbumstate.h"
#include "app/picturetools/info/frmPicsTable.h"
#include "control/IORVI.h"

#include <QFileInfo>

namespace zv {

PictureTableCommand::PictureTableCommand(PictureEditContext& context, ToolRecords& records, QWidget* parent,
                                         ShowTable show)
    : m_ctx(context), m_records(records), m_parent(parent), m_show(std::move(show))
{
}

void PictureTableCommand::mnuEditTableList_Click()
{
    if (!m_ctx.orvi.AlbOpened() || m_ctx.orvi.PicN() == 0)
        return;
    ToolRecordProcedures procedures(m_ctx.orvi);
    procedures.LoadTableRecords(m_records);

    PicsTableInput input;
    input.PicInfoSource = QStringLiteral("Album");
    input.TableCaption = QStringLiteral("アルバム情報一覧");
    input.TableCmdCaption = {QStringLiteral("表印刷"), QStringLiteral("ｸﾘｯﾌﾟﾎﾞｰﾄﾞ  ｺﾋﾟｰ"), QString(), QString()};
    input.AlbumInfoFolder = m_ctx.album.AlbumInfoFolder;
    input.OpenAlbFolder = m_ctx.album.OpenAlbFolder;
    input.AlbumOpenMode = m_ctx.album.AlbumOpenMode;
    input.TableAlbum = &m_records.TableAlbum;
    input.TablePics = &m_records.TablePics;
    input.Printer = m_printer;
    input.NonEdgePrint = m_nonEdgePrint;
    // What is typed in the table goes into the album while it stays open; the control saves it
    // a few seconds later, as a title typed in the main window.
    bool written = false;
    input.WriteBack = [&](const orvi::AlbumInfo& album, const orvi::PictureTable& pictures) {
        written = procedures.SaveTableRecords(album, pictures) || written;
    };

    m_ctx.host.setBusy(true);
    if (m_show) {
        m_show(input);
        m_ctx.host.setBusy(false);
    } else {
        frmPicsTable window(input, m_parent);
        // The table is filled: the normal pointer while the user reads it.
        m_ctx.host.setBusy(false);
        window.exec();
    }

    written = procedures.SaveTableRecords(m_records) || written;
    if (!written)
        return;
    m_ctx.host.setBusy(true);
    m_ctx.host.UpdateAlbumRecords(true);
    m_ctx.host.ArrangeWindowLayout();
    if (m_ctx.host.fullFrameVisible())
        m_ctx.host.DrawFittedPicture(m_ctx.album.FocusPicNo);
    m_ctx.album.AlbEdited = true;
    m_ctx.host.setBusy(false);
}

void PictureTableCommand::mnuFileTrashBox_Click()
{
    if (!m_trash || !m_trashFolders)
        return;
    // A trash delete or restore that waits for its drive changes the trash: emptying it meanwhile
    // would delete the pictures the restore is to bring back. The box names the drive and lets
    // the user stop waiting.
    const QString dataFolder = QFileInfo(m_trashFolders->TrashFolder).path();
    if (!settleOrAskToStopWaiting(
            dataFolder, [&] { return settleOperationOnFolder(dataFolder, m_trashFolders->TrashFolder); },
            QStringLiteral("前回中断されたファイル操作を完了できないため、ゴミ箱を開けません。"),
            QStringLiteral("ゴミ箱")))
        return;
    m_ctx.host.setBusy(true);
    m_trash->SyncTrashInfo();
    m_ctx.host.setBusy(false);
    PicsTableInput input;
    input.PicInfoSource = QStringLiteral("Trash");
    input.TableCaption = QStringLiteral("ゴミ箱写真情報一覧");
    input.TableCmdCaption = {QStringLiteral("元に戻す"), QStringLiteral("選択削除"),
                             QStringLiteral("　ゴミ箱を　　空にする"), QString()};
    input.TrashFolder = m_trashFolders->TrashFolder;
    input.TrashN = m_trash->TrashN();
    input.Entries = &m_trash->Entries();
    input.TrashNos = &m_trash->TrashNos();
    input.Trash = m_trash;
    if (m_show) {
        m_show(input);
    } else {
        frmPicsTable window(input, m_parent);
        window.exec();
    }
    if (!input.TrashRestoreNos.isEmpty() && m_restore)
        m_restore(input.TrashRestoreNos);
}

} // namespace zv
