/*
 * Connects the picture move, copy and recycle-bin delete of the main window to its Edit menu and
 * to the album cards of the left pane. It also answers the transfer's host questions by finding
 * frmMain's child parts anew on each call. The constructor builds the transfer first and then the
 * commands on top of it, because the commands hold a reference into the transfer. The drag source,
 * the pending paste operation and the release menu item are kept in step through frmMain's
 * PendingPasteState. When navigation, the left pane, the viewing or the folder commands are not
 * found, the answers that need them do nothing or return a fixed fallback.
 */
#include "app/mainwindow/shell/frmMainPictureTransfer.h"

#include "app/dialogs/frmExpMsgBox.h"
#include "app/foundation/starttables.h"
#include "app/mainwindow/fileops/PictureTransfer.h"
#include "app/mainwindow/fileops/PictureTransferCommands.h"
#include "app/mainwindow/navigation/AlbumShelves.h"
#include "app/mainwindow/navigation/albumfolderpath.h"
#include "app/mainwindow/navigation/albumlistview.h"
#include "app/mainwindow/navigation/clsListView.h"
#include "app/mainwindow/navigation/foldertreeview.h"
#include "app/mainwindow/shell/frmMain.h"
#include "app/mainwindow/shell/frmMainFolderCommands.h"
#include "app/mainwindow/shell/frmMainLeftPane.h"
#include "app/mainwindow/shell/frmMainNavigation.h"
#include "app/mainwindow/shell/frmMainViewing.h"
#include "app/mainwindow/shell/mainmenus.h"
#include "app/mainwindow/state/PendingPasteState.h"
#include "app/mainwindow/thumbnails/thumbcanvas.h"
#include "app/mainwindow/viewing/PicturePane.h"
#include "control/IORVI.h"

#include <QAction>
#include <QMenu>
#include <QStandardPaths>
#include <QTimer>
#include <QTreeWidgetItem>

namespace zv {

namespace {

// Built from the writable generic data location with /Trash appended; it is the folder the
// constructor hands to m_protected.
QString userTrashFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
}

// Shelves for a window without album navigation: no slot is open.
NoBookShelves& noShelves()
{
    // A function-local static, so the reference put into the transfer context stays valid for the
    // program's life even though no navigation part owns it.
    static NoBookShelves none;
    return none;
}

} // namespace

// m_types takes the picture extensions and the movie switch as they are at construction; the menu
// handlers below refresh the switch before each transfer.
frmMainPictureTransfer::frmMainPictureTransfer(frmMain& window)
    : QObject(&window), m_window(window), m_types{window.startTables().PicExt, window.settings().AviExcuteEnable},
      m_protected(userTrashFolder())
{
    setObjectName(QStringLiteral("frmMainPictureTransfer"));
    // Navigation may be absent; the shelves then come from noShelves().
    frmMainNavigation* nav = navigation();
    // Built before m_commands, which takes *m_transfer, so these two statements must stay in this
    // order.
    m_transfer = std::make_unique<PictureTransfer>(PictureTransfer::Context{
        window.ORVI1(), window.openAlbum(), m_types, m_protected, nav ? nav->shelves() : noShelves(), window.ListObj(),
        *this, window.folders().MyDocumentsPath, window.folders().LimitedRightsUser, &window.folders().DataFolder});
    m_commands = std::make_unique<PictureTransferCommands>(
        PictureTransferCommands::Context{window.ORVI1(), window.openAlbum(), *m_transfer, paste(), *this,
                                         window.settings().SysTrashMoveDescription, window.settings().ExpertMode});
    connectMenus();
    // Thumbnails dropped on the album cards of the left pane.
    auto* pane = window.findChild<frmMainLeftPane*>(QString(), Qt::FindDirectChildrenOnly);
    if (AlbumListView* cards = pane ? pane->listView() : nullptr) {
        cards->setPictureDrop(
            [this](const QString& folder, Qt::KeyboardModifiers modifiers) {
                return picturesOverAlbumCard(folder, modifiers);
            },
            [this](const QString& folder, QPoint at) { picturesDroppedOnAlbumCard(folder, at); });
        addCardPasteItems(cards);
    }
}

