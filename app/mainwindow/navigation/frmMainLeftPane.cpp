/*
 * Builds and drives the main window's left pane. A strip of four vertical tab buttons sits next to
 * a body that holds a header label and a stacked widget with the folder tree and the album card
 * list. The settings m_ListDisplay, m_ListOverlay and m_ListIndexNo decide what shows:
 * ApplyListPaneLayout syncs the menus, re-selects the current tab through cmdListItem_MouseDown
 * and has the navigation lay out the window. In overlay mode the 300 ms timers tmrListOn and
 * tmrListOff slide the body in when the pointer rests on a tab and hide it after the pointer
 * leaves. Tree presses record the hit node in the pending paste state, and releases either open
 * the clicked album or show the popup.
 */
#include "app/mainwindow/navigation/frmMainLeftPane.h"

#include "app/dialogs/frmDrvProperty.h"
#include "app/dialogs/frmExpMsgBox.h"
#include "app/foundation/internaltrash.h"
#include "app/foundation/pathhelpers.h"
#include "app/foundation/starttables.h"
#include "app/mainwindow/navigation/AlbumOpening.h"
#include "app/mainwindow/navigation/FolderFacts.h"
#include "app/mainwindow/navigation/albumlistview.h"
#include "app/mainwindow/navigation/clsListView.h"
#include "app/mainwindow/navigation/foldertreeview.h"
#include "app/mainwindow/navigation/frmMainNavigation.h"
#include "app/mainwindow/navigation/newfoldercommand.h"
#include "app/mainwindow/navigation/treeexpandfile.h"
#include "app/mainwindow/navigation/treeproperties.h"
#include "app/mainwindow/shell/PendingPasteState.h"
#include "app/mainwindow/shell/frmMain.h"
#include "app/mainwindow/shell/mainmenus.h"
#include "app/mainwindow/thumbnails/frmMainThumbnails.h"
#include "app/mainwindow/thumbnails/windowplacement.h"
#include "control/IORVI.h"
#include "control/base/pathhelpers.h"
#include "platform/drives/driveservice.h"
#include "platform/fs/dirlookup.h"
#include "platform/fs/treewalk.h"
#include "platform/programfolder/programfolder.h"
#include "platform/prompt/prompt.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

namespace zv {

namespace {

// Indexed by m_ListIndexNo. Index 0 is the tree tab (stack page 0), and indexes 1 to 3 are the
// card tabs (stack page 1).
const char* const kTabCaptions[] = {"フォルダツリー", "お気に入り", "最近開いたアルバム", "最新アルバム"};
constexpr int kStripWidth = 20;        // fraListItem
constexpr int kListVisibleHeight = 22; // cmdListVisible, 315 x 330 twips
// Tab i's top is 22 + 120 × i, so the last tab (i = 3) starts at y 382.
constexpr int kTabHeight = 120;        // each cmdListItem button
constexpr int kListBarWidth = 17;      // vsbListView

// A tab button of the strip: its caption reads downwards, one character under the other,
// closer together when the button is too short for the font's line height.
class VerticalTabButton : public QPushButton
{
public:
    VerticalTabButton(const QString& caption, QWidget* parent) : QPushButton(parent), m_caption(caption)
    {
        setToolTip(caption);
    }

protected:
    // The style draws the button with its text removed, and each character is then drawn in its
    // own row. For a 120-pixel button with the 7-character first caption and a 15-pixel line
    // height, step = min(15, 116 / 7 = 16) = 15 and the first row starts at (120 - 105) / 2 = 7.
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter p(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text.clear();
        p.drawControl(QStyle::CE_PushButton, option);
        const QFontMetrics fm(font());
        const int n = int(m_caption.size());
        if (n == 0)
            return;
        const int step = std::min(fm.height(), (height() - 4) / n);
        int y = (height() - step * n) / 2;
        p.setPen(palette().color(QPalette::ButtonText));
        for (const QChar c : m_caption) {
            p.drawText(QRect(0, y, width(), step), Qt::AlignCenter, QString(c));
            y += step;
        }
    }

private:
    QString m_caption;
};

// Reports presses and releases on the tree's items to the pane.
class TreeMouseFilter : public QObject
{
public:
    TreeMouseFilter(FolderTreeView* tree, frmMainLeftPane* pane) : QObject(tree), m_tree(tree), m_pane(pane) {}

protected:
    // The filter is installed on both the tree and its viewport, so the Space key is caught and
    // consumed on either one. Mouse events are never consumed, and the tree still handles them.
    // The press is reported at once with the item under the pointer. The release is reported on
    // the next event-loop turn, after the tree has finished its own handling of the click.
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Space) {
            // The Space key acts as a left click on the selected node.
            if (QTreeWidgetItem* item = m_tree->currentItem())
                m_pane->treeSpaceKey(item);
            return true;
        }
        if (watched == m_tree->viewport() && e->type() == QEvent::MouseMove)
            m_pane->treeMouseMoved();
        if (watched != m_tree->viewport() ||
            (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseButtonRelease))
            return false;
        auto* me = static_cast<QMouseEvent*>(e);
        QTreeWidgetItem* item = m_tree->itemAt(me->position().toPoint());
        if (e->type() == QEvent::MouseButtonPress)
            m_pane->treePressed(item, me->button());
        else
            QTimer::singleShot(0, m_pane, [p = m_pane, b = me->button(), g = me->globalPosition().toPoint()] {
                p->treeReleased(p->tree()->currentItem(), b, g);
            });
        return false;
    }

private:
    FolderTreeView* m_tree;
    frmMainLeftPane* m_pane;
};

} // namespace

// Widgets come first, because the menus and connections refer to them. connectMenus makes the
// overlay action that ApplyListPaneLayout looks up. The saved expansion comes back only when the
// pane is displayed on the tree tab and ReproduceTreeView is 1.
frmMainLeftPane::frmMainLeftPane(frmMain& window, frmMainNavigation* navigation)
    : QObject(&window), m_window(window), m_navigation(navigation), m_pending(window.pendingPaste())
{
    setObjectName(QStringLiteral("frmMainLeftPane"));
    buildWidgets();
    buildPopupMenus();
    connectMenus();
    ApplyListPaneLayout();
    // The tree is built at start with the fixed nodes; the last run's expansion comes
    // back when the tree tab is shown and the setting asks for it.
    m_tree->BuildTreeRoot();
    const MainSettings& s = window.settings();
    if (s.m_ListDisplay && s.m_ListIndexNo == 0 && s.ReproduceTreeView == 1)
        RestoreTreeExpandState();
}

