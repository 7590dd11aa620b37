/*
 * Checks each SyncRules function with fixed inputs, each test calling the rules directly with no
 * album or files on disk. Times are date values, whole days plus a fraction of a day, so most
 * cases are built from kStored with hour and second steps added. Where a rule may read a picture's
 * pixel size, the test passes a callback and counts its calls, so that both the answer and whether
 * the picture was read are checked. The texts shown to the user are checked line by line after
 * splitting on CRLF.
 */
#include "control/album/syncrules.h"

#include <gtest/gtest.h>

using namespace orvi;

namespace {

// A date value counts days, so one second is 1/86400 of a day and one hour 1/24.
constexpr double kSecond = 1.0 / 86400.0;
constexpr double kHour = 1.0 / 24.0;
// 2024-03-10 10:30:00 as a date value.
constexpr double kStored = 45361.0 + 10.5 * kHour;

// The stored record every check compares against: "a.jpg" at kStored, 100000 bytes and 640x480 by
// default, which kSame matches.
PictureInfo record(int32_t size = 100000, int16_t w = 640, int16_t h = 480)
{
    PictureInfo rec;
    rec.FileName = QStringLiteral("a.jpg");
    rec.ModifiedDate = kStored;
    rec.FileSize = size;
    rec.PicWidth = w;
    rec.PicHeight = h;
    return rec;
}

} // namespace

// The distance counts hour boundaries crossed, not time elapsed: 10:59 to 11:00 is 1, 11:00 to
// 11:59 is 0, and swapping the arguments gives the same count.
TEST(SyncTimes, HourDistanceCountsHourBoundaries)
{
    const double t1059 = 45361.0 + (10.0 + 59.0 / 60.0) * kHour;
    const double t1100 = 45361.0 + 11.0 * kHour;
    EXPECT_EQ(SyncRules::hourDistance(t1059, t1100), 1);
    EXPECT_EQ(SyncRules::hourDistance(t1100, t1059), 1);
    EXPECT_EQ(SyncRules::hourDistance(t1100, t1100 + 59 * 60 * kSecond), 0);
    EXPECT_EQ(SyncRules::hourDistance(kStored, kStored + 24 * kHour), 24);
}

// The difference in seconds is taken modulo 900 into 0..899: three seconds before kStored gives
// 900 - 3 = 897, a whole hour either way gives 0, an hour and two seconds gives 2.
TEST(SyncTimes, QuarterHourRemainderIsTakenIntoZeroTo899)
{
    EXPECT_EQ(SyncRules::quarterHourRemainder(kStored - 3 * kSecond, kStored), 897);
    EXPECT_EQ(SyncRules::quarterHourRemainder(kStored + kHour, kStored), 0);
    EXPECT_EQ(SyncRules::quarterHourRemainder(kStored + kHour + 2 * kSecond, kStored), 2);
    EXPECT_EQ(SyncRules::quarterHourRemainder(kStored - kHour, kStored), 0);
    // A negative date value counts its time of day forward: -1.25 is 06:00 of the day before.
    EXPECT_EQ(SyncRules::wholeSeconds(-1.25), -86400 + 6 * 3600);
}

// Records written by earlier versions hold file times with milliseconds; the file's time is
// read in whole seconds. The fraction is cut off, never rounded up into the next second.
TEST(SyncTimes, RecordWithAFractionOfASecondIsTheSameFile)
{
    for (const int ms : {0, 1, 499, 500, 700, 999}) {
        PictureInfo rec = record();
        rec.ModifiedDate = kStored + ms / 1000.0 * kSecond;
        // The arguments are the stored record, the file's length and time, whether the name has a
        // picture extension, whether the album is an older one, and the callback that reads the
        // pixel size.
        const RecordCheck got =
            SyncRules::checkRecord(rec, rec.FileSize, kStored, true, false, [] { return std::optional<QSize>(); });
        EXPECT_EQ(got, RecordCheck::Unchanged) << ms;
        // With 999 ms the raw difference would be 2.001 s; 3 comes out only if the record's
        // fraction is cut before subtracting.
        EXPECT_EQ(SyncRules::quarterHourRemainder(kStored + 3 * kSecond, rec.ModifiedDate), 3) << ms;
    }
}

