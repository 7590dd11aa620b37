// The maker-note lens and digital-zoom decoding: every maker's rule on a maker note made
// byte by byte, its failures, and the differences between the window and the table.

#include "app/picturetools/camera/makernotes.h"

#include <gtest/gtest.h>

#include <QtEndian>

#include <cmath>
#include <functional>
#include <limits>

namespace zv {
namespace {

// A maker note of a given size, written at chosen positions in the picture's byte order.
struct Note
{
    // Zero-filled bytes; intel means little-endian, otherwise big-endian.
    explicit Note(int size, bool intel = true) : bytes(size, '\0'), intel(intel) {}
    QByteArray bytes;
    bool intel;

    // Each writer stores a value at a byte position in the note's order and returns the note, so
    // calls can be chained.
    Note& u16(int at, uint16_t v)
    {
        intel ? qToLittleEndian(v, bytes.data() + at) : qToBigEndian(v, bytes.data() + at);
        return *this;
    }
    Note& u32(int at, uint32_t v)
    {
        intel ? qToLittleEndian(v, bytes.data() + at) : qToBigEndian(v, bytes.data() + at);
        return *this;
    }
    // Overwrites bytes in place, so the note keeps its size.
    Note& text(int at, const QByteArray& t)
    {
        bytes.replace(at, t.size(), t);
        return *this;
    }
    // One 12-byte directory entry: tag at +0, type at +2, count at +4, value or offset at +8. An
    // entry at 14 fills bytes 14 to 25, so the next one starts at 26.
    Note& entry(int at, uint16_t tag, uint16_t type, uint32_t count, uint32_t value)
    {
        return u16(at, tag).u16(at + 2, type).u32(at + 4, count).u32(at + 8, value);
    }
};

// Builds the tag lists a decoder reads. offset is makerNoteOffset, where the note starts in the
// TIFF data; the default of 0 makes value offsets count from the note's own start.
exif::ExifTagLists tagsOf(const char* make, const Note& note, int64_t offset = 0, const char* model = "",
                          const char* software = "")
{
    exif::ExifTagLists t;
    t.make = QString::fromLatin1(make);
    t.model = QString::fromLatin1(model);
    t.software = QString::fromLatin1(software);
    t.makerNote = note.bytes;
    t.intelOrder = note.intel;
    t.makerNoteOffset = offset;
    return t;
}

// Name at 0 and entry count at 12, with entries from 14. Tag 5124 points to the rational 18/1 at
// 100 and tag 5125 to 55/1 at 108, which decode as 18.00 and 55.00. Without tele the count is 1
// and only 18/1 is written.
Note fuji(bool tele = true)
{
    Note n(200);
    n.text(0, "FUJIFILM").u16(12, tele ? 2 : 1);
    n.entry(14, 5124, 5, 1, 100).u32(100, 18).u32(104, 1);
    if (tele)
        n.entry(26, 5125, 5, 1, 108).u32(108, 55).u32(112, 1);
    return n;
}

// Big-endian, entry count at 18 and a four-rational entry at 20. Its offset 50 counts from the
// "MM" at byte 10, so the values start at 60. They are 18/1, 55/1, 35/10 and 56/10, giving
// 18.00-55.00 and F3.5-F5.6. A divisor of 0 in the last value makes the decode fail.
Note nikon(uint32_t apertureDivisor = 10)
{
    Note n(200, false);
    n.text(0, QByteArray("Nikon\0\2\0\0\0MM", 12)).u16(18, 1).entry(20, 132, 5, 4, 50);
    const uint32_t v[8] = {18, 1, 55, 1, 35, 10, 56, apertureDivisor};
    for (int k = 0; k < 8; ++k)
        n.u32(60 + 4 * k, v[k]);
    return n;
}

// Canon: the tag-1 values lie at offset 200 of the note, which starts at 1000 in the TIFF data.
Note canon(uint32_t count, uint16_t u = 1, bool withModel = true)
{
    Note n(300);
    n.u16(0, withModel ? 2 : 1);
    int e = 2;
    if (withModel) {
        n.entry(e, 149, 2, 10, 1000 + 100).text(100, QByteArray("EF-S18-55\0", 10));
        e += 12;
    }
    n.entry(e, 1, 3, count, 1000 + 200).u16(246, 55).u16(248, 18).u16(250, u);
    return n;
}

// Each case's expectations: ok, title, text and model for the window variant, then ok and text for
// the table variant.
struct LensCase
{
    const char* what;
    std::function<exif::ExifTagLists()> tags;
    bool ok;
    const char* title;
    const char* text;
    const char* model;
    bool tableOk;
    const char* tableText;
};

TEST(MakerNoteLens, EachMakersRule)
{
    // Each case builds its tags in a function, so the window and table decodes each get their own
    // fresh tag lists.
    const LensCase cases[] = {
        {"F: both ends", [] { return tagsOf("FUJIFILM", fuji()); }, true, "レンズ焦点距離範囲", "18.00-55.00(mm)", "",
         true, "18.00 -55.00(mm)"},
        {"F: short end only", [] { return tagsOf("FUJIFILM", fuji(false)); }, true, "", "18.00-", "", true, "18.00 -"},
        {"B", [] { return tagsOf("NIKON CORPORATION", nikon()); }, true, "レンズ情報",
         "焦点距離:18.00-55.00(mm)  F3.5-F5.6", "", true, "焦点距離:18.00-55.00(mm)  F3.5-F5.6"},
        {"B without its tag", [] { return tagsOf("NIKON CORPORATION", Note(40, false).u16(18, 0)); }, true, "", "", "",
         true, ""},
        {"B with a zero divisor", [] { return tagsOf("NIKON CORPORATION", nikon(0)); }, false, "", "", "", false, ""},
        {"A", [] { return tagsOf("Canon", canon(25), 1000); }, true, "レンズ焦点距離範囲", "55.00-18.00(mm)",
         "EF-S18-55", true, "55.00 -18.00(mm)"},
        {"A with 24 values", [] { return tagsOf("Canon", canon(24), 1000); }, false, "", "", "EF-S18-55", false, ""},
        {"A with a zero unit", [] { return tagsOf("Canon", canon(25, 0), 1000); }, true, "レンズ焦点距離範囲", "",
         "EF-S18-55", true, ""},
        {"A reading up to the last byte",
         [] {
             Note n = canon(25, 1, false);
             // Cut to 253 bytes: one byte past the 52 bytes of 26 shorts starting at 200. The
             // decode still succeeds.
             n.bytes.truncate(200 + 52 + 1);
             return tagsOf("Canon", n, 1000);
         },
         true, "レンズ焦点距離範囲", "55.00-18.00(mm)", "", true, "55.00 -18.00(mm)"},
        {"A in small letters", [] { return tagsOf("canon", canon(25), 1000); }, true, "レンズ焦点距離範囲",
         "55.00-18.00(mm)", "EF-S18-55", false, ""},
        {"A followed by a blank", [] { return tagsOf("Canon ", canon(25), 1000); }, false, "", "", "", false, ""},
        {"C",
         [] {
             // As the E-1 writes it: the equipment directory (at 600 in the TIFF data, 100 in
             // the note) holds the shortest and longest focal lengths as its 11th and 12th
             // entries, one short each in its own value field.
             Note n(300);
             // The entry-count short is at 8 and entries start at 10. Offset 600 minus the note's
             // start of 500 points to note byte 100, which holds the 12-entry count; those entries
             // start at 102.
             n.u16(8, 1).entry(10, 8208, 7, 150, 600).u16(100, 12);
             n.entry(102 + 12 * 10, 0x0207, 3, 1, 14).entry(102 + 12 * 11, 0x0208, 3, 1, 54);
             return tagsOf("OLYMPUS CORPORATION    ", n, 500);
         },
         true, "レンズ情報", "焦点距離:14 -54(mm)", "", true, "焦点距離:14 -54(mm)"},
        {"D",
         [] {
             Note n(1300);
             // "II" at 8 is the TIFF little-endian mark. The two short-valued entries hold 14 and
             // 42, shown as 14 -42. A 100-byte note of zeros fails.
             n.text(8, "II").entry(20, 519, 3, 2, 14).entry(32, 520, 3, 2, 42);
             return tagsOf("OLYMPUS IMAGING CORP.  ", n);
         },
         true, "レンズ情報", "焦点距離:14 -42(mm)", "", true, "焦点距離:14 -42(mm)"},
        {"D with a short note", [] { return tagsOf("OLYMPUS IMAGING CORP.  ", Note(100)); }, false, "", "", "", false,
         ""},
        {"E with M.",
         [] {
             // The lens name is read from byte 40. It is shown for these two texts; "OLYMPUS X"
             // leaves the text empty, but the decode still succeeds.
             return tagsOf("OLYMPUS IMAGING CORP.", Note(200).text(40, QByteArray("OLYMPUS M.ZUIKO 14-42mm\0", 24)));
         },
         true, "レンズ情報", "OLYMPUS M.ZUIKO 14-42mm", "", true, "OLYMPUS M.ZUIKO 14-42mm"},
        {"E with Lens",
         [] { return tagsOf("OLYMPUS IMAGING CORP.", Note(200).text(40, QByteArray("OLYMPUS ZUIKO Lens\0", 19))); },
         true, "レンズ情報", "OLYMPUS ZUIKO Lens", "", true, "OLYMPUS ZUIKO Lens"},
        {"E without a name", [] { return tagsOf("OLYMPUS IMAGING CORP.", Note(200).text(40, "OLYMPUS X")); }, true, "",
         "", "", true, ""},
        {"G",
         [] {
             Note n(1400);
             // The first string at 1100 becomes the model name and the second at 1117 the lens
             // text. The 1152-byte note below, with the name at 1024, gives empty fields but still
             // succeeds.
             n.text(1100, QByteArray("02 STANDARD ZOOM\0", 17)).text(1117, QByteArray("5-15mm F2.8-4.5\0", 16));
             return tagsOf("PENTAX             ", n, 0, "PENTAX Q           ");
         },
         true, "レンズ情報", "5-15mm F2.8-4.5", "02 STANDARD ZOOM", true, "5-15mm F2.8-4.5"},
        {"G with a short note",
         [] {
             Note n(1152);
             n.text(1024, "02 STANDARD ZOOM");
             return tagsOf("PENTAX             ", n, 0, "PENTAX Q           ");
         },
         true, "", "", "", true, ""},
        {"another PENTAX", [] { return tagsOf("PENTAX             ", Note(4), 0, "K10D"); }, true, "", "", "", true,
         ""},
        {"SONY A100", [] { return tagsOf("SONY           ", Note(4), 0, "DSLR-A100", "DSLR-A100 v1.00"); }, true, "",
         "", "", true, ""},
        {"SONY A100 with other software", [] { return tagsOf("SONY           ", Note(4), 0, "DSLR-A100", "v1.01"); },
         false, "", "", "", false, ""},
        {"Panasonic L1", [] { return tagsOf("Panasonic", Note(4), 0, "DMC-L1", "Ver.1.0  "); }, true, "", "", "", true,
         ""},
        {"KONICA MINOLTA", [] { return tagsOf("KONICA MINOLTA ", Note(0)); }, true, "", "", "", true, ""},
        {"an unknown maker", [] { return tagsOf("Kodak", fuji()); }, false, "", "", "", false, ""},
        {"F without a maker note", [] { return tagsOf("FUJIFILM", Note(0)); }, false, "", "", "", false, ""},
    };
    // Every case is decoded twice. The window variant is checked on all four fields; the table
    // variant only on ok and text.
    for (const LensCase& c : cases) {
        const LensInfo w = DecodeMakerNoteLens(c.tags(), LensVariant::Window);
        EXPECT_EQ(w.ok, c.ok) << c.what;
        EXPECT_EQ(w.title, QString::fromUtf8(c.title)) << c.what;
        EXPECT_EQ(w.text, QString::fromUtf8(c.text)) << c.what;
        EXPECT_EQ(w.modelName, QString::fromUtf8(c.model)) << c.what;
        const LensInfo t = DecodeMakerNoteLens(c.tags(), LensVariant::Table);
        EXPECT_EQ(t.ok, c.tableOk) << c.what;
        EXPECT_EQ(t.text, QString::fromUtf8(c.tableText)) << c.what;
    }
}

TEST(MakerNoteLens, MoreThanAHundredEntriesEndTheDirectoryRules)
{
    const struct
    {
        const char* make;
        int countAt;
    } rules[] = {{"Canon", 0}, {"NIKON CORPORATION", 18}, {"OLYMPUS CORPORATION    ", 8}, {"FUJIFILM", 12}};
    for (const auto& r : rules) {
        // A 2000-byte note, blank except for the entry count. For each maker the count sits where
        // that maker's builder above puts it: 101 entries fail and 100 pass.
        Note n(2000);
        n.u16(r.countAt, 101);
        EXPECT_FALSE(DecodeMakerNoteLens(tagsOf(r.make, n)).ok) << r.make;
        n.u16(r.countAt, 100);
        EXPECT_TRUE(DecodeMakerNoteLens(tagsOf(r.make, n)).ok) << r.make;
    }
}

TEST(DigitalZoom, TheExifTagFirstThenTheMakerNote)
{
    // A non-empty exifZoom adds tag 41988 with that text to the Exif lists, so the decoder finds
    // an Exif zoom value before it looks at the maker note.
    auto withZoom = [](const char* make, const Note& note, const char* exifZoom, const char* model = "",
                       int64_t offset = 0) {
        exif::ExifTagLists t = tagsOf(make, note, offset, model);
        if (*exifZoom) {
            t.exif.tags << 41988;
            t.exif.values << QString::fromLatin1(exifZoom);
        }
        return DecodeDigitalZoom(t);
    };
    Note casio(100, false);
    // The big-endian Casio note has two tag-10 entries; casio2 has one. Only the single entry
    // gives "2".
    casio.u16(0, 2).entry(2, 10, 4, 1, 65538).entry(14, 10, 4, 1, 65537);
    Note casio2(100, false);
    casio2.u16(0, 1).entry(2, 10, 4, 1, 65537);
    Note e995(100);
    e995.u16(0, 1).entry(2, 134, 5, 1, 560).u32(60, 3).u32(64, 2);
    Note e900(100);
    e900.u16(8, 1).entry(10, 10, 5, 1, 560).u32(60, 0);
    Note minolta(100);
    minolta.u16(0, 1).entry(2, 516, 5, 1, 540).u32(40, 150).u32(44, 100);
    Note many(2000);
    many.u16(0, 101);

    // An Exif value of 0/100 becomes "1", and 150/100 is kept as written. A zero denominator, or
    // no Exif value, sends the decoder to the maker note.
    EXPECT_EQ(withZoom("X", Note(0), "0/100"), QStringLiteral("1"));
    EXPECT_EQ(withZoom("X", Note(0), "150/100"), QStringLiteral("150/100"));
    EXPECT_EQ(withZoom("Casio", casio2, "0/0"), QStringLiteral("2"));
    EXPECT_EQ(withZoom("Casio", casio2, "150/0"), QStringLiteral("2"));
    EXPECT_EQ(withZoom("Casio", casio2, ""), QStringLiteral("2"));
    EXPECT_EQ(withZoom("Casio", casio, ""), QString());
    // With the note starting at 500, offset 560 points to note byte 60. For the E995 that holds
    // 3/2; the same note under model D70 gives nothing. The E900's zero numerator gives "1".
    EXPECT_EQ(withZoom("NIKON", e995, "", "E995", 500), QStringLiteral("3/2"));
    EXPECT_EQ(withZoom("NIKON", e900, "", "E900", 500), QStringLiteral("1"));
    EXPECT_EQ(withZoom("NIKON", e995, "", "D70", 500), QString());
    // Tag 516 points to byte 40, which holds 150/100. The same note under the KONICA MINOLTA make,
    // a note with 101 entries, or a one-byte note gives an empty string.
    EXPECT_EQ(withZoom("MINOLTA CO.,LTD", minolta, "", "", 500), QStringLiteral("150/100"));
    EXPECT_EQ(withZoom("KONICA MINOLTA", minolta, "", "", 500), QString());
    EXPECT_EQ(withZoom("MINOLTA", many, ""), QString());
    EXPECT_EQ(withZoom("MINOLTA", Note(1), ""), QString());
}

TEST(FixedText, RoundsAndRefusesWhatCannotBeShown)
{
    // Rounds to the given number of decimals. -0.001 at two decimals prints as "0.00", with no
    // minus sign.
    EXPECT_EQ(fixedText(2.8284271, 1), QStringLiteral("2.8"));
    EXPECT_EQ(fixedText(6.3, 2), QStringLiteral("6.30"));
    EXPECT_EQ(fixedText(0.3, 0), QStringLiteral("0"));
    EXPECT_EQ(fixedText(-0.001, 2), QStringLiteral("0.00"));
    EXPECT_EQ(fixedText(-1.5, 1), QStringLiteral("-1.5"));
    // Infinity, NaN and a value as large as 1e300 give an empty string.
    EXPECT_EQ(fixedText(std::numeric_limits<double>::infinity(), 2), QString());
    EXPECT_EQ(fixedText(std::nan(""), 2), QString());
    EXPECT_EQ(fixedText(1e300, 0), QString());
}

} // namespace
} // namespace zv
