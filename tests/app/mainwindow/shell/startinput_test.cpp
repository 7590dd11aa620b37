// The user's input while the main window starts: the start-up open runs from the event loop
// after the load (it builds the folder tree and may reopen the last album), so a click given
// before it ran must not reach a command that the start would then undo.

#include "app/mainwindow/navigation/AlbumOpening.h"
#include "app/mainwindow/shell/frmMain.h"
#include "app/mainwindow/shell/frmMainNavigation.h"
#include "app/mainwindow/shell/mainmenus.h"
#include "control/IORVI.h"
#include "tests/app/mainwindow/mainwindowfixture.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

using namespace zv;

namespace {

QString album(const QString& name)
{
    const QString folder = test::tempDir() + QLatin1Char('/') + name;
    for (int i = 1; i <= 2; ++i)
        test::writeFile(folder + QStringLiteral("/P%1.jpg").arg(i), test::tinyJpeg(64, 48, 0x204060u * unsigned(i)));
    return folder;
}

// Clicks the File menu's title and then the item of the recent albums that names folder,
// as a user does with the mouse. False when the menu did not open.
bool clickRecentAlbum(frmMain& window, const QString& folder)
{
    QMenuBar* bar = window.menuBar();
    QMenu* file = window.menus().menu(QStringLiteral("mnuFile"));
    // The clicks are delivered at once; no other event runs between them (the start among them).
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file->menuAction()).center());
    if (!file->isVisible())
        return false;
    for (int i = 1; i <= 5; ++i) {
        QAction* item = window.menus().mru(i);
        if (item->isVisible() && item->text() == folder) {
            QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(item).center());
            return true;
        }
    }
    file->hide();
    return true;
}

} // namespace

// The previous run closed with album A open and asks the start to reopen it; B is among the
// recent albums. A click on B before the start ran is dropped (the start would open A over
// it); the same click after the start opens B, and B stays.
TEST(StartInput, AClickBeforeTheStartRanIsDroppedAndOneAfterItStays)
{
    const QString a = album(QStringLiteral("A")), b = album(QStringLiteral("B"));
    {
        test::MainWindowUnderTest first;
        ASSERT_TRUE(first.window->Form_Load());
        first.window->settings().ReOpenLastOpenAlbum = 1;
        first.window->settings().NewAlbumMakeDescription = 0;
        auto* nav = first.window->findChild<frmMainNavigation*>();
        ASSERT_EQ(nav->opening().OpenAlbum(b, false, false, false), 0);
        ASSERT_EQ(nav->opening().OpenAlbum(a, false, false, false), 0);
        first.window->close();
    }

    test::MainWindowUnderTest second;
    frmMain& w = *second.window;
    ASSERT_TRUE(w.frmMain::Form_Load()); // the load alone: the start-up open has not run
    w.show();
    ASSERT_FALSE(w.ORVI1().AlbOpened());
    EXPECT_FALSE(clickRecentAlbum(w, b)) << "the menu opened before the start ran";
    QTest::keyClick(&w, Qt::Key_F, Qt::AltModifier);
    EXPECT_FALSE(w.menus().menu(QStringLiteral("mnuFile"))->isVisible()) << "the menu's key opened it";
    EXPECT_FALSE(w.ORVI1().AlbOpened());

    ASSERT_TRUE(test::finishStart(w));
    EXPECT_EQ(w.openAlbum().OpenAlbFolder, a);
    EXPECT_TRUE(clickRecentAlbum(w, b));
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.openAlbum().OpenAlbFolder == b; }, 60000));
    EXPECT_EQ(w.openAlbum().OpenAlbFolder, b);
    EXPECT_TRUE(w.ORVI1().AlbOpened());
    w.ORVI1().AlbumClose(QString(), QString(), true);
}
