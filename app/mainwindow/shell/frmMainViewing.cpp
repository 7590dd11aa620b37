/*
 * Builds the picture-viewing side of the main window. The constructor gathers frmMain's control,
 * settings, shell state, open album, tool records and data folder into one ViewingContext,
 * together with this object's own view state, slide state and preparer. The picture pane and the
 * slide show are both built on that context and then linked to each other. View menu items and
 * tool-bar buttons are wired by object name to SlideShow handlers, and right clicks on the start
 * buttons arrive through the event filter. The ViewingHost answers forward to frmMain's status
 * bar, menus and tool bar, and they look up the thumbnail view and album navigation among the
 * window's children on each call, doing nothing when one is absent.
 */
#include "app/mainwindow/shell/frmMainViewing.h"

#include "app/mainwindow/shell/frmMain.h"
#include "app/mainwindow/shell/frmMainNavigation.h"
#include "app/mainwindow/shell/frmMainThumbnails.h"
#include "app/mainwindow/shell/mainmenus.h"
#include "app/mainwindow/thumbnails/thumbnailpane.h"
#include "app/mainwindow/thumbnails/thumbnailview.h"
#include "app/mainwindow/viewing/PicturePane.h"
#include "app/mainwindow/viewing/SlideShow.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace zv {

frmMainViewing::frmMainViewing(frmMain& window) : QObject(&window), m_window(window)
{
    setObjectName(QStringLiteral("frmMainViewing"));
    // The context is given this object's own members and *this as its host, so the pane and show
    // built on it below depend on this object staying alive.
    m_ctx.reset(new ViewingContext{window.ORVI1(), window.settings(), window.shellState(), window.openAlbum(),
                                   window.toolRecords(), m_view, m_slide, *this, m_preparer,
                                   window.folders().DataFolder});
    m_pane = new PicturePane(*m_ctx, window.displayArea(), window.cmbRealSizeMag(), this);
    m_slides =
        new SlideShow(*m_ctx, *window.timer(QStringLiteral("Timer1")), *window.timer(QStringLiteral("Timer2")), this);
    // Pane and show refer to each other, so both are created before either link is set.
    m_pane->setSlideShow(m_slides);
    m_slides->setPane(m_pane);
    connectMenus();
    connectToolBar();
    // The slide commands start as a stopped show allows, so that none of them is enabled
    // where it would do nothing (pause, stop, and the steps outside the picture pane).
    m_slides->UpdateSlideShowControls(window.shellState().SlideState);
    // finishLoad creates navigation before this object, and only when the album lists exist;
    // without it, these three connections are never made.
    if (auto* navigation = window.findChild<frmMainNavigation*>()) {
        connect(navigation, &frmMainNavigation::slideShowStopRequested, this,
                [this] { m_slides->SlideShowCommand(5); });
        // Leaving the picture pane closes the full frame only when it is visible, both before an
        // album opens and when the thumbnail view is shown.
        auto leavePane = [this] {
            if (m_pane->frameVisible())
                m_pane->CloseFullFrame();
        };
        connect(navigation, &frmMainNavigation::viewsResetBeforeOpen, this, leavePane);
        connect(navigation, &frmMainNavigation::thumbnailViewShown, this, leavePane);
    }
}

frmMainViewing::~frmMainViewing()
{
    m_preparer.clear();
    finishDisplayCopies();
}

void frmMainViewing::ShowFocusPicture()
{
    m_pane->ShowFocusPicture();
}

void frmMainViewing::connectMenus()
{
    const MainMenus& menus = m_window.menus();
    // Each View menu object name is paired with its SlideShow handler; a name the menus do not
    // have is skipped without error.
    const std::pair<const char*, void (SlideShow::*)()> items[] = {
        {"mnuViewBack", &SlideShow::mnuViewBack_Click},         {"mnuViewNext", &SlideShow::mnuViewNext_Click},
        {"mnuViewStart", &SlideShow::mnuViewStart_Click},       {"mnuViewCurrent", &SlideShow::mnuViewCurrent_Click},
        {"mnuViewSelected", &SlideShow::mnuViewSelected_Click}, {"mnuViewPause", &SlideShow::mnuViewPause_Click},
        {"mnuViewQuit", &SlideShow::mnuViewQuit_Click},
    };
    for (const auto& [name, handler] : items)
        if (QAction* a = menus.item(QString::fromLatin1(name)))
            connect(a, &QAction::triggered, m_slides, handler);
}

