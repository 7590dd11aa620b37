/*
 * Carries out the main window's picture commands on the open album: adding dropped files,
 * cut-and-paste and drag moves, select and release all, the index picture and the bulk reordering.
 * Every command reads and changes the album through IORVI and reaches the rest of the window only
 * through PictureCommandsHost. The adding of files picked in the file dialog is handed to
 * AlbumFileAdder. ShellState's m_CutPicNo holds a pending cut: mnuEditCut sets it and enables
 * Paste, and the commands here that renumber pictures reset it to -1 and disable Paste.
 */
#include "app/mainwindow/commands/PictureCommands.h"

#include "app/foundation/pathhelpers.h"
#include "app/mainwindow/commands/AlbumFileAdder.h"
#include "app/mainwindow/commands/PictureCommandsHost.h"
#include "app/mainwindow/commands/filenameclashes.h"
#include "app/mainwindow/state/mainsettings.h"
#include "app/mainwindow/state/openalbumstate.h"
#include "app/mainwindow/state/shellstate.h"
#include "control/IORVI.h"
#include "control/base/pictureinfo.h"
#include "platform/fs/fileops.h"
#include "platform/fs/pathjoin.h"
#include "platform/fs/safewrite.h"
#include "platform/prompt/prompt.h"
#include "platform/text/crlf.h"

#include <QFileInfo>

