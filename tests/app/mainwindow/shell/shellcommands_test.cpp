/*
 * Runs the main window's shell commands as a user does, by triggering their menu actions on a
 * loaded window, and checks the effects on settings, the printer control, tool windows and the
 * window itself. Program loads the window and closes it when it goes out of scope, and one test
 * reads settings saved by that close. Message and input boxes come from test::prompt(); print
 * dialogs and printed documents come from test::printer() or a backend set on the printer control;
 * tool windows come from openers registered with the window's factory. Modal dialogs the commands
 * open are answered by withDialog, which watches for them from a timer while the command waits.
 */
#include "app/mainwindow/shell/frmMainShellCommands.h"

#include "app/foundation/settingsstore.h"
#include "app/foundation/starttables.h"
#include "app/foundation/startupvalues.h"
#include "app/mainwindow/shell/frmMain.h"
#include "app/mainwindow/shell/mainmenus.h"
#include "control/IORVI.h"
#include "platform/printing/pagerenderer.h"
#include "platform/printing/printcontrol.h"
#include "platform/printing/recordingprintbackend.h"
#include "platform/printing/systemprintbackend.h"
#include "tests/app/mainwindow/mainwindowfixture.h"
#include "tests/support/pdftools.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

using namespace zv;

namespace {

struct Program : test::MainWindowUnderTest
{
    // Form_Load must succeed before any command is triggered; the close at destruction runs the
    // window's exit path.
    Program() { EXPECT_TRUE(window->Form_Load()); }
    ~Program() { window->close(); }
    frmMainShellCommands& commands() { return *window->findChild<frmMainShellCommands*>(); }
    // Triggers the menu's QAction found by object name, running the same slot a menu click would.
    void trigger(const char* item) { window->menus().item(QString::fromLatin1(item))->trigger(); }
};

QString makeAlbum(int pictures)
{
    // A fixed folder under the temp directory holding IMG_00, IMG_01 and so on, each an 8 by 6
    // JPEG whose colour is 0x102030 times its number plus one.
    const QString folder = test::tempDir() + QStringLiteral("/album");
    for (int i = 0; i < pictures; ++i)
        test::writeFile(folder + QStringLiteral("/IMG_%1.jpg").arg(i, 2, 10, QLatin1Char('0')),
                        test::tinyJpeg(8, 6, 0x102030u * unsigned(i + 1)));
    return folder;
}

// Runs action while a modal dialog of that name opens: then does what to it.
void withDialog(const QString& name, const std::function<void(QDialog&)>& what, const std::function<void()>& action)
{
    // The timer fires inside the event loop the modal dialog runs while action waits, so what runs
    // while the dialog is open. seen lets it run only once even if the dialog stays up for later
    // ticks, and the timer stops when it goes out of scope after action returns.
    bool seen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* d = qobject_cast<QDialog*>(w);
            // Only a visible dialog with the matching object name is handled; other top-level
            // widgets are skipped.
            if (d && d->objectName() == name && d->isVisible() && !seen) {
                seen = true;
                what(*d);
            }
        }
    });
    poll.start(10);
    action();
    EXPECT_TRUE(seen) << name.toStdString();
}

void pressButton(QDialog& d, const char* name)
{
    // The button is used without a null check, so the name must exist in the dialog.
    d.findChild<QAbstractButton*>(QString::fromLatin1(name))->click();
}

int darkness(const QImage& image, int x, int y)
{
    // Takes the darkest grey in the 3 by 3 block around the point, so a line one dot off the
    // computed spot still counts; the point must be at least one dot inside the image.
    int dark = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            dark = std::max(dark, 255 - qGray(image.pixel(x + dx, y + dy)));
    return dark;
}

} // namespace

