/*
 * Runs the keystone correction. prepareInput fills the window's input from the focus picture's
 * record and loads its work copy. The dialog, frmMakeTrapeComp by default, returns the path of the
 * file it wrote. That file is entered into the open album by enterIntoOpenAlbum when it lies in
 * the album's folder, and into that folder's information through RecordCopiesInFolder otherwise.
 * m_shared keeps the corner data between runs, and its corner picture number is synced with the
 * album state before and after each dialog.
 */
#include "app/mainwindow/commands/TrapezoidCommand.h"

#include "app/foundation/albumfiles.h"
#include "app/foundation/exifdateblock.h"
#include "app/foundation/toolrecords.h"
#include "app/mainwindow/commands/editcommandrules.h"
#include "app/mainwindow/state/openalbumstate.h"
#include "app/picturetools/editing/editcopies.h"
#include "control/IORVI.h"
#include "control/base/albuminfofiles.h"
#include "control/base/infofileoptions.h"
#include "platform/fs/fileops.h"
#include "platform/prompt/prompt.h"
#include "platform/text/datevalue.h"
#include "platform/threads/windowwork.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace zv {

namespace {

// File types and file names are matched without regard to letter case.
bool sameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString cleanFolder(const QString& folder)
{
    // Cleaning makes "C:/a/b/" and "C:/a/./b" equal to "C:/a/b" before the folders are compared.
    return QDir::cleanPath(folder);
}

} // namespace

TrapezoidCommand::TrapezoidCommand(PictureEditContext& context, Setup setup, Dialog dialog)
    : m_ctx(context), m_setup(std::move(setup)), m_dialog(std::move(dialog))
{
    if (!m_dialog) {
        SettingsStore* settings = m_setup.settings;
        QWidget* parent = m_setup.parent;
        // The default window captures settings and parent as they were at construction: a later
        // change through setup() does not reach it.
        m_dialog = [settings, parent](const TrapeInput& input, TrapeShared& shared) {
            frmMakeTrapeComp window(input, shared, settings, parent);
            window.exec();
            return window.TrapeResultFile();
        };
    }
}

void TrapezoidCommand::mnuEditTrapezoid_Click()
{
    orvi::IORVI& o = m_ctx.orvi;
    PictureEditHost& host = m_ctx.host;
    if (!o.AlbOpened() || o.PicN() == 0)
        return;
    const int focus = m_ctx.album.FocusPicNo;
    // Video pictures are never corrected.
    if (focus < 0 || focus >= o.PicN() || sameText(o.FileType(int16_t(focus)), QStringLiteral("avi")))
        return;
    // Opening an album (this one again too) forgets whose corners are kept: the numbers
    // may name other pictures now.
    m_shared.TrapeCornerPicNo = m_ctx.album.TrapeCornerPicNo;
    host.setBusy(true);
    TrapeInput input;
    // On failure prepareInput has already cleared the busy pointer and shown its message.
    if (!prepareInput(focus, input))
        return;
    host.setBusy(false);
    const QString result = m_dialog(input, m_shared);
    // The corner number is taken back even when the window was cancelled.
    m_ctx.album.TrapeCornerPicNo = m_shared.TrapeCornerPicNo;
    if (result.isEmpty())
        return;

    const orvi::PictureInfo& rec = input.CurPicInfo;
    const QString folder = GetFolderOfPath(result);
    // After cleaning, the folders are compared with exact case: paths differing only in letter
    // case take the other-folder branch.
    if (cleanFolder(folder) == cleanFolder(m_ctx.album.OpenAlbFolder)) {
        if (o.ReadOnlyAlb()) {
            msgBox(QStringLiteral("ファイル先のアルバムは編集不可に設定されています。"), MsgButtons::OK,
                   QStringLiteral("台形補正ファイル作成"));
            return;
        }
        host.setBusy(true);
        enterIntoOpenAlbum(result, rec, focus);
    } else {
        host.setBusy(true);
        RecordCopiesInFolder(m_ctx.orvi, GetFolderOfPath(result), {QFileInfo(result).fileName()}, {rec}, true);
        if (m_setup.folderChanged)
            m_setup.folderChanged(folder);
    }
    // The focus picture is redrawn only in full frame with display type 5 or 6.
    if (host.fullFrameVisible() && (host.displayType() == 5 || host.displayType() == 6))
        host.ShowFocusPicture();
    host.setBusy(false);
}

