/*
 * Tests the explanation box: its twips layout from ExpMsgBoxLayout, the rules that turn a Cancel
 * press and the check box into a go-on decision and a new flag, the recycle-explanation rules, and
 * frmExpMsgBox driven through execWith. A timer named Timer1 moves the focus to Cancel a moment
 * after the box is shown. Tests about focus, Enter and the default look therefore wait for that
 * timer with focusSettled before they check or press anything.
 */
#include "app/dialogs/explanationflag.h"
#include "app/dialogs/expmsgboxlayout.h"
#include "app/dialogs/frmExpMsgBox.h"
#include "app/dialogs/twips.h"
#include "tests/app/dialogs/dialogtest.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace zv;
using zv::test::child;
using zv::test::execWith;

TEST(ExpMsgBoxLayout, ShortTextGetsTheMinimumWidthAndButtonsUnderTheText)
{
    // compute takes the text width and height in twips and whether Cancel is shown. Short text
    // gets the minimum width: 4680 without Cancel, 5895 with it. The check box sits at 120 + 180 +
    // 240 = 540, OK 60 above that, Cancel at left 4455 on the same line, and the height is 120 +
    // 180 + 720 = 1020.
    const auto plain = ExpMsgBoxLayout::compute(600, 180, false);
    EXPECT_EQ(plain.clientWidth, 4680);
    const auto withCancel = ExpMsgBoxLayout::compute(600, 180, true);
    EXPECT_EQ(withCancel.clientWidth, 5895);
    EXPECT_EQ(withCancel.checkTop, 120 + 180 + 240);
    EXPECT_EQ(withCancel.okTop, withCancel.checkTop - 60);
    EXPECT_EQ(withCancel.cancelLeft, 4455);
    EXPECT_EQ(withCancel.cancelTop, withCancel.okTop);
    EXPECT_EQ(withCancel.clientHeight, 120 + 180 + 720);
}

TEST(ExpMsgBoxLayout, LongLineWidensTheBoxToTheLinePlusMargin)
{
    // A 9000.4-wide line gives 120 + 9000 + 120 = 9240. The fraction is dropped and a 120 margin
    // is added on each side.
    const auto l = ExpMsgBoxLayout::compute(9000.4, 400, true);
    EXPECT_EQ(l.clientWidth, 120 + 9000 + 120);
}

// One row of the outcome table: its inputs, then the expected go-on result and flag.
struct OutcomeRow
{
    const char* what;
    bool cancelOffered;
    bool cancelPressed;
    int checkValue;
    int flagBefore;
    bool proceed;
    int flagAfter;
};

class ExplanationOutcomeTable : public ::testing::TestWithParam<OutcomeRow>
{
};

TEST_P(ExplanationOutcomeTable, FlagAndGoOn)
{
    const OutcomeRow& r = GetParam();
    const ExplanationOutcome o = explanationOutcome(r.cancelOffered, r.cancelPressed, r.checkValue, r.flagBefore);
    EXPECT_EQ(o.proceed, r.proceed) << r.what;
    EXPECT_EQ(o.flag, r.flagAfter) << r.what;
}

// The rows say that a ticked box turns the flag to 0 only when the user goes on, that Cancel keeps
// the flag whatever the tick, and that CancelPressed is ignored when no Cancel was offered.
INSTANTIATE_TEST_SUITE_P(Matrix, ExplanationOutcomeTable,
                         ::testing::Values(OutcomeRow{"OK, clear", true, false, 0, 1, true, 1},
                                           OutcomeRow{"OK, ticked: explanation off", true, false, 1, 1, true, 0},
                                           OutcomeRow{"Cancel, clear", true, true, 0, 1, false, 1},
                                           OutcomeRow{"Cancel after ticking leaves the flag", true, true, 1, 1, false,
                                                      1},
                                           OutcomeRow{"no Cancel offered, ticked", false, false, 1, 1, true, 0},
                                           OutcomeRow{"no Cancel offered: a stray CancelPressed is not a refusal",
                                                      false, true, 0, 1, true, 1}));

// The rows expect the explanation to be due when the first argument is 1, and otherwise only from
// 6 upward (5 is not due). The initial check value is the inverse of its argument. A Cancel here
// stops with flag 0.
TEST(RecycleExplanation, ShownForManyFilesAndFlagFollowsTheCheckBox)
{
    EXPECT_TRUE(recycleExplanationDue(1, 1));
    EXPECT_FALSE(recycleExplanationDue(0, 5));
    EXPECT_TRUE(recycleExplanationDue(0, 6));
    EXPECT_EQ(recycleInitialCheckValue(0), 1);
    EXPECT_EQ(recycleInitialCheckValue(1), 0);
    EXPECT_EQ(recycleExplanationOutcome(false, 0, 0).flag, 1);
    EXPECT_EQ(recycleExplanationOutcome(false, 1, 1).flag, 0);
    EXPECT_FALSE(recycleExplanationOutcome(true, 0, 0).proceed);
    EXPECT_EQ(recycleExplanationOutcome(true, 0, 0).flag, 0);
}