TEST(ShellCommands, TheTestPrintPrintsTheScaleSheetOnA4WithNoMargins)
{
    Program p;
    // Values the test print must replace; both are checked after the print.
    p.window->settings().PrinterDevice = QStringLiteral("Old");
    p.window->shellState().NonEdgePrint = 1;
    PrintControl& printer = p.window->VSPrinter1();
    // The paper and orientation set here on the shared control are not what the sheet is printed
    // with.
    printer.setPaperSize(8);
    printer.setOrientation(1);
    // OK answers the explanation box; the print dialog then returns Test Printer.
    test::prompt().queueAnswer(MsgResult::OK);
    test::printer().queueDialog(true, PrintSetup{QStringLiteral("Test Printer"), 11, 1});
    p.trigger("mnuFileTestPrint");
    const ScriptedPrompt::Shown& box = test::prompt().shown().at(0);
    EXPECT_EQ(box.title, QStringLiteral("プリンターの印刷可能な範囲調査用 テスト印刷"));
    // The desktop's settings, not the program's own システム設定 dialog.
    EXPECT_TRUE(box.text.contains(
        QStringLiteral("\r\nデスクトップのシステム設定のプリンターの設定で変更する必要があります。\r\n")));
    // Each sentence whole on its lines: no word left alone on a line of its own.
    for (const QString& line : box.text.split(QStringLiteral("\r\n")))
        EXPECT_TRUE(line.isEmpty() || line.size() > 6) << line.toStdString();
    EXPECT_EQ(box.buttons, MsgButtons::OKCancel);
    EXPECT_EQ(box.defaultButton, 2);
    ASSERT_EQ(test::printer().documents().size(), 1);
    const RecordingPrintBackend::Document& doc = test::printer().documents()[0];
    // The document goes out with paper code 9 and orientation 0, whatever the control held and
    // whatever the dialog chose.
    EXPECT_EQ(doc.setup.paperCode, 9);
    EXPECT_EQ(doc.setup.orientation, 0);
    ASSERT_EQ(doc.pages.size(), 1u);
    // The chosen printer is kept in the settings, and NonEdgePrint is switched off.
    EXPECT_EQ(p.window->settings().PrinterDevice, QStringLiteral("Test Printer"));
    EXPECT_EQ(p.window->shellState().NonEdgePrint, 0);
    EXPECT_EQ(printer.marginLeft(), 0);
    EXPECT_EQ(printer.marginBottom(), 0);

    // The sheet as a PDF, and where its scales are on the page (72 dots per inch: 20 twips a dot).
    const QString pdf = test::tempDir() + QStringLiteral("/sheet.pdf");
    ASSERT_TRUE(writePrintPdf(doc.pages, pdf).ok());
    EXPECT_TRUE(test::readFile(pdf).startsWith("%PDF"));
    // At 72 dots per inch a dot is 20 twips, so the 11900 by 16830 twip page is 595 by 841.5 dots.
    const QImage page = renderPrintPage(doc.pages[0], 72);
    EXPECT_NEAR(page.width(), 595, 1);
    EXPECT_NEAR(page.height(), 842, 1);
    // Sample points come from the scale lines. 2833 twips is 141.65 dots, hence row and column
    // 142. The left diagonal's midpoint (283.5, 5100.5) twips falls at (14, 255) dots, and the
    // bottom one's (5949.5, 16263.5) at (297, 813).
    EXPECT_GT(darkness(page, 400, 142), 100); // the line across, 50 mm from the top
    EXPECT_GT(darkness(page, 142, 600), 100); // the line down, 50 mm from the left
    EXPECT_GT(darkness(page, 14, 255), 100);  // the left-edge diagonal, halfway
    EXPECT_GT(darkness(page, 580, 255), 100); // the right-edge diagonal
    EXPECT_GT(darkness(page, 255, 14), 100);  // the top-edge diagonal
    EXPECT_GT(darkness(page, 297, 813), 100); // the bottom-edge diagonal, halfway
    EXPECT_LT(darkness(page, 400, 600), 50);  // the middle of the page stays blank
}