// pixelsRead says whether checkRecord must have called the pixel callback; expected is its answer.
struct CheckCase
{
    const char* what;
    qint64 length;
    double modified;
    bool picExtension;
    bool oldAlbum;
    std::optional<QSize> pixels;
    RecordCheck expected;
    bool pixelsRead;
};

class CheckRecordTest : public ::testing::TestWithParam<CheckCase>
{
};

TEST_P(CheckRecordTest, Decides)
{
    const CheckCase& c = GetParam();
    // Counts the callback's calls, so a case can require that the picture is never read.
    int reads = 0;
    const RecordCheck got = SyncRules::checkRecord(record(), c.length, c.modified, c.picExtension, c.oldAlbum, [&] {
        ++reads;
        return c.pixels;
    });
    EXPECT_EQ(got, c.expected) << c.what;
    EXPECT_EQ(reads > 0, c.pixelsRead) << c.what;
}

const QSize kSame(640, 480);
// The stored size with width and height swapped, as a turned picture reports.
const QSize kTurned(480, 640);

// Same length with the time off by whole hours across at most 23 boundaries stays Unchanged
// without a read; 10:30 plus 23:45 is 10:15 next day, 24 boundaries, so it is Replaced. A length
// within 5 % and a remainder up to 9 s is Resaved, or Rotated when the size is swapped; 10 s, 20 %
// or a new size is Replaced. A remainder of 0 with another length is also Replaced. Empty files
// are Unreadable and names without a picture extension Missing, neither read; an older album keeps
// even a changed file.
INSTANTIATE_TEST_SUITE_P(
    SyncRules, CheckRecordTest,
    ::testing::Values(
        CheckCase{"same time and length", 100000, kStored, true, false, kSame, RecordCheck::Unchanged, false},
        CheckCase{"one hour later (summer time)", 100000, kStored + kHour, true, false, kSame, RecordCheck::Unchanged,
                  false},
        CheckCase{"one hour earlier", 100000, kStored - kHour, true, false, kSame, RecordCheck::Unchanged, false},
        CheckCase{"23 hours later", 100000, kStored + 23 * kHour, true, false, kSame, RecordCheck::Unchanged, false},
        CheckCase{"23:45 later crosses 24 hour boundaries", 100000, kStored + 23.75 * kHour, true, false, kSame,
                  RecordCheck::Replaced, true},
        CheckCase{"a day later", 100000, kStored + 24 * kHour, true, false, kSame, RecordCheck::Replaced, true},
        CheckCase{"a day later, unreadable", 100000, kStored + 24 * kHour, true, false, std::nullopt,
                  RecordCheck::Unreadable, true},
        CheckCase{"re-saved 2 s later, 5 % larger", 105000, kStored + 2 * kSecond, true, false, kSame,
                  RecordCheck::Resaved, true},
        CheckCase{"re-saved one hour and 9 s later", 99000, kStored + kHour + 9 * kSecond, true, false, kSame,
                  RecordCheck::Resaved, true},
        CheckCase{"rotated 2 s later", 105000, kStored + 2 * kSecond, true, false, kTurned, RecordCheck::Rotated, true},
        CheckCase{"20 % larger", 120000, kStored + 2 * kSecond, true, false, kSame, RecordCheck::Replaced, true},
        CheckCase{"10 s later", 105000, kStored + 10 * kSecond, true, false, kSame, RecordCheck::Replaced, true},
        CheckCase{"another pixel size", 105000, kStored + 2 * kSecond, true, false, QSize(800, 600),
                  RecordCheck::Replaced, true},
        CheckCase{"pixel size unreadable", 105000, kStored + 2 * kSecond, true, false, std::nullopt,
                  RecordCheck::Unreadable, true},
        CheckCase{"whole quarter hour but another length", 105000, kStored + kHour, true, false, kSame,
                  RecordCheck::Replaced, true},
        CheckCase{"empty file", 0, kStored, true, false, kSame, RecordCheck::Unreadable, false},
        CheckCase{"no picture extension", 100000, kStored, false, false, kSame, RecordCheck::Missing, false},
        CheckCase{"older album keeps a changed file", 300000, kStored + 30 * kHour, true, true, kSame,
                  RecordCheck::Unchanged, false}));

