// The open album's title, comment and date commands of the Album menu.

#include "albumcommandfixture.h"

#include "app/mainwindow/fileops/AlbumDateCommand.h"
#include "app/mainwindow/fileops/AlbumTextCommand.h"
#include "app/mainwindow/fileops/IndexDateCommand.h"
#include "app/mainwindow/fileops/albuminforules.h"
#include "platform/text/datevalue.h"

using namespace zv;
using namespace zv::test;

namespace {

class AlbumInfoCommandsTest : public AlbumCommandTest
{
protected:
    AlbumTextCommand text{control, album, albumHost};
    AlbumDateCommand date{control, album, albumHost};
    IndexDateCommand index{control, album, albumHost};

    // Builds a date value from a calendar date plus milliseconds since midnight. For example,
    // at(2004, 5, 6, 7, 8, 9) passes ((7*60+8)*60+9)*1000 = 25689000 ms.
    static double at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
    {
        return joinDateValue(QDate(y, mo, d), ((h * 60 + mi) * 60 + s) * 1000);
    }
    // Every way out after the first box returns the views to ordinary drawing.
    void expectViewsRestored() const
    {
        // Whatever happens in between, the host log must open with the views switched to
        // RefreshViews(1) and close with RefreshViews(0).
        ASSERT_FALSE(albumHost.calls.isEmpty());
        EXPECT_EQ(albumHost.calls.first(), QStringLiteral("RefreshViews(1)"));
        EXPECT_EQ(albumHost.calls.last(), QStringLiteral("RefreshViews(0)"));
    }
    // This matches only the exact text UpdateAlbumRecords(0,0), which is the form the title,
    // comment and date commands are expected to log.
    bool recorded() const { return albumHost.calls.contains(QStringLiteral("UpdateAlbumRecords(0,0)")); }
};

// A value of nullopt means the answer leaves the text as it was. An empty QString means the answer
// clears it.
struct AnswerCase
{
    const char* what;
    QString answer;
    std::optional<QString> value;
};

} // namespace

TEST(AlbumInfoRules, AnAnswerOfOneBlankClearsAndEveryOtherIsTakenAsTyped)
{
    // A single half-width or full-width blank maps to an empty value, which clears the text. An
    // empty answer maps to nullopt. Anything else, even when it is made only of blanks, is kept
    // character for character.
    const AnswerCase cases[] = {
        {"empty (also a cancelled box)", QString(), std::nullopt},
        {"half-width blank", QStringLiteral(" "), QString()},
        {"full-width blank", QStringLiteral("　"), QString()},
        {"two blanks", QStringLiteral("  "), QStringLiteral("  ")},
        {"blanks around a word", QStringLiteral(" 旅 "), QStringLiteral(" 旅 ")},
    };
    for (const AnswerCase& c : cases)
        EXPECT_EQ(albumTextFromAnswer(c.answer), c.value) << c.what;
}

TEST(AlbumInfoRules, PromptsNameTheOldValueAndOfferDeletionOnlyWhenThereIsOne)
{
    // With no old value, the old-value sentence holds two spaces around nothing and no deletion
    // line follows. Only an old value such as 夏 adds the line offering deletion by a space.
    EXPECT_EQ(albumTextPrompt(AlbumTextField::Comment, QString()),
              QStringLiteral("新しいアルバコメントを入力してください。\r\n\r\n元のアルバムコメントは  です。"));
    EXPECT_EQ(albumTextPrompt(AlbumTextField::Title, QStringLiteral("夏")),
              QStringLiteral("新しいアルバタイトルを入力してください。\r\n\r\n元のアルバムタイトルは 夏 です。\r\n\r\n"
                             "アルバムタイトルを削除したい場合にはスペースを入力してください。"));
    // A zero date value prints as the bare time 0:00:00, while a date at midnight prints as its
    // date alone, 2004/05/06.
    EXPECT_EQ(
        indexDateConfirmText(0, joinDateValue(QDate(2004, 5, 6), 0)),
        QStringLiteral("アルバ日付をインデックス画像の日付に合わせます。\r\n\r\n元のアルバム日付は 0:00:00\r\n\r\n"
                       "インデックス画像の日付は 2004/05/06\r\n\r\n です。よろしいですか？"));
}

