// The edit boxes whose texts go into an information file, each kind taken the same way: a
// character the file cannot hold, typed, pasted or committed by an input method, is left out
// alone and named in a note beside the box, no message box opens, and everything else stays
// where it was given, the cursor after it.

#include "app/dialogs/typedfield.h"
#include "control/base/recordwriter.h"
#include "tests/app/dialogs/dialogtest.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>

#include <algorithm>
#include <functional>
#include <ostream>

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
    {"plainTextEdit", [] { return new TypedPlainTextEdit; },
     [](QWidget* w, const QString& t) {
         static_cast<QPlainTextEdit*>(w)->setPlainText(t);
         static_cast<QPlainTextEdit*>(w)->moveCursor(QTextCursor::End);
     },
     [](QWidget* w) { return static_cast<QPlainTextEdit*>(w)->toPlainText(); },
     [](QWidget* w) { return static_cast<QPlainTextEdit*>(w)->textCursor().position(); }},
    {"lineEdit", [] { return new TypedLineEdit; },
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
    EXPECT_TRUE(test::prompt().shown().isEmpty()) << "no message box takes the keyboard";
    EXPECT_TRUE(ShownTypedNote(box.get()).startsWith(QStringLiteral("「タイトル」に保存できない文字「\u00e9」")))
        << ShownTypedNote(box.get()).toStdString();
    EXPECT_TRUE(box->hasFocus() || !QApplication::focusWidget());

    // A text set in the middle: only its refused characters go.
    c.open(box.get(), QStringLiteral("ab\u00fc😀cd"));
    EXPECT_EQ(c.text(box.get()), QStringLiteral("abcd"));
    EXPECT_TRUE(ShownTypedNote(box.get()).contains(QStringLiteral("「\u00fc」「😀」")));
    EXPECT_TRUE(test::prompt().shown().isEmpty());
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

namespace {

// Every kind of box, wired as the windows wire it, with a text already in it and the cursor
// in its middle ("海辺|の家").
struct WiredBox
{
    const char* name;
    std::function<QWidget*()> make;
    std::function<QString(QWidget*)> text;
    std::function<int(QWidget*)> cursor;
};

template <class Box> void placeCursor(Box* box, int at)
{
    QTextCursor c = box->textCursor();
    c.setPosition(at);
    box->setTextCursor(c);
}

const WiredBox kWired[] = {
    {"lineEditCheckedAtEachChange",
     [] {
         auto* box = new TypedLineEdit(QStringLiteral("海辺の家"));
         QObject::connect(box, &QLineEdit::textChanged, box, [box] {
             AcceptTypedText(box, QStringLiteral("ページタイトル"), TypedKind::FreeText, QStringLiteral("表"));
         });
         box->setCursorPosition(2);
         return box;
     },
     [](QWidget* w) { return static_cast<QLineEdit*>(w)->text(); },
     [](QWidget* w) { return static_cast<QLineEdit*>(w)->cursorPosition(); }},
    {"gridCellBox",
     [] {
         auto* box = new TypedPlainTextEdit;
         box->setPlainText(QStringLiteral("海辺の家"));
         RefuseUnstorableAsTyped(
             box, [] { return QStringLiteral("タイトル"); }, TypedKind::FreeText, QStringLiteral("表"));
         placeCursor(box, 2);
         return box;
     },
     [](QWidget* w) { return static_cast<QPlainTextEdit*>(w)->toPlainText(); },
     [](QWidget* w) { return static_cast<QPlainTextEdit*>(w)->textCursor().position(); }},
    {"textWindowBox",
     [] {
         auto* box = new TypedTextEdit;
         box->setPlainText(QStringLiteral("海辺の家"));
         RefuseUnstorableAsTyped(
             box, [] { return QStringLiteral("コメント"); }, TypedKind::FreeText, QStringLiteral("表"));
         placeCursor(box, 2);
         return box;
     },
     [](QWidget* w) { return static_cast<QTextEdit*>(w)->toPlainText(); },
     [](QWidget* w) { return static_cast<QTextEdit*>(w)->textCursor().position(); }},
    // A plain line edit made elsewhere, gated as an input box's field is.
    {"gatedPlainLineEdit",
     [] {
         auto* box = new QLineEdit(QStringLiteral("海辺の家"));
         GateLineEdit(box, QStringLiteral("タイトル"), TypedKind::FreeText, QStringLiteral("表"));
         box->setCursorPosition(2);
         return box;
     },
     [](QWidget* w) { return static_cast<QLineEdit*>(w)->text(); },
     [](QWidget* w) { return static_cast<QLineEdit*>(w)->cursorPosition(); }},
};

struct Given
{
    const char* name;
    std::function<void(QWidget*, const QString&)> give;
};

const Given kGiven[] = {
    {"paste",
     [](QWidget* box, const QString& text) {
         QApplication::clipboard()->setText(text);
         QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
     }},
    {"contextMenuPaste",
     [](QWidget* box, const QString& text) {
         QApplication::clipboard()->setText(text);
         QContextMenuEvent open(QContextMenuEvent::Keyboard, QPoint(2, 2), box->mapToGlobal(QPoint(2, 2)));
         QApplication::sendEvent(box, &open);
         auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
         ASSERT_TRUE(menu);
         // Qt's own texts for the item (its actions have no names).
         const QStringList paste{QCoreApplication::translate("QLineEdit", "&Paste"),
                                 QCoreApplication::translate("QWidgetTextControl", "&Paste")};
         for (QAction* action : menu->actions())
             if (std::any_of(paste.cbegin(), paste.cend(),
                             [&](const QString& p) { return action->text().startsWith(p); }))
                 action->trigger();
         menu->close();
     }},
    {"inputMethodCommit",
     [](QWidget* box, const QString& text) {
         QInputMethodEvent preedit(QStringLiteral("なら"), {});
         QApplication::sendEvent(box, &preedit);
         QInputMethodEvent commit;
         commit.setCommitString(text);
         QApplication::sendEvent(box, &commit);
     }},
};

void PrintTo(const WiredBox& box, std::ostream* out)
{
    *out << box.name;
}

void PrintTo(const Given& given, std::ostream* out)
{
    *out << given.name;
}

class GivenText : public ::testing::TestWithParam<std::tuple<WiredBox, Given>>
{
};

TEST_P(GivenText, KeepsItsStorableRestWhereItWasGivenAndNamesWhatWasLeftOut)
{
    const auto& [wired, given] = GetParam();
    std::unique_ptr<QWidget> box(wired.make());
    box->show();
    box->setFocus();

    given.give(box.get(), QStringLiteral("夏の家族旅行🎉京都と奈良"));
    EXPECT_EQ(wired.text(box.get()), QStringLiteral("海辺夏の家族旅行京都と奈良の家"));
    EXPECT_EQ(wired.cursor(box.get()), 2 + 11);
    EXPECT_TRUE(test::prompt().shown().isEmpty()) << "no message box takes the keyboard";
    const QString note = ShownTypedNote(box.get());
    EXPECT_TRUE(note.contains(QStringLiteral("「🎉」"))) << note.toStdString();
    EXPECT_TRUE(note.contains(QStringLiteral("そのまま残しています"))) << note.toStdString();

    // Past what a record holds: what was given is cut where it no longer fits, the text
    // around it kept. (A line edit holds fewer characters than that.)
    if (qobject_cast<QLineEdit*>(box.get()))
        return;
    const QString longText(orvi::RecordWriter::kMaxTextBytes, QLatin1Char('x'));
    given.give(box.get(), longText);
    const QString after = wired.text(box.get());
    EXPECT_TRUE(IsStorableTypedText(after, TypedKind::FreeText));
    EXPECT_FALSE(IsStorableTypedText(after + QLatin1Char('x'), TypedKind::FreeText));
    EXPECT_TRUE(after.startsWith(QStringLiteral("海辺夏の家族旅行京都と奈良x")));
    EXPECT_TRUE(after.endsWith(QStringLiteral("x\u306e\u5bb6")));
    EXPECT_TRUE(ShownTypedNote(box.get()).contains(QStringLiteral("これより長くは入力できません")));
    EXPECT_TRUE(test::prompt().shown().isEmpty());
}

// Control characters are no text: an escape, a bell, a NUL and a tab with no character on one
// side on its line (in the box) are left out alone and named in the same note as the characters
// the file cannot hold; a tab between two characters becomes a space (each of a run one), as the
// columns of a table pasted stay apart; a line break stays in a box of lines and is left out of a
// line edit.
TEST_P(GivenText, LeavesOutControlCharactersAndNamesThemAndKeepsTheLinesOfABoxOfLines)
{
    const auto& [wired, given] = GetParam();
    std::unique_ptr<QWidget> box(wired.make());
    box->show();
    box->setFocus();

    given.give(box.get(), QStringLiteral("\ta\tb\x1b"
                                         "c\x07"
                                         "d") +
                              QChar(0) + QStringLiteral("e\t\r\nf\u00e9\t\tg\t"));
    const bool lines = !qobject_cast<QLineEdit*>(box.get());
    // The tabs at its ends stand between the box's text and what was given.
    EXPECT_EQ(wired.text(box.get()),
              lines ? QStringLiteral("海辺 a bcde\nf  g の家") : QStringLiteral("海辺 a bcdef  g の家"));
    EXPECT_EQ(wired.cursor(box.get()), lines ? 2 + 13 : 2 + 12);
    EXPECT_TRUE(test::prompt().shown().isEmpty()) << "no message box takes the keyboard";
    const QString note = ShownTypedNote(box.get());
    for (const char* named :
         {"「タブ」", "「制御文字 U+001B」", "「制御文字 U+0007」", "「制御文字 U+0000」", "「\u00e9」"})
        EXPECT_TRUE(note.contains(QString::fromUtf8(named))) << named << " in " << note.toStdString();
    EXPECT_EQ(note.contains(QStringLiteral("「改行」")), !lines) << note.toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryBoxKind, GivenText,
                         ::testing::Combine(::testing::ValuesIn(kWired), ::testing::ValuesIn(kGiven)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// A text given whole (a grid cell's as its edit ends): each tab between two characters of a line
// becomes a space, which loses nothing and is not named; one at a line's start or end is left
// out and named; the line breaks of a box of lines stay.
TEST(GivenWhole, TakesTabsAsInAPaste)
{
    const struct
    {
        const char* given;
        const char* lines;   // kept by a box of lines
        const char* oneLine; // kept by a line edit
        bool named;          // a tab is named in the note
    } cases[] = {
        {"P\tQ", "P Q", "P Q", false},        {"P\t\t\tQ", "P   Q", "P   Q", false}, {"\tP\t", "P", "P", true},
        {"P\t\r\n\tQ", "P\r\nQ", "PQ", true}, {"P\t\x1bQ", "P Q", "P Q", false},     {"\t\t", "", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        const QString given = QString::fromLatin1(c.given);
        QPlainTextEdit lines;
        QLineEdit oneLine;
        EXPECT_EQ(AcceptTypedText(&lines, QStringLiteral("タイトル"), given, TypedKind::FreeText, QStringLiteral("表")),
                  QString::fromLatin1(c.lines));
        EXPECT_EQ(
            AcceptTypedText(&oneLine, QStringLiteral("タイトル"), given, TypedKind::FreeText, QStringLiteral("表")),
            QString::fromLatin1(c.oneLine));
        EXPECT_EQ(ShownTypedNote(&lines).contains(QStringLiteral("「タブ」")), c.named)
            << ShownTypedNote(&lines).toStdString();
    }
}

// The field of a box whose answer goes into no file as text (a number, a search word): only
// control characters are left out and named; any other character stays.
TEST(GatedLineEdit, OfNoStoredTextLeavesOutOnlyControlCharacters)
{
    QLineEdit box;
    GateLineEdit(&box, QStringLiteral("検索最大数"), TypedKind::FreeText, QStringLiteral("検索最大数"), true);
    box.show();
    box.setFocus();
    QApplication::clipboard()->setText(QStringLiteral("\t1\t2\u00e9\x1b"));
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box.text(), QStringLiteral("1 2\u00e9"));
    const QString note = ShownTypedNote(&box);
    EXPECT_TRUE(note.contains(QStringLiteral("「検索最大数」"))) << note.toStdString();
    EXPECT_TRUE(note.contains(QStringLiteral("「タブ」")) && note.contains(QStringLiteral("「制御文字 U+001B」")))
        << note.toStdString();
    EXPECT_FALSE(note.contains(QStringLiteral("\u00e9"))) << note.toStdString();
    // An empty paste changes nothing.
    QApplication::clipboard()->clear();
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box.text(), QStringLiteral("1 2\u00e9"));
}

// The wave dash and its kin stay mapped to what the file holds, never left out.
TEST(TakeTypedText, MapsLookAlikesAndLeavesOutOnlyWhatCannotBeStored)
{
    const TypedTake take =
        TakeTypedText(QStringLiteral("タイトル"), QStringLiteral("A\u301CB\u00e9C"), 5, QString(), TypedKind::FreeText);
    EXPECT_EQ(take.kept, QStringLiteral("A\u301CBC"));
    EXPECT_EQ(take.cursor, 4);
    EXPECT_EQ(StoredFormOf(take.kept, TypedKind::FreeText), QStringLiteral("A\uFF5EBC"));
    EXPECT_TRUE(take.note.contains(QStringLiteral("「\u00e9」")));
    EXPECT_FALSE(take.note.contains(QStringLiteral("\u301C")));
    // A name keeps its characters exactly: nothing is mapped for it.
    EXPECT_EQ(StoredFormOf(QStringLiteral("a\u301Cb"), TypedKind::FileName), QStringLiteral("a\u301Cb"));
}

} // namespace