namespace zv {

namespace {

// Room the adding of dropped files keeps free beyond the files themselves.
constexpr qint64 kSpareBytes = 300000;
const QString kCopying = QStringLiteral("ｺﾋﾟｰ中:");

} // namespace

PictureCommands::PictureCommands(orvi::IORVI& orvi, OpenAlbumState& album, ShellState& shell, MainSettings& settings,
                                 const QStringList& picExt, PictureCommandsHost& host, QObject* parent)
    : QObject(parent), m_orvi(orvi), m_album(album), m_shell(shell), m_host(host),
      m_fileAdder(std::make_unique<AlbumFileAdder>(orvi, album, shell, settings, picExt, host))
{
    setObjectName(QStringLiteral("PictureCommands"));
}

PictureCommands::~PictureCommands() = default;

bool PictureCommands::writable() const
{
    // Writable here means opened in any mode other than ReadOnly, compared case-insensitively.
    return m_orvi.AlbOpened() && m_orvi.AlbOpenMode().compare(QLatin1String("ReadOnly"), Qt::CaseInsensitive) != 0;
}

void PictureCommands::AddDroppedFiles(const QStringList& files)
{
    const int count = int(files.size());
    if (count < 1 || !writable())
        return;
    const QString album = m_album.OpenAlbFolder;
    // Files dropped from the open album's own folder are refused. Only the folder of the first
    // file is checked.
    if (AlbumFileAdder::sameFolder(GetFolderOfPath(files.first()), album)) {
        msgBox(QStringLiteral("現在オープン中のファイルが") + kCrLf + QStringLiteral("ドロップされました。"));
        return;
    }
    const int picN = m_orvi.PicN();
    // The whole drop is refused when picN + count would pass orvi::kMaxPictures; a partial add is
    // not offered.
    if (picN + count > orvi::kMaxPictures) {
        msgBox(QStringLiteral("現在このアルバムには写真が ") + QString::number(picN) + QStringLiteral("枚、") + kCrLf +
               QStringLiteral("追加定の写真が ") + QString::number(count) + QStringLiteral("枚で、") + kCrLf +
               QStringLiteral("合計 ") + QString::number(picN + count) + QStringLiteral("枚になります。") + kCrLf +
               QStringLiteral("写真枚数がこのプログラムで扱える ") + QString::number(orvi::kMaxPictures) +
               QStringLiteral("枚を") + kCrLf + QStringLiteral("超えますので追加できません。"));
        return;
    }
    // names holds the album's current file names followed by the dropped files' own names. The
    // clash check works on this list, and names.mid(picN) then gives the names to copy under, in
    // the order of files.
    QStringList names;
    for (int16_t i = 0; i < picN; ++i)
        names.append(m_orvi.FileName(i));
    qint64 needed = 0;
    for (const QString& file : files) {
        names.append(QFileInfo(file).fileName());
        // A negative file length counts as zero.
        needed += std::max<qint64>(0, fileLength(file));
    }
    // Room is needed for every file plus kSpareBytes. For two files of 1,000,000 bytes each, the
    // album folder must have at least 2,300,000 bytes free.
    if (GetAvailableSpace(album) < needed + kSpareBytes) {
        msgBox(QStringLiteral("ドライブの空き容量が不足しています。追加はできません。"));
        return;
    }
    // A negative result from the clash check stops the add before anything is copied.
    if (CheckFileNameClashes(album, picN, names, count) < 0)
        return;
    copyDroppedFiles(files, names.mid(picN));
}

void PictureCommands::copyDroppedFiles(const QStringList& files, const QStringList& names)
{
    const QString album = m_album.OpenAlbFolder;
    const int count = int(files.size());
    m_host.setBusy(true);
    m_host.ProgressDisp(kCopying, 0, count, 1);
    // Only the files that really arrived are registered: a name the control cannot read
    // would make it refuse every picture of the call.
    QStringList copied;
    bool failed = false;
    QString reason;
    for (int i = 0; i < count; ++i) {
        m_host.ProgressDisp(kCopying, i, count, 2);
        const QString& source = files[i];
        // Skipped files leave copied shorter than names; it keeps only the names really written.
        if (!QFileInfo(source).isFile())
            continue; // gone since it was dropped
        // The clash check made every name free, so nothing in the album is ever replaced.
        const FsResult r = copyFile(source, childPath(album, names[i]));
        if (!r) {
            failed = true;
            reason = failureReason(r);
            // The first failed copy stops the loop. Files copied before it stay, and they are
            // still registered below.
            break;
        }
        copied.append(names[i]);
    }
    m_host.ProgressDisp(kCopying, count, count, 0);
    m_host.setBusy(false);
    if (!copied.isEmpty()) {
        // Registering renumbers pictures, so a pending cut is dropped and Paste is disabled.
        m_orvi.AddNewPicFile(int16_t(copied.size()), copied);
        // The numbers moved: a pending cut no longer names its picture.
        m_shell.m_CutPicNo = -1;
        m_host.setMenuEnabled(QStringLiteral("mnuEditPaste"), false);
    }
    // Records, layout and caption are refreshed even when nothing was copied.
    m_host.UpdateAlbumRecords(true, false);
    m_host.ArrangeWindowLayout(true);
    m_host.UpdateMainCaption();
    if (failed)
        msgBox(copyErrorText(reason), MsgButtons::OK, QString(), MsgIcon::Critical);
}

void PictureCommands::mnuFileAddPicture_Click()
{
    m_fileAdder->mnuFileAddPicture_Click();
}

void PictureCommands::mnuEditCut_Click()
{
    if (!writable())
        return;
    // With the focus outside the album, a pending cut stays as it was.
    if (m_album.FocusPicNo >= 0 && m_album.FocusPicNo < m_orvi.PicN()) {
        m_shell.m_CutPicNo = m_album.FocusPicNo;
        m_host.setMenuEnabled(QStringLiteral("mnuEditPaste"), true);
    }
}

void PictureCommands::mnuEditPaste_Click()
{
    // m_CutPicNo is passed by reference, so a completed move clears it.
    MovePicturesInAlbum(m_shell.m_CutPicNo, m_album.FocusPicNo);
}

void PictureCommands::MovePicturesInAlbum(int& cutPicNo, int target)
{
    if (!writable())
        return;
    // The caller may pass the pending cut itself, which is reset below: work on a copy.
    const int source = cutPicNo;
    const int picN = m_orvi.PicN();
    if (target < 0 || target >= picN || source < 0 || source >= picN)
        return;
    const int index = m_orvi.IndexPicNo();
    // The index picture is remembered by name because MoveOrder renumbers the pictures. After the
    // move it is found again by a case-insensitive name match.
    const QString indexName = index >= 0 && index < picN ? m_orvi.FileName(int16_t(index)) : QString();
    int n = 1;
    // A selected source that begins a selected run carries the whole run: with 3, 4 and 5 selected
    // and source 3, n becomes 3. A selected picture inside a run, or an unselected one, moves
    // alone.
    const bool startsRun = m_orvi.Selected(int16_t(source)) && (source == 0 || !m_orvi.Selected(int16_t(source - 1)));
    if (startsRun)
        while (source + n < picN && m_orvi.Selected(int16_t(source + n)))
            ++n;
    // A target inside the block being moved means no move, and the cut stays pending.
    if (source <= target && target < source + n)
        return;
    m_orvi.MoveOrder(int16_t(source), int16_t(target), int16_t(n));
    if (!indexName.isEmpty())
        for (int16_t i = 0; i < picN; ++i)
            if (m_orvi.FileName(i).compare(indexName, Qt::CaseInsensitive) == 0) {
                m_orvi.setIndexPicNo(i);
                break;
            }
    // Every completed move ends a pending cut, also a move by dragging in the view.
    m_shell.m_CutPicNo = -1;
    m_host.setMenuEnabled(QStringLiteral("mnuEditPaste"), false);
    m_album.AlbEdited = true;
    m_host.UpdateAlbumRecords(true, false);
    // Only the cells between the two ends are redrawn. Moving 2 with n of 3 to 8 in 10 pictures
    // redraws 2 through min(10, 9) = 9.
    if (source < target)
        m_host.DrawThumbnailCells(source, std::min(target + n - 1, picN - 1));
    else
        m_host.DrawThumbnailCells(target, std::min(source + n - 1, picN - 1));
    cutPicNo = -1;
}

void PictureCommands::selectAll(bool selected)
{
    if (!m_orvi.AlbOpened())
        return;
    // This command needs only an open album. It marks the album edited and redraws the number
    // bars, not the cells.
    const int16_t picN = m_orvi.PicN();
    for (int16_t i = 0; i < picN; ++i)
        m_orvi.setSelected(i, selected);
    m_album.AlbEdited = true;
    m_host.setBusy(true);
    m_host.RedrawNumberBars();
    m_host.setBusy(false);
}

void PictureCommands::mnuEditAllSelect_Click()
{
    selectAll(true);
}

void PictureCommands::mnuEditAllRelese_Click()
{
    selectAll(false);
}

void PictureCommands::mnuEditIndex_Click()
{
    if (!m_orvi.AlbOpened())
        return;
    // Without a focus picture there is nothing to make the index picture.
    if (m_album.FocusPicNo < 0 || m_album.FocusPicNo >= m_orvi.PicN())
        return;
    m_orvi.setIndexPicNo(int16_t(m_album.FocusPicNo));
    m_album.AlbEdited = true;
    m_host.UpdateAlbumRecords(false, false);
    m_host.ReloadAlbumLists();
    m_host.RedrawNumberBars();
}

void PictureCommands::mnuEditOrder_Click()
{
    // Reordering is not offered while the full-frame pane covers the thumbnails.
    if (!m_orvi.AlbOpened() || m_orvi.PicN() < 1 || m_host.fullFrameShown())
        return;
    m_host.RefreshViews(true);
    bool descend = LastOrderDescend;
    const QString key = m_host.chooseOrder(LastOrderKey, LastOrderDescend, descend);
    m_host.RefreshViews(false);
    // An empty key means the dialog was cancelled: the last sort stays remembered unchanged.
    if (key.isEmpty())
        return;
    m_host.setBusy(true);
    LastOrderKey = key;
    LastOrderDescend = descend;
    // ChangeOrder renumbers every picture, so the pending cut is dropped.
    m_orvi.ChangeOrder(LastOrderKey, LastOrderDescend);
    m_shell.m_CutPicNo = -1;
    m_host.setMenuEnabled(QStringLiteral("mnuEditPaste"), false);
    m_album.AlbEdited = true;
    m_host.ArrangeWindowLayout(true);
    m_host.setBusy(false);
}

} // namespace zv