// Clears the pointer to this pane that connectMenus handed to the navigation.
frmMainLeftPane::~frmMainLeftPane()
{
    if (m_navigation)
        m_navigation->setLeftPane(nullptr);
}

void frmMainLeftPane::buildWidgets()
{
    // The tab strip and the pane are separate controls of the client area: overlaid, the
    // pane lies over the thumbnail view while the strip stays at the window's edge.
    QWidget* area = m_window.displayArea();
    // The body is the window's own list pane and is not created here. The filter watches its Enter
    // and Leave events for the overlay hide.
    m_body = m_window.listPane();
    m_body->installEventFilter(this);

    m_itemStrip = new QWidget(area);
    m_itemStrip->setObjectName(QStringLiteral("fraListItem"));
    m_itemStrip->installEventFilter(this);
    m_listVisible = new QToolButton(m_itemStrip);
    m_listVisible->setObjectName(QStringLiteral("cmdListVisible"));
    m_listVisible->setGeometry(0, 0, kStripWidth, kListVisibleHeight);
    m_listVisible->setAutoRaise(true);
    // Any button switches the placement (the left one through the click, like the Space key).
    m_listVisible->installEventFilter(this);
    // The overlay action is made later, in connectMenus, so it is looked up on each click rather
    // than stored here.
    connect(m_listVisible, &QToolButton::clicked, this, [this] {
        if (QAction* a =
                m_window.menus().menu(QStringLiteral("mnuView"))->findChild<QAction*>(QStringLiteral("mnuViewOveray")))
            a->trigger();
    });
    // A left click arrives through clicked and a right click through the context-menu request;
    // both go to cmdListItem_MouseDown with their button.
    for (int i = 0; i < 4; ++i) {
        auto* b = new VerticalTabButton(QString::fromUtf8(kTabCaptions[i]), m_itemStrip);
        b->setObjectName(QStringLiteral("cmdListItem%1").arg(i));
        b->setProperty("index", i);
        // Beside the bands of the thumbnail view's left edge that bring the pane in.
        b->setGeometry(0, kListVisibleHeight + i * kTabHeight, kStripWidth, kTabHeight);
        b->setAutoFillBackground(true);
        b->installEventFilter(this);
        connect(b, &QPushButton::clicked, this, [this, i] { cmdListItem_MouseDown(i, Qt::LeftButton); });
        b->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(b, &QPushButton::customContextMenuRequested, this,
                [this, i] { cmdListItem_MouseDown(i, Qt::RightButton); });
        m_tabs.append(b);
    }

    m_header = new QLabel(m_body);
    m_header->setObjectName(QStringLiteral("lblListView"));
    m_header->setAlignment(Qt::AlignCenter);
    m_header->setFrameShape(QFrame::Panel);
    m_header->setFrameShadow(QFrame::Raised);
    // The pointer over it tells what a click does on the tab shown.
    m_header->setToolTip(QStringLiteral("ｱﾙﾊﾞﾑﾘｽﾄｸﾘｱｰ"));
    m_header->setMouseTracking(true);
    m_header->installEventFilter(this);

    // The splitter handle lies under the card scroll bar and the tree; its free part at
    // the pane's right edge takes the drag.
    m_splitter = new QWidget(m_body);
    m_splitter->setObjectName(QStringLiteral("imgSplitter"));
    m_splitter->setCursor(Qt::SizeHorCursor);
    m_splitter->setMouseTracking(true);
    m_splitter->installEventFilter(this);
    // The drag bar's parent is the display area, not the body, so it can follow the pointer past
    // the pane's edge. It stays hidden until a press on the handle.
    m_splitterBar = new QWidget(area);
    m_splitterBar->setObjectName(QStringLiteral("picSplitter"));
    m_splitterBar->setAutoFillBackground(true);
    QPalette grey = m_splitterBar->palette();
    grey.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    m_splitterBar->setPalette(grey);
    m_splitterBar->installEventFilter(this);
    m_splitterBar->hide();
    // Two one-pixel lines, the first mid grey and the second dark grey. placeListPane sets their x
    // and shows them only in overlay placement.
    for (int i = 0; i < 2; ++i) {
        auto* line = new QFrame(m_body);
        line->setObjectName(QStringLiteral("linListView%1").arg(i));
        line->setFrameShape(QFrame::NoFrame);
        line->setAutoFillBackground(true);
        QPalette p = line->palette();
        p.setColor(QPalette::Window, i == 0 ? QColor(0x80, 0x80, 0x80) : QColor(0x40, 0x40, 0x40));
        line->setPalette(p);
        line->hide();
        m_edgeLines.append(line);
    }

    m_stack = new QStackedWidget(m_body);
    const AppFolders& f = m_window.folders();
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const PictureTypes types{m_window.startTables().PicExt, m_window.settings().AviExcuteEnable};
    // The tree asks this function for each folder's kind. It builds a FolderFacts per call, with
    // the picture extensions and video setting captured once here.
    m_tree = new FolderTreeView(
        f.MyDocumentsPath, desktop,
        [this, types](const QString& folder) {
            const FolderFacts facts(m_window.ORVI1(), types);
            return facts.ClassifyFolder(folder);
        },
        m_stack);
    // The filter is parented to the tree, so it goes away with it. It is installed on the viewport
    // for the mouse and on the tree for the Space key.
    auto* filter = new TreeMouseFilter(m_tree, this);
    m_tree->viewport()->installEventFilter(filter);
    m_tree->installEventFilter(filter);
    m_tree->setMouseTracking(true);
    m_tree->viewport()->setMouseTracking(true);
    m_stack->addWidget(m_tree);

    auto* cards = new QWidget(m_stack);
    auto* cardRow = new QHBoxLayout(cards);
    cardRow->setContentsMargins(0, 0, 0, 0);
    cardRow->setSpacing(0);
    // The context holds pointers into the window's state (drawn flags, focus, card count, title
    // display), so the card view reads and writes them directly. Opening an album goes back
    // through this pane's openAlbum.
    AlbumListView::Context ctx;
    ctx.lists = m_window.ListObj();
    ctx.drawn = &m_window.shellState().m_ListDrawn;
    ctx.focus = &m_window.openAlbum().m_ListFocusNo;
    ctx.hn = &m_window.settings().m_ListViewHN;
    ctx.titleDisp = &m_window.settings().mnuFileListTitleDispChecked;
    ctx.openFolder = [this] { return m_window.openAlbum().OpenAlbFolder; };
    ctx.myDocumentsPath = f.MyDocumentsPath;
    ctx.openAlbum = [this](const QString& folder, bool newMake) { return openAlbum(folder, newMake); };
    m_listView = new AlbumListView(ctx, cards);
    m_listView->setMouseTracking(true);
    m_scroll = new QScrollBar(Qt::Vertical, cards);
    m_scroll->setObjectName(QStringLiteral("vsbListView"));
    // A range of 0 to 32767 fits the int16 WheelListPos. The single step of 163 is about 1/200 of
    // it (163 × 201 = 32763), and the page step of 1638 about 1/20 (32767 / 20 ≈ 1638).
    m_scroll->setRange(0, 32767);
    m_scroll->setSingleStep(163);
    m_scroll->setPageStep(1638);
    m_scroll->setFixedWidth(kListBarWidth);
    // The bar keeps its width when hidden, so the cards do not widen on tabs that hide it.
    QSizePolicy keep = m_scroll->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_scroll->setSizePolicy(keep);
    connect(m_scroll, &QScrollBar::valueChanged, this, [this](int value) {
        m_listView->setScrollFromBar(value);
        m_window.shellState().wheel.WheelListPos = int16_t(value);
    });
    cardRow->addWidget(m_listView, 1);
    cardRow->addWidget(m_scroll);
    m_stack->addWidget(cards);
    // Lowered under the tree and the scroll bar, so only its exposed part at the pane's edge takes
    // the drag.
    m_splitter->lower();
}

