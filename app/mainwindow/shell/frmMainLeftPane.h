#pragma once
// The main window's left pane: the four tab buttons (folder tree and the three album
// lists), the header label, the folder tree TreeView1 with its popup menu, the card pane
// picListView with its scroll bar, the View menu's pane switches, the tree expansion kept
// in TreeViewExpand.afi, and the menu state that follows the open album after every
// layout. frmMain creates it after the navigation at the end of its load. UI thread only.

#include "app/mainwindow/navigation/albummenustate.h"
#include "app/mainwindow/navigation/treepopupmenu.h"

#include <QObject>
#include <QPointer>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QScrollBar;
class QStackedWidget;
class QToolButton;
class QTreeWidgetItem;

namespace zv {

class AlbumListView;
class FolderTreeView;
class frmMain;
class frmMainNavigation;
struct PendingPasteState;
struct WindowPlacement;

class frmMainLeftPane : public QObject
{
    Q_OBJECT

public:
    frmMainLeftPane(frmMain& window, frmMainNavigation* navigation);
    ~frmMainLeftPane() override;

    FolderTreeView* tree() const { return m_tree; }
    AlbumListView* listView() const { return m_listView; }

    // The tab press: 0 folder tree, 1 to 3 the album lists.
    void cmdListItem_MouseDown(int index, Qt::MouseButton button);
    void ApplyListPaneLayout();
    // The pane body is shown (slide-in) or hidden (auto-hide) while overlaid.
    void tmrListOn_Timer();
    void tmrListOff_Timer();
    bool bodyVisible() const;
    // ArrangeWindowLayout's placement of the tab strip, the pane and the pane's controls
    // (the pane's visibility is kept); overlay: the pane's edge lines are shown.
    void placeListPane(const WindowPlacement& placement, bool overlay);
    // The end of ArrangeWindowLayout: stale cards drawn, the open album's tree node and the
    // menu state brought up to date.
    void layoutFinished();
    // fraListView shown or hidden (the tab strip stays).
    void showPane(bool shown);
    // SwitchWheelTarget(pane) of the main window.
    void SwitchWheelTarget(int pane);
    // The pointer moved over the folder tree.
    void treeMouseMoved();
    void SaveTreeExpandState();
    void RestoreTreeExpandState();
    // The menus after the open album's state (frmMain's items and the two tool-bar buttons).
    void UpdateAlbumMenuState();
    AlbumMenuInput menuInput() const;
    // The popup items as they would be shown on the node.
    TreePopupItems popupItemsFor(QTreeWidgetItem* node) const;

    // Tree mouse handling (also called by tests).
    void treePressed(QTreeWidgetItem* node, Qt::MouseButton button);
    void treeReleased(QTreeWidgetItem* node, Qt::MouseButton button, QPoint globalPos);
    // The Space key on the tree's selected node: its left click.
    void treeSpaceKey(QTreeWidgetItem* node);
    // The tree popup's Open on the node under the last press.
    void mnuFTEOpen_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void lblListView_MouseDown(Qt::MouseButton button);
    void lblListView_MouseMove();
    void clearShownList();
    void reorderFavourites();
    // The pane is built in parts: the strip, header and splitter here, the tree
    // (frmMainLeftPaneTree.cpp) and the cards (frmMainLeftPaneCards.cpp) in the stack.
    void buildWidgets();
    void buildTree();
    void buildCards();
    void buildTreePopup();
    void buildCardPopup();
    void connectMenus();
    void connectViewMenu();
    void connectPaneEvents();
    int openAlbum(const QString& folder, bool newMake);
    // The left click on a node (or the Space key); false when the node-reset timer is not
    // to start.
    bool treeNodeClicked(QTreeWidgetItem* node, bool spaceKey);
    // fromPopup: the popup's Open, with its own explanation, which leaves the album alone.
    void openDesktopTrash(bool fromPopup);
    void makeFolder(bool album);
    void mnuFTEPropaty_Click();
    void SelectOpenAlbumNode();
    void refreshTree();
    bool splitterEvent(QObject* watched, QEvent* event);
    QAction* popupItem(const char* name) const;

    // The tab captions, also the header's text for the tab shown.
    static constexpr const char* kTabCaptions[] = {"フォルダツリー", "お気に入り", "最近開いたアルバム",
                                                   "最新アルバム"};

    frmMain& m_window;
    QPointer<frmMainNavigation> m_navigation;
    QWidget* m_itemStrip = nullptr;   // fraListItem
    QWidget* m_body = nullptr;        // fraListView: what slides away when overlaid
    QWidget* m_splitter = nullptr;    // imgSplitter
    QWidget* m_splitterBar = nullptr; // picSplitter, shown while the splitter is dragged
    QList<QFrame*> m_edgeLines;       // linListView(0) and (1)
    bool m_SplitterMoving = false;
    QToolButton* m_listVisible = nullptr;
    QList<QPushButton*> m_tabs;
    QLabel* m_header = nullptr;
    QStackedWidget* m_stack = nullptr;
    FolderTreeView* m_tree = nullptr;
    AlbumListView* m_listView = nullptr;
    QScrollBar* m_scroll = nullptr;
    QMenu* m_treePopup = nullptr;
    QMenu* m_listPopup = nullptr;
    // The window's pending cut, copy and drag: the node under the last press is kept
    // there by key (nodes go when the tree is rebuilt).
    PendingPasteState& m_pending;
    bool m_RecycleBinOpened = false;
    int m_ListPopupNo = -1;
};

} // namespace zv
