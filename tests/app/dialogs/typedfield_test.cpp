// The in-place edit boxes of the grids and pages, checked as they are typed in: a character
// the file cannot hold is taken out as it comes and named, everything else typed stays, and
// the box is given back its edit after the refusal.

#include "app/dialogs/typedfield.h"
#include "tests/app/dialogs/dialogtest.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>

#include <functional>

using namespace zv;

namespace {

// One kind of box, driven as a user types into it.
struct BoxCase
{
    const char* name;
    std::function<QWidget*()> make;
    std::function<void(QWidget*, const QString&)> open; // the cell's stored text, as the grid sets it
    std::function<QString(QWidget*)> text;
    std::function<int(QWidget*)> cursor;
};

const BoxCase kBoxes[] = {
    {"plainTextEdit", [] { return new QPlainTextEdit; },
     [](QWidget* w, const QString& t) {
         static_cast<QPlainTextEdit*>(w)->setPlainText(t);
         static_cast<QPlainTextEdit*>(w)->moveCursor(QTextCursor::End);
     },
     [](QWidget* w) { return static_cast<QPlainTextEdit*>(w)->toPlainText(); },
     [](QWidget* w) { return static_cast<QPlainTextEdit*>(w)->textCursor().position(); }},
    {"lineEdit", [] { return new QLineEdit; },
     [](QWidget* w, const QString& t) { static_cast<QLineEdit*>(w)->setText(t); },
     [](QWidget* w) { return static_cast<QLineEdit*>(w)->text(); },
     [](QWidget* w) { return static_cast<QLineEdit*>(w)->cursorPosition(); }},
};

class TypedBox : public ::testing::TestWithParam<BoxCase>
{
protected:
    void SetUp() override
    {
        box.reset(GetParam().make());
        if (auto* plain = qobject_cast<QPlainTextEdit*>(box.get()))
            RefuseUnstorableAsTyped(
                plain, [this] { return field; }, TypedKind::FreeText, QStringLiteral("表"));
        else
            RefuseUnstorableAsTyped(
                static_cast<QLineEdit*>(box.get()), [this] { return field; }, TypedKind::FreeText,
                QStringLiteral("表"));
    }
    QString field = QStringLiteral("タイトル");
    std::unique_ptr<QWidget> box;
};

TEST_P(TypedBox, ARefusedCharacterIsTakenOutAndNamedTheRestStays)
{
    const BoxCase& c = GetParam();
    // Opened hidden on a stored text, as a grid opens its box over a cell.
    c.open(box.get(), QStringLiteral("海辺"));
    box->show();
    box->setFocus();
    test::typeInto(box.get(), QStringLiteral(" Caf"));
    test::typeInto(box.get(), QStringLiteral("\u00e9"));
    test::typeInto(box.get(), QStringLiteral(" \u301C du Lac"));
    EXPECT_EQ(c.text(box.get()), QStringLiteral("海辺 Caf \u301C du Lac"));
    EXPECT_EQ(c.cursor(box.get()), c.text(box.get()).size());
    ASSERT_EQ(test::prompt().shown().size(), 1) << "the wave dash is stored as its look-alike";
    EXPECT_EQ(test::prompt().shown()[0].title, QStringLiteral("表"));
    EXPECT_TRUE(test::prompt().shown()[0].text.startsWith(QStringLiteral("「タイトル」には保存できない文字「\u00e9」")))
        << test::prompt().shown()[0].text.toStdString();
    EXPECT_FALSE(box->property(kRefusingTypedText).toBool());

    // A paste in the middle: only its refused characters go.
    test::prompt().clear();
    c.open(box.get(), QStringLiteral("ab\u00fc😀cd"));
    EXPECT_EQ(c.text(box.get()), QStringLiteral("abcd"));
    ASSERT_EQ(test::prompt().shown().size(), 1);
    EXPECT_TRUE(test::prompt().shown()[0].text.contains(QStringLiteral("「\u00fc」「😀」")));
}

TEST_P(TypedBox, ABoxOfNoSuchFieldAndAHiddenBoxAreLeftAlone)
{
    const BoxCase& c = GetParam();
    c.open(box.get(), QStringLiteral("\u00e9t\u00e9"));
    box->show();
    field.clear(); // a date or a number column
    test::typeInto(box.get(), QStringLiteral("\u00fc"));
    EXPECT_TRUE(c.text(box.get()).endsWith(QStringLiteral("\u00fc")));
    EXPECT_TRUE(test::prompt().shown().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(InPlaceBoxes, TypedBox, ::testing::ValuesIn(kBoxes),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
