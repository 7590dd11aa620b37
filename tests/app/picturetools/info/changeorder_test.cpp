/*
 * Tests for the dialog that sorts an album's pictures, and for the rules that map its eight
 * sort-key names to option indices. Key names match whatever their case, and an unknown or empty
 * key falls back to option 0. The dialog opens on the last sort's key and direction, and execWith
 * drives it by clicking its radio buttons and buttons while it runs. Afterwards OrderKey and
 * OrderDescend hold what was chosen, or stay as they were when the dialog is cancelled.
 */
#include "app/picturetools/info/changeorderrules.h"
#include "app/picturetools/info/frmChangeOrder.h"
#include "tests/app/dialogs/dialogtest.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>

using namespace zv;
using zv::test::child;
using zv::test::execWith;

// One opening case: the last key and direction passed to the dialog, and the expected checked
// indices in the key group (Option1) and the direction group (Option2, 1 when descending).
struct PreselectRow
{
    const char* lastKey;
    bool lastDescend;
    int option;
    int direction;
};

class ChangeOrderPreselect : public ::testing::TestWithParam<PreselectRow>
{
};

// The dialog opens on the sort applied last; an unknown or empty key gives the shooting date.
TEST_P(ChangeOrderPreselect, OpensOnTheLastSort)
{
    const PreselectRow& r = GetParam();
    EXPECT_EQ(ChangeOrderRules::optionOf(QString::fromLatin1(r.lastKey)), r.option);
    frmChangeOrder dialog(QString::fromLatin1(r.lastKey), r.lastDescend);
    for (int i = 0; i < ChangeOrderRules::kKeyCount; ++i)
        EXPECT_EQ(child<QRadioButton>(dialog, "Option1", i)->isChecked(), i == r.option) << r.lastKey << " " << i;
    EXPECT_TRUE(child<QRadioButton>(dialog, "Option2", r.direction)->isChecked());
    EXPECT_FALSE(child<QRadioButton>(dialog, "Option2", 1 - r.direction)->isChecked());
}

// "filesize" and "FileSize" both select option 3, so case is ignored. "Colour" is no key and falls
// back to option 0 while keeping its direction.
INSTANTIATE_TEST_SUITE_P(Keys, ChangeOrderPreselect,
                         ::testing::Values(PreselectRow{"", false, 0, 0}, PreselectRow{"FileSize", true, 3, 1},
                                           PreselectRow{"filesize", false, 3, 0}, PreselectRow{"COMMENT", true, 7, 1},
                                           PreselectRow{"Extension", false, 5, 0}, PreselectRow{"Colour", true, 0, 1}));

TEST(ChangeOrderRules, KeysInOptionOrder)
{
    const char* keys[] = {"TakeDate", "ModifiedDate", "FileName", "FileSize",
                          "PicArea",  "Extension",    "Title",    "Comment"};
    for (int i = 0; i < ChangeOrderRules::kKeyCount; ++i) {
        EXPECT_EQ(ChangeOrderRules::key(i), QString::fromLatin1(keys[i]));
        EXPECT_EQ(ChangeOrderRules::optionOf(ChangeOrderRules::key(i)), i);
    }
    // An index past the last key gives an empty name.
    EXPECT_TRUE(ChangeOrderRules::key(8).isEmpty());
}

// "実行" returns the key of the selected item and the chosen direction.
TEST(ChangeOrderDialog, ExecuteReturnsKeyAndDirection)
{
    bool descend = false;
    frmChangeOrder dialog(QString(), false);
    // The 5 set here is overwritten by Execute. Checking the descending button yields -1, and the
    // ascending one, in the second dialog, yields 0.
    dialog.setOrderDescend(5);
    execWith(dialog, [&] {
        child<QRadioButton>(dialog, "Option1", 4)->setChecked(true);
        child<QRadioButton>(dialog, "Option2", 1)->setChecked(true);
        child<QPushButton>(dialog, "Command1", 0)->click();
    });
    EXPECT_EQ(dialog.OrderKey(), QStringLiteral("PicArea"));
    EXPECT_EQ(dialog.OrderDescend(), -1);
    (void)descend;

    frmChangeOrder again(QStringLiteral("PicArea"), true);
    execWith(again, [&] {
        child<QRadioButton>(again, "Option2", 0)->setChecked(true);
        child<QPushButton>(again, "Command1", 0)->click();
    });
    EXPECT_EQ(again.OrderKey(), QStringLiteral("PicArea"));
    EXPECT_EQ(again.OrderDescend(), 0);
}

// Cancel and the close box leave the key empty and the direction as it was.
TEST(ChangeOrderDialog, CancelAndCloseBoxLeaveNothing)
{
    // Round 0 presses Cancel (the second Command1 button) and round 1 uses the close box. In both,
    // the switch to ascending made inside the dialog is discarded, and the -1 set beforehand
    // remains.
    for (int way = 0; way < 2; ++way) {
        frmChangeOrder dialog(QStringLiteral("FileSize"), true);
        dialog.setOrderDescend(-1);
        execWith(dialog, [&] {
            child<QRadioButton>(dialog, "Option2", 0)->setChecked(true);
            if (way == 0)
                child<QPushButton>(dialog, "Command1", 1)->click();
            else
                dialog.close();
        });
        EXPECT_TRUE(dialog.OrderKey().isEmpty()) << way;
        EXPECT_EQ(dialog.OrderDescend(), -1) << way;
    }
}

// "ヘルプ" shows the rules and leaves the dialog open with its choice.
TEST(ChangeOrderDialog, HelpKeepsTheChoice)
{
    frmChangeOrder dialog(QStringLiteral("Title"), true);
    execWith(dialog, [&] {
        // The third Command1 button is Help. While its text is shown, the dialog stays open on
        // Title (option 6) and no key is returned until Execute is pressed.
        child<QPushButton>(dialog, "Command1", 2)->click();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(child<QRadioButton>(dialog, "Option1", 6)->isChecked());
        EXPECT_TRUE(dialog.OrderKey().isEmpty());
        child<QPushButton>(dialog, "Command1", 0)->click();
    });
    // Help is the only prompt raised, so exactly one text is recorded. Its title is the dialog's
    // own, "順番一斉変更".
    ASSERT_EQ(test::prompt().shown().size(), 1);
    EXPECT_EQ(test::prompt().shown()[0].title, QStringLiteral("順番一斉変更"));
    EXPECT_TRUE(
        test::prompt().shown()[0].text.startsWith(QStringLiteral("順位が同じ場合には順番変更はされません。\r\n")));
    EXPECT_TRUE(test::prompt().shown()[0].text.endsWith(QStringLiteral("\r\n１つ１つ自由に順番変更できます。")));
    EXPECT_EQ(dialog.OrderKey(), QStringLiteral("Title"));
    // The dialog opened descending and that was never changed, so Execute returns -1.
    EXPECT_EQ(dialog.OrderDescend(), -1);
}
