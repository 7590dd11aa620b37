// The left pane's folder tree: building it, its mouse and key handling, its popup menu and
// the popup's commands, the desktop trash node, and the expansion kept between runs.
#include "app/dialogs/frmDrvProperty.h"
#include "app/dialogs/frmExpMsgBox.h"
#include "app/foundation/internaltrash.h"
#include "app/foundation/starttables.h"
#include "app/mainwindow/navigation/AlbumOpening.h"
#include "app/mainwindow/navigation/FolderFacts.h"
#include "app/mainwindow/navigation/foldertreeview.h"
#include "app/mainwindow/navigation/newfoldercommand.h"
#include "app/mainwindow/navigation/treeexpandfile.h"
#include "app/mainwindow/navigation/treeproperties.h"
#include "app/mainwindow/shell/frmMain.h"
#include "app/mainwindow/shell/frmMainLeftPane.h"
#include "app/mainwindow/shell/mainmenus.h"
#include "app/mainwindow/state/PendingPasteState.h"
#include "control/IORVI.h"
#include "control/base/pathhelpers.h"
#include "platform/drives/driveservice.h"
#include "platform/fs/treewalk.h"
#include "platform/prompt/prompt.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

namespace zv {

namespace {

// Reports presses and releases on the tree's items to the pane.
class TreeMouseFilter : public QObject
{
public:
    // The viewport is kept from the start: events still arrive while the tree is being
    // destroyed, when asking the half-destroyed tree for it is undefined.
    TreeMouseFilter(FolderTreeView* tree, frmMainLeftPane* pane)
        : QObject(tree), m_tree(tree), m_viewport(tree->viewport()), m_pane(pane)
    {
    }

protected:
    // Key presses arrive through the tree and mouse events through the viewport, since the filter
    // is installed on both.
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Space) {
            // The Space key acts as a left click on the selected node.
            if (QTreeWidgetItem* item = m_tree->currentItem())
                m_pane->treeSpaceKey(item);
            // Space is swallowed even when no node is current, so the tree itself never sees it.
            return true;
        }
        // Moves are reported to the pane but not consumed.
        if (watched == m_viewport && e->type() == QEvent::MouseMove)
            m_pane->treeMouseMoved();
        if (watched != m_viewport || (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseButtonRelease))
            return false;
        auto* me = static_cast<QMouseEvent*>(e);
        // The item under the pointer, which is null over an empty area.
        QTreeWidgetItem* item = m_tree->itemAt(me->position().toPoint());
        if (e->type() == QEvent::MouseButtonPress)
            m_pane->treePressed(item, me->button());
        else
            QTimer::singleShot(0, m_pane, [p = m_pane, b = me->button(), g = me->globalPosition().toPoint()] {
                // The release is handled on the next pass of the event loop, after the tree's own
                // release handling. The button and global position are copied because the event no
                // longer exists then.
                p->treeReleased(p->tree()->currentItem(), b, g);
            });
        // Returning false leaves the tree's own handling of presses and releases in place.
        return false;
    }

private:
    FolderTreeView* m_tree;
    // Only compared by address with the watched object, so a plain QObject pointer is enough.
    QObject* m_viewport;
    frmMainLeftPane* m_pane;
};

} // namespace

// Builds the tree page. The classifier makes a FolderFacts at each call, using the picture types
// captured when the tree was built.
void frmMainLeftPane::buildTree()
{
    const AppFolders& f = m_window.folders();
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const PictureTypes types{m_window.startTables().PicExt, m_window.settings().AviExcuteEnable};
    m_tree = new FolderTreeView(
        f.MyDocumentsPath, desktop,
        [this, types](const QString& folder) {
            const FolderFacts facts(m_window.ORVI1(), types);
            return facts.ClassifyFolder(folder);
        },
        m_stack);
    // The filter is a child of the tree, so it is destroyed with it.
    auto* filter = new TreeMouseFilter(m_tree, this);
    m_tree->viewport()->installEventFilter(filter);
    m_tree->installEventFilter(filter);
    // Tracking on both makes moves arrive with no button held, which treeMouseMoved relies on.
    m_tree->setMouseTracking(true);
    m_tree->viewport()->setMouseTracking(true);
    m_stack->addWidget(m_tree);
}

