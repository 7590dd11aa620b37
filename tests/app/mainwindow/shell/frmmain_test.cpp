/*
 * The tests start the program the way its start-up does: they read the start values from the
 * registry, build the tables, then construct and load frmMain. They then check what the main
 * window leaves behind at load and at close, including the data folder tree, the settings file,
 * the registry values, clamped or damaged settings, album saving, refused and cancelled closes,
 * progress display, menus, shelves, recent albums and printer choice. Fake shelves, drives and a
 * recording print backend let a test script answers and record what the window asked for. Many
 * tests end a first Program in an inner scope, so that its close has written the settings before
 * the next start or check reads them.
 */
#include "app/mainwindow/shell/frmMain.h"

#include "app/mainwindow/navigation/clsListView.h"

#include "app/foundation/settingsstore.h"
#include "app/foundation/starttables.h"
#include "app/foundation/startupvalues.h"
#include "app/mainwindow/shell/mainmenus.h"
#include "control/IORVI.h"
#include "control/album/ORVI.h"
#include "platform/drives/fakedriveservice.h"
#include "platform/fs/attributes.h"
#include "platform/printing/printcontrol.h"
#include "platform/printing/recordingprintbackend.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QProgressBar>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

using namespace zv;

namespace {

// Builds the path of the program's data folder under the platform's writable generic data
// location. Every file and folder check below is made against it.
QString dataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/VELMORAN/Zendravolist");
}

// The program's start as Main does it, up to a loaded main window.
struct Program
{
    // Members are initialized in declaration order, so the registry is open before the constructor
    // body reads it. Because window is declared last, it is destroyed first, while the startup
    // values, tables and registry it was given still exist.
    std::unique_ptr<QSettings> registry = openRegistry();
    StartupValues startup;
    StartTables tables;
    std::unique_ptr<frmMain> window;

    // The factory is passed on unchanged. Tests that need to watch shelf opening supply one that
    // makes FakeShelf objects.
    explicit Program(BookShelfFactory shelves = {})
    {
        // The start values come from the registry before any window exists. This is why a second
        // Program already sees the version written by the first close before load is called.
        startup.readAtStart(*registry);
        tables.InitTables();
        window = std::make_unique<frmMain>(startup, tables, *registry, std::move(shelves));
    }
    // Returns Form_Load's result. A later test expects false from a second window object.
    bool load() { return window->Form_Load(); }
};

// Writes pictures tiny 8x6 JPEGs named IMG_1.jpg through IMG_n.jpg into the album folder under the
// test's temp directory, and returns that folder. The third tinyJpeg argument is scaled by i, so
// each picture's content differs.
QString makeAlbum(int pictures)
{
    const QString folder = test::tempDir() + QStringLiteral("/album");
    for (int i = 1; i <= pictures; ++i)
        test::writeFile(folder + QStringLiteral("/IMG_%1.jpg").arg(i), test::tinyJpeg(8, 6, 0x102030u * unsigned(i)));
    return folder;
}

} // namespace

