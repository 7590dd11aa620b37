/*
 * Tests the readers of the older album information formats, binary and text, by decoding files
 * built with the fixture helpers and checking the AlbumInfo and PictureTable they fill. Most
 * suites run once per format. A bool parameter chooses text or binary, and decodeEither and fileOf
 * keep the decoder and the file builder on the same format. The checks cover the rotation and flip
 * code table, the size and correction-value arithmetic of both versions, and the index picture
 * taken from the signature. They also cover the limits on record counts and the folder readers
 * that find files by name but skip hidden ones.
 */
#include "control/base/albuminfofiles.h"
#include "control/base/oldinfofiles.h"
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

// Options whose fileType callback maps any name ending in .JPG, in any case, to "jpg" and every
// other name to an empty type, so FileType can be checked without the main program's extension
// lists; tests passing {} get default-constructed options instead.
InfoFileOptions controlOptions()
{
    InfoFileOptions o;
    o.fileType = [](const QString& name) {
        return name.endsWith(QStringLiteral(".JPG"), Qt::CaseInsensitive) ? QStringLiteral("jpg") : QString();
    };
    return o;
}

// Picks the text or the binary decoder on the same arguments, so one parameterised test body
// covers both formats; it returns the decoder's success flag and fills album and table in place.
bool decodeEither(bool text, const QByteArray& bytes, int version, AlbumInfo& album, PictureTable& table,
                  const InfoFileOptions& options = controlOptions())
{
    return text ? decodeOldTextInfo(bytes, version, album, table, options)
                : decodeOldBinaryInfo(bytes, version, album, table, options);
}

// Builds a file in the format the decoder will expect; index is handed to the fixture builder as
// the signature's index field, which IndexPictureComesFromTheSignature reads back.
QByteArray fileOf(bool text, int version, const QList<OldPicture>& pictures, const char* index = "  1")
{
    return text ? oldTextFile(version, pictures, index) : oldBinaryFile(version, pictures, index);
}

} // namespace

// One row of the rotation table: the stored code, whether the decoder accepts it, and the Fliped
// and RotAngle an accepted code must give.
struct RotCase
{
    int16_t code;
    bool readable;
    bool fliped;
    int32_t angle;
};

class RotFlipCode : public ::testing::TestWithParam<std::tuple<RotCase, bool>>
{
};

// The code under test sits in the second of two pictures, so a rejected code also shows that the
// first picture was converted before the decode failed.
TEST_P(RotFlipCode, GivesMirroringAndRotation)
{
    const auto [c, text] = GetParam();
    OldPicture p;
    p.rotFlip = c.code;
    AlbumInfo album;
    auto table = std::make_unique<PictureTable>();
    for (int version : {1, 2}) {
        // The same album and table are decoded into for both versions.
        const bool read = decodeEither(text, fileOf(text, version, {OldPicture{}, p}), version, album, *table);
        ASSERT_EQ(read, c.readable) << c.code;
        if (!read) {
            EXPECT_EQ((*table)[0].FileName, QStringLiteral("P1.JPG")); // converted before the bad one
            continue;
        }
        EXPECT_EQ((*table)[1].Fliped, c.fliped);
        EXPECT_EQ((*table)[1].RotAngle, c.angle);
        // Any accepted nonzero code marks the picture modified; code 0 does not.
        EXPECT_EQ((*table)[1].PicModified, c.code != 0);
    }
}

// Read as examples: code 1 gives no mirroring and 9000, 13 gives mirroring and -9000, 12 mirroring
// and 18000, and 113 decodes the same as 13, while 20, 4 and -1 make the decode fail; Combine with
// Bool runs every row for both formats.
INSTANTIATE_TEST_SUITE_P(
    Table, RotFlipCode,
    ::testing::Combine(::testing::Values(RotCase{0, true, false, 0}, RotCase{1, true, false, 9000},
                                         RotCase{13, true, true, -9000}, RotCase{12, true, true, 18000},
                                         RotCase{113, true, true, -9000}, RotCase{20, false, false, 0},
                                         RotCase{4, false, false, 0}, RotCase{-1, false, false, 0}),
                       ::testing::Bool()));

class OldVersions : public ::testing::TestWithParam<bool> // true: the text files
{
};

