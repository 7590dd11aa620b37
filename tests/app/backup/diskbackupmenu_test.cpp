// The disk backup as the user reaches it: the real main window with the program's tool
// windows registered, its menu item "ディスクバックアップ作成", the dialog, a table, the
// copy and the close; and the same item refused while an album is open.
#include "app/backup/frmDiskBackupMaker.h"
#include "app/foundation/madefiles/maderecord.h"
#include "app/mainwindow/shell/mainmenus.h"
#include "app/toolwindows.h"
#include "control/IORVI.h"
#include "platform/grid/flexgrid.h"
#include "tests/app/backup/backupfixture.h"
#include "tests/app/mainwindow/endbysignal.h"
#include "tests/app/mainwindow/mainwindowfixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <thread>

using namespace zv;

namespace {

// The main window's menu item of that caption, found as the user finds it: in the menu bar.
QAction* menuItem(frmMain& window, const QString& caption)
{
    std::function<QAction*(const QList<QAction*>&)> search = [&](const QList<QAction*>& actions) -> QAction* {
        for (QAction* a : actions) {
            if (a->text() == caption)
                return a;
            if (a->menu()) {
                if (QAction* found = search(a->menu()->actions()))
                    return found;
            }
        }
        return nullptr;
    };
    QMenuBar* bar = window.findChild<QMenuBar*>();
    return bar ? search(bar->actions()) : nullptr;
}

// Triggers the item and runs `work` on the backup dialog once it is shown; the count of
// dialogs seen.
int withBackupDialog(QAction* item, const std::function<void(frmDiskBackupMaker&)>& work)
{
    int opened = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* d = qobject_cast<frmDiskBackupMaker*>(w);
            if (!d || !d->isVisible() || d->busy())
                continue;
            ++opened;
            poll.stop();
            work(*d);
        }
    });
    poll.start(10);
    item->trigger();
    poll.stop();
    return opened;
}

QStringList column(const FlexGrid& grid, int c)
{
    QStringList out;
    for (int r = 1; r < grid.rows() - 2; ++r)
        out.append(grid.textMatrix(r, c));
    return out;
}

const QString kCaption = QStringLiteral("ディスクバックアップ作成(&B)");

} // namespace

TEST(DiskBackupMenu, TheMenuItemMakesTheTableCopiesItAndClosesStoringTheSevenSettings)
{
    const QString s = test::makeSixFolderSource(test::tempDir());
    const QString d = test::tempDir() + "/D";
    QDir().mkpath(d);
    const auto before = test::treeContents(s);

    test::MainWindowUnderTest p;
    registerToolWindows(*p.window);
    ASSERT_TRUE(p.window->Form_Load());
    ASSERT_FALSE(p.window->ORVI1().AlbOpened());
    QAction* item = menuItem(*p.window, kCaption);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());

    QStringList names, albums, sizes, ng, done, total;
    QString status;
    bool closed = false;
    const int opened = withBackupDialog(item, [&](frmDiskBackupMaker& dialog) {
        dialog.findChild<QLineEdit*>("Text1_0")->setText(s);
        dialog.findChild<QComboBox*>("Combo1")->setEditText("1");
        dialog.findChild<QLineEdit*>("Text1_2")->setText("BK");
        dialog.findChild<QLineEdit*>("Text1_3")->setText("998");
        auto* order = dialog.findChild<QComboBox*>("Combo2");
        order->setCurrentIndex(order->findText(QStringLiteral("サイズ順")));
        dialog.findChild<QPushButton*>("Command1_0")->click();
        const FlexGrid& grid = *dialog.findChild<FlexGrid*>("MSFlexGrid1");
        names = column(grid, 1);
        albums = column(grid, 4);
        sizes = column(grid, 5);
        ng = column(grid, 6);
        total = {grid.textMatrix(grid.rows() - 1, 3), grid.textMatrix(grid.rows() - 1, 5)};

        dialog.findChild<QLineEdit*>("Text1_1")->setText(d);
        dialog.findChild<QPushButton*>("Command1_1")->click();
        done = column(grid, 7);
        status = dialog.panelText(2);
        // Every disk is complete: "閉じる" closes without a question.
        dialog.findChild<QPushButton*>("Command1_4")->click();
        closed = !dialog.isVisible();
    });
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(names, (QStringList{"BK998", "BK999", "BK000"}));
    EXPECT_EQ(albums, (QStringList{"f", "a, b", "c, d, e"}));
    EXPECT_EQ(sizes, (QStringList{"0.9", "0.8", "0.5"}));
    EXPECT_EQ(ng, (QStringList{"×", "", ""}));
    EXPECT_EQ(total, (QStringList{"6", "2.2"}));
    // The disk folders, and the copy's record of what it wrote.
    EXPECT_EQ(test::treeContents(d).keys(), (QStringList{".zvmade", "BK000/c/p.jpg", "BK000/d/p.jpg", "BK000/e/p.jpg",
                                                         "BK998/f/p.jpg", "BK999/a/p.jpg", "BK999/b/p.jpg"}));
    EXPECT_EQ(done, (QStringList{"○", "○", "○"}));
    EXPECT_TRUE(status.startsWith(QStringLiteral("全てのコピーが完成しました(所要時間 : 00:00:")))
        << status.toStdString();
    EXPECT_TRUE(closed);
    EXPECT_EQ(test::treeContents(s), before);
    // No box at all: not even the closing question.
    EXPECT_TRUE(test::prompt().shown().isEmpty()) << test::prompt().shownTexts().join('|').toStdString();

    // The seven settings are in the main window's store, with their types.
    test::expectSevenSettings(p.window->settingStore(), s, d);
    p.window->close();
}