// A fresh start is expected to create the listed folder tree, a 39-byte StartupNo.afi, default
// timers, a magnification box of 11 entries set to 100%, and default menu states. The close then
// writes 118 settings and two registry values.
TEST(frmMain, AFreshStartMakesTheDataTreeAndACloseWritesSettingsAndRegistry)
{
    {
        // The inner scope ends the Program before the store and registry are read back, so only
        // what the close wrote is checked.
        Program p;
        ASSERT_TRUE(p.load());
        const QString data = dataFolder();
        for (const char* sub :
             {"WorkFolder", "MoveWorkFolder", "TmpOpenStockFolder33", "BookShelf3/BookShelf-0",
              "BookShelf3/BookShelf-4", "ListFolder3/ListThumbFolder-0", "ListFolder3/ListThumbFolder-2"}) {
            EXPECT_TRUE(QFileInfo(data + QLatin1Char('/') + QLatin1String(sub)).isDir()) << sub;
        }
        EXPECT_EQ(test::readFile(data + QStringLiteral("/StartupNo.afi")).size(), 39);
        EXPECT_EQ(p.window->windowTitle(), QStringLiteral("Zendravolist "));
        EXPECT_EQ(p.window->folders().TrashInfoFile, data + QStringLiteral("/TrashPicFolder3/sFolder/TrashInfo.afi"));
        EXPECT_TRUE(p.window->timer(QStringLiteral("Timer4"))->isActive());
        EXPECT_TRUE(p.window->timer(QStringLiteral("Timer9"))->isActive()); // never checked before
        EXPECT_EQ(p.window->timer(QStringLiteral("Timer1"))->interval(), 3000);
        EXPECT_EQ(p.window->cmbRealSizeMag()->count(), 11);
        EXPECT_EQ(p.window->cmbRealSizeMag()->currentText(), QStringLiteral("100%"));
        EXPECT_FALSE(p.window->menus().item(QStringLiteral("mnuEditPaste"))->isEnabled());
        EXPECT_FALSE(p.window->menus().item(QStringLiteral("mnuFileBar8"))->isVisible());
        EXPECT_FALSE(p.window->menus().item(QStringLiteral("mnuEditMoveSetMove"))->isVisible());
        EXPECT_TRUE(p.window->menus().item(QStringLiteral("mnuEditMoveMove"))->isVisible());
        EXPECT_TRUE(p.window->close());
    }
    SettingsStore store(dataFolder() + QStringLiteral("/SettingInfo.afi"));
    store.LoadSettingInfo();
    ASSERT_TRUE(store.loadSucceeded());
    // A plain close writes exactly 118 entries, from LastOpenAlbum first to A4H last. The stock
    // clean-up test below relies on this count.
    EXPECT_EQ(store.SettingN(), 118);
    EXPECT_EQ(store.entries().first().Key, QStringLiteral("LastOpenAlbum"));
    EXPECT_EQ(store.entries().last().Key, QStringLiteral("A4H"));
    // No album was opened, so the last open album is stored as an empty string.
    EXPECT_EQ(store.GetSettingValue(QStringLiteral("LastOpenAlbum")), QVariant(QString()));
    EXPECT_TRUE(store.GetSettingValue(QStringLiteral("MainWidth")).toFloat() > 0);
    const auto registry = openRegistry();
    EXPECT_EQ(registry->value(QStringLiteral("Settings/BeforRunVersion")).toString(), QStringLiteral("5.2.9"));
    EXPECT_TRUE(registry->contains(QStringLiteral("Settings/NetVerifiedDate")));
}

// Settings changed on the first window must be written at its close and read back by the second
// start. A file left in WorkFolder between the runs is expected to be gone after the second load.
TEST(frmMain, ASecondStartKeepsShelvesAndReadsTheStoredSettings)
{
    {
        Program first;
        ASSERT_TRUE(first.load());
        first.window->settings().ExpertMode = 1;
        first.window->settings().StockNoDisp = 1;
        first.window->close();
    }
    // Written between the two runs, so only the second load can have removed it.
    test::writeFile(dataFolder() + QStringLiteral("/WorkFolder/left.jpg"), "x");
    Program second;
    // Checked before load: readAtStart alone must pick up the version written at the first close.
    EXPECT_EQ(second.startup.BeforRunVersion, QStringLiteral("5.2.9"));
    ASSERT_TRUE(second.load());
    // ExpertMode set to 1 on the first run adds the "[ExpertMode]" marker to the title and shows
    // the move-set menu item.
    EXPECT_EQ(second.window->windowTitle(), QStringLiteral("Zendravolist[ExpertMode] "));
    EXPECT_TRUE(second.window->menus().item(QStringLiteral("mnuEditMoveSetMove"))->isVisible());
    EXPECT_EQ(second.window->panelCount(), 5);
    EXPECT_FALSE(QFileInfo::exists(dataFolder() + QStringLiteral("/WorkFolder/left.jpg")));
    second.window->close();
}

TEST(frmMain, TheWindowComesBackWhereItWasClosed)
{
    {
        Program first;
        ASSERT_TRUE(first.load());
        first.window->move(210, 140);
        first.window->resize(900, 600);
        first.window->close();
    }
    Program second;
    ASSERT_TRUE(second.load());
    EXPECT_EQ(second.window->pos(), QPoint(210, 140));
    EXPECT_EQ(second.window->size(), QSize(900, 600));
    // The stored left edge is 15 times the pixel position: 210 * 15 = 3150.
    EXPECT_EQ(second.window->settings().MainLeft, 210 * 15.0f);
    second.window->close();
}