TEST_F(AlbumInfoCommandsTest, ATitleOfOneFullWidthBlankClearsTheTitleAndRecordsTheAlbum)
{
    openPictures(QStringLiteral("Trip"), 2);
    control.setAlbTitle(QStringLiteral("夏の旅"));
    album.AlbEdited = false;
    // The old title is offered as the box's default text. After a full-width blank is answered,
    // the title is empty, AlbEdited is set, and the records update and a layout pass sit between
    // the two refreshes.
    prompt().queueInput(QStringLiteral("　"));
    text.mnuChangeAlbTitle_Click();

    EXPECT_EQ(control.AlbTitle(), QString());
    EXPECT_TRUE(album.AlbEdited);
    EXPECT_EQ(albumHost.calls,
              (QStringList{QStringLiteral("RefreshViews(1)"), QStringLiteral("UpdateAlbumRecords(0,0)"),
                           QStringLiteral("ArrangeWindowLayout(0)"), QStringLiteral("RefreshViews(0)")}));
    ASSERT_EQ(prompt().shown().size(), 1);
    EXPECT_EQ(prompt().shown()[0].title, QStringLiteral("アルバムタイトルの変更"));
    EXPECT_EQ(prompt().shown()[0].defaultText, QStringLiteral("夏の旅"));
    // The recently opened list carries the album's new (empty) title.
    EXPECT_EQ(lists.AlbTitle(1, 0), QString());
}

TEST_F(AlbumInfoCommandsTest, TheSameCommentAgainIsStillRecordedAndCancelChangesNothing)
{
    openPictures(QStringLiteral("Trip"), 1);
    control.setAlbComment(QStringLiteral("海"));
    // Retyping the current comment still counts as a change and is recorded. The empty answer that
    // follows, as a cancel would give, leaves the comment and AlbEdited untouched and logs only
    // the two refreshes.
    prompt().queueInput(QStringLiteral("海"));
    text.mnuChangeAlbComment_Click();
    EXPECT_TRUE(recorded());
    EXPECT_EQ(prompt().shown()[0].title, QStringLiteral("アルバムコメントの変更"));

    albumHost.calls.clear();
    album.AlbEdited = false;
    prompt().queueInput(QString());
    text.mnuChangeAlbComment_Click();
    EXPECT_EQ(control.AlbComment(), QStringLiteral("海"));
    EXPECT_FALSE(album.AlbEdited);
    EXPECT_EQ(albumHost.calls, (QStringList{QStringLiteral("RefreshViews(1)"), QStringLiteral("RefreshViews(0)")}));
}

