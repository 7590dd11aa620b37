// The print and page makers' lists open a cell's editor the same way, as the user clicks: one
// click opens it, a second click or a double click leaves it open, and what is typed next goes
// into the cell; typing on the chosen cell with no editor open starts editing it after its text.
#include "tests/app/dialogs/dialogtest.h"
#include "tests/app/printing/pagemaker/pagemakerfixture.h"
#include "tests/app/printing/printmaker/printmakerfixture.h"
#include "tests/support/gridclicks.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>

#include <functional>
#include <memory>

using namespace zv;

namespace {

// One maker's window open on three pictures, and the title of its second entry.
struct OpenMaker
{
    std::shared_ptr<void> keep; // the maker's fixture and window
    QWidget* window = nullptr;
    std::function<QString()> secondTitle;
};

// Each window on a data folder of its own: no work of an earlier one comes back.
QString freshDataFolder()
{
    static int made = 0;
    const QString folder = test::tempDir() + QStringLiteral("/data%1").arg(++made);
    QDir().mkpath(folder);
    return folder;
}

OpenMaker printMaker()
{
    auto m = std::make_shared<test::printmaker::Maker>();
    m->host.DataFolder = freshDataFolder();
    m->select(3, QSize(40, 30));
    auto w = std::shared_ptr<frmPrintMaker>(m->open());
    frmPrintMaker* window = w.get();
    return {std::make_shared<std::pair<decltype(m), decltype(w)>>(m, w), window,
            [window] { return window->list().PrintPics[1].Title; }};
}

OpenMaker pageMaker()
{
    auto m = std::make_shared<test::pagemaker::Maker>();
    m->host.DataFolder = freshDataFolder();
    m->select(3, QSize(40, 30));
    auto w = std::shared_ptr<frmPageMaker>(m->open());
    frmPageMaker* window = w.get();
    return {std::make_shared<std::pair<decltype(m), decltype(w)>>(m, w), window,
            [window] { return window->list().PagePics[1].Title; }};
}

// Types where the keys go: each key to the window's focus as it is then.
void typeHere(QWidget& window, const QString& text)
{
    for (const QChar c : text) {
        QWidget* focus = window.focusWidget();
        ASSERT_NE(focus, nullptr);
        test::typeInto(focus, QString(c));
    }
}

void pressReturn(QWidget& window)
{
    QWidget* focus = window.focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, Qt::Key_Return);
}

const std::vector<std::pair<const char*, OpenMaker (*)()>> kMakers{{"print maker", printMaker},
                                                                   {"page maker", pageMaker}};

} // namespace

TEST(MakerCellClicks, EveryWayOfClickingATitleLeavesItsEditorOpenForTheKeys)
{
    for (const auto& [name, open] : kMakers) {
        for (const test::Clicks clicks : {test::Clicks::One, test::Clicks::TwoApart, test::Clicks::Double}) {
            SCOPED_TRACE(std::string(name) + ", " + test::clicksName(clicks));
            const OpenMaker m = open();
            ASSERT_TRUE(m.secondTitle().isEmpty());
            auto* grid = m.window->findChild<FlexGrid*>(QStringLiteral("msfTable"));
            test::clickCell(*grid, 2, 4, clicks);
            auto* box = qobject_cast<QPlainTextEdit*>(m.window->focusWidget());
            ASSERT_NE(box, nullptr) << "no editor has the keys";
            EXPECT_TRUE(box->isVisible());
            typeHere(*m.window, QStringLiteral("湖 Lac"));
            pressReturn(*m.window);
            EXPECT_EQ(m.secondTitle(), QStringLiteral("湖 Lac"));
            EXPECT_FALSE(box->isVisible());
        }
    }
}

TEST(MakerCellClicks, TypingOnTheChosenCellStartsEditingItAfterItsText)
{
    for (const auto& [name, open] : kMakers) {
        SCOPED_TRACE(name);
        const OpenMaker m = open();
        auto* grid = m.window->findChild<FlexGrid*>(QStringLiteral("msfTable"));
        test::clickCell(*grid, 2, 4);
        typeHere(*m.window, QStringLiteral("湖"));
        pressReturn(*m.window);
        ASSERT_EQ(m.secondTitle(), QStringLiteral("湖"));
        ASSERT_EQ(m.window->focusWidget(), grid)
            << "the cell is chosen, no editor open: " << m.window->focusWidget()->objectName().toStdString();
        typeHere(*m.window, QStringLiteral("の朝"));
        pressReturn(*m.window);
        EXPECT_EQ(m.secondTitle(), QStringLiteral("湖の朝"));
    }
}