QAction* frmMainViewing::toolAction(const QString& key) const
{
    QToolBar* bar = m_window.tbToolBar();
    if (!bar)
        return nullptr;
    for (QAction* a : bar->actions())
        if (a->objectName() == key)
            return a;
    return nullptr;
}

void frmMainViewing::connectToolBar()
{
    // Each button found by object name sends its own name to toolButtonClicked, and its widget
    // gets this object as event filter for right clicks; a button missing from the tool bar is
    // skipped.
    for (const char* key :
         {"前スライド", "停止", "次スライド", "一時停止", "現スライドから", "選択スライドのみ", "表示画面枚数"}) {
        const QString k = QString::fromUtf8(key);
        QAction* a = toolAction(k);
        if (!a)
            continue;
        connect(a, &QAction::triggered, this, [this, k] { toolButtonClicked(k); });
        if (QWidget* w = m_window.tbToolBar()->widgetForAction(a))
            w->installEventFilter(this);
    }
    // The display-type button's drop-down menu of the seven types.
    if (QAction* a = toolAction(QStringLiteral("表示画面枚数"))) {
        auto* menu = new QMenu(m_window.tbToolBar());
        menu->setObjectName(QStringLiteral("表示画面枚数Menu"));
        const char* names[] = {"全画面表示",   "１枚表示",   "２枚表示",    "４枚表示",
                               "自由枚数表示", "ﾌﾙﾌﾚｰﾑ表示", "倍率指定表示"};
        // The position in names is the display type number passed on, so 全画面表示 is 0 and 倍率指定表示 is
        // 6.
        for (int i = 0; i < 7; ++i) {
            QAction* item = menu->addAction(QString::fromUtf8(names[i]));
            item->setObjectName(QString::fromUtf8(names[i]));
            connect(item, &QAction::triggered, this, [this, i] { displayTypeChosen(i); });
        }
        a->setMenu(menu);
        // With MenuButtonPopup, the button's main part triggers the action, which cycles the type,
        // while its arrow opens the menu of seven types.
        if (auto* button = qobject_cast<QToolButton*>(m_window.tbToolBar()->widgetForAction(a)))
            button->setPopupMode(QToolButton::MenuButtonPopup);
    }
}

void frmMainViewing::toolButtonClicked(const QString& key)
{
    // The slide state is read once, before any handler below can change it.
    const int state = m_window.shellState().SlideState;
    if (key == QStringLiteral("前スライド")) {
        m_slides->mnuViewBack_Click();
    } else if (key == QStringLiteral("停止")) {
        m_slides->mnuViewQuit_Click();
    } else if (key == QStringLiteral("次スライド")) {
        // With the frame shown, next only steps while the state is 0, 11 or 12; otherwise it
        // starts a new show with the continuous-shot interval allowed.
        if (m_pane->frameVisible()) {
            if (state == 0 || state == 11 || state == 12)
                m_slides->mnuViewNext_Click();
        } else {
            m_slide.SlideNoContShot = false;
            m_slides->mnuViewStart_Click();
        }
    } else if (key == QStringLiteral("一時停止")) {
        m_slides->mnuViewPause_Click();
    } else if (key == QStringLiteral("現スライドから")) {
        m_slide.SlideNoContShot = false;
        m_slides->mnuViewCurrent_Click();
    } else if (key == QStringLiteral("選択スライドのみ")) {
        m_slide.SlideNoContShot = false;
        m_slides->mnuViewSelected_Click();
    } else if (key == QStringLiteral("表示画面枚数")) {
        if (m_view.FullFrameShown)
            return;
        // The type cycles and wraps, so type 6 gives (6 + 1) % 7 = 0.
        displayTypeChosen((m_window.settings().DisplayType + 1) % 7);
    }
}

void frmMainViewing::displayTypeChosen(int type)
{
    if (m_view.FullFrameShown)
        return;
    // The type is stored as given with no range check; the callers here only pass 0 to 6.
    m_window.settings().DisplayType = type;
    m_window.SetDisplayModeButton(type);
}

