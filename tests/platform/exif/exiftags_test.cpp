// The camera windows' reading of Exif data: where the segment may lie, the directory walk
// and its limits, and the text of every value type in the window's and the table's style.

#include "platform/exif/exifreader.h"
#include "tests/platform/exif/exiftagbuilder.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QFile>

#include <sys/stat.h>

namespace zv::exif {
namespace {

using test::ExifBuilder;
using test::TagEntry;

// Checks the return value against expected and still returns the lists, so a test can inspect what
// was kept even when parsing fails.
ExifTagLists parsed(const QByteArray& jpeg, bool expected = true, TagTextStyle style = TagTextStyle::Window)
{
    ExifTagLists out;
    EXPECT_EQ(ExifReader::parseExifTags(jpeg, out, style), expected);
    return out;
}

// IFD0 holds make (271) and model (272) as ASCII, and the Exif directory holds the rational 28/10
// under 33437. The builder adds the Exif pointer to IFD0 itself.
ExifBuilder camera(bool big = false)
{
    ExifBuilder b(big);
    b.ifd0 << ExifBuilder::ascii(271, "TESTCAM") << ExifBuilder::ascii(272, "TC-1");
    b.exif << b.rational(33437, 28, 10);
    return b;
}

TEST(ExifTags, TheSegmentIsFoundFirstOrBehindOneApp0Only)
{
    const ExifBuilder b = camera();
    // With 300 the APP0 length field is 302, so its high byte is non-zero; 16 stays below 256.
    for (int app0 : {0, 16, 300}) {
        const ExifTagLists t = parsed(b.jpeg(app0));
        EXPECT_EQ(t.make, QStringLiteral("TESTCAM")) << app0;
        EXPECT_EQ(t.exif.value(33437), QStringLiteral("28/10")) << app0;
    }
    const QByteArray app1 = ExifBuilder::segment(0xE1, QByteArray("Exif\0\0", 6) + b.tiff());
    const QByteArray soi("\xFF\xD8", 2);
    // Each of these is refused: a comment segment first, APP0 followed by APP2, an Exif header
    // whose last byte is 1, and data starting with an end-of-image marker.
    parsed(soi + ExifBuilder::segment(0xFE, "comment") + app1, false);
    parsed(soi + ExifBuilder::segment(0xE0, "JFIF\0xx") + ExifBuilder::segment(0xE2, "ICC") + app1, false);
    parsed(soi + ExifBuilder::segment(0xE1, QByteArray("Exif\0\1", 6) + b.tiff()), false);
    parsed(QByteArray("\xFF\xD9", 2) + app1, false);
}

TEST(ExifTags, TheHeaderDecidesOrderAndWhereIfd0MayStart)
{
    EXPECT_EQ(parsed(camera(true).jpeg()).model, QStringLiteral("TC-1"));
    ExifBuilder far = camera();
    // The builder fills the gap between the 8-byte header and IFD0 with zeros; an IFD0 at 16 is
    // accepted and one at 18 refused.
    far.ifd0Offset = 16;
    EXPECT_EQ(parsed(far.jpeg()).make, QStringLiteral("TESTCAM"));
    far.ifd0Offset = 18;
    parsed(far.jpeg(), false);
    QByteArray badMagic = camera().jpeg();
    // Byte 14 is the first byte of the magic number, 42 in little-endian order; 43 must be
    // refused.
    badMagic[2 + 4 + 6 + 2] = 43; // after SOI, marker and length, "Exif\0\0", "II"
    parsed(badMagic, false);
}

TEST(ExifTags, DirectoriesAreWalkedInTheirChainAndLimited)
{
    ExifBuilder b = camera();
    // IFD1 with one long, linked through IFD0's next field.
    b.ifd1 << b.longs(0x0201, {0});
    // Without an interoperability directory the walk ends before IFD1.
    ExifTagLists t = parsed(b.jpeg());
    // The Exif directory's only entry is the rational.
    EXPECT_EQ(t.exif.tags.size(), 1);
    EXPECT_TRUE(t.ifd1.tags.isEmpty());
    b.interop << ExifBuilder::ascii(1, "R98");
    t = parsed(b.jpeg());
    EXPECT_EQ(t.interop.value(1), QStringLiteral("R98"));
    // Once an interoperability directory exists, IFD1's one tag is read as well.
    EXPECT_EQ(t.ifd1.tags, QList<uint16_t>{0x0201});

    // Only IFD0: true with its list alone.
    ExifBuilder only;
    only.ifd0 << ExifBuilder::ascii(271, "X");
    t = parsed(only.jpeg());
    EXPECT_EQ(t.ifd0.tags, QList<uint16_t>{271});
    EXPECT_TRUE(t.exif.tags.isEmpty());

    // An IFD0 of 600 entries is accepted and one of 601 refused; the last accepted value is that
    // of i = 599.
    for (int n : {600, 601}) {
        ExifBuilder many;
        for (int i = 0; i < n; ++i)
            many.ifd0 << many.shorts(uint16_t(1000 + i), {uint16_t(i)});
        ExifTagLists m;
        EXPECT_EQ(ExifReader::parseExifTags(many.jpeg(), m), n == 600) << n;
        if (n == 600)
            EXPECT_EQ(m.ifd0.values.last(), QStringLiteral("599"));
    }

    // A pointer that is no number, or leads outside the data, ends the walk with false and
    // keeps what was read.
    ExifBuilder text = camera();
    text.exifPointer = false;
    // An ASCII entry under the Exif pointer tag.
    text.ifd0 << ExifBuilder::ascii(0x8769, "abc");
    t = parsed(text.jpeg(), false);
    EXPECT_EQ(t.make, QStringLiteral("TESTCAM"));
    ExifBuilder outside = camera();
    outside.exifPointer = false;
    outside.ifd0 << outside.longs(0x8769, {60000});
    // Make, model and the pointer entry are still listed, although the pointer leads to 60000,
    // past the data.
    EXPECT_EQ(parsed(outside.jpeg(), false).ifd0.tags.size(), 3);
}

TEST(ExifTags, EveryCallStartsEmpty)
{
    ExifBuilder withNote = camera();
    withNote.exif << ExifBuilder::undefined(37500, "NOTE-DATA");
    // The same lists object is reused for all three calls below.
    ExifTagLists t;
    ASSERT_TRUE(ExifReader::parseExifTags(withNote.jpeg(), t));
    EXPECT_EQ(t.makerNote, QByteArray("NOTE-DATA"));
    ExifBuilder plain;
    plain.ifd0 << ExifBuilder::ascii(272, "M");
    ASSERT_TRUE(ExifReader::parseExifTags(plain.jpeg(), t));
    EXPECT_TRUE(t.exif.tags.isEmpty());
    EXPECT_TRUE(t.makerNote.isEmpty());
    EXPECT_TRUE(t.make.isEmpty());
    // A JPEG of only start and end markers fails and leaves IFD0's list empty as well.
    EXPECT_FALSE(ExifReader::parseExifTags(QByteArray("\xFF\xD8\xFF\xD9", 4), t));
    EXPECT_TRUE(t.ifd0.tags.isEmpty());
}

TEST(ExifTags, TheMakerNoteIsKeptWithItsPlace)
{
    ExifBuilder b = camera();
    b.exif << ExifBuilder::undefined(37500, QByteArray("\x01\x02", 2));
    ExifTagLists t = parsed(b.jpeg());
    ASSERT_EQ(t.makerNote, QByteArray("\x01\x02", 2));
    // A short maker note sits in its entry's value field: the Exif directory's second entry.
    const QByteArray tiff = b.tiff();
    // makerNoteOffset counts from the TIFF header. IFD0 holds make, model and pointer (2 + 36 + 4
    // bytes from 8), so the Exif directory is at 50, its second entry at 64 and that entry's value
    // field at 72.
    EXPECT_EQ(tiff.mid(int(t.makerNoteOffset), 2), t.makerNote);
    EXPECT_TRUE(t.intelOrder);

    ExifBuilder longer(true);
    longer.exif << ExifBuilder::undefined(37500, "0123456789");
    t = parsed(longer.jpeg());
    // In this builder IFD0 holds only the pointer (18 bytes) and the Exif directory one entry (18
    // bytes), so the 10-byte note goes to the data area at 44.
    EXPECT_EQ(longer.tiff().mid(int(t.makerNoteOffset), 10), QByteArray("0123456789"));
    EXPECT_FALSE(t.intelOrder);

    ExifBuilder wrongType = camera();
    // Under tag 37500 an ASCII value is not taken as a maker note.
    wrongType.exif << ExifBuilder::ascii(37500, "text");
    EXPECT_TRUE(parsed(wrongType.jpeg()).makerNote.isEmpty());
}

// The camera's make, model and software are texts: stored as numbers they name nothing,
// in either text style (the two styles write numbers differently).
TEST(ExifTags, CameraTextsStoredAsNumbersNameNothing)
{
    ExifBuilder b;
    // Make as three shorts, model as two, software (305) as one long.
    b.ifd0 << b.shorts(271, {67, 97, 110}) << b.shorts(272, {1, 2}) << b.longs(305, {7});
    b.exif << b.rational(33437, 28, 10);
    for (const TagTextStyle style : {TagTextStyle::Window, TagTextStyle::Table}) {
        const ExifTagLists t = parsed(b.jpeg(), true, style);
        EXPECT_TRUE(t.make.isEmpty());
        EXPECT_TRUE(t.model.isEmpty());
        EXPECT_TRUE(t.software.isEmpty());
        // The four are make, model, software and the added Exif pointer.
        EXPECT_EQ(t.ifd0.tags.size(), 4) << "the entries are still listed";
    }
}

// One entry and the text expected for it in each style.
struct TextCase
{
    const char* what;
    TagEntry entry;
    const char* window;
    const char* table;
};

TEST(ExifTags, ValueTextsOfEveryType)
{
    const ExifBuilder le;
    QByteArray ten, forty;
    for (int i = 0; i < 40; ++i)
        (i < 10 ? ten : forty) += char(i);
    // ten now holds bytes 0 to 9 and forty bytes 0 to 39.
    forty = ten + forty.left(30);
    QList<uint16_t> many;
    // 1025 shorts, one more than the window prints: manyWindow lists the first 1024 and ends with
    // " ----".
    for (int i = 0; i < 1025; ++i)
        many << uint16_t(i % 10);
    const QString manyWindow = [] {
        QStringList parts;
        for (int i = 0; i < 1024; ++i)
            parts << QString::number(i % 10);
        return parts.join(QLatin1Char(',')) + QStringLiteral(" ----");
    }();
    const QByteArray cp932Name("\x83\x4A\x83\x81\x83\x89", 6); // カメラ

    // The window groups undefined bytes by eight with "-" and the table with " -"; both stop after
    // 24 bytes with " ----". Several numbers are joined by "," in the window and ",\r\n" in the
    // table. The last three cases write a raw value field whose offset or count runs past the
    // data, and their text is empty.
    const TextCase cases[] = {
        {"rational", le.rational(1, 28, 10), "28/10", "28/10"},
        {"srational", le.rational(1, uint32_t(-3), 2, 10), "-3/2", "-3/2"},
        {"three shorts", le.shorts(1, {1, 2, 3}), "1,2,3", "1,\r\n2,\r\n3"},
        {"two longs", le.longs(1, {5, 7}), "5,7", "5,\r\n7"},
        {"long from 2^31 on", le.longs(1, {0xFFFFFFFEu}), "-2", "-2"},
        {"slong", le.longs(1, {0xFFFFFFFFu}, 9), "-1", "-1"},
        {"sshort", {1, 8, 2, le.u16(0xFFFF) + le.u16(4), {}}, "-1,4", "-1,\r\n4"},
        {"bytes", {1, 1, 3, QByteArray("\x01\xFF\x10", 3), {}}, "1,255,16", "1,\r\n255,\r\n16"},
        {"ascii from its offset", ExifBuilder::ascii(1, "TESTC"), "TESTC", "TESTC"},
        {"ascii in the field", ExifBuilder::ascii(1, "AB"), "AB", "AB"},
        {"ascii in CP932", ExifBuilder::ascii(1, cp932Name), "カメラ", "カメラ"},
        {"four undefined", ExifBuilder::undefined(1, "0220"), "30 32 32 30", "30 32 32 30"},
        {"ten undefined", ExifBuilder::undefined(1, ten), "00 01 02 03 04 05 06 07-08 09",
         "00 01 02 03 04 05 06 07 -08 09"},
        {"forty undefined", ExifBuilder::undefined(1, forty),
         "00 01 02 03 04 05 06 07-08 09 0A 0B 0C 0D 0E 0F-10 11 12 13 14 15 16 17 ----",
         "00 01 02 03 04 05 06 07 -08 09 0A 0B 0C 0D 0E 0F -10 11 12 13 14 15 16 17 ----"},
        {"float as a number", le.longs(1, {16777217u}, 11), "1.677722E+07", "1.677722E+07"},
        {"small float", le.longs(1, {1234567u}, 11), "1234567", "1234567"},
        {"double", {1, 12, 1, le.u32(5) + le.u32(0), {}}, "5", "5"},
        {"type 6",
         {1, 6, 1, QByteArray(1, 'x'), {}},
         "Unnown ValueType  ValueType = 6, Count(i) = 1",
         "Unnown ValueType  ValueType = 6, Count(i) = 1"},
        {"offset past the data", {1, 5, 1, {}, 5000u}, "", ""},
        {"count past the data", {1, 3, 70000, {}, 8u}, "", ""},
        {"negative count", {1, 1, 0x80000000u, {}, 8u}, "", ""},
    };
    for (const TextCase& c : cases) {
        for (const TagTextStyle style : {TagTextStyle::Window, TagTextStyle::Table}) {
            ExifBuilder b;
            // The case goes first in IFD0, followed by an ASCII entry with tag 2 whose text must
            // survive any bad value before it.
            b.ifd0 << c.entry << ExifBuilder::ascii(2, "next");
            const ExifTagLists t = parsed(b.jpeg(), true, style);
            EXPECT_EQ(t.ifd0.values.value(0), QString::fromUtf8(style == TagTextStyle::Window ? c.window : c.table))
                << c.what;
            // A bad value hides nothing after it.
            EXPECT_EQ(t.ifd0.value(2), QStringLiteral("next")) << c.what;
        }
    }
    ExifBuilder b;
    b.ifd0 << b.shorts(1, many);
    // value(1) looks up tag 1, the 1025-short entry.
    EXPECT_EQ(parsed(b.jpeg()).ifd0.value(1), manyWindow);
}

TEST(ExifTags, TheTableComparesTheByteOrderMarkWithCase)
{
    QByteArray jpeg = camera().jpeg();
    // 12 skips SOI, the APP1 marker and length, and "Exif\0\0", reaching the byte order mark.
    const int mark = 2 + 4 + 6; // SOI, APP1 marker and length, "Exif\0\0"
    jpeg[mark] = 'i';
    jpeg[mark + 1] = 'i';
    // Lower-case "ii" is Intel order for the window and Motorola order for the table, where
    // the magic number then reads 42 * 256.
    EXPECT_EQ(parsed(jpeg).model, QStringLiteral("TC-1"));
    // The table style refuses the same bytes.
    parsed(jpeg, false, TagTextStyle::Table);
}

TEST(ExifTags, TheFileReaderReadsSamplesAndRefusesWhatIsNoPicture)
{
    const QString dir = test::tempDir();
    const QString path = dir + QStringLiteral("/exif.jpg");
    // A 300-byte APP0 payload comes first, so the file reader must also skip one APP0.
    ASSERT_TRUE(test::writeFile(path, camera().jpeg(300)));
    ExifTagLists t;
    EXPECT_TRUE(ExifReader::ReadExifTags(path, t));
    EXPECT_EQ(t.exif.value(33437), QStringLiteral("28/10"));
    EXPECT_FALSE(ExifReader::ReadExifTags(dir + QStringLiteral("/missing.jpg"), t));
    EXPECT_FALSE(ExifReader::ReadExifTags(dir, t));
    // A missing file, a directory and an empty path are all refused.
    EXPECT_FALSE(ExifReader::ReadExifTags(QString(), t));
    // A named pipe under a picture's name is not waited on.
    const QString pipe = dir + QStringLiteral("/pipe.jpg");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_FALSE(ExifReader::ReadExifTags(pipe, t));

    const QString samples = qEnvironmentVariable("ZV_TESTDATA") + QStringLiteral("/exif/");
    // Each of these samples must give a make, Exif tags and a maker note.
    for (const char* name : {"Canon.jpg", "Nikon.jpg", "FujiFilm.jpg"}) {
        ExifTagLists s;
        ASSERT_TRUE(ExifReader::ReadExifTags(samples + QLatin1String(name), s)) << name;
        EXPECT_FALSE(s.make.isEmpty()) << name;
        EXPECT_FALSE(s.exif.tags.isEmpty()) << name;
        EXPECT_FALSE(s.makerNote.isEmpty()) << name;
    }
}

} // namespace
} // namespace zv::exif
