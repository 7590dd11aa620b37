// The page maker as a user reaches it: through the File menu of the real main window, on
// the pictures selected in the open album.
#include "app/mainwindow/shell/mainmenus.h"
#include "app/printing/pagemaker/frmPageMaker.h"
#include "app/toolwindows.h"
#include "control/IORVI.h"
#include "tests/app/mainwindow/endbysignal.h"
#include "tests/app/mainwindow/mainwindowfixture.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QTimer>

#include <memory>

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
    // Closed once its pictures are loaded, after the window was drawn.
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* maker = qobject_cast<frmPageMaker*>(QApplication::activeModalWidget()); maker && maker->loaded()) {
            watch.stop();
            caption = maker->windowTitle();
            maker->close();
        }
    });
    watch.start();
    p.window->menus().item(QStringLiteral("mnuFilePagemaker"))->trigger();
    EXPECT_EQ(caption, QStringLiteral("ページメーカー  写真数 : 2"));
    const QString work = p.window->folders().DataFolder + QStringLiteral("/PageMaker3/");
    EXPECT_TRUE(QFileInfo::exists(work + QStringLiteral("IMG_0001JPG.JPG")));
    EXPECT_EQ(QFileInfo(work + QStringLiteral("sFolder/PageCondition.afi")).size(), 129);
    EXPECT_TRUE(QFileInfo::exists(work + QStringLiteral("sFolder/PageInfo.afi")));
    EXPECT_EQ(p.window->shellState().NonEdgePrint, 0) << "the page maker turns borderless printing off";
    EXPECT_FALSE(test::prompt().shownTexts().join(QString()).contains(QStringLiteral("組み込まれていません")));
}

// SIGTERM while the pages print: the jobs are stopped and joined before the maker's window
// saves and closes, no page is told as failed, and the main window then ends the program;
// the maker's list reads back whole.
TEST(PageMakerMenu, ASignalWhilePagesPrintStopsTheJobsBeforeTheWindowsClose)
{
    const int n = 40;
    test::MainWindowUnderTest p;
    registerToolWindows(*p.window);
    ASSERT_TRUE(p.window->Form_Load());
    ASSERT_NO_FATAL_FAILURE(test::openPhotoAlbum(p, n));
    test::prompt().clear();
    const test::SignalEnd end = test::endBySignalDuringJobs(
        p, QStringLiteral("mnuFilePagemaker"),
        [](QWidget& w) {
            auto* maker = qobject_cast<frmPageMaker*>(&w);
            return maker && maker->loaded();
        },
        [](QWidget& w) {
            auto& maker = static_cast<frmPageMaker&>(w);
            maker.Command1_Click(3);
            test::prompt().queueAnswer(MsgResult::OK);
            if (maker.pageGeometry().SheetN > 1)
                test::prompt().queueAnswer(MsgResult::Yes);
            maker.Command1_Click(4);
        });
    EXPECT_TRUE(end.signalSent);
    EXPECT_TRUE(end.makerClosed);
    EXPECT_FALSE(end.jobsRanAtClose) << "the maker closed while its jobs ran";
    EXPECT_TRUE(end.mainClosed);
    // The questions before the run; no report after it.
    EXPECT_LE(test::prompt().shown().size(), 2) << test::prompt().shownTexts().join('|').toStdString();

    auto list = std::make_unique<PageList>();
    auto texts = std::make_unique<PageTexts>();
    ReadPageInfo(PageMakerPaths::forDataFolder(p.window->folders().DataFolder), *list, *texts);
    EXPECT_EQ(list->PageN, n);
}
