// The bookshelf window as the user reaches it: through the real main window's menu, over
// real shelves built from album folders.

#include "app/bookshelf/clsBookShelf.h"
#include "app/bookshelf/frmBookShelf.h"
#include "app/bookshelf/frmBookShelfDialog.h"
#include "app/foundation/starttables.h"
#include "app/foundation/startupvalues.h"
#include "app/mainwindow/shell/frmMain.h"
#include "app/mainwindow/shell/mainmenus.h"
#include "control/IORVI.h"
#include "platform/controls/tabstrip.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTimer>

#include <functional>

using namespace zv;

namespace {

// The program as its start makes it: real shelves and the window's opener.
struct Program
{
    StartupValues startup;
    std::unique_ptr<QSettings> registry = openRegistry();
    StartTables tables;
    std::unique_ptr<frmMain> window;

    Program()
    {
        startup.readAtStart(*registry);
        tables.InitTables();
        frmMain** self = &m_self;
        StartTables* t = &tables;
        window = std::make_unique<frmMain>(startup, tables, *registry, clsBookShelf::factory([self, t](int slot) {
                                               BookShelfPlaces places;
                                               if (!*self)
                                                   return places;
                                               places.ShelfInfoFile = (*self)->folders().ShelfInfoFiles[size_t(slot)];
                                               places.ShelfFolder = (*self)->folders().ShelfFolders[size_t(slot)];
                                               places.StockRootFolder = (*self)->folders().StockRootFolder;
                                               places.Types = {t->PicExt, 0};
                                               return places;
                                           }));
        m_self = window.get();
        window->setBookShelfOpener(frmBookShelf::opener());
    }

    // Shelf position 0 on slot 2 over root, built from its folders.
    clsBookShelf* openShelf(const QString& name, const QString& root, const QString& order)
    {
        auto* shelf = dynamic_cast<clsBookShelf*>(window->BookShelfObj(2));
        shelf->BookShelfOpen(2, name, root, order, true, 1);
        MainSettings& s = window->settings();
        s.BookShelfN = 1;
        s.BookShelfNo = 0;
        s.ShelfInstanceNos = {2, 0, 0, 0, 0};
        s.ShelfRootFolders[0] = root;
        return shelf;
    }

    // Chooses the bookshelf menu item; `inside` runs once the window shows its shelf.
    void openBookShelf(const std::function<void(frmBookShelf&)>& inside)
    {
        bool ran = false;
        QTimer poll;
        poll.setInterval(10);
        QElapsedTimer clock;
        clock.start();
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* shown = qobject_cast<frmBookShelf*>(QApplication::activeModalWidget());
            if (!shown || ran)
                return;
            // The first display comes 20 ms after the window loads.
            if (shown->windowTitle() == QStringLiteral("本棚") && clock.elapsed() < 3000)
                return;
            ran = true;
            poll.stop();
            inside(*shown);
            if (shown->isVisible())
                shown->findChild<QPushButton*>(QStringLiteral("cmdShelfControl(5)"))->pressed();
        });
        poll.start();
        window->menus().item(QStringLiteral("mnuFileBookShelf"))->trigger();
        EXPECT_TRUE(ran);
    }

    frmMain* m_self = nullptr;
};

void makeAlbum(const QString& folder, int pictures)
{
    for (int i = 1; i <= pictures; ++i)
        test::writeFile(folder + QStringLiteral("/P%1.jpg").arg(i), test::tinyJpeg(32, 24, 0x203040u * unsigned(i)));
}

} // namespace

