// A grid's cell editor as a user meets it in the real print maker, page maker, HTML page maker
// and 写真情報一覧, with real clicks and keys through an X server of the test's own: the editor's
// own right-click menu keeps it open, its paste puts what another program copied into it and its
// undo takes the paste back; Tab commits the cell and moves on to the next one that takes text,
// where typing goes; Escape drops the cell's typing and nothing else. What the cells stored is
// read back from the window's files.

#include "platform/grid/flexgrid.h"
#include "tests/app/mainwindow/killwithwindowopen.h"
#include "tests/app/printing/pagemaker/pagemakerfixture.h"
#include "tests/app/printing/printmaker/printmakerfixture.h"
#include "tests/app/web/htmlmaker/pagemaker.h"
#include "tests/support/boxmenu.h"
#include "tests/support/eventwait.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTimer>

#include <functional>

using namespace zv;

namespace {

// xdotool reads what it types in the locale's encoding.
bool typeAtPace(const QString& text)
{
    return test::xdotoolBesideWindow(
        {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("--"), text});
}

bool key(const char* name)
{
    return test::xdotoolBesideWindow({QStringLiteral("key"), QString::fromLatin1(name)});
}

// The window holds the keyboard. (The pointer off it first: with no window manager the focus
// would follow it as windows come and go.)
bool withTheKeyboard(QWidget& window)
{
    if (!test::xdotool(QStringLiteral("mousemove 5 5")))
        return false;
    window.activateWindow();
    return test::runEventsUntil([&] { return window.isActiveWindow(); }, 20000);
}

// A click in the middle of the cell opens its editor, which takes the keys.
bool openCell(FlexGrid& grid, const QPlainTextEdit& box, int row, int col)
{
    return test::xdotoolBesideWindow(test::clickAt(test::cellCentre(grid, row, col))) &&
           test::runEventsUntil([&] { return box.isVisible() && box.hasFocus(); }, 20000);
}

// Where a grid's titles and comments are: a row, and the next one.
struct TitleCells
{
    int row = 2;
    int title = 4, comment = 5;
};

// The user at the grid: a row's title cell opened with a click, "abc" typed, "XYZ" copied in
// another program pasted by the editor's own menu, taken back by its undo and pasted again, and
// Enter; then "def" typed into the next row's title and Tab, which commits it and moves to its
// comment cell, where "gh" typed opens it; Enter.
void useCellEditor(QWidget& window, FlexGrid& grid, QPlainTextEdit& box, TitleCells at = {})
{
    ASSERT_TRUE(withTheKeyboard(window));
    ASSERT_TRUE(openCell(grid, box, at.row, at.title));
    test::KeysRead read(&box);
    ASSERT_TRUE(typeAtPace(QStringLiteral("abc")));
    ASSERT_TRUE(read.arrived(QStringLiteral("c"))) << read.text.toStdString();
    test::SelectionOwner owner(QStringLiteral("XYZ"), "CLIPBOARD");
    ASSERT_TRUE(owner.owns());
    const struct
    {
        const char* item;
        QString after;
    } steps[] = {
        {"&Paste", QStringLiteral("abcXYZ")}, {"&Undo", QStringLiteral("abc")}, {"&Paste", QStringLiteral("abcXYZ")}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.item);
        ASSERT_TRUE(test::chooseFromBoxMenu(box, step.item)) << "no such item in the editor's menu, or it is off";
        EXPECT_TRUE(test::runEventsUntil([&] { return box.toPlainText() == step.after; }, 20000))
            << box.toPlainText().toStdString();
        ASSERT_TRUE(box.isVisible()) << "the menu closed the editor";
        EXPECT_TRUE(box.hasFocus());
    }
    ASSERT_TRUE(key("Return"));
    ASSERT_TRUE(test::runEventsUntil([&] { return box.isHidden(); }, 20000));

    ASSERT_TRUE(openCell(grid, box, at.row + 1, at.title));
    ASSERT_TRUE(typeAtPace(QStringLiteral("def")));
    ASSERT_TRUE(key("Tab"));
    ASSERT_TRUE(test::runEventsUntil([&] { return box.isHidden(); }, 20000)) << "Tab left the editor open";
    EXPECT_EQ(grid.row(), at.row + 1);
    EXPECT_EQ(grid.col(), at.comment);
    EXPECT_EQ(window.focusWidget(), &grid);
    ASSERT_TRUE(typeAtPace(QStringLiteral("gh")));
    ASSERT_TRUE(
        test::runEventsUntil([&] { return box.isVisible() && box.toPlainText() == QStringLiteral("gh"); }, 20000));
    ASSERT_TRUE(key("Return"));
    ASSERT_TRUE(test::runEventsUntil([&] { return box.isHidden(); }, 20000));
}

