// Real keys and clicks (xdotool, on the test's own X server) in the print, page and HTML page
// makers' grids: a text typed into a cell, then a click on another cell, is stored, shown in its
// own cell at once (never the old text beside the new cell's editor) and written to the maker's
// work file; the click still opens the cell clicked. Escape alone drops what was typed, the
// window staying open. Tab stores the cell and moves on to the next one that takes text, where
// what is typed next goes.
#include "app/printing/pagemaker/pagemakerfiles.h"
#include "app/printing/printmaker/printmakerfiles.h"
#include "app/web/htmlmaker/frmHtmlPageMaker.h"
#include "platform/grid/flexgrid.h"
#include "tests/app/printing/pagemaker/pagemakerfixture.h"
#include "tests/app/printing/printmaker/printmakerfixture.h"
#include "tests/app/web/htmlmaker/pagemaker.h"
#include "tests/support/eventwait.h"
#include "tests/support/xserver.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>

#include <functional>
#include <memory>

using namespace zv;

namespace {

// HtmlTextArea: the HTML maker's list with a text area inserted before its first picture.
enum class Grid { PrintList, PageList, PageTitles, HtmlList, HtmlTextArea };
enum class Leave { ClickOtherCell, Escape, Tab, ShiftTab };

const char* gridName(Grid g)
{
    switch (g) {
    case Grid::PrintList:
        return "print maker's list";
    case Grid::PageList:
        return "page maker's list";
    case Grid::PageTitles:
        return "page titles";
    case Grid::HtmlList:
        return "HTML maker's list";
    case Grid::HtmlTextArea:
        return "HTML maker's list with a text area";
    }
    return "";
}

const char* leaveName(Leave l)
{
    return l == Leave::ClickOtherCell ? "a click on another cell"
           : l == Leave::Escape       ? "Escape"
           : l == Leave::Tab          ? "Tab"
                                      : "Shift+Tab";
}

// One maker's window open on three pictures, the grid of the case on show: the text stored for
// a cell, and the text the work file on disk holds for it.
struct OpenGrid
{
    std::shared_ptr<void> keep; // the maker's fixture and window
    QWidget* window = nullptr;
    FlexGrid* grid = nullptr;
    QPlainTextEdit* editor = nullptr;
    std::function<QString(int row, int col)> stored;
    std::function<QString(int row, int col)> onDisk;
};

QString freshDataFolder()
{
    static int made = 0;
    const QString folder = test::tempDir() + QStringLiteral("/typed%1").arg(++made);
    QDir().mkpath(folder);
    return folder;
}

QString recordText(const orvi::PictureInfo& rec, int col)
{
    return col == 4 ? rec.Title : col == 5 ? rec.Comment : QString();
}

QString htmlText(const HtmlEntryList& list, int row, int col)
{
    const size_t e = size_t(row - 1);
    if (col == 6 && list.isTextArea(int(e)))
        return list.EntryTextAreas[e].Text;
    return recordText(list.EntryPics[e], col - 1);
}

OpenGrid openGrid(Grid g)
{
    if (g == Grid::HtmlList || g == Grid::HtmlTextArea) {
        auto m = std::make_shared<test::MadePage>();
        m->host.DataFolder = freshDataFolder();
        auto w = std::make_shared<frmHtmlPageMaker>(m->host, m->session);
        frmHtmlPageMaker* window = w.get();
        window->show();
        window->Timer2_Timer();
        auto* grid = window->findChild<FlexGrid*>(QStringLiteral("msfTable"));
        if (g == Grid::HtmlTextArea) {
            // A click on the first row's name column inserts a text area there, once asked.
            test::prompt().queueAnswer(MsgResult::OK);
            const double x = grid->colPos(2) + grid->colWidth(2) / 2, y = grid->rowPos(1) + grid->rowHeight(1) / 2;
            grid->pressAt(x, y);
            grid->releaseAt(x, y);
            test::runEventsUntil([&] { return window->entries().isTextArea(0) && grid->rows() == 4; }, 20000);
        }
        const HtmlMakerPaths paths = window->paths();
        return {std::make_shared<std::pair<decltype(m), decltype(w)>>(m, w),
                window,
                grid,
                window->findChild<QPlainTextEdit*>(QStringLiteral("Text3")),
                [window](int row, int col) { return htmlText(window->entries(), row, col); },
                [paths](int row, int col) {
                    auto list = std::make_unique<HtmlEntryList>();
                    LoadHtmlInfo(paths, *list);
                    return row <= list->EntryN ? htmlText(*list, row, col) : QStringLiteral("(no such entry)");
                }};
    }
    if (g == Grid::PrintList) {
        auto m = std::make_shared<test::printmaker::Maker>();
        m->host.DataFolder = freshDataFolder();
        m->select(3, QSize(40, 30));
        auto w = std::shared_ptr<frmPrintMaker>(m->open());
        frmPrintMaker* window = w.get();
        const PrintMakerPaths paths = window->paths();
        return {std::make_shared<std::pair<decltype(m), decltype(w)>>(m, w),
                window,
                window->findChild<FlexGrid*>(QStringLiteral("msfTable")),
                window->findChild<QPlainTextEdit*>(QStringLiteral("Text1")),
                [window](int row, int col) { return recordText(window->list().PrintPics[size_t(row - 1)], col); },
                [paths](int row, int col) {
                    auto list = std::make_unique<PrintList>();
                    ReadPrintInfo(paths, *list);
                    return recordText(list->PrintPics[size_t(row - 1)], col);
                }};
    }
    auto m = std::make_shared<test::pagemaker::Maker>();
    m->host.DataFolder = freshDataFolder();
    m->select(3, QSize(40, 30));
    auto w = std::shared_ptr<frmPageMaker>(m->open());
    frmPageMaker* window = w.get();
    const PageMakerPaths paths = window->paths();
    const bool titles = g == Grid::PageTitles;
    if (titles)
        window->Command1_Click(1);
    auto pageText = [](const PageTexts& texts, int row, int col) {
        return (col == 2 ? texts.PageTitles : texts.PageComments)[size_t(row - 1)];
    };
    OpenGrid open{std::make_shared<std::pair<decltype(m), decltype(w)>>(m, w),
                  window,
                  window->findChild<FlexGrid*>(titles ? QStringLiteral("msfPageTitle") : QStringLiteral("msfTable")),
                  window->findChild<QPlainTextEdit*>(titles ? QStringLiteral("Text2") : QStringLiteral("Text1")),
                  {},
                  {}};
    if (titles) {
        open.stored = [window, pageText](int row, int col) { return pageText(window->session().texts, row, col); };
        open.onDisk = [paths, pageText](int row, int col) {
            auto list = std::make_unique<PageList>();
            auto texts = std::make_unique<PageTexts>();
            ReadPageInfo(paths, *list, *texts);
            return pageText(*texts, row, col);
        };
    } else {
        open.stored = [window](int row, int col) { return recordText(window->list().PagePics[size_t(row - 1)], col); };
        open.onDisk = [paths](int row, int col) {
            auto list = std::make_unique<PageList>();
            auto texts = std::make_unique<PageTexts>();
            ReadPageInfo(paths, *list, *texts);
            return recordText(list->PagePics[size_t(row - 1)], col);
        };
    }
    return open;
}

// A real click in the middle of a grid's cell.
bool clickCell(const FlexGrid& grid, int row, int col)
{
    const double x = grid.colPos(col) + grid.colWidth(col) / 2;
    const double y = grid.rowPos(row) + grid.rowHeight(row) / 2;
    const QPoint onGrid(int(x / grid.twipsPerPixel()), int(y / grid.twipsPerPixel()));
    const QPoint at = grid.viewport()->mapToGlobal(grid.viewport()->mapFrom(&grid, onGrid));
    return test::xdotoolBesideWindow({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                                      QStringLiteral("click"), QStringLiteral("1")});
}

// The editor lies over the cell (its top left inside it).
bool editorOver(const OpenGrid& g, int row, int col)
{
    if (g.editor->isHidden() || !g.editor->hasFocus())
        return false;
    const double tpp = g.grid->twipsPerPixel();
    const QPoint at = g.grid->mapFrom(g.window, g.editor->geometry().center());
    return g.grid->colPos(col) < at.x() * tpp && at.x() * tpp < g.grid->colPos(col) + g.grid->colWidth(col) &&
           g.grid->rowPos(row) < at.y() * tpp && at.y() * tpp < g.grid->rowPos(row) + g.grid->rowHeight(row);
}

struct Case
{
    Grid grid;
    int row, col;         // the cell typed into
    int nextRow, nextCol; // the cell clicked next, or the one Tab moves to
    Leave leave;
    bool typed = true; // typed into, else left as it opened (a cell that holds text already)
};

bool key(const char* name)
{
    return test::xdotoolBesideWindow({QStringLiteral("key"), QString::fromLatin1(name)});
}

bool typeAtPace(const QString& text)
{
    return test::xdotoolBesideWindow(
        {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("--"), text});
}

} // namespace