TEST(frmMain, APreSeededStoreIsClampedAtLoad)
{
    // The folder has to exist because the store is saved before any Program has made the data
    // tree.
    QDir().mkpath(dataFolder());
    SettingsStore seed(dataFolder() + QStringLiteral("/SettingInfo.afi"));
    // Each seeded value is out of range or of the wrong type. The expectations below show what
    // load makes of it, for example 5 becomes 0, 2 becomes 1, 100000000 becomes 300000000, a
    // negative top becomes non-negative and the string "yes" for ExpertMode becomes 0.
    seed.SetSettingValue(QStringLiteral("MultiTakeTimeDisplay"), QVariant::fromValue<short>(5));
    seed.SetSettingValue(QStringLiteral("MultiTitleDisplay"), QVariant::fromValue<short>(2));
    seed.SetSettingValue(QStringLiteral("StockSize"), 100000000.0);
    seed.SetSettingValue(QStringLiteral("MainTop"), -90000.0f);
    seed.SetSettingValue(QStringLiteral("MeWindowState"), QVariant::fromValue<short>(1));
    seed.SetSettingValue(QStringLiteral("SlideDurationTime"), 2.5f);
    seed.SetSettingValue(QStringLiteral("ExpertMode"), QStringLiteral("yes"));
    ASSERT_TRUE(seed.SaveSettingInfo());
    Program p;
    ASSERT_TRUE(p.load());
    const MainSettings& s = p.window->settings();
    EXPECT_EQ(s.MultiTakeTimeDisplay, 0);
    EXPECT_EQ(s.MultiTitleDisplay, 1);
    EXPECT_EQ(s.StockSize, 300000000.0);
    EXPECT_GE(s.MainTop, 0);
    EXPECT_EQ(s.ExpertMode, 0);
    EXPECT_FALSE(p.window->windowState() & Qt::WindowMinimized);
    // The 2.5 seconds of SlideDurationTime show up as a 2500 ms Timer1 interval. Timer2 is
    // expected at 250.
    EXPECT_EQ(p.window->timer(QStringLiteral("Timer1"))->interval(), 2500);
    EXPECT_EQ(p.window->timer(QStringLiteral("Timer2"))->interval(), 250);
    p.window->close();
}

TEST(frmMain, AnUnreadableSettingsFileIsKeptUnderANewName)
{
    QDir().mkpath(dataFolder());
    // The length 38 is given explicitly so the embedded zero bytes are kept in the array.
    const QByteArray damaged("Zendravolist 98 By Velmoran        \x05\x00\x00", 38);
    test::writeFile(dataFolder() + QStringLiteral("/SettingInfo.afi"), damaged);
    {
        Program p;
        ASSERT_TRUE(p.load());
        // The unreadable file still lets load succeed with default values, such as 300 for
        // LargeThumbMax.
        EXPECT_EQ(p.window->settings().LargeThumbMax, 300);
        p.window->close();
    }
    // The damaged file is expected byte for byte under the original name plus ".damaged-" and
    // today's date as yyyyMMdd. The close then writes a new SettingInfo.afi in its place.
    EXPECT_EQ(test::readFile(dataFolder() + QStringLiteral("/SettingInfo.afi.damaged-") +
                             QDate::currentDate().toString(u"yyyyMMdd")),
              damaged);
    EXPECT_NE(test::readFile(dataFolder() + QStringLiteral("/SettingInfo.afi")), damaged);
}

// A second frmMain built on the same start values must refuse to load. The shared load counter
// still rises to 2, and the second window never sets its folders.
TEST(frmMain, ASecondMainWindowObjectDoesNoStartUpWork)
{
    Program p;
    ASSERT_TRUE(p.load());
    frmMain hidden(p.startup, p.tables, *p.registry);
    EXPECT_FALSE(hidden.Form_Load());
    EXPECT_EQ(p.startup.MainLoadCount, 2);
    EXPECT_TRUE(hidden.folders().DataFolder.isEmpty());
    p.window->close();
}

