// The page maker as a user reaches it: through the File menu of the real main window, on
// the pictures selected in the open album.
#include "app/mainwindow/shell/mainmenus.h"
#include "app/printing/pagemaker/frmPageMaker.h"
#include "app/toolwindows.h"
#include "control/IORVI.h"
#include "tests/app/mainwindow/mainwindowfixture.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QTimer>

using namespace zv;

TEST(PageMakerMenu, FileMenuOpensTheMakerOnTheSelectedPictures)
{
    const QString album = test::tempDir() + QStringLiteral("/A");
    for (const char* f : {"IMG_0001.JPG", "IMG_0002.JPG"})
        test::writeFile(album + QLatin1Char('/') + QString::fromLatin1(f), test::tinyJpeg(32, 24));
    test::MainWindowUnderTest p;
    registerToolWindows(*p.window);
    ASSERT_TRUE(p.window->Form_Load());
    p.window->settings().NewAlbumMakeDescription = 0;
    p.openAtStart(album);
    ASSERT_EQ(p.window->openAlbum().OpenAlbFolder, album);
    p.window->ORVI1().setSelected(0, true);
    p.window->ORVI1().setSelected(1, true);
    p.window->shellState().NonEdgePrint = 1;

    QString caption;
    QTimer::singleShot(0, [&] {
        if (auto* maker = qobject_cast<frmPageMaker*>(QApplication::activeModalWidget())) {
            caption = maker->windowTitle();
            maker->close();
        }
    });
    p.window->menus().item(QStringLiteral("mnuFilePagemaker"))->trigger();
    EXPECT_EQ(caption, QStringLiteral("ページメーカー  写真数 : 2"));
    const QString work = p.window->folders().DataFolder + QStringLiteral("/PageMaker3/");
    EXPECT_TRUE(QFileInfo::exists(work + QStringLiteral("IMG_0001JPG.JPG")));
    EXPECT_EQ(QFileInfo(work + QStringLiteral("sFolder/PageCondition.afi")).size(), 129);
    EXPECT_TRUE(QFileInfo::exists(work + QStringLiteral("sFolder/PageInfo.afi")));
    EXPECT_EQ(p.window->shellState().NonEdgePrint, 0) << "the page maker turns borderless printing off";
    EXPECT_FALSE(test::prompt().shownTexts().join(QString()).contains(QStringLiteral("組み込まれていません")));
}
