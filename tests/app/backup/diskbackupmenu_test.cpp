// The disk backup as the user reaches it: the real main window with the program's tool
// windows registered, its menu item, the dialog, a table and the close.
#include "app/backup/frmDiskBackupMaker.h"
#include "app/mainwindow/shell/mainmenus.h"
#include "app/toolwindows.h"
#include "platform/grid/flexgrid.h"
#include "tests/app/backup/backupfixture.h"
#include "tests/app/mainwindow/mainwindowfixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace zv;

TEST(DiskBackupMenu, TheMenuItemOpensTheDialogWhichKeepsItsSettingsInTheMainStore)
{
    const QString source = test::tempDir() + "/albums";
    test::makeAlbumFolder(source + "/2004/Trip", {"a.jpg", "b.jpg"}, 3000);
    test::writePictures(source + "/loose", {"x.jpg"}, 1000);

    test::MainWindowUnderTest p;
    registerToolWindows(*p.window);
    ASSERT_TRUE(p.window->Form_Load());
    ASSERT_TRUE(p.window->toolWindows().has(ToolWindow::DiskBackupMaker));

    int opened = 0;
    QString firstDisk, albums;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* d = qobject_cast<frmDiskBackupMaker*>(w);
            if (!d || !d->isVisible() || d->busy())
                continue;
            ++opened;
            poll.stop();
            d->findChild<QLineEdit*>("Text1_0")->setText(source);
            d->findChild<QLineEdit*>("Text1_2")->setText("DISK");
            d->findChild<QPushButton*>("Command1_0")->click();
            const FlexGrid* grid = d->findChild<FlexGrid*>("MSFlexGrid1");
            firstDisk = grid->textMatrix(1, 1);
            albums = grid->textMatrix(3, 3);
            // No copy was made: the close asks, and OK closes.
            test::prompt().queueAnswer(MsgResult::OK);
            d->findChild<QPushButton*>("Command1_4")->click();
        }
    });
    poll.start(10);
    p.window->menus().item(QStringLiteral("mnuMakeDiskBackup"))->trigger();
    poll.stop();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(firstDisk, QStringLiteral("DISK001"));
    EXPECT_EQ(albums, QStringLiteral("2"));
    // The launcher's "not built" box never showed; the closing question did.
    const QStringList texts = test::prompt().shownTexts();
    for (const QString& t : texts)
        EXPECT_FALSE(t.contains(QStringLiteral("まだ組み込まれていません"))) << t.toStdString();
    EXPECT_TRUE(texts.last().startsWith(QStringLiteral("まだバックアップファイルが完成していませんが")));
    EXPECT_EQ(p.window->settingStore().GetSettingValue("m_SrcRootPath").toString(), source);
    EXPECT_EQ(p.window->settingStore().GetSettingValue("m_DiskFolderName").toString(), QStringLiteral("DISK"));
    p.window->close();
}