// Builds the tree's popup from a table in which a null caption means a separator. Every action is
// named and made a child of the menu, so popupItem can find it by findChild.
void frmMainLeftPane::buildTreePopup()
{
    m_treePopup = new QMenu(m_tree);
    m_treePopup->setObjectName(QStringLiteral("mnuFolderTreePopUp"));
    struct Item
    {
        const char* name;
        const char* caption;
    };
    static const Item items[] = {
        {"mnuFTEOpen", "開く(&O)"},
        {"mnuFTESep1", nullptr},
        {"mnuSetMoveFolder", "切り取り(&T)"},
        {"mnuSetCopyFolder", "コピー(&C)"},
        {"mnuDoFolderMove", "貼り付け(&P)"},
        {"mnuFTESep2", nullptr},
        {"mnuMakeFolder", "新規フォルダ作成(&W)"},
        {"mnuMakeAlbFolder", "新規アルバムフォルダ作成(&A)"},
        {"mnuFTEditName", "名前変更(&M)"},
        {"mnuFTESep3", nullptr},
        {"mnuRemoveFolder", "削除(&D)"},
        {"mnuFTESep4", nullptr},
        {"mnuFTEPropaty", "プロパティ(&R)"},
    };
    for (const Item& it : items) {
        QAction* a = it.caption ? m_treePopup->addAction(QString::fromUtf8(it.caption)) : m_treePopup->addSeparator();
        a->setObjectName(QString::fromLatin1(it.name));
        a->setParent(m_treePopup);
    }
    // Only open, properties and the two new-folder items are connected here.
    connect(popupItem("mnuFTEOpen"), &QAction::triggered, this, &frmMainLeftPane::mnuFTEOpen_Click);
    connect(popupItem("mnuFTEPropaty"), &QAction::triggered, this, &frmMainLeftPane::mnuFTEPropaty_Click);
    connect(popupItem("mnuMakeFolder"), &QAction::triggered, this, [this] { makeFolder(false); });
    connect(popupItem("mnuMakeAlbFolder"), &QAction::triggered, this, [this] { makeFolder(true); });
}

// Returns null when no action has that name; callers that use the result directly rely on the name
// being in the table above.
QAction* frmMainLeftPane::popupItem(const char* name) const
{
    return m_treePopup->findChild<QAction*>(QString::fromLatin1(name));
}

// The pointer over the tree stops tmrListOff and makes 2 the wheel target.
void frmMainLeftPane::treeMouseMoved()
{
    if (QTimer* off = m_window.timer(QStringLiteral("tmrListOff")))
        off->stop();
    SwitchWheelTarget(2);
}

// SaveTreeExpandState and RestoreTreeExpandState use the same file path, built from the data
// folder.
void frmMainLeftPane::SaveTreeExpandState()
{
    WriteTreeExpandFile(TreeExpandFilePath(m_window.folders().DataFolder), m_tree->expandedKeys());
}

// With no keys read, the tree is left untouched; otherwise the root is rebuilt before any key is
// expanded.
void frmMainLeftPane::RestoreTreeExpandState()
{
    const QStringList keys = ReadTreeExpandFile(TreeExpandFilePath(m_window.folders().DataFolder));
    if (keys.isEmpty())
        return;
    m_tree->BuildTreeRoot();
    QStringList wanted;
    for (const QString& key : keys) {
        // With ReproduceOnlyHDD set to 1, a key whose drive info is not 2 is dropped.
        if (m_window.settings().ReproduceOnlyHDD == 1 && FolderFacts::GetFolderDriveInfo(key) != 2)
            continue;
        wanted.append(key);
    }
    m_tree->expandKeys(wanted);
}

// The open album's folder is the refresh target while an album is open, else the target is empty.
void frmMainLeftPane::refreshTree()
{
    m_tree->RefreshFolderTree(m_window.ORVI1().AlbOpened() ? m_window.openAlbum().OpenAlbFolder : QString());
    if (m_RecycleBinOpened) {
        // Files put back from the desktop trash may belong to the open album.
        if (m_window.ORVI1().AlbOpened()) {
            const QString kept = m_window.openAlbum().OpenAlbFolder;
            m_window.openAlbum().OpenAlbFolder.clear();
            openAlbum(kept, false);
        }
        // The flag is reset after one refresh, so the album is reopened once for each opening of
        // the trash.
        m_RecycleBinOpened = false;
    }
}