// An album edited through the control is saved when the window closes. The window records it as
// the last open album, and the title survives a new start.
TEST(frmMain, ClosingWithAnEditedAlbumSavesItThroughTheControl)
{
    const QString album = makeAlbum(2);
    {
        Program p;
        ASSERT_TRUE(p.load());
        orvi::IORVI& control = p.window->ORVI1();
        control.AlbumOpen(album, true);
        ASSERT_TRUE(control.AlbOpened());
        // The album was opened on the control directly, not through the window, so the window's
        // open-album record is set here. The stored LastOpenAlbum is checked against it below.
        p.window->openAlbum().OpenAlbFolder = album;
        control.setTitle(1, QStringLiteral("金閣寺"));
        EXPECT_TRUE(p.window->close());
        // The close is expected to have closed the album on the control as well.
        EXPECT_FALSE(control.AlbOpened());
    }
    SettingsStore store(dataFolder() + QStringLiteral("/SettingInfo.afi"));
    store.LoadSettingInfo();
    EXPECT_EQ(store.GetSettingValue(QStringLiteral("LastOpenAlbum")).toString(), album);
    Program again;
    ASSERT_TRUE(again.load());
    orvi::IORVI& control = again.window->ORVI1();
    control.AlbumOpen(album, true);
    ASSERT_TRUE(control.AlbOpened());
    EXPECT_EQ(control.Title(1), QStringLiteral("金閣寺"));
    // The album is closed before the window, so the window's close finds no open album.
    control.AlbumClose(QString(), QString(), true);
    again.window->close();
}

TEST(frmMain, ACancelledCloseKeepsTheProgramRunningAndWritesNothing)
{
    // An edited album on a card that was exchanged: the control asks, the user cancels.
    const QString album = makeAlbum(1);
    ScopedFakeDrives drives;
    drives.fake.addDrive(album, DriveType::Removable, 0x1111, QStringLiteral("CARD"));
    Program p;
    ASSERT_TRUE(p.load());
    orvi::IORVI& control = p.window->ORVI1();
    control.AlbumOpen(album, true);
    // On failure, the texts of all prompts shown so far are printed to explain why the album did
    // not open.
    ASSERT_TRUE(control.AlbOpened()) << test::prompt().shownTexts().join(QLatin1Char('|')).toStdString();
    control.setTitle(0, QStringLiteral("edited"));
    drives.fake.addDrive(album, DriveType::Removable, 0x2222, QStringLiteral("OTHER"));
    // The count taken here lets the check after close count only prompts raised by that close.
    const int shownBefore = int(test::prompt().shown().size());
    // The queued Cancel answers the control's question. The close must then return false, leave
    // the album open, leave m_Unloading false and write no settings file.
    test::prompt().queueAnswer(MsgResult::Cancel);
    EXPECT_FALSE(p.window->close());
    EXPECT_GT(int(test::prompt().shown().size()), shownBefore);
    EXPECT_TRUE(control.AlbOpened());
    EXPECT_FALSE(p.window->shellState().m_Unloading);
    EXPECT_FALSE(QFileInfo::exists(dataFolder() + QStringLiteral("/SettingInfo.afi")));
    // The window's timers go on (the records' periodic one; the start-up open's ran while
    // the album opened beside the window).
    EXPECT_TRUE(p.window->timer(QStringLiteral("Timer10"))->isActive());
    // The card is back: the next close saves and ends.
    drives.fake.addDrive(album, DriveType::Removable, 0x1111, QStringLiteral("CARD"));
    // With the original id and label back, the same close is expected to go through and write the
    // settings.
    EXPECT_TRUE(p.window->close());
    EXPECT_TRUE(QFileInfo::exists(dataFolder() + QStringLiteral("/SettingInfo.afi")));
}

TEST(frmMain, ACloseDuringTheVersionDownloadIsRefusedWithItsMessage)
{
    Program p;
    ASSERT_TRUE(p.load());
    // While the download flag is set, close is refused and panel 2 shows the access message. Once
    // the flag is cleared, the next close succeeds.
    p.window->shellState().m_Downloading = true;
    EXPECT_FALSE(p.window->close());
    EXPECT_TRUE(p.window->panelText(2).startsWith(QStringLiteral("インターネットにアクセス中です。")));
    p.window->shellState().m_Downloading = false;
    EXPECT_TRUE(p.window->close());
}