TEST(ShellCommands, CancellingTheTestPrintChangesNothing)
{
    // cancelAt 0 refuses the explanation box, so no print dialog opens; 1 accepts it and then
    // cancels the print dialog. Either way nothing is printed or stored.
    for (int cancelAt : {0, 1}) {
        Program p;
        p.window->settings().PrinterDevice = QStringLiteral("Old");
        p.window->shellState().NonEdgePrint = 1;
        test::prompt().queueAnswer(cancelAt == 0 ? MsgResult::Cancel : MsgResult::OK);
        test::printer().queueDialog(false);
        p.trigger("mnuFileTestPrint");
        EXPECT_TRUE(test::printer().documents().isEmpty());
        EXPECT_EQ(p.window->settings().PrinterDevice, QStringLiteral("Old"));
        EXPECT_EQ(p.window->shellState().NonEdgePrint, 1);
        EXPECT_EQ(test::printer().dialogsShown(), cancelAt);
        // The fakes are shared across the loop, so they are emptied for the next pass.
        test::prompt().clear();
        test::printer().clear();
    }
}

// The dialog answers as scripted; the document goes where the system's printing sends it.
struct ScriptedDialogSystemPrint : RecordingPrintBackend
{
    // A real system backend: print is routed to it while queueDialog still scripts the dialog
    // through the recording base.
    SystemPrintBackend system;
    PrintOutcome print(const PrintSetup& setup, const std::vector<PrintPage>& pages, const QString& title) override
    {
        return system.print(setup, pages, title);
    }
};

TEST(ShellCommands, ATestPrintThatBecameAPdfSaysWhereAndOneThatFailedSaysWhy)
{
    // A PDF written by the system backend is expected in the user's documents folder.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    {
        Program p;
        ScriptedDialogSystemPrint backend;
        PrintControl& printer = p.window->VSPrinter1();
        // backend is declared after p, so it is destroyed first; the control is reset to nullptr
        // before the block ends so the window's close does not reach a destroyed backend.
        printer.setBackend(&backend);
        printer.setDocumentTitle(QStringLiteral("shared"));
        test::prompt().queueAnswer(MsgResult::OK);
        PrintSetup missing;
        // A device name no printer has, so the system printing yields a PDF file, the case whose
        // message is checked.
        missing.deviceName = QStringLiteral("ZV test: no such printer");
        backend.queueDialog(true, missing);
        p.trigger("mnuFileTestPrint");
        const QString pdf = printer.lastOutputFile();
        ASSERT_TRUE(pdf.startsWith(documents + QLatin1Char('/'))) << pdf.toStdString();
        ASSERT_EQ(test::prompt().shown().size(), 2);
        EXPECT_EQ(test::prompt().shown()[1].text,
                  QStringLiteral("印刷した用紙はPDFファイルとして次のフォルダに保存しました。\r\n\r\n  ") + documents +
                      QStringLiteral("\r\n\r\nファイル数 : 1"));
        // The PDF carries the test print's own title, while the control keeps the title set
        // before.
        EXPECT_EQ(test::pdfTitle(pdf), QStringLiteral("テスト印刷"));
        EXPECT_EQ(printer.documentTitle(), QStringLiteral("shared")) << "the shared control keeps its own name";
        printer.setBackend(nullptr);
        test::prompt().clear();
    }
    {
        // A printer that refuses the job: the reason is told, and no PDF is claimed.
        Program p;
        test::prompt().queueAnswer(MsgResult::OK);
        test::printer().queueDialog(true);
        // The recording backend's next print fails with this reason, which the message quotes
        // after its heading.
        test::printer().failNextPrint = QStringLiteral("プリンター「Test Printer」に印刷できません。");
        p.trigger("mnuFileTestPrint");
        ASSERT_EQ(test::prompt().shown().size(), 2);
        EXPECT_EQ(
            test::prompt().shown()[1].text,
            QStringLiteral("テスト印刷でエラーを起こしました。\r\n\r\nプリンター「Test Printer」に印刷できません。"));
        EXPECT_TRUE(p.window->VSPrinter1().lastOutputFile().isEmpty());
    }
}