// A title or comment the album information cannot hold in CP932 is refused where it is
// typed, naming the field and the character; an input method's wave dash is stored as the
// one CP932 holds.
TEST_F(AlbumInfoCommandsTest, ATextTheInformationCannotHoldIsRefusedNamingTheField)
{
    openPictures(QStringLiteral("Trip"), 1);
    control.setAlbTitle(QStringLiteral("夏"));
    control.setAlbComment(QStringLiteral("海"));
    const struct
    {
        AlbumTextField field;
        QString name;
    } fields[] = {{AlbumTextField::Title, QStringLiteral("アルバムタイトル")},
                  {AlbumTextField::Comment, QStringLiteral("アルバムコメント")}};
    // For each field, the first answer holds two characters outside CP932. The refusal box
    // follows, then the input box reopens with the rejected text as its default, and the queued
    // empty answer cancels it.
    for (const auto& f : fields) {
        const bool title = f.field == AlbumTextField::Title;
        auto stored = [&] { return title ? control.AlbTitle() : control.AlbComment(); };
        const QString before = stored();
        prompt().clear();
        albumHost.calls.clear();
        album.AlbEdited = false;
        prompt().queueInput(QStringLiteral("旅\uD55C\uAD6D"));
        prompt().queueInput(QString());
        title ? text.mnuChangeAlbTitle_Click() : text.mnuChangeAlbComment_Click();
        EXPECT_EQ(stored(), before) << f.name.toStdString();
        EXPECT_FALSE(album.AlbEdited);
        EXPECT_FALSE(recorded());
        // There are three boxes: the first input, the refusal naming the field and the first
        // character it cannot store, and the reopened input.
        ASSERT_EQ(prompt().shown().size(), 3) << f.name.toStdString();
        EXPECT_EQ(prompt().shown()[2].defaultText, QStringLiteral("旅\uD55C\uAD6D"));
        EXPECT_TRUE(prompt().shown()[1].text.contains(QStringLiteral("「\uD55C」「\uAD6D」")));
        EXPECT_EQ(prompt().shown()[1].title, albumTextTitle(f.field));
        EXPECT_TRUE(prompt().shown()[1].text.startsWith(QStringLiteral("「") + f.name +
                                                        QStringLiteral("」には保存できない文字「\uD55C」")))
            << prompt().shown()[1].text.toStdString();
        expectViewsRestored();

        // The second attempt succeeds. U+301C as typed is stored as U+FF5E, and the album is
        // recorded.
        prompt().queueInput(QStringLiteral("東京\u301C大阪"));
        title ? text.mnuChangeAlbTitle_Click() : text.mnuChangeAlbComment_Click();
        EXPECT_EQ(stored(), QStringLiteral("東京\uFF5E大阪"));
        EXPECT_TRUE(recorded());
    }
}

TEST_F(AlbumInfoCommandsTest, NoCommandShowsABoxWithoutAnAlbumOverTheFullFrameViewOrForAReadOnlyAlbum)
{
    // Each of the four commands runs in three states: with no album, over the full-frame view, and
    // with a read-only album. None of these runs may show a box or log a call.
    const auto runAll = [this] {
        text.mnuChangeAlbTitle_Click();
        text.mnuChangeAlbComment_Click();
        date.mnuChangeAlbDate_Click();
        index.mnuMatchToIndexDate_Click();
    };
    runAll(); // no album
    openPictures(QStringLiteral("Trip"), 1);
    albumHost.fullFrame = true;
    runAll();
    albumHost.fullFrame = false;
    control.setReadOnlyAlb(true);
    ASSERT_EQ(control.AlbOpenMode(), QStringLiteral("ReadOnly"));
    runAll();
    EXPECT_TRUE(prompt().shown().isEmpty());
    EXPECT_TRUE(albumHost.calls.isEmpty());
}

TEST_F(AlbumInfoCommandsTest, ADateTypedWithATimeKeepsItAfterTheConfirmation)
{
    openPictures(QStringLiteral("Trip"), 1);
    const double old = at(2003, 4, 15);
    control.setAlbDate(old);
    // The old date is offered without a time because it lay at midnight. The time typed with the
    // new date survives the OK confirmation.
    prompt().queueInput(QStringLiteral("2004/5/6 7:08:09"));
    prompt().queueAnswer(MsgResult::OK);
    date.mnuChangeAlbDate_Click();

    EXPECT_EQ(control.AlbDate(), at(2004, 5, 6, 7, 8, 9));
    EXPECT_TRUE(recorded());
    expectViewsRestored();
    ASSERT_EQ(prompt().shown().size(), 2);
    EXPECT_EQ(prompt().shown()[0].defaultText, QStringLiteral("2003/04/15"));
    const ScriptedPrompt::Shown& confirm = prompt().shown()[1];
    EXPECT_EQ(confirm.text,
              QStringLiteral("アルバム日付を 2004/05/06 7:08:09 に変更します。\r\n\r\nよろしいですか？\r\n\r\n"
                             "元のアルバム日付は 2003/04/15 です。"));
    EXPECT_EQ(confirm.buttons, MsgButtons::OKCancel);
    EXPECT_EQ(confirm.defaultButton, 2);
    EXPECT_EQ(confirm.icon, MsgIcon::Information);
}

