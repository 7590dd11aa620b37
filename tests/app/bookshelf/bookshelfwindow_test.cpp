// The bookshelf window as the user reaches it: through the real main window's menu, over
// real shelves built from album folders.

#include "app/bookshelf/clsBookShelf.h"
#include "app/bookshelf/frmBook.h"
#include "app/bookshelf/frmBookShelf.h"
#include "app/bookshelf/frmBookShelfDialog.h"
#include "app/bookshelf/frmFileSearch.h"
#include "app/foundation/albumfiles.h"
#include "app/foundation/starttables.h"
#include "app/foundation/startupvalues.h"
#include "app/mainwindow/shell/frmMain.h"
#include "app/mainwindow/shell/mainmenus.h"
#include "control/IORVI.h"
#include "platform/controls/tabstrip.h"
#include "platform/grid/flexgrid.h"
#include "platform/picturebox/picturebox.h"
#include "tests/app/mainwindow/mainwindowfixture.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTimer>

#include <functional>
#include <memory>

using namespace zv;

namespace {

// The program as its start makes it: real shelves and the window's opener.
struct Program
{
    StartupValues startup;
    std::unique_ptr<QSettings> registry = openRegistry();
    StartTables tables;
    std::unique_ptr<test::StartedMainWindow> window;

    Program()
    {
        startup.readAtStart(*registry);
        tables.InitTables();
        frmMain** self = &m_self;
        StartTables* t = &tables;
        window = std::make_unique<test::StartedMainWindow>(
            startup, tables, *registry, clsBookShelf::factory([self, t](int slot) {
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
            // The first display comes 20 ms after the window loads and names the shelf (or says
            // none is open); the guard only stops a hang.
            if (shown->windowTitle() == QStringLiteral("本棚") && clock.elapsed() < 60000)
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

// Runs `inside` once on the first modal window of type T that shows.
template <typename T> std::shared_ptr<QTimer> whenModal(const std::function<void(T&)>& inside)
{
    auto poll = std::make_shared<QTimer>();
    poll->setInterval(10);
    QTimer* raw = poll.get();
    QObject::connect(raw, &QTimer::timeout, [raw, inside] {
        if (auto* shown = qobject_cast<T*>(QApplication::activeModalWidget())) {
            raw->stop();
            inside(*shown);
        }
    });
    poll->start();
    return poll;
}

// An album of pictures P1.jpg ... whose records carry the rotation angles.
void makeTurnedAlbum(const QString& folder, const QList<int>& angles)
{
    orvi::AlbumInfo info;
    info.PicN = int16_t(angles.size());
    info.IndexPicNo = 0;
    auto pictures = std::make_unique<orvi::PictureTable>();
    for (int i = 0; i < angles.size(); ++i) {
        const QString name = QStringLiteral("P%1.jpg").arg(i + 1);
        const QByteArray jpeg = test::tinyJpeg(32, 24, 0x203040u * unsigned(i + 1));
        test::writeFile(folder + QLatin1Char('/') + name, jpeg);
        orvi::PictureInfo& p = (*pictures)[size_t(i)];
        p.FileName = name;
        p.OriginFileName = name;
        p.FileType = QStringLiteral("JPG");
        p.PicWidth = 32;
        p.PicHeight = 24;
        p.FileSize = int32_t(jpeg.size());
        p.RotAngle = angles[i];
        p.TakeDate = 38000 + i;
    }
    ASSERT_TRUE(SaveAlbumInfo(folder, info, *pictures));
}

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

TEST(frmBookShelf, ShiftRightPressRemovesTheBookButNotTheAlbum)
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
    });
    const auto shown = test::prompt().shown();
    ASSERT_GE(shown.size(), 1);
    EXPECT_EQ(shown[0].title, QStringLiteral("アルバムを本棚から削除"));
    EXPECT_EQ(shown[0].defaultButton, 2);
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
        const auto settings = whenModal<frmBookShelfDialog>([&](frmBookShelfDialog& dialog) {
            dialogSeen = true;
            for (int r : {0, 2, 4}) {
                const QString name = QString(QChar('A' + r / 2));
                dialog.findChild<QLineEdit*>(QStringLiteral("txtBookShelfName(%1)").arg(r))->setText(name);
                dialog.findChild<QLineEdit*>(QStringLiteral("txtBookShelfRootFolder(%1)").arg(r))
                    ->setText(base + QLatin1Char('/') + name + QLatin1Char('/'));
            }
            dialog.OKButton_Click();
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

TEST(frmBookShelf, TheAlbumNameSearchStepsThroughItsHitsAndOutlivesTheWindow)
{
    Program p;
    ASSERT_TRUE(p.window->Form_Load());
    const QString root = test::tempDir() + QStringLiteral("/Photos");
    for (const char* name : {"xyz", "Tab", "ABC", "Zoo"})
        makeAlbum(root + QLatin1Char('/') + QLatin1String(name), 1);
    p.openShelf(QStringLiteral("Photos"), root, QStringLiteral("AlbFolder"));
    // Books in folder order: ABC 0, Tab 1, xyz 2, Zoo 3.
    test::prompt().queueInput(QStringLiteral("AB"));
    p.openBookShelf([&](frmBookShelf& w) {
        auto* search = w.findChild<QPushButton*>(QStringLiteral("cmdShelfControl(3)"));
        auto* previous = w.findChild<QPushButton*>(QStringLiteral("cmdShelfControl(6)"));
        w.cmdShelfControl_MouseDown(3, 1);
        EXPECT_EQ(w.albumSearch().AlbumSearchBooks, (QList<int>{0, 1}));
        EXPECT_EQ(w.albumSearch().currentBook(), 0);
        EXPECT_EQ(search->text(), QStringLiteral("次 >>"));
        EXPECT_TRUE(previous->isVisible());
        w.cmdShelfControl_MouseDown(3, 1);
        EXPECT_EQ(w.albumSearch().currentBook(), 1);
        w.cmdShelfControl_MouseDown(3, 1); // past the last hit: the first again
        EXPECT_EQ(w.albumSearch().currentBook(), 0);
        w.cmdShelfControl_MouseDown(6, 1); // before the first: the last
        EXPECT_EQ(w.albumSearch().currentBook(), 1);
    });
    EXPECT_EQ(test::prompt().shown().last().title, QStringLiteral("現在表示されている本棚内の検索"));

    // Reopened, the window shows the hits again; a right press ends the search.
    p.openBookShelf([&](frmBookShelf& w) {
        auto* search = w.findChild<QPushButton*>(QStringLiteral("cmdShelfControl(3)"));
        EXPECT_EQ(search->text(), QStringLiteral("次 >>"));
        EXPECT_EQ(w.albumSearch().currentBook(), 1);
        w.cmdShelfControl_MouseDown(3, 2);
        EXPECT_FALSE(w.albumSearch().AlbumSearchActive);
        EXPECT_EQ(search->text(), QStringLiteral("ｱﾙﾊﾞﾑ検索"));
        EXPECT_FALSE(w.findChild<QPushButton*>(QStringLiteral("cmdShelfControl(6)"))->isVisible());
        // The last keyword, in lower case, is offered again; a keyword found nowhere says so.
        test::prompt().queueInput(QStringLiteral("qqq"));
        w.cmdShelfControl_MouseDown(3, 1);
        EXPECT_FALSE(w.albumSearch().AlbumSearchActive);
        // One hit: "検索済" in yellow, no "<< 前".
        test::prompt().queueInput(QStringLiteral("zo"));
        w.cmdShelfControl_MouseDown(3, 1);
        EXPECT_EQ(search->text(), QStringLiteral("検索済"));
        EXPECT_EQ(w.albumSearch().currentBook(), 3);
        EXPECT_FALSE(w.findChild<QPushButton*>(QStringLiteral("cmdShelfControl(6)"))->isVisible());
        // A click on a shelf button ends it.
        w.cmdShelfNo_Click(0);
        EXPECT_FALSE(w.albumSearch().AlbumSearchActive);
    });
    const auto shown = test::prompt().shown();
    ASSERT_GE(shown.size(), 4);
    EXPECT_EQ(shown[shown.size() - 3].defaultText, QStringLiteral("ab"));
    EXPECT_EQ(shown[shown.size() - 2].title, QStringLiteral("アルバム検索"));
    EXPECT_EQ(shown[shown.size() - 2].text, QStringLiteral("\"qqq\" を含むファイルは見つかりませんでした。"));
}

namespace {

// No line of a label starts with a mark that closes or sounds with what is before it ("ー").
void expectLabelLinesBrokenWell(const PictureBox& shelf)
{
    for (const PictureCanvas::PrintedText& t : shelf.canvas().printedTexts())
        EXPECT_FALSE(t.text.startsWith(QStringLiteral("ー"))) << t.text.toStdString();
}

// A shelf whose one book is the plain folder `name` of two pictures: `check` sees the grab
// of the shelf as drawn, then again with the book the current hit of an album-name search.
void checkPlainBookDrawn(const QString& name, const QString& search, const std::function<void(const QImage&)>& check)
{
    Program p;
    ASSERT_TRUE(p.window->Form_Load());
    const QString root = test::tempDir() + QStringLiteral("/Photos");
    makeAlbum(root + QLatin1Char('/') + name, 2);
    p.openShelf(QStringLiteral("Photos"), root, QStringLiteral("AlbFolder"));
    test::prompt().queueInput(search);
    p.openBookShelf([&](frmBookShelf& w) {
        auto* shelf = w.findChild<PictureBox*>(QStringLiteral("picShelf"));
        ASSERT_NE(shelf, nullptr);
        QApplication::processEvents();
        {
            SCOPED_TRACE("on the shelf");
            check(shelf->grab().toImage());
            expectLabelLinesBrokenWell(*shelf);
        }
        w.cmdShelfControl_MouseDown(3, 1);
        ASSERT_EQ(w.albumSearch().currentBook(), 0);
        QApplication::processEvents();
        SCOPED_TRACE("found");
        check(shelf->grab().toImage());
        expectLabelLinesBrokenWell(*shelf);
    });
}

} // namespace

// A book's label stays in its book and can be read: a long name gives way to an ellipsis so
// that its date stays inside, a plain folder's hatching does not run through the words, and a
// found book's lines keep inside too under the band that numbers the hit.
TEST(frmBookShelf, LabelsStayInsideTheirBooksAndClearOfTheHatching)
{
    checkPlainBookDrawn(QStringLiteral("北海道ツーリング2025年夏の長い長い旅の記録と写真の数々"),
                        QStringLiteral("北海"), [](const QImage& shot) {
                            // The first book with its border: 158 x 60 from (7, 7).
                            const QRect book(6, 6, 160, 62);
                            auto ink = [&](int x, int y) {
                                const QRgb c = shot.pixel(x, y);
                                return qRed(c) < 100 && qGreen(c) < 100 && qBlue(c) < 100;
                            };
                            int outside = 0, crossed = 0;
                            for (int y = 1; y < shot.height() - 1; ++y)
                                for (int x = 1; x < shot.width() - 1; ++x) {
                                    if (ink(x, y) && !book.contains(x, y))
                                        ++outside;
                                    if (QColor(shot.pixel(x, y)) != QColor(150, 150, 255))
                                        continue;
                                    for (int dy = -1; dy <= 1; ++dy)
                                        for (int dx = -1; dx <= 1; ++dx)
                                            crossed += ink(x + dx, y + dy) ? 1 : 0;
                                }
                            EXPECT_EQ(outside, 0) << "ink outside the book";
                            EXPECT_EQ(crossed, 0) << "hatching touching the words";
                        });
}

// A plain folder's hatching keeps off its label's text: beside a short name ("(2)A" above a
// wider date) the lines once ran on through the name's rows, on the shelf and on the found book;
// and off the rest of the label, where they showed as short ends above, below and between its
// blocks of text.
TEST(frmBookShelf, HatchingStaysOutOfTheLabelsRows)
{
    checkPlainBookDrawn(QStringLiteral("A"), QStringLiteral("A"), [](const QImage& shot) {
        // The first book's label area, (7 + 81, 7 + 1) to (7 + 157, 7 + 59), and the
        // column its text is centred in, 63 pixels wide on x + 119.
        const int x = 7, y = 7;
        int hatch = 0, inkRows = 0;
        for (int row = y + 1; row <= y + 59; ++row) {
            bool ink = false;
            for (int col = x + 81; col <= x + 157; ++col) {
                const QRgb c = shot.pixel(col, row);
                ink = ink || (qRed(c) < 100 && qGreen(c) < 100 && qBlue(c) < 100);
            }
            if (!ink)
                continue;
            ++inkRows;
            for (int col = x + 88; col <= x + 150; ++col)
                hatch += QColor(shot.pixel(col, row)) == QColor(150, 150, 255);
        }
        EXPECT_GT(inkRows, 10);
        EXPECT_EQ(hatch, 0) << "hatching pixels in the rows of the label's text";
        int stubs = 0;
        for (int row = y + 1; row <= y + 59; ++row)
            for (int col = x + 82; col <= x + 156; ++col)
                stubs += QColor(shot.pixel(col, row)) == QColor(150, 150, 255);
        EXPECT_EQ(stubs, 0) << "hatching pixels in the label";
        // The thumbnail side keeps its hatching.
        EXPECT_EQ(QColor(shot.pixel(x + 32, y + 30)), QColor(150, 150, 255));
    });
}

TEST(frmBookShelf, ThePictureSearchFindsTurnedPicturesAndOpensTheChosenOne)
{
    Program p;
    ASSERT_TRUE(p.window->Form_Load());
    const QString root = test::tempDir() + QStringLiteral("/Photos");
    makeTurnedAlbum(root + QStringLiteral("/Alps"), {9000, 0});
    makeTurnedAlbum(root + QStringLiteral("/Beach"), {18000, -9000, 4500});
    p.openShelf(QStringLiteral("Photos"), root, QStringLiteral("AlbFolder"));
    // The albums' disk is away: the search reads the shelf's copies.
    const QString away = test::tempDir() + QStringLiteral("/away");
    ASSERT_TRUE(QDir().rename(root, away));

    QString count;
    auto search = whenModal<frmFileSearch>([&](frmFileSearch& f) {
        auto* item = f.findChild<QComboBox*>(QStringLiteral("cmbSearchItem"));
        EXPECT_EQ(item->count(), 23);
        item->setCurrentIndex(item->findText(QStringLiteral("直角回転")));
        f.comControl_Click(0);
        count = f.findChild<QLabel*>(QStringLiteral("lblQuitMaxN(0)"))->text();
        f.comControl_Click(1);
    });
    p.openBookShelf([&](frmBookShelf& w) { w.cmdShelfControl_MouseDown(2, 1); });
    EXPECT_EQ(count, QStringLiteral("検出ファイル数 : 3"));
    EXPECT_TRUE(p.window->openAlbum().OpenAlbFolder.isEmpty());

    // The disk is back: the results are still there, and a click on the album name of the
    // third row opens Beach with its second picture the only one selected.
    ASSERT_TRUE(QDir().rename(away, root));
    bool shown = false;
    search = whenModal<frmFileSearch>([&](frmFileSearch& f) {
        auto* grid = f.findChild<FlexGrid*>(QStringLiteral("MSFlexGrid1"));
        shown = grid->rows() == 4 && grid->textMatrix(3, 1) == QStringLiteral("Beach");
        // A cell of an ordinary column chooses nothing.
        grid->pressAt(grid->colPos(5) + 30, grid->rowPos(3) + 30);
        grid->releaseAt(grid->colPos(5) + 30, grid->rowPos(3) + 30);
        EXPECT_TRUE(f.isVisible());
        grid->pressAt(grid->colPos(1) + 30, grid->rowPos(3) + 30);
        grid->releaseAt(grid->colPos(1) + 30, grid->rowPos(3) + 30);
    });
    p.openBookShelf([&](frmBookShelf& w) { w.cmdShelfControl_MouseDown(2, 1); });
    EXPECT_TRUE(shown);
    EXPECT_EQ(p.window->openAlbum().OpenAlbFolder, root + QStringLiteral("/Beach"));
    orvi::IORVI& c = p.window->ORVI1();
    ASSERT_EQ(c.PicN(), 3);
    EXPECT_FALSE(c.Selected(0));
    EXPECT_TRUE(c.Selected(1));
    EXPECT_FALSE(c.Selected(2));
}

TEST(frmBookShelf, ARightPressPreviewsTheAlbumAndItsOpenButtonOpensIt)
{
    Program p;
    ASSERT_TRUE(p.window->Form_Load());
    const QString root = test::tempDir() + QStringLiteral("/Photos");
    makeAlbum(root + QStringLiteral("/Alps"), 3);
    makeAlbum(root + QStringLiteral("/Beach"), 5);
    // Open and close Beach, so that it has information and thumbnails of its own.
    p.openShelf(QStringLiteral("Photos"), root, QStringLiteral("AlbFolder"));
    p.openBookShelf([&](frmBookShelf& w) { w.picShelf_MouseDown(1, 0, 20, 7 + 62 + 20); });
    p.openBookShelf([&](frmBookShelf& w) { w.picShelf_MouseDown(1, 0, 20, 20); });
    ASSERT_EQ(p.window->openAlbum().OpenAlbFolder, root + QStringLiteral("/Alps"));

    QString caption, text;
    int drawn = -1;
    // ｷｬﾝｾﾙ keeps the shelf window open and opens nothing.
    auto preview = whenModal<frmBook>([&](frmBook& b) {
        caption = b.windowTitle();
        text = b.findChild<QPlainTextEdit*>(QStringLiteral("Text1"))->toPlainText();
        drawn = b.thumbnailsDrawn();
        b.findChild<QPushButton*>(QStringLiteral("cmdCancelButton"))->click();
    });
    bool stillOpen = false;
    p.openBookShelf([&](frmBookShelf& w) {
        w.picShelf_MouseDown(2, 0, 20, 7 + 62 + 20);
        stillOpen = w.isVisible();
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(caption, QStringLiteral(" Beach"));
    EXPECT_TRUE(text.startsWith(root + QStringLiteral("/Beach\n写真枚数 : 5    日付 : "))) << text.toStdString();
    EXPECT_EQ(drawn, 5);
    EXPECT_EQ(p.window->openAlbum().OpenAlbFolder, root + QStringLiteral("/Alps"));

    preview =
        whenModal<frmBook>([&](frmBook& b) { b.findChild<QPushButton*>(QStringLiteral("cmdOKButton"))->click(); });
    p.openBookShelf([&](frmBookShelf& w) { w.picShelf_MouseDown(2, 0, 20, 7 + 62 + 20); });
    EXPECT_EQ(p.window->openAlbum().OpenAlbFolder, root + QStringLiteral("/Beach"));
}

TEST(frmBookShelf, APressOnRenewalStopsItAndTheShelfKeepsWhatWasFound)
{
    Program p;
    ASSERT_TRUE(p.window->Form_Load());
    const QString root = test::tempDir() + QStringLiteral("/Photos");
    for (int i = 0; i < 12; ++i)
        makeAlbum(root + QStringLiteral("/A%1").arg(i, 2, 10, QLatin1Char('0')), 1);
    // Enough folders that the search is still reading when the stop comes, on all cores.
    const QByteArray jpeg = test::tinyJpeg(8, 6);
    for (int i = 0; i < 1500; ++i)
        ASSERT_TRUE(test::writeFile(root + QStringLiteral("/P%1/P.jpg").arg(i, 4, 10, QLatin1Char('0')), jpeg));
    clsBookShelf* shelf = p.openShelf(QStringLiteral("Photos"), root, QStringLiteral("AlbFolder"));
    ASSERT_EQ(shelf->BookN(), 1512);
    test::prompt().queueAnswer(MsgResult::OK);
    int pressedAt = -1;
    bool closeRefused = false;
    QString caption;
    p.openBookShelf([&](frmBookShelf& w) {
        // While the renewal searches, the window's handlers run between folders: the
        // second press on the same button asks it to stop, and closing is refused.
        QTimer watcher;
        watcher.setInterval(0);
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            if (!w.ShelfBusy() || pressedAt >= 0 || shelf->PercentDone() < 0.3)
                return;
            caption = w.findChild<QPushButton*>(QStringLiteral("cmdShelfControl(0)"))->text();
            pressedAt = int(100 * shelf->PercentDone());
            w.cmdShelfControl_MouseDown(0, 1);
            w.close();
            closeRefused = w.isVisible();
        });
        watcher.start();
        w.cmdShelfControl_MouseDown(0, 1);
        watcher.stop();
        EXPECT_EQ(w.findChild<QPushButton*>(QStringLiteral("cmdShelfControl(0)"))->text(), QStringLiteral("更新"));
        EXPECT_TRUE(w.windowTitle().contains(QStringLiteral("アルバム総数 : %1,").arg(shelf->BookN())));
    });
    ASSERT_GE(pressedAt, 0) << "the renewal never let the window run";
    EXPECT_EQ(caption, QStringLiteral("更新中断"));
    EXPECT_TRUE(closeRefused);
    EXPECT_TRUE(shelf->ProcessCanceled());
    EXPECT_GT(shelf->BookN(), 0);
    EXPECT_LT(shelf->BookN(), 1512);
}
