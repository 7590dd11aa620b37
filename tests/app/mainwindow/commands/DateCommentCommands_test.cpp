// The comment and shooting-date commands on a real album.

#include "app/mainwindow/commands/DateCommentCommands.h"
#include "platform/text/datevalue.h"
#include "tests/app/mainwindow/commands/pictureeditfixture.h"

namespace zv::test {
namespace {

using DateCommentTest = PictureEditAlbum;

TEST_F(DateCommentTest, CommentIsStoredClearedOrLeft)
{
    // Picture 2 starts without a comment, so the first prompt offers an empty default. Storing the
    // typed text marks the album edited and asks the host for UpdateAlbumRecords(0).
    openAlbum(3);
    state.FocusPicNo = 2;
    DateCommentCommands commands(*ctx);
    // Each mnuEditComment_Click takes the next queued answer, and prompt().shown() records every
    // box in order, so the indexes below count prompts across the calls.
    prompt().queueInput(QStringLiteral("海の写真"));
    commands.mnuEditComment_Click();
    EXPECT_EQ(orvi().Comment(2), QStringLiteral("海の写真"));
    EXPECT_TRUE(state.AlbEdited);
    EXPECT_TRUE(host.has(QStringLiteral("UpdateAlbumRecords(0)")));
    ASSERT_EQ(prompt().shown().size(), 1);
    EXPECT_EQ(prompt().shown()[0].title, QStringLiteral("コメント編集"));
    EXPECT_EQ(prompt().shown()[0].defaultText, QString());

    // The same text, or Cancel, leaves it; a correction of letter case is stored; a
    // full-width blank clears it.
    state.AlbEdited = false;
    // Both calls below should leave "ABC" in place. The first answers with the same text and the
    // second with an empty answer, which acts as Cancel, so AlbEdited stays false.
    orvi().setComment(2, QStringLiteral("ABC"));
    prompt().queueInput(QStringLiteral("ABC"));
    commands.mnuEditComment_Click();
    prompt().queueInput(QString());
    commands.mnuEditComment_Click();
    EXPECT_EQ(orvi().Comment(2), QStringLiteral("ABC"));
    EXPECT_FALSE(state.AlbEdited);
    // The comment already stored is offered as the default text of the prompt.
    EXPECT_EQ(prompt().shown().last().defaultText, QStringLiteral("ABC"));
    // "Abc" differs from "ABC" only in letter case, yet it is stored and marks the album edited,
    // so the comparison is case-sensitive.
    prompt().queueInput(QStringLiteral("Abc"));
    commands.mnuEditComment_Click();
    EXPECT_EQ(orvi().Comment(2), QStringLiteral("Abc"));
    EXPECT_TRUE(state.AlbEdited);
    // U+3000 is the full-width space; a comment of only that blank is stored as empty.
    prompt().queueInput(QStringLiteral("\u3000"));
    commands.mnuEditComment_Click();
    EXPECT_EQ(orvi().Comment(2), QString());
}

// A comment the album information cannot hold in CP932 is refused where it is typed,
// naming the field and the character, comes back as typed with the character selected, and
// leaves the album as it was when the user gives up.
TEST_F(DateCommentTest, CommentTheInformationCannotHoldIsRefusedNamingTheField)
{
    openAlbum(2);
    state.FocusPicNo = 1;
    orvi().setComment(1, QStringLiteral("海"));
    state.AlbEdited = false;
    // Two answers are queued: the refused text, then an empty answer at the repeated prompt, which
    // gives up and leaves the old comment "海".
    prompt().queueInput(QStringLiteral("海😀"));
    prompt().queueInput(QString());
    DateCommentCommands(*ctx).mnuEditComment_Click();
    EXPECT_EQ(orvi().Comment(1), QStringLiteral("海"));
    EXPECT_FALSE(state.AlbEdited);
    // Three boxes appear: the first prompt, the refusal message at [1], and the prompt shown again
    // at [2].
    ASSERT_EQ(prompt().shown().size(), 3);
    EXPECT_EQ(prompt().shown()[2].defaultText, QStringLiteral("海😀"));
    // The emoji comes after one character and takes two UTF-16 units, so the selection is start 1,
    // length 2.
    EXPECT_EQ(prompt().shown()[2].selectionStart, 1);
    EXPECT_EQ(prompt().shown()[2].selectionLength, 2);
    EXPECT_EQ(prompt().shown()[1].title, QStringLiteral("コメント編集"));
    EXPECT_TRUE(prompt().shown()[1].text.startsWith(QStringLiteral("「コメント」には保存できない文字「😀」")))
        << prompt().shown()[1].text.toStdString();
}

TEST_F(DateCommentTest, CommentRedrawsTheFittedPicture)
{
    openAlbum(2);
    state.FocusPicNo = 1;
    // With the full-frame view shown, changing the comment redraws the fitted focus picture, which
    // is picture 1.
    host.fullFrame = true;
    prompt().queueInput(QStringLiteral("x"));
    DateCommentCommands(*ctx).mnuEditComment_Click();
    EXPECT_TRUE(host.has(QStringLiteral("DrawFittedPicture(1)")));
}

TEST_F(DateCommentTest, DateEditMovesTheSelectedPicturesWithTheFocusPicture)
{
    struct Case
    {
        MsgResult answer;
        QList<int> moved;
    };
    // Yes moves every selected picture (2, 5, 9) by the focus picture's shift. No moves only the
    // focus picture 5.
    const Case cases[] = {{MsgResult::Yes, {2, 5, 9}}, {MsgResult::No, {5}}};
    openAlbum(10);
    for (const Case& c : cases) {
        QList<double> before;
        for (int i = 0; i < 10; ++i) {
            // Dates fall one day apart from 2004-05-01, so each picture can be told apart.
            orvi().setTakeDate(int16_t(i), joinDateValue(QDate(2004, 5, 1 + i), 0));
            orvi().setSelected(int16_t(i), i == 2 || i == 5 || i == 9);
            before.append(orvi().TakeDate(int16_t(i)));
        }
        state.FocusPicNo = 5;
        // Date values count days, so 2.0 / 24 is a two-hour shift of the focus picture.
        host.enteredDate = before[5] + 2.0 / 24;
        // shown() accumulates across calls, so each case starts from a cleared prompt.
        prompt().clear();
        prompt().queueAnswer(c.answer);
        DateCommentCommands(*ctx).mnuEditDate_Click();
        ASSERT_EQ(prompt().shown().size(), 1);
        EXPECT_EQ(prompt().shown()[0].title, QStringLiteral("撮影日時編集"));
        // The question gives the focus picture's number counted from one: FocusPicNo 5 appears as
        // 6.
        EXPECT_TRUE(prompt().shown()[0].text.contains(QStringLiteral("フォーカス写真(6番)と同じだけ")));
        // The focus picture takes the entered date exactly. The others are checked within 1e-9
        // because they receive an added difference.
        EXPECT_EQ(orvi().TakeDate(5), *host.enteredDate);
        for (int i = 0; i < 10; ++i)
            EXPECT_NEAR(orvi().TakeDate(int16_t(i)), before[i] + (c.moved.contains(i) ? 2.0 / 24 : 0), 1e-9)
                << int(c.answer) << " picture " << i;
    }
}

TEST_F(DateCommentTest, DateEditWithoutSelectionAsksNothingAndCancelChangesNothing)
{
    // No picture is selected, so no question is asked. With no enteredDate, the dialog returns the
    // date it was given, so nothing changes.
    openAlbum(3);
    state.FocusPicNo = 1;
    const double before = orvi().TakeDate(1);
    DateCommentCommands(*ctx).mnuEditDate_Click(); // the dialog gives the current date back
    EXPECT_TRUE(prompt().shown().isEmpty());
    EXPECT_EQ(orvi().TakeDate(1), before);
    EXPECT_FALSE(state.AlbEdited);
    // dateInputs records one list of values per opening of the date dialog.
    ASSERT_EQ(host.dateInputs.size(), 1);
    // A picture without an Exif date offers its file date as the camera date.
    EXPECT_EQ(host.dateInputs[0][2], host.dateInputs[0][1]);
    EXPECT_EQ(host.dateInputs[0][3], 1);
}

TEST_F(DateCommentTest, DateEditOffersTheCameraDate)
{
    // The sample picture comes from the folder named by ZV_TESTDATA and carries a camera date.
    const QString sample = qEnvironmentVariable("ZV_TESTDATA") + QStringLiteral("/exif/Canon.jpg");
    ASSERT_TRUE(QFile::copy(sample, path("IMG_0001.jpg")));
    openAlbum(0);
    double camera = 0;
    ASSERT_TRUE(orvi().ReadTakeDate(path("IMG_0001.jpg"), camera));
    // The stored date is set ten days after the camera date, so the dialog's current date [0] and
    // camera date [2] can be told apart.
    orvi().setTakeDate(0, camera + 10);
    DateCommentCommands(*ctx).mnuEditDate_Click();
    ASSERT_EQ(host.dateInputs.size(), 1);
    EXPECT_EQ(host.dateInputs[0][0], camera + 10);
    // Slot [1] holds the file's modified date.
    EXPECT_EQ(host.dateInputs[0][1], orvi().ModifiedDate(0));
    EXPECT_EQ(host.dateInputs[0][2], camera);
}

TEST_F(DateCommentTest, AlbumWideChangeUsesTheDialogsMode)
{
    openAlbum(3);
    orvi().setIndexPicNo(2);
    const double before = orvi().TakeDate(0);
    DateCommentCommands commands(*ctx);
    // No shift dialog has been set, so the command returns without change.
    commands.mnuEditDateAll_Click(); // no dialog: nothing
    EXPECT_FALSE(state.AlbEdited);
    double shownIndexDate = 0;
    QString shownLast = QStringLiteral("unset");
    // The callback reports the index picture's date before the shift and the last mode used, which
    // is empty the first time. It returns its mode and writes a 1.5-day delta.
    commands.setTakeDateShiftDialog([&](double indexDate, const QString& last, double& delta) {
        shownIndexDate = indexDate;
        shownLast = last;
        delta = 1.5;
        return QStringLiteral("ShiftTime");
    });
    commands.mnuEditDateAll_Click();
    // Picture 2 is the index picture. After the shift its date is 1.5 days later than the date the
    // dialog was shown.
    EXPECT_EQ(shownIndexDate, orvi().TakeDate(2) - 1.5);
    EXPECT_EQ(shownLast, QString());
    EXPECT_NEAR(orvi().TakeDate(0), before + 1.5, 1e-9);
    EXPECT_TRUE(state.AlbEdited);
    // The mode the dialog returned is kept and offered as the last mode on the next call.
    EXPECT_EQ(commands.LastDateChangeMode(), QStringLiteral("ShiftTime"));
    EXPECT_FALSE(host.busy);

    // While the fitted view is shown the command does nothing.
    host.fullFrame = true;
    // While the full-frame view is shown, the album-wide change leaves the dates as they were.
    commands.mnuEditDateAll_Click();
    EXPECT_NEAR(orvi().TakeDate(0), before + 1.5, 1e-9);
}

} // namespace
} // namespace zv::test
