// The real main window laid out by ArrangeWindowLayout: the overlaid pane over the
// thumbnails and the pane beside them, the fall-back to the overlay when the window is too
// narrow, and the mouse wheel through SwitchWheelTarget and Timer6: the thumbnails, the
// album cards and the zoom of the magnified picture.

#include "app/foundation/starttables.h"
#include "app/foundation/startupvalues.h"
#include "app/mainwindow/navigation/albumlistview.h"
#include "app/mainwindow/navigation/foldertreeview.h"
#include "app/mainwindow/shell/frmMain.h"
#include "app/mainwindow/shell/frmMainLeftPane.h"
#include "app/mainwindow/shell/frmMainNavigation.h"
#include "app/mainwindow/shell/frmMainThumbnails.h"
#include "app/mainwindow/shell/frmMainViewing.h"
#include "app/mainwindow/shell/mainmenus.h"
#include "app/mainwindow/thumbnails/thumbnailpane.h"
#include "app/mainwindow/thumbnails/thumbnailview.h"
#include "app/mainwindow/viewing/PicturePane.h"
#include "control/IORVI.h"
#include "platform/picturebox/picturebox.h"
#include "tests/app/mainwindow/mainwindowfixture.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QWheelEvent>

#include <utility>

namespace zv {
namespace {

struct Window : test::MainWindowUnderTest
{
    frmMainNavigation* nav = nullptr;
    frmMainLeftPane* left = nullptr;
    frmMainThumbnails* thumbs = nullptr;
    ~Window()
    {
        if (window && window->ORVI1().AlbOpened())
            window->ORVI1().AlbumClose(QString(), QString(), true);
    }
    // overlay: the pane's placement once the window has its size.
    bool load(int width, int height, bool overlay)
    {
        if (!window->Form_Load())
            return false;
        nav = window->findChild<frmMainNavigation*>();
        left = window->findChild<frmMainLeftPane*>();
        thumbs = window->findChild<frmMainThumbnails*>();
        window->resize(width, height);
        window->show();
        QApplication::processEvents();
        if (!nav || !left || !thumbs)
            return false;
        window->settings().m_ListOverlay = overlay;
        left->ApplyListPaneLayout();
        return true;
    }
    bool open(const QString& folder, int pictures)
    {
        for (int i = 1; i <= pictures; ++i)
            test::writeFile(folder + QStringLiteral("/IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0')),
                            test::tinyJpeg(64, 48, 0x102030u * unsigned(i)));
        window->settings().NewAlbumMakeDescription = 0;
        return nav->opening().OpenAlbum(folder, false, false, false) == 0;
    }
    QWidget* widget(const char* name) const { return window->findChild<QWidget*>(QString::fromLatin1(name)); }
    QAction* overlayItem() const
    {
        return window->menus().menu(QStringLiteral("mnuView"))->findChild<QAction*>(QStringLiteral("mnuViewOveray"));
    }
    // One notch of the wheel over a control. The system's wheel events go on from a control
    // that leaves them to the main window; an event sent by a test does not, so it is
    // sent to the window the way it would arrive there.
    void wheel(QWidget* over, int delta)
    {
        const QPointF at = over->mapTo(window.get(), QPointF(over->width() / 2.0, over->height() / 2.0));
        QWheelEvent e(at, window->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(window.get(), &e);
    }
};

QString albumFolder()
{
    return QDir::homePath() + QStringLiteral("/Documents/Trip");
}

TEST(WindowLayout, OverlaidPaneLiesOverTheThumbnailsAndSideBySideBeside)
{
    Window w;
    w.window->settings().m_ListIndexNo = 2;
    ASSERT_TRUE(w.load(1000, 700, true));
    ASSERT_TRUE(w.open(albumFolder(), 40));
    QWidget* strip = w.widget("fraListItem");
    QWidget* pane = w.window->listPane();
    QWidget* view = w.widget("picDisplay");
    QWidget* bar = w.widget("vsbDisplay");
    const int areaW = w.window->displayArea()->width();
    const int areaH = w.window->displayArea()->height();
    const int paneW = w.window->settings().m_ListViewHN * 109 + 10 + 23;
    EXPECT_EQ(strip->geometry(), QRect(0, 0, 20, areaH));
    EXPECT_EQ(pane->geometry(), QRect(20, 0, paneW, areaH));
    // Overlaid: the view starts beside the strip, under the pane.
    EXPECT_EQ(view->geometry(), QRect(20, 0, areaW - 37, areaH));
    EXPECT_EQ(bar->geometry(), QRect(areaW - 17, 0, 17, areaH));
    // The pane was hidden by the open; the slide-in shows it over the view.
    EXPECT_FALSE(pane->isVisible());
    w.left->tmrListOn_Timer();
    EXPECT_TRUE(pane->isVisible());
    EXPECT_NE(w.window->displayArea()->childAt(QPoint(100, 100)), view);
    EXPECT_TRUE(pane->isAncestorOf(w.window->displayArea()->childAt(QPoint(100, 100))));
    // A pointer more than 10 pixels right of the pane starts its hide; the hide hands the
    // wheel back to the thumbnails.
    QTimer* off = w.window->timer(QStringLiteral("tmrListOff"));
    w.thumbs->overlaidPaneMouseMove(paneW + 5, 300);
    EXPECT_FALSE(off->isActive());
    w.thumbs->overlaidPaneMouseMove(paneW + 11, 300);
    EXPECT_TRUE(off->isActive());
    // The left edge beside the current tab (the recently opened list: 263 < Y < 382).
    w.left->showPane(false);
    w.thumbs->overlaidPaneMouseMove(5, 250);
    EXPECT_FALSE(pane->isVisible());
    w.thumbs->overlaidPaneMouseMove(5, 300);
    EXPECT_TRUE(pane->isVisible());
    // Scrolling the thumbnails hides it; dragging pictures towards the albums shows it.
    w.thumbs->hideOverlaidPane();
    EXPECT_FALSE(pane->isVisible());
    w.thumbs->showOverlaidPane();
    EXPECT_TRUE(pane->isVisible());

    // Side by side: the view starts right of the pane and the grid loses columns.
    const int overlaidColumns = w.thumbs->state().m_ThumbHN;
    w.overlayItem()->trigger();
    EXPECT_FALSE(w.window->settings().m_ListOverlay);
    EXPECT_TRUE(pane->isVisible());
    EXPECT_EQ(view->geometry(), QRect(20 + paneW, 0, areaW - 37 - paneW, areaH));
    EXPECT_EQ(view->geometry().right() + 1, bar->x());
    EXPECT_LT(w.thumbs->state().m_ThumbHN, overlaidColumns);
    EXPECT_EQ(w.widget("linListView0")->isVisible(), false);
}

TEST(WindowLayout, TooNarrowForThePaneBesideTheGridTheWindowOverlaysIt)
{
    Window w;
    w.window->settings().m_ListViewHN = 3;
    ASSERT_TRUE(w.load(1100, 700, false));
    ASSERT_TRUE(w.open(albumFolder(), 10));
    EXPECT_FALSE(w.window->settings().m_ListOverlay);
    // 10 big pictures with names need 2 columns: 2 x 168 + 3 x 109 + 78 = 741 pixels.
    w.window->resize(700, 700);
    QApplication::processEvents();
    EXPECT_TRUE(w.window->settings().m_ListOverlay);
    EXPECT_TRUE(w.overlayItem()->isChecked());
    EXPECT_EQ(w.widget("picDisplay")->x(), 20);
}

// The texts an open puts in the status bar (its progress, then the counter and the comment)
// leave the status bar's height and so the grid's area alone: a taller status bar laid the
// whole window out again as the open started and made its canvases afresh meanwhile.
TEST(WindowLayout, StatusTextsLeaveTheGridsAreaAlone)
{
    Window w;
    ASSERT_TRUE(w.load(1100, 700, false));
    QWidget* area = w.widget("displayArea");
    ASSERT_NE(area, nullptr);
    const QRect before = area->geometry();
    const int barHeight = w.window->sbStatusBar()->height();
    const std::pair<int, QString> texts[] = {{1, QStringLiteral("ﾌｧｲﾙｵｰﾌﾟﾝ中")},
                                             {1, QStringLiteral("1/300")},
                                             {2, QStringLiteral("夏の旅行 (gjpqy)")},
                                             {1, QString()}};
    for (const auto& [panel, text] : texts) {
        w.nav->setStatusPanelText(panel, text);
        w.nav->showControlProgress(panel == 1 && !text.isEmpty());
        QApplication::processEvents();
        EXPECT_EQ(w.window->sbStatusBar()->height(), barHeight) << text.toStdString();
        EXPECT_EQ(area->geometry(), before) << text.toStdString();
    }
}

TEST(WindowLayout, WheelMovesThumbnailsAndCardsThroughTimer6)
{
    Window w;
    w.window->settings().m_ListIndexNo = 2;
    ASSERT_TRUE(w.load(1000, 500, false));
    ASSERT_TRUE(w.open(albumFolder(), 40));
    WheelState& wheel = w.window->shellState().wheel;
    QTimer* t6 = w.window->timer(QStringLiteral("Timer6"));
    auto* bar = qobject_cast<QScrollBar*>(w.widget("vsbDisplay"));
    ASSERT_TRUE(bar->isVisible());
    const int step = wheel.WheelThumbStep;
    ASSERT_GT(step, 10);

    w.thumbs->SwitchWheelTarget(1);
    EXPECT_EQ(wheel.WheelTarget, 1);
    EXPECT_TRUE(t6->isActive());
    EXPECT_EQ(t6->interval(), 100);
    // A notch towards the user: one row further down, applied by the timer.
    w.wheel(w.widget("picDisplay"), -120);
    EXPECT_EQ(wheel.WheelThumbPos, step);
    EXPECT_EQ(bar->value(), 0);
    w.thumbs->Timer6_Timer();
    EXPECT_EQ(bar->value(), step);
    EXPECT_GT(w.thumbs->state().m_ThumbScrollY, 0);
    w.wheel(w.widget("picDisplay"), 120);
    w.wheel(w.widget("picDisplay"), 120);
    w.thumbs->Timer6_Timer();
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(w.thumbs->state().m_ThumbScrollY, 0);

    // The pointer over the cards: the wheel scrolls the list by a tenth of its range.
    AlbumListView* cards = w.left->listView();
    QMouseEvent move(QEvent::MouseMove, QPointF(30, 30), cards->mapToGlobal(QPointF(30, 30)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(cards, &move);
    EXPECT_EQ(wheel.WheelTarget, 2);
    w.wheel(cards, -120);
    EXPECT_EQ(wheel.WheelListPos, 3277);
    w.thumbs->Timer6_Timer();
    EXPECT_EQ(qobject_cast<QScrollBar*>(w.widget("vsbListView"))->value(), 3277);
    EXPECT_EQ(bar->value(), 0) << "the thumbnails stay";

    // The folder tree beside the thumbnails scrolls itself: the window lets the wheel go.
    w.left->cmdListItem_MouseDown(0, Qt::LeftButton);
    w.thumbs->SwitchWheelTarget(2);
    EXPECT_EQ(wheel.WheelTarget, 0);
    EXPECT_FALSE(t6->isActive());
    w.wheel(w.widget("picDisplay"), -120);
    EXPECT_EQ(wheel.WheelThumbPos, 0);
    // The same situation again changes nothing; an unknown pane is ignored.
    w.thumbs->SwitchWheelTarget(2);
    w.thumbs->SwitchWheelTarget(5);
    EXPECT_EQ(wheel.WheelTarget, 0);
    w.thumbs->SwitchWheelTarget(1);
    EXPECT_EQ(wheel.WheelTarget, 1);
}

TEST(WindowLayout, WheelZoomsTheMagnifiedPictureThroughTheMagnificationBox)
{
    Window w;
    ASSERT_TRUE(w.load(1000, 700, true));
    const QString folder = albumFolder();
    test::writeFile(folder + QStringLiteral("/Big.jpg"), test::tinyJpeg(1600, 1200, 0x2080c0));
    ASSERT_TRUE(w.open(folder, 0));
    w.thumbs->SwitchWheelTarget(1);
    w.window->settings().DisplayType = 6;
    w.window->ShowFocusPicture();
    auto* viewing = w.window->findChild<frmMainViewing*>();
    ASSERT_TRUE(viewing->pane().frameVisible());
    WheelState& wheel = w.window->shellState().wheel;
    EXPECT_EQ(wheel.WheelTarget, 3);
    PictureBox* box = viewing->pane().picFullFrame();
    // Outside the central box the wheel does not zoom.
    viewing->pane().picFullFrame_MouseMove(0, 0, 2, 2);
    w.wheel(box, -120);
    EXPECT_FLOAT_EQ(wheel.RealSizeMag, 100);
    viewing->pane().picFullFrame_MouseMove(0, 0, box->width() / 2.0, box->height() / 2.0);
    ASSERT_TRUE(wheel.WheelZoomEnable);
    w.wheel(box, -120); // towards the user: 110 %
    w.wheel(box, -120); // 121 %
    EXPECT_FLOAT_EQ(wheel.RealSizeMag, 121);
    w.thumbs->Timer6_Timer();
    EXPECT_EQ(w.window->cmbRealSizeMag()->currentText(), QStringLiteral("121%"));
    EXPECT_FLOAT_EQ(wheel.RealSizeMag, 121);
    // 1600 x 1200 at 1.21 is wider than the pane: both bars and a pannable picture.
    EXPECT_TRUE(viewing->state().m_FramePannable);
    w.wheel(box, 120);
    w.thumbs->Timer6_Timer();
    EXPECT_EQ(w.window->cmbRealSizeMag()->currentText(), QStringLiteral("110%"));
    // Closing the picture hands the wheel back to the thumbnails.
    viewing->pane().CloseFullFrame();
    EXPECT_EQ(wheel.WheelTarget, 1);
    EXPECT_FALSE(wheel.WheelZoomEnable);

    // Closing the album from the File menu leaves the picture pane first; the next open
    // starts at 100 % with the picture's centre in view.
    w.window->ShowFocusPicture();
    ASSERT_TRUE(viewing->pane().frameVisible());
    viewing->pane().hsbFullFrame()->setValue(0);
    w.window->menus().item(QStringLiteral("mnuFileClose"))->trigger();
    EXPECT_FALSE(viewing->pane().frameVisible());
    EXPECT_FALSE(w.window->ORVI1().AlbOpened());
    ASSERT_EQ(w.nav->opening().OpenAlbum(folder, false, false, false), 0);
    EXPECT_FLOAT_EQ(wheel.RealSizeMag, 100);
    EXPECT_EQ(w.window->cmbRealSizeMag()->currentText(), QStringLiteral("100%"));
    EXPECT_EQ(viewing->pane().hsbFullFrame()->value(), 16383);
    EXPECT_EQ(viewing->pane().vsbFullFrame()->value(), 16383);
}

} // namespace
} // namespace zv