TEST(frmMain, AResetRequestEmptiesStoreAndRegistry)
{
    Program p;
    ASSERT_TRUE(p.load());
    // A reset request makes the close leave a loadable but empty store and remove the version from
    // the registry.
    p.window->shellState().ResetSettingsAtExit = true;
    EXPECT_TRUE(p.window->close());
    SettingsStore store(dataFolder() + QStringLiteral("/SettingInfo.afi"));
    store.LoadSettingInfo();
    EXPECT_TRUE(store.loadSucceeded());
    EXPECT_EQ(store.SettingN(), 0);
    EXPECT_FALSE(openRegistry()->contains(QStringLiteral("Settings/BeforRunVersion")));
}

TEST(frmMain, StockCleanUpRunsAfterThirtyDaysAndRecordsItsDate)
{
    {
        Program first;
        ASSERT_TRUE(first.load());
        // Moving the check date back by just over 30 is expected to trigger the clean-up at close.
        // The clean-up adds StockCheckDate as a 119th entry after the 118 of a plain close.
        first.window->settings().StockCheckDate -= 30.01;
        first.window->close();
    }
    SettingsStore store(dataFolder() + QStringLiteral("/SettingInfo.afi"));
    store.LoadSettingInfo();
    EXPECT_EQ(store.SettingN(), 119);
    EXPECT_EQ(store.entries().last().Key, QStringLiteral("StockCheckDate"));
}

TEST(frmMain, ProgressDisplayShowsTheCounterAndPutsThePanelsBack)
{
    Program p;
    ASSERT_TRUE(p.load());
    // The window must be shown, because Qt reports a child such as the progress bar as visible
    // only when its window is visible.
    p.window->show();
    p.window->setPanelText(1, QStringLiteral("3/25"));
    p.window->setPanelText(2, QStringLiteral("before"));
    // The counter text is the label followed by "3/10", and the bar stands at 3/10 of its range.
    // With a 0 to 100 range, that would be 0 + 100 * 3 / 10 = 30.
    p.window->ProgressDisp(QStringLiteral("移動中:"), 3, 10, 1);
    EXPECT_EQ(p.window->panelText(1), QStringLiteral("移動中:3/10"));
    QProgressBar* bar = p.window->prgProgress();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->value(), bar->minimum() + (bar->maximum() - bar->minimum()) * 3 / 10);
    // A count past the maximum is clamped: 12 of 10 shows as "10/10" and puts the bar at its
    // maximum.
    p.window->ProgressDisp(QStringLiteral("移動中:"), 12, 10, 2);
    EXPECT_EQ(p.window->panelText(1), QStringLiteral("移動中:10/10"));
    EXPECT_EQ(bar->value(), bar->maximum());
    p.window->setPanelText(2, QStringLiteral("written meanwhile"));
    // An empty label with zero counts ends the display. Panels 1 and 2 return to the texts they
    // had before the first call, even though panel 2 was rewritten meanwhile, and the bar is
    // hidden.
    p.window->ProgressDisp(QString(), 0, 0, 0);
    EXPECT_EQ(p.window->panelText(1), QStringLiteral("3/25"));
    EXPECT_EQ(p.window->panelText(2), QStringLiteral("before"));
    EXPECT_FALSE(bar->isVisible());
    p.window->close();
}

