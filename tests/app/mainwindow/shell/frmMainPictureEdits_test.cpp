// The picture edit commands in the real main window: their menu items, the picture-delete
// timer, and the full-frame view left by the rename.

#include "app/foundation/starttables.h"
#include "app/foundation/startupvalues.h"
#include "app/mainwindow/shell/frmMain.h"
#include "app/mainwindow/shell/frmMainPictureEdits.h"
#include "app/mainwindow/shell/mainmenus.h"
#include "control/IORVI.h"
#include "tests/app/mainwindow/mainwindowfixture.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QSettings>
#include <QTimer>

namespace zv {
namespace {

// Each test gets an album of three pictures, IMG_1.jpg to IMG_3.jpg, open in a started window. The
// startup values are read and the tables set up before the window is made from them. Form_Load
// must succeed before the album is opened.
class MainWindowEdits : public ::testing::Test
{
protected:
    void SetUp() override
    {
        album = test::tempDir() + QStringLiteral("/album");
        for (int i = 1; i <= 3; ++i)
            test::writeFile(album + QStringLiteral("/IMG_%1.jpg").arg(i),
                            test::tinyJpeg(8, 6, 0x102030u * unsigned(i)));
        registry = openRegistry();
        startup.readAtStart(*registry);
        tables.InitTables();
        window = std::make_unique<test::StartedMainWindow>(startup, tables, *registry);
        // A failed assert here stops SetUp, and gtest then skips the test body.
        ASSERT_TRUE(window->Form_Load());
        ASSERT_NO_FATAL_FAILURE(test::openAlbumInWindow(*window, album));
    }
    void TearDown() override
    {
        // window is empty when SetUp failed before making it. The album is closed before
        // Form_Unload.
        if (window) {
            window->ORVI1().AlbumClose(QString(), QString(), true);
            window->Form_Unload();
        }
    }
    QAction* item(const char* name) { return window->menus().item(QString::fromLatin1(name)); }

    QString album;
    std::unique_ptr<QSettings> registry;
    StartupValues startup;
    StartTables tables;
    std::unique_ptr<test::StartedMainWindow> window;
};

TEST_F(MainWindowEdits, MenuItemsStandInTheirSubMenusAndRunTheCommands)
{
    ASSERT_NE(window->findChild<frmMainPictureEdits*>(), nullptr);
    // Each menu's actions must match these names in this order.
    const struct
    {
        const char* menu;
        QStringList items;
    } menus[] = {
        {"mnuEditDelete", {"mnuEditDeleteInAlb", "mnuEditDeleteSys"}},
        {"mnuEditOverScan", {"mnuDoOverScan", "mnuNonOverScan"}},
        {"mnuEditDispFileName", {"mnuDispFileName", "mnuNoDispFileName"}},
        {"mnuViewDate", {"mnuDispDate", "mnuNoDispDate"}},
        {"mnuEditAllName", {"mnuEditAllNameChange", "mnuEditDateFileName", "mnuEditAllNameBack"}},
    };
    for (const auto& m : menus) {
        QMenu* menu = window->menus().menu(QString::fromLatin1(m.menu));
        ASSERT_NE(menu, nullptr) << m.menu;
        QStringList names;
        for (QAction* a : menu->actions())
            names << a->objectName();
        EXPECT_EQ(names, m.items) << m.menu;
    }
    ASSERT_NE(item("mnuEditWall"), nullptr);

    orvi::IORVI& control = window->ORVI1();
    // The OK is taken by the prompt this item raises; afterwards the first picture's OpPicInfo0 is
    // 0.
    test::prompt().queueAnswer(MsgResult::OK);
    item("mnuNoDispFileName")->trigger();
    EXPECT_EQ(control.OpPicInfo0(0).toInt(), 0);

    // The typed name is the base only: the .jpg stays, and the file is renamed on disk.
    test::prompt().queueInput(QStringLiteral("浜辺"));
    item("mnuChangeFileName")->trigger();
    EXPECT_EQ(control.FileName(0), QStringLiteral("浜辺.jpg"));
    EXPECT_TRUE(QFile::exists(album + QStringLiteral("/浜辺.jpg")));
}

TEST_F(MainWindowEdits, PictureDeleteTimerMovesThePictureIntoTheTrash)
{
    // The explanation is off and one OK is queued for the confirmation. Focus 2 is IMG_3.jpg, the
    // third picture.
    window->settings().TrashMoveDescription = 0;
    window->openAlbum().FocusPicNo = 2;
    test::prompt().queueAnswer(MsgResult::OK);
    QTimer* t = window->timer(QStringLiteral("tmrPicDel"));
    ASSERT_NE(t, nullptr);
    // The timer is started by hand so that its timeout runs the delete. The loop pumps events
    // until the count drops.
    t->start();
    QElapsedTimer clock;
    clock.start();
    while (window->ORVI1().PicN() == 3 && clock.elapsed() < 60000) // a guard against a hang only
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(window->ORVI1().PicN(), 2);
    // The timer stops itself after one delete.
    EXPECT_FALSE(t->isActive());
    EXPECT_TRUE(QFile::exists(window->folders().DataFolder + QStringLiteral("/TrashPicFolder3/IMG_3{0000}.jpg")));
}

TEST_F(MainWindowEdits, RenameLeavesTheFittedView)
{
    // DisplayType 5 makes ShowFocusPicture open the full-frame view.
    window->settings().DisplayType = 5;
    window->ShowFocusPicture();
    QWidget* frame = window->findChild<QWidget*>(QStringLiteral("fraFullFrame"));
    ASSERT_NE(frame, nullptr);
    ASSERT_FALSE(frame->isHidden());
    // An empty answer leaves the name as it was, yet the full-frame view is still closed.
    test::prompt().queueInput(QString());
    item("mnuChangeFileName")->trigger();
    EXPECT_TRUE(frame->isHidden());
    EXPECT_EQ(window->ORVI1().FileName(0), QStringLiteral("IMG_1.jpg"));
}

} // namespace
} // namespace zv
