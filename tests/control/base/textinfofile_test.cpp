/*
 * Tests the text form of the album information, a CP932 file with CR LF line ends. It holds an
 * 11-line album header, then one 17-line block per picture, each block ending in an empty line.
 * encodeTextPicInfo3 builds the bytes and decodeTextPicInfo3 reads them back, while SaveAlbumInfo,
 * ReadTextPicInfo3 and OpenAlbumInfo do the same through files in a temporary folder. Most tests
 * encode sample records, change one line through linesOf and fileBytes, and decode again. They
 * check the round trip, the picture count, the signature, the reading of values by separators, odd
 * file names and damaged bytes.
 */
#include "control/base/albuminfofiles.h"
#include "control/base/binaryinfofile.h"
#include "control/base/textinfofile.h"
#include "platform/fs/attributes.h"
#include "platform/fs/dirlookup.h"
#include "platform/text/cp932.h"
#include "tests/control/base/infofixtures.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace orvi;
using namespace orvi::test;

namespace {

// Splits a file into its lines. The final CR LF is removed first so the split gives no extra
// entry: "a\r\n\r\n" becomes ["a", ""], the empty string being a block's closing line.
QStringList linesOf(const QByteArray& bytes)
{
    QString text = zv::fromCp932(bytes);
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
    text.chop(2);
    return text.split(QStringLiteral("\r\n"));
}

// The inverse of linesOf: it joins with CR LF and adds one after the last line. The result of
// toCp932 is dereferenced directly.
QByteArray fileBytes(const QStringList& lines)
{
    return *zv::toCp932(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

} // namespace

TEST(TextPicInfo3, WritesTheHeaderAndBlocksLineForLine)
{
    AlbumInfo album = tripAlbum();
    album.ExAlbInfo0 = QStringLiteral("spare");
    auto pictures = sampleTable(2);
    const QStringList lines = linesOf(*encodeTextPicInfo3(album, *pictures, false));
    // The 11 header lines plus 17 for each of the two pictures give 45 lines.
    ASSERT_EQ(lines.size(), 11 + 2 * 17);
    // The written header shows the album's spare values empty, even though ExAlbInfo0 was set: the
    // writer called with false does not keep them.
    const QStringList header{
        QStringLiteral("Zendravolist 98 By Velmoran        "),
        QStringLiteral("アルバムタイトル:旅行"),
        QStringLiteral("アルバムコメント:"),
        QStringLiteral("アルバム日時:2004/05/06"),
        QStringLiteral("写真枚数:2"),
        QStringLiteral("全元写真ファイル容量(byte):1234567"),
        QStringLiteral("インデックス写真番号:0"),
        QStringLiteral("リードオンリーアルバム:False"),
        QStringLiteral("予備0:"),
        QStringLiteral("予備1:"),
        QString(),
    };
    // The second picture's block starts after the header and the first block, at 11 + 17 = 28.
    // Each block starts with its 1-based picture number, so it reads "2:".
    EXPECT_EQ(lines.mid(0, 11), header);
    const QStringList block{
        QStringLiteral("2:IMG_0001.JPG,FileType:jpg"),
        QStringLiteral("OriginFileName:元写真1.jpg"),
        QStringLiteral("変更日時=2004/05/06 12:34:56,撮影日時=2004/05/07"),
        QStringLiteral("幅(Pixel):640,高さ(Pixel):480,容量(Byte):600001,加工後容量(Byte):1"),
        QStringLiteral("タイトル:海の写真1"),
        QStringLiteral("コメント:コメント: 晴れ, 25℃"),
        QStringLiteral("選択:True,サムネールLeft:0,Top:7,Width:80,Height:45"),
        QStringLiteral("左右反転:True,回転角度:-9000"),
        QStringLiteral("輝度補正値:-10,コントラスト:20,ガンマ補正値:30"),
        QStringLiteral("色あい補正値:40,色飽和度補正値:-50"),
        QStringLiteral("シャープネス:60,トリミング:True,回転時の余白の色:-2147483633,補正あり:True"),
        QStringLiteral("オーバースキャンしない:False"),
        QStringLiteral("予備0:1"),
        QStringLiteral("予備1:1"),
        QStringLiteral("予備2:-25"),
        QStringLiteral("予備3:"),
        QString(),
    };
    EXPECT_EQ(lines.mid(28, 17), block);
    // A comma inside the first picture's name is written as it is; the reader tells it from the
    // separator by the ",FileType:" that follows.
    EXPECT_EQ(lines.at(11), QStringLiteral("1:a,b.jpg,FileType:jpg"));
    // The album record itself is changed by that writer: its spare value is left as an empty text.
    EXPECT_EQ(album.ExAlbInfo0, QVariant(QString(QLatin1String(""))));
}

TEST(TextPicInfo3, SavedAlbumReadsBackFieldForField)
{
    AlbumInfo album = tripAlbum();
    // The date carries a fraction, half a day, which the round trip must keep exactly.
    album.AlbDate = 38113.5;
    album.ReadOnlyAlb = true;
    auto pictures = sampleTable(3);
    (*pictures)[2].OpPicInfo0 = QVariant();
    (*pictures)[2].OpPicInfo2 = QVariant();
    album.PicN = 3;
    const QByteArray bytes = *encodeTextPicInfo3(album, *pictures, false);

    AlbumInfo back;
    auto table = std::make_unique<PictureTable>();
    ASSERT_TRUE(decodeTextPicInfo3(bytes, back, *table));
    // The album passed to the encoder is compared in the state the encoder left it in.
    EXPECT_EQ(back, album);
    for (int i = 0; i < 3; ++i) {
        PictureInfo expected = (*pictures)[i];
        // Spare values come back as texts; empty ones get their defaults.
        expected.OpPicInfo0 = i == 2 ? QVariant::fromValue<short>(1) : QVariant(QStringLiteral("1"));
        // Spare 1 reads back as the text "1" for every picture, and spare 3 always gets the short
        // default 0, because this writer writes it empty.
        expected.OpPicInfo1 = QStringLiteral("1");
        expected.OpPicInfo2 = i == 2 ? QVariant::fromValue<short>(0) : QVariant(QStringLiteral("-25"));
        expected.OpPicInfo3 = QVariant::fromValue<short>(0);
        EXPECT_EQ((*table)[i], expected) << i;
    }
    EXPECT_EQ((*table)[0].FileName, QStringLiteral("a,b.jpg"));
}

TEST(TextPicInfo3, MainProgramWriterKeepsTheSpareValues)
{
    AlbumInfo album = tripAlbum();
    album.ExAlbInfo1 = QStringLiteral("keep");
    auto pictures = sampleTable(1);
    album.PicN = 1;
    const QStringList lines = linesOf(*encodeTextPicInfo3(album, *pictures, true));
    // With true the writer keeps the spare values: the header's tenth line holds 予備1 and the
    // block's sixteenth line holds 予備3.
    EXPECT_EQ(lines.at(9), QStringLiteral("予備1:keep"));
    EXPECT_EQ(lines.at(11 + 15), QStringLiteral("予備3:x"));
    // Unlike with false, the album and picture records keep their spare values.
    EXPECT_EQ(album.ExAlbInfo1, QVariant(QStringLiteral("keep")));
    EXPECT_EQ((*pictures)[0].OpPicInfo3, QVariant(QStringLiteral("x")));
}

TEST(TextPicInfo3, TitleWithALineBreakIsRefusedByTheTextReaderOnly)
{
    const QString folder = zv::test::tempDir() + QStringLiteral("/Trip");
    QDir().mkpath(folder);
    AlbumInfo album = tripAlbum();
    auto pictures = sampleTable(2);
    (*pictures)[0].Title = QStringLiteral("上\r\n下");
    // SaveAlbumInfo writes both the binary and the text file, so the open below can fall back on
    // the binary one.
    ASSERT_TRUE(SaveAlbumInfo(folder, album, *pictures, false).ok());

    AlbumInfo back;
    auto table = std::make_unique<PictureTable>();
    // The CR LF in the title splits the block's title line, so the text reader returns 0, its
    // failure value.
    EXPECT_EQ(ReadTextPicInfo3(folder, back, *table), 0);
    bool old = true;
    // OpenAlbumInfo still succeeds from the binary file, keeping the line break, and reports the
    // album as not old.
    EXPECT_EQ(OpenAlbumInfo(folder, back, *table, old), kInfoPicInfo3);
    EXPECT_EQ((*table)[0].Title, QStringLiteral("上\r\n下"));
    EXPECT_FALSE(old);
}

TEST(TextPicInfo3, ALineFeedAloneStaysInsideItsLine)
{
    // Only CR ends a line, as the line reader of the original did; a comment typed here
    // with bare line feeds therefore reads back whole, one with CR LF shifts the block.
    AlbumInfo album = tripAlbum();
    auto pictures = sampleTable(2);
    (*pictures)[0].Comment = QStringLiteral("一行目\n二行目");
    AlbumInfo back;
    auto table = std::make_unique<PictureTable>();
    ASSERT_TRUE(decodeTextPicInfo3(*encodeTextPicInfo3(album, *pictures, false), back, *table));
    EXPECT_EQ((*table)[0].Comment, QStringLiteral("一行目\n二行目"));
    (*pictures)[0].Comment = QStringLiteral("一行目\r二行目");
    EXPECT_FALSE(decodeTextPicInfo3(*encodeTextPicInfo3(album, *pictures, false), back, *table));
}

// One row for TextPicN: the test name, the picture count written into the header, and whether
// decoding should succeed.
struct HeaderCase
{
    const char* why;
    int picN;
    bool read;
};

class TextPicN : public ::testing::TestWithParam<HeaderCase>
{
};

TEST_P(TextPicN, CountDecidesHowManyBlocksAreRead)
{
    AlbumInfo album = tripAlbum();
    auto pictures = sampleTable(2);
    QStringList lines = linesOf(*encodeTextPicInfo3(album, *pictures, false));
    lines[4] = QStringLiteral("写真枚数:%1").arg(GetParam().picN);
    AlbumInfo back;
    auto table = std::make_unique<PictureTable>();
    EXPECT_EQ(decodeTextPicInfo3(fileBytes(lines), back, *table), GetParam().read);
    // The count from the header is stored even when decoding fails, -1 and 301 included.
    EXPECT_EQ(back.PicN, GetParam().picN);
}

// A count of 0 reads no block and 1 reads only the first block. A count of 3 runs out of lines
// after two blocks. 301 goes past the table and -1 is refused.
INSTANTIATE_TEST_SUITE_P(Table, TextPicN,
                         ::testing::Values(HeaderCase{"zero_reads_an_empty_album", 0, true},
                                           HeaderCase{"fewer_blocks_than_present", 1, true},
                                           HeaderCase{"more_blocks_than_present", 3, false},
                                           HeaderCase{"beyond_the_table", 301, false},
                                           HeaderCase{"negative", -1, false}),
                         [](const auto& info) { return std::string(info.param.why); });

// Three hundred good blocks plus one more: the reader fails at block 301 and keeps what it has
// already filled in.
TEST(TextPicInfo3, PicN301FailsAtThe301stBlock)
{
    AlbumInfo album = tripAlbum();
    auto pictures = sampleTable(300);
    album.PicN = 300;
    QStringList lines = linesOf(*encodeTextPicInfo3(album, *pictures, false));
    lines[4] = QStringLiteral("写真枚数:301");
    lines += lines.mid(11, 17); // a 301st block
    AlbumInfo back;
    auto table = std::make_unique<PictureTable>();
    EXPECT_FALSE(decodeTextPicInfo3(fileBytes(lines), back, *table));
    EXPECT_EQ((*table)[299].FileName, (*pictures)[299].FileName); // the blocks before stay read
}

TEST(TextPicInfo3, SignatureCaseAndBrokenLinesDecide)
{
    AlbumInfo album = tripAlbum();
    auto pictures = sampleTable(2);
    const QStringList good = linesOf(*encodeTextPicInfo3(album, *pictures, false));
    AlbumInfo back;
    auto table = std::make_unique<PictureTable>();

    QStringList lower = good;
    // The signature is compared without regard to case.
    lower[0] = lower[0].toLower();
    EXPECT_TRUE(decodeTextPicInfo3(fileBytes(lower), back, *table));

    QStringList other = good;
    // A signature that differs by more than case, here a changed character and a different ending,
    // fails.
    other[0] = QStringLiteral("Zendravolist 98 By Velmoran!");
    other[0][20] = u'_';
    EXPECT_FALSE(decodeTextPicInfo3(fileBytes(other), back, *table));

    QStringList badNumber = good;
    // A width that is no number fails the whole decode.
    badNumber[11 + 3] = QStringLiteral("幅(Pixel):abc,高さ(Pixel):480,容量(Byte):1,加工後容量(Byte):0");
    EXPECT_FALSE(decodeTextPicInfo3(fileBytes(badNumber), back, *table));

    QStringList badDate = good;
    badDate[3] = QStringLiteral("アルバム日時:いつか");
    EXPECT_FALSE(decodeTextPicInfo3(fileBytes(badDate), back, *table));

    QStringList numericBool = good;
    // A boolean may also be written as a number; -1 reads as true.
    numericBool[7] = QStringLiteral("リードオンリーアルバム:-1");
    ASSERT_TRUE(decodeTextPicInfo3(fileBytes(numericBool), back, *table));
    EXPECT_TRUE(back.ReadOnlyAlb);

    QStringList cut = good;
    // Without the last block's closing empty line the block is incomplete, and decoding fails.
    cut.removeLast(); // the last block's empty line is missing
    EXPECT_FALSE(decodeTextPicInfo3(fileBytes(cut), back, *table));
}

TEST(TextPicInfo3, SavedFileIsHiddenAndStillFound)
{
    const QString folder = zv::test::tempDir() + QStringLiteral("/Trip");
    QDir().mkpath(folder);
    AlbumInfo album = tripAlbum();
    auto pictures = sampleTable(2);
    ASSERT_TRUE(SaveAlbumInfo(folder, album, *pictures, false).ok());
    const QString path = folder + QStringLiteral("/TextPicInfo3.txt");
    // The saved text file carries only the hidden attribute.
    EXPECT_EQ(zv::fileAttributes(path), zv::Attr::Hidden);
    const QByteArray bytes = zv::test::readFile(path);
    // The file ends with the last line's CR LF plus the empty line that closes the last block.
    EXPECT_TRUE(bytes.endsWith("\r\n\r\n"));
    AlbumInfo back;
    auto table = std::make_unique<PictureTable>();
    // ReadTextPicInfo3 returns -1 when it succeeds, unlike the 0 it returns on failure.
    EXPECT_EQ(ReadTextPicInfo3(folder, back, *table), -1);
    EXPECT_EQ((*table)[1].Title, QStringLiteral("海の写真1"));

    // The main program's variant reads a file it names.
    const QString copy = zv::test::tempDir() + QStringLiteral("/copy.txt");
    ASSERT_TRUE(zv::test::writeFile(copy, bytes));
    // With an empty folder and a file path given, the reader reads that file instead.
    EXPECT_EQ(ReadTextPicInfo3(QString(), back, *table, copy), -1);
}

TEST(TextPicInfo3, IsCp932WithCrLfLineEnds)
{
    AlbumInfo album = tripAlbum();
    auto pictures = sampleTable(2);
    const QByteArray bytes = *encodeTextPicInfo3(album, *pictures, false);
    // The second line starts just after the first CR LF; its 23 bytes are the title line including
    // its CR LF.
    const qsizetype line2 = bytes.indexOf("\r\n") + 2;
    // アルバムタイトル:旅行 CR LF
    EXPECT_EQ(bytes.mid(line2, 23).toHex(), QByteArray("8341838b836f8380835e83438367838b3a97b78d730d0a"));
    // Every LF and every CR belongs to a CR LF pair, and there is one pair per line, 45 in all.
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
    EXPECT_EQ(bytes.count('\r'), bytes.count("\r\n"));
    EXPECT_EQ(bytes.count("\r\n"), 11 + 2 * 17);
}

TEST(TextPicInfo3, FileNamesWithCommasAndColonsReadBackWhole)
{
    AlbumInfo album = tripAlbum();
    album.PicN = 3;
    auto pictures = sampleTable(3);
    (*pictures)[0].FileName = QStringLiteral("a,b.jpg");
    // A name Windows cannot hold but this system can: the separators alone would give "30.jpg".
    (*pictures)[1].FileName = QStringLiteral("12:30, 旅.jpg");
    (*pictures)[2].FileName = QStringLiteral(",:.jpg");
    const QByteArray bytes = *encodeTextPicInfo3(album, *pictures, false);
    // The name line of the second picture, in the second block at 11 + 17, holds the name
    // verbatim.
    EXPECT_EQ(linesOf(bytes).at(11 + 17), QStringLiteral("2:12:30, 旅.jpg,FileType:jpg"));
    AlbumInfo back;
    auto table = std::make_unique<PictureTable>();
    ASSERT_TRUE(decodeTextPicInfo3(bytes, back, *table));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ((*table)[i].FileName, (*pictures)[i].FileName) << i;
        EXPECT_EQ((*table)[i].FileType, QStringLiteral("jpg")) << i;
    }
}

TEST(TextPicInfo3, NameLinesKeepTheirFileNameOverSaves)
{
    // Each line replaces the first block's name line; the file is then read, written and read
    // again twice, as two saves of the album do.
    const struct
    {
        // The first block's name line as written into the file.
        const char* line;
        // The file name expected after each read.
        const char* name;
        // The file type expected after each read; empty where the marker is missing.
        const char* type;
    } cases[] = {
        // The separator damaged (a half-width katakana where the colon was).
        {"7:f6.JPG,FileType\uFF7Ajpg", "f6.JPG", ""},   {"1:f6.JPG", "f6.JPG", ""},
        {"1:a,b.jpg,FileType:j,pg", "a,b.jpg", "j,pg"}, {"1:x,FileType:y.jpg,FileType:jpg", "x,FileType:y.jpg", "jpg"},
        {"1:c:d.jpg,FileType:jp:g", "c:d.jpg", "jp:g"}, {"1:e.jpg,FileType:", "e.jpg", ""},
    };
    for (const auto& c : cases) {
        AlbumInfo album = tripAlbum();
        album.PicN = 1;
        auto pictures = sampleTable(1);
        QStringList lines = linesOf(*encodeTextPicInfo3(album, *pictures, false));
        lines[11] = QString::fromUtf8(c.line);
        QByteArray bytes = fileBytes(lines);
        // Three decodes with two re-encodes in between: each rewrite starts from the records read,
        // so a name that changed in writing would show on the next read.
        for (int save = 0; save < 3; ++save) {
            AlbumInfo back;
            auto table = std::make_unique<PictureTable>();
            ASSERT_TRUE(decodeTextPicInfo3(bytes, back, *table)) << c.line << " save " << save;
            EXPECT_EQ((*table)[0].FileName, QString::fromUtf8(c.name)) << c.line << " save " << save;
            EXPECT_EQ((*table)[0].FileType, QString::fromUtf8(c.type)) << c.line << " save " << save;
            // The records read are written with the writer that keeps spare values, as a later
            // save would.
            bytes = *encodeTextPicInfo3(back, *table, true);
        }
    }
}

// An album read from its text file alone, with bytes that are no CP932 character in its
// title, a picture's file name and its comment: both files are written with the bytes read.
TEST(TextPicInfo3, DamagedValuesReadFromTheTextFileAreWrittenBackWithTheirBytes)
{
    AlbumInfo album = tripAlbum();
    album.PicN = 1;
    album.AlbTitle = QStringLiteral("#T#T");
    auto pictures = sampleTable(1);
    (*pictures)[0].FileName = QStringLiteral("#N#N.jpg");
    (*pictures)[0].Comment = QStringLiteral("#C#C");
    // Placeholders of the same length are written first and then swapped for raw bytes, so the
    // file's structure stays intact.
    QByteArray bytes = *encodeTextPicInfo3(album, *pictures, true);
    bytes.replace("#T#T", "\x80\xA0\x81\x20");
    bytes.replace("#N#N", "\x82\xA0\xFD\xFE");
    bytes.replace("#C#C", "\xEF\x20\x41\xFF");

    AlbumInfo back;
    auto table = std::make_unique<PictureTable>();
    ASSERT_TRUE(decodeTextPicInfo3(bytes, back, *table));
    // The damaged title decodes with replacement characters, yet the bytes written back below
    // equal the bytes read.
    ASSERT_TRUE(back.AlbTitle.contains(QChar(QChar::ReplacementCharacter)));
    ASSERT_TRUE((*table)[0].FileName.endsWith(QStringLiteral(".jpg")));
    const auto text = encodeTextPicInfo3(back, *table, true);
    ASSERT_TRUE(text.has_value());
    // Re-encoding the read records gives back the exact file, so the raw bytes are kept alongside
    // the decoded texts.
    EXPECT_EQ(*text, bytes);
    const auto binary = encodePicInfo3(back, *table);
    ASSERT_TRUE(binary.has_value());
    // The binary file holds the same raw bytes, each value after a two-byte count sent low byte
    // first: 8 for the name, 4 for the comment.
    EXPECT_TRUE(binary->contains(QByteArray("\x08\x00\x82\xA0\xFD\xFE.jpg", 10)));
    EXPECT_TRUE(binary->contains(QByteArray("\x04\x00\xEF\x20\x41\xFF", 6)));
}

// One line of a picture block replaced: the reader finds values by separators only.
struct BlockLineCase
{
    const char* why;
    int line; // 1 to 17
    const char* text;
    bool read;
    // Checks the record read; null for rows that only expect failure.
    bool (*check)(const PictureInfo&);
};

class BlockLine : public ::testing::TestWithParam<BlockLineCase>
{
};

TEST_P(BlockLine, IsReadBySeparators)
{
    const BlockLineCase& c = GetParam();
    AlbumInfo album = tripAlbum();
    album.PicN = 1;
    auto pictures = sampleTable(1);
    QStringList lines = linesOf(*encodeTextPicInfo3(album, *pictures, false));
    lines[11 + c.line - 1] = QString::fromUtf8(c.text);
    AlbumInfo back;
    auto table = std::make_unique<PictureTable>();
    ASSERT_EQ(decodeTextPicInfo3(fileBytes(lines), back, *table), c.read);
    // Rows that expect failure carry no check, so nothing is looked at in the table.
    if (c.check) {
        EXPECT_TRUE(c.check((*table)[0])) << c.text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, BlockLine,
    ::testing::Values(
        BlockLineCase{"keys_are_not_examined", 7, "a:False,b:1,c:2,d:3,e:4", true,
                      [](const PictureInfo& p) {
                          // Only the text after each colon is used: the five comma fields give
                          // Selected and the four thumbnail values in order, whatever their keys.
                          return !p.Selected && p.ThumbL == 1 && p.ThumbT == 2 && p.ThumbW == 3 && p.ThumbH == 4;
                      }},
        BlockLineCase{"later_commas_overwrite_ThumbW", 7, "選択:True,L:1,T:2,W:3,X:9,Height:4", true,
                      [](const PictureInfo& p) { return p.ThumbW == 9 && p.ThumbH == 4; }},
        BlockLineCase{"later_commas_after_FileSize_are_ignored", 4, "幅:1,高さ:2,容量:3,余分:abc,加工後容量:4", true,
                      [](const PictureInfo& p) {
                          // Here the last field gives ModFileSize while extra middle fields are
                          // skipped, so even "abc" does no harm.
                          return p.PicWidth == 1 && p.PicHeight == 2 && p.FileSize == 3 && p.ModFileSize == 4;
                      }},
        BlockLineCase{"every_comma_sets_Fliped", 8, "左右反転:False,x:True,回転角度:9000", true,
                      [](const PictureInfo& p) { return p.Fliped && p.RotAngle == 9000; }},
        BlockLineCase{"every_comma_sets_Hue", 10, "色あい:1,x:2,色飽和度:3", true,
                      [](const PictureInfo& p) { return p.Hue == 2 && p.Saturation == 3; }},
        BlockLineCase{"later_commas_after_Contrast_are_ignored", 9, "輝度:1,コントラスト:2,x:zz,ガンマ:3", true,
                      [](const PictureInfo& p) { return p.Intensity == 1 && p.Contrast == 2 && p.Gamma == 3; }},
        BlockLineCase{"booleans_in_any_case_and_as_numbers", 11, "シャープネス:5,トリミング:TRUE,色:255,補正あり:0",
                      true,
                      [](const PictureInfo& p) {
                          // "TRUE" reads as true and "0" as false, and the color takes 255 as its
                          // number.
                          return p.Sharpen == 5 && p.Triming && p.TrimBackColor == 255 && !p.PicModified;
                      }},
        BlockLineCase{
            "colons_in_times_are_no_markers", 3, "変更日時=2004/05/06 1:02:03,撮影日時=0:00:00", true,
            [](const PictureInfo& p) { return p.ModifiedDate == 38113.0 + 3723 / 86400.0 && p.TakeDate == 0.0; }},
        BlockLineCase{"a_single_value_line_without_colon_is_the_value", 5, "題だけ", true,
                      [](const PictureInfo& p) { return p.Title == QStringLiteral("題だけ"); }},
        BlockLineCase{"a_value_after_the_first_colon_keeps_later_ones", 6, "コメント:a:b", true,
                      [](const PictureInfo& p) { return p.Comment == QStringLiteral("a:b"); }},
        BlockLineCase{"a_fraction_rounds_half_to_even", 8, "左右反転:0,回転角度:2.5", true,
                      [](const PictureInfo& p) { return p.RotAngle == 2; }},
        BlockLineCase{"a_number_beyond_16_bits_fails", 4, "幅:32768,高さ:2,容量:3,加工後容量:4", false, nullptr},
        BlockLineCase{"a_boolean_that_is_none_fails", 12, "オーバースキャンしない:maybe", false, nullptr},
        BlockLineCase{"a_date_that_is_none_fails", 3, "変更日時=昨日,撮影日時=2004/05/06", false, nullptr},
        BlockLineCase{"a_17th_line_that_is_not_empty_fails", 17, "x", false, nullptr}),
    [](const auto& info) { return std::string(info.param.why); });