namespace {

// The check value is always reset to 0 and the title is always the same. Callers that need another
// check value set it after this call.
void fill(frmExpMsgBox& box, const QString& text, bool check, bool cancel, bool cancelFocus)
{
    box.setExpMsg(text);
    box.setCheckBox(check);
    box.setCheckValue(0);
    box.setCancelButtonVisible(cancel);
    box.setCancelFocus(cancelFocus);
    box.setWindowTitle(QStringLiteral("説明"));
}

// True once the shown box holds the keyboard and its timer has given Cancel the focus (or had
// nothing to give), however late the timer fires.
bool focusSettled(frmExpMsgBox& box)
{
    // Polls for up to 30000 ms and returns false on timeout, which the calling EXPECT_TRUE
    // reports.
    return QTest::qWaitFor([&] { return box.isActiveWindow() && !child<QTimer>(box, "Timer1")->isActive(); }, 30000);
}

} // namespace

TEST(frmExpMsgBox, ShortTextKeepsTheMinimumSize)
{
    for (bool cancel : {false, true}) {
        frmExpMsgBox box;
        fill(box, QStringLiteral("短い"), true, cancel, false);
        // The expected widths are the layout minimums from the first layout test, in pixels. Equal
        // minimum and maximum sizes mean the user cannot resize the box.
        execWith(box, [&] { child<QPushButton>(box, "OKButton")->click(); });
        EXPECT_EQ(box.width(), twipsToPixels(cancel ? 5895 : 4680));
        EXPECT_EQ(box.minimumSize(), box.maximumSize()) << "fixed border";
        EXPECT_EQ(child<QPushButton>(box, "CancelButton")->isVisibleTo(&box), cancel);
    }
}

TEST(frmExpMsgBox, LongLineWidensTheBoxWithoutWrapping)
{
    frmExpMsgBox box;
    const QString line(200, QChar(u'あ'));
    // The text has three CRLF breaks (line, long line, empty line, line), and the label is
    // expected to hold exactly three LF breaks. The CRLFs become LFs and the 200-character line
    // adds no wrap of its own.
    fill(box, QStringLiteral("一行目\r\n") + line + QStringLiteral("\r\n\r\n三行目"), true, true, false);
    execWith(box, [&] { child<QPushButton>(box, "OKButton")->click(); });
    auto* label = child<QLabel>(box, "Label1");
    EXPECT_EQ(label->text().count(QLatin1Char('\n')), 3);
    EXPECT_GT(box.width(), twipsToPixels(5895));
    EXPECT_LE(label->geometry().right(), box.width());
    // The buttons sit under the text.
    EXPECT_GT(child<QPushButton>(box, "OKButton")->y(), label->geometry().bottom());
}

TEST(frmExpMsgBox, CancelAfterTickingReportsBothAndOkClearsCancel)
{
    frmExpMsgBox box;
    fill(box, QStringLiteral("フォルダをアルバムにします"), true, true, true);
    execWith(box, [&] {
        // Ticking and then pressing Cancel reports both facts as they are. The outcome rules, not
        // the box, decide that the flag then stays.
        child<QCheckBox>(box, "Check1")->click();
        child<QPushButton>(box, "CancelButton")->click();
    });
    EXPECT_TRUE(box.CancelPressed());
    EXPECT_EQ(box.CheckValue(), 1);

    frmExpMsgBox ok;
    fill(ok, QStringLiteral("x"), true, true, false);
    execWith(ok, [&] { child<QPushButton>(ok, "OKButton")->click(); });
    EXPECT_FALSE(ok.CancelPressed());
    EXPECT_EQ(ok.CheckValue(), 0);
}

TEST(frmExpMsgBox, CloseBoxAfterTickingCountsAsOk)
{
    frmExpMsgBox box;
    fill(box, QStringLiteral("説明"), true, true, false);
    execWith(box, [&] {
        // The close box after a tick is reported like OK: CancelPressed is false and the tick is
        // kept.
        child<QCheckBox>(box, "Check1")->click();
        box.close();
    });
    EXPECT_FALSE(box.CancelPressed());
    EXPECT_EQ(box.CheckValue(), 1);
}

TEST(frmExpMsgBox, HiddenCheckBoxReturnsTheGivenValueAndButtonsKeepTheirHeight)
{
    frmExpMsgBox with;
    fill(with, QStringLiteral("説明"), true, false, false);
    execWith(with, [&] { child<QPushButton>(with, "OKButton")->click(); });
    frmExpMsgBox without;
    fill(without, QStringLiteral("説明"), false, false, false);
    // With the check box hidden, CheckValue returns the value given. OK sits at the same height as
    // in the box with the check box, so the buttons keep their place.
    without.setCheckValue(1);
    execWith(without, [&] { child<QPushButton>(without, "OKButton")->click(); });
    EXPECT_FALSE(child<QCheckBox>(without, "Check1")->isVisibleTo(&without));
    EXPECT_EQ(without.CheckValue(), 1);
    EXPECT_EQ(child<QPushButton>(without, "OKButton")->y(), child<QPushButton>(with, "OKButton")->y());
}

