/*
 * Checks the Exif reader against camera samples and against TIFF structures built by the fixture.
 * The checks cover byte order, the DateTimeOriginal text, the thumbnail, typed values and where
 * the APP1 segment may sit. Each test loads or builds bytes and passes them to
 * ExifReader::fromJpeg or fromTiff, findExifPayload or exifThumbnail, then compares what comes
 * back. Damaged offsets, truncated files, foreign data and a directory linked to itself must all
 * give nothing rather than reads outside the buffer. The byte positions in the damage and
 * truncation cases depend on TiffBuilder's little-endian layout, so changing the builder shifts
 * every one of them.
 */
#include "platform/exif/exifreader.h"
#include "tests/platform/exif/exiffixture.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

using namespace zv::exif;
using zv::test::exifApp1;
using zv::test::jpegOf;
using zv::test::sample;
using zv::test::segment;
using zv::test::TiffBuilder;

namespace {

// One camera sample and what the reader must report for it: the byte order, the DateTimeOriginal
// text and whether a thumbnail is present.
struct CameraCase
{
    const char* file;
    bool bigEndian;
    const char* dateTimeOriginal;
    bool hasThumbnail;
};

class CameraFiles : public ::testing::TestWithParam<CameraCase>
{
};

TEST_P(CameraFiles, ReadsOrderDateAndThumbnail)
{
    const CameraCase& c = GetParam();
    const QByteArray bytes = sample(QStringLiteral("exif/") + QLatin1String(c.file));
    const ExifReader reader = ExifReader::fromJpeg(bytes);
    ASSERT_TRUE(reader.isValid());
    EXPECT_EQ(reader.bigEndian(), c.bigEndian);
    const auto date = reader.find(Ifd::Exif, tag::DateTimeOriginal);
    ASSERT_TRUE(date);
    EXPECT_EQ(date->type, uint16_t(FieldType::Ascii));
    // value_or("?") turns a failed ASCII read into a text that matches no expected date.
    EXPECT_EQ(reader.ascii(*date).value_or("?"), QByteArray(c.dateTimeOriginal));
    // The ExifTool samples carry a 28-byte stand-in where the thumbnail JPEG was.
    EXPECT_EQ(exifThumbnail(bytes).size(), c.hasThumbnail ? 28 : 0);
    // Every sample's IFD0 has entries, so the walk from the header reached the first directory.
    EXPECT_FALSE(reader.entries(Ifd::Ifd0).empty());
}

INSTANTIATE_TEST_SUITE_P(Exif, CameraFiles,
                         ::testing::Values(CameraCase{"Canon.jpg", false, "2003:12:04 06:46:52", false},
                                           CameraCase{"Casio.jpg", true, "2000:03:31 10:44:15", true},
                                           CameraCase{"FujiFilm.jpg", false, "2001:05:19 18:36:41", true},
                                           CameraCase{"Kodak.jpg", true, "2002:05:01 10:22:28", true},
                                           CameraCase{"Nikon.jpg", false, "2001:08:01 12:57:23", true},
                                           CameraCase{"NikonD70.jpg", true, "2005:01:14 08:57:59", true},
                                           CameraCase{"Olympus2.jpg", false, "2007:02:16 15:09:13", true},
                                           CameraCase{"OlympusE1.jpg", false, "2005:01:05 10:53:41", true},
                                           CameraCase{"Panasonic.jpg", false, "2004:08:28 15:55:46", true},
                                           CameraCase{"Sony.jpg", false, "2003:12:18 13:51:33", true}));

TEST(ExifReader, ReadsTypedValuesInBothByteOrders)
{
    for (bool big : {false, true}) {
        const TiffBuilder b(big);
        QByteArray t = b.tiff("2001:02:03 04:05:06");
        // Append a directory of typed values and point IFD0's next link at it as IFD1.
        const uint32_t dir = uint32_t(t.size());
        b.put16(t, 4);
        b.entry(t, 0x0100, 3, 2, 0);                // two Shorts, inline
        b.entry(t, 0x0101, 9, 1, uint32_t(-5));     // SLong, inline
        // The offset skips the count (2), four entries (48) and the next link (4), giving 118.
        // That is where the two longs 72 and 1 are appended below.
        b.entry(t, 0x011A, 5, 1, dir + 2 + 48 + 4); // Rational, outside
        b.entry(t, 0x0102, 7, 3, 0);                // Undefined, inline
        b.put32(t, 0);
        b.put32(t, 72);
        b.put32(t, 1);
        // Fill the inline Short values: 640, 480.
        const qsizetype shorts = dir + 2 + 8;
        QByteArray two;
        b.put16(two, 640);
        b.put16(two, 480);
        t.replace(shorts, 4, two);
        QByteArray next;
        b.put32(next, dir);
        // IFD0 starts at 8 and its next link follows the count (2) and its single entry (12), at
        // 22; it now points to the new directory as IFD1.
        t.replace(8 + 2 + 12, 4, next);

        const ExifReader reader = ExifReader::fromTiff(t);
        const auto entries = reader.entries(Ifd::Ifd1);
        ASSERT_EQ(entries.size(), 4u) << big;
        EXPECT_EQ(reader.integer(entries[0], 0), 640);
        EXPECT_EQ(reader.integer(entries[0], 1), 480);
        // Index 2 is past the count of two shorts, so no value comes back.
        EXPECT_FALSE(reader.integer(entries[0], 2));
        EXPECT_EQ(reader.integer(entries[1]), -5);
        const auto r = reader.rational(entries[2]);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->numerator, 72);
        EXPECT_EQ(r->denominator, 1);
        // A rational is not read as an integer.
        EXPECT_FALSE(reader.integer(entries[2]));
        // The three undefined bytes lie inline in the value field, and only those three are
        // returned.
        EXPECT_EQ(reader.valueBytes(entries[3])->size(), 3);
    }
}

