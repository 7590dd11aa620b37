/*
 * Carries out the File and Edit menu commands on albums: open, create, reopen, close, the
 * bookshelf and the three album lists. The control gives the open album's data, and AlbumOpening
 * performs each open. The host window handles busy state, captions, the tree and layout, and
 * m_lists holds the album lists. Shared state lives in m_album: OpenAlbFolder names the open
 * album, and OpenAlbumRequest names the album a chooser or the bookshelf asked for. Commands that
 * show a chooser or the bookshelf first leave full-frame view.
 */
#include "app/mainwindow/navigation/AlbumCommands.h"

#include "app/foundation/pathhelpers.h"
#include "app/foundation/typedtext.h"
#include "app/mainwindow/navigation/AlbumOpening.h"
#include "app/mainwindow/navigation/FolderFacts.h"
#include "app/mainwindow/navigation/NavigationHost.h"
#include "app/mainwindow/navigation/albumfolderpath.h"
#include "app/mainwindow/navigation/clsListView.h"
#include "app/mainwindow/state/mainsettings.h"
#include "app/mainwindow/state/openalbumstate.h"
#include "control/IORVI.h"
#include "control/base/derivednames.h"
#include "platform/prompt/prompt.h"
#include "platform/text/crlf.h"
#include "platform/text/datevalue.h"

#include <QDateTime>

