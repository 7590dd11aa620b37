/*
 * Tests the readers of the older album information files, binary and text, in their first and
 * second versions. The text files are built here as CP932 lines ending in CRLF, and the binary
 * ones come from the fixtures. decodeEither and fileOf send one set of expectations through either
 * reader, so most tests run twice on a text flag. The cases cover the rotation and mirror codes,
 * record conversion with its size and correction arithmetic, limits and overflow, the index
 * picture taken from the signature, refused counts and signatures, and folder lookups that find
 * only hidden files.
 */
#include "control/model/albuminfofiles.h"
#include "control/model/oldinfofiles.h"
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

// The default options for decodeEither: a name gets the file type "jpg" when it ends in .JPG in
// any letter case, and an empty type otherwise.
InfoFileOptions controlOptions()
{
    InfoFileOptions o;
    o.fileType = [](const QString& name) {
        return name.endsWith(QStringLiteral(".JPG"), Qt::CaseInsensitive) ? QStringLiteral("jpg") : QString();
    };
    return o;
}

// The lines of an older text file: signature, a line not examined, then per picture
// 8 (second version) or 7 lines.
QByteArray oldTextFile(int version, const QList<OldPicture>& pictures, const char* index = "  1")
{
    // The index text becomes part of the signature, and the readers take the index picture number
    // from it. The second line is filler that the reader skips.
    QStringList lines{QString::fromLatin1(oldSignature(index)), QStringLiteral("写真枚数 これは読まない")};
    for (const OldPicture& p : pictures) {
        lines << QStringLiteral("ファイル名:") + p.name;
        // Every picture gets the same dates here, because p.taken is not written. The text
        // reader's TakeDate therefore comes from the 撮影日時 value, which is 38002.25 in the test
        // below.
        lines << QStringLiteral("変更日時=2004/01/15 12:00:00,撮影日時=2004/01/16 6:00:00");
        lines << QStringLiteral("回転=%1,幅=%2,高さ=%3,容量(KB)=%4")
                     .arg(p.rotFlip)
                     .arg(p.width)
                     .arg(p.height)
                     .arg(double(p.kb));
        lines << QStringLiteral("タイトル：") + p.title;
        lines << QStringLiteral("コメント：") + p.comment;
        lines << QStringLiteral("%1,%2,%3,%4").arg(p.thumb[0]).arg(p.thumb[1]).arg(p.thumb[2]).arg(p.thumb[3]);
        // Only the second version has the line of five correction values A to E. This makes a
        // group 8 lines long, against 7 in the first version.
        if (version == 2)
            lines << QStringLiteral("%1,%2,%3,%4,%5").arg(p.v2[0]).arg(p.v2[1]).arg(p.v2[2]).arg(p.v2[3]).arg(p.v2[4]);
        lines << QStringLiteral("----");
    }
    // The optional result is dereferenced, so every line must be encodable in CP932.
    return *zv::toCp932(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

bool decodeEither(bool text, const QByteArray& bytes, int version, AlbumInfo& album, PictureTable& table,
                  const InfoFileOptions& options = controlOptions())
{
    return text ? decodeOldTextInfo(bytes, version, album, table, options)
                : decodeOldBinaryInfo(bytes, version, album, table, options);
}

QByteArray fileOf(bool text, int version, const QList<OldPicture>& pictures, const char* index = "  1")
{
    return text ? oldTextFile(version, pictures, index) : oldBinaryFile(version, pictures, index);
}

} // namespace

// One row of the rotation table. code is the stored rotation and mirror code, readable says
// whether the decode succeeds, and angle is the RotAngle expected, where 9000 is a quarter turn.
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

TEST_P(RotFlipCode, GivesMirroringAndRotation)
{
    const auto [c, text] = GetParam();
    OldPicture p;
    p.rotFlip = c.code;
    AlbumInfo album;
    auto table = std::make_unique<PictureTable>();
    for (int version : {1, 2}) {
        // The coded picture is placed second, so a failed read can still show that the first
        // record was converted.
        const bool read = decodeEither(text, fileOf(text, version, {OldPicture{}, p}), version, album, *table);
        ASSERT_EQ(read, c.readable) << c.code;
        if (!read) {
            EXPECT_EQ((*table)[0].FileName, QStringLiteral("P1.JPG")); // converted before the bad one
            continue;
        }
        EXPECT_EQ((*table)[1].Fliped, c.fliped);
        EXPECT_EQ((*table)[1].RotAngle, c.angle);
        // Any code other than zero marks the record as modified.
        EXPECT_EQ((*table)[1].PicModified, c.code != 0);
    }
}

// Codes 13 and 113 give the same mirrored -9000, and 12 gives mirrored 18000. Codes 20, 4 and -1
// make the read fail. Combined with Bool, each code is checked in both the binary and the text
// reader.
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
    // The expected sizes follow from this value: 1.5 × 1024 = 1536 here, and 1.5 × 1000 = 1500
    // with the main program's options.
    p.kb = 1.5f;
    p.v2[0] = 10; // A
    p.v2[3] = 3;  // D, saturation
    p.v2[4] = 2;  // E, hue
    AlbumInfo album;
    album.AlbTitle = QStringLiteral("old");
    auto table = std::make_unique<PictureTable>();
    ASSERT_TRUE(decodeEither(text, fileOf(text, 2, {p, p}), 2, album, *table));
    // The read clears the album record before filling it, so the title set beforehand is gone.
    EXPECT_TRUE(album.AlbTitle.isEmpty());
    EXPECT_EQ(album.PicN, 2);
    // TotalSize is the sum of both records: 1536 + 1536 = 3072.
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
    // Saturation and hue are ten times D and E, so 3 gives 30 and 2 gives 20.
    EXPECT_EQ(r.Saturation, 30);
    EXPECT_EQ(r.Hue, 20);
    EXPECT_TRUE(r.PicModified);
    EXPECT_EQ(r.TrimBackColor, kButtonFaceColor);
    EXPECT_EQ(r.OpPicInfo0, QVariant::fromValue<short>(1));
    EXPECT_EQ(r.OpPicInfo3, QVariant::fromValue<short>(0));
    // The text reader takes the taken date from its text line: the 16th at 6:00 gives 38002.25.
    // The binary reader takes it from the record, and the album date follows that record.
    if (text) {
        EXPECT_EQ(r.TakeDate, 38002.25); // 2004/01/16 6:00:00
    } else {
        EXPECT_EQ(r.TakeDate, 38001.25);
        EXPECT_EQ(album.AlbDate, 38001.25);
    }

    // The main program's factor is 1000.
    ASSERT_TRUE(decodeEither(text, fileOf(text, 1, {p}), 1, album, *table, InfoFileOptions::mainProgram({})));
    EXPECT_EQ((*table)[0].FileSize, 1500);
    EXPECT_EQ((*table)[0].Intensity, 0); // the first version has no correction values
    // A first-version record has no correction values, and with code 0 nothing marks it modified.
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
    // The binary reader keeps 300, while the text reader limits the value to 100.
    EXPECT_EQ((*table)[0].Gamma, text ? 100 : 300);

    // 3277 × 10 = 32770, which is above 32767, so the whole decode fails.
    p.v2[4] = 3277; // E x 10 overflows 16 bits
    EXPECT_FALSE(decodeEither(text, fileOf(text, 2, {p}), 2, album, *table));
}