bool TrapezoidCommand::prepareInput(int focus, TrapeInput& input)
{
    orvi::IORVI& o = m_ctx.orvi;
    PictureEditHost& host = m_ctx.host;
    input.CurPicInfo = ToolRecordProcedures(o).GetPictureRecord(focus);
    const orvi::PictureInfo& rec = input.CurPicInfo;
    input.TrapeAlbPicN = o.PicN();
    input.TrapeNonStockOpen = o.NonStockOpen();
    input.FocusPicNo = focus;
    input.OpenAlbFolder = m_ctx.album.OpenAlbFolder;
    input.AlbumInfoFolder = m_ctx.album.AlbumInfoFolder;
    input.StockRootFolder = m_setup.stockRootFolder;
    input.types = m_setup.types;
    // A corrected picture is corrected further from its corrected copy.
    QString path = input.OpenAlbFolder + QLatin1Char('/') + rec.FileName;
    // A picture already corrected is read from its corrected copy; without one, the run ends with
    // a message.
    if (rec.PicModified) {
        path = correctedCopyPath(input.AlbumInfoFolder, rec.FileName, m_setup.types.AviExcuteEnable);
        if (path.isEmpty()) {
            host.setBusy(false);
            msgBox(QStringLiteral("画像ファイルがありません。"), MsgButtons::OK,
                   QStringLiteral("台形補正ファイル作成"));
            return false;
        }
    }
    // A missing loader counts as a failed read.
    if (!m_setup.loadWorkPicture || !m_setup.loadWorkPicture(path, input.CurPicture, input.TrapePicScale)) {
        host.setBusy(false);
        msgBox(QStringLiteral("画像ファイルを読み込めませんでした。"), MsgButtons::OK,
               QStringLiteral("台形補正ファイル作成"));
        return false;
    }
    // The record's size is what the corners refer to; an old record may not know it yet.
    if (input.CurPicInfo.PicWidth <= 0 || input.CurPicInfo.PicHeight <= 0) {
        input.CurPicInfo.PicWidth = int32_t(std::lround(input.CurPicture.image().width() * input.TrapePicScale));
        input.CurPicInfo.PicHeight = int32_t(std::lround(input.CurPicture.image().height() * input.TrapePicScale));
    }
    input.TrapeAlbOpenMode = o.AlbOpenMode();
    return true;
}

void TrapezoidCommand::enterIntoOpenAlbum(const QString& result, const orvi::PictureInfo& focus, int focusNo)
{
    orvi::IORVI& o = m_ctx.orvi;
    const QString name = QFileInfo(result).fileName();
    // Only the first record of the result's name is dropped, and only its information, not its
    // file, so the new file takes that name's place.
    for (int p = 0; p < o.PicN(); ++p)
        if (sameText(o.FileName(int16_t(p)), name)) {
            o.RemovePicInfo(1, {int16_t(p)});
            break;
        }
    {
        // Its thumbnails come from a decode of the whole copy: the window paints meanwhile.
        const WindowWork work;
        // The control adds the new picture at the end of the album.
        o.AddNewPicFile(1, {result});
    }
    const int last = o.PicN() - 1;
    // The name is checked on the last picture because the control may not have added it.
    if (last >= 0 && sameText(o.FileName(int16_t(last)), name)) {
        o.setTitle(int16_t(last), focus.Title);
        o.setComment(int16_t(last), focus.Comment);
        o.setTakeDate(int16_t(last), focus.TakeDate);
        // A removed record ahead of the focus would shift its number, so the focus is checked by
        // name. For example, focus 3 and new last picture 9 give MoveOrder(9, 4), placing it right
        // after the focus; the numbers moved, so a pending cut is cancelled.
        if (focusNo < last && sameText(o.FileName(int16_t(focusNo)), focus.FileName)) {
            o.MoveOrder(int16_t(last), int16_t(focusNo + 1));
            if (m_setup.cancelCut)
                m_setup.cancelCut();
        }
    }
    m_ctx.album.AlbEdited = true;
    // The album's table is saved before the records and the layout are renewed.
    o.ReSaveAlbumInfo();
    m_ctx.host.UpdateAlbumRecords(true);
    m_ctx.host.ArrangeWindowLayout();
    if (m_setup.updateCaption)
        m_setup.updateCaption();
}

} // namespace zv