// Inserts four hidden items ahead of the card popup's first action and shows them only when a
// right press on a card finds a pending paste; with no menu named mnuFolderTreeEdit under the card
// list nothing is added.
void frmMainPictureTransfer::addCardPasteItems(AlbumListView* cards)
{
    // The card's popup (shown by the left pane) offers the paste of a picture mark on the
    // card's album above its list removal.
    QMenu* menu = cards->findChild<QMenu*>(QStringLiteral("mnuFolderTreeEdit"));
    if (!menu)
        return;
    // value(0) gives null on an empty menu, and insertActions then appends the items at the end.
    QAction* first = menu->actions().value(0);
    auto* move = new QAction(menu);
    move->setObjectName(QStringLiteral("mnuFTMove"));
    auto* sep1 = new QAction(menu);
    sep1->setSeparator(true);
    sep1->setObjectName(QStringLiteral("mnuFTSep1"));
    auto* cancel = new QAction(QStringLiteral("キャンセル(&C)"), menu);
    cancel->setObjectName(QStringLiteral("mnuFTCancel"));
    auto* sep2 = new QAction(menu);
    sep2->setSeparator(true);
    sep2->setObjectName(QStringLiteral("mnuFTSep2"));
    const QList<QAction*> items{move, sep1, cancel, sep2};
    menu->insertActions(first, items);
    for (QAction* a : items)
        a->setVisible(false);
    // Runs before the popup shows. m_ListIndexNo is one-based, so 0 gives list -1 and hides the
    // items; e.g. m_ListIndexNo 2 asks list 1 for the folder of card n.
    connect(cards, &AlbumListView::cardMenuRequested, this, [this, items, move](int n, QPoint) {
        const int list = m_window.settings().m_ListIndexNo - 1;
        clsListView* lists = m_window.ListObj();
        const bool pasting = list >= 0 && lists && paste().albumCardRightPressed(lists->AlbFolder(list, n));
        if (pasting)
            move->setText(m_commands->dropPasteCaption(paste().PasteOperation));
        for (QAction* a : items)
            a->setVisible(pasting);
    });
    connect(move, &QAction::triggered, this, [this] {
        PendingPasteState& p = paste();
        // Operation and target are copied before dropPasteDone, and those copies drive the paste.
        const int operation = p.PasteOperation;
        const QString target = p.m_DropTargetFolder;
        p.dropPasteDone();
        m_commands->PastePictures(operation, target);
    });
    connect(cancel, &QAction::triggered, this, [this] {
        // After a cancel the release item takes the enabled state that the paste state now
        // reports.
        paste().cancel();
        setReleaseItemEnabled(paste().ReleaseSetEnabled);
    });
}

frmMainPictureTransfer::~frmMainPictureTransfer() = default;

void frmMainPictureTransfer::connectMenus()
{
    const MainMenus& menus = m_window.menus();
    auto on = [&](const char* name, auto handler) {
        if (QAction* a = menus.item(QString::fromLatin1(name)))
            connect(a, &QAction::triggered, this, handler);
    };
    on("mnuEditDeleteSys", [this] {
        // The movie switch may have changed in the settings since the load.
        m_types.AviExcuteEnable = m_window.settings().AviExcuteEnable;
        m_commands->mnuEditDeleteSys_Click(fullFrameShown());
    });
    on("mnuEditMoveMove", [this] {
        // Same refresh of the movie switch as for the delete.
        m_types.AviExcuteEnable = m_window.settings().AviExcuteEnable;
        m_commands->mnuEditMoveMove_Click();
    });
    on("mnuEditMoveCopy", [this] {
        m_types.AviExcuteEnable = m_window.settings().AviExcuteEnable;
        m_commands->mnuEditMoveCopy_Click();
    });
    // The set and release items act on the pending paste without refreshing the movie switch.
    on("mnuEditMoveSetMove", [this] { m_commands->mnuEditMoveSetMove_Click(); });
    on("mnuEditMoveSetCopy", [this] { m_commands->mnuEditMoveSetCopy_Click(); });
    on("mnuEditReleseSet", [this] { m_commands->mnuEditReleseSet_Click(); });
}

