/*
 * Tests the binary record codec: RecordWriter and RecordReader, the album and picture record
 * functions built on them, the tagged variant encoding and the signature check. Exact bytes are
 * pinned for a worked album example and for each variant tag. A picture full of set fields must
 * round-trip, and every truncated prefix of a record must fail without reading past its end.
 * Writer errors for unencodable, overlong and unsupported values are checked separately, as is the
 * reader's sticky failure.
 */
#include "control/base/olevariant.h"
#include "control/base/recordcodec.h"
#include "control/base/signature.h"
#include "tests/control/base/infofixtures.h"

#include <gtest/gtest.h>

using namespace orvi;
using namespace orvi::test;

namespace {

// A picture whose fields hold distinct values, negative numbers, a two-line comment and variants
// of several kinds, including an empty one, so a round trip that dropped or swapped a field would
// differ.
PictureInfo fullPicture()
{
    PictureInfo p;
    p.FileName = QStringLiteral("IMG_0001.JPG");
    p.FileType = QStringLiteral("jpg");
    p.OriginFileName = QStringLiteral("元.jpg");
    p.ModifiedDate = 38113.5;
    p.TakeDate = -1.25;
    p.PicWidth = 640;
    p.PicHeight = -480;
    p.FileSize = 123456789;
    p.ModFileSize = -1;
    p.Title = QStringLiteral("海");
    p.Comment = QStringLiteral("一行目\r\n二行目");
    p.Selected = true;
    p.ThumbL = 1;
    p.ThumbT = 2;
    p.ThumbW = 78;
    p.ThumbH = 58;
    p.Fliped = true;
    p.RotAngle = -9000;
    p.Intensity = 1;
    p.Contrast = 2;
    p.Gamma = 3;
    p.Hue = 4;
    p.Saturation = 5;
    p.Sharpen = 6;
    p.Triming = true;
    p.TrimBackColor = kButtonFaceColor;
    p.PicModified = true;
    p.NonOverScan = true;
    p.OpPicInfo0 = QVariant::fromValue<short>(1);
    p.OpPicInfo1 = QStringLiteral("1");
    p.OpPicInfo2 = QVariant::fromValue<int>(-25);
    p.OpPicInfo3 = QVariant();
    return p;
}

// Writes the signature and then the album record, as at the start of a file, and fails the calling
// test if the writer reports an error.
QByteArray encode(const AlbumInfo& a)
{
    RecordWriter w;
    w.writeFixed(signatureBytes());
    writeAlbumInfo(w, a);
    EXPECT_TRUE(w.ok());
    return w.data();
}

} // namespace

TEST(RecordCodec, WorkedExampleIsByteExact)
{
    const QByteArray expected = workedExampleBytes();
    const QByteArray bytes = encode(tripAlbum());
    // Comparing hex strings makes a mismatch show the differing bytes; the encoding must then
    // decode back to the same album with nothing left over.
    EXPECT_EQ(bytes.toHex(' '), expected.toHex(' '));
    EXPECT_EQ(bytes.size(), 69);

    RecordReader r(bytes);
    EXPECT_TRUE(signatureMatches(r.readFixedText(kSignatureLength)));
    AlbumInfo back;
    readAlbumInfo(r, back);
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(r.atEnd());
    EXPECT_EQ(back, tripAlbum());
    // ExAlbInfo0 must come back as a string variant, not just as an equal value.
    EXPECT_EQ(back.ExAlbInfo0.typeId(), QMetaType::QString);
}

TEST(RecordCodec, EmptyRecordsHaveTheirMinimumSizes)
{
    RecordWriter album;
    writeAlbumInfo(album, AlbumInfo{});
    // An album record with empty texts and variants takes 26 bytes, and an empty picture record
    // 96.
    EXPECT_EQ(album.data().size(), 26);
    RecordWriter picture;
    writePictureInfo(picture, PictureInfo{});
    EXPECT_EQ(picture.data().size(), 96);
}

TEST(RecordCodec, PictureRoundTripsFieldForField)
{
    RecordWriter w;
    writePictureInfo(w, fullPicture());
    ASSERT_TRUE(w.ok());
    RecordReader r(w.data());
    PictureInfo back;
    readPictureInfo(r, back);
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r.atEnd());
    EXPECT_EQ(back, fullPicture());
    EXPECT_EQ(back.OpPicInfo0.typeId(), QMetaType::Short);
    EXPECT_EQ(back.OpPicInfo2.typeId(), QMetaType::Int);
    EXPECT_FALSE(back.OpPicInfo3.isValid());
}

TEST(RecordCodec, EveryPrefixOfARecordFailsCleanly)
{
    RecordWriter w;
    w.writeFixed(signatureBytes());
    writeAlbumInfo(w, tripAlbum());
    writePictureInfo(w, fullPicture());
    const QByteArray whole = w.data();
    // Every prefix shorter than signature, album and picture together must leave the reader
    // failed, at a position no further than the bytes it was given.
    for (qsizetype n = 0; n < whole.size(); ++n) {
        // A copy of exactly n bytes, so that a read past its end is seen by the sanitizer.
        const QByteArray prefix(whole.constData(), n);
        RecordReader r(prefix);
        r.readFixed(kSignatureLength);
        AlbumInfo a;
        PictureInfo p;
        readAlbumInfo(r, a);
        readPictureInfo(r, p);
        EXPECT_FALSE(r.ok()) << "prefix " << n;
        EXPECT_LE(r.position(), n);
    }
}

struct VariantCase
{
    // why names the case in the test name; stored is the exact encoding, and typeId the QVariant
    // type that reading it must give back.
    const char* why;
    QVariant value;
    int typeId;
    QByteArray stored;
};