// Every rectangle comes from the WindowPlacement. The scroll bar shows only where the placement
// says the current tab uses it. The body is raised last, so it lies over the strip as well as the
// thumbnail view.
void frmMainLeftPane::placeListPane(const WindowPlacement& p, bool overlay)
{
    m_itemStrip->setGeometry(p.fraListItem);
    m_itemStrip->setVisible(p.listItemVisible);
    m_body->setGeometry(p.fraListView);
    m_header->setGeometry(p.lblListView);
    m_stack->setGeometry(QRect(p.TreeView1.topLeft(), p.TreeView1.size()));
    m_splitter->setGeometry(p.imgSplitter);
    m_splitter->show();
    m_splitter->lower();
    m_scroll->setVisible(p.listBarShown(m_window.settings().m_ListIndexNo));
    for (int i = 0; i < 2; ++i) {
        m_edgeLines[i]->setGeometry(i == 0 ? p.edgeLine0X : p.edgeLine1X, 0, 1, p.fraListView.height());
        m_edgeLines[i]->setVisible(overlay);
        m_edgeLines[i]->raise();
    }
    m_window.shellState().m_ListViewVN = p.listViewVN;
    // Over the thumbnail view, under the picture pane.
    m_itemStrip->raise();
    m_body->raise();
}

// Finds the action by object name among the menu's children; a name not in the table gives null.
QAction* frmMainLeftPane::popupItem(const char* name) const
{
    return m_treePopup->findChild<QAction*>(QString::fromLatin1(name));
}

void frmMainLeftPane::buildPopupMenus()
{
    m_treePopup = new QMenu(m_tree);
    m_treePopup->setObjectName(QStringLiteral("mnuFolderTreePopUp"));
    struct Item
    {
        const char* name;
        const char* caption;
    };
    // A null caption makes a separator. Separators are named too, so treeReleased can show or hide
    // each one together with its group.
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
        // Each action is parented to the menu so popupItem can find it by name.
        a->setParent(m_treePopup);
    }
    // The card menu: only the list removal while no picture move is pending here.
    m_listPopup = new QMenu(m_listView);
    m_listPopup->setObjectName(QStringLiteral("mnuFolderTreeEdit"));
    QAction* del = m_listPopup->addAction(QStringLiteral("このリストを削除(&D)"));
    del->setObjectName(QStringLiteral("mnuDelList"));
    // The card's list is the current tab minus one, so the tree tab (list -1) gets no menu. The
    // action's caption is rebuilt each time with card n's album folder, and m_ListPopupNo keeps n
    // for the triggered action.
    connect(m_listView, &AlbumListView::cardMenuRequested, this, [this, del](int n, QPoint at) {
        const int list = m_window.settings().m_ListIndexNo - 1;
        if (list < 0 || !m_window.ListObj())
            return;
        m_ListPopupNo = n;
        del->setText(QStringLiteral("リスト削除 : ") + m_window.ListObj()->AlbFolder(list, n));
        m_listPopup->popup(at);
    });
    connect(del, &QAction::triggered, this, [this] {
        if (m_navigation)
            m_navigation->commands().mnuDelList_Click(m_ListPopupNo);
    });
    connect(popupItem("mnuFTEOpen"), &QAction::triggered, this, &frmMainLeftPane::mnuFTEOpen_Click);
    connect(popupItem("mnuFTEPropaty"), &QAction::triggered, this, &frmMainLeftPane::mnuFTEPropaty_Click);
    connect(popupItem("mnuMakeFolder"), &QAction::triggered, this, [this] { makeFolder(false); });
    connect(popupItem("mnuMakeAlbFolder"), &QAction::triggered, this, [this] { makeFolder(true); });
}