// In 写真情報一覧: "Lac" typed into the first row's title, then Escape, which closes the editor
// only, storing nothing: the table stays with the keys at its grid. Then "ij" into the first
// row's comment, its last cell that takes text, and Tab: the chosen cell is the next row's date
// (never the size beside the comment, which takes no text), and what is typed next goes into it;
// Escape there.
void escapeAndTabInPictureTable(QWidget& table, FlexGrid& grid, QPlainTextEdit& box)
{
    ASSERT_TRUE(openCell(grid, box, 1, 4));
    ASSERT_TRUE(typeAtPace(QStringLiteral("Lac")));
    ASSERT_TRUE(test::runEventsUntil([&] { return box.toPlainText() == QStringLiteral("Lac"); }, 20000));
    ASSERT_TRUE(key("Escape"));
    ASSERT_TRUE(test::runEventsUntil([&] { return box.isHidden() || table.isHidden(); }, 20000));
    // A moment more, in which a table the Escape was to close would go.
    test::runEventsUntil([] { return false; }, 300);
    ASSERT_TRUE(table.isVisible()) << "Escape closed the table";
    EXPECT_EQ(table.focusWidget(), &grid);
    EXPECT_EQ(grid.textMatrix(1, 4), QString());
    // A second Escape, with no editor open, leaves the table open too: judged once the grid has
    // read it, and a moment after.
    test::KeysRead read(&grid);
    ASSERT_TRUE(key("Escape"));
    ASSERT_TRUE(read.arrived(QStringLiteral("\x1b"), 60000)) << "the grid never read the Escape";
    test::runEventsUntil([] { return false; }, 300);
    ASSERT_TRUE(table.isVisible());

    ASSERT_TRUE(openCell(grid, box, 1, 5));
    ASSERT_TRUE(typeAtPace(QStringLiteral("ij")));
    ASSERT_TRUE(test::runEventsUntil([&] { return box.toPlainText() == QStringLiteral("ij"); }, 20000));
    ASSERT_TRUE(key("Tab"));
    ASSERT_TRUE(test::runEventsUntil([&] { return box.isHidden(); }, 20000)) << "Tab left the editor open";
    EXPECT_EQ(grid.textMatrix(1, 5), QStringLiteral("ij"));
    EXPECT_EQ(grid.row(), 2);
    EXPECT_EQ(grid.col(), 3);
    const QString date = grid.textMatrix(2, 3);
    ASSERT_TRUE(typeAtPace(QStringLiteral("1")));
    ASSERT_TRUE(
        test::runEventsUntil([&] { return box.isVisible() && box.toPlainText().contains(QLatin1Char('1')); }, 20000))
        << "nothing took the key typed after the Tab";
    EXPECT_EQ(grid.row(), 2);
    EXPECT_EQ(grid.col(), 3);
    ASSERT_TRUE(key("Escape"));
    ASSERT_TRUE(test::runEventsUntil([&] { return box.isHidden(); }, 20000));
    EXPECT_EQ(grid.textMatrix(2, 3), date);
}

template <class Window> FlexGrid& gridOf(Window& w, const char* name)
{
    return *w.template findChild<FlexGrid*>(QString::fromLatin1(name));
}

template <class Window> QPlainTextEdit& editorOf(Window& w)
{
    return *w.template findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
}

} // namespace

TEST(CellEditorByHand, PrintMaker)
{
    ASSERT_TRUE(test::ownXServerRunning()) << "no X server for real input";
    qputenv("LC_ALL", "C.UTF-8");
    test::printmaker::Maker m;
    m.select(3, QSize(40, 30));
    auto w = m.open();
    const PrintMakerPaths paths = w->paths();
    useCellEditor(*w, gridOf(*w, "msfTable"), editorOf(*w));
    // Read as the next opening reads them (its periodic save, else its close, writes them).
    w.reset();
    auto list = std::make_unique<PrintList>();
    ReadPrintInfo(paths, *list);
    EXPECT_EQ(list->PrintPics[1].Title, QStringLiteral("abcXYZ"));
    EXPECT_EQ(list->PrintPics[2].Title, QStringLiteral("def"));
    EXPECT_EQ(list->PrintPics[2].Comment, QStringLiteral("gh"));
}