TEST(ShellCommands, PrintMarginsAreStoredAndSavedAtExit)
{
    {
        Program p;
        // The proposed form with blanks is accepted as typed, and 14 becomes the bottom margin.
        test::prompt().queueInput(QStringLiteral("3 ,3 ,3 ,14"));
        p.trigger("mnuFilePrintArea");
        EXPECT_EQ(p.window->settings().PaperMarginBottom, 14);
        // While a slide show runs, neither command does anything.
        p.window->shellState().SlideState = 1;
        p.trigger("mnuFilePrintArea");
        p.trigger("mnuFileTestPrint");
        EXPECT_EQ(test::prompt().shown().size(), 1);
        p.window->shellState().SlideState = 0;
    }
    // Read after the Program scope closed the window, so these values were written at exit.
    SettingsStore store(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                        QStringLiteral("/VELMORAN/Zendravolist/SettingInfo.afi"));
    store.LoadSettingInfo();
    EXPECT_EQ(store.GetSettingValue(QStringLiteral("PaperMarginBottom")).toInt(), 14);
    EXPECT_EQ(store.GetSettingValue(QStringLiteral("PaperMarginLeft")).toInt(), 3);
}

TEST(ShellCommands, SystemSettingsAreRefusedWhileAnAlbumIsOpen)
{
    const QString album = makeAlbum(2);
    Program p;
    // Opened so the command finds an album open; it is closed at the end so the window does not
    // close with it.
    p.window->ORVI1().AlbumOpen(album, true);
    ASSERT_TRUE(p.window->ORVI1().AlbOpened());
    p.trigger("mnuFileSystem");
    ASSERT_EQ(test::prompt().shown().size(), 1);
    EXPECT_EQ(test::prompt().shown()[0].title, QStringLiteral("システム設定"));
    EXPECT_TRUE(
        test::prompt().shown()[0].text.startsWith(QStringLiteral("オープン中のアルバムを閉じてからシステム設定を")));
    EXPECT_TRUE(test::prompt().shown()[0].text.endsWith(QStringLiteral("ください。\r\n")));
    p.window->ORVI1().AlbumClose(QString(), QString(), true);
}

TEST(ShellCommands, SystemSettingsApplyTheDialogsValues)
{
    Program p;
    MainSettings& s = p.window->settings();
    s.StockSize = 500000000;
    withDialog(
        QStringLiteral("frmSystemSetting"),
        [](QDialog& d) {
            d.findChild<QAbstractButton*>(QStringLiteral("Check3"))->setChecked(false); // no tool bar
            d.findChild<QAbstractButton*>(QStringLiteral("Check9"))->setChecked(true);  // stock number panel
            d.findChild<QAbstractButton*>(QStringLiteral("Check8"))->setChecked(true);  // expert mode
            d.findChild<QAbstractButton*>(QStringLiteral("Check14"))->setChecked(true); // movies
            d.findChild<QComboBox*>(QStringLiteral("cmbTempOpen(1)"))->setCurrentText(QStringLiteral("400"));
            pressButton(d, "Command1(0)");
        },
        [&] { p.trigger("mnuFileSystem"); });
    EXPECT_FALSE(p.window->menus().item(QStringLiteral("mnuViewToolbar"))->isChecked());
    // isVisibleTo is used because the window is never shown here; it tells whether the bar would
    // be visible with its window.
    EXPECT_FALSE(p.window->tbToolBar()->isVisibleTo(p.window.get()));
    // One more than the four panels left once the stock number panel is switched off below.
    EXPECT_EQ(p.window->panelCount(), 5);
    EXPECT_EQ(s.ExpertMode, 1);
    EXPECT_EQ(p.window->windowTitle(), QStringLiteral("Zendravolist[ExpertMode] "));
    EXPECT_TRUE(p.window->menus().item(QStringLiteral("mnuEditMoveSetMove"))->isVisible());
    EXPECT_FALSE(p.window->menus().item(QStringLiteral("mnuEditMoveMove"))->isVisible());
    // Movies extend the picture file pattern with *.avi.
    EXPECT_TRUE(p.window->shellState().PicFilePattern.endsWith(QStringLiteral(";*.avi")));
    EXPECT_EQ(s.StockSize, 400000000.0);
    // A second OK with the panel still wanted adds no second panel; switching it off removes it.
    withDialog(
        QStringLiteral("frmSystemSetting"), [](QDialog& d) { pressButton(d, "Command1(0)"); },
        [&] { p.trigger("mnuFileSystem"); });
    EXPECT_EQ(p.window->panelCount(), 5);
    withDialog(
        QStringLiteral("frmSystemSetting"),
        [](QDialog& d) {
            d.findChild<QAbstractButton*>(QStringLiteral("Check9"))->setChecked(false);
            pressButton(d, "Command1(0)");
        },
        [&] { p.trigger("mnuFileSystem"); });
    EXPECT_EQ(p.window->panelCount(), 4);
}

