// The display-flag commands on a real album: which pictures they ask about and change,
// the single and several-pictures questions, and the redraw of the fitted view.

#include "app/mainwindow/commands/DisplayFlagCommands.h"
#include "tests/app/mainwindow/commands/pictureeditfixture.h"

namespace zv::test {
namespace {

// The helpers read a picture's two display flags as integers. mnuDispFileName and
// mnuNoDispFileName work on flag0, and the date commands work on flag1.
class DisplayFlagCommandsTest : public PictureEditAlbum
{
protected:
    int flag0(int n) { return orvi().OpPicInfo0(int16_t(n)).toInt(); }
    int flag1(int n) { return orvi().OpPicInfo1(int16_t(n)).toInt(); }
};

TEST_F(DisplayFlagCommandsTest, FocusPictureAloneAsksTheSingleQuestion)
{
    openAlbum(10);
    // Only picture 5 has flag0 off, so the file-name command has exactly one picture to ask about.
    orvi().setOpPicInfo0(5, QVariant::fromValue<short>(0));
    state.FocusPicNo = 5;
    DisplayFlagCommands commands(*ctx);
    prompt().queueAnswer(MsgResult::OK);
    commands.mnuDispFileName_Click();
    ASSERT_EQ(prompt().shown().size(), 1);
    const auto& box = prompt().shown()[0];
    EXPECT_EQ(box.title, QStringLiteral("ファイル名表示"));
    // The text starts with the picture's number counted from one. A single picture gets an
    // OK/Cancel box with the second button as default.
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("番号 : 6\r\n\r\n")));
    EXPECT_EQ(box.buttons, MsgButtons::OKCancel);
    EXPECT_EQ(box.defaultButton, 2);
    EXPECT_EQ(flag0(5), 1);
    EXPECT_TRUE(state.AlbEdited);
}

TEST_F(DisplayFlagCommandsTest, SeveralPicturesYesNoAndCancel)
{
    struct Case
    {
        MsgResult answer;
        QList<int> dateOn;
    };
    // Selected pictures 1 to 4 have the date off, and focus 8 has it on. Yes turns on the focus
    // picture and the selection. No and Cancel leave only 8 on.
    const Case cases[] = {
        {MsgResult::Yes, {1, 2, 3, 4, 8}},
        {MsgResult::No, {8}},
        {MsgResult::Cancel, {8}},
    };
    openAlbum(10);
    for (const Case& c : cases) {
        for (int i = 0; i < 10; ++i) {
            orvi().setOpPicInfo1(int16_t(i), QVariant::fromValue<short>(i == 8 ? 1 : 0));
            // The selected run 1 to 4 is listed as the one-based range "2-5".
            orvi().setSelected(int16_t(i), i >= 1 && i <= 4);
        }
        state.FocusPicNo = 8;
        state.AlbEdited = false;
        prompt().clear();
        prompt().queueAnswer(c.answer);
        DisplayFlagCommands(*ctx).mnuDispDate_Click();
        ASSERT_EQ(prompt().shown().size(), 1);
        EXPECT_EQ(prompt().shown()[0].buttons, MsgButtons::YesNoCancel);
        // The several-pictures question offers Yes/No/Cancel, with the third button (Cancel) as
        // default.
        EXPECT_EQ(prompt().shown()[0].defaultButton, 3);
        EXPECT_TRUE(prompt().shown()[0].text.contains(QStringLiteral("番号 : 2-5\r\n")));
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(flag1(i), c.dateOn.contains(i) ? 1 : 0) << int(c.answer) << " picture " << i;
        // No still marks the album edited, while Cancel leaves it unedited.
        EXPECT_EQ(state.AlbEdited, c.answer != MsgResult::Cancel);
    }
}

TEST_F(DisplayFlagCommandsTest, OffCommandTakesTheFocusPictureAndSkipsPicturesAlreadyOff)
{
    openAlbum(6);
    // Pictures added by the control show file names: selected 1 is off already, 3 is on.
    orvi().setOpPicInfo0(1, QVariant::fromValue<short>(0));
    // Selected picture 1 is already off, so it is left out of the list. The question names
    // pictures 3 and 5 as "4, 6".
    orvi().setSelected(1, true);
    orvi().setSelected(3, true);
    state.FocusPicNo = 5;
    // No applies the change to the focus picture 5 only, so selected picture 3 keeps its flag on.
    prompt().queueAnswer(MsgResult::No);
    DisplayFlagCommands(*ctx).mnuNoDispFileName_Click();
    ASSERT_EQ(prompt().shown().size(), 1);
    EXPECT_TRUE(prompt().shown()[0].text.contains(QStringLiteral("番号 : 4, 6\r\n")));
    EXPECT_EQ(flag0(5), 0);
    EXPECT_EQ(flag0(3), 1);
}

TEST_F(DisplayFlagCommandsTest, NothingToDoShowsTheMessageAndChangesNothing)
{
    openAlbum(3);
    state.FocusPicNo = 1;
    // The focus picture already has the over-scan setting, so only an OK message explains that
    // nothing needs changing.
    DisplayFlagCommands(*ctx).mnuDoOverScan_Click();
    ASSERT_EQ(prompt().shown().size(), 1);
    EXPECT_EQ(prompt().shown()[0].buttons, MsgButtons::OK);
    EXPECT_EQ(prompt().shown()[0].text, QStringLiteral("フォーカス画像と選択されている画像は\r\nすべて「全画面表示でオ"
                                                       "ーバースキャンする」に\r\n設定されています。"));
    EXPECT_FALSE(state.AlbEdited);
}

TEST_F(DisplayFlagCommandsTest, ReadOnlyAlbumDoesNothing)
{
    // The second argument opens the album read-only. The command then shows nothing and makes no
    // host call.
    openAlbum(3, true);
    ASSERT_EQ(orvi().AlbOpenMode(), QStringLiteral("ReadOnly"));
    DisplayFlagCommands(*ctx).mnuNoDispDate_Click();
    EXPECT_TRUE(prompt().shown().isEmpty());
    EXPECT_TRUE(host.calls.isEmpty());
}

TEST_F(DisplayFlagCommandsTest, FittedViewIsDrawnAgainExceptForOverScanOn)
{
    struct Case
    {
        const char* name;
        void (DisplayFlagCommands::*command)();
        int type;
        bool redraw;
    };
    // The names describe host.type 5 and 6. Date-on redraws the fitted focus picture at type 5 but
    // not at type 6. Over-scan on never redraws, and over-scan off does. Every case ends with
    // RefreshViews(0).
    const Case cases[] = {
        {"date on", &DisplayFlagCommands::mnuDispDate_Click, 5, true},
        {"date on, magnified", &DisplayFlagCommands::mnuDispDate_Click, 6, false},
        {"over-scan on", &DisplayFlagCommands::mnuDoOverScan_Click, 5, false},
        {"over-scan off", &DisplayFlagCommands::mnuNonOverScan_Click, 5, true},
    };
    openAlbum(2);
    for (const Case& c : cases) {
        host.calls.clear();
        host.fullFrame = true;
        host.type = c.type;
        DisplayFlagCommands commands(*ctx);
        (commands.*c.command)();
        EXPECT_EQ(host.has(QStringLiteral("ShowFocusPicture")), c.redraw) << c.name;
        EXPECT_EQ(host.calls.last(), QStringLiteral("RefreshViews(0)")) << c.name;
    }
}

} // namespace
} // namespace zv::test