class VariantTags : public ::testing::TestWithParam<VariantCase>
{
};

// Both the bytes and the read-back type must match, so a short written as an int would fail even
// if the values compare equal.
TEST_P(VariantTags, KeepTheirTagThroughWriteAndRead)
{
    const VariantCase& c = GetParam();
    RecordWriter w;
    w.writeVariant(c.value);
    ASSERT_TRUE(w.ok());
    EXPECT_EQ(w.data().toHex(' '), c.stored.toHex(' '));
    RecordReader r(w.data());
    const QVariant back = r.readVariant();
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r.atEnd());
    EXPECT_EQ(back.typeId(), c.typeId);
    EXPECT_EQ(back, c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Table, VariantTags,
    ::testing::Values(
        VariantCase{"empty", QVariant(), QMetaType::UnknownType, QByteArray::fromHex("0000")},
        VariantCase{"null", QVariant::fromValue(nullptr), QMetaType::Nullptr, QByteArray::fromHex("0100")},
        VariantCase{"int16", QVariant::fromValue<short>(-2), QMetaType::Short, QByteArray::fromHex("0200feff")},
        VariantCase{"int32", QVariant::fromValue<int>(70000), QMetaType::Int, QByteArray::fromHex("030070110100")},
        VariantCase{"single", QVariant::fromValue<float>(1.5f), QMetaType::Float, QByteArray::fromHex("04000000c03f")},
        VariantCase{"double", QVariant::fromValue<double>(38113.0), QMetaType::Double,
                    QByteArray::fromHex("050000000000209ce240")},
        VariantCase{"currency", QVariant::fromValue(OleCurrency{12345}), qMetaTypeId<OleCurrency>(),
                    QByteArray::fromHex("06003930000000000000")},
        VariantCase{"date", QVariant::fromValue(OleDate{38113.0}), qMetaTypeId<OleDate>(),
                    QByteArray::fromHex("070000000000209ce240")},
        VariantCase{"text", QVariant(QStringLiteral("旅")), QMetaType::QString, QByteArray::fromHex("0800020097b7")},
        VariantCase{"boolean", QVariant(true), QMetaType::Bool, QByteArray::fromHex("0b00ffff")},
        VariantCase{"byte", QVariant::fromValue<uchar>(200), QMetaType::UChar, QByteArray::fromHex("1100c8")}),
    [](const auto& info) { return std::string(info.param.why); });

TEST(RecordReader, RefusesUnknownTagsAndCountsPastTheEnd)
{
    // A tag the reader does not know fails the read.
    RecordReader unknownTag(QByteArray::fromHex("0900"));
    unknownTag.readVariant();
    EXPECT_FALSE(unknownTag.ok());

    const QByteArray longCount = QByteArray::fromHex("ffff41");
    // A text count larger than the bytes left fails without consuming the text; after that every
    // read returns zero.
    RecordReader pastEnd(longCount);
    EXPECT_TRUE(pastEnd.readText().isEmpty());
    EXPECT_FALSE(pastEnd.ok());
    EXPECT_EQ(pastEnd.readInt32(), 0); // sticky
    // Only the two count bytes were consumed.
    EXPECT_EQ(pastEnd.position(), 2);

    RecordReader booleans(QByteArray::fromHex("0000ffff0100"));
    EXPECT_FALSE(booleans.readBool());
    EXPECT_TRUE(booleans.readBool());
    EXPECT_TRUE(booleans.readBool()); // any value but 0 is true
}

TEST(RecordWriter, RefusesTextsItCannotStoreUnaltered)
{
    RecordWriter accented;
    // A character the writer cannot encode, such as é, sets NotEncodable instead of being altered.
    accented.writeText(QStringLiteral("Café.jpg"));
    EXPECT_EQ(accented.error(), RecordWriter::Error::NotEncodable);

    RecordWriter longest;
    longest.writeText(QString(RecordWriter::kMaxTextBytes, QLatin1Char('a')));
    EXPECT_TRUE(longest.ok());
    // kMaxTextBytes single-byte characters still fit, filling the two-byte count field to ffff.
    EXPECT_EQ(longest.data().left(2), QByteArray::fromHex("ffff"));

    RecordWriter tooLong;
    tooLong.writeText(QString(RecordWriter::kMaxTextBytes / 2 + 1, QChar(u'旅'))); // 65,536 bytes
    EXPECT_EQ(tooLong.error(), RecordWriter::Error::TooLong);

    RecordWriter odd;
    // qlonglong has no tag in this encoding, so writeVariant reports UnsupportedVariant.
    odd.writeVariant(QVariant::fromValue<qlonglong>(5));
    EXPECT_EQ(odd.error(), RecordWriter::Error::UnsupportedVariant);
}

TEST(Signature, ComparesTheFirst27CharactersIgnoringCase)
{
    // Only the first 27 characters are compared, without regard to case, so text after them is
    // ignored, while a string one character short or differing within them does not match.
    EXPECT_EQ(signatureBytes(), QByteArray("Zendravolist 98 By Velmoran        "));
    EXPECT_TRUE(signatureMatches(signatureText()));
    EXPECT_TRUE(signatureMatches(QStringLiteral("ZENDRAVOLIST 98 by velmoran        ")));
    EXPECT_TRUE(signatureMatches(QStringLiteral("Zendravolist 98 By Velmoran   xx  5")));
    EXPECT_TRUE(signatureMatches(QStringLiteral("Zendravolist 98 By Velmoran")));
    EXPECT_FALSE(signatureMatches(QStringLiteral("Zendravolist 98 By Velmora")));
    EXPECT_FALSE(signatureMatches(QStringLiteral("Zendravolist 99 By Velmoran        ")));
    EXPECT_FALSE(signatureMatches(QString()));
}