TEST(DiskBackupMenu, TheMenuItemIsRefusedWhileAnAlbumIsOpen)
{
    const QString album = test::makeAlbumFolder(test::tempDir() + "/album", {"a.jpg", "b.jpg"}, 3000);
    test::MainWindowUnderTest p;
    registerToolWindows(*p.window);
    ASSERT_TRUE(p.window->Form_Load());
    orvi::IORVI& control = p.window->ORVI1();
    control.AlbumOpen(album, true);
    ASSERT_TRUE(control.AlbOpened());
    QAction* item = menuItem(*p.window, kCaption);
    ASSERT_NE(item, nullptr);

    EXPECT_EQ(withBackupDialog(item, [](frmDiskBackupMaker& dialog) { dialog.done(0); }), 0);
    ASSERT_EQ(test::prompt().shown().size(), 1);
    EXPECT_EQ(test::prompt().shown()[0].title, QStringLiteral("バックアップ作成"));
    EXPECT_TRUE(
        test::prompt().shown()[0].text.startsWith(QStringLiteral("バックアップを作成する前に、開いているアルバムを")));
    EXPECT_TRUE(test::prompt().shown()[0].text.contains(QStringLiteral("閉じてください。")));

    // Closed, the same item opens the dialog.
    control.AlbumClose(QString(), QString(), true);
    test::prompt().clear();
    test::prompt().queueAnswer(MsgResult::OK);
    EXPECT_EQ(withBackupDialog(
                  item, [](frmDiskBackupMaker& dialog) { dialog.findChild<QPushButton*>("Command1_4")->click(); }),
              1);
    p.window->close();
}

// Reached from the main window, a destination holding the user's own folder named as a disk
// keeps every byte when the question that names it is cancelled.
TEST(DiskBackupMenu, AUsersFolderNamedAsADiskKeepsItsFilesWhenTheQuestionIsCancelled)
{
    const QString s = test::makeSixFolderSource(test::tempDir());
    const QString d = test::tempDir() + "/D";
    test::writeFile(d + "/BK001/Holiday/photo.jpg", test::jpegOfLength(3000, 0x445566));
    test::writeFile(d + "/BK001/Holiday/notes.txt", "my notes");
    const auto mine = test::treeContents(d);
    test::MainWindowUnderTest p;
    registerToolWindows(*p.window);
    ASSERT_TRUE(p.window->Form_Load());
    QAction* item = menuItem(*p.window, kCaption);
    ASSERT_NE(item, nullptr);
    QString status;
    withBackupDialog(item, [&](frmDiskBackupMaker& dialog) {
        dialog.findChild<QLineEdit*>("Text1_0")->setText(s);
        dialog.findChild<QLineEdit*>("Text1_2")->setText("BK");
        dialog.findChild<QLineEdit*>("Text1_3")->setText("1");
        dialog.findChild<QPushButton*>("Command1_0")->click();
        dialog.findChild<QLineEdit*>("Text1_1")->setText(d);
        test::prompt().clear();
        test::prompt().queueAnswer(MsgResult::Cancel);
        dialog.findChild<QPushButton*>("Command1_1")->click();
        status = test::prompt().shownTexts().join('|');
        test::prompt().queueAnswer(MsgResult::OK);
        dialog.findChild<QPushButton*>("Command1_4")->click();
    });
    EXPECT_TRUE(status.startsWith(d + QStringLiteral("\r\n\r\n"))) << status.toStdString();
    EXPECT_TRUE(status.contains(QStringLiteral("ファイル 2 個とフォルダ 2 個をごみ箱に移動"))) << status.toStdString();
    EXPECT_EQ(test::treeContents(d), mine);
    p.window->close();
}