bool frmMainViewing::eventFilter(QObject* watched, QEvent* event)
{
    // A right click on three of the slide-show buttons starts a show that never uses the
    // short interval for continuous shots.
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton &&
        !m_pane->frameVisible()) {
        // The first of the three buttons whose widget is the watched object starts its show with
        // SlideNoContShot set, and the press is consumed so it goes no further.
        for (const char* key : {"次スライド", "現スライドから", "選択スライドのみ"}) {
            QAction* a = toolAction(QString::fromUtf8(key));
            if (!a || m_window.tbToolBar()->widgetForAction(a) != watched)
                continue;
            m_slide.SlideNoContShot = true;
            const QString k = QString::fromUtf8(key);
            if (k == QStringLiteral("次スライド"))
                m_slides->mnuViewStart_Click();
            else if (k == QStringLiteral("現スライドから"))
                m_slides->mnuViewCurrent_Click();
            else
                m_slides->mnuViewSelected_Click();
            return true;
        }
    }
    // Other events, other buttons, and any right click while the frame is visible are passed on
    // unchanged.
    return QObject::eventFilter(watched, event);
}

void frmMainViewing::setPanelText(int panel, const QString& text)
{
    m_window.setPanelText(panel, text);
}

QString frmMainViewing::panelText(int panel) const
{
    return m_window.panelText(panel);
}

// The name is tried first as a menu item, then as a submenu whose own action is enabled; an
// unknown name changes nothing.
void frmMainViewing::setMenuEnabled(const QString& name, bool enabled)
{
    const MainMenus& menus = m_window.menus();
    if (QAction* a = menus.item(name))
        a->setEnabled(enabled);
    else if (QMenu* m = menus.menu(name))
        m->menuAction()->setEnabled(enabled);
}

void frmMainViewing::setToolButtonEnabled(const QString& key, bool enabled)
{
    if (QAction* a = toolAction(key))
        a->setEnabled(enabled);
}

void frmMainViewing::setToolButtonTip(const QString& key, const QString& tip)
{
    if (QAction* a = toolAction(key))
        a->setToolTip(tip);
}

// The album's focus number is set even when no thumbnail view exists to move its frame.
void frmMainViewing::MoveFocusFrame(int oldPicNo, int newPicNo)
{
    if (auto* thumbs = m_window.findChild<frmMainThumbnails*>())
        thumbs->pane().MoveFocusFrame(oldPicNo, newPicNo);
    m_window.openAlbum().FocusPicNo = newPicNo;
}

void frmMainViewing::SetFocusFrame(int picNo)
{
    if (auto* thumbs = m_window.findChild<frmMainThumbnails*>())
        thumbs->pane().SetFocusFrame(picNo);
    m_window.openAlbum().FocusPicNo = picNo;
}

void frmMainViewing::redrawThumbnails()
{
    if (auto* thumbs = m_window.findChild<frmMainThumbnails*>()) {
        // picDisplay may be null; update only schedules a repaint after the view has been painted.
        thumbs->pane().PaintThumbnailView();
        if (thumbs->pane().picDisplay())
            thumbs->pane().picDisplay()->update();
    }
}

void frmMainViewing::showListItemFrame(bool shown)
{
    // The frame is shown only when both asked for and list display is on, while hiding always
    // hides it.
    if (auto* frame = m_window.findChild<QWidget*>(QStringLiteral("fraListItem")))
        frame->setVisible(shown && m_window.settings().m_ListDisplay);
}

bool frmMainViewing::runCommand(const QString& name)
{
    QAction* a = m_window.menus().item(name);
    // A missing or disabled item returns false without triggering, so callers can tell that the
    // command did not run.
    if (!a || !a->isEnabled())
        return false;
    a->trigger();
    return true;
}

void frmMainViewing::updateAlbumRecords()
{
    // The caption edits changed the album: shelves and lists take it again, with its
    // thumbnail, and the tree follows.
    if (auto* navigation = m_window.findChild<frmMainNavigation*>())
        navigation->records().UpdateAlbumRecords(true, false);
}

void frmMainViewing::showCameraInfoOrProperty(int picNo)
{
    // The thumbnails' Ctrl+click on a file name decides the same way.
    if (auto* thumbs = m_window.findChild<frmMainThumbnails*>())
        thumbs->pane().showCameraInfoOrProperty(picNo);
}

} // namespace zv
