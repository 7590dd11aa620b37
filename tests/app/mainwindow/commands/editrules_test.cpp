// Table tests of the widget-free rules of the picture edit commands: display flags,
// comments and dates, file names and the internal-trash delete.

#include "app/mainwindow/commands/datecommentrules.h"
#include "app/mainwindow/commands/displayflagrules.h"
#include "app/mainwindow/commands/renamerules.h"
#include "app/mainwindow/commands/trashdeleterules.h"
#include "platform/text/crlf.h"
#include "platform/text/datevalue.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

// Table test of displayFlagNeedsChange. Each case gives the command (flag and on or off), the
// picture's stored value, its non-over-scan setting, and whether the command would change it.
TEST(DisplayFlagRules, WhichPicturesEachCommandChanges)
{
    // An invalid QVariant acts like 0 for the file-name flag and like 1 for the date flag, as the
    // cases below show.
    const QVariant empty;
    const QVariant zero = QVariant::fromValue<short>(0), one = QVariant::fromValue<short>(1),
                   two = QVariant::fromValue<short>(2);
    struct Case
    {
        DisplayFlag flag;
        bool on;
        QVariant op;
        bool nonOverScan;
        bool needs;
    };
    // File name on changes only 0 or empty values, and date off changes only 1 or empty values.
    // Over-scan ignores the stored value and goes only by the non-over-scan setting.
    const Case cases[] = {
        {DisplayFlag::FileName, true, zero, false, true},   {DisplayFlag::FileName, true, empty, false, true},
        {DisplayFlag::FileName, true, one, false, false},   {DisplayFlag::FileName, true, two, false, false},
        {DisplayFlag::Date, false, one, false, true},       {DisplayFlag::Date, false, empty, false, true},
        {DisplayFlag::Date, false, zero, false, false},     {DisplayFlag::Date, false, two, false, false},
        {DisplayFlag::OverScan, true, empty, true, true},   {DisplayFlag::OverScan, true, empty, false, false},
        {DisplayFlag::OverScan, false, empty, false, true}, {DisplayFlag::OverScan, false, empty, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(displayFlagNeedsChange({c.flag, c.on}, {c.op, c.nonOverScan}), c.needs)
            << int(c.flag) << c.on << c.op.toString().toStdString();
}

TEST(DisplayFlagRules, MenuNamesAndTexts)
{
    DisplayFlagCommand cmd;
    // The non-over-scan menu item maps to the over-scan flag turned off. A menu name that is not a
    // display command is refused.
    ASSERT_TRUE(displayFlagCommandOf(QStringLiteral("mnuNonOverScan"), cmd));
    EXPECT_EQ(cmd.flag, DisplayFlag::OverScan);
    EXPECT_FALSE(cmd.on);
    EXPECT_FALSE(displayFlagCommandOf(QStringLiteral("mnuEditWall"), cmd));

    // The number text is inserted into the messages as given.
    const DisplayFlagTexts on = displayFlagTexts({DisplayFlag::FileName, true}, QStringLiteral("6"));
    EXPECT_EQ(on.title, QStringLiteral("ファイル名表示"));
    EXPECT_EQ(on.single, QStringLiteral("番号 : 6") + kCrLf + kCrLf +
                             QStringLiteral("を、ファイル名を表示「する」に設定しますか？"));
    EXPECT_EQ(on.allDone, QStringLiteral("フォーカス画像と選択されている画像は") + kCrLf +
                              QStringLiteral("すべて「ファイル名表示する」に") + kCrLf +
                              QStringLiteral("設定されています。"));
    const DisplayFlagTexts date = displayFlagTexts({DisplayFlag::Date, true}, QStringLiteral("2-5"));
    EXPECT_EQ(date.multiple, QStringLiteral("フォーカス画像と選択されている画像の内") + kCrLf +
                                 QStringLiteral("日時を表示しないに設定されている画像、") + kCrLf + kCrLf +
                                 QStringLiteral("番号 : 2-5") + kCrLf + kCrLf +
                                 QStringLiteral("を、日時を表示「する」に設定しますか？") + kCrLf + kCrLf +
                                 QStringLiteral("「いいえ」をクリックした場合には") + kCrLf +
                                 QStringLiteral("フォーカス写真のみを日時を表示「する」に設定されます。"));
    // The over-scan "off" question line of the several-pictures box differs from the single one.
    const DisplayFlagTexts off = displayFlagTexts({DisplayFlag::OverScan, false}, QStringLiteral("1, 3"));
    EXPECT_TRUE(off.single.endsWith(QStringLiteral("を、全画面表示でオーバースキャン「しない」に設定しますか？")));
    EXPECT_TRUE(off.multiple.contains(
        QStringLiteral("を、全画面表示で全画面表示でオーバースキャン「しない」に設定しますか？")));
    EXPECT_TRUE(off.multiple.endsWith(
        QStringLiteral("フォーカス写真のみが全画面表示でオーバスキャン「しない」に設定されます。")));
}

TEST(DisplayFlagRules, NumberText)
{
    // Indices are shown 1-based, each consecutive run is joined by a hyphen, and runs are
    // separated by ", ". For example, {0,2,3,4,6} gives "1, 3-5, 7".
    EXPECT_EQ(displayFlagNumbers({0, 2, 3, 4, 6}), QStringLiteral("1, 3-5, 7"));
    EXPECT_EQ(displayFlagNumbers({0, 1, 2, 3, 4, 8}), QStringLiteral("1-5, 9"));
    EXPECT_EQ(displayFlagNumbers({6}), QStringLiteral("7"));
    QList<int16_t> every2nd;
    // 150 even indices give far more text than fits. The result is the first 600 characters
    // followed by the 5-character marker ", ･･･".
    for (int i = 0; i < 300; i += 2)
        every2nd.append(int16_t(i));
    const QString cut = displayFlagNumbers(every2nd);
    EXPECT_TRUE(cut.endsWith(QStringLiteral(", ･･･")));
    EXPECT_EQ(cut.size(), 600 + 5);
}

TEST(DateCommentRules, CommentAnswers)
{
    struct Case
    {
        const char* answer;
        const char* current;
        bool stored;
        const char* value;
    };
    // An empty answer stores nothing, and a single space of either width clears the comment. Two
    // spaces are stored as typed, and an unchanged text stores nothing.
    const Case cases[] = {
        {"", "old", false, ""},
        {" ", "old", true, ""},
        {"\u3000", "old", true, ""},
        {"  ", "old", true, "  "},
        {"abc", "abc", false, ""},
        {"new", "old", true, "new"},
        {"Paris", "paris", true, "Paris"}, // a correction of letter case is stored
        {" ", "", false, ""},              // clearing an empty comment changes nothing
    };
    for (const Case& c : cases) {
        const auto got = commentToStore(QString::fromUtf8(c.answer), QString::fromUtf8(c.current));
        EXPECT_EQ(got.has_value(), c.stored) << c.answer;
        // The value is compared only when something is to be stored.
        if (got && c.stored)
            EXPECT_EQ(*got, QString::fromUtf8(c.value));
    }
    // The prompt takes the 0-based index and shows it plus one. A non-empty current comment adds a
    // closing line on how to delete it.
    EXPECT_EQ(commentPrompt(4, QString()),
              QStringLiteral("写真番号 5 番の\r\nコメントを入力してください。\r\n\r\n元のコメント : "));
    EXPECT_TRUE(commentPrompt(4, QStringLiteral("x"))
                    .endsWith(QStringLiteral(
                        "元のコメント : x\r\n\r\nコメントを削除したい場合にはスペースを入力してください。")));
}

TEST(DateCommentRules, ListsAndRequests)
{
    // The selected indices 1 and 4 are merged with focus 3 in ascending order. With nothing
    // selected, only the focus is returned.
    EXPECT_EQ(focusAndSelected({false, true, false, false, true}, 3), (QList<int>{1, 3, 4}));
    EXPECT_EQ(focusAndSelected({false, false}, 1), (QList<int>{1}));
    DateChangeRequest r;
    // "shiftdate" maps to the request "Shift" with the shift flag set. "ExifHeadder" passes
    // through without the flag, and an empty name is refused.
    ASSERT_TRUE(dateChangeRequestOf(QStringLiteral("shiftdate"), r));
    EXPECT_EQ(r.request, QStringLiteral("Shift"));
    EXPECT_TRUE(r.withShift);
    ASSERT_TRUE(dateChangeRequestOf(QStringLiteral("ExifHeadder"), r));
    EXPECT_EQ(r.request, QStringLiteral("ExifHeadder"));
    EXPECT_FALSE(r.withShift);
    EXPECT_FALSE(dateChangeRequestOf(QString(), r));
}

TEST(RenameRules, SinglePictureNames)
{
    struct Case
    {
        const char* answer;
        const char* result;
    };
    // Everything from the first dot onward is dropped and the given extension is appended. For
    // example, "a.b.c" becomes "a.JPG" and "x." becomes "x.JPG".
    const Case cases[] = {{"new", "new.JPG"}, {"new.png", "new.JPG"}, {"a.b.c", "a.JPG"}, {"x.", "x.JPG"}};
    for (const Case& c : cases)
        EXPECT_EQ(singleRenameTarget(QString::fromUtf8(c.answer), QStringLiteral("JPG")), QString::fromUtf8(c.result));
    EXPECT_TRUE(holdsSeparator(QStringLiteral("a\\b")));
    EXPECT_TRUE(holdsSeparator(QStringLiteral("a/b")));
    EXPECT_FALSE(holdsSeparator(QStringLiteral("a b")));
    EXPECT_TRUE(renameNameUsable(QStringLiteral("旅行.JPG")));
    // Refused: names holding ':', '*', '?' or '|', the name with a combining accent, "." and "..".
    for (const char* bad : {"a:b.JPG", "a*.JPG", "a?.JPG", "a|b.JPG", "Café\u00e9\u0301.JPG", ".", ".."})
        EXPECT_FALSE(renameNameUsable(QString::fromUtf8(bad))) << bad;
    // A 304-character name is refused as well.
    EXPECT_FALSE(renameNameUsable(QString(300, QLatin1Char('a')) + QStringLiteral(".JPG")));
}

TEST(RenameRules, NumberedAnswers)
{
    struct Case
    {
        const char* answer;
        const char* prefix;
        const char* start;
    };
    // Blanks of either width are trimmed. Without a comma the start text defaults to "1", and text
    // after the first comma is kept as the start, even when it is not a number. A dot cuts the
    // prefix, so "trip.jpg,5" gives "trip" and "5".
    const Case cases[] = {
        {"trip", "trip", "1"},   {"trip,5", "trip", "5"}, {" ", "", "1"},        {"a.b", "a", "1"},
        {"a,b.c", "a,b", "1"},   {"trip,x", "trip", "x"}, {"trip,", "trip", ""}, {"trip.jpg,5", "trip", "5"},
        {"\u3000ab", "ab", "1"}, {"a,b,c", "a", "b,c"},
    };
    for (const Case& c : cases) {
        const BulkRenameAnswer a = parseNumberedAnswer(QString::fromUtf8(c.answer));
        EXPECT_EQ(a.prefix, QString::fromUtf8(c.prefix)) << c.answer;
        EXPECT_EQ(a.startText, QString::fromUtf8(c.start)) << c.answer;
    }
    // Start numbers 0 and 9000 are accepted, while 9001, -1, non-numbers and empty text are
    // refused.
    int start = -1;
    EXPECT_TRUE(bulkStartNumber(QStringLiteral("9000"), start));
    EXPECT_EQ(start, 9000);
    EXPECT_TRUE(bulkStartNumber(QStringLiteral("0"), start));
    for (const char* bad : {"9001", "-1", "x", "", "b,c"})
        EXPECT_FALSE(bulkStartNumber(QString::fromUtf8(bad), start)) << bad;
}

TEST(RenameRules, DatedAnswers)
{
    struct Case
    {
        const char* answer;
        const char* prefix;
        const char* start;
        bool dateFirst;
    };
    // A second field of "dd" in any letter case sets dateFirst, and a third field becomes the
    // start. A number as the second field is the start. Any other answer is the whole prefix,
    // commas and dots included.
    const Case cases[] = {
        {"trip", "trip", "1", false},     {",dd,1", "", "1", true},       {"trip,dd", "trip", "1", true},
        {"trip,DD,7", "trip", "7", true}, {"trip,5", "trip", "5", false}, {"a,b,c", "a,b,c", "1", false},
        {"a.b", "a.b", "1", false},
    };
    for (const Case& c : cases) {
        const BulkRenameAnswer a = parseDatedAnswer(QString::fromUtf8(c.answer));
        EXPECT_EQ(a.prefix, QString::fromUtf8(c.prefix)) << c.answer;
        EXPECT_EQ(a.startText, QString::fromUtf8(c.start)) << c.answer;
        EXPECT_EQ(a.dateFirst, c.dateFirst) << c.answer;
    }
}

TEST(RenameRules, NamesAndNumbers)
{
    const double may3 = joinDateValue(QDate(2004, 5, 3), 3600 * 1000);
    // The date text is unpadded and joined with underscores, while the day text is zero-padded and
    // joined with slashes.
    EXPECT_EQ(takeDateText(may3), QStringLiteral("2004_5_3"));
    EXPECT_EQ(takeDayText(may3), QStringLiteral("2004/05/03"));
    // numberedName lowercases the extension. temporaryName with 3 gives "trip10003.JPG" and keeps
    // the extension's case.
    EXPECT_EQ(numberedName(QStringLiteral("trip"), 12, QStringLiteral("JPG")), QStringLiteral("trip12.jpg"));
    EXPECT_EQ(temporaryName(QStringLiteral("trip"), 3, QStringLiteral("JPG")), QStringLiteral("trip10003.JPG"));
    BulkRenameAnswer a;
    a.prefix = QStringLiteral("trip");
    // The prefix and the date are joined in the order dateFirst sets, followed by "-" and the
    // number.
    EXPECT_EQ(datedName(a, QStringLiteral("2004_5_3"), 2, QStringLiteral("JPG")), QStringLiteral("trip2004_5_3-2.JPG"));
    a.dateFirst = true;
    EXPECT_EQ(datedName(a, QStringLiteral("2004_5_3"), 1, QStringLiteral("JPG")), QStringLiteral("2004_5_3trip-1.JPG"));

    const QStringList dates = {"A", "B", "A", "C", "C"};
    EXPECT_EQ(datedNumbers(dates, 1, false), (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(datedNumbers(dates, 1, true), (QList<int>{1, 1, 3, 1, 2}));
    // Indices are grouped by date in the order each date first appears: A at 0 and 2, B at 1, C at
    // 3 and 4.
    EXPECT_EQ(perDateOrder(dates), (QList<int>{0, 2, 1, 3, 4}));
}

TEST(RenameRules, RestorePlan)
{
    const QStringList names = {"a1.jpg", "B.JPG", "c1.jpg", "d1.jpg", "e1.jpg", "f1.jpg"};
    const QStringList origins = {"a.jpg", "b.jpg", "", "same.jpg", "same.jpg", "f.jpg"};
    const RestorePlan plan = planRestore(names, origins);
    // Only pictures 0 and 5 have an origin name that is both non-empty and unshared. Picture 1
    // appears in neither list.
    EXPECT_EQ(plan.restore, (QList<int>{0, 5}));
    EXPECT_EQ(plan.brokenList, QStringLiteral("\r\n3 : c1.jpg(元ﾌｧｲﾙ名:)"));
    // The broken list names pictures with an empty origin, and the shared list names pictures
    // whose origin is used twice. Both use 1-based numbers.
    EXPECT_EQ(plan.sharedList, QStringLiteral("\r\n 4 : d1.jpg(元ﾌｧｲﾙ名:same.jpg)\r\n 5 : e1.jpg(元ﾌｧｲﾙ名:same.jpg)"));
    EXPECT_TRUE(
        plan.head().startsWith(QStringLiteral("以下のファイルは元ファイル名が異常のため元に戻せません。\r\n3 : ")));
    const QString q = readOnlyQuestionAll({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    // The eleven indices are shown 1-based, each followed by a comma, with a line break after the
    // tenth.
    EXPECT_TRUE(q.endsWith(QStringLiteral("\r\n\r\n1,2,3,4,5,6,7,8,9,10,\r\n11,")));
}

TEST(TrashDeleteRules, ConfirmationCapacityAndNumbers)
{
    // A single index 4 is shown as 5, with a file count of 1.
    EXPECT_EQ(trashDeleteConfirmation({4}),
              QStringLiteral("選択された写真(サムネール上部の番号部分がブルーになっている)"
                             "\r\nと現在フォーカスされている写真をｾﾞﾝﾄﾞﾗﾎﾞﾘｽﾄのゴミ箱に移動します。\r\n\r\n削除画像番号"
                             " : \r\n\r\n  5\r\n\r\n  削除ファイル数 : 1"));
    QList<int> many;
    for (int i = 0; i < 21; ++i)
        many.append(i);
    // With 21 pictures, only the first 20 numbers are listed, followed by "---", while the count
    // still says 21.
    const QString text = trashDeleteConfirmation(many);
    EXPECT_TRUE(text.contains(
        QStringLiteral("  1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, ---\r\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("削除ファイル数 : 21")));

    // These two cases put the limit at 1000 entries in all: 995 + 5 fits and 995 + 6 does not.
    EXPECT_TRUE(trashHasRoom(995, 5));
    EXPECT_FALSE(trashHasRoom(995, 6));

    TrashNumbers numbers;
    numbers.fill(int16_t(TrashInfoFile::kFreeNumber));
    numbers[0] = 0;
    numbers[1] = 3;
    numbers[2] = 1;
    // Numbers 0, 1 and 3 are in use among the first three slots, so the two lowest free numbers
    // are 2 and 4.
    EXPECT_EQ(freeTrashNumbers(numbers, 3, 2), (QList<int>{2, 4}));
}

TEST(TrashDeleteRules, ClashesAndRemoval)
{
    TrashEntries entries(kTrashCapacity);
    TrashNumbers numbers;
    numbers.fill(int16_t(TrashInfoFile::kFreeNumber));
    const char* names[] = {"IMG_0001.JPG", "img_0001.jpg", "IMG_0002.JPG", "IMG_0001.JPG"};
    const char* folders[] = {"/a", "/a", "/a", "/b"};
    for (int i = 0; i < 4; ++i) {
        numbers[size_t(i)] = int16_t(10 + i);
        entries[size_t(i)].OriginFolder = QString::fromUtf8(folders[i]);
        entries[size_t(i)].PicInfo.FileName = QString::fromUtf8(names[i]);
    }
    // Entries clash when both the file name, in any letter case, and the origin folder match.
    // Entry 3 shares the name but lies in "/b", so it does not clash.
    EXPECT_EQ(trashClashes(entries, 4, QStringLiteral("Img_0001.jpg"), QStringLiteral("/a")), (QList<int>{0, 1}));
    EXPECT_TRUE(trashClashes(entries, 4, QStringLiteral("IMG_0003.JPG"), QStringLiteral("/a")).isEmpty());

    // Removing entries 0 and 2 returns 2 and moves the rest forward: numbers 11 and 13 take the
    // first slots, and the "/b" entry moves to slot 1. The freed slot gets the free marker and an
    // empty entry.
    EXPECT_EQ(removeTrashEntries(numbers, entries, 4, {0, 2}), 2);
    EXPECT_EQ(numbers[0], 11);
    EXPECT_EQ(numbers[1], 13);
    EXPECT_EQ(entries[1].OriginFolder, QStringLiteral("/b"));
    EXPECT_EQ(numbers[2], TrashInfoFile::kFreeNumber);
    EXPECT_TRUE(entries[3].PicInfo.FileName.isEmpty());
}

} // namespace
} // namespace zv
