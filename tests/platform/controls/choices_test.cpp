/*
 * Tests that pickers run through whatever choice service is installed: a scripted service answers
 * from queued values and records each picker it was asked to show, and the font-and-colour dialog
 * gives back the face, style and colour it was opened with.
 */
#include "platform/controls/choiceservice.h"
#include "platform/controls/fontcolourdialog.h"
#include "platform/controls/scriptedchoices.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(Choices, CancelKeepsTheColourHandedIn)
{
    ScriptedChoices scripted;
    // Installing the scripted service routes chooseColourOrKeep and choices() to it; the
    // setChoiceService(nullptr) at the end takes it out again so later tests do not meet it.
    setChoiceService(&scripted);
    // Answers are used in queue order: the first call meets the cancel (nullopt) and so returns
    // the 0x123456 handed in, the second gets 0x00FF00.
    scripted.queueColour(std::nullopt);
    scripted.queueColour(0x00FF00);
    EXPECT_EQ(chooseColourOrKeep(0x123456, "背景色"), 0x123456);
    EXPECT_EQ(chooseColourOrKeep(0x123456), 0x00FF00);
    // Both calls were recorded, cancelled or not, the first with its title and the colour it was
    // opened on.
    ASSERT_EQ(scripted.shown().size(), 2);
    EXPECT_EQ(scripted.shown().at(0).title, "背景色");
    EXPECT_EQ(scripted.shown().at(0).colour, 0x123456);

    FontChoice wanted;
    wanted.size = 14;
    wanted.colour = 0x0000FF;
    scripted.queueFont(wanted);
    EXPECT_EQ(choices().chooseFont(FontChoice{}, "フォント選択", nullptr), wanted);
    // With nothing left in the queue the scripted service answers as a cancel, an empty optional.
    EXPECT_FALSE(choices().chooseFont(FontChoice{}, {}, nullptr).has_value()) << "nothing queued: cancelled";
    setChoiceService(nullptr);
}

TEST(FontColourDialog, KeepsTheStoredFaceNameAndGivesTheColour)
{
    FontChoice initial;
    initial.name = QStringLiteral("ＭＳ Ｐゴシック");
    initial.size = 12;
    initial.bold = true;
    initial.underline = true;
    initial.colour = 0x0000FF;
    FontColourDialog dialog(initial);
    FontChoice got = dialog.choice();
    EXPECT_EQ(got.name, initial.name) << "the Japanese face shown as its Linux family comes back under its own name";
    EXPECT_DOUBLE_EQ(got.size, 12);
    EXPECT_TRUE(got.bold);
    EXPECT_TRUE(got.underline);
    EXPECT_FALSE(got.strikethru);
    EXPECT_EQ(got.colour, 0x0000FF);
    dialog.setColour(0x00FF00);
    EXPECT_EQ(dialog.choice().colour, 0x00FF00);

    FontChoice system = initial;
    // The cast is needed because 0x80000008 does not fit a positive int32; whatever the dialog
    // makes of it, the colour it gives back is not negative.
    system.colour = int32_t(0x80000008); // window text: a plain colour comes back
    EXPECT_GE(FontColourDialog(system).choice().colour, 0);
}

} // namespace
} // namespace zv
