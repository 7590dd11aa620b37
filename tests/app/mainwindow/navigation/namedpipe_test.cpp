// A named pipe in an album folder, as a user's folder may hold one: opening the album,
// opening it again, adding pictures and closing it all go on, the pipe left alone.

#include "app/foundation/starttables.h"
#include "app/foundation/startupvalues.h"
#include "app/mainwindow/navigation/ProtectedFolders.h"
#include "app/mainwindow/shell/frmMain.h"
#include "app/mainwindow/shell/frmMainNavigation.h"
#include "app/mainwindow/shell/mainmenus.h"
#include "control/IORVI.h"
#include "tests/app/mainwindow/mainwindowfixture.h"
#include "tests/support/fifoguard.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFileInfo>
#include <QSettings>

using namespace zv;

TEST(NamedPipeInAlbum, TheAlbumOpensRefreshesTakesPicturesAndClosesWithoutWaitingOnThePipe)
{
    const QString album = test::tempDir() + QStringLiteral("/Pipes");
    for (int i = 1; i <= 2; ++i)
        test::writeFile(album + QStringLiteral("/P%1.jpg").arg(i), test::tinyJpeg(16, 12, 0x203040u * unsigned(i)));
    // A picture's name, a bare name (looked at as a possible movie) and an added name.
    const QString asPicture = album + QStringLiteral("/pipe.jpg");
    const QString bare = album + QStringLiteral("/movie");
    ASSERT_TRUE(test::makeFifo(asPicture));
    ASSERT_TRUE(test::makeFifo(bare));
    test::FifoGuard guardPicture(asPicture);
    test::FifoGuard guardBare(bare);

    EXPECT_FALSE(ProtectedFolders::IsAviFile(bare));

    StartupValues startup;
    const auto registry = openRegistry();
    startup.readAtStart(*registry);
    StartTables tables;
    tables.InitTables();
    test::StartedMainWindow window(startup, tables, *registry);
    ASSERT_TRUE(window.Form_Load());
    auto* navigation = window.findChild<frmMainNavigation*>();
    ASSERT_NE(navigation, nullptr);
    window.settings().NewAlbumMakeDescription = 0;

    navigation->startup().Timer4_Timer(album);
    ASSERT_TRUE(window.ORVI1().AlbOpened());
    EXPECT_EQ(window.openAlbum().OpenAlbFolder, album);
    EXPECT_EQ(window.ORVI1().PicN(), 2);

    window.menus().item(QStringLiteral("mnuFileReOpen"))->trigger();
    ASSERT_TRUE(window.ORVI1().AlbOpened());
    EXPECT_EQ(window.ORVI1().PicN(), 2);

    const QString added = album + QStringLiteral("/added.jpg");
    ASSERT_TRUE(test::makeFifo(added));
    test::FifoGuard guardAdded(added);
    window.ORVI1().AddNewPicFile(1, {QStringLiteral("added.jpg")});
    EXPECT_EQ(window.ORVI1().PicN(), 2);

    window.menus().item(QStringLiteral("mnuFileClose"))->trigger();
    EXPECT_FALSE(window.ORVI1().AlbOpened());
    EXPECT_FALSE(guardPicture.finish());
    EXPECT_FALSE(guardBare.finish());
    EXPECT_FALSE(guardAdded.finish());
    // Nothing renamed or replaced the pipes.
    for (const QString& pipe : {asPicture, bare, added})
        EXPECT_FALSE(QFileInfo(pipe).isFile()) << pipe.toStdString();
    EXPECT_FALSE(QFileInfo::exists(bare + QStringLiteral(".avi")));
    window.close();
}