TEST_P(OldVersions, ConvertRecordsWithTheirArithmetic)
{
    const bool text = GetParam();
    OldPicture p;
    // Under controlOptions 1.5 becomes FileSize 1536, which is 1.5 × 1024; the main program's
    // options further down give 1500 for the same value.
    p.kb = 1.5f;
    p.v2[0] = 10; // A
    p.v2[3] = 3;  // D, saturation
    p.v2[4] = 2;  // E, hue
    AlbumInfo album;
    // A title set beforehand shows that the decoder resets the album record: AlbTitle comes back
    // empty.
    album.AlbTitle = QStringLiteral("old");
    auto table = std::make_unique<PictureTable>();
    ASSERT_TRUE(decodeEither(text, fileOf(text, 2, {p, p}), 2, album, *table));
    EXPECT_TRUE(album.AlbTitle.isEmpty());
    EXPECT_EQ(album.PicN, 2);
    // TotalSize sums both records: 2 × 1536 = 3072.
    EXPECT_EQ(album.TotalSize, 2 * 1536);
    EXPECT_EQ(album.IndexPicNo, 0);
    EXPECT_EQ(album.ExAlbInfo0, QVariant(QString(QLatin1String(""))));
    const PictureInfo& r = (*table)[1];
    EXPECT_EQ(r.FileName, QStringLiteral("P1.JPG"));
    EXPECT_EQ(r.OriginFileName, QStringLiteral("P1.JPG"));
    EXPECT_EQ(r.FileType, QStringLiteral("jpg"));
    EXPECT_EQ(r.FileSize, 1536);
    EXPECT_EQ(r.Title, QStringLiteral("古い題"));
    EXPECT_EQ(r.Comment, QStringLiteral("古いコメント"));
    EXPECT_EQ(r.ThumbT, 7);
    EXPECT_EQ(r.ThumbH, 45);
    EXPECT_EQ(r.Intensity, 78);
    EXPECT_EQ(r.Contrast, 0);
    EXPECT_EQ(r.Gamma, 0);
    // D = 3 and E = 2 come back multiplied by ten, as Saturation 30 and Hue 20.
    EXPECT_EQ(r.Saturation, 30);
    EXPECT_EQ(r.Hue, 20);
    EXPECT_TRUE(r.PicModified);
    EXPECT_EQ(r.TrimBackColor, kButtonFaceColor);
    EXPECT_EQ(r.OpPicInfo0, QVariant::fromValue<short>(1));
    EXPECT_EQ(r.OpPicInfo3, QVariant::fromValue<short>(0));
    EXPECT_EQ(r.ModifiedDate, 38000.5);
    EXPECT_EQ(r.TakeDate, 38001.25);
    // AlbDate is the index picture's TakeDate; with IndexPicNo 0 that is the first record's.
    EXPECT_EQ(album.AlbDate, 38001.25);

    // The main program's factor is 1000.
    ASSERT_TRUE(decodeEither(text, fileOf(text, 1, {p}), 1, album, *table, InfoFileOptions::mainProgram({})));
    EXPECT_EQ((*table)[0].FileSize, 1500);
    EXPECT_EQ((*table)[0].Intensity, 0); // the first version has no correction values
    EXPECT_FALSE((*table)[0].PicModified);
}

TEST_P(OldVersions, LimitTheCorrectionValuesAndFailOnOverflow)
{
    const bool text = GetParam();
    OldPicture p;
    p.v2[1] = 50;  // B: ((1 + 1)^2 - 1) x 1000 = 3000, limited to 1000
    p.v2[2] = 100; // C: ((1 + 1)^2 - 1) x 100 = 300; the text reader limits it to 100
    AlbumInfo album;
    auto table = std::make_unique<PictureTable>();
    ASSERT_TRUE(decodeEither(text, fileOf(text, 2, {p}), 2, album, *table));
    EXPECT_EQ((*table)[0].Contrast, 1000);
    EXPECT_EQ((*table)[0].Intensity, -1000); // -1500 limited
    // The binary reader keeps C's 300 while the text reader limits it to 100, so the expected
    // Gamma depends on the format.
    EXPECT_EQ((*table)[0].Gamma, text ? 100 : 300);

    p.v2[4] = 3277; // E x 10 overflows 16 bits
    // 3277 × 10 = 32770 exceeds 32767, so the whole decode fails instead of clamping the value.
    EXPECT_FALSE(decodeEither(text, fileOf(text, 2, {p}), 2, album, *table));
}

