// The album commands inside the real main window: their menu items reach the commands,
// whose boxes and dialogs are the window's own.

#include "app/dialogs/frmDirSelectBox.h"
#include "app/dialogs/frmExpMsgBox.h"
#include "app/foundation/starttables.h"
#include "app/foundation/startupvalues.h"
#include "app/mainwindow/shell/frmMain.h"
#include "app/mainwindow/shell/frmMainAlbumCommands.h"
#include "app/mainwindow/shell/frmMainNavigation.h"
#include "app/mainwindow/shell/mainmenus.h"
#include "control/IORVI.h"
#include "tests/app/mainwindow/mainwindowfixture.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QPushButton>
#include <QSettings>
#include <QTimer>

using namespace zv;

TEST(frmMainAlbumCommands, MenuItemsRunTheCommandsWithTheWindowsBoxesAndDialogs)
{
    const QString trip = test::tempDir() + QStringLiteral("/Trip");
    for (int i = 1; i <= 2; ++i)
        test::writeFile(trip + QStringLiteral("/P%1.jpg").arg(i), test::tinyJpeg(32, 24, 0x102030u * unsigned(i)));
    StartupValues startup;
    const auto registry = openRegistry();
    startup.readAtStart(*registry);
    StartTables tables;
    tables.InitTables();
    test::StartedMainWindow window(startup, tables, *registry);
    ASSERT_TRUE(window.Form_Load());
    ASSERT_NE(window.findChild<frmMainAlbumCommands*>(), nullptr);
    window.settings().NewAlbumMakeDescription = 0;
    window.findChild<frmMainNavigation*>()->startup().Timer4_Timer(trip);
    ASSERT_TRUE(window.ORVI1().AlbOpened());

    for (const char* name : {"mnuChangeAlbTitle", "mnuPicSend", "mnuAlbumCopy"})
        ASSERT_NE(window.menus().item(QString::fromLatin1(name)), nullptr) << name;

    // Album menu: the new title reaches the control and the caption.
    test::prompt().queueInput(QStringLiteral("夏休み"));
    window.menus().item(QStringLiteral("mnuChangeAlbTitle"))->trigger();
    EXPECT_EQ(window.ORVI1().AlbTitle(), QStringLiteral("夏休み"));
    EXPECT_TRUE(window.windowTitle().contains(QStringLiteral("夏休み")));
    EXPECT_TRUE(window.openAlbum().AlbEdited);

    // File menu: the explanation has no Cancel; with nothing selected the command says so.
    bool cancelShown = true;
    QString caption;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<frmExpMsgBox*>(QApplication::activeModalWidget())) {
            caption = box->windowTitle();
            auto* cancel = box->findChild<QPushButton*>(QStringLiteral("CancelButton"));
            cancelShown = cancel && cancel->isVisible();
            box->accept();
        }
    });
    test::prompt().clear();
    window.menus().item(QStringLiteral("mnuPicSend"))->trigger();
    EXPECT_EQ(caption, QStringLiteral("選択写真をコピー"));
    EXPECT_FALSE(cancelShown);
    EXPECT_EQ(test::prompt().shownTexts(), QStringList{QStringLiteral("コピーするファイルを選択してください。")});

    // The album copy asks for the parent folder in the album's own folder first.
    window.settings().AlbumCopyDescription = 0;
    QString dialogCaption, dialogStart;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<frmDirSelectBox*>(QApplication::activeModalWidget())) {
            dialogCaption = box->windowTitle();
            dialogStart = box->InitDir();
            box->reject();
        }
    });
    window.menus().item(QStringLiteral("mnuAlbumCopy"))->trigger();
    EXPECT_EQ(dialogCaption, QStringLiteral("アルバム全体をコピーするフォルダを選択してください"));
    EXPECT_EQ(dialogStart, trip);
    EXPECT_TRUE(window.Form_Unload());
}

// A user's hidden folder that only begins like the program's temporaries (".zvtmp-2024") is
// the user's: opening the album keeps it with its pictures. A leftover of the exact shape the
// program draws goes: a file deleted, a folder (which may hold what a user put there) whole to
// the desktop trash.
TEST(frmMainAlbumCommands, OpeningAnAlbumKeepsAUsersFolderOfATemporarysPrefix)
{
    const QString trip = test::tempDir() + QStringLiteral("/Trip");
    for (int i = 1; i <= 2; ++i)
        test::writeFile(trip + QStringLiteral("/P%1.jpg").arg(i), test::tinyJpeg(32, 24, 0x102030u * unsigned(i)));
    const QStringList mine{trip + QStringLiteral("/.zvtmp-2024/beach.jpg"),
                           trip + QStringLiteral("/.zvtmp-2024/sea.jpg"), trip + QStringLiteral("/.zvtmp-cafe")};
    for (const QString& file : mine)
        ASSERT_TRUE(test::writeFile(file, "the user's"));
    ASSERT_TRUE(test::writeFile(trip + QStringLiteral("/.zvtmp-0123456789ab/left.jpg"), "a folder left"));
    ASSERT_TRUE(test::writeFile(trip + QStringLiteral("/.zvtmp-0123456789ac"), "half a file"));
    test::MainWindowUnderTest p;
    ASSERT_TRUE(p.window->Form_Load());
    p.window->settings().NewAlbumMakeDescription = 0;
    p.openAtStart(trip);
    ASSERT_EQ(p.window->openAlbum().OpenAlbFolder, trip);
    for (const QString& file : mine)
        EXPECT_EQ(test::readFile(file), QByteArray("the user's")) << file.toStdString();
    EXPECT_FALSE(QFileInfo::exists(trip + QStringLiteral("/.zvtmp-0123456789ac")));
    EXPECT_FALSE(QFileInfo::exists(trip + QStringLiteral("/.zvtmp-0123456789ab")));
    EXPECT_EQ(test::readFile(qEnvironmentVariable("XDG_DATA_HOME") +
                             QStringLiteral("/Trash/files/.zvtmp-0123456789ab/left.jpg")),
              QByteArray("a folder left"));
    p.window->close();
}