TEST(frmBookShelf, TheMenuItemShowsTheShelfAndALeftPressOnABookOpensItsAlbum)
{
    Program p;
    ASSERT_TRUE(p.window->Form_Load());
    const QString root = test::tempDir() + QStringLiteral("/Photos");
    makeAlbum(root + QStringLiteral("/Alps"), 3);
    makeAlbum(root + QStringLiteral("/Beach"), 4);
    makeAlbum(root + QStringLiteral("/City"), 5);
    clsBookShelf* shelf = p.openShelf(QStringLiteral("Photos"), root, QStringLiteral("AlbFolder"));
    ASSERT_TRUE(shelf->BookShelfOpened());
    ASSERT_EQ(shelf->BookN(), 3);

    p.openBookShelf([&](frmBookShelf& w) {
        EXPECT_TRUE(w.windowTitle().startsWith(QStringLiteral("本棚 1 Photos"))) << w.windowTitle().toStdString();
        EXPECT_TRUE(
            w.windowTitle().endsWith(QStringLiteral("  アルバム総数 : 3,  写真総数 : 12,  配列順序 : アルバム名順")))
            << w.windowTitle().toStdString();
        EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("Panel3"))->text(), QStringLiteral("ｱﾙﾊﾞﾑ総数 : 3"));
        EXPECT_TRUE(w.findChild<QPushButton*>(QStringLiteral("cmdShelfNo(0)"))->isEnabled());
        EXPECT_FALSE(w.findChild<QPushButton*>(QStringLiteral("cmdShelfNo(1)"))->isEnabled());
        EXPECT_EQ(w.findChild<TabStrip*>(QStringLiteral("TabStrip1"))->tabCaption(1), QStringLiteral("Alps"));
        // Between books nothing happens; on the second book (column 0, row 1) it opens.
        w.picShelf_MouseDown(1, 0, 3, 3);
        EXPECT_TRUE(w.isVisible());
        w.picShelf_MouseDown(1, 0, 20, 7 + 62 + 20);
    });
    EXPECT_EQ(p.window->openAlbum().OpenAlbFolder, root + QStringLiteral("/Beach"));
    EXPECT_EQ(p.window->ORVI1().PicN(), 4);
}

TEST(frmBookShelf, WithoutShelvesTheWindowSaysSoAndClosingOpensNothing)
{
    Program p;
    ASSERT_TRUE(p.window->Form_Load());
    p.window->settings().BookShelfN = 0;
    p.window->settings().BookShelfNo = -1;
    p.openBookShelf([&](frmBookShelf& w) {
        EXPECT_EQ(w.windowTitle(), kNoShelfCaption);
        for (int i = 0; i < 5; ++i)
            EXPECT_FALSE(w.findChild<QPushButton*>(QStringLiteral("cmdShelfNo(%1)").arg(i))->isEnabled());
        EXPECT_EQ(w.findChild<TabStrip*>(QStringLiteral("TabStrip1"))->tabCount(), 0);
    });
    EXPECT_TRUE(p.window->openAlbum().OpenAlbFolder.isEmpty());
}

TEST(frmBookShelf, ShiftRightPressRemovesTheBookAndUnbuiltCommandsSaySo)
{
    Program p;
    ASSERT_TRUE(p.window->Form_Load());
    const QString root = test::tempDir() + QStringLiteral("/Photos");
    makeAlbum(root + QStringLiteral("/Alps"), 1);
    makeAlbum(root + QStringLiteral("/Beach"), 2);
    clsBookShelf* shelf = p.openShelf(QStringLiteral("Photos"), root, QStringLiteral("AlbFolder"));
    test::prompt().queueAnswer(MsgResult::Yes);
    p.openBookShelf([&](frmBookShelf& w) {
        w.picShelf_MouseDown(2, 1, 20, 20);
        EXPECT_EQ(shelf->BookN(), 1);
        EXPECT_EQ(shelf->AlbFolder(0), root + QStringLiteral("/Beach"));
        EXPECT_TRUE(QDir(root + QStringLiteral("/Alps")).exists()); // the album itself stays
        w.cmdShelfControl_MouseDown(2);
    });
    const auto shown = test::prompt().shown();
    ASSERT_GE(shown.size(), 2);
    EXPECT_EQ(shown[0].title, QStringLiteral("アルバムを本棚から削除"));
    EXPECT_EQ(shown[0].defaultButton, 2);
    EXPECT_EQ(shown.last().text, QStringLiteral("ファイル検索は、このバージョンにはまだ組み込まれていません。"));
    EXPECT_TRUE(p.window->openAlbum().OpenAlbFolder.isEmpty());
}

