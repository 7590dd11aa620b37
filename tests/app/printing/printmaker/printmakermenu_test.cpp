// The print maker as a user reaches it: through the File and Tools menus of the real main
// window, on the pictures selected in the open album.
#include "app/mainwindow/shell/mainmenus.h"
#include "app/printing/printmaker/frmPrintMaker.h"
#include "app/toolwindows.h"
#include "control/IORVI.h"
#include "tests/app/mainwindow/endbysignal.h"
#include "tests/app/mainwindow/mainwindowfixture.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTimer>

using namespace zv;

namespace {

QString makeAlbum(const QString& name, const QStringList& files)
{
    const QString folder = test::tempDir() + QLatin1Char('/') + name;
    for (const QString& f : files)
        test::writeFile(folder + QLatin1Char('/') + f, test::tinyJpeg(32, 24));
    return folder;
}

// Opens the print maker through a menu item and closes it once it shows; its caption.
QString openAndClose(test::MainWindowUnderTest& p, const char* item)
{
    QString caption;
    // Closed once its pictures are loaded, after the window was drawn.
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* maker = qobject_cast<frmPrintMaker*>(QApplication::activeModalWidget()); maker && maker->loaded()) {
            watch.stop();
            caption = maker->windowTitle();
            maker->close();
        }
    });
    watch.start();
    p.window->menus().item(QString::fromLatin1(item))->trigger();
    return caption;
}

} // namespace

TEST(PrintMakerMenu, FileAndToolsMenusOpenTheMakerOnTheSelectedPictures)
{
    const QString albumA =
        makeAlbum(QStringLiteral("A"), {QStringLiteral("IMG_0001.JPG"), QStringLiteral("IMG_0002.JPG")});
    const QString albumB = makeAlbum(QStringLiteral("B"), {QStringLiteral("IMG_0001.JPG")});
    test::MainWindowUnderTest p;
    registerToolWindows(*p.window);
    ASSERT_TRUE(p.window->Form_Load());
    p.window->settings().NewAlbumMakeDescription = 0;
    p.openAtStart(albumA);
    ASSERT_EQ(p.window->openAlbum().OpenAlbFolder, albumA);
    p.window->ORVI1().setSelected(0, true);
    EXPECT_EQ(openAndClose(p, "mnuFilePrintMaker"), QStringLiteral("プリントメーカー  写真数 : 1"));

    p.openAtStart(albumB);
    ASSERT_EQ(p.window->openAlbum().OpenAlbFolder, albumB);
    p.window->ORVI1().setSelected(0, true);
    EXPECT_EQ(openAndClose(p, "mnuToolPrintMaker"), QStringLiteral("プリントメーカー  写真数 : 2"));

    // A corrected picture joins as its corrected copy, under a name of its own.
    p.openAtStart(albumA);
    ASSERT_EQ(p.window->openAlbum().OpenAlbFolder, albumA);
    p.window->ORVI1().CompenSation(1, false, 9000, 0, 0, 0, 0, 0, 0, 0, false, 0);
    ASSERT_TRUE(p.window->ORVI1().PicModified(1));
    p.window->ORVI1().setSelected(1, true);
    EXPECT_EQ(openAndClose(p, "mnuFilePrintMaker"), QStringLiteral("プリントメーカー  写真数 : 3"));

    const QString work = p.window->folders().DataFolder + QStringLiteral("/PrintMaker3/");
    auto list = std::make_unique<PrintList>();
    ReadPrintInfo(PrintMakerPaths::forDataFolder(p.window->folders().DataFolder), *list);
    ASSERT_EQ(list->PrintN, 3);
    QStringList names;
    for (int i = 0; i < 3; ++i)
        names << list->PrintPics[size_t(i)].FileName;
    EXPECT_EQ(names, QStringList({QStringLiteral("IMG_0001JPG.JPG"), QStringLiteral("IMG_0001JPG[1].JPG"),
                                  QStringLiteral("IMG_0002JPG.jpg")}));
    EXPECT_EQ(list->PrintAlbFolders[1], albumB);
    EXPECT_EQ(QImage(work + QStringLiteral("IMG_0002JPG.jpg")).size(), QSize(24, 32)) << "the turned copy";
    EXPECT_EQ(QImage(work + QStringLiteral("IMG_0001JPG[1].JPG")).size(), QSize(32, 24));
    EXPECT_TRUE(QFileInfo::exists(work + QStringLiteral("sFolder/PrintInfo.afi")));
    EXPECT_FALSE(test::prompt().shownTexts().join(QString()).contains(QStringLiteral("組み込まれていません")));
}