TEST_F(AlbumInfoCommandsTest, TheSameDateShowsNoConfirmationAndAWrongDateAsksAgainUntilCancelled)
{
    openPictures(QStringLiteral("Trip"), 1);
    const double old = at(2003, 4, 15, 10, 12, 5);
    control.setAlbDate(old);
    album.AlbEdited = false;
    // Typing the stored date and time again ends after the input box, with no confirmation and no
    // edit.
    prompt().queueInput(QStringLiteral("2003/04/15 10:12:05"));
    date.mnuChangeAlbDate_Click();
    EXPECT_EQ(prompt().shown().size(), 1);
    EXPECT_FALSE(album.AlbEdited);

    prompt().clear();
    albumHost.calls.clear();
    // The unparsable answer gets the format error, which is answered OK. The input box then
    // reopens with the old date and time as its default, and the queued empty answer cancels it.
    prompt().queueInput(QStringLiteral("来週"));
    prompt().queueAnswer(MsgResult::OK);
    prompt().queueInput(QString());
    date.mnuChangeAlbDate_Click();
    ASSERT_EQ(prompt().shown().size(), 3);
    EXPECT_EQ(prompt().shown()[1].text, albumDateFormatError());
    EXPECT_TRUE(prompt().shown()[2].isInput);
    EXPECT_EQ(prompt().shown()[2].defaultText, QStringLiteral("2003/04/15 10:12:05"));
    EXPECT_EQ(control.AlbDate(), old);
    EXPECT_FALSE(album.AlbEdited);
    expectViewsRestored();
}

TEST_F(AlbumInfoCommandsTest, TheIndexDateIsTakenAfterOkAndCancelLeavesTheAlbum)
{
    openPictures(QStringLiteral("Trip"), 2);
    const double shot = at(2001, 2, 3, 4, 5, 6);
    // The index picture's take date is set directly, so the date the command should copy is known
    // in advance.
    control.setTakeDate(control.IndexPicNo(), shot);
    control.setAlbDate(at(1999, 1, 1));

    // Cancel still returns the views to ordinary drawing but records nothing. OK copies the take
    // date. A third run, with both dates now equal, shows only the already-equal message and logs
    // no call.
    prompt().queueAnswer(MsgResult::Cancel);
    index.mnuMatchToIndexDate_Click();
    EXPECT_EQ(control.AlbDate(), at(1999, 1, 1));
    expectViewsRestored();
    EXPECT_FALSE(recorded());

    prompt().queueAnswer(MsgResult::OK);
    index.mnuMatchToIndexDate_Click();
    EXPECT_EQ(control.AlbDate(), shot);
    EXPECT_TRUE(recorded());

    prompt().clear();
    albumHost.calls.clear();
    index.mnuMatchToIndexDate_Click();
    ASSERT_EQ(prompt().shown().size(), 1);
    EXPECT_EQ(prompt().shown()[0].text, QStringLiteral("既に同じ日付になっています。"));
    EXPECT_TRUE(albumHost.calls.isEmpty());
}

TEST_F(AlbumInfoCommandsTest, AnAlbumWithoutPicturesOffersTheZeroDate)
{
    const QString empty = base + QStringLiteral("/Empty");
    QDir().mkpath(empty);
    // An album newly made on an empty folder has no pictures, so its index date reads as 0. OK
    // therefore sets the album date to 0.0, and the confirmation shows 0:00:00.
    ASSERT_EQ(opening.OpenAlbum(empty, true, false, false), AlbumOpening::kOpened);
    ASSERT_EQ(control.PicN(), 0);
    prompt().clear();
    control.setAlbDate(at(2010, 1, 1));
    prompt().queueAnswer(MsgResult::OK);
    index.mnuMatchToIndexDate_Click();
    EXPECT_EQ(control.AlbDate(), 0.0);
    EXPECT_TRUE(prompt().shown()[0].text.contains(QStringLiteral("インデックス画像の日付は 0:00:00")));

    prompt().clear();
    // Once both dates are 0, the command only reports that they already match.
    index.mnuMatchToIndexDate_Click();
    EXPECT_EQ(prompt().shownTexts(), QStringList{QStringLiteral("既に同じ日付になっています。")});
}