TEST(ExifReader, FindsApp1BehindOtherSegmentsOnlyWhenAskedTo)
{
    const QByteArray tiff = TiffBuilder(true).tiff("2010:10:10 10:10:10");
    const QByteArray jpeg =
        jpegOf(segment(0xE0, QByteArray(14, 'j')) + segment(0xE2, QByteArray(40, 'c')) + exifApp1(tiff));
    // By default the scan passes over APP0 and APP2 and returns the TIFF structure that follows
    // the "Exif\0\0" header.
    EXPECT_EQ(findExifPayload(jpeg), tiff);
    // The stricter layout accepts APP1 only as the first segment or directly after APP0, so the
    // APP2 between them hides it.
    EXPECT_TRUE(findExifPayload(jpeg, JpegLayout::FirstOrAfterApp0).isEmpty());
    const QByteArray afterApp0 = jpegOf(segment(0xE0, QByteArray(14, 'j')) + exifApp1(tiff));
    EXPECT_EQ(findExifPayload(afterApp0, JpegLayout::FirstOrAfterApp0), tiff);
    // The scan ends at the start of the picture data.
    const QByteArray afterScan = jpegOf(segment(0xDA, QByteArray(10, 's')) + exifApp1(tiff));
    // Segments after the scan start are never examined, even an Exif APP1.
    EXPECT_TRUE(findExifPayload(afterScan).isEmpty());
}

// Offsets and counts that point outside the segment, or overflow 32 bits, give nothing.
// Little-endian layout of the fixture: IFD0 at 8 (Exif pointer value at 18), Exif IFD at 26
// (date count at 32, offset at 36), date text at 44, IFD1 at 64 (thumbnail offset at 74,
// length at 86), thumbnail at 94.
struct Damage
{
    const char* what;
    // The offset is into the TIFF structure, not the JPEG; the bytes replace the same number of
    // existing bytes.
    qsizetype at;     // byte of the TIFF structure to overwrite
    QByteArray bytes; // little-endian
    // Whether DateTimeOriginal still reads as the built text after the damage.
    bool dateStays;
    // Whether exifThumbnail still returns exactly the 20 't' bytes.
    bool thumbnailStays;
};

class DamagedTiff : public ::testing::TestWithParam<Damage>
{
};

