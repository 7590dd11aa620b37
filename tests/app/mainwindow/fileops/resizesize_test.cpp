// The size question of the resized album: the table, the reading of answers and the dialogue.

#include "app/mainwindow/fileops/ResizeSizeChoice.h"
#include "app/mainwindow/fileops/resizesizerules.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

using namespace zv;
using namespace zv::test;

namespace {

// One row of the answer table: the typed text, the kind it must give, and for Accepted the box and
// the entry remembered for the next question, or for Retry the message shown; the other fields are
// not read for Cancelled and Failed rows.
struct AnswerCase
{
    const char* answer;
    ResizeAnswer::Kind kind;
    int width;
    int height;
    const char* entryOrMessage;
};

const QString kNotNumber = QStringLiteral("数値を入力してください。");
const QString kNumberRange = QStringLiteral("サイズ番号が範囲を超えています。");
// Expected for a width, height pair where either side lies outside 30 to 2048; the loop after the
// table checks it on both sides of each bound.
const QString kSizeRange =
    QStringLiteral("サイズが範囲を超えています。\r\n大きさは 幅, 高さとも 30～2048 の範囲にしてください。");

} // namespace

TEST(ResizeSizeRules, AnswersGiveTheBoxTheRememberedEntryOrTheirMessage)
{
    using K = ResizeAnswer::Kind;
    // Worked rows: size number 8 gives 640x480, 5 gives 1152x870 and 1.5 gives 2048x1536. " 12 "
    // is accepted with its spaces kept in the entry. A pair equal to a table row, such as
    // "640,480" or "640.5,480", is remembered as that row's number "8". "1000, 750" is remembered
    // without the space. An empty answer cancels, while "40000,100" fails instead of asking again.
    const AnswerCase cases[] = {
        {"", K::Cancelled, 0, 0, ""},
        {"8", K::Accepted, 640, 480, "8"},
        {"5", K::Accepted, 1152, 870, "5"},
        {"1.5", K::Accepted, 2048, 1536, "1.5"},
        {"2.5", K::Accepted, 1600, 1200, "2.5"},
        {" 12 ", K::Accepted, 40, 30, " 12 "},
        {"0.5", K::Retry, 0, 0, "サイズ番号が範囲を超えています。"},
        {"12.5", K::Retry, 0, 0, "サイズ番号が範囲を超えています。"},
        {"abc", K::Retry, 0, 0, "数値を入力してください。"},
        {"nan", K::Retry, 0, 0, "数値を入力してください。"},
        {"640,480", K::Accepted, 640, 480, "8"},
        {"480,640", K::Accepted, 480, 640, "480,640"},
        {"1024,1024", K::Accepted, 1024, 1024, "1024,1024"},
        {"1000, 750", K::Accepted, 1000, 750, "1000,750"},
        {"30,30", K::Accepted, 30, 30, "30,30"},
        {"2048,2048", K::Accepted, 2048, 2048, "2048,2048"},
        {"640.5,480", K::Accepted, 640, 480, "8"},
        {"abc,100", K::Retry, 0, 0, "数値を入力してください。"},
        {"640,", K::Retry, 0, 0, "数値を入力してください。"},
        {"640,480,1", K::Retry, 0, 0, "数値を入力してください。"},
        {"40000,100", K::Failed, 0, 0, ""},
    };
    // Only Accepted rows check the box and entry, and only Retry rows check the message; Cancelled
    // and Failed rows check the kind alone.
    for (const AnswerCase& c : cases) {
        const ResizeAnswer a = readResizeAnswer(QString::fromUtf8(c.answer));
        EXPECT_EQ(a.kind, c.kind) << c.answer;
        if (c.kind == K::Accepted) {
            EXPECT_EQ(a.box, QSize(c.width, c.height)) << c.answer;
            EXPECT_EQ(a.entry, QString::fromUtf8(c.entryOrMessage)) << c.answer;
        } else if (c.kind == K::Retry) {
            EXPECT_EQ(a.message, QString::fromUtf8(c.entryOrMessage)) << c.answer;
        }
    }
    // 29 and 2049 sit one step outside the bounds, in the width and in the height, and each gives
    // the size message rather than the number message.
    for (const char* outOfRange : {"29,100", "100,29", "2049,100"})
        EXPECT_EQ(readResizeAnswer(QString::fromLatin1(outOfRange)).message, kSizeRange) << outOfRange;
}

