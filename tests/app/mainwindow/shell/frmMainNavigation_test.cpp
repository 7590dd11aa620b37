// The album navigation inside the real main window: the start-up open of a command-line
// folder, what the window then shows, and the album lists written at exit.

#include "app/dialogs/frmDirSelectBox.h"
#include "app/foundation/starttables.h"
#include "app/foundation/startupvalues.h"
#include "app/mainwindow/navigation/listinfofile.h"
#include "app/mainwindow/shell/frmMain.h"
#include "app/mainwindow/shell/frmMainNavigation.h"
#include "app/mainwindow/shell/mainmenus.h"
#include "control/IORVI.h"
#include "tests/app/mainwindow/mainwindowfixture.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTimer>

using namespace zv;

// Builds the window the way start-up does: the startup values are read from the registry and the
// start tables are initialised before the window that takes both is made, then a folder of three
// pictures is opened, closed, reopened and finally saved into the album lists at unload.
TEST(frmMainNavigation, CommandLineAlbumIsOpenedShownListedAndSavedAtExit)
{
    const QString trip = test::tempDir() + QStringLiteral("/Trip");
    for (int i = 1; i <= 3; ++i)
        test::writeFile(trip + QStringLiteral("/P%1.jpg").arg(i), test::tinyJpeg(32, 24, 0x102030u * unsigned(i)));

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

    // The start-up timer is handed a picture's path, not a folder, and the album it opens is that
    // picture's folder, Trip.
    navigation->startup().Timer4_Timer(trip + QStringLiteral("/P2.jpg"));
    EXPECT_TRUE(window.ORVI1().AlbOpened());
    EXPECT_EQ(window.openAlbum().OpenAlbFolder, trip);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Zendravolist  アルバムフォルダ名:Trip  写真枚数:3  "));
    // The panel counts from the first picture of three, giving "1/3".
    EXPECT_EQ(window.panelText(1), QStringLiteral("1/3"));
    QAction* mru1 = window.menus().mru(1);
    ASSERT_NE(mru1, nullptr);
    EXPECT_EQ(mru1->text(), trip);
    EXPECT_TRUE(mru1->isVisible());
    // After one open only the first recent-album item is filled and visible.
    EXPECT_FALSE(window.menus().mru(2)->isVisible());
    EXPECT_TRUE(QFileInfo::exists(trip + QStringLiteral("/sFolder/PicInfo3.afi")));
    EXPECT_TRUE(QFileInfo::exists(trip + QStringLiteral("/TextPicInfo3.txt")));

    // The File menu's close empties the caption; the recent album opens again.
    window.menus().item(QStringLiteral("mnuFileClose"))->trigger();
    EXPECT_FALSE(window.ORVI1().AlbOpened());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Zendravolist "));
    mru1->trigger();
    EXPECT_EQ(window.openAlbum().OpenAlbFolder, trip);

    // File > Open shows the folder dialog in the latest album; cancelled, nothing changes.
    QString dialogCaption;
    QString dialogStart;
    // The File > Open trigger blocks in the dialog's own event loop, so this zero-delay timer runs
    // while the dialog is modal. It records the caption and start folder and rejects the dialog;
    // if no modal box is found, both strings stay empty and the checks below fail.
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<frmDirSelectBox*>(QApplication::activeModalWidget())) {
            dialogCaption = box->windowTitle();
            dialogStart = box->InitDir();
            box->reject();
        }
    });
    window.menus().item(QStringLiteral("mnuFileOpen"))->trigger();
    EXPECT_EQ(dialogCaption, QStringLiteral("アルバムを開く"));
    EXPECT_EQ(dialogStart, trip);
    EXPECT_EQ(window.openAlbum().OpenAlbFolder, trip);

    // The path is taken before Form_Unload, which is what writes the list file read below.
    const QString lists = window.folders().DataFolder + QStringLiteral("/ListFolder3");
    ASSERT_TRUE(window.Form_Unload());
    AlbumLists saved;
    ASSERT_EQ(ListInfoFile::load(lists + QStringLiteral("/ListInfo.afi"), saved), ListInfoFile::Status::Ok);
    // List 0 holds no album and lists 1 and 2 hold one each, so the loop checks entry 0 of lists 1
    // and 2 only.
    EXPECT_EQ(saved.count, (std::array<int, 3>{0, 1, 1}));
    for (int list : {1, 2}) {
        const ListEntry& e = saved.entries[size_t(list)][0];
        EXPECT_EQ(e.AlbFolder, trip);
        EXPECT_EQ(e.PicN, 3);
        EXPECT_EQ(e.ThumbnailFileName, trip + QStringLiteral("/sFolder/P1jpgs"));
        EXPECT_EQ(e.ThumbFileNo, 0);
        EXPECT_TRUE(QFileInfo::exists(lists + QStringLiteral("/ListThumbFolder-%1/Thumbnail-00.jpg").arg(list)));
    }
}

// Table-driven check of the caption's open-mode words.
TEST(frmMainNavigation, CaptionOpenModeWords)
{
    struct Case
    {
        const char* appMode;
        const char* controlMode;
        bool temp, nonStock;
        const char* words;
    };
    // The rows show the words naming the control's mode; in the Writable/READONLY row no /T
    // follows even with temp set. In the readonly/Temporary row temp gives "Temporary/T", and
    // nonStock appends "[NonStockOpen]" whether or not mode words precede it.
    const Case cases[] = {
        {"Writable", "Writable", false, false, ""},
        {"Temporary", "Temporary", false, false, ""}, // no words for a temporary album
        {"ReadOnly", "ReadOnly", false, false, "(OpenMode:ReadOnly)"},
        {"ReadOnly", "ReadOnly", true, false, "(OpenMode:ReadOnly/T)"},
        {"readonly", "Temporary", true, false, "(OpenMode:Temporary/T)"},
        {"Writable", "READONLY", true, false, "(OpenMode:READONLY)"},
        {"Temporary", "Temporary", false, true, "[NonStockOpen]"},
        {"ReadOnly", "ReadOnly", false, true, "(OpenMode:ReadOnly)[NonStockOpen]"},
    };
    // A failing row is identified by its two mode strings in the message.
    for (const Case& c : cases)
        EXPECT_EQ(frmMainNavigation::openModeWords(QString::fromLatin1(c.appMode), QString::fromLatin1(c.controlMode),
                                                   c.temp, c.nonStock),
                  QString::fromLatin1(c.words))
            << c.appMode << " " << c.controlMode;
}
