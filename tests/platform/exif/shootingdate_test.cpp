/*
 * Checks that shootingDateText takes the shooting-date text out of JPEG bytes only when an Exif
 * APP1 segment follows the start marker directly, or follows exactly one APP0, in either TIFF byte
 * order. The text must also end at a zero byte lying at offset 32767 or below in the TIFF data. It
 * also checks that parseShootingDate turns only the strict 19-character form into a QDateTime.
 * Built inputs come from the fixture's jpegOf, app0, segment, exifApp1 and TiffBuilder, and real
 * sample files confirm the same reader on camera output.
 */
#include "platform/exif/shootingdate.h"
#include "tests/platform/exif/exiffixture.h"

#include <gtest/gtest.h>

using namespace zv::exif;
using zv::test::app0;
using zv::test::exifApp1;
using zv::test::jpegOf;
using zv::test::sample;
using zv::test::segment;
using zv::test::TiffBuilder;

namespace {

// Nineteen characters in the colon-separated form the parser accepts; the builder stores it
// followed by a zero byte, 20 bytes in all.
const QByteArray kDate("2003:01:05 12:34:56");

// One parameter case: a byte layout to feed the reader and the text it must return for it.
struct Layout
{
    // Labels a failing case in the test output.
    const char* what;
    QByteArray jpeg;
    QByteArray text; // expected; empty for none
};

class DateLayouts : public ::testing::TestWithParam<Layout>
{
};

TEST_P(DateLayouts, ReadsOnlyApp1FirstOrAfterOneApp0)
{
    EXPECT_EQ(shootingDateText(GetParam().jpeg), GetParam().text) << GetParam().what;
}

// Only the first segment is looked at, and the second only when the first is a single APP0. So an
// APP1 under another identifier, an APP2 or quantisation table in front, a second APP0, a missing
// start marker, another format or no bytes at all each give empty text.
INSTANTIATE_TEST_SUITE_P(
    Exif, DateLayouts,
    ::testing::Values(
        Layout{"APP1 first, little-endian", jpegOf(exifApp1(TiffBuilder(false).tiff(kDate))), kDate},
        Layout{"APP1 first, big-endian", jpegOf(exifApp1(TiffBuilder(true).tiff(kDate))), kDate},
        // A 16-byte JFIF APP0 puts the APP1 head 18 bytes after the start marker.
        Layout{"16-byte APP0 then big-endian APP1", jpegOf(app0(14) + exifApp1(TiffBuilder(true).tiff(kDate))), kDate},
        // An APP0 length of 300 (high byte 1): the skip is 302 bytes.
        Layout{"300-byte APP0", jpegOf(app0(298) + exifApp1(TiffBuilder(false).tiff(kDate))), kDate},
        Layout{"APP1 with another identifier",
               jpegOf(segment(0xE1, QByteArray("http://ns.adobe.com/xap/1.0/\0", 29))),
               {}},
        Layout{"APP2 first", jpegOf(segment(0xE2, "ICC") + exifApp1(TiffBuilder(false).tiff(kDate))), {}},
        Layout{"quantisation table first", jpegOf(segment(0xDB, QByteArray(65, '\0'))), {}},
        Layout{"two APP0 segments", jpegOf(app0(14) + app0(14) + exifApp1(TiffBuilder(false).tiff(kDate))), {}},
        Layout{"no start marker", exifApp1(TiffBuilder(false).tiff(kDate)), {}},
        Layout{"PNG", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), {}}, Layout{"empty", QByteArray(), {}}));

