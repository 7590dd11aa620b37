// Picture viewing in the real main window: the display-type button, the picture pane shown
// through frmMain::ShowFocusPicture, the View menu's slide show on the window's timers, and
// the way back by key.

#include "app/foundation/starttables.h"
#include "app/foundation/startupvalues.h"
#include "app/mainwindow/shell/frmMain.h"
#include "app/mainwindow/shell/mainmenus.h"
#include "control/IORVI.h"
#include "tests/app/mainwindow/mainwindowfixture.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QSettings>
#include <QTimer>
#include <QToolBar>

namespace zv {
namespace {

// Looks up a toolbar button by its object name; gives null when no action of the toolbar has that
// name.
QAction* toolAction(frmMain& w, const QString& key)
{
    for (QAction* a : w.tbToolBar()->actions())
        if (a->objectName() == key)
            return a;
    return nullptr;
}

TEST(frmMainViewing, DisplayTypeButtonPaneSlideShowAndBack)
{
    const QString album = test::tempDir() + QStringLiteral("/album");
    // Three pictures, so every counter checked below reads out of 3.
    for (int i = 1; i <= 3; ++i)
        test::writeFile(album + QStringLiteral("/IMG_%1.jpg").arg(i), test::tinyJpeg(8, 6, 0x102030u * unsigned(i)));
    // The window is built from the stored settings and start tables, the way the program's start
    // builds it.
    std::unique_ptr<QSettings> registry = openRegistry();
    StartupValues startup;
    startup.readAtStart(*registry);
    StartTables tables;
    tables.InitTables();
    test::StartedMainWindow window(startup, tables, *registry);
    ASSERT_TRUE(window.Form_Load());
    orvi::IORVI& control = window.ORVI1();
    // The album is opened on the control directly, so the window's own record of it (folder, mode,
    // info folder, focus on the first picture) is filled in by hand below.
    control.AlbumOpen(album, true);
    ASSERT_TRUE(control.AlbOpened());
    OpenAlbumState& state = window.openAlbum();
    state.OpenAlbFolder = album;
    state.AlbumOpenMode = QStringLiteral("Writable");
    state.AlbumInfoFolder = album;
    state.AlbPFolder = album + QStringLiteral("/pFolder");
    state.FocusPicNo = 0;

    QAction* typeButton = toolAction(window, QStringLiteral("表示画面枚数"));
    ASSERT_NE(typeButton, nullptr);
    window.settings().DisplayType = 0;
    // Five presses from type 0 end at type 5, whose tooltip names the full-frame view.
    for (int i = 0; i < 5; ++i)
        typeButton->trigger();
    EXPECT_EQ(window.settings().DisplayType, 5);
    EXPECT_EQ(typeButton->toolTip(), QStringLiteral("ﾌﾙﾌﾚｰﾑ表示"));

    window.ShowFocusPicture();
    QWidget* frame = window.findChild<QWidget*>(QStringLiteral("fraFullFrame"));
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->isHidden());
    // While the pane is shown the first panel adds a suffix to the "1/3" counter; after the pane
    // closes it shows the plain counter.
    EXPECT_EQ(window.panelText(1), QStringLiteral("1/3(×3)"));
    typeButton->trigger(); // no change of type while a picture is on view
    EXPECT_EQ(window.settings().DisplayType, 5);

    // Next moves the focus from picture 0 to 1; Current then starts the slide show, which sets
    // state 1, runs Timer1 and disables Start.
    window.menus().item(QStringLiteral("mnuViewNext"))->trigger();
    EXPECT_EQ(state.FocusPicNo, 1);
    window.menus().item(QStringLiteral("mnuViewCurrent"))->trigger();
    EXPECT_EQ(window.shellState().SlideState, 1);
    EXPECT_TRUE(window.timer(QStringLiteral("Timer1"))->isActive());
    EXPECT_FALSE(window.menus().item(QStringLiteral("mnuViewStart"))->isEnabled());

    QWidget* box = window.findChild<QWidget*>(QStringLiteral("picFullFrame"));
    ASSERT_NE(box, nullptr);
    // Escape in the picture box closes the pane and stops the show, so the timer, the state and
    // the Start item return.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(box, &esc);
    EXPECT_TRUE(frame->isHidden());
    EXPECT_EQ(window.shellState().SlideState, 0);
    EXPECT_FALSE(window.timer(QStringLiteral("Timer1"))->isActive());
    EXPECT_TRUE(window.menus().item(QStringLiteral("mnuViewStart"))->isEnabled());
    EXPECT_EQ(window.panelText(1), QStringLiteral("2/3"));

    // Two more presses bring type 5 back to 0, so the button cycles through its types.
    typeButton->trigger();
    typeButton->trigger();
    EXPECT_EQ(window.settings().DisplayType, 0);
    control.AlbumClose(QString(), QString(), true);
}

} // namespace
} // namespace zv
