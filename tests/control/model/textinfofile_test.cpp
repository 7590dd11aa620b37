/*
 * Tests the third text format of the album information: the writer's exact header and its 17-line
 * picture blocks, a full round trip through the reader, and the main program's writer keeping the
 * spare values. It also covers how the count line limits the blocks read, which damaged signatures
 * and lines are refused, and the saved file's hidden attribute and lookup. The helpers convert
 * between CP932 bytes with CRLF line ends and lists of lines, so a test can edit single lines and
 * encode the file again.
 */
#include "control/model/albuminfofiles.h"
#include "control/model/textinfofile.h"
#include "platform/fs/attributes.h"
#include "platform/fs/dirlookup.h"
#include "platform/text/cp932.h"
#include "tests/control/model/infofixtures.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace orvi;
using namespace orvi::test;

namespace {

// The file must end in CRLF. Only that final break is dropped, so each block's closing empty line
// stays an empty element of the list.
QStringList linesOf(const QByteArray& bytes)
{
    QString text = zv::fromCp932(bytes);
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
    text.chop(2);
    return text.split(QStringLiteral("\r\n"));
}

// The inverse of linesOf: it joins the lines and adds the final CRLF back.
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
    // The file has 11 header lines, the last of them empty, followed by 17 lines per picture.
    ASSERT_EQ(lines.size(), 11 + 2 * 17);
    // The signature is padded with trailing blanks. An empty album comment still keeps its label.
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
    // A comma in the file name is written unchanged before ",FileType:".
    EXPECT_EQ(lines.at(11), QStringLiteral("1:a,b.jpg,FileType:jpg"));
    // The writer called with false clears ExAlbInfo0 in the album it is given, as well as writing
    // it empty as 予備0.
    EXPECT_EQ(album.ExAlbInfo0, QVariant(QString(QLatin1String(""))));
}

TEST(TextPicInfo3, SavedAlbumReadsBackFieldForField)
{
    AlbumInfo album = tripAlbum();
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
    // The album comes back whole, including the fractional date 38113.5 and the read-only flag.
    EXPECT_EQ(back, album);
    for (int i = 0; i < 3; ++i) {
        PictureInfo expected = (*pictures)[i];
        // Spare values come back as texts; empty ones get their defaults.
        expected.OpPicInfo0 = i == 2 ? QVariant::fromValue<short>(1) : QVariant(QStringLiteral("1"));
        expected.OpPicInfo1 = QStringLiteral("1");
        expected.OpPicInfo2 = i == 2 ? QVariant::fromValue<short>(0) : QVariant(QStringLiteral("-25"));
        expected.OpPicInfo3 = QVariant::fromValue<short>(0);
        EXPECT_EQ((*table)[i], expected) << i;
    }
    // The comma in the name survives the read.
    EXPECT_EQ((*table)[0].FileName, QStringLiteral("a,b.jpg"));
}

TEST(TextPicInfo3, MainProgramWriterKeepsTheSpareValues)
{
    AlbumInfo album = tripAlbum();
    album.ExAlbInfo1 = QStringLiteral("keep");
    auto pictures = sampleTable(1);
    album.PicN = 1;
    const QStringList lines = linesOf(*encodeTextPicInfo3(album, *pictures, true));
    EXPECT_EQ(lines.at(9), QStringLiteral("予備1:keep"));
    EXPECT_EQ(lines.at(11 + 15), QStringLiteral("予備3:x"));
    // With true, the spare values are kept both in the file and in memory.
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
    ASSERT_TRUE(SaveAlbumInfo(folder, album, *pictures, false).ok());

    AlbumInfo back;
    auto table = std::make_unique<PictureTable>();
    // The text reader returns 0 for this file, while OpenAlbumInfo still reports kInfoPicInfo3
    // with the title's line break intact.
    EXPECT_EQ(ReadTextPicInfo3(folder, back, *table), 0);
    bool old = true;
    EXPECT_EQ(OpenAlbumInfo(folder, back, *table, old), kInfoPicInfo3);
    EXPECT_EQ((*table)[0].Title, QStringLiteral("上\r\n下"));
    EXPECT_FALSE(old);
}

