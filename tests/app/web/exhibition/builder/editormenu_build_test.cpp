// The exhibition site built as a user builds it: the menu item of the real main window on
// the open album, then the editor's "HTMLページ作成" button.
#include "app/mainwindow/shell/mainmenus.h"
#include "app/toolwindows.h"
#include "app/web/exhibition/editor/frmVIZarado.h"
#include "tests/app/mainwindow/mainwindowfixture.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>

using namespace zv;

TEST(ExhibitionBuildFromTheMenu, TheBuildButtonWritesTheSite)
{
    const QString album = test::tempDir() + QStringLiteral("/Trip");
    for (int i = 1; i <= 3; ++i)
        test::writeFile(album + QStringLiteral("/p%1.jpg").arg(i), test::tinyJpeg(320, 240, 0x2050a0u * i));
    test::MainWindowUnderTest p;
    registerToolWindows(*p.window);
    ASSERT_TRUE(p.window->Form_Load());
    p.window->settings().NewAlbumMakeDescription = 0;
    p.openAtStart(album);
    ASSERT_EQ(p.window->openAlbum().OpenAlbFolder, album);

    QDir().mkpath(p.window->folders().PdsBaseFolder); // the documents folder a desktop has
    bool clicked = false;
    QString root;
    QTimer::singleShot(0, [&] {
        auto* editor = qobject_cast<frmVIZarado*>(QApplication::activeModalWidget());
        if (!editor)
            return;
        test::prompt().queueAnswer(MsgResult::OK);  // make the missing root folder
        test::prompt().queueAnswer(MsgResult::Yes); // go on without a top page
        root = editor->records().PdsInfo.RootFolder;
        if (auto* build = editor->findChild<QPushButton*>(QStringLiteral("Command1_1"))) {
            build->click();
            clicked = true;
        }
        editor->close();
    });
    p.window->menus().item(QStringLiteral("mnuVIZarado"))->trigger();
    ASSERT_TRUE(clicked);
    EXPECT_EQ(root, p.window->folders().PdsBaseFolder + QStringLiteral("/My HomePages"));
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/pic-th1.html")))
        << test::prompt().shownTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(QDir(root).entryList(QDir::Files).size(), 19);
    EXPECT_EQ(QDir(root + QStringLiteral("/imageTH")).entryList(QDir::Files).size(), 3);
}