void frmMainLeftPane::treePressed(QTreeWidgetItem* node, Qt::MouseButton button)
{
    // Only left (1) and right (2) presses are recorded; a press over empty space records an empty
    // key.
    const int b = button == Qt::LeftButton ? 1 : button == Qt::RightButton ? 2 : 0;
    if (b != 0)
        m_pending.treeNodePressed(node ? FolderTreeView::keyOf(node) : QString(), b);
}

// The passed item is ignored and the node comes from m_HitNode, the key recorded at the press, so
// a release over another node still acts on the pressed one. If that key names no node any more,
// nothing happens. Drag readiness ends on every release.
void frmMainLeftPane::treeReleased(QTreeWidgetItem*, Qt::MouseButton button, QPoint globalPos)
{
    m_pending.m_TreeDragReady = false;
    QTreeWidgetItem* node = m_tree->node(m_pending.m_HitNode);
    if (!node)
        return;
    if (button == Qt::LeftButton) {
        // A left click that handled nothing returns without starting the reset timer.
        if (!treeNodeClicked(node, false))
            return;
    } else if (button == Qt::RightButton) {
        const TreePopupItems items = popupItemsFor(node);
        if (!items.popup)
            return;
        auto show = [this](const char* name, bool on) {
            if (QAction* a = popupItem(name))
                a->setVisible(on);
        };
        // Each item and the separator after it share one flag, as remove does with mnuFTESep4.
        show("mnuFTEOpen", items.open);
        show("mnuFTESep1", items.open);
        show("mnuSetMoveFolder", items.cut);
        show("mnuSetCopyFolder", items.copy);
        show("mnuFTESep2", items.copy);
        show("mnuMakeFolder", items.makeFolders);
        show("mnuMakeAlbFolder", items.makeFolders);
        show("mnuFTESep3", items.makeFolders);
        show("mnuFTEditName", items.rename);
        show("mnuRemoveFolder", items.remove);
        show("mnuFTESep4", items.remove);
        show("mnuFTEPropaty", items.properties);
        // The paste item's visibility changes only when it is decided, so otherwise it keeps its
        // state from the previous popup; its caption is replaced only when a new one is given.
        if (items.pasteDecided)
            show("mnuDoFolderMove", items.paste);
        if (!items.pasteCaption.isEmpty())
            popupItem("mnuDoFolderMove")->setText(items.pasteCaption);
        // The tree takes no input until the chosen command has run. Its viewport is what is
        // switched off: the popup is a child of the tree, and a disabled tree would disable
        // the popup with it, so that no item could be chosen.
        m_tree->viewport()->setEnabled(false);
        m_treePopup->exec(globalPos);
        m_tree->viewport()->setEnabled(true);
    } else {
        return;
    }
    // Started only after a handled left click or a shown popup.
    if (QTimer* t = m_window.timer(QStringLiteral("tmrOpenNodeReset")))
        t->start();
}

// Space on a node without a key, on the desktop or on the computer root does nothing. Any other
// node is taken as a left click with spaceKey set.
void frmMainLeftPane::treeSpaceKey(QTreeWidgetItem* node)
{
    const QString key = FolderTreeView::keyOf(node);
    if (key.isEmpty() || key == TreeKey::DeskTop || key == TreeKey::MyComputer)
        return;
    if (!treeNodeClicked(node, true))
        return;
    if (QTimer* t = m_window.timer(QStringLiteral("tmrOpenNodeReset")))
        t->start();
}