TEST_P(OldVersions, IndexPictureComesFromTheSignature)
{
    const bool text = GetParam();
    // Each picture gets a different taken date, so the album date shows which record was used.
    QList<OldPicture> pictures(5);
    for (int i = 0; i < 5; ++i)
        pictures[i].taken = 38000 + i;
    AlbumInfo album;
    auto table = std::make_unique<PictureTable>();
    ASSERT_TRUE(decodeEither(text, fileOf(text, 1, pictures.mid(0, 4), "  5"), 1, album, *table));
    // IndexPicNo is one less than the signature's number. A number above the count becomes 1,
    // which gives 0 here.
    EXPECT_EQ(album.IndexPicNo, 0); // 5 is above the count of 4
    ASSERT_TRUE(decodeEither(text, fileOf(text, 1, pictures, "  5"), 1, album, *table));
    EXPECT_EQ(album.IndexPicNo, 4);
    if (!text) {
        // The album date is the taken date of the index record, which is pictures[4] here.
        EXPECT_EQ(album.AlbDate, 38004.0);
    }
}

INSTANTIATE_TEST_SUITE_P(BinaryAndText, OldVersions, ::testing::Bool());

// The number is read from the three characters after the first 32. Zero, blanks, a non-digit, a
// number above the count and a text too short all give 1, while a trailing blank is allowed, as
// "12 " shows.
TEST(GetIndexNoFromSignature, TakesCharacters33To35)
{
    const QString base = signatureText();
    EXPECT_EQ(GetIndexNoFromSignature(base.left(32) + QStringLiteral("  5"), 5), 5);
    EXPECT_EQ(GetIndexNoFromSignature(base.left(32) + QStringLiteral("  5"), 4), 1);
    EXPECT_EQ(GetIndexNoFromSignature(base.left(32) + QStringLiteral("12 "), 20), 12);
    EXPECT_EQ(GetIndexNoFromSignature(base.left(32) + QStringLiteral(" 0 "), 20), 1);
    EXPECT_EQ(GetIndexNoFromSignature(base, 20), 1); // blanks are no number
    EXPECT_EQ(GetIndexNoFromSignature(base.left(32) + QStringLiteral("x1 "), 20), 1);
    EXPECT_EQ(GetIndexNoFromSignature(QStringLiteral("short"), 20), 1);
}

