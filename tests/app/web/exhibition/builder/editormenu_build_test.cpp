// The exhibition site built as a user builds it: the menu item of the real main window on
// the open album, then the editor's "HTMLページ作成" button.
#include "app/mainwindow/shell/mainmenus.h"
#include "app/toolwindows.h"
#include "app/web/exhibition/editor/frmVIZarado.h"
#include "app/web/exhibition/records/pdsinfofile.h"
#include "tests/app/mainwindow/endbysignal.h"
#include "tests/app/mainwindow/mainwindowfixture.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProgressBar>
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

// SIGTERM while the site's images are made: the jobs are stopped and joined before the
// editor saves its settings and closes, no failure is told for the stopped build, and the
// main window then ends the program; the settings file reads back whole.
TEST(ExhibitionBuildFromTheMenu, ASignalDuringTheBuildStopsTheJobsBeforeTheWindowsClose)
{
    const int n = 40;
    test::MainWindowUnderTest p;
    registerToolWindows(*p.window);
    ASSERT_TRUE(p.window->Form_Load());
    ASSERT_NO_FATAL_FAILURE(test::openPhotoAlbum(p, n));
    const QString settings = PdsInfoPath(p.window->openAlbum().AlbSFolder);
    QDir().mkpath(p.window->folders().PdsBaseFolder);
    test::prompt().clear();
    const test::SignalEnd end = test::endBySignalDuringJobs(
        p, QStringLiteral("mnuVIZarado"), [](QWidget& w) { return qobject_cast<frmVIZarado*>(&w) != nullptr; },
        [](QWidget& w) {
            test::prompt().queueAnswer(MsgResult::OK);  // make the missing root folder
            test::prompt().queueAnswer(MsgResult::Yes); // go on without a top page
            w.findChild<QPushButton*>(QStringLiteral("Command1_1"))->click();
        });
    EXPECT_TRUE(end.signalSent);
    EXPECT_TRUE(end.makerClosed);
    EXPECT_FALSE(end.jobsRanAtClose) << "the editor closed while its jobs ran";
    EXPECT_TRUE(end.mainClosed);
    const QString shown = test::prompt().shownTexts().join(QLatin1Char('|'));
    EXPECT_FALSE(shown.contains(QStringLiteral("中止"))) << shown.toStdString();

    const auto records = DecodePdsInfo(test::readFile(settings));
    ASSERT_NE(records, nullptr) << settings.toStdString();
    EXPECT_EQ(records->PdsInfo.PicCount, n);
}

// SIGTERM while the pages' values are made one after another on the window thread: that
// step stops at its next pause as the jobs do, no page is written, nothing is told, and the
// editor then saves its settings and closes before the main window ends the program.
TEST(ExhibitionBuildFromTheMenu, ASignalWhileThePagesValuesAreMadeStopsTheBuildBeforeTheWindowsClose)
{
    const int n = orvi::kMaxPictures - 1; // the editor keeps a place for its logo
    test::MainWindowUnderTest p;
    registerToolWindows(*p.window);
    ASSERT_TRUE(p.window->Form_Load());
    ASSERT_NO_FATAL_FAILURE(test::openPhotoAlbum(p, n, QSize(160, 120)));
    const QString settings = PdsInfoPath(p.window->openAlbum().AlbSFolder);
    QDir().mkpath(p.window->folders().PdsBaseFolder);
    test::prompt().clear();
    QString root;
    int barAtSignal = -1;
    const test::SignalEnd end = test::endBySignalDuringJobs(
        p, QStringLiteral("mnuVIZarado"), [](QWidget& w) { return qobject_cast<frmVIZarado*>(&w) != nullptr; },
        [&](QWidget& w) {
            root = qobject_cast<frmVIZarado*>(&w)->records().PdsInfo.RootFolder;
            test::prompt().queueAnswer(MsgResult::OK);  // make the missing root folder
            test::prompt().queueAnswer(MsgResult::Yes); // go on without a top page
            w.findChild<QPushButton*>(QStringLiteral("Command1_1"))->click();
        },
        [&](QWidget& w) {
            // The bar stands between 94 and 98 % only while the pages' values are made.
            const int value = w.findChild<QProgressBar*>(QStringLiteral("ProgressBar1"))->value();
            barAtSignal = value;
            return value >= 94 && value < 98;
        });
    ASSERT_TRUE(end.signalSent);
    EXPECT_GE(barAtSignal, 94);
    EXPECT_LT(barAtSignal, 98);
    EXPECT_TRUE(end.makerClosed);
    EXPECT_FALSE(end.jobsRanAtClose) << "the editor closed while its build ran";
    EXPECT_TRUE(end.mainClosed);
    const QString shown = test::prompt().shownTexts().join(QLatin1Char('|'));
    EXPECT_FALSE(shown.contains(QStringLiteral("中止"))) << shown.toStdString();
    EXPECT_EQ(QDir(root + QStringLiteral("/imageTH")).entryList(QDir::Files).size(), n) << root.toStdString();
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/pic-th1.html")));

    const auto records = DecodePdsInfo(test::readFile(settings));
    ASSERT_NE(records, nullptr) << settings.toStdString();
    EXPECT_EQ(records->PdsInfo.PicCount, n);
}