TEST_P(DamagedTiff, GivesNothingAndNeverReadsOutside)
{
    const Damage& d = GetParam();
    QByteArray t = TiffBuilder(false).tiff("2001:02:03 04:05:06", QByteArray(20, 't'));
    // 8 + 18 + 18 + 20 + 30 + 20 = 114; every Damage offset assumes this layout.
    ASSERT_EQ(t.size(), 114);
    t.replace(d.at, d.bytes.size(), d.bytes);
    const ExifReader reader = ExifReader::fromTiff(t);
    for (Ifd ifd : {Ifd::Ifd0, Ifd::Exif, Ifd::Ifd1}) {
        for (const Entry& e : reader.entries(ifd)) {
            if (const auto v = reader.valueBytes(e)) {
                // The sum is taken in 64 bits, so a 32-bit offset that wraps when its size is
                // added cannot slip past the check.
                EXPECT_LE(uint64_t(e.valueOffset()) + uint64_t(v->size()), uint64_t(t.size()));
            }
        }
    }
    const auto date = reader.find(Ifd::Exif, tag::DateTimeOriginal);
    const bool dateRead = date && reader.ascii(*date) == QByteArray("2001:02:03 04:05:06");
    EXPECT_EQ(dateRead, d.dateStays) << d.what;
    // The damaged structure is wrapped in a JPEG because exifThumbnail takes file bytes.
    EXPECT_EQ(exifThumbnail(jpegOf(exifApp1(t))) == QByteArray(20, 't'), d.thumbnailStays) << d.what;
}

// Little-endian F0 FF 00 00 is 65520 and 00 00 01 00 is 65536, both past the 114 bytes. Damaging
// the Exif pointer keeps the thumbnail, because IFD1 is reached through IFD0's next link. The
// undamaged case writes "II" over "II".
INSTANTIATE_TEST_SUITE_P(
    Exif, DamagedTiff,
    ::testing::Values(Damage{"undamaged", 0, QByteArray("II"), true, true},
                      Damage{"IFD0 beyond the end", 4, QByteArray("\xF0\xFF\x00\x00", 4), false, false},
                      Damage{"IFD0 at 2^32-1", 4, QByteArray("\xFF\xFF\xFF\xFF", 4), false, false},
                      Damage{"Exif pointer beyond the end", 18, QByteArray("\x00\x00\x01\x00", 4), false, true},
                      Damage{"date count of 2^32-1", 32, QByteArray("\xFF\xFF\xFF\xFF", 4), false, true},
                      Damage{"date offset near 2^32", 36, QByteArray("\xFE\xFF\xFF\xFF", 4), false, true},
                      Damage{"thumbnail offset beyond", 74, QByteArray("\xFF\xFF\x00\x00", 4), true, false},
                      Damage{"thumbnail length 2^31-1", 86, QByteArray("\xFF\xFF\xFF\x7F", 4), true, false},
                      Damage{"thumbnail length 2^32-1", 86, QByteArray("\xFF\xFF\xFF\xFF", 4), true, false}));

TEST(ExifReader, TruncatedAndForeignInputGiveNothing)
{
    const QByteArray jpeg = jpegOf(exifApp1(TiffBuilder(false).tiff("2001:02:03 04:05:06")));
    // Every prefix of the file, from empty to one byte short of the whole.
    for (qsizetype n = 0; n < jpeg.size(); ++n) {
        const ExifReader reader = ExifReader::fromJpeg(jpeg.left(n));
        const auto date = reader.find(Ifd::Exif, tag::DateTimeOriginal);
        // Start marker 2 + APP1 head 10 + the date text ending at 64 in the TIFF structure.
        const bool dateRead = date && reader.ascii(*date) == QByteArray("2001:02:03 04:05:06");
        // The date's NUL ends at 64 in the TIFF structure, so 76 is the first length that holds
        // it; with 75 bytes the terminator is missing and the date must not be read.
        EXPECT_EQ(dateRead, n >= 2 + 10 + 64) << n;
    }
    // A GIF header, an APP1 whose payload lacks the Exif header, and a TIFF header only three
    // bytes long are all invalid.
    EXPECT_FALSE(ExifReader::fromJpeg(QByteArray("GIF89a")).isValid());
    EXPECT_FALSE(ExifReader::fromJpeg(jpegOf(segment(0xE1, QByteArray("http://ns.adobe.com/")))).isValid());
    EXPECT_FALSE(ExifReader::fromTiff(QByteArray("II*")).isValid());
}

TEST(ExifReader, DirectoryLinkedToItselfIsNotWalkedTwice)
{
    const TiffBuilder b(false);
    QByteArray t = b.tiff("2001:02:03 04:05:06");
    QByteArray self;
    b.put32(self, 8);
    // Offset 22 is IFD0's next link; pointing it at 8 makes IFD0 its own successor, and the reader
    // must then report no IFD1 instead of walking IFD0 again.
    t.replace(8 + 2 + 12, 4, self);
    const ExifReader reader = ExifReader::fromTiff(t);
    EXPECT_FALSE(reader.ifdOffset(Ifd::Ifd1));
    EXPECT_TRUE(reader.entries(Ifd::Ifd1).empty());
}

} // namespace