// SIGTERM while the sheets print: the jobs are stopped and joined before the maker's window
// saves and closes, no sheet is told as failed and none counts as printed, and the main window
// then ends the program; the maker's list reads back whole.
TEST(PrintMakerMenu, ASignalWhileSheetsPrintStopsTheJobsBeforeTheWindowsClose)
{
    const int n = 40;
    test::MainWindowUnderTest p;
    registerToolWindows(*p.window);
    ASSERT_TRUE(p.window->Form_Load());
    ASSERT_NO_FATAL_FAILURE(test::openPhotoAlbum(p, n));
    test::prompt().clear();
    const test::SignalEnd end = test::endBySignalDuringJobs(
        p, QStringLiteral("mnuFilePrintMaker"),
        [](QWidget& w) {
            auto* maker = qobject_cast<frmPrintMaker*>(&w);
            return maker && maker->loaded();
        },
        [](QWidget& w) {
            auto& maker = static_cast<frmPrintMaker&>(w);
            maker.Command1_Click(2);
            const int sheets = maker.layout().SheetN;
            test::prompt().queueAnswer(MsgResult::OK);
            test::prompt().queueInput(QStringLiteral("1-%1").arg(sheets));
            test::prompt().queueAnswer(MsgResult::Yes);
            maker.Command1_Click(3);
        });
    EXPECT_TRUE(end.signalSent);
    EXPECT_TRUE(end.makerClosed);
    EXPECT_FALSE(end.jobsRanAtClose) << "the maker closed while its jobs ran";
    EXPECT_TRUE(end.mainClosed);
    // The confirmation, the sheets asked for and their confirmation; no report after them.
    EXPECT_EQ(test::prompt().shown().size(), 3) << test::prompt().shownTexts().join('|').toStdString();

    auto list = std::make_unique<PrintList>();
    ReadPrintInfo(PrintMakerPaths::forDataFolder(p.window->folders().DataFolder), *list);
    ASSERT_EQ(list->PrintN, n);
    int printed = 0;
    for (int i = 0; i < n; ++i)
        printed += list->PrintedCopies[size_t(i)];
    EXPECT_LT(printed, n) << "sheets the stopped run never wrote count as printed";
}

// SIGTERM while the maker copies the 60 pictures chosen as it opens: the copies are stopped,
// no failure is told for them, and the list keeps all of the chosen pictures or none, never
// a part, with no copy left in its work folder without its entry.
TEST(PrintMakerMenu, ASignalWhileThePicturesAreAddedTakesAllOrNoneAndTellsNothing)
{
    const int n = 60;
    test::MainWindowUnderTest p;
    registerToolWindows(*p.window);
    ASSERT_TRUE(p.window->Form_Load());
    ASSERT_NO_FATAL_FAILURE(test::openPhotoAlbum(p, n));
    test::prompt().clear();
    const test::SignalEnd end = test::endBySignalDuringJobs(
        p, QStringLiteral("mnuFilePrintMaker"), [](QWidget& w) { return qobject_cast<frmPrintMaker*>(&w) != nullptr; },
        [](QWidget&) {});
    EXPECT_TRUE(end.signalSent);
    EXPECT_TRUE(end.makerClosed);
    EXPECT_FALSE(end.jobsRanAtClose) << "the maker closed while its jobs ran";
    EXPECT_TRUE(end.mainClosed);
    const QString shown = test::prompt().shownTexts().join(QStringLiteral("|"));
    EXPECT_FALSE(shown.contains(QStringLiteral("コピーできません"))) << shown.toStdString();

    const PrintMakerPaths paths = PrintMakerPaths::forDataFolder(p.window->folders().DataFolder);
    auto list = std::make_unique<PrintList>();
    ReadPrintInfo(paths, *list);
    EXPECT_TRUE(list->PrintN == 0 || list->PrintN == n) << list->PrintN << " of " << n << " pictures kept";
    EXPECT_EQ(int(QDir(paths.PrintFolder).entryList(QDir::Files).size()), list->PrintN)
        << "copies left without their entries";
}