// The samples cover both TIFF byte orders and a JFIF APP0 in front; the PNG, GIF and BMP files
// carry no JPEG start marker, so nothing is read from them.
TEST(ShootingDate, RealCameraFilesInBothByteOrdersAndBehindJfif)
{
    EXPECT_EQ(shootingDateText(sample(QStringLiteral("exif/Canon.jpg"))), "2003:12:04 06:46:52");    // II
    EXPECT_EQ(shootingDateText(sample(QStringLiteral("exif/Casio.jpg"))), "2000:03:31 10:44:15");    // MM
    EXPECT_EQ(shootingDateText(sample(QStringLiteral("exif/NikonD70.jpg"))), "2005:01:14 08:57:59"); // JFIF
    EXPECT_TRUE(shootingDateText(sample(QStringLiteral("formats/PNG.png"))).isEmpty());
    EXPECT_TRUE(shootingDateText(sample(QStringLiteral("formats/GIF.gif"))).isEmpty());
    EXPECT_TRUE(shootingDateText(sample(QStringLiteral("formats/BMP.bmp"))).isEmpty());
}

TEST(ShootingDate, NothingIsReadBeyondOffset32767)
{
    // The same directories, with the date text moved to the given offset.
    for (uint32_t at : {32000u, 32767u - 19u, 32767u - 18u, 40000u}) {
        const TiffBuilder b(false);
        QByteArray t = b.tiff(kDate);
        QByteArray field;
        b.put32(field, at);
        // Bytes 36 to 39 of the built TIFF are the date entry's offset field, written in the
        // builder's little-endian order.
        t.replace(36, 4, field);
        // Sizes the data to exactly at bytes so that the appended text begins at that offset.
        t.resize(at);
        t += kDate;
        t += '\0';
        // The text and its zero span 20 bytes, so at = 32748 puts the zero at offset 32767 and is
        // read, while at = 32749 pushes it to 32768 and gives nothing.
        const QByteArray expected = at + 19 <= 32767 ? kDate : QByteArray();
        EXPECT_EQ(shootingDateText(jpegOf(exifApp1(t))), expected) << at;
    }
}

TEST(ShootingDate, TextIsCutAtZeroOrAfter101Bytes)
{
    const QByteArray longText(150, '7');
    // A 150-byte text with its zero comes back cut to its first 101 bytes.
    EXPECT_EQ(shootingDateText(jpegOf(exifApp1(TiffBuilder(false).tiff(longText)))), longText.left(101));
    // A text running into the segment's end without a zero byte is not read.
    QByteArray t = TiffBuilder(false).tiff("2003:01:05 12:34");
    // Drops the text's zero, the last byte the builder wrote, so the text meets the segment end.
    t.chop(1);
    EXPECT_TRUE(shootingDateText(jpegOf(exifApp1(t))).isEmpty());
}

struct DateText
{
    const char* text;
    QDateTime expected; // invalid for "no date"
};

class DateTexts : public ::testing::TestWithParam<DateText>
{
};

TEST_P(DateTexts, ConvertOnlyTheStandardForm)
{
    // The result tests false when there is no date and dereferences to the QDateTime otherwise.
    const auto result = parseShootingDate(GetParam().text);
    if (GetParam().expected.isValid()) {
        ASSERT_TRUE(result) << GetParam().text;
        EXPECT_EQ(*result, GetParam().expected);
    } else {
        EXPECT_FALSE(result) << GetParam().text;
    }
}

// Accepted are only 19-character texts naming a real date and clock time; blanks, all zeros, a
// 30th of February, hour 25, a date without time, trailing words and an empty string are refused.
INSTANTIATE_TEST_SUITE_P(
    Exif, DateTexts,
    ::testing::Values(DateText{"2003:01:05 12:34:56", QDateTime(QDate(2003, 1, 5), QTime(12, 34, 56))},
                      DateText{"1999:12:31 23:59:59", QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59))},
                      DateText{"    :  :     :  :  ", {}}, DateText{"0000:00:00 00:00:00", {}},
                      DateText{"2003:02:30 12:00:00", {}}, DateText{"2003:01:05 25:00:00", {}},
                      DateText{"2003:01:05", {}}, DateText{"2003:01:05 12:34:56 extra", {}}, DateText{"", {}}));

} // namespace