TEST(frmExpMsgBox, CancelFocusMovesTheFocusOnlyWhenCancelIsShown)
{
    // Cancel focus is asked for in both passes, but the focus is expected to move only when Cancel
    // is shown. Otherwise it stays on OK.
    for (bool cancelShown : {true, false}) {
        frmExpMsgBox box;
        fill(box, QStringLiteral("説明"), true, cancelShown, true);
        QWidget* focused = nullptr;
        execWith(box, [&] {
            box.activateWindow();
            EXPECT_TRUE(focusSettled(box));
            focused = QApplication::focusWidget();
            child<QPushButton>(box, "OKButton")->click();
        });
        EXPECT_EQ(focused, child<QPushButton>(box, cancelShown ? "CancelButton" : "OKButton")) << cancelShown;
    }
}

TEST(frmExpMsgBox, EnterPressesTheFocusedButton)
{
    // A confirmation puts the focus on Cancel, so Enter refuses; a plain explanation keeps it on OK.
    for (bool cancelFocus : {true, false}) {
        frmExpMsgBox box;
        fill(box, QStringLiteral("説明"), true, true, cancelFocus);
        execWith(box, [&] {
            box.activateWindow();
            EXPECT_TRUE(focusSettled(box));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        EXPECT_EQ(box.CancelPressed(), cancelFocus);
    }
}

TEST(frmExpMsgBox, EscapeAnswersCancelOnlyWhereCancelIsShown)
{
    // Escape is expected to close the box as Cancel only when Cancel is shown. Otherwise the box
    // stays open, and the test closes it with OK so the loop ends.
    for (bool cancelShown : {true, false}) {
        frmExpMsgBox box;
        fill(box, QStringLiteral("説明"), true, cancelShown, false);
        bool stillOpen = false;
        execWith(box, [&] {
            QTest::keyClick(&box, Qt::Key_Escape);
            stillOpen = box.isVisible();
            if (stillOpen)
                child<QPushButton>(box, "OKButton")->click();
        });
        EXPECT_EQ(stillOpen, !cancelShown) << cancelShown;
        EXPECT_EQ(box.CancelPressed(), cancelShown) << cancelShown;
    }
}

TEST(frmExpMsgBox, TheFocusedButtonLooksLikeTheDefault)
{
    // A confirmation's Cancel takes the focus a moment after the box is shown, and the
    // default look goes with it.
    frmExpMsgBox box;
    fill(box, QStringLiteral("説明"), true, true, true);
    auto* ok = child<QPushButton>(box, "OKButton");
    auto* cancel = child<QPushButton>(box, "CancelButton");
    bool okFirst = false, cancelAfter = false, okAfter = true;
    execWith(box, [&] {
        box.activateWindow();
        // This is read before the timer can have fired, so OK still has the default look here.
        okFirst = ok->isDefault();
        EXPECT_TRUE(focusSettled(box));
        cancelAfter = cancel->isDefault();
        okAfter = ok->isDefault();
        ok->click();
    });
    EXPECT_TRUE(okFirst);
    EXPECT_TRUE(cancelAfter);
    EXPECT_FALSE(okAfter);
}

TEST(frmExpMsgBox, ClickOnTheTextCopiesOnlyWhenEnabled)
{
    for (bool enabled : {false, true}) {
        // The clipboard is set before each pass so an unchanged clipboard is visible. When copying
        // is enabled, a click on the label copies its text with CRLF turned into LF, and a tooltip
        // is shown only in that case.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        frmExpMsgBox box;
        fill(box, QStringLiteral("報告\r\n二行目"), false, false, false);
        box.setClipboardEneabled(enabled);
        execWith(box, [&] {
            QTest::mouseClick(child<QLabel>(box, "Label1"), Qt::LeftButton);
            child<QPushButton>(box, "OKButton")->click();
        });
        EXPECT_EQ(QApplication::clipboard()->text(),
                  enabled ? QStringLiteral("報告\n二行目") : QStringLiteral("before"));
        EXPECT_EQ(child<QLabel>(box, "Label1")->toolTip().isEmpty(), !enabled);
    }
}

TEST(frmExpMsgBox, ExplainFollowsTheCallingConvention)
{
    int off = 0;
    // With the flag at 0, explain returns true at once and shows no box.
    EXPECT_TRUE(frmExpMsgBox::explain(nullptr, QStringLiteral("t"), QStringLiteral("x"), true, off));
    EXPECT_EQ(off, 0) << "no box while the flag is 0";

    int flag = 1;
    // This timer has no context object and is posted before explain starts its modal loop, so it
    // runs inside that loop. It finds the visible box, ticks it and presses Cancel, so explain
    // returns false and the flag stays 1, as in the outcome table.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<frmExpMsgBox*>(w); box && box->isVisible()) {
                box->findChild<QCheckBox*>(QStringLiteral("Check1"))->click();
                box->findChild<QPushButton*>(QStringLiteral("CancelButton"))->click();
            }
    });
    EXPECT_FALSE(frmExpMsgBox::explain(nullptr, QStringLiteral("t"), QStringLiteral("x"), true, flag));
    EXPECT_EQ(flag, 1);
}