// why names the case. picN is written into the count line, and read is whether the decode should
// succeed.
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
    // PicN takes the count line's value even when the read then fails.
    EXPECT_EQ(back.PicN, GetParam().picN);
}

// The file holds two blocks. A count of 0 or 1 reads fine, 3 runs out of blocks, and 301 and -1
// are out of range.
INSTANTIATE_TEST_SUITE_P(Table, TextPicN,
                         ::testing::Values(HeaderCase{"zero_reads_an_empty_album", 0, true},
                                           HeaderCase{"fewer_blocks_than_present", 1, true},
                                           HeaderCase{"more_blocks_than_present", 3, false},
                                           HeaderCase{"beyond_the_table", 301, false},
                                           HeaderCase{"negative", -1, false}),
                         [](const auto& info) { return std::string(info.param.why); });

TEST(TextPicInfo3, PicN301FailsAtThe301stBlock)
{
    AlbumInfo album = tripAlbum();
    auto pictures = sampleTable(300);
    album.PicN = 300;
    QStringList lines = linesOf(*encodeTextPicInfo3(album, *pictures, false));
    lines[4] = QStringLiteral("写真枚数:301");
    // A copy of the first block serves as the 301st.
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
    // The signature is compared without regard to letter case.
    lower[0] = lower[0].toLower();
    EXPECT_TRUE(decodeTextPicInfo3(fileBytes(lower), back, *table));

    QStringList other = good;
    other[0] = QStringLiteral("Zendravolist 98 By Velmoran!");
    // A signature with changed characters is refused.
    other[0][20] = u'_';
    EXPECT_FALSE(decodeTextPicInfo3(fileBytes(other), back, *table));

    QStringList badNumber = good;
    badNumber[11 + 3] = QStringLiteral("幅(Pixel):abc,高さ(Pixel):480,容量(Byte):1,加工後容量(Byte):0");
    // A width that is no number fails the whole read.
    EXPECT_FALSE(decodeTextPicInfo3(fileBytes(badNumber), back, *table));

    QStringList badDate = good;
    badDate[3] = QStringLiteral("アルバム日時:いつか");
    // An unreadable album date fails the read as well.
    EXPECT_FALSE(decodeTextPicInfo3(fileBytes(badDate), back, *table));

    QStringList numericBool = good;
    // A numeric -1 is read as true.
    numericBool[7] = QStringLiteral("リードオンリーアルバム:-1");
    ASSERT_TRUE(decodeTextPicInfo3(fileBytes(numericBool), back, *table));
    EXPECT_TRUE(back.ReadOnlyAlb);

    QStringList cut = good;
    // Each block must end with its empty line, the last one included.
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
    // The saved file carries the hidden attribute and no other.
    EXPECT_EQ(zv::fileAttributes(path), zv::Attr::Hidden);
    const QByteArray bytes = zv::test::readFile(path);
    // The last block's empty line produces the doubled CRLF at the end.
    EXPECT_TRUE(bytes.endsWith("\r\n\r\n"));
    AlbumInfo back;
    auto table = std::make_unique<PictureTable>();
    // Unlike the older files, the hidden file is found and read, which gives -1.
    EXPECT_EQ(ReadTextPicInfo3(folder, back, *table), -1);
    // Picture 1 is the one whose title is 海の写真1.
    EXPECT_EQ((*table)[1].Title, QStringLiteral("海の写真1"));

    // The main program's variant reads a file it names.
    const QString copy = zv::test::tempDir() + QStringLiteral("/copy.txt");
    ASSERT_TRUE(zv::test::writeFile(copy, bytes));
    EXPECT_EQ(ReadTextPicInfo3(QString(), back, *table, copy), -1);
}