// Returns whether the click counts as handled, which decides whether the reset timer starts. The
// album trash runs its menu item, and the desktop trash opens only with ExpertMode 1.
bool frmMainLeftPane::treeNodeClicked(QTreeWidgetItem* node, bool spaceKey)
{
    const QString key = FolderTreeView::keyOf(node);
    if (key == TreeKey::AlbTrashBox) {
        if (QAction* a = m_window.menus().item(QStringLiteral("mnuFileTrashBox")))
            a->trigger();
        return true;
    }
    if (key == TreeKey::TrashBox) {
        if (m_window.settings().ExpertMode != 1)
            return false;
        openDesktopTrash(false);
        return true;
    }
    const FolderFacts facts(m_window.ORVI1(),
                            PictureTypes{m_window.startTables().PicExt, m_window.settings().AviExcuteEnable});
    // Only an album or a folder with pictures opens; any other folder, the documents
    // folder and a drive root included, closes the open album.
    if (facts.ClassifyFolder(key) != 0)
        return openAlbum(key, false) == AlbumOpening::kOpened || spaceKey;
    if (QAction* close = m_window.menus().item(QStringLiteral("mnuFileClose")))
        close->trigger();
    return true;
}

// Acts on the pressed node. m_HitNode is cleared at the end of every path, so a later popup
// command finds no node until the next press.
void frmMainLeftPane::mnuFTEOpen_Click()
{
    const QString key = m_pending.m_HitNode;
    if (key.isEmpty())
        return;
    if (key == TreeKey::AlbTrashBox) {
        m_pending.m_HitNode.clear();
        if (QAction* a = m_window.menus().item(QStringLiteral("mnuFileTrashBox")))
            a->trigger();
    } else if (key == TreeKey::TrashBox) {
        if (m_window.settings().ExpertMode == 1) {
            m_pending.m_HitNode.clear();
            openDesktopTrash(true);
        }
    } else if (openAlbum(key, false) == AlbumOpening::kOpened) {
        // A pending cut or copy mode stays; its marked folder and paste go.
        m_pending.treeFolderCommandDone();
        if (QAction* a = m_window.menus().item(QStringLiteral("mnuEditReleseSet")))
            a->setEnabled(false);
    }
    m_pending.m_HitNode.clear();
}

void frmMainLeftPane::openDesktopTrash(bool fromPopup)
{
    int& flag = m_window.settings().TrashBoxDescription;
    const QString text = fromPopup
                             ? QStringList{QStringLiteral("デスクトップのゴミ箱を使用してフォルダやファイルを元に"),
                                           QStringLiteral("戻した場合には、ゴミ箱を閉じた後でツリービュー上部を"),
                                           QStringLiteral("クリックして更新してください。"),
                                           QString(),
                                           QStringLiteral("ファイルを現在オープン中のアルバムに戻した場合には"),
                                           QStringLiteral("「ファイル」-「アルバム再オープン」をクリックして、"),
                                           QStringLiteral("アルバムを再オープンしてください。"),
                                           QString(),
                                           QStringLiteral("そうすれば元に戻されたフォルダ、ファイルが表示されます。")}
                                   .join(QStringLiteral("\r\n"))
                             : QStringList{QStringLiteral("デスクトップのゴミ箱を使用してフォルダやファイルを元に"),
                                           QStringLiteral("戻した場合には、ゴミ箱を閉じた後でツリービュー上部を"),
                                           QStringLiteral("クリックして更新してください。"),
                                           QString(),
                                           QStringLiteral("開いているアルバムにファイルを戻した場合には、一度閉"),
                                           QStringLiteral("じて開きなおしてください。"),
                                           QString(),
                                           QStringLiteral("そうすれば元に戻されたフォルダやファイルが表示されます。")}
                                   .join(QStringLiteral("\r\n"));
    // A plain explanation: the trash opens whatever the box's answer.
    frmExpMsgBox::explain(&m_window, QStringLiteral("デスクトップのゴミ箱"), text, false, flag);
    // The desktop's own trash view; no command string is built.
    QDesktopServices::openUrl(QUrl(QStringLiteral("trash:///")));
    // Only the click on the tree asks the header's refresh to reopen the album.
    if (!fromPopup)
        m_RecycleBinOpened = true;
}