// A stored length of zero gives Missing whatever the file's length, even for an older album.
TEST(SyncRules, StoredLengthZeroCountsAsMissing)
{
    PictureInfo rec = record(0);
    EXPECT_EQ(SyncRules::checkRecord(rec, 0, kStored, true, true, [] { return std::optional<QSize>(); }),
              RecordCheck::Missing);
    EXPECT_EQ(SyncRules::checkRecord(rec, 5, kStored, true, true, [] { return std::optional<QSize>(); }),
              RecordCheck::Missing);
}

// A candidate must have the stored length and a time off by whole hours; only then is its pixel
// size read, and it must match, not merely be swapped.
TEST(SyncRules, RenameCandidateNeedsLengthTimeAndPixels)
{
    const PictureInfo rec = record();
    int reads = 0;
    // Each callback shares the one counter by reference, so reads totals over every call.
    auto pixels = [&](std::optional<QSize> size) {
        return [&reads, size] {
            ++reads;
            return size;
        };
    };
    EXPECT_TRUE(SyncRules::isRenameCandidate(rec, {QStringLiteral("b.jpg"), 100000, kStored + kHour}, pixels(kSame)));
    EXPECT_FALSE(SyncRules::isRenameCandidate(rec, {QStringLiteral("b.jpg"), 100000, kStored}, pixels(kTurned)));
    // Both calls whose length and time fit read the picture once each.
    EXPECT_EQ(reads, 2);
    EXPECT_FALSE(SyncRules::isRenameCandidate(rec, {QStringLiteral("b.jpg"), 100001, kStored}, pixels(kSame)));
    EXPECT_FALSE(
        SyncRules::isRenameCandidate(rec, {QStringLiteral("b.jpg"), 100000, kStored + 2 * kSecond}, pixels(kSame)));
    EXPECT_FALSE(
        SyncRules::isRenameCandidate(rec, {QStringLiteral("b.jpg"), 100000, kStored + 24 * kHour}, pixels(kSame)));
    EXPECT_EQ(reads, 2) << "the picture is read only when length and time fit";
}

// index is the zero-based choice, -1 for every kind but Chosen.
struct AnswerCase
{
    const char* text;
    int count;
    SyncRules::AnswerKind kind;
    int index;
};

class RenameAnswerTest : public ::testing::TestWithParam<AnswerCase>
{
};

TEST_P(RenameAnswerTest, Parses)
{
    const AnswerCase& c = GetParam();
    const SyncRules::RenameAnswer got = SyncRules::parseRenameAnswer(QString::fromUtf8(c.text), c.count);
    EXPECT_EQ(got.kind, c.kind) << c.text;
    EXPECT_EQ(got.index, c.index) << c.text;
}

using AK = SyncRules::AnswerKind;
// Spaces around the number are ignored and an empty answer cancels; only ASCII digits count, so
// the full-width one and "nan" are not numbers. One is subtracted before rounding, so with three
// choices "2.5" picks the third.
INSTANTIATE_TEST_SUITE_P(SyncRules, RenameAnswerTest,
                         ::testing::Values(AnswerCase{"1", 1, AK::Chosen, 0}, AnswerCase{" 2 ", 3, AK::Chosen, 1},
                                           AnswerCase{"", 2, AK::Cancelled, -1}, AnswerCase{"2", 1, AK::OutOfRange, -1},
                                           AnswerCase{"0", 1, AK::OutOfRange, -1},
                                           AnswerCase{"a", 1, AK::NotNumber, -1},
                                           AnswerCase{"１", 1, AK::NotNumber, -1},
                                           AnswerCase{"nan", 1, AK::NotNumber, -1},
                                           AnswerCase{"1.5", 2, AK::Chosen, 0}, // 0.5 goes to the even 0
                                           AnswerCase{"2.5", 3, AK::Chosen, 2}, // 1.5 goes to the even 2
                                           AnswerCase{"2.4", 3, AK::Chosen, 1}));