// SIGTERM while the copy runs: the copy stops after the file it writes, writes its record of
// what it wrote, and the program ends; no question ("終了確認") holds its window open. What
// the stopped copy left is read back: whole copies of the source, proved the copy's own.
TEST(DiskBackupMenu, ASignalDuringTheCopyStopsItRecordsItAndEndsTheProgramWithoutAQuestion)
{
    const QString s = test::makeSixFolderSource(test::tempDir());
    QStringList names;
    for (int i = 0; i < 30; ++i)
        names << QStringLiteral("g%1.jpg").arg(i);
    test::makeAlbumFolder(s + "/g", names, 20000);
    const QString d = test::tempDir() + "/D";
    QDir().mkpath(d);
    test::MainWindowUnderTest p;
    registerToolWindows(*p.window);
    ASSERT_TRUE(p.window->Form_Load());
    test::prompt().clear();
    const test::SignalEnd end = test::endBySignalDuringJobs(
        p, QStringLiteral("mnuMakeDiskBackup"),
        [](QWidget& w) {
            auto* dialog = qobject_cast<frmDiskBackupMaker*>(&w);
            return dialog && !dialog->busy();
        },
        [&](QWidget& w) {
            auto& dialog = static_cast<frmDiskBackupMaker&>(w);
            dialog.findChild<QLineEdit*>("Text1_0")->setText(s);
            dialog.findChild<QLineEdit*>("Text1_2")->setText("BK");
            dialog.findChild<QLineEdit*>("Text1_3")->setText("1");
            dialog.findChild<QPushButton*>("Command1_0")->click();
            // Each step of the copy takes a while, so that the end comes in its middle.
            dialog.setStepHook([] { std::this_thread::sleep_for(std::chrono::milliseconds(10)); });
            dialog.findChild<QLineEdit*>("Text1_1")->setText(d);
            dialog.findChild<QPushButton*>("Command1_1")->click();
        },
        [&](QWidget&) { return test::treeContents(d).size() >= 3; });
    EXPECT_TRUE(end.signalSent);
    EXPECT_TRUE(end.makerClosed);
    EXPECT_TRUE(end.mainClosed) << "the program ended";
    for (const auto& shown : test::prompt().shown())
        EXPECT_NE(shown.title, QStringLiteral("終了確認")) << shown.text.toStdString();
    // Stopped part way, every copy whole, and all of it proved by the record it wrote.
    const auto copied = test::treeContents(d);
    int pictures = 0;
    for (const QString& path : copied.keys())
        pictures += path.count('/') == 2 && path.endsWith(".jpg") ? 1 : 0;
    EXPECT_GT(pictures, 0);
    EXPECT_LT(pictures, 36) << "the copy was stopped";
    for (auto it = copied.begin(); it != copied.end(); ++it) {
        if (it.key() != ".zvmade")
            EXPECT_EQ(it.value(), test::readFile(s + "/" + it.key().section('/', 1))) << it.key().toStdString();
    }
    const MadeScope scope{d, d + "/.zvmade", {}, true};
    const MadeCheck check = CheckMadeFiles(scope);
    EXPECT_EQ(check.state, MadeCheck::Made) << check.foreign.toStdString() << check.why.toStdString();
}