TEST(MakerTypedClicks, AClickOnAnotherCellStoresShowsAndWritesWhatWasTypedOnlyEscapeDropsIt)
{
    ASSERT_TRUE(test::ownXServerRunning()) << "no X server for real input";
    const QString typed = QStringLiteral("Lac Leman");
    // Each case in a window of its own; a case that fails ends there, the next ones still run.
    const auto run = [&](const Case& c) {
        const OpenGrid g = openGrid(c.grid);
        ASSERT_TRUE(g.grid && g.editor);
        g.window->activateWindow();
        ASSERT_TRUE(test::runEventsUntil([&] { return g.window->isActiveWindow(); }, 20000));
        ASSERT_TRUE(clickCell(*g.grid, c.row, c.col));
        ASSERT_TRUE(test::runEventsUntil([&] { return editorOver(g, c.row, c.col); }, 20000));
        if (c.typed) {
            test::KeysRead read(g.editor);
            ASSERT_TRUE(typeAtPace(typed));
            ASSERT_TRUE(read.arrived(typed.right(1))) << read.text.toStdString();
            ASSERT_EQ(g.editor->toPlainText().toStdString(), typed.toStdString());
            // The periodic save takes the open editor's text: the work file holds it before the
            // editor is left.
            ASSERT_TRUE(test::runEventsUntil([&] { return g.onDisk(c.row, c.col) == typed; }, 60000));
        }

        if (c.leave == Leave::Tab || c.leave == Leave::ShiftTab) {
            ASSERT_TRUE(key(c.leave == Leave::Tab ? "Tab" : "shift+Tab"));
            ASSERT_TRUE(test::runEventsUntil([&] { return g.editor->isHidden(); }, 20000))
                << "Tab left the editor open";
            if (c.typed) {
                ASSERT_TRUE(test::runEventsUntil([&] { return g.stored(c.row, c.col) == typed; }, 20000))
                    << "stored: " << g.stored(c.row, c.col).toStdString();
                EXPECT_EQ(g.grid->textMatrix(c.row, c.col).toStdString(), typed.toStdString());
            }
            ASSERT_TRUE(test::runEventsUntil([&] { return g.window->focusWidget() == g.grid; }, 20000));
            EXPECT_EQ(g.grid->row(), c.nextRow);
            EXPECT_EQ(g.grid->col(), c.nextCol);
            // What is typed next opens the cell Tab chose and goes into it.
            test::KeysRead next(g.editor);
            ASSERT_TRUE(typeAtPace(QStringLiteral("Zug")));
            ASSERT_TRUE(test::runEventsUntil([&] { return editorOver(g, c.nextRow, c.nextCol); }, 20000))
                << "nothing took the keys typed after the Tab";
            ASSERT_TRUE(next.arrived(QStringLiteral("g"))) << next.text.toStdString();
            EXPECT_TRUE(g.editor->toPlainText().contains(QStringLiteral("Zug")))
                << g.editor->toPlainText().toStdString();
            ASSERT_TRUE(key("Escape"));
            ASSERT_TRUE(test::runEventsUntil([&] { return g.editor->isHidden(); }, 20000));
            EXPECT_TRUE(g.window->isVisible());
            if (!c.typed)
                return;
            EXPECT_EQ(g.stored(c.row, c.col).toStdString(), typed.toStdString());
            EXPECT_TRUE(test::runEventsUntil([&] { return g.onDisk(c.row, c.col) == typed; }, 60000))
                << "the work file holds " << g.onDisk(c.row, c.col).toStdString();
            return;
        }

        if (c.leave == Leave::Escape) {
            ASSERT_TRUE(key("Escape"));
            ASSERT_TRUE(test::runEventsUntil([&] { return g.editor->isHidden(); }, 20000));
            EXPECT_TRUE(g.window->isVisible()) << "Escape closed the window";
            EXPECT_EQ(g.window->focusWidget(), g.grid);
            EXPECT_EQ(g.stored(c.row, c.col).toStdString(), "");
            EXPECT_EQ(g.grid->textMatrix(c.row, c.col).toStdString(), "");
            EXPECT_TRUE(test::runEventsUntil([&] { return g.onDisk(c.row, c.col).isEmpty(); }, 60000))
                << "the work file keeps " << g.onDisk(c.row, c.col).toStdString();
            return;
        }

        ASSERT_TRUE(clickCell(*g.grid, c.nextRow, c.nextCol));
        // Judged the moment the text is stored: the cell left shows it at once.
        ASSERT_TRUE(test::runEventsUntil([&] { return g.stored(c.row, c.col) == typed; }, 20000))
            << "stored: " << g.stored(c.row, c.col).toStdString();
        EXPECT_EQ(g.grid->textMatrix(c.row, c.col).toStdString(), typed.toStdString());
        // The click opens the cell clicked, on its own text; the cell left still shows what is
        // stored once the window has done with the click.
        ASSERT_TRUE(test::runEventsUntil([&] { return editorOver(g, c.nextRow, c.nextCol); }, 20000));
        EXPECT_EQ(g.editor->toPlainText().toStdString(), "");
        test::runEventsUntil([] { return false; }, 300);
        EXPECT_EQ(g.grid->textMatrix(c.row, c.col).toStdString(), typed.toStdString());
        EXPECT_EQ(g.stored(c.row, c.col).toStdString(), typed.toStdString());
        EXPECT_TRUE(test::runEventsUntil([&] { return g.onDisk(c.row, c.col) == typed; }, 60000))
            << "the work file holds " << g.onDisk(c.row, c.col).toStdString();
        // Clicked again, the cell offers what is stored: typed over, it does not double.
        ASSERT_TRUE(clickCell(*g.grid, c.row, c.col));
        ASSERT_TRUE(test::runEventsUntil([&] { return editorOver(g, c.row, c.col); }, 20000));
        EXPECT_EQ(g.editor->toPlainText().toStdString(), typed.toStdString());
    };
    for (const Case& c : {
             // A title, then the next row's comment; a comment, then its own row's title.
             Case{Grid::PrintList, 2, 4, 3, 5, Leave::ClickOtherCell},
             Case{Grid::PrintList, 1, 5, 1, 4, Leave::ClickOtherCell},
             Case{Grid::PageList, 2, 4, 3, 5, Leave::ClickOtherCell},
             Case{Grid::PageList, 1, 5, 1, 4, Leave::ClickOtherCell},
             // A page title, then its comment; the comment, then the title.
             Case{Grid::PageTitles, 1, 2, 1, 3, Leave::ClickOtherCell},
             Case{Grid::PageTitles, 1, 3, 1, 2, Leave::ClickOtherCell},
             Case{Grid::PrintList, 2, 4, 0, 0, Leave::Escape},
             Case{Grid::PageList, 2, 5, 0, 0, Leave::Escape},
             Case{Grid::PageTitles, 1, 2, 0, 0, Leave::Escape},
             // The HTML maker: a title, then the next row's comment; a text area's text, then the
             // next row's title; Escape in a comment.
             Case{Grid::HtmlList, 1, 5, 2, 6, Leave::ClickOtherCell},
             Case{Grid::HtmlTextArea, 1, 6, 2, 5, Leave::ClickOtherCell},
             Case{Grid::HtmlList, 2, 6, 0, 0, Leave::Escape},
             // Tab from a row's last cell that takes text goes on to the next row's first one,
             // over the cells that take none, and Shift+Tab back; at the grid's last (first) such
             // cell it stays; a text area's row offers its text alone.
             Case{Grid::PrintList, 2, 6, 3, 3, Leave::Tab, false},
             Case{Grid::PrintList, 3, 3, 2, 6, Leave::ShiftTab, false},
             Case{Grid::PageList, 2, 5, 3, 3, Leave::Tab},
             Case{Grid::PageList, 3, 3, 2, 5, Leave::ShiftTab, false},
             Case{Grid::PageTitles, 1, 3, 1, 3, Leave::Tab},
             Case{Grid::PageTitles, 1, 2, 1, 2, Leave::ShiftTab},
             Case{Grid::HtmlList, 1, 6, 2, 3, Leave::Tab},
             Case{Grid::HtmlList, 2, 6, 2, 6, Leave::Tab},
             Case{Grid::HtmlList, 2, 3, 1, 6, Leave::ShiftTab, false},
             Case{Grid::HtmlTextArea, 1, 6, 2, 3, Leave::Tab},
             Case{Grid::HtmlTextArea, 2, 3, 1, 6, Leave::ShiftTab, false},
         }) {
        SCOPED_TRACE(testing::Message() << gridName(c.grid) << " cell " << c.row << "," << c.col << ", "
                                        << leaveName(c.leave));
        run(c);
    }
}