TEST(SyncRules, RenamePromptLines)
{
    PictureInfo rec = record();
    rec.FileName = QStringLiteral("IMG_0001.JPG");
    // The time text is passed in as shown, not formatted from the record.
    const QString text = SyncRules::renamePrompt(rec, QStringLiteral("2024/03/10 10:30:00"),
                                                 {QStringLiteral("trip1.jpg"), QStringLiteral("trip2.JPG")});
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // Fourteen CRLF-separated lines; the candidates are numbered from 1 after a blank line, names
    // kept as given.
    ASSERT_EQ(lines.size(), 14);
    EXPECT_EQ(lines[0], QStringLiteral("ファイル名       : IMG_0001.JPG"));
    EXPECT_EQ(lines[1], QStringLiteral("ファイル変更日時 : 2024/03/10 10:30:00"));
    EXPECT_EQ(lines[2], QStringLiteral("ファイル容量     : 100000"));
    EXPECT_EQ(lines[3], QStringLiteral("のファイルが見つかりません。"));
    EXPECT_EQ(lines[7], QString());
    EXPECT_EQ(lines[8], QStringLiteral("1 : trip1.jpg"));
    EXPECT_EQ(lines[9], QStringLiteral("2 : trip2.JPG"));
    EXPECT_EQ(lines[10], QString());
    EXPECT_EQ(lines[11], QStringLiteral("キャンセルをクリックした場合には、"));
    EXPECT_EQ(lines[13], QStringLiteral("タイトルやコメントなどの情報は引き継がれません。"));
    // The range message names 1 to the count given.
    EXPECT_EQ(SyncRules::rangeMessage(2), QStringLiteral("範囲オーバーです。\r\n\r\n1 ～ 2 の範囲にして下さい。"));
}

TEST(SyncRules, LimitMessageNamesTheWayOut)
{
    // The first argument picks between an eight-line and a nine-line text; the file count is the
    // last line of both.
    const QStringList writable = SyncRules::limitMessage(true, 320).split(QStringLiteral("\r\n"));
    ASSERT_EQ(writable.size(), 8);
    EXPECT_EQ(writable[2], QStringLiteral("のみを、NonStockOpenで開きます。"));
    EXPECT_EQ(writable[4], QStringLiteral("写真を別のフォルダに移動して、それぞれ３００枚以下に"));
    EXPECT_EQ(writable[7], QStringLiteral("写真ファイル数 : 320"));
    const QStringList readOnly = SyncRules::limitMessage(false, 301).split(QStringLiteral("\r\n"));
    ASSERT_EQ(readOnly.size(), 9);
    EXPECT_EQ(readOnly[6], QStringLiteral("ださい。"));
    EXPECT_EQ(readOnly[8], QStringLiteral("写真ファイル数 : 301"));
}

TEST(SyncRules, ExchangeSortOrdersByDateAndKeepsEqualsWhereNotExchanged)
{
    // Returns 1, -1 or 0; only a 1 makes the sort exchange two neighbours, so equal dates keep
    // their order.
    auto compare = [](double a, double b) { return a > b ? 1 : (a < b ? -1 : 0); };
    QList<NewPicture> entries;
    for (auto [name, date] : {std::pair{"c", 3.0}, {"a1", 1.0}, {"b", 2.0}, {"a2", 1.0}})
        entries << NewPicture{QString::fromLatin1(name), QString(), 0, date, 0};
    SyncRules::sortByTakeDate(entries, compare);
    QStringList names;
    for (const NewPicture& e : entries)
        names << e.name;
    // p=0: c>a1 exchange -> a1 c b a2; p=1: c>b -> a1 b c a2, b>a2 -> a1 a2 c b; p=2: c>b -> a1 a2 b c.
    EXPECT_EQ(names, (QStringList{"a1", "a2", "b", "c"}));
}

// Kept records move to the front in order, each bringing its flag; the returned count is 2, and
// every slot after it is reset to a default record with its flag cleared, even slot 2 whose flag
// was set.
TEST(SyncRules, CompactMovesFlagsWithRecordsAndBlanksTheRest)
{
    PictureTable table;
    InvDispFlags inv{};
    for (int i = 0; i < 4; ++i)
        table[i].FileName = QString::number(i);
    inv[1] = true;
    inv[2] = true;
    SlotMarks keep{};
    keep[1] = keep[3] = true;
    EXPECT_EQ(SyncRules::compact(table, inv, keep, 4), 2);
    EXPECT_EQ(table[0].FileName, QStringLiteral("1"));
    EXPECT_TRUE(inv[0]);
    EXPECT_EQ(table[1].FileName, QStringLiteral("3"));
    EXPECT_FALSE(inv[1]);
    EXPECT_EQ(table[2], PictureInfo());
    EXPECT_FALSE(inv[2]);
}