// Collects the node's kind and key, the expert mode, and whether it is the open album (and opened
// without stock), and lets TreePopupVisibility choose the items.
TreePopupItems frmMainLeftPane::popupItemsFor(QTreeWidgetItem* node) const
{
    TreePopupInput in;
    in.kind = m_tree->nodeKind(node);
    in.key = FolderTreeView::keyOf(node);
    in.expertMode = m_window.settings().ExpertMode != 0;
    orvi::IORVI& c = m_window.ORVI1();
    in.isOpenAlbum = c.AlbOpened() && in.key == m_window.openAlbum().OpenAlbFolder;
    in.isOpenAlbumWithoutStock = in.isOpenAlbum && c.NonStockOpen();
    return TreePopupVisibility(in);
}

// Creates a folder under the pressed node unless its key is a fixed one, and on success reloads
// the node's children and selects the new folder. The pending commands end and the release item is
// disabled whether or not a folder was made.
void frmMainLeftPane::makeFolder(bool album)
{
    QTreeWidgetItem* node = m_tree->node(m_pending.m_HitNode);
    if (node && !isFixedTreeKey(m_pending.m_HitNode)) {
        const QString made = MakeTreeFolder(m_pending.m_HitNode, album);
        if (!made.isEmpty()) {
            m_tree->ReloadNodeChildren(node);
            m_tree->SelectNodeByKey(made);
        }
    }
    m_pending.treeFolderCommandDone();
    if (QAction* a = m_window.menus().item(QStringLiteral("mnuEditReleseSet")))
        a->setEnabled(false);
}

void frmMainLeftPane::mnuFTEPropaty_Click()
{
    QTreeWidgetItem* node = m_tree->node(m_pending.m_HitNode);
    const QString key = m_pending.m_HitNode;
    // For the desktop trash or a missing node, nothing is shown and m_HitNode stays set.
    if (!node || key == TreeKey::TrashBox)
        return;
    m_pending.m_HitNode.clear();
    const PictureTypes types{m_window.startTables().PicExt, m_window.settings().AviExcuteEnable};
    if (key == TreeKey::AlbTrashBox) {
        auto numbers = m_window.startTables().TrashNos;
        const TrashFolders folders = TrashFolders::inDataFolder(m_window.folders().DataFolder);
        InternalTrash trash(folders, numbers, types);
        trash.LoadTrashInfo();
        bool limit = false;
        const TreeSizeResult size = treeSize(folders.TrashFolder, 0, 0, limit);
        // The size shows as -1 when the walk of the trash folder fails.
        msgBox(TrashPropertiesText(trash.TrashN(), size.result.ok() ? size.size : -1), MsgButtons::OK,
               QStringLiteral("内部ゴミ箱のプロパティ"));
        return;
    }
    if (m_tree->nodeKind(node) == TreeNodeKind::Drive) {
        const DriveResult drive = drives().drive(key);
        if (!drive.ok()) {
            msgBox(QStringLiteral("ドライブが準備されていません。"), MsgButtons::OK, QString());
            return;
        }
        frmDrvProperty dialog(&m_window);
        // Changing the volume label is offered only for a drive that is not fixed and whose root
        // is writable.
        dialog.setAllowChangeVolumeLabel(drive.info.type != DriveType::Fixed && orvi::IsFolderWritable(key));
        dialog.setPathName(key);
        dialog.exec();
        return;
    }
    // The wait cursor covers only the gathering and is restored before the message box opens.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const FolderPropertyFacts facts =
        GatherFolderProperties(key, QFileInfo(m_window.folders().MyDocumentsPath).fileName(), m_window.ORVI1(), types);
    QApplication::restoreOverrideCursor();
    msgBox(FolderPropertiesText(facts), MsgButtons::OK, FolderPropertiesTitle(key));
}

void frmMainLeftPane::SelectOpenAlbumNode()
{
    // A label being edited keeps the tree's current node: moving it would end the edit.
    QTreeWidgetItem* current = m_tree->currentItem();
    // Nothing is selected while no album is open or while the tree is hidden behind a list tab.
    if (!m_window.ORVI1().AlbOpened() || !m_tree->isVisible() || (current && m_tree->itemWidget(current, 0)))
        return;
    m_tree->SelectNodeByKey(m_window.openAlbum().OpenAlbFolder);
}

} // namespace zv