TEST(OldBinaryFiles, CountOutsideTheTableIsNotRead)
{
    AlbumInfo album;
    auto table = std::make_unique<PictureTable>();
    // Counts of 301 and -1 lie outside the picture table and are refused.
    EXPECT_FALSE(decodeOldBinaryInfo(oldBinaryFile(1, {OldPicture{}}, "  1", 301), 1, album, *table, {}));
    EXPECT_FALSE(decodeOldBinaryInfo(oldBinaryFile(1, {OldPicture{}}, "  1", -1), 1, album, *table, {}));
    // A count of 0 reads an empty album. The album date still comes from the record stored first.
    EXPECT_TRUE(decodeOldBinaryInfo(oldBinaryFile(1, {}, "  1", 0), 1, album, *table, {}));
    EXPECT_EQ(album.PicN, 0);
    EXPECT_EQ(album.IndexPicNo, 0);
    EXPECT_EQ(album.AlbDate, OldPicture{}.taken); // from the first, unused record
}

TEST(OldTextFiles, BadSignatureEmptiesTheAlbumRecord)
{
    // The album starts filled, to show that even a failed read empties it.
    AlbumInfo album = tripAlbum();
    auto table = std::make_unique<PictureTable>();
    QByteArray bytes = oldTextFile(2, {OldPicture{}});
    // Byte 3 lies in the signature line.
    bytes[3] = '#';
    EXPECT_FALSE(decodeOldTextInfo(bytes, 2, album, *table, {}));
    EXPECT_TRUE(album.AlbTitle.isEmpty());
    EXPECT_EQ(album.PicN, 0);
    EXPECT_EQ(album.TotalSize, 0);

    QByteArray cut = oldTextFile(2, {OldPicture{}});
    cut.chop(7); // the group's last line is missing
    EXPECT_FALSE(decodeOldTextInfo(cut, 2, album, *table, {}));
}

TEST(OldFiles, HiddenOlderFilesAreNotFound)
{
    const QString folder = zv::test::tempDir() + QStringLiteral("/Old");
    ASSERT_TRUE(
        zv::test::writeFile(folder + QStringLiteral("/sFolder/PicInfo2.afi"), oldBinaryFile(2, {OldPicture{}})));
    ASSERT_TRUE(zv::test::writeFile(folder + QStringLiteral("/TextPicInfo.txt"), oldTextFile(1, {OldPicture{}})));
    AlbumInfo album;
    auto table = std::make_unique<PictureTable>();
    // A return of -1 means the file was found and read. The second binary version is looked for in
    // sFolder, and the first text version in the folder itself.
    EXPECT_EQ(ReadPicInfo2(folder, album, *table), -1);
    EXPECT_EQ(ReadTextPicInfo1(folder, album, *table), -1);
    ASSERT_TRUE(zv::setFileAttributes(folder + QStringLiteral("/sFolder/PicInfo2.afi"), zv::Attr::Hidden).ok());
    ASSERT_TRUE(zv::setFileAttributes(folder + QStringLiteral("/TextPicInfo.txt"), zv::Attr::Hidden).ok());
    // Once the files are hidden, both lookups return 0.
    EXPECT_EQ(ReadPicInfo2(folder, album, *table), 0);
    EXPECT_EQ(ReadTextPicInfo1(folder, album, *table), 0);
    // The main program's variant reads the file it names, hidden or not.
    EXPECT_EQ(ReadTextPicInfo1(QString(), album, *table, {}, folder + QStringLiteral("/TextPicInfo.txt")), -1);
}
