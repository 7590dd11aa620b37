#include "app/dialogs/frmTextInput.h"
#include "app/dialogs/textinputlayout.h"
#include "app/dialogs/twips.h"
#include "app/dialogs/typedfield.h"
#include "tests/app/dialogs/dialogtest.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

using namespace zv;
using zv::test::child;
using zv::test::execWith;

TEST(TextInputLayout, BoxFillsTheWindowButNeverBelowItsMinimum)
{
    struct Row
    {
        double w, h;
        int boxW, boxH;
    } rows[] = {
        {7515, 4770, 7275, 4050}, // the design size
        {300, 4770, 240, 4050},   // narrowed: the box keeps 240 twips
        {7515, 500, 7275, 240},   // lower than the box's top: a small box, never negative
    };
    for (const Row& r : rows) {
        const auto l = TextInputLayout::compute(r.w, r.h);
        EXPECT_EQ(l.boxWidth, r.boxW) << r.w;
        EXPECT_EQ(l.boxHeight, r.boxH) << r.h;
    }
}

TEST(frmTextInput, OkReturnsTheEditedTextWithItsLineBreaks)
{
    frmTextInput dlg;
    dlg.setDialogTitle(QStringLiteral("3 番のコメント入力"));
    dlg.setInOutText(QStringLiteral("一行目\r\n二行目"));
    execWith(dlg, [&] {
        auto* text = child<QTextEdit>(dlg, "Text1");
        text->moveCursor(QTextCursor::End);
        QTest::keyClick(text, Qt::Key_Return);
        QTest::keyClicks(text, QStringLiteral("abc"));
        child<QPushButton>(dlg, "Command1")->click();
    });
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("3 番のコメント入力"));
    EXPECT_EQ(dlg.InOutText(), QStringLiteral("一行目\r\n二行目\r\nabc"));
}

// The window opens to be typed in: keys typed at once go into the text after what it holds, a
// space among them, and no button is pressed by them.
TEST(frmTextInput, KeysTypedAsItOpensGoIntoTheText)
{
    frmTextInput dlg;
    dlg.setInOutText(QStringLiteral("港"));
    execWith(dlg, [&] {
        QWidget* focus = dlg.focusWidget();
        ASSERT_EQ(focus, child<QTextEdit>(dlg, "Text1"));
        test::typeInto(focus, QStringLiteral("の 朝"));
        EXPECT_TRUE(dlg.isVisible()) << "a space pressed no button";
        child<QPushButton>(dlg, "Command1")->click();
    });
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.InOutText(), QStringLiteral("港の 朝"));
}

// OK without an edit is no change, whatever line breaks and characters came in (the box
// shows CR LF as one break, and a look-alike stays as stored).
TEST(frmTextInput, OkWithoutAnEditReturnsExactlyTheTextHandedIn)
{
    for (const QString& given : {QStringLiteral("一行目\r\n二行目\r\n"), QStringLiteral("a\nb"),
                                 QStringLiteral("～波ダッシュ〜"), QString()}) {
        frmTextInput dlg;
        dlg.setInOutText(given);
        execWith(dlg, [&] { child<QPushButton>(dlg, "Command1")->click(); });
        EXPECT_EQ(dlg.InOutText(), given) << given.toStdString();
    }
}

TEST(frmTextInput, CancelAndCloseBoxReturnTheTextHandedIn)
{
    for (bool closeBox : {false, true}) {
        frmTextInput dlg;
        dlg.setInOutText(QStringLiteral("元のコメント"));
        execWith(dlg, [&] {
            child<QTextEdit>(dlg, "Text1")->setPlainText(QStringLiteral("変更"));
            if (closeBox)
                dlg.close();
            else
                child<QPushButton>(dlg, "Command2")->click();
        });
        EXPECT_EQ(dlg.InOutText(), QStringLiteral("元のコメント"));
    }
}

TEST(frmTextInput, CentredAlignmentAppliesToEveryLineAndBoxFollowsTheWindow)
{
    frmTextInput dlg;
    dlg.setInOutText(QStringLiteral("a\nb\nc"));
    dlg.setAlignment(2);
    execWith(dlg, [&] {
        dlg.resize(twipsToPixels(9000), twipsToPixels(6000));
        dlg.resize(20, 30);
        child<QPushButton>(dlg, "Command1")->click();
    });
    auto* text = child<QTextEdit>(dlg, "Text1");
    EXPECT_EQ(text->width(), twipsToPixels(240));
    for (QTextBlock b = text->document()->begin(); b.isValid(); b = b.next())
        EXPECT_TRUE(text->document()->defaultTextOption().alignment() & Qt::AlignHCenter);
    EXPECT_EQ(text->document()->blockCount(), 3);
}

TEST(frmTextInput, EnterStartsANewLineInsteadOfClosing)
{
    frmTextInput dlg;
    dlg.setInOutText(QStringLiteral("x"));
    bool open = false;
    execWith(dlg, [&] {
        auto* text = child<QTextEdit>(dlg, "Text1");
        text->setFocus();
        QTest::keyClick(text, Qt::Key_Return);
        open = dlg.isVisible();
        child<QPushButton>(dlg, "Command1")->click();
    });
    EXPECT_TRUE(open);
    EXPECT_EQ(dlg.InOutText().count(QLatin1Char('\n')), 1);
}

TEST(frmTextInput, TypedJisLookAlikesComeBackInTheWindowsForm)
{
    frmTextInput dlg;
    execWith(dlg, [&] {
        child<QTextEdit>(dlg, "Text1")->setPlainText(QStringLiteral("10\u301C20\u2212"));
        child<QPushButton>(dlg, "Command1")->click();
    });
    EXPECT_EQ(dlg.InOutText(), QStringLiteral("10\uFF5E20\uFF0D"));
}

// A text for a CP932 file with characters it cannot hold: they are left out as they are
// typed, pasted or committed by an input method and named in a note beside the box (no
// message box opens), the rest stays where it was given, and OK takes it.
TEST(frmTextInput, ACharacterTheFileCannotHoldIsLeftOutAsItIsGivenAndTheRestTaken)
{
    frmTextInput dlg;
    dlg.setStoredAs(QStringLiteral("3 番のコメント"), QStringLiteral("表示ページコメントレイアウト"));
    dlg.setInOutText(QStringLiteral("旅"));
    QStringList notes;
    execWith(dlg, [&] {
        auto* text = child<QTextEdit>(dlg, "Text1");
        text->moveCursor(QTextCursor::End);
        test::typeInto(text, QStringLiteral(" Z\u00fcrich und Gen\u00e8ve"));
        notes << ShownTypedNote(text);
        QApplication::clipboard()->setText(QStringLiteral(" 🎉 am See"));
        text->paste();
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("。\u00e9"));
        QApplication::sendEvent(text, &commit);
        notes << ShownTypedNote(text);
        child<QPushButton>(dlg, "Command1")->click();
    });
    EXPECT_TRUE(test::prompt().shown().isEmpty()) << test::prompt().shownTexts().join(u'|').toStdString();
    ASSERT_EQ(notes.size(), 2);
    // Every character left out since the box took the keyboard is named.
    EXPECT_TRUE(notes[0].startsWith(QStringLiteral("「3 番のコメント」に保存できない文字「\u00fc」「\u00e8」")))
        << notes[0].toStdString();
    EXPECT_TRUE(notes[1].contains(QStringLiteral("「\u00fc」「\u00e8」「🎉」「\u00e9」"))) << notes[1].toStdString();
    EXPECT_EQ(dlg.InOutText(), QStringLiteral("旅 Zrich und Genve  am See。"));
}