TEST(SyncRules, NewRecordDefaults)
{
    const PictureInfo rec =
        SyncRules::newRecord({QStringLiteral("p.JPG"), QStringLiteral("jpg"), 1.5, 2.5, 1234}, QSize(3000, 2000));
    EXPECT_EQ(rec.OriginFileName, QStringLiteral("p.JPG"));
    EXPECT_EQ(rec.FileType, QStringLiteral("jpg"));
    EXPECT_EQ(rec.ModifiedDate, 1.5);
    EXPECT_EQ(rec.TakeDate, 2.5);
    EXPECT_EQ(rec.FileSize, 1234);
    EXPECT_EQ(rec.PicWidth, 3000);
    // Fields the new picture does not supply take fixed values: this colour, a short in
    // OpPicInfo0, 1 in OpPicInfo1.
    EXPECT_EQ(rec.TrimBackColor, kButtonFaceColor);
    EXPECT_EQ(rec.OpPicInfo0.typeId(), QMetaType::Short);
    EXPECT_EQ(rec.OpPicInfo1.toInt(), 1);
    EXPECT_FALSE(rec.OpPicInfo2.isValid());
    EXPECT_FALSE(rec.OpPicInfo3.isValid());
    // A picture wider than the 16-bit field holds the largest value, not a wrapped one.
    EXPECT_EQ(SyncRules::newRecord({}, QSize(40000, 10)).PicWidth, 32767);
}

TEST(SyncRules, StrayFileRules)
{
    // Thumbnail names are built from the records' base names; the blank one is kept in the set but
    // matches nothing.
    const QSet<QString> thumbs = SyncRules::sFolderNames({QStringLiteral("IMG_0001JPGs"), QString()});
    // .afi files stay whatever their case, but only when the name ends there.
    EXPECT_TRUE(SyncRules::keepInSFolder(QStringLiteral("PicInfo3.afi"), thumbs));
    EXPECT_TRUE(SyncRules::keepInSFolder(QStringLiteral("old.AFI"), thumbs));
    // A thumbnail is a known base name, in any case, followed by ".jpg" or "j.jpg"; other
    // extensions and unknown bases go.
    EXPECT_TRUE(SyncRules::keepInSFolder(QStringLiteral("img_0001jpgsj.jpg"), thumbs));
    EXPECT_TRUE(SyncRules::keepInSFolder(QStringLiteral("IMG_0001JPGs.jpg"), thumbs));
    EXPECT_FALSE(SyncRules::keepInSFolder(QStringLiteral("IMG_0001JPGs.bmp"), thumbs));
    EXPECT_FALSE(SyncRules::keepInSFolder(QStringLiteral("gonejpgsj.jpg"), thumbs));
    EXPECT_FALSE(SyncRules::keepInSFolder(QStringLiteral("PicInfo3.afi.bak"), thumbs));
    EXPECT_FALSE(SyncRules::keepInSFolder(QStringLiteral("j.jpg"), thumbs)); // the blank name stands for nothing
    const QSet<QString> rotated = SyncRules::rFolderNames({QStringLiteral("ajpgr.jpg"), QString()});
    // Rotated files are matched ignoring case, and an empty name is never kept.
    EXPECT_TRUE(SyncRules::keepInRFolder(QStringLiteral("ajpgr.JPG"), rotated));
    EXPECT_FALSE(SyncRules::keepInRFolder(QStringLiteral("bjpgr.jpg"), rotated));
    EXPECT_FALSE(SyncRules::keepInRFolder(QString(), rotated));
}

TEST(SyncRules, SmallHelpers)
{
    // Blank means empty or a single space, ASCII or full-width; two spaces are not blank.
    EXPECT_TRUE(SyncRules::isBlankOriginName(QString()));
    EXPECT_TRUE(SyncRules::isBlankOriginName(QStringLiteral(" ")));
    EXPECT_TRUE(SyncRules::isBlankOriginName(QStringLiteral("　")));
    EXPECT_FALSE(SyncRules::isBlankOriginName(QStringLiteral("  ")));
    PictureTable table;
    // The sum stops at the 32-bit maximum instead of wrapping, so adding 10 still gives the
    // maximum.
    table[0].FileSize = std::numeric_limits<int32_t>::max();
    table[1].FileSize = 10;
    EXPECT_EQ(SyncRules::totalSize(table, 2), std::numeric_limits<int32_t>::max());
    // Only the first n records are summed.
    EXPECT_EQ(SyncRules::totalSize(table, 1), std::numeric_limits<int32_t>::max());
}