frmMainNavigation* frmMainPictureTransfer::navigation() const
{
    // Direct children only, looked up on each call rather than kept.
    return m_window.findChild<frmMainNavigation*>(QString(), Qt::FindDirectChildrenOnly);
}

FolderTreeView* frmMainPictureTransfer::tree() const
{
    auto* pane = m_window.findChild<frmMainLeftPane*>(QString(), Qt::FindDirectChildrenOnly);
    return pane ? pane->tree() : nullptr;
}

bool frmMainPictureTransfer::fullFrameShown() const
{
    auto* viewing = m_window.findChild<frmMainViewing*>(QString(), Qt::FindDirectChildrenOnly);
    const QWidget* frame = viewing ? viewing->pane().fraFullFrame() : nullptr;
    // isVisibleTo judges visibility relative to the window, so the answer does not depend on
    // whether the window itself is shown.
    return frame && frame->isVisibleTo(&m_window);
}

PendingPasteState& frmMainPictureTransfer::paste()
{
    return m_window.pendingPaste();
}

Qt::DropAction frmMainPictureTransfer::picturesOverAlbumCard(const QString& albumFolder,
                                                             Qt::KeyboardModifiers modifiers)
{
    PendingPasteState& p = paste();
    // Only a drag of pictures gets an effect; any other drag source is ignored and PasteOperation
    // is left untouched.
    if (p.DragSource != PendingPasteState::DragPictures)
        return Qt::IgnoreAction;
    // No open album, or the full frame showing, also refuses without touching PasteOperation.
    if (!m_window.ORVI1().AlbOpened() || fullFrameShown())
        return Qt::IgnoreAction;
    // An empty folder or the open album's own folder refuses the drop; e.g. dragging over the card
    // of the album already open sets PasteNone.
    const bool refused = albumFolder.isEmpty() || sameAlbumFolder(albumFolder, m_window.openAlbum().OpenAlbFolder);
    // A copy only when Control is the sole one of Shift, Control and Alt; Control with Shift, or
    // no modifier, gives a move.
    const bool copy = (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == Qt::ControlModifier;
    p.PasteOperation = refused ? PendingPasteState::PasteNone
                       : copy  ? PendingPasteState::PastePictureCopy
                               : PendingPasteState::PastePictureMove;
    return refused ? Qt::IgnoreAction : copy ? Qt::CopyAction : Qt::MoveAction;
}

void frmMainPictureTransfer::picturesDroppedOnAlbumCard(const QString& albumFolder, QPoint globalPos)
{
    // The commands decide from the folder and the pending state whether the drop pastes at once,
    // asks with a popup, or does nothing.
    const PictureTransferCommands::AlbumDrop drop = m_commands->DropPicturesOnAlbum(albumFolder);
    if (drop.kind == PictureTransferCommands::AlbumDrop::Kind::Nothing)
        return;
    // Carried out once the drag has ended: its boxes and popup must not run inside it.
    QTimer::singleShot(0, this, [this, drop, globalPos] {
        if (drop.kind == PictureTransferCommands::AlbumDrop::Kind::Paste) {
            m_commands->PastePictures(drop.operation, drop.folder);
            return;
        }
        // A stack menu built on each drop, with the same object names as the card popup's items.
        QMenu menu(&m_window);
        menu.setObjectName(QStringLiteral("mnuFolderTreeEdit"));
        QAction* move = menu.addAction(m_commands->dropPasteCaption(drop.operation));
        move->setObjectName(QStringLiteral("mnuFTMove"));
        menu.addSeparator()->setObjectName(QStringLiteral("mnuFTSep1"));
        QAction* cancel = menu.addAction(QStringLiteral("キャンセル(&C)"));
        cancel->setObjectName(QStringLiteral("mnuFTCancel"));
        PendingPasteState& p = paste();
        // Any result other than the move item, including closing the popup, counts as a cancel.
        if (menu.exec(globalPos) == move) {
            p.dropPasteDone();
            m_commands->PastePictures(drop.operation, drop.folder);
        } else {
            p.cancel();
            setReleaseItemEnabled(p.ReleaseSetEnabled);
        }
    });
}

void frmMainPictureTransfer::setBusy(bool busy)
{
    // Without navigation the busy state is not shown anywhere.
    if (frmMainNavigation* nav = navigation())
        nav->setBusy(busy);
}

void frmMainPictureTransfer::RefreshViews(bool covered)
{
    if (frmMainNavigation* nav = navigation())
        nav->RefreshViews(covered);
}

void frmMainPictureTransfer::ProgressDisp(const QString& msg, int value, int max, int mode)
{
    m_window.ProgressDisp(msg, value, max, mode);
}

void frmMainPictureTransfer::ArrangeWindowLayout(bool redraw)
{
    // The end of a move or a copy: a new canvas (hundreds of cells) is made as the window paints.
    const CanvasBesideWindow beside;
    if (frmMainNavigation* nav = navigation())
        nav->ArrangeWindowLayout(redraw);
}

void frmMainPictureTransfer::UpdateMainCaption()
{
    if (frmMainNavigation* nav = navigation())
        nav->setCaption(nav->mainCaption());
}

QString frmMainPictureTransfer::chooseFolder(const QString& initDir, const QString& caption)
{
    frmMainNavigation* nav = navigation();
    return nav ? nav->chooseFolder(initDir, true, caption) : QString();
}

bool frmMainPictureTransfer::explainWithCheck(const QString& caption, const QString& text, int& checkValue)
{
    // A modal box with a check box and a Cancel button, with focus on Cancel.
    frmExpMsgBox box(&m_window);
    box.setWindowTitle(caption);
    box.setExpMsg(text);
    box.setCheckBox(true);
    box.setCheckValue(checkValue);
    box.setCancelButtonVisible(true);
    box.setCancelFocus(true);
    box.exec();
    // On Cancel checkValue keeps its incoming value and the answer is false; otherwise the box's
    // check value is written back.
    if (box.CancelPressed())
        return false;
    checkValue = box.CheckValue();
    return true;
}

bool frmMainPictureTransfer::IsEditLockedAlbum(const QString& folder)
{
    auto* folders = m_window.findChild<frmMainFolderCommands*>(QString(), Qt::FindDirectChildrenOnly);
    // Without the folder commands part no album counts as edit-locked.
    return folders && folders->editLock().IsEditLockedAlbum(folder);
}

int frmMainPictureTransfer::OpenAlbum(const QString& folder)
{
    frmMainNavigation* nav = navigation();
    // kControlRefused is returned when there is no navigation part to open the album.
    return nav ? nav->opening().OpenAlbum(folder, false, false, false) : AlbumOpening::kControlRefused;
}

void frmMainPictureTransfer::UpdateAlbumRecords(bool thumbChange, bool skipTree)
{
    if (frmMainNavigation* nav = navigation())
        nav->records().UpdateAlbumRecords(thumbChange, skipTree);
}

void frmMainPictureTransfer::markListStale(int list)
{
    if (frmMainNavigation* nav = navigation())
        nav->markListStale(list);
}

void frmMainPictureTransfer::refreshTreeNode(const QString& folder)
{
    if (FolderTreeView* t = tree())
        t->ReloadNodeChildren(t->node(folder));
}

void frmMainPictureTransfer::UpdateFolderNodeImage(const QString& folder)
{
    if (FolderTreeView* t = tree())
        t->UpdateFolderNodeImage(folder, 0, -1);
}

void frmMainPictureTransfer::SelectNodeByKey(const QString& folder)
{
    if (FolderTreeView* t = tree())
        t->SelectNodeByKey(folder);
}

void frmMainPictureTransfer::pictureTransferEnded()
{
    // The paste state is ended first, so the release item reflects the state after the transfer.
    paste().pictureTransferEnded();
    setReleaseItemEnabled(paste().ReleaseSetEnabled);
}

void frmMainPictureTransfer::setReleaseItemEnabled(bool enabled)
{
    // The item is looked up by name; if the menus lack it nothing changes.
    if (QAction* release = m_window.menus().item(QStringLiteral("mnuEditReleseSet")))
        release->setEnabled(enabled);
}

} // namespace zv