TEST_P(OldVersions, IndexPictureComesFromTheSignature)
{
    const bool text = GetParam();
    // Distinct taken values 38000 to 38004 let AlbDate show which picture became the index.
    QList<OldPicture> pictures(5);
    for (int i = 0; i < 5; ++i)
        pictures[i].taken = 38000 + i;
    AlbumInfo album;
    auto table = std::make_unique<PictureTable>();
    // The signature index is one-based: 5 against four pictures is out of range, so the index
    // falls back to the first picture.
    ASSERT_TRUE(decodeEither(text, fileOf(text, 1, pictures.mid(0, 4), "  5"), 1, album, *table));
    EXPECT_EQ(album.IndexPicNo, 0); // 5 is above the count of 4
    ASSERT_TRUE(decodeEither(text, fileOf(text, 1, pictures, "  5"), 1, album, *table));
    // With five pictures index 5 is accepted and stored zero-based as 4.
    EXPECT_EQ(album.IndexPicNo, 4);
    EXPECT_EQ(album.AlbDate, 38004.0); // the fifth picture's TakeDate
}

INSTANTIATE_TEST_SUITE_P(BinaryAndText, OldVersions, ::testing::Bool());

// GetIndexNoFromSignature reads characters 33 to 35 as a one-based number, checks it against the
// count in its second argument, and returns 1 for anything it cannot use.
TEST(GetIndexNoFromSignature, TakesCharacters33To35)
{
    const QString base = signatureText();
    EXPECT_EQ(GetIndexNoFromSignature(base.left(32) + QStringLiteral("  5"), 5), 5);
    // The same 5 is kept for a count of 5 but gives 1 for a count of 4.
    EXPECT_EQ(GetIndexNoFromSignature(base.left(32) + QStringLiteral("  5"), 4), 1);
    EXPECT_EQ(GetIndexNoFromSignature(base.left(32) + QStringLiteral("12 "), 20), 12);
    // Zero, a non-digit field and a signature too short to hold the field all give 1.
    EXPECT_EQ(GetIndexNoFromSignature(base.left(32) + QStringLiteral(" 0 "), 20), 1);
    EXPECT_EQ(GetIndexNoFromSignature(base, 20), 1); // blanks are no number
    EXPECT_EQ(GetIndexNoFromSignature(base.left(32) + QStringLiteral("x1 "), 20), 1);
    EXPECT_EQ(GetIndexNoFromSignature(QStringLiteral("short"), 20), 1);
}

TEST(OldBinaryFiles, CountOutsideTheTableIsNotRead)
{
    AlbumInfo album;
    auto table = std::make_unique<PictureTable>();
    // The last argument overrides the stored count: 301 and -1 are refused, while 0 reads as an
    // empty album.
    EXPECT_FALSE(decodeOldBinaryInfo(oldBinaryFile(1, {OldPicture{}}, "  1", 301), 1, album, *table, {}));
    EXPECT_FALSE(decodeOldBinaryInfo(oldBinaryFile(1, {OldPicture{}}, "  1", -1), 1, album, *table, {}));
    EXPECT_TRUE(decodeOldBinaryInfo(oldBinaryFile(1, {}, "  1", 0), 1, album, *table, {}));
    EXPECT_EQ(album.PicN, 0);
    EXPECT_EQ(album.IndexPicNo, 0);
    EXPECT_EQ(album.AlbDate, OldPicture{}.taken); // from the first, unused record
}

TEST(OldTextFiles, BadSignatureEmptiesTheAlbumRecord)
{
    AlbumInfo album = tripAlbum();
    auto table = std::make_unique<PictureTable>();
    // Changing one byte of the signature makes the text decoder fail and empties the album record,
    // even though it held tripAlbum beforehand.
    QByteArray bytes = oldTextFile(2, {OldPicture{}});
    bytes[3] = '#';
    EXPECT_FALSE(decodeOldTextInfo(bytes, 2, album, *table, {}));
    EXPECT_TRUE(album.AlbTitle.isEmpty());
    EXPECT_EQ(album.PicN, 0);
    EXPECT_EQ(album.TotalSize, 0);

    QByteArray cut = oldTextFile(2, {OldPicture{}});
    cut.chop(7); // the group's last line is missing
    // A file cut inside its last group is refused as well.
    EXPECT_FALSE(decodeOldTextInfo(cut, 2, album, *table, {}));
}

// 300 groups are accepted, the last one landing in row 299; a 301st group makes the decode fail.
TEST(OldTextFiles, ReadAtMost300Groups)
{
    QList<OldPicture> pictures(300);
    pictures[299].name = QStringLiteral("LAST.JPG");
    AlbumInfo album;
    auto table = std::make_unique<PictureTable>();
    ASSERT_TRUE(decodeOldTextInfo(oldTextFile(1, pictures), 1, album, *table, {}));
    EXPECT_EQ(album.PicN, 300);
    EXPECT_EQ((*table)[299].FileName, QStringLiteral("LAST.JPG"));
    pictures.append(OldPicture{});
    EXPECT_FALSE(decodeOldTextInfo(oldTextFile(1, pictures), 1, album, *table, {}));
}