TEST(ShellCommands, CancelLeavesTheSettingsButTakesTheControlsStockCapacity)
{
    Program p;
    MainSettings& s = p.window->settings();
    s.StockNMax = 100;
    // Both the settings and the control hold 100; the control's own value is read back as held.
    p.window->ORVI1().setStockNMax(100);
    const int held = p.window->ORVI1().StockNMax();
    const MainSettings before = s;
    withDialog(
        QStringLiteral("frmSystemSetting"), [](QDialog& d) { pressButton(d, "Command1(1)"); },
        [&] { p.trigger("mnuFileSystem"); });
    // Cancel takes the capacity from the control, compared here with what the control reports
    // rather than with 100; every other value equals the copy taken before.
    EXPECT_EQ(s.StockNMax, held);
    EXPECT_EQ(s.ExpertMode, before.ExpertMode);
    EXPECT_EQ(s.StockSize, before.StockSize);
    EXPECT_EQ(s.AlbumCopyDescription, before.AlbumCopyDescription);
    EXPECT_TRUE(p.window->menus().item(QStringLiteral("mnuViewToolbar"))->isChecked());
}

TEST(ShellCommands, TheViewSwitchesShowAndHideTheBars)
{
    Program p;
    // Shown so that isVisible reflects the bars; the event processing lets the layout settle
    // before the display area is measured again.
    p.window->show();
    const QRect before = p.window->displayArea()->geometry();
    p.trigger("mnuViewToolbar");
    EXPECT_FALSE(p.window->tbToolBar()->isVisible());
    p.trigger("mnuViewToolbar");
    EXPECT_TRUE(p.window->tbToolBar()->isVisible());
    QApplication::processEvents();
    // Hiding and showing the tool bar again leaves the display area where it was.
    EXPECT_EQ(p.window->displayArea()->geometry(), before);
    p.trigger("mnuViewStatusBar");
    EXPECT_FALSE(p.window->sbStatusBar()->isVisible());
    EXPECT_FALSE(p.window->menus().item(QStringLiteral("mnuViewStatusBar"))->isChecked());
}

