// The exhibition site editor as a user reaches it: the menu item of the real main window
// on the open album; the album title typed into the editor reaches the album.
#include "app/mainwindow/navigation/StartupOpen.h"
#include "app/mainwindow/shell/frmMainNavigation.h"
#include "app/mainwindow/shell/mainmenus.h"
#include "app/toolwindows.h"
#include "app/web/exhibition/editor/frmVIZarado.h"
#include "control/IORVI.h"
#include "tests/app/mainwindow/mainwindowfixture.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTimer>

using namespace zv;

TEST(VIZaradoMenu, TheMenuItemOpensTheEditorOnTheOpenAlbum)
{
    const QString album = test::tempDir() + QStringLiteral("/Trip");
    for (int i = 1; i <= 10; ++i)
        test::writeFile(album + QStringLiteral("/p%1.jpg").arg(i, 2, 10, QLatin1Char('0')), test::tinyJpeg(32, 24));
    test::MainWindowUnderTest p;
    registerToolWindows(*p.window);
    ASSERT_TRUE(p.window->Form_Load());
    p.window->settings().NewAlbumMakeDescription = 0;
    auto* navigation = p.window->findChild<frmMainNavigation*>();
    ASSERT_NE(navigation, nullptr);
    navigation->startup().Timer4_Timer(album);
    ASSERT_EQ(p.window->openAlbum().OpenAlbFolder, album);

    QString count;
    QTimer::singleShot(0, [&] {
        if (auto* editor = qobject_cast<frmVIZarado*>(QApplication::activeModalWidget())) {
            count = editor->findChild<QComboBox*>(QStringLiteral("Combo1_0"))->currentText();
            editor->findChild<QPlainTextEdit*>(QStringLiteral("Text3"))->setPlainText(QStringLiteral("旅の絵"));
            editor->close();
        }
    });
    p.window->menus().item(QStringLiteral("mnuVIZarado"))->trigger();
    EXPECT_EQ(count, QStringLiteral("10"));
    EXPECT_TRUE(QFileInfo::exists(p.window->openAlbum().AlbSFolder + QStringLiteral("/pdsinfo.afi")));
    EXPECT_EQ(p.window->ORVI1().AlbTitle(), QStringLiteral("旅の絵"));
    EXPECT_FALSE(test::prompt().shownTexts().join(QString()).contains(QStringLiteral("組み込まれていません")));
}