TEST(frmMain, WindowShowsItsMenusToolBarAndStatusBar)
{
    Program p;
    ASSERT_TRUE(p.load());
    p.window->show();
    for (const char* name : {"mnuFile", "mnuAlbum", "mnuEdit", "mnuView", "mnuToolS", "mnuFileExit", "mnuBigThumb",
                             "mnuViewToolbar", "mnuViewStatusBar", "mnuFileMRU5"})
        EXPECT_NE(p.window->findChild<QAction*>(QString::fromLatin1(name)), nullptr) << name;
    // Items and their menus: the picture information, tables and made-copy commands of the
    // Edit menu, and the tool launchers, the two HTML page commands in the Tools menu's
    // "ホームページ作成" sub-menu.
    const struct
    {
        const char* name;
        const char* menu;
        const char* caption;
    } items[] = {
        {"mnuEditPropaty", "mnuEdit", "写真情報表示(&E)..."},
        {"mnuAlbumTrimming", "mnuEdit", "トリミングファイル作成(&K)..."},
        {"mnuEditTrapezoid", "mnuEdit", "台形補正画像作成(&M)..."},
        {"mnuEditShrink", "mnuEdit", "縮小画像作成(&H)..."},
        {"mnuEditTableList", "mnuEdit", "写真情報一覧(&L)..."},
        {"mnuEditCameraCondition", "mnuEdit", "カメラ撮影情報一覧(&U)..."},
        {"mnuEditCameraConditionSel", "mnuEdit", "カメラ撮影情報一覧[選択画像のみ](&X)..."},
        {"mnuToolPrintMaker", "mnuToolS", "プリントメーカー(&P)..."},
        {"mnuToolsHomePage", "mnuToolS", "ホームページ作成(&H)..."},
        {"mnuToolsNewPhotopage", "mnuToolsHomePage", "新規HTMLページ作成(&N)..."},
        {"mnuToolsPhotopage", "mnuToolsHomePage", "継続HTMLページ編集(&H)..."},
        {"mnuVIZarado", "mnuToolS", "絵の展示ページ作成(&D)..."},
        {"mnuMakeDiskBackup", "mnuToolS", "ディスクバックアップ作成(&B)"},
        {"mnuFilePrintMaker", "mnuFile", "プリントメーカー(&P)..."},
        {"mnuFilePagemaker", "mnuFile", "ページメーカー(&A)..."},
    };
    // Each item must exist, carry its caption including the accelerator marker, and sit directly
    // in the named menu. The two HTML page items sit in the mnuToolsHomePage sub-menu.
    for (const auto& [name, menu, caption] : items) {
        QAction* item = p.window->menus().item(QString::fromLatin1(name));
        ASSERT_NE(item, nullptr) << name;
        EXPECT_EQ(item->text(), QString::fromUtf8(caption));
        EXPECT_TRUE(p.window->menus().menu(QString::fromLatin1(menu))->actions().contains(item)) << name;
    }
    EXPECT_TRUE(p.window->menus().item(QStringLiteral("mnuViewToolbar"))->isChecked());
    EXPECT_TRUE(p.window->findChild<QToolBar*>(QStringLiteral("tbToolBar"))->isVisible());
    EXPECT_TRUE(p.window->findChild<QStatusBar*>(QStringLiteral("sbStatusBar"))->isVisible());
    EXPECT_NE(p.window->findChild<orvi::ORVI*>(QStringLiteral("ORVI1")), nullptr);
    // 21 toolbar actions: 14 buttons, 6 separators and the magnification box.
    EXPECT_EQ(p.window->tbToolBar()->actions().size(), 14 + 6 + 1); // buttons, separators, magnification box
    // Rendering the whole window must produce an image.
    const QImage shot = p.window->grab().toImage();
    EXPECT_FALSE(shot.isNull());
    p.window->close();
}

namespace {

// A bookshelf stand-in that opens when its slot is in `opens`, recording what it was asked.
struct RecordedShelves
{
    // Slots whose BookShelfOpen call leaves the shelf open.
    QList<int> opens;
    // Slot arguments passed to BookShelfOpen, in call order.
    QList<int> asked;
    // Slots, as given to the factory, whose shelf was closed.
    QList<int> closed;
};

// Implements the shelf interface with no real shelf behind it. Only opening and closing are
// recorded; the other members return empty or fixed values.
struct FakeShelf : BookShelfAccess
{
    FakeShelf(RecordedShelves& r, int slot) : rec(r), m_slot(slot) {}
    // Records the slot argument the window passes, which need not equal m_slot. The shelf counts
    // as opened only if that slot is listed in opens.
    void BookShelfOpen(int slot, const QString&, const QString&, const QString&, bool, int) override
    {
        rec.asked.append(slot);
        opened = rec.opens.contains(slot);
    }
    bool BookShelfOpened() const override { return opened; }
    void BookShelfClose() override
    {
        // Records the slot the factory was called with.
        rec.closed.append(m_slot);
        opened = false;
    }
    QString BookShelfRootFolder() const override { return {}; }
    QString BookOrder() const override { return {}; }
    QString AlbFolder(int) const override { return {}; }
    bool NewPicFolderAdd(const QString&) override { return false; }
    void BookReOrder(const QString&) override {}
    // The books themselves are not looked at here.
    int BookN() const override { return 0; }
    void NewBookAdd(const ShelfBook&, bool, const QString&) override {}
    void BookDelete(int) override {}
    void BookInfoDelete(int) override {}
    void UpdateSaveBookShelfInfo(bool) override {}
    double PercentDone() const override { return 0; }
    void setAlbFolder(int, const QString&) override {}
    ShelfBook BookValues(int) const override { return {}; }
    bool RenewalBookShelfInfo(const QString&) override { return false; }
    bool DeleteBookShelf() override { return true; }