TEST(ShellCommands, ToolLaunchersHandTheSelectionToTheRegisteredWindow)
{
    const QString album = makeAlbum(12);
    Program p;
    orvi::IORVI& control = p.window->ORVI1();
    control.AlbumOpen(album, true);
    ASSERT_TRUE(control.AlbOpened());
    // Pictures 3, 7 and 8 are selected; IMG_03.jpg is picture 3 because makeAlbum numbers from 0.
    for (int i : {3, 7, 8})
        control.setSelected(int16_t(i), true);
    QList<int> seen;
    int opened = 0;
    // Stands in for each tool window: it counts openings and copies the selected picture numbers
    // from the records it is handed.
    auto opener = [&](ToolRecords& r, ToolShared&, QWidget*) {
        ++opened;
        seen.clear();
        for (int i = 0; i < r.SelPicN; ++i)
            seen.append(r.SelPicNos[size_t(i)]);
        // Records of an earlier use stay beyond the count; only a selection rebuilds them.
        if (r.SelPicN > 0) {
            EXPECT_EQ(r.SelAlbum.PicN, r.SelPicN);
            EXPECT_EQ(r.SelPics[0].FileName, QStringLiteral("IMG_03.jpg"));
        }
    };
    ToolWindowFactory& f = p.window->toolWindows();
    f.registerWindow(ToolWindow::PrintMaker, opener);
    f.registerWindow(ToolWindow::HtmlPageMaker, opener);
    p.trigger("mnuFilePrintMaker");
    EXPECT_EQ(seen, (QList<int>{3, 7, 8}));
    // The continued HTML page asks first, counting the pictures; No opens nothing.
    test::prompt().queueAnswer(MsgResult::No);
    p.trigger("mnuToolsPhotopage");
    // No opened nothing, so the count is still the one from the print maker; the question names
    // the 3 selected pictures.
    EXPECT_EQ(opened, 1);
    ASSERT_EQ(test::prompt().shown().size(), 1);
    EXPECT_TRUE(
        test::prompt().shown()[0].text.startsWith(QStringLiteral("3 枚の画像を現在編集中のHTMLページに加えます。")));
    EXPECT_EQ(test::prompt().shown()[0].defaultButton, 2);
    // A new page asks no such question.
    test::prompt().clear();
    p.trigger("mnuToolsNewPhotopage");
    EXPECT_EQ(opened, 2);
    EXPECT_TRUE(test::prompt().shown().isEmpty());
    // The new-page command marks the shared state as a new page.
    EXPECT_TRUE(p.window->toolShared().HtmlPageNew);
    // The disk backup refuses while an album is open.
    p.trigger("mnuMakeDiskBackup");
    ASSERT_EQ(test::prompt().shown().size(), 1);
    EXPECT_EQ(test::prompt().shown()[0].title, QStringLiteral("バックアップ作成"));
    control.AlbumClose(QString(), QString(), true);
    // Without an album the makers open with no selection.
    p.trigger("mnuFilePrintMaker");
    // Third opening, after the print maker and the new HTML page; the refused HTML page and the
    // backup opened nothing.
    EXPECT_EQ(opened, 3);
    EXPECT_TRUE(seen.isEmpty());
}

TEST(ShellCommands, TheExhibitionMakerWritesItsEditsBack)
{
    const QString album = makeAlbum(3);
    Program p;
    orvi::IORVI& control = p.window->ORVI1();
    int runs = 0;
    // Registered before the album opens. The opener checks that it receives the album's three
    // pictures, edits the title and the second picture's comment, and marks the album edited; the
    // command is expected to write these back to the control.
    p.window->toolWindows().registerWindow(ToolWindow::VIZarado, [&](ToolRecords& r, ToolShared& shared, QWidget*) {
        ++runs;
        EXPECT_EQ(r.AlbumRecord.PicN, 3);
        r.AlbumRecord.AlbTitle = QStringLiteral("展示");
        r.AlbumPics[1].Comment = QStringLiteral("二枚目");
        shared.PdsAlbumEdited = true;
    });
    control.AlbumOpen(album, true);
    ASSERT_TRUE(control.AlbOpened());
    p.trigger("mnuVIZarado");
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(control.AlbTitle(), QStringLiteral("展示"));
    EXPECT_EQ(control.Comment(1), QStringLiteral("二枚目"));
    // The window title ends with the new album title.
    EXPECT_TRUE(p.window->windowTitle().endsWith(QStringLiteral("展示")));
    control.AlbumClose(QString(), QString(), true);
}
