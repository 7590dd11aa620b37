// The batch creation of albums inside the real main window: its folder dialog starts at the
// album opened last, falls back to the dialog's own start folder when there is none or its
// folder is gone, and a root accepted there is made into albums with the notice drawn.

#include "app/dialogs/folderlistbox.h"
#include "app/dialogs/frmDirSelectBox.h"
#include "app/mainwindow/navigation/clsListView.h"
#include "app/mainwindow/shell/frmMain.h"
#include "app/mainwindow/shell/frmMainBatchAlbums.h"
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
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace zv {
namespace {

class MainWindowBatchAlbums : public ::testing::Test
{
protected:
    void SetUp() override
    {
        main = std::make_unique<test::MainWindowUnderTest>();
        ASSERT_TRUE(window().Form_Load());
        window().settings().NewAlbumMakeDescription = 0;
    }
    void TearDown() override
    {
        if (main)
            window().Form_Unload();
    }
    frmMain& window() { return *main->window; }

    // Starts the batch; the folder dialog records where it starts and which folder it
    // shows, then is accepted at that folder or cancelled.
    void startBatch(bool accept)
    {
        initDir.clear();
        shown.clear();
        QTimer::singleShot(0, [this, accept] {
            auto* box = qobject_cast<frmDirSelectBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            initDir = box->InitDir();
            if (auto* folders = box->findChild<FolderListBox*>(QStringLiteral("Dir1")))
                shown = folders->path();
            if (auto* open = box->findChild<QPushButton*>(QStringLiteral("Command1(0)")); accept && open)
                open->click();
            else
                box->reject();
        });
        window().menus().item(QStringLiteral("mnuAlbumAllThumb"))->trigger();
    }

    std::unique_ptr<test::MainWindowUnderTest> main;
    QString initDir, shown;
};

TEST_F(MainWindowBatchAlbums, TheDialogStartsAtTheAlbumOpenedLast)
{
    // The root is an album itself, holds a folder of pictures and an empty folder.
    const QString root = test::tempDir() + QStringLiteral("/Photos");
    ASSERT_TRUE(test::writeFile(root + QStringLiteral("/a.jpg"), test::tinyJpeg(16, 12)));
    ASSERT_TRUE(test::writeFile(root + QStringLiteral("/pictures/b.jpg"), test::tinyJpeg(16, 12, 0x405060u)));
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/empty")));
    window().findChild<frmMainNavigation*>()->startup().Timer4_Timer(root);
    ASSERT_TRUE(window().ORVI1().AlbOpened());
    window().menus().item(QStringLiteral("mnuFileClose"))->trigger();
    ASSERT_FALSE(window().ORVI1().AlbOpened());
    ASSERT_EQ(window().ListObj()->AlbFolder(1, 0), root);

    // Accepted where it starts, the batch runs over the recent album's folder.
    startBatch(true);
    EXPECT_EQ(initDir, root);
    EXPECT_EQ(shown, root);
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/pictures/sFolder")));
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/empty/sFolder")));
    const QLabel* notice = window().findChild<frmMainBatchAlbums*>()->notice();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->text().endsWith(QStringLiteral("　フォルダ数 : 1/1 フォルダのサムネールを作成しました。")))
        << notice->text().toStdString();

    // The recent album's folder is gone: the dialog is asked for it and shows its own start.
    ASSERT_TRUE(QDir(root).removeRecursively());
    startBatch(false);
    EXPECT_EQ(initDir, root);
    EXPECT_EQ(shown, QDir::homePath());

    // No recent album: the dialog is given nothing and shows its own start.
    window().ListObj()->DeleteAllList(1);
    startBatch(false);
    EXPECT_EQ(initDir, QString());
    EXPECT_EQ(shown, QDir::homePath());
}

} // namespace
} // namespace zv
