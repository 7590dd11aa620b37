// The camera windows in the real main window: both camera table items of the Edit menu
// with the selection written back or not, the picture information window's camera button
// and a Ctrl+click on a dated file name in the thumbnails or on the shown picture.

#include "app/foundation/toolrecords.h"
#include "app/mainwindow/commands/CameraTableCommand.h"
#include "app/mainwindow/shell/frmMainNavigation.h"
#include "app/mainwindow/shell/frmMainThumbnails.h"
#include "app/mainwindow/shell/mainmenus.h"
#include "app/mainwindow/state/openalbumstate.h"
#include "app/mainwindow/thumbnails/thumbgeometry.h"
#include "app/mainwindow/thumbnails/thumbnailpane.h"
#include "app/picturetools/camera/frmCameraConditionTable.h"
#include "app/picturetools/camera/frmCameraInfo.h"
#include "app/picturetools/info/frmPicInfomation.h"
#include "control/IORVI.h"
#include "platform/grid/flexgrid.h"
#include "tests/app/mainwindow/mainwindowfixture.h"
#include "tests/app/picturetools/camera/camerafixture.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace zv {
namespace {

// Runs the action on the first modal window of the type once it is shown (polling, as a
// modal window runs its own event loop), then closes it unless the action did. The watch
// ends with its owner.
template <typename T> void whenShown(QObject* owner, std::function<void(T&)> action, bool* seen = nullptr)
{
    // The timer is owned by owner, so an unmatched watch dies with it; polling is needed because
    // exec() of a modal window blocks the caller.
    auto timer = new QTimer(owner);
    timer->setInterval(10);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(timer, &QTimer::timeout, [timer, action, seen, clock] {
        if (auto* w = qobject_cast<T*>(QApplication::activeModalWidget())) {
            // The timer is stopped before the action, so a dialog that the action opens is not
            // taken for this one.
            timer->stop();
            timer->deleteLater();
            if (seen)
                *seen = true;
            action(*w);
            // reject() closes a window the action left open, so the trigger() that opened it
            // returns.
            if (w->isVisible())
                w->reject();
        } else if (clock->elapsed() > 60000) { // a guard against a hang only
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

void clickCell(FlexGrid& g, int row, int col)
{
    // Presses the middle of the column, a fixed offset below the row's top.
    const double x = g.colPos(col) + g.colWidth(col) / 2;
    const double y = g.rowPos(row) + 100;
    g.pressAt(x, y);
    g.releaseAt(x, y);
}

class CameraCommands : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // exif.jpg carries the camera data; the two plain pictures differ in colour and have no
        // shooting date.
        album = QDir::homePath() + QStringLiteral("/Documents/Camera");
        ASSERT_TRUE(test::writeFile(album + QStringLiteral("/exif.jpg"), test::cameraJpeg()));
        ASSERT_TRUE(test::writeFile(album + QStringLiteral("/plain1.jpg"), test::tinyJpeg(64, 48)));
        ASSERT_TRUE(test::writeFile(album + QStringLiteral("/plain2.jpg"), test::tinyJpeg(64, 48, 0x804020)));
        ASSERT_TRUE(w.window->Form_Load());
        w.window->resize(1000, 700);
        w.window->show();
        QApplication::processEvents();
        w.window->settings().NewAlbumMakeDescription = 0;
        auto* nav = w.window->findChild<frmMainNavigation*>();
        ASSERT_NE(nav, nullptr);
        // OpenAlbum returns 0 when the album opened.
        ASSERT_EQ(nav->opening().OpenAlbum(album, false, false, false), 0);
        ASSERT_EQ(control().PicN(), 3);
        ASSERT_EQ(control().FileName(0), QStringLiteral("exif.jpg"));
    }
    void TearDown() override
    {
        if (control().AlbOpened())
            control().AlbumClose(QString(), QString(), true);
        w.window->Form_Unload();
    }
    orvi::IORVI& control() { return w.window->ORVI1(); }
    QAction* item(const char* name) { return w.window->menus().item(QString::fromLatin1(name)); }

    template <typename T> void whenShown(std::function<void(T&)> action, bool* seen = nullptr)
    {
        zv::whenShown<T>(&watches, std::move(action), seen);
    }

    test::MainWindowUnderTest w;
    QString album;
    // Owns every pending watch timer, so none outlives the test.
    QObject watches;
};

TEST_F(CameraCommands, NumberClicksInTheTableOfAllPicturesBecomeTheAlbumsSelection)
{
    // Cleared, so the check after proves that the table's clicks set it.
    w.window->openAlbum().AlbEdited = false;
    bool seen = false;
    QString copiedRow;
    whenShown<frmCameraConditionTable>(
        [&](frmCameraConditionTable& table) {
            auto& g = *table.findChild<FlexGrid*>(QStringLiteral("MSFlexGrid1"));
            // Row 1 is the first picture: one click on row 2 selects picture 1, and three clicks
            // on row 3 leave picture 2 selected; picture 0 is never clicked.
            clickCell(g, 2, 0);
            clickCell(g, 3, 0);
            clickCell(g, 3, 0);
            clickCell(g, 3, 0);
            table.findChild<QPushButton*>(QStringLiteral("Command1(2)"))->click();
            copiedRow = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n")).value(3);
            table.findChild<QPushButton*>(QStringLiteral("Command1(0)"))->click();
        },
        &seen);
    item("mnuEditCameraCondition")->trigger();
    ASSERT_TRUE(seen);
    EXPECT_TRUE(copiedRow.startsWith(QStringLiteral("1, exif.jpg, ")));
    EXPECT_TRUE(copiedRow.endsWith(QStringLiteral(", 640 *480, , TC-1, , 6.30(mm), 発光(常時発光), 100, F2.8, 1/128")));
    EXPECT_FALSE(control().Selected(0));
    EXPECT_TRUE(control().Selected(1));
    EXPECT_TRUE(control().Selected(2));
    EXPECT_TRUE(w.window->openAlbum().AlbEdited);

    // A table closed without a click writes nothing and leaves the album unedited.
    w.window->openAlbum().AlbEdited = false;
    // An empty action, so the window closes through reject().
    whenShown<frmCameraConditionTable>([](frmCameraConditionTable&) {});
    item("mnuEditCameraCondition")->trigger();
    EXPECT_FALSE(w.window->openAlbum().AlbEdited);
    EXPECT_TRUE(control().Selected(1));
}

TEST_F(CameraCommands, TheSelectedOnlyTableShowsTheFocusPictureAndWritesNothing)
{
    // With nothing selected, the table lists only the focus picture, and a click on it changes no
    // selection.
    w.window->openAlbum().FocusPicNo = 2;
    w.window->openAlbum().AlbEdited = false;
    QList<int> rows;
    QString caption;
    whenShown<frmCameraConditionTable>([&](frmCameraConditionTable& table) {
        rows = table.CameraRowPicNos();
        caption = table.windowTitle();
        clickCell(*table.findChild<FlexGrid*>(QStringLiteral("MSFlexGrid1")), 1, 0);
    });
    item("mnuEditCameraConditionSel")->trigger();
    EXPECT_EQ(rows, QList<int>{2});
    EXPECT_EQ(caption, QStringLiteral("カメラ撮影情報一覧(選択画像のみ)"));
    EXPECT_FALSE(control().Selected(2));
    EXPECT_FALSE(w.window->openAlbum().AlbEdited);

    // Once pictures are selected, they are what the table lists, and the focus picture is left
    // out.
    control().setSelected(0, true);
    control().setSelected(1, true);
    whenShown<frmCameraConditionTable>([&](frmCameraConditionTable& table) { rows = table.CameraRowPicNos(); });
    item("mnuEditCameraConditionSel")->trigger();
    EXPECT_EQ(rows, (QList<int>{0, 1}));
}

TEST_F(CameraCommands, ApplyTableSelectionCountsOnlyRealChanges)
{
    // A value-initialised table: applying it changes nothing and returns false; selecting picture
    // 1 returns true once, then false.
    orvi::PictureTable pictures{};
    EXPECT_FALSE(CameraTableCommand::ApplyTableSelection(control(), pictures));
    pictures[1].Selected = true;
    EXPECT_TRUE(CameraTableCommand::ApplyTableSelection(control(), pictures));
    EXPECT_TRUE(control().Selected(1));
    EXPECT_FALSE(CameraTableCommand::ApplyTableSelection(control(), pictures));
}

TEST_F(CameraCommands, ThePictureInformationButtonOpensTheCameraWindow)
{
    w.window->openAlbum().FocusPicNo = 0;
    QString caption;
    int rows = 0;
    whenShown<frmPicInfomation>([&](frmPicInfomation& info) {
        auto* camera = info.findChild<QPushButton*>(QStringLiteral("Command1(2)"));
        QElapsedTimer clock;
        clock.start();
        // The camera button is shown later, so events are handled until it appears.
        while (!camera->isVisible() && clock.elapsed() < 60000) // a guard against a hang only
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_TRUE(camera->isVisible());
        // Registered before the click, because the click blocks in the camera window's own loop.
        zv::whenShown<frmCameraInfo>(&watches, [&](frmCameraInfo& window) {
            caption = window.windowTitle();
            rows = int(window.rows().size());
        });
        camera->click();
    });
    item("mnuEditPropaty")->trigger();
    EXPECT_EQ(caption, QStringLiteral("カメラ撮影情報 : exif.jpg"));
    // The row count for exif.jpg's camera data is pinned.
    EXPECT_EQ(rows, 22);
}

TEST_F(CameraCommands, CtrlClickOnADatedFileNameOpensTheCameraWindow)
{
    auto* thumbs = w.window->findChild<frmMainThumbnails*>();
    ASSERT_NE(thumbs, nullptr);
    const ThumbViewState& state = thumbs->state();
    ASSERT_TRUE(state.m_ThumbFileNameDisp);
    const auto geometry = ThumbGeometry::of(state.m_ThumbSizeInUse, state.m_ThumbFileNameDisp);
    ASSERT_TRUE(geometry);
    auto ctrlClick = [&](int picNo) {
        // The centre of the picture's caption box, moved up by the scroll offset.
        const QPointF at = geometry->cellOrigin(picNo, state.m_ThumbHN) + geometry->captionBox().center() -
                           QPoint(0, state.m_ThumbScrollY);
        QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
        thumbs->pane().mouseDown(press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, Qt::NoButton, Qt::ControlModifier);
        thumbs->pane().mouseUp(release);
    };
    QString caption;
    whenShown<frmCameraInfo>([&](frmCameraInfo& window) { caption = window.windowTitle(); });
    ctrlClick(0);
    EXPECT_EQ(caption, QStringLiteral("カメラ撮影情報 : exif.jpg"));
    // The Ctrl+click also records the picture in CurPicInfo.
    EXPECT_EQ(w.window->toolRecords().CurPicInfo.FileName, QStringLiteral("exif.jpg"));

    // A file without a shooting date opens the picture information instead.
    QString shown;
    // QDialog matches any modal window, and its object name tells which one opened.
    whenShown<QDialog>([&](QDialog& window) { shown = window.objectName(); });
    ctrlClick(1);
    EXPECT_EQ(shown, QStringLiteral("frmPicInfomation"));
}

TEST_F(CameraCommands, CtrlClickOnTheShownPictureOpensTheCameraWindowAndAPlainClickStillCloses)
{
    // Set before ShowFocusPicture, so the picture comes up in the full frame checked below.
    w.window->settings().DisplayType = 5;
    w.window->openAlbum().FocusPicNo = 0;
    w.window->ShowFocusPicture();
    auto* frame = w.window->findChild<QWidget*>(QStringLiteral("fraFullFrame"));
    auto* box = w.window->findChild<QWidget*>(QStringLiteral("picFullFrame"));
    ASSERT_TRUE(frame && box);
    ASSERT_FALSE(frame->isHidden());
    auto click = [&](Qt::KeyboardModifiers keys) {
        const QPointF at(box->width() / 2.0, box->height() / 2.0);
        QMouseEvent press(QEvent::MouseButtonPress, at, box->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, keys);
        QApplication::sendEvent(box, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, box->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, keys);
        QApplication::sendEvent(box, &release);
    };

    QString caption;
    int rows = 0;
    whenShown<frmCameraInfo>([&](frmCameraInfo& window) {
        caption = window.windowTitle();
        rows = int(window.rows().size());
    });
    click(Qt::ControlModifier);
    EXPECT_EQ(caption, QStringLiteral("カメラ撮影情報 : exif.jpg"));
    EXPECT_EQ(rows, 22);
    EXPECT_EQ(w.window->toolRecords().CurPicInfo.FileName, QStringLiteral("exif.jpg"));
    EXPECT_FALSE(frame->isHidden()); // the picture stays on view

    // A picture without a shooting date gets its picture information instead.
    item("mnuViewNext")->trigger();
    ASSERT_EQ(w.window->openAlbum().FocusPicNo, 1);
    QString shown;
    whenShown<QDialog>([&](QDialog& window) { shown = window.objectName(); });
    click(Qt::ControlModifier);
    EXPECT_EQ(shown, QStringLiteral("frmPicInfomation"));
    EXPECT_FALSE(frame->isHidden());

    // Without Ctrl a click closes the picture as before and opens nothing.
    bool opened = false;
    // opened becomes true if any dialog shows up.
    whenShown<QDialog>([](QDialog&) {}, &opened);
    click(Qt::NoModifier);
    EXPECT_TRUE(frame->isHidden());
    // A while in which no window opens.
    QElapsedTimer clock;
    // Events are handled for 100 ms, so a window that opens late would still be seen.
    clock.start();
    while (clock.elapsed() < 100)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(opened);
}

} // namespace
} // namespace zv