    RecordedShelves& rec;
    int m_slot;
    bool opened = false;
};

// Writes the given values into SettingInfo.afi before a Program starts. A failed save ends only
// this helper, as gtest fatal assertions return from the function they are in.
void seedStore(const QList<QPair<QString, QVariant>>& values)
{
    QDir().mkpath(dataFolder());
    SettingsStore seed(dataFolder() + QStringLiteral("/SettingInfo.afi"));
    for (const auto& v : values)
        seed.SetSettingValue(v.first, v.second);
    ASSERT_TRUE(seed.SaveSettingInfo());
}

// Sets the previous-run version in the registry, which decides how load treats the stored shelves
// and lists.
void seedRegistryVersion(const QString& version)
{
    openRegistry()->setValue(QStringLiteral("Settings/BeforRunVersion"), version);
}

} // namespace

TEST(frmMain, ShelvesOpenByTheirSlotsAndOnlyOpenedOnesCount)
{
    seedRegistryVersion(QStringLiteral("5.2.1"));
    // The numbers recorded are the instance numbers stored with each root. Index 0 carries 3 and
    // index 3 carries 1, so asked is expected as {3, 1}. Index 1 (instance -1) and index 2 (empty
    // root) are never asked.
    seedStore({{QStringLiteral("BookShelfRootFolder0"), QStringLiteral("/photos/a")},
               {QStringLiteral("BookShelfInstanceNo0"), QVariant::fromValue<short>(3)},
               {QStringLiteral("BookShelfRootFolder1"), QStringLiteral("/photos/b")},
               {QStringLiteral("BookShelfInstanceNo1"), QVariant::fromValue<short>(-1)},
               {QStringLiteral("BookShelfRootFolder2"), QString()},
               {QStringLiteral("BookShelfInstanceNo2"), QVariant::fromValue<short>(2)},
               {QStringLiteral("BookShelfRootFolder3"), QStringLiteral("/photos/d")},
               {QStringLiteral("BookShelfInstanceNo3"), QVariant::fromValue<short>(1)}});
    RecordedShelves rec;
    // Only 3 opens, so index 0's shelf counts and BookShelfN is 1. Index 3's root is cleared
    // because its shelf did not open, and the close shuts only shelf 3.
    rec.opens = {3};
    Program p([&](int slot) { return std::make_unique<FakeShelf>(rec, slot); });
    ASSERT_TRUE(p.load());
    EXPECT_EQ(rec.asked, (QList<int>{3, 1}));
    const MainSettings& s = p.window->settings();
    EXPECT_EQ(s.BookShelfN, 1);
    EXPECT_EQ(s.ShelfRootFolders[0], QStringLiteral("/photos/a"));
    EXPECT_EQ(s.ShelfRootFolders[1], QStringLiteral("/photos/b")); // skipped, kept
    EXPECT_EQ(s.ShelfRootFolders[3], QString());                   // did not open
    p.window->close();
    EXPECT_EQ(rec.closed, QList<int>{3});
}

TEST(frmMain, AnotherPreviousVersionStartsShelvesAndListsAfresh)
{
    // With 5.1.9 as the previous version, the stored shelf is not asked at all. The list height
    // setting falls back from 5 to 3, the old shelf and list info files are deleted, and the shelf
    // folder is made afresh.
    seedRegistryVersion(QStringLiteral("5.1.9"));
    seedStore({{QStringLiteral("BookShelfRootFolder0"), QStringLiteral("/photos/a")},
               {QStringLiteral("BookShelfInstanceNo0"), QVariant::fromValue<short>(0)},
               {QStringLiteral("ListViewHN"), QVariant::fromValue<short>(5)}});
    test::writeFile(dataFolder() + QStringLiteral("/BookShelf3/BookShelfInfo-0.afi"), "old shelf");
    test::writeFile(dataFolder() + QStringLiteral("/ListFolder3/ListInfo.afi"), "old list");
    RecordedShelves rec;
    rec.opens = {0};
    Program p([&](int slot) { return std::make_unique<FakeShelf>(rec, slot); });
    ASSERT_TRUE(p.load());
    EXPECT_TRUE(rec.asked.isEmpty());
    EXPECT_EQ(p.window->settings().m_ListViewHN, 3);
    EXPECT_FALSE(QFileInfo::exists(dataFolder() + QStringLiteral("/BookShelf3/BookShelfInfo-0.afi")));
    EXPECT_FALSE(QFileInfo::exists(dataFolder() + QStringLiteral("/ListFolder3/ListInfo.afi")));
    EXPECT_TRUE(QFileInfo(dataFolder() + QStringLiteral("/BookShelf3/BookShelf-0")).isDir());
    p.window->close();
}