TEST(frmBookShelf, CtrlRightPressRetitlesAClosedAlbumInItsInformationFile)
{
    Program p;
    ASSERT_TRUE(p.window->Form_Load());
    const QString root = test::tempDir() + QStringLiteral("/Photos");
    makeAlbum(root + QStringLiteral("/Alps"), 2);
    makeAlbum(root + QStringLiteral("/Beach"), 2);
    clsBookShelf* shelf = p.openShelf(QStringLiteral("Photos"), root, QStringLiteral("AlbFolder"));
    const QPointF alps(20, 20), beach(20, 7 + 62 + 20);
    // Opening Alps and then Beach leaves Alps closed with its information written.
    p.openBookShelf([&](frmBookShelf& w) { w.picShelf_MouseDown(1, 0, alps.x(), alps.y()); });
    p.openBookShelf([&](frmBookShelf& w) { w.picShelf_MouseDown(1, 0, beach.x(), beach.y()); });
    ASSERT_EQ(p.window->openAlbum().OpenAlbFolder, root + QStringLiteral("/Beach"));
    const QString info = root + QStringLiteral("/Alps/sFolder/PicInfo3.afi");
    ASSERT_TRUE(QFileInfo::exists(info));

    test::prompt().queueInput(QStringLiteral("山の旅"));
    p.openBookShelf([&](frmBookShelf& w) { w.picShelf_MouseDown(2, 2, alps.x(), alps.y()); });
    EXPECT_EQ(shelf->AlbTitle(0), QStringLiteral("山の旅"));
    EXPECT_NE(test::readFile(info).mid(35, 2), QByteArray(2, '\0'));

    // A full-width blank removes the title; the same title in other case changes nothing.
    test::prompt().queueInput(QStringLiteral("\u3000"));
    p.openBookShelf([&](frmBookShelf& w) { w.picShelf_MouseDown(2, 2, alps.x(), alps.y()); });
    EXPECT_EQ(shelf->AlbTitle(0), QString());
    EXPECT_EQ(test::readFile(info).mid(35, 2), QByteArray(2, '\0'));

    // The open album is retitled by the main window once the shelf window has closed.
    test::prompt().queueInput(QStringLiteral("海"));
    p.openBookShelf([&](frmBookShelf& w) { w.picShelf_MouseDown(2, 2, beach.x(), beach.y()); });
    EXPECT_EQ(p.window->ORVI1().AlbTitle(), QStringLiteral("海"));
    EXPECT_EQ(shelf->AlbTitle(1), QStringLiteral("海"));
}

TEST(frmBookShelf, SettingsOfRowsOneThreeAndFiveMakeThreeShelvesShownAtOnce)
{
    Program p;
    ASSERT_TRUE(p.window->Form_Load());
    p.window->settings().BookShelfN = 0;
    p.window->settings().BookShelfNo = -1;
    const QString base = test::tempDir();
    for (const char* name : {"A", "B", "C"})
        makeAlbum(base + QLatin1Char('/') + QLatin1String(name) + QStringLiteral("/Trip"), 2);
    bool dialogSeen = false;
    p.openBookShelf([&](frmBookShelf& w) {
        QTimer::singleShot(50, [&] {
            auto* dialog = qobject_cast<frmBookShelfDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            dialogSeen = true;
            for (int r : {0, 2, 4}) {
                const QString name = QString(QChar('A' + r / 2));
                dialog->findChild<QLineEdit*>(QStringLiteral("txtBookShelfName(%1)").arg(r))->setText(name);
                dialog->findChild<QLineEdit*>(QStringLiteral("txtBookShelfRootFolder(%1)").arg(r))
                    ->setText(base + QLatin1Char('/') + name + QLatin1Char('/'));
            }
            dialog->OKButton_Click();
        });
        w.cmdShelfControl_MouseDown(1);
        EXPECT_TRUE(w.windowTitle().startsWith(QStringLiteral("本棚 1 A"))) << w.windowTitle().toStdString();
        EXPECT_TRUE(w.findChild<QPushButton*>(QStringLiteral("cmdShelfNo(2)"))->isEnabled());
        EXPECT_FALSE(w.findChild<QPushButton*>(QStringLiteral("cmdShelfNo(3)"))->isEnabled());
        w.cmdShelfNo_Click(2);
        EXPECT_TRUE(w.windowTitle().startsWith(QStringLiteral("本棚 3 C"))) << w.windowTitle().toStdString();
    });
    EXPECT_TRUE(dialogSeen);
    const MainSettings& s = p.window->settings();
    EXPECT_EQ(s.BookShelfN, 3);
    EXPECT_EQ(s.ShelfInstanceNos, (std::array<int, 5>{0, 1, 2, -1, -1}));
    EXPECT_EQ(s.ShelfRootFolders[1], base + QStringLiteral("/B"));
    EXPECT_EQ(s.BookShelfNo, 2);
    EXPECT_EQ(p.window->BookShelfObj(2)->BookN(), 1);
}