void frmMainLeftPane::connectMenus()
{
    const MainMenus& menus = m_window.menus();
    if (QAction* a = menus.item(QStringLiteral("mnuViewListDisplay"))) {
        a->setCheckable(true);
        // Flips the setting and lays the pane out again. ApplyListPaneLayout then sets the check
        // mark from the setting.
        connect(a, &QAction::triggered, this, [this] {
            m_window.settings().m_ListDisplay = !m_window.settings().m_ListDisplay;
            ApplyListPaneLayout();
        });
    }
    if (QMenu* view = menus.menu(QStringLiteral("mnuView"))) {
        QAction* overlay = new QAction(QStringLiteral("ｱﾙﾊﾞﾑﾘｽﾄを重ねて表示(&O)"), view);
        overlay->setObjectName(QStringLiteral("mnuViewOveray"));
        overlay->setCheckable(true);
        const QList<QAction*> actions = view->actions();
        const int at = actions.indexOf(menus.item(QStringLiteral("mnuViewListDisplay")));
        // Placed right after the list display action. When that action is missing or last,
        // insertAction gets nullptr and appends.
        view->insertAction(at >= 0 && at + 1 < actions.size() ? actions[at + 1] : nullptr, overlay);
        connect(overlay, &QAction::triggered, this, [this] {
            m_window.settings().m_ListOverlay = !m_window.settings().m_ListOverlay;
            ApplyListPaneLayout();
        });
        QAction* refresh = view->addAction(QStringLiteral("ツリービューを最新情報に更新する"));
        refresh->setObjectName(QStringLiteral("mnuTreeRedfresh"));
        // The refresh acts only on the tree tab; cmdListItem_MouseDown also disables the action on
        // the other tabs.
        connect(refresh, &QAction::triggered, this, [this] {
            if (m_window.settings().m_ListIndexNo == 0)
                refreshTree();
        });
    }
    if (QToolBar* bar = m_window.tbToolBar()) {
        if (auto* a = bar->findChild<QAction*>(QStringLiteral("アルバムリスト")))
            connect(a, &QAction::triggered, this, [this] {
                if (QAction* m = m_window.menus().item(QStringLiteral("mnuViewListDisplay")))
                    m->trigger();
            });
    }
    connect(&m_window, &frmMain::applyListPaneLayout, this, &frmMainLeftPane::ApplyListPaneLayout);
    connect(&m_window, &frmMain::saveTreeExpandState, this, &frmMainLeftPane::SaveTreeExpandState);
    if (m_navigation) {
        m_navigation->setLeftPane(this);
        // An album opened from its files: nothing put back from the desktop trash is missing.
        connect(m_navigation, &frmMainNavigation::thumbnailViewShown, this, [this] { m_RecycleBinOpened = false; });
    }
    // Both timers run 300 ms and fire once. tmrListOn starts when the pointer enters a tab, and
    // tmrListOff when it leaves the overlaid body.
    for (const char* name : {"tmrListOn", "tmrListOff"}) {
        if (QTimer* t = m_window.timer(QString::fromLatin1(name))) {
            t->setInterval(300);
            t->setSingleShot(true);
            if (qstrcmp(name, "tmrListOn") == 0)
                connect(t, &QTimer::timeout, this, &frmMainLeftPane::tmrListOn_Timer);
            else
                connect(t, &QTimer::timeout, this, &frmMainLeftPane::tmrListOff_Timer);
        }
    }
    // In overlay mode, opening an album from a card hides the pane and gives the wheel to target
    // 1. The picture view takes the focus only when it is visible.
    connect(m_listView, &AlbumListView::albumOpened, this, [this] {
        const MainSettings& s = m_window.settings();
        if (s.m_ListDisplay && s.m_ListOverlay) {
            m_body->hide();
            SwitchWheelTarget(1);
        }
        if (QWidget* view = m_window.findChild<QWidget*>(QStringLiteral("picDisplay")); view && view->isVisible())
            view->setFocus();
    });
    // The pointer over the cards or the tree: the wheel moves the left pane, and a pending
    // hide of the overlaid pane is called off.
    connect(m_listView, &AlbumListView::wheelTargetWanted, this, [this] {
        if (QTimer* off = m_window.timer(QStringLiteral("tmrListOff")))
            off->stop();
        SwitchWheelTarget(2);
    });
    // Started after a tree click or popup; 30 ms later it puts the selection back on the open
    // album's node.
    if (QTimer* t = m_window.timer(QStringLiteral("tmrOpenNodeReset"))) {
        t->setInterval(30);
        t->setSingleShot(true);
        connect(t, &QTimer::timeout, this, &frmMainLeftPane::SelectOpenAlbumNode);
    }
}

int frmMainLeftPane::openAlbum(const QString& folder, bool newMake)
{
    // Without navigation or a folder, nothing is opened and kNothingOpened is returned.
    if (!m_navigation || folder.isEmpty())
        return AlbumOpening::kNothingOpened;
    return m_navigation->opening().OpenAlbum(folder, newMake, false, false);
}

void frmMainLeftPane::cmdListItem_MouseDown(int index, Qt::MouseButton button)
{
    if (index < 0 || index > 3)
        return;
    MainSettings& s = m_window.settings();
    // The tab is stored before anything else, so the setting changes even when the pane is hidden
    // and the function returns early.
    s.m_ListIndexNo = index;
    // The chosen tab is tinted light blue; the others go back to the application's button colour.
    for (int i = 0; i < 4; ++i) {
        QPalette p = m_tabs[i]->palette();
        p.setColor(QPalette::Button,
                   i == index ? QColor(0xC0, 0xC0, 0xFF) : QApplication::palette().color(QPalette::Button));
        m_tabs[i]->setPalette(p);
    }
    m_header->setText(QString::fromUtf8(kTabCaptions[index]));
    // The tree's refresh has a tree to refresh only on its own tab.
    if (QMenu* view = m_window.menus().menu(QStringLiteral("mnuView")))
        if (auto* refresh = view->findChild<QAction*>(QStringLiteral("mnuTreeRedfresh")))
            refresh->setEnabled(index == 0);
    // The tree tab shows the tree and, when an album is open, fills the tree down to its folder
    // and selects it.
    if (index == 0) {
        m_stack->setCurrentIndex(0);
        if (m_window.ORVI1().AlbOpened())
            m_tree->RevealFolderInTree(m_window.openAlbum().OpenAlbFolder);
        return;
    }
    m_stack->setCurrentIndex(1);
    // The card page is already current even when this returns, because the body is hidden and the
    // list is not displayed.
    if (!m_body->isVisible() && !s.m_ListDisplay)
        return;
    if (button == Qt::RightButton && index == 1 && m_window.ListObj()) {
        const QString prompt = QStringList{QStringLiteral("お気に入りアルバムの順序を変更できます。"),
                                           QString(),
                                           QStringLiteral("1 : 日付の新しい順"),
                                           QStringLiteral("2 : 日付の古い順"),
                                           QStringLiteral("3 : アルバム名の正順"),
                                           QStringLiteral("4 : アルバム名の逆順"),
                                           QString(),
                                           QStringLiteral("番号を入力して下さい。")}
                                   .join(QStringLiteral("\r\n"));
        // An empty answer (cancel) ends the loop. A non-number or a number outside 1 to 4 asks
        // again. Choices 1 and 2 sort by AlbDate and 3 and 4 by AlbFolder, and the third argument
        // is true for 2 and 4: an answer of 4 gives ReOrder(0, "AlbFolder", true). List 0's drawn
        // flag is then cleared so the cards are drawn again.
        for (;;) {
            const QString answer = inputBox(prompt, QStringLiteral("順序変更"), QStringLiteral("1"));
            if (answer.isEmpty())
                return;
            bool ok = false;
            const int n = answer.trimmed().toInt(&ok);
            if (!ok || n < 1 || n > 4)
                continue;
            m_window.ListObj()->ReOrder(0, n <= 2 ? QStringLiteral("AlbDate") : QStringLiteral("AlbFolder"),
                                        n == 2 || n == 4);
            m_window.shellState().m_ListDrawn[0] = 0;
            break;
        }
    }
    m_listView->setTab(index);
    m_listView->setFocus();
}