TEST(ResizeSizeRules, ThePromptListsEveryRowOfTheTable)
{
    const QStringList lines = resizeSizePrompt().split(QStringLiteral("\r\n"));
    // 13 lines of text followed by 12 table rows, so size number n sits at index 12 + n: row 1 at
    // 13 and row 5 at 17.
    ASSERT_EQ(lines.size(), 13 + 12);
    EXPECT_EQ(lines[8], QStringLiteral("ただし、大きさは 幅, 高さとも 30～2048 の範囲にしてくだ"));
    EXPECT_EQ(lines[13], QStringLiteral("      1            2048, 1536"));
    EXPECT_EQ(lines[17], QStringLiteral("      5            1152, 870"));
    EXPECT_TRUE(resizeConfirmText(640, 480).contains(QStringLiteral("    「元のファイル名-640-480.jpg」")));
}

// The queued inputs trace the loop: "nine" gives the not-a-number message, "640,480" is confirmed
// with No and asked again, and "1000,750" is confirmed with Yes. The remembered entry ends up as
// the last accepted text.
TEST(ResizeSizeChoiceTest, TheFirstRunOffersEightAndNoAsksAgainWithTheEntryJustAccepted)
{
    QString last;
    ResizeSizeChoice choice(last);
    QSize box;
    prompt().queueInput(QStringLiteral("nine"));
    prompt().queueAnswer(MsgResult::OK);
    prompt().queueInput(QStringLiteral("640,480"));
    prompt().queueAnswer(MsgResult::No);
    prompt().queueInput(QStringLiteral("1000,750"));
    prompt().queueAnswer(MsgResult::Yes);
    EXPECT_EQ(choice.run(box), ResizeSizeChoice::Result::Confirmed);
    EXPECT_EQ(box, QSize(1000, 750));
    EXPECT_EQ(last, QStringLiteral("1000,750"));

    const auto& shown = prompt().shown();
    // Six boxes in turn: input, message, input, confirmation, input, confirmation. The second
    // input offers "8" because "640,480" was remembered as that row's number, and the confirmation
    // defaults to its third button.
    ASSERT_EQ(shown.size(), 6);
    EXPECT_EQ(shown[0].defaultText, QStringLiteral("8"));
    EXPECT_EQ(shown[0].title, QStringLiteral("サイズ変換アルバム作成"));
    EXPECT_EQ(shown[1].text, kNotNumber);
    EXPECT_EQ(shown[3].buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(shown[3].defaultButton, 2);
    EXPECT_EQ(shown[4].defaultText, QStringLiteral("8"));
}

TEST(ResizeSizeChoiceTest, CancelKeepsTheAcceptedEntryAndAnOverflowFails)
{
    // The remembered entry "3" is offered, and a Cancel at the confirmation still stores the
    // answer just accepted.
    QString last = QStringLiteral("3");
    ResizeSizeChoice choice(last);
    QSize box;
    prompt().queueInput(QStringLiteral("2.5"));
    prompt().queueAnswer(MsgResult::Cancel);
    EXPECT_EQ(choice.run(box), ResizeSizeChoice::Result::Cancelled);
    EXPECT_EQ(last, QStringLiteral("2.5"));
    EXPECT_EQ(prompt().shown()[0].defaultText, QStringLiteral("3"));

    // On the same choice object, an empty input cancels before any confirmation, and an
    // overflowing height fails; "13" lies past the 12 rows and gives the number-range message.
    prompt().queueInput(QString());
    EXPECT_EQ(choice.run(box), ResizeSizeChoice::Result::Cancelled);
    prompt().queueInput(QStringLiteral("100,99999"));
    EXPECT_EQ(choice.run(box), ResizeSizeChoice::Result::Failed);
    EXPECT_EQ(kNumberRange, readResizeAnswer(QStringLiteral("13")).message);
}