TEST(frmMain, TheRecentAlbumsFillTheFileMenu)
{
    seedRegistryVersion(QStringLiteral("5.2.9"));
    QDir().mkpath(dataFolder() + QStringLiteral("/ListFolder3"));
    {
        // The lists are written and closed in their own scope before the Program starts, so load
        // reads them from disk.
        clsListView lists(dataFolder());
        lists.ListOpen();
        // Eight albums are added to list 1, more than the five recent-album items.
        for (int i = 0; i < 8; ++i)
            lists.AddList(1, test::tempDir() + QStringLiteral("/album%1").arg(i), QStringLiteral("t"), 40000 + i, 1,
                          QString(), 0, 0, 0, 0);
        lists.ListClose();
    }
    Program p;
    ASSERT_TRUE(p.load());
    ASSERT_EQ(p.window->ListObj()->ListN(1), 8);
    EXPECT_TRUE(p.window->menus().item(QStringLiteral("mnuFileBar8"))->isVisible());
    // Recent items 1 to 5 show the first five album folders of list 1, in order. The separator
    // item mnuFileBar8, hidden on a fresh start, becomes visible.
    for (int i = 1; i <= 5; ++i) {
        EXPECT_TRUE(p.window->menus().mru(i)->isVisible()) << i;
        EXPECT_EQ(p.window->menus().mru(i)->text(), p.window->ListObj()->AlbFolder(1, i - 1)) << i;
    }
    p.window->close();
}

TEST(frmMain, ThePrinterOfTheSettingsAndItsPaperAreTaken)
{
    RecordingPrintBackend backend;
    backend.printers = {QStringLiteral("Office"), QStringLiteral("Photo")};
    backend.defaultName = QStringLiteral("Office");
    backend.defaultPaperCode = 9; // A4
    // The backend is installed before the Program, so load sees its printers. It is removed at the
    // end of the test, before the local backend is destroyed.
    setPrintBackend(&backend);
    seedStore({{QStringLiteral("PrinterDevice"), QStringLiteral("PHOTO")},
               {QStringLiteral("PaperSizecx"), 100},
               {QStringLiteral("PaperSizecy"), 150}});
    {
        Program p;
        ASSERT_TRUE(p.load());
        EXPECT_EQ(p.window->VSPrinter1().deviceName(), QStringLiteral("Photo"));
        // The stored "PHOTO" matches the installed "Photo" despite the case difference, and the
        // installed spelling is kept in the settings.
        EXPECT_EQ(p.window->settings().PrinterDevice, QStringLiteral("Photo"));
        // The stored 100 x 150 paper is replaced by the backend's default A4, with index 4 and a
        // size of 210 x 297.
        EXPECT_EQ(p.window->shellState().PaperIndex, 4);
        EXPECT_EQ(p.window->shellState().PaperName, QStringLiteral("A4"));
        EXPECT_EQ(p.window->settings().PaperSizecx, 210);
        EXPECT_EQ(p.window->settings().PaperSizecy, 297);
        EXPECT_EQ(p.window->VSPrinter1().marginLeft(), 0);
        p.window->close();
    }
    // A printer that is not installed leaves the current one.
    seedStore({{QStringLiteral("PrinterDevice"), QStringLiteral("Gone")}});
    {
        Program p;
        ASSERT_TRUE(p.load());
        // A stored printer that is not installed falls back to the backend's default, Office.
        EXPECT_EQ(p.window->settings().PrinterDevice, QStringLiteral("Office"));
        p.window->close();
    }
    setPrintBackend(nullptr);
}