// The menu's check marks and the overlay action's enabled state follow the settings. Every list's
// drawn flag is cleared, the current tab is applied again (on the tree tab this also reveals the
// open album) and the navigation lays the window out. The wheel then goes to the pane (2) when the
// body shows and to target 1 otherwise.
void frmMainLeftPane::ApplyListPaneLayout()
{
    MainSettings& s = m_window.settings();
    if (QAction* a = m_window.menus().item(QStringLiteral("mnuViewListDisplay")))
        a->setChecked(s.m_ListDisplay);
    QAction* overlay =
        m_window.menus().menu(QStringLiteral("mnuView"))->findChild<QAction*>(QStringLiteral("mnuViewOveray"));
    if (overlay) {
        overlay->setChecked(s.m_ListOverlay);
        overlay->setEnabled(s.m_ListDisplay);
    }
    m_itemStrip->setVisible(s.m_ListDisplay);
    m_body->setVisible(s.m_ListDisplay);
    if (s.m_ListDisplay) {
        // The button tells the placement; the header's colours follow it.
        m_listVisible->setToolTip(s.m_ListOverlay ? QStringLiteral("ｵｰﾊﾞｰﾚｲ/並べて表示")
                                                  : QStringLiteral("並べて表示/ｵｰﾊﾞｰﾚｲ"));
        // The button's picture from the program folder; a missing one leaves a plain sign.
        const QPixmap picture(programFolder() +
                              (s.m_ListOverlay ? QStringLiteral("/Ovelay.bmp") : QStringLiteral("/Stik.bmp")));
        m_listVisible->setIcon(!picture.isNull()
                                   ? QIcon(picture)
                                   : m_window.style()->standardIcon(s.m_ListOverlay ? QStyle::SP_TitleBarNormalButton
                                                                                    : QStyle::SP_TitleBarShadeButton));
        QPalette p = m_header->palette();
        p.setColor(QPalette::WindowText, s.m_ListOverlay ? Qt::black : Qt::white);
        p.setColor(QPalette::Window, s.m_ListOverlay ? QApplication::palette().color(QPalette::Button)
                                                     : QApplication::palette().color(QPalette::Highlight));
        m_header->setAutoFillBackground(true);
        m_header->setPalette(p);
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_window.shellState().m_ListDrawn.fill(0);
    cmdListItem_MouseDown(s.m_ListIndexNo, Qt::LeftButton);
    if (m_navigation)
        m_navigation->ArrangeWindowLayout(true);
    SwitchWheelTarget(bodyVisible() ? 2 : 1);
    QApplication::restoreOverrideCursor();
}

// The pointer over the tree calls off a pending hide and gives the wheel to the pane.
void frmMainLeftPane::treeMouseMoved()
{
    if (QTimer* off = m_window.timer(QStringLiteral("tmrListOff")))
        off->stop();
    SwitchWheelTarget(2);
}

bool frmMainLeftPane::splitterEvent(QObject* watched, QEvent* event)
{
    // Converts pixels to twips, taking 15 when the window has no value yet. At 15, a bar at x 300
    // is passed as 4500 twips.
    const double tpp = m_window.shellState().TwipsPerPixelX > 0 ? m_window.shellState().TwipsPerPixelX : 15;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // The press counts only on the handle. The bar is placed over it in display-area
        // coordinates, the body's position plus the handle's, at half the handle's width.
        if (watched != m_splitter)
            return false;
        // The grey bar starts over the handle and follows the pointer until the release.
        m_splitterBar->setGeometry(m_body->x() + m_splitter->x(), m_body->y() + m_splitter->y(),
                                   std::max(1, m_splitter->width() / 2), std::max(1, m_splitter->height() - 1));
        m_splitterBar->show();
        m_splitterBar->raise();
        m_SplitterMoving = true;
        return true;
    // Every move over the handle or the bar stops the pending hide, but only moves over the handle
    // reposition the bar. Both kinds are consumed.
    case QEvent::MouseMove: {
        if (QTimer* off = m_window.timer(QStringLiteral("tmrListOff")))
            off->stop();
        if (watched != m_splitter)
            return false;
        if (m_SplitterMoving) {
            const double x = static_cast<QMouseEvent*>(event)->position().x();
            // The handle's left is taken in the pane and the bar's in the window, as they
            // come: the 285 twips make up for the tab strip, so the bar stays under the pointer.
            const double left =
                SplitterDrag::barLeft(m_splitter->x() * tpp, x * tpp, m_window.frameGeometry().width() * tpp);
            m_splitterBar->move(int(left / tpp), m_splitterBar->y());
        }
        m_splitterBar->raise();
        return true;
    }
    // The release counts only on the handle during a drag. The bar's final x, in twips, gives the
    // new card count. The lists are drawn again only when the count changed, and the window is
    // laid out with the pane side by side when it is not overlaid.
    case QEvent::MouseButtonRelease: {
        if (watched != m_splitter || !m_SplitterMoving)
            return false;
        MainSettings& s = m_window.settings();
        const int before = s.m_ListViewHN;
        s.m_ListViewHN = SplitterDrag::cardCount(m_splitterBar->x() * tpp, m_window.frameGeometry().width() * tpp, tpp);
        m_splitterBar->hide();
        m_SplitterMoving = false;
        if (s.m_ListViewHN != before)
            m_window.shellState().m_ListDrawn.fill(0);
        if (m_navigation)
            m_navigation->ArrangeWindowLayout(!s.m_ListOverlay);
        return true;
    }
    default:
        return false;
    }
}