TEST(CellEditorByHand, PageMaker)
{
    ASSERT_TRUE(test::ownXServerRunning()) << "no X server for real input";
    qputenv("LC_ALL", "C.UTF-8");
    test::pagemaker::Maker m;
    m.select(3, QSize(40, 30));
    auto w = m.open();
    const PageMakerPaths paths = w->paths();
    useCellEditor(*w, gridOf(*w, "msfTable"), editorOf(*w));
    w.reset();
    auto list = std::make_unique<PageList>();
    auto texts = std::make_unique<PageTexts>();
    ReadPageInfo(paths, *list, *texts);
    EXPECT_EQ(list->PagePics[1].Title, QStringLiteral("abcXYZ"));
    EXPECT_EQ(list->PagePics[2].Title, QStringLiteral("def"));
    EXPECT_EQ(list->PagePics[2].Comment, QStringLiteral("gh"));
}

// The HTML page maker: its titles and comments in columns 5 and 6, of its two pictures.
TEST(CellEditorByHand, HtmlPageMaker)
{
    ASSERT_TRUE(test::ownXServerRunning()) << "no X server for real input";
    qputenv("LC_ALL", "C.UTF-8");
    test::MadePage f;
    auto w = std::make_unique<frmHtmlPageMaker>(f.host, f.session);
    w->show();
    w->Timer2_Timer();
    ASSERT_EQ(w->entries().EntryN, 2);
    const HtmlMakerPaths paths = w->paths();
    useCellEditor(*w, gridOf(*w, "msfTable"), *w->findChild<QPlainTextEdit*>(QStringLiteral("Text3")),
                  TitleCells{1, 5, 6});
    // The work file has them within seconds, the window still open.
    auto list = std::make_unique<HtmlEntryList>();
    test::runEventsUntil(
        [&] {
            LoadHtmlInfo(paths, *list);
            return list->EntryPics[1].Comment == QStringLiteral("gh");
        },
        60000);
    EXPECT_EQ(list->EntryPics[0].Title, QStringLiteral("abcXYZ"));
    EXPECT_EQ(list->EntryPics[1].Title, QStringLiteral("def"));
    EXPECT_EQ(list->EntryPics[1].Comment, QStringLiteral("gh"));
}

// 写真情報一覧 opened from the real main window on an album; its titles are in the album's own
// files once the table closes.
TEST(CellEditorByHand, PictureTable)
{
    ASSERT_TRUE(test::ownXServerRunning()) << "no X server for real input";
    qputenv("LC_ALL", "C.UTF-8");
    const QString album = test::folderOfPictures(QStringLiteral("Lac"), 3);
    test::MainWindowUnderTest p;
    ASSERT_TRUE(p.window->Form_Load());
    p.window->settings().NewAlbumMakeDescription = 0;
    p.openAtStart(album);
    ASSERT_TRUE(p.window->ORVI1().AlbOpened());

    bool used = false;
    std::function<void()> poll = [&] {
        QWidget* table = QApplication::activeModalWidget();
        if (!table || table->objectName() != QStringLiteral("frmPicsTable") || !table->isVisible()) {
            QTimer::singleShot(20, poll);
            return;
        }
        FlexGrid& grid = gridOf(*table, "MSFlexGrid1");
        QPlainTextEdit& box = editorOf(*table);
        useCellEditor(*table, grid, box);
        escapeAndTabInPictureTable(*table, grid, box);
        used = true;
        table->close();
    };
    QTimer::singleShot(0, poll);
    p.window->menus().item(QStringLiteral("mnuEditTableList"))->trigger();
    ASSERT_TRUE(used) << "the table did not open";

    test::AlbumOnDisk d;
    test::runEventsUntil(
        [&] {
            d = test::albumOnDisk(album);
            return d.read && (*d.pictures)[1].Title == QStringLiteral("abcXYZ") &&
                   (*d.pictures)[2].Title == QStringLiteral("def") &&
                   (*d.pictures)[2].Comment == QStringLiteral("gh") && (*d.pictures)[0].Comment == QStringLiteral("ij");
        },
        60000);
    ASSERT_TRUE(d.read);
    EXPECT_EQ((*d.pictures)[1].Title, QStringLiteral("abcXYZ"));
    EXPECT_EQ((*d.pictures)[2].Title, QStringLiteral("def"));
    EXPECT_EQ((*d.pictures)[2].Comment, QStringLiteral("gh"));
    EXPECT_EQ((*d.pictures)[0].Comment, QStringLiteral("ij"));
    EXPECT_EQ((*d.pictures)[0].Title, QString()) << "Escape dropped it";
    EXPECT_NE((*d.pictures)[1].TakeDate, 0.0);
    p.window->ORVI1().AlbumClose(QString(), QString(), true);
    p.window->Form_Unload();
}