namespace zv {

QString AlbumCommands::albumCaption(const QString& base, const QString& folder, int picN, const QString& title,
                                    const QString& openMode)
{
    // Joins the base, the folder's last name, the picture count and the title. The open mode is
    // appended in parentheses only when it differs from "Writable" (case-sensitive); "ReadOnly",
    // for example, adds "(OpenMode:ReadOnly)".
    QString caption = base + QStringLiteral(" アルバムフォルダ名:") + GetLastFolderName(folder) +
                      QStringLiteral("  写真枚数:") + QString::number(picN) + QStringLiteral("  ") + title;
    if (openMode != QLatin1String("Writable"))
        caption += QStringLiteral("(OpenMode:") + openMode + QLatin1Char(')');
    return caption;
}

bool AlbumCommands::isReservedFolderName(const QString& name)
{
    // The comparison ignores case, so "SFOLDER" is refused too. Names match only as a whole, so
    // "sFolder2" passes.
    for (const char* reserved : {"sFolder", "rFolder", "pFolder"})
        if (name.compare(QLatin1String(reserved), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QStringList AlbumCommands::recentAlbums() const
{
    QStringList folders;
    // Takes at most the first five entries of list 1: fewer when the list is shorter, none when it
    // is empty.
    for (int i = 0; i < qMin(5, m_lists.ListN(1)); ++i)
        folders.append(m_lists.AlbFolder(1, i));
    return folders;
}

void AlbumCommands::leaveFullFrame()
{
    // The slide show is stopped and the menus updated only when a full-frame view was actually
    // left.
    if (m_host.leaveFullFrameView()) {
        m_host.stopSlideShow();
        m_host.UpdateAlbumMenuState();
    }
}

void AlbumCommands::mnuFileClose_Click()
{
    m_host.leaveFullFrameView();
    // Full-frame view is left even when no album is open, before this early return.
    if (!m_control.AlbOpened())
        return;
    m_host.setBusy(true);
    // A false return leaves the album open and OpenAlbFolder unchanged; only the busy state is
    // reset.
    if (!m_control.AlbumClose(AlbumOpening::closeMessage(), QStringLiteral("アルバムを閉じる"))) {
        m_host.setBusy(false);
        return;
    }
    // The path is kept before clearing so the tree can be refreshed and its node image reset at
    // the closed album's place.
    const QString closed = m_album.OpenAlbFolder;
    m_album.OpenAlbFolder.clear();
    m_host.setBusy(false);
    m_host.setCaption(m_host.captionBase());
    m_host.setStatusPanelText(1, QString());
    m_host.setStatusPanelText(2, QString());
    // Panel 5 is cleared only when the status bar has at least five panels.
    if (m_host.statusPanelCount() >= 5)
        m_host.setStatusPanelText(5, QString());
    m_host.RefreshTreeAtPath(closed);
    m_host.UpdateFolderNodeImage(closed, 0, -1);
    m_host.ArrangeWindowLayout(false);
}

void AlbumCommands::mnuFileOpen_Click()
{
    leaveFullFrame();
    m_host.RefreshViews(true);
    // The chooser starts at the first entry of list 1. The answer is stored as the open request,
    // and an empty answer opens nothing.
    m_album.OpenAlbumRequest = m_host.chooseFolder(m_lists.AlbFolder(1, 0), false, QStringLiteral("アルバムを開く"));
    m_host.RefreshViews(false);
    if (!m_album.OpenAlbumRequest.isEmpty())
        m_opening.OpenAlbum(m_album.OpenAlbumRequest, false, false, false);
}

void AlbumCommands::mnuFileNew_Click()
{
    leaveFullFrame();
    m_host.RefreshViews(true);
    const QString folder =
        m_host.chooseFolder(m_lists.AlbFolder(1, 0), true,
                            QStringLiteral("新規アルバム作成(フォルダ作成、または既存のフォルダを選択してください)"));
    m_host.RefreshViews(false);
    // Choosing the open album's own folder does nothing.
    if (folder.isEmpty() || sameAlbumFolder(folder, m_album.OpenAlbFolder))
        return;

    const QString name = GetLastFolderName(folder);
    if (isReservedFolderName(name)) {
        msgBox(QStringLiteral("このフォルダ名 : ") + name + QStringLiteral(" は") + kCrLf +
                   QStringLiteral("ゼンドラボリストでは使用できません。") + kCrLf + kCrLf +
                   QStringLiteral("名前を変えてください。"),
               MsgButtons::OK, QString());
        m_host.RefreshViews(false);
        return;
    }
    if (m_opening.refusesNewAlbum(folder))
        return;

    FolderFacts facts(m_control, m_types);
    // A positive classification means the folder already holds an album. Only OK goes on, and that
    // album is then opened through the same path as a new one.
    if (facts.ClassifyFolder(folder) > 0) {
        const MsgResult answer = msgBox(QStringLiteral("アルバム名(ﾌｵﾙﾀﾞ) : ") + GetFolderOfPath(folder) + kCrLf +
                                            kCrLf + QStringLiteral("のアルバムは既に存在します。") + kCrLf + kCrLf +
                                            QStringLiteral("このアルバムを開きますか？"),
                                        MsgButtons::OKCancel, QStringLiteral("新規アルバム作成"), MsgIcon::None, 2);
        if (answer != MsgResult::OK)
            return;
    }

    const int driveType = FolderFacts::GetFolderDriveInfo(folder);
    // Stock mode comes from the per-drive-type setting. A drive type that is negative or beyond
    // ABMode's size falls back to non-stock.
    const bool stockMode =
        driveType >= 0 && driveType < int(m_settings.ABMode.size()) && m_settings.ABMode[driveType] != 0;
    // Only a kOpened result goes on to date the album with the current time and update the tree.
    if (m_opening.OpenAlbum(folder, true, stockMode, false) != AlbumOpening::kOpened)
        return;
    m_control.setAlbDate(dateValueFromDateTime(QDateTime::currentDateTime()));

    m_host.UpdateFolderNodeImage(folder, 0, -1);
    // The parent lists the new album, also when it was closed.
    m_host.reloadTreeNode(GetParentPath(folder));
}

void AlbumCommands::mnuFileReOpen_Click()
{
    if (!m_control.AlbOpened() || m_album.OpenAlbFolder.isEmpty())
        return;
    const QString folder = m_album.OpenAlbFolder;
    // The folder is copied before closing because mnuFileClose_Click clears OpenAlbFolder.
    mnuFileClose_Click();
    m_album.OpenAlbumRequest = folder;
    m_opening.OpenAlbum(folder, false, false, false);
}

void AlbumCommands::mnuFileMRU_Click(const QString& caption)
{
    // The menu caption is used as the folder path as it stands.
    m_opening.OpenAlbum(caption, false, false, false);
}

void AlbumCommands::mnuEditFavorits_Click()
{
    if (!m_control.AlbOpened())
        return;
    // The list file holds the album's folder in CP932.
    if (const QString refusal =
            UnstorableFolderMessage(m_album.OpenAlbFolder, QStringLiteral("「お気に入り」に追加できませんでした。"));
        !refusal.isEmpty()) {
        msgBox(refusal, MsgButtons::OK, QStringLiteral("お気に入りアルバムに追加"), MsgIcon::Exclamation);
        return;
    }
    // The favourite's thumbnail comes from the current index picture. A ReadOnly old album uses
    // the old thumbnail path scheme.
    const int16_t n = m_control.IndexPicNo();
    const QString name = m_control.FileName(n);
    const bool older = m_control.AlbOpenMode() == QLatin1String("ReadOnly") && m_control.OldAlbum();
    const QString base = older ? orvi::GetOldThumbnailBasePath(m_album.AlbumInfoFolder, name)
                               : orvi::GetThumbnailBasePath(m_album.AlbumInfoFolder, name);
    // Adds the entry to list 0, the first of the three lists named in the clear prompt, then marks
    // that list stale so it is redrawn.
    m_lists.AddList(0, m_album.OpenAlbFolder, m_control.AlbTitle(), m_control.AlbDate(), m_control.PicN(), base,
                    m_control.ThumbL(n), m_control.ThumbT(n), m_control.ThumbW(n), m_control.ThumbH(n), false, false,
                    m_control.AlbumReadTexts());
    m_host.markListStale(0);
    m_host.ArrangeWindowLayout(true);
}

void AlbumCommands::mnuFileBookShelf_Click()
{
    leaveFullFrame();
    // The bookshelf's outputs are reset before it is shown, so only values set during this visit
    // are acted on: no picture (-1) and no title change.
    m_album.OpenAlbumRequestPicNo = -1;
    m_album.ShelfAlbTitleChanged = false;
    // The window empties it when it closes without a choice; an earlier request must
    // not open again.
    m_album.OpenAlbumRequest.clear();
    m_host.showBookShelf();

    // A title changed in the bookshelf is applied to the open album, and the caption is rebuilt
    // with it.
    if (m_album.ShelfAlbTitleChanged) {
        m_control.setAlbTitle(m_album.ShelfNewAlbTitle);
        m_host.setCaption(albumCaption(m_host.captionBase(), m_album.OpenAlbFolder, m_control.PicN(),
                                       m_control.AlbTitle(), m_control.AlbOpenMode()));
    }
    if (m_album.OpenAlbumRequest.isEmpty())
        return;
    // An overlaid list pane is hidden and wheel target 1 chosen before the open.
    if (m_settings.m_ListDisplay && m_settings.m_ListOverlay) {
        m_host.hideListPaneFrame();
        m_host.SwitchWheelTarget(1);
    }
    m_opening.OpenAlbum(m_album.OpenAlbumRequest, true, false, false);
    const int picNo = m_album.OpenAlbumRequestPicNo;
    // Only a picture within the opened album's range is acted on. The loop then selects exactly
    // that picture and deselects every other.
    if (picNo < 0 || picNo >= m_control.PicN())
        return;
    for (int16_t i = 0; i < m_control.PicN(); ++i)
        m_control.setSelected(i, i == picNo);
    m_album.AlbEdited = true;
    m_host.setBusy(true);
    m_host.ArrangeWindowLayout(true);
    m_host.setBusy(false);
}

void AlbumCommands::mnuFileListClear_Click()
{
    const int index = m_settings.m_ListIndexNo;
    // m_ListIndexNo 1 to 3 maps to lists 0 to 2, in the order of the names below. Any other index,
    // or a hidden list pane, does nothing.
    if (!m_settings.m_ListDisplay || index < 1 || index > 3)
        return;
    static const char* const names[] = {"「お気に入り」", "「最近開いたアルバム」", "「最新アルバム」"};
    const int list = index - 1;
    const MsgResult answer =
        msgBox(QString::fromUtf8(names[list]) + QStringLiteral("を") + kCrLf + QStringLiteral("すべてクリアーしまか？"),
               MsgButtons::OKCancel, QStringLiteral("アルバムリストクリアー"), MsgIcon::None, 2);
    if (answer != MsgResult::OK)
        return;
    // Only an OK answer clears the list; it is then marked stale and the layout redrawn.
    m_lists.DeleteAllList(list);
    m_host.markListStale(list);
    m_host.ArrangeWindowLayout(true);
}

void AlbumCommands::mnuFileListTitleDisp_Click()
{
    m_settings.mnuFileListTitleDispChecked = !m_settings.mnuFileListTitleDispChecked;
    m_host.setListTitleDisplay(m_settings.mnuFileListTitleDispChecked);
    // With list index 0, the setting and display flag change but the cards are not redrawn.
    if (m_settings.m_ListIndexNo == 0)
        return;
    m_host.redrawAllListCards();
}

void AlbumCommands::mnuDelList_Click(int popupNo)
{
    const int index = m_settings.m_ListIndexNo;
    // Uses the same 1-to-3 mapping as the clear command. popupNo is passed to RemoveList as the
    // entry of that list.
    if (index < 1 || index > 3)
        return;
    m_lists.RemoveList(index - 1, popupNo);
    m_host.markListStale(index - 1);
    m_host.ArrangeWindowLayout(false);
}

} // namespace zv