void frmMainLeftPane::SwitchWheelTarget(int pane)
{
    if (m_navigation)
        m_navigation->SwitchWheelTarget(pane);
}

void frmMainLeftPane::showPane(bool shown)
{
    m_body->setVisible(shown);
}

// The keys come parents first, which RestoreTreeExpandState needs to expand them again in order.
void frmMainLeftPane::SaveTreeExpandState()
{
    WriteTreeExpandFile(TreeExpandFilePath(m_window.folders().DataFolder), m_tree->expandedKeys());
}

// With an empty or missing file the tree is left untouched. Otherwise it is rebuilt and the saved
// keys are expanded in their saved order. With ReproduceOnlyHDD set to 1, only keys whose drive
// info is 2 are kept; a dropped parent leaves its descendants without nodes, so expandKeys skips
// them.
void frmMainLeftPane::RestoreTreeExpandState()
{
    const QStringList keys = ReadTreeExpandFile(TreeExpandFilePath(m_window.folders().DataFolder));
    if (keys.isEmpty())
        return;
    m_tree->BuildTreeRoot();
    QStringList wanted;
    for (const QString& key : keys) {
        if (m_window.settings().ReproduceOnlyHDD == 1 && FolderFacts::GetFolderDriveInfo(key) != 2)
            continue;
        wanted.append(key);
    }
    m_tree->expandKeys(wanted);
}

bool frmMainLeftPane::bodyVisible() const
{
    // Visibility relative to the display area, so the answer does not depend on whether the window
    // itself is shown.
    return m_body->isVisibleTo(m_window.displayArea());
}

void frmMainLeftPane::tmrListOn_Timer()
{
    if (QTimer* on = m_window.timer(QStringLiteral("tmrListOn")))
        on->stop();
    const MainSettings& s = m_window.settings();
    // Slide-in steps come from SlideInStepN (at least 1) when slide-in is checked; otherwise the
    // pane appears in one step.
    const int steps = s.ChkSlideinChecked == 1 ? std::max(1, m_window.shellState().SlideInStepN) : 1;
    if (!s.m_ListDisplay || !s.m_ListOverlay || bodyVisible())
        return;
    OpenAlbumState& album = m_window.openAlbum();
    // A reveal left pending while the pane was hidden runs before the pane shows, so the tree is
    // already filled when it slides in.
    if (album.m_TreeRevealPending) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (m_window.ORVI1().AlbOpened())
            m_tree->RevealFolderInTree(album.OpenAlbFolder);
        album.m_TreeRevealPending = false;
        QApplication::restoreOverrideCursor();
    }
    // From wholly left of the window to its place beside the tab strip, 25 ms a step.
    const QRect home = m_body->geometry();
    const int width = home.width() + kStripWidth;
    m_body->move(-width, home.top());
    m_body->show();
    m_body->raise();
    for (int i = 1; i <= steps; ++i) {
        QElapsedTimer step;
        step.start();
        m_body->move(width * (i - steps) / steps + home.left(), home.top());
        m_body->repaint();
        if (steps > 1)
            QThread::msleep(std::max<qint64>(0, 25 - step.elapsed()));
    }
    SwitchWheelTarget(2);
}

void frmMainLeftPane::tmrListOff_Timer()
{
    if (QTimer* off = m_window.timer(QStringLiteral("tmrListOff")))
        off->stop();
    const MainSettings& s = m_window.settings();
    // Not while one of its menus is open, nor while the pointer is still beside it.
    if (QApplication::activePopupWidget() || QApplication::activeModalWidget())
        return;
    // Any y counts here. With the body's right edge at 250, the pane stays for x up to 260 and
    // hides from 261, or when the pointer is left of the area.
    const QPoint at = m_window.displayArea()->mapFromGlobal(QCursor::pos());
    if (at.x() >= 0 && at.x() <= m_body->geometry().right() + 10)
        return;
    if (s.m_ListDisplay && s.m_ListOverlay && bodyVisible()) {
        m_body->hide();
        SwitchWheelTarget(1);
    }
}

bool frmMainLeftPane::eventFilter(QObject* watched, QEvent* event)
{
    const MainSettings& s = m_window.settings();
    // Splitter events come first and are consumed when splitterEvent handles them.
    if (watched == m_splitter || watched == m_splitterBar) {
        if (splitterEvent(watched, event))
            return true;
    }
    if (watched == m_body && s.m_ListDisplay && s.m_ListOverlay) {
        // Overlaid, the pane hides a moment after the pointer left it, unless it comes back.
        if (QTimer* off = m_window.timer(QStringLiteral("tmrListOff"))) {
            if (event->type() == QEvent::Leave && bodyVisible())
                off->start();
            else if (event->type() == QEvent::Enter)
                off->stop();
        }
    }
    // Only in overlay mode does the pointer resting on a tab start the slide-in, and leaving the
    // tab before 300 ms calls it off. The cast serves only to compare the pointer.
    if (m_tabs.contains(static_cast<QPushButton*>(watched)) && s.m_ListDisplay && s.m_ListOverlay) {
        if (QTimer* on = m_window.timer(QStringLiteral("tmrListOn"))) {
            if (event->type() == QEvent::Enter && !bodyVisible())
                on->start();
            else if (event->type() == QEvent::Leave)
                on->stop();
        }
    }
    // Any non-left button press is turned into a click and consumed, so every button switches the
    // placement.
    if (watched == m_listVisible && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) {
        m_listVisible->click();
        return true;
    }
    // Presses and moves on the header are handled here but still passed on.
    if (watched == m_header && event->type() == QEvent::MouseButtonPress)
        lblListView_MouseDown(static_cast<QMouseEvent*>(event)->button());
    if (watched == m_header && event->type() == QEvent::MouseMove)
        lblListView_MouseMove();
    return QObject::eventFilter(watched, event);
}

void frmMainLeftPane::lblListView_MouseMove()
{
    if (QTimer* off = m_window.timer(QStringLiteral("tmrListOff")))
        off->stop();
    // One tip per tab, indexed by m_ListIndexNo.
    static const char* const tips[] = {"ｸﾘｯｸすると更新できます。", "ｸﾘｯｸすると順番変更ができます",
                                       "ｸﾘｯｸするとｸﾘｱｰできます", "ｸﾘｯｸするとｸﾘｱｰできます"};
    const int tab = m_window.settings().m_ListIndexNo;
    if (tab >= 0 && tab <= 3)
        m_header->setToolTip(QString::fromUtf8(tips[tab]));
}

void frmMainLeftPane::lblListView_MouseDown(Qt::MouseButton button)
{
    const int tab = m_window.settings().m_ListIndexNo;
    auto clearList = [this] {
        if (QAction* a = m_window.menus().item(QStringLiteral("mnuFileListClear")))
            a->trigger();
    };
    // A right click asks for confirmation on the tree tab only; on the other tabs it does nothing.
    if (button == Qt::RightButton) {
        if (tab == 0 && msgBox(QStringLiteral("最新の情報に更新しますか？"), MsgButtons::OKCancel,
                               QStringLiteral("フォルダツリー"), MsgIcon::None, 2) == MsgResult::OK)
            refreshTree();
        return;
    }
    if (button != Qt::LeftButton)
        return;
    if (tab == 0) {
        refreshTree();
    } else if (tab == 2 || tab == 3) {
        clearList();
    } else if (tab == 1 && m_window.ListObj()) {
        const QString title = QStringLiteral("お気に入りリストの順番変更/クリアー");
        const QString prompt = QStringList{QStringLiteral("順番を変更しますか？"),
                                           QString(),
                                           QStringLiteral("以下のカテゴリーから選んで、その番号を入力してください。"),
                                           QString(),
                                           QStringLiteral("1:日付順(遅い順)"),
                                           QStringLiteral("2:日付順(早い順)"),
                                           QStringLiteral("3:フォルダ名順(正順)"),
                                           QStringLiteral("4:フォルダ名順(逆順)"),
                                           QStringLiteral("5:アルバムタイトル順(正順)"),
                                           QStringLiteral("6:アルバムタイトル順(逆順)"),
                                           QString(),
                                           QStringLiteral("7:リストクリアー"),
                                           QString(),
                                           QString()}
                                   .join(QStringLiteral("\r\n"));
        // The last answer is offered again when the box reopens after an error message. 7 clears
        // the list. Choices 1 to 6 use categories[n - 1], and the third argument is true for the
        // even ones: 5 gives AlbTitle with false, 6 AlbTitle with true. List 0 is then marked
        // undrawn and the favourites tab shown again.
        QString last = QStringLiteral("0");
        for (;;) {
            const QString answer = inputBox(prompt, title, last);
            if (answer.isEmpty())
                return;
            last = answer;
            bool ok = false;
            const int n = answer.trimmed().toInt(&ok);
            if (!ok) {
                msgBox(QStringLiteral("数値を入力してください。"), MsgButtons::OK, title);
                continue;
            }
            if (n < 1 || n > 7) {
                msgBox(QStringLiteral("指定の範囲の数値を入力してください。"), MsgButtons::OK, title);
                continue;
            }
            if (n == 7) {
                clearList();
                return;
            }
            static const char* const categories[] = {"AlbDate",   "AlbDate",  "AlbFolder",
                                                     "AlbFolder", "AlbTitle", "AlbTitle"};
            m_window.ListObj()->ReOrder(0, QString::fromLatin1(categories[n - 1]), n % 2 == 0);
            m_window.shellState().m_ListDrawn[0] = 0;
            m_listView->setTab(1);
            return;
        }
    }
}

void frmMainLeftPane::refreshTree()
{
    // The tree is rebuilt with its expansion kept and the open album's folder selected.
    m_tree->RefreshFolderTree(m_window.ORVI1().AlbOpened() ? m_window.openAlbum().OpenAlbFolder : QString());
    // Set only when the desktop trash was opened by a click on its tree node. The open album's
    // folder is cleared and the album opened again from the kept path. The flag is reset whether
    // or not an album is open.
    if (m_RecycleBinOpened) {
        // Files put back from the desktop trash may belong to the open album.
        if (m_window.ORVI1().AlbOpened()) {
            const QString kept = m_window.openAlbum().OpenAlbFolder;
            m_window.openAlbum().OpenAlbFolder.clear();
            openAlbum(kept, false);
        }
        m_RecycleBinOpened = false;
    }
}

void frmMainLeftPane::treePressed(QTreeWidgetItem* node, Qt::MouseButton button)
{
    // Left press maps to 1 and right to 2; other buttons are not reported. A press on empty space
    // reports an empty key.
    const int b = button == Qt::LeftButton ? 1 : button == Qt::RightButton ? 2 : 0;
    if (b != 0)
        m_pending.treeNodePressed(node ? FolderTreeView::keyOf(node) : QString(), b);
}

// The node comes from the key recorded at the press; the item argument is not used. A click
// handler that returns false, a node with no popup and any other button all return without
// starting the node reset.
void frmMainLeftPane::treeReleased(QTreeWidgetItem*, Qt::MouseButton button, QPoint globalPos)
{
    m_pending.m_TreeDragReady = false;
    QTreeWidgetItem* node = m_tree->node(m_pending.m_HitNode);
    if (!node)
        return;
    if (button == Qt::LeftButton) {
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
        // The paste item's visibility changes only when the input decided it, and its caption only
        // when one is given.
        if (items.pasteDecided)
            show("mnuDoFolderMove", items.paste);
        if (!items.pasteCaption.isEmpty())
            popupItem("mnuDoFolderMove")->setText(items.pasteCaption);
        // The tree stays disabled while the modal popup runs.
        m_tree->setEnabled(false);
        m_treePopup->exec(globalPos);
        m_tree->setEnabled(true);
    } else {
        return;
    }
    if (QTimer* t = m_window.timer(QStringLiteral("tmrOpenNodeReset")))
        t->start();
}

void frmMainLeftPane::treeSpaceKey(QTreeWidgetItem* node)
{
    const QString key = FolderTreeView::keyOf(node);
    // Space does nothing on the desktop and computer nodes.
    if (key.isEmpty() || key == TreeKey::DeskTop || key == TreeKey::MyComputer)
        return;
    if (!treeNodeClicked(node, true))
        return;
    if (QTimer* t = m_window.timer(QStringLiteral("tmrOpenNodeReset")))
        t->start();
}

// The return value tells the caller whether to start the node reset. The album trash triggers its
// menu action. The desktop trash opens only in expert mode 1 and otherwise returns false.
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

// Works on the node hit by the right click. m_HitNode is cleared on every path before returning.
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
    // The box gets the setting itself, not a copy.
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

TreePopupItems frmMainLeftPane::popupItemsFor(QTreeWidgetItem* node) const
{
    // The album counts as open only when one is open and its folder is this node's key.
    TreePopupInput in;
    in.kind = m_tree->nodeKind(node);
    in.key = FolderTreeView::keyOf(node);
    in.expertMode = m_window.settings().ExpertMode != 0;
    orvi::IORVI& c = m_window.ORVI1();
    in.isOpenAlbum = c.AlbOpened() && in.key == m_window.openAlbum().OpenAlbFolder;
    in.isOpenAlbumWithoutStock = in.isOpenAlbum && c.NonStockOpen();
    return TreePopupVisibility(in);
}

void frmMainLeftPane::makeFolder(bool album)
{
    QTreeWidgetItem* node = m_tree->node(m_pending.m_HitNode);
    // Only an existing node that is not a fixed key gets a new folder. After a successful make,
    // the node lists its sub-folders again from disk and the new folder is selected. The pending
    // folder command is ended and the release-set item disabled whether or not a folder was made.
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
    // The desktop trash has no properties dialog.
    if (!node || key == TreeKey::TrashBox)
        return;
    m_pending.m_HitNode.clear();
    const PictureTypes types{m_window.startTables().PicExt, m_window.settings().AviExcuteEnable};
    // The internal trash loads its info for the count and sums its folder's size. When the sizing
    // fails, -1 is passed in place of the size.
    if (key == TreeKey::AlbTrashBox) {
        auto numbers = m_window.startTables().TrashNos;
        const TrashFolders folders = TrashFolders::inDataFolder(m_window.folders().DataFolder);
        InternalTrash trash(folders, numbers, types);
        trash.LoadTrashInfo();
        bool limit = false;
        const TreeSizeResult size = treeSize(folders.TrashFolder, 0, 0, limit);
        msgBox(TrashPropertiesText(trash.TrashN(), size.result.ok() ? size.size : -1), MsgButtons::OK,
               QStringLiteral("内部ゴミ箱のプロパティ"));
        return;
    }
    // A drive that is not ready only gets a message. The volume label can be changed only on a
    // drive that is not fixed and whose root is writable.
    if (m_tree->nodeKind(node) == TreeNodeKind::Drive) {
        const DriveResult drive = drives().drive(key);
        if (!drive.ok()) {
            msgBox(QStringLiteral("ドライブが準備されていません。"), MsgButtons::OK, QString());
            return;
        }
        frmDrvProperty dialog(&m_window);
        dialog.setAllowChangeVolumeLabel(drive.info.type != DriveType::Fixed && orvi::IsFolderWritable(key));
        dialog.setPathName(key);
        dialog.exec();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const FolderPropertyFacts facts =
        GatherFolderProperties(key, QFileInfo(m_window.folders().MyDocumentsPath).fileName(), m_window.ORVI1(), types);
    QApplication::restoreOverrideCursor();
    msgBox(FolderPropertiesText(facts), MsgButtons::OK, FolderPropertiesTitle(key));
}

void frmMainLeftPane::SelectOpenAlbumNode()
{
    // Only while an album is open and the tree is visible.
    if (!m_window.ORVI1().AlbOpened() || !m_tree->isVisible())
        return;
    m_tree->SelectNodeByKey(m_window.openAlbum().OpenAlbFolder);
}

void frmMainLeftPane::layoutFinished()
{
    if (m_window.settings().m_ListIndexNo > 0)
        m_listView->ReloadAlbumLists();
    if (!m_window.openAlbum().isOpen())
        return;
    // Both -1: the kind is classified now, and a select of -1 counts as true, so the node also
    // becomes current.
    m_tree->UpdateFolderNodeImage(m_window.openAlbum().OpenAlbFolder, -1, -1);
    UpdateAlbumMenuState();
}

AlbumMenuInput frmMainLeftPane::menuInput() const
{
    orvi::IORVI& c = m_window.ORVI1();
    AlbumMenuInput in;
    if (auto* thumbnails = m_window.findChild<frmMainThumbnails*>())
        in.BatchRunning = thumbnails->state().BatchRunning;
    in.AlbOpened = c.AlbOpened();
    in.AlbOpenMode = c.AlbOpenMode();
    in.WritableDisk = c.WritableDisk();
    in.RenameAbleFolder = c.RenameAbleFolder();
    in.ReadOnlyAlb = c.ReadOnlyAlb();
    in.NonStockOpen = c.NonStockOpen();
    if (in.AlbOpened) {
        QList<QPair<QString, QString>> names;
        // One pair per picture, the current name with its original, for the renamed check.
        for (int16_t i = 0; i < c.PicN(); ++i)
            names.append({c.FileName(i), c.OriginFileName(i)});
        in.renamedPicture = AnyPictureRenamed(names);
        const QString sFolder = m_window.openAlbum().AlbSFolder;
        // True when the album's sFolder contains the file pdsinfo.afi.
        in.exhibitionSite =
            !sFolder.isEmpty() && !dirFirst(sFolder + QStringLiteral("/pdsinfo.afi"), Attr::Normal).isEmpty();
    }
    return in;
}

void frmMainLeftPane::UpdateAlbumMenuState()
{
    const MenuEnableList list = zv::UpdateAlbumMenuState(menuInput());
    const MainMenus& menus = m_window.menus();
    // Each name is tried as a menu item, then as a menu, then as a toolbar action; the first match
    // is set, and a name that matches none is ignored.
    for (const auto& [name, on] : list) {
        if (QAction* a = menus.item(name)) {
            a->setEnabled(on);
        } else if (QMenu* m = menus.menu(name)) {
            m->menuAction()->setEnabled(on);
        } else if (QToolBar* bar = m_window.tbToolBar()) {
            if (auto* b = bar->findChild<QAction*>(name))
                b->setEnabled(on);
        }
    }
}

} // namespace zv