TEST(OldTextFiles, ValuesAreFoundBySeparatorsAlone)
{
    // The text is written by hand and converted to CP932, so each value is found only by its
    // separators and not by its place on the line.
    const QString text = QStringLiteral("Zendravolist 98 By Velmoran\r\nx\r\n"
                                        "名前:B:C.JPG\r\n"             // the text after the first colon
                                        "撮影=2004/01/16 6:00:00\r\n"  // no comma: TakeDate alone
                                        "a=13,b=10,c=20,d=2,e=1.5\r\n" // a fifth value is the last one
                                        "題なし\r\n"                   // no full-width colon: empty
                                        "説明：a：b\r\n"               // after the first one
                                        "1,2,3,4,5\r\n"                // a fifth number is not read
                                        "\r\n");
    AlbumInfo album;
    auto table = std::make_unique<PictureTable>();
    ASSERT_TRUE(decodeOldTextInfo(*zv::toCp932(text), 1, album, *table, {}));
    const PictureInfo& p = (*table)[0];
    EXPECT_EQ(p.FileName, QStringLiteral("B:C.JPG"));
    EXPECT_EQ(p.ModifiedDate, 0.0);
    // The date alone fills TakeDate, and 6:00 is a quarter of a day, hence the .25.
    EXPECT_EQ(p.TakeDate, 38002.25);
    // a=13 gives mirroring and -9000, as code 13 does in the rotation table.
    EXPECT_TRUE(p.Fliped);
    EXPECT_EQ(p.RotAngle, -9000);
    // b and c give the width 10 and the height 20.
    EXPECT_EQ(p.PicWidth, 10);
    EXPECT_EQ(p.PicHeight, 20);
    // e=1.5 is taken as the size, 1.5 × 1024 = 1536.
    EXPECT_EQ(p.FileSize, 1536);
    EXPECT_TRUE(p.Title.isEmpty());
    EXPECT_EQ(p.Comment, QStringLiteral("a：b"));
    // ThumbH takes the fourth of the five numbers.
    EXPECT_EQ(p.ThumbH, 4);
}

using OldReader = int16_t (*)(const QString&, AlbumInfo&, PictureTable&, const InfoFileOptions&, const QString&);

// name is a path relative to the album folder; read is one of the four folder readers, which
// return -1 after reading a file and 0 when they find none.
struct OlderFileCase
{
    const char* name; // in the album folder
    int version;
    bool text;
    OldReader read;
};

class OlderFile : public ::testing::TestWithParam<OlderFileCase>
{
};

TEST_P(OlderFile, HiddenIsNotFoundButANamedFileIsRead)
{
    const OlderFileCase& c = GetParam();
    const QString folder = zv::test::tempDir() + QStringLiteral("/Old");
    const QString path = folder + QLatin1Char('/') + QString::fromLatin1(c.name);
    ASSERT_TRUE(zv::test::writeFile(path, fileOf(c.text, c.version, {OldPicture{}})));
    AlbumInfo album;
    auto table = std::make_unique<PictureTable>();
    EXPECT_EQ(c.read(folder, album, *table, {}, {}), -1);
    EXPECT_EQ(album.PicN, 1);
    // Once the file is hidden, the folder lookup no longer finds it and the reader returns 0.
    ASSERT_TRUE(zv::setFileAttributes(path, zv::Attr::Hidden).ok());
    EXPECT_EQ(c.read(folder, album, *table, {}, {}), 0);
    // The main program's variant reads the file it names, hidden or not, wherever it is.
    EXPECT_EQ(c.read(QString(), album, *table, {}, path), -1);
}

INSTANTIATE_TEST_SUITE_P(Table, OlderFile,
                         ::testing::Values(OlderFileCase{"sFolder/PicInfo2.afi", 2, false, ReadPicInfo2},
                                           OlderFileCase{"sFolder/PicInfo.afi", 1, false, ReadPicInfo1},
                                           OlderFileCase{"TextPicInfo2.txt", 2, true, ReadTextPicInfo2},
                                           OlderFileCase{"TextPicInfo.txt", 1, true, ReadTextPicInfo1}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so every
                             // other character of the file name, such as / and ., becomes _.
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });
