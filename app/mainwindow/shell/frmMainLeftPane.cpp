// The main window's left pane: the widgets of the strip, the header and the splitter, their
// placement, the slide-in and auto-hide of the overlaid pane, and the menu state.
#include "app/mainwindow/shell/frmMainLeftPane.h"

#include "app/foundation/starttables.h"
#include "app/mainwindow/navigation/albumlistview.h"
#include "app/mainwindow/navigation/foldertreeview.h"
#include "app/mainwindow/shell/frmMain.h"
#include "app/mainwindow/shell/frmMainNavigation.h"
#include "app/mainwindow/shell/frmMainThumbnails.h"
#include "app/mainwindow/shell/mainmenus.h"
#include "app/mainwindow/thumbnails/windowplacement.h"
#include "control/IORVI.h"
#include "platform/fs/dirlookup.h"
#include "platform/programfolder/programfolder.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace zv {

namespace {

constexpr int kStripWidth = 20;        // fraListItem
constexpr int kListVisibleHeight = 22; // cmdListVisible, 315 x 330 twips
constexpr int kTabHeight = 120;        // each cmdListItem button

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
            // A glyph a little taller than its step keeps all of its ink.
            p.drawText(QRect(0, y, width(), step), Qt::AlignCenter | Qt::TextDontClip, QString(c));
            y += step;
        }
    }

private:
    QString m_caption;
};

} // namespace

frmMainLeftPane::frmMainLeftPane(frmMain& window, frmMainNavigation* navigation)
    : QObject(&window), m_window(window), m_navigation(navigation), m_pending(window.pendingPaste())
{
    setObjectName(QStringLiteral("frmMainLeftPane"));
    buildWidgets();
    buildTreePopup();
    buildCardPopup();
    connectMenus();
    ApplyListPaneLayout();
    // The tree is built at start with the fixed nodes; the last run's expansion comes
    // back when the tree tab is shown and the setting asks for it.
    m_tree->BuildTreeRoot();
    const MainSettings& s = window.settings();
    if (s.m_ListDisplay && s.m_ListIndexNo == 0 && s.ReproduceTreeView == 1)
        RestoreTreeExpandState();
}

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
    connect(m_listVisible, &QToolButton::clicked, this, [this] {
        if (QAction* a =
                m_window.menus().menu(QStringLiteral("mnuView"))->findChild<QAction*>(QStringLiteral("mnuViewOveray")))
            a->trigger();
    });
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
    m_splitterBar = new QWidget(area);
    m_splitterBar->setObjectName(QStringLiteral("picSplitter"));
    m_splitterBar->setAutoFillBackground(true);
    QPalette grey = m_splitterBar->palette();
    grey.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    m_splitterBar->setPalette(grey);
    m_splitterBar->installEventFilter(this);
    m_splitterBar->hide();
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
    buildTree();
    buildCards();
    m_splitter->lower();
}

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

void frmMainLeftPane::connectMenus()
{
    connectViewMenu();
    connectPaneEvents();
}

// The View menu's pane switches and tree refresh, and the tool bar's list button.
void frmMainLeftPane::connectViewMenu()
{
    const MainMenus& menus = m_window.menus();
    if (QAction* a = menus.item(QStringLiteral("mnuViewListDisplay"))) {
        a->setCheckable(true);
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
        view->insertAction(at >= 0 && at + 1 < actions.size() ? actions[at + 1] : nullptr, overlay);
        connect(overlay, &QAction::triggered, this, [this] {
            m_window.settings().m_ListOverlay = !m_window.settings().m_ListOverlay;
            ApplyListPaneLayout();
        });
        QAction* refresh = view->addAction(QStringLiteral("ツリービューを最新情報に更新する"));
        refresh->setObjectName(QStringLiteral("mnuTreeRedfresh"));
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
}

// The window's layout and save signals, the navigation, the slide-in and auto-hide timers
// and the cards' events.
void frmMainLeftPane::connectPaneEvents()
{
    connect(&m_window, &frmMain::applyListPaneLayout, this, &frmMainLeftPane::ApplyListPaneLayout);
    connect(&m_window, &frmMain::saveTreeExpandState, this, &frmMainLeftPane::SaveTreeExpandState);
    if (m_navigation) {
        m_navigation->setLeftPane(this);
        // An album opened from its files: nothing put back from the desktop trash is missing.
        connect(m_navigation, &frmMainNavigation::thumbnailViewShown, this, [this] { m_RecycleBinOpened = false; });
    }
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
    if (QTimer* t = m_window.timer(QStringLiteral("tmrOpenNodeReset"))) {
        t->setInterval(30);
        t->setSingleShot(true);
        connect(t, &QTimer::timeout, this, &frmMainLeftPane::SelectOpenAlbumNode);
    }
}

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

bool frmMainLeftPane::splitterEvent(QObject* watched, QEvent* event)
{
    const double tpp = m_window.shellState().TwipsPerPixelX > 0 ? m_window.shellState().TwipsPerPixelX : 15;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (watched != m_splitter)
            return false;
        // The grey bar starts over the handle and follows the pointer until the release.
        m_splitterBar->setGeometry(m_body->x() + m_splitter->x(), m_body->y() + m_splitter->y(),
                                   std::max(1, m_splitter->width() / 2), std::max(1, m_splitter->height() - 1));
        m_splitterBar->show();
        m_splitterBar->raise();
        m_SplitterMoving = true;
        return true;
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

bool frmMainLeftPane::bodyVisible() const
{
    return m_body->isVisibleTo(m_window.displayArea());
}

void frmMainLeftPane::tmrListOn_Timer()
{
    if (QTimer* on = m_window.timer(QStringLiteral("tmrListOn")))
        on->stop();
    const MainSettings& s = m_window.settings();
    const int steps = s.ChkSlideinChecked == 1 ? std::max(1, m_window.shellState().SlideInStepN) : 1;
    if (!s.m_ListDisplay || !s.m_ListOverlay || bodyVisible())
        return;
    OpenAlbumState& album = m_window.openAlbum();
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
    const bool onTab =
        std::any_of(m_tabs.cbegin(), m_tabs.cend(), [watched](const QObject* tab) { return tab == watched; });
    if (onTab && s.m_ListDisplay && s.m_ListOverlay) {
        if (QTimer* on = m_window.timer(QStringLiteral("tmrListOn"))) {
            if (event->type() == QEvent::Enter && !bodyVisible())
                on->start();
            else if (event->type() == QEvent::Leave)
                on->stop();
        }
    }
    if (watched == m_listVisible && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) {
        m_listVisible->click();
        return true;
    }
    if (watched == m_header && event->type() == QEvent::MouseButtonPress)
        lblListView_MouseDown(static_cast<QMouseEvent*>(event)->button());
    if (watched == m_header && event->type() == QEvent::MouseMove)
        lblListView_MouseMove();
    return QObject::eventFilter(watched, event);
}

void frmMainLeftPane::layoutFinished()
{
    if (m_window.settings().m_ListIndexNo > 0)
        m_listView->ReloadAlbumLists();
    if (!m_window.openAlbum().isOpen())
        return;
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
        for (int16_t i = 0; i < c.PicN(); ++i)
            names.append({c.FileName(i), c.OriginFileName(i)});
        in.renamedPicture = AnyPictureRenamed(names);
        const QString sFolder = m_window.openAlbum().AlbSFolder;
        in.exhibitionSite =
            !sFolder.isEmpty() && !dirFirst(sFolder + QStringLiteral("/pdsinfo.afi"), Attr::Normal).isEmpty();
    }
    return in;
}

void frmMainLeftPane::UpdateAlbumMenuState()
{
    const MenuEnableList list = zv::UpdateAlbumMenuState(menuInput());
    const MainMenus& menus = m_window.menus();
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
