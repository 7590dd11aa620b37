// The shooting-date writer: it changes the 19 characters of DateTimeOriginal and nothing
// else, in both byte orders and after a leading APP0 segment, leaves an equal date and
// every file it cannot read as it was, and goes through a temporary file.

#include "platform/exif/exifdatewriter.h"
#include "platform/exif/shootingdate.h"
#include "tests/platform/exif/exiffixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

using namespace zv::exif;
using zv::test::app0;
using zv::test::exifApp1;
using zv::test::jpegOf;
using zv::test::sample;
using zv::test::segment;
using zv::test::TiffBuilder;

namespace {

// The date every write asks for. kNewText below is the exact 19-character Exif text the writer
// must produce, and the equal-date test stores that same text to check that it is left alone.
const QDateTime kNewDate(QDate(1987, 12, 29), QTime(3, 48, 7));
const QByteArray kNewText("1987:12:29 03:48:07");

// Every byte outside [pos, pos + 19) is equal, and the window holds `text`.
void expectOnlyDateChanged(const QByteArray& before, const QByteArray& after, qsizetype pos, const QByteArray& text)
{
    // The writer only overwrites in place, so sizes must match; ASSERT stops the test before the
    // slice comparisons below would compare misaligned bytes.
    ASSERT_EQ(before.size(), after.size());
    EXPECT_EQ(before.left(pos), after.left(pos));
    EXPECT_EQ(after.mid(pos, 19), text);
    EXPECT_EQ(before.mid(pos + 19), after.mid(pos + 19));
}

// A failed open is reported through EXPECT, but the path is still returned, so the calling test
// goes on and fails at its own checks.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

// Returns the whole contents; if the open fails, the test is marked failed and an empty array
// comes back.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// One JPEG layout for the parameterized test: the byte order of the TIFF structure and the size of
// an APP0 payload placed before the Exif APP1.
struct LayoutCase
{
    const char* name;
    bool bigEndian;
    int app0Payload; // 0: APP1 is the first segment
};

class DateWriterLayout : public testing::TestWithParam<LayoutCase>
{
};

TEST_P(DateWriterLayout, ChangesOnlyTheDateCharacters)
{
    const LayoutCase c = GetParam();
    const QByteArray app1 = exifApp1(TiffBuilder(c.bigEndian).tiff("2004:05:06 12:34:56"));
    // With app0Payload 14 the APP0 segment takes 2 + 2 + 14 = 18 bytes, so the date text moves
    // from 56 (12 bytes of SOI and APP1 head, plus 44 in the TIFF structure) to 74.
    const QByteArray before = jpegOf((c.app0Payload ? app0(c.app0Payload) : QByteArray()) + app1);
    QByteArray after = before;
    ASSERT_EQ(rewriteDateTimeOriginal(after, kNewDate), DateWriteResult::Written);
    // The position is taken from the unchanged bytes, so this check does not rely on how the
    // writer located the field.
    const auto pos = dateTimeOriginalPosition(before);
    ASSERT_TRUE(pos.has_value());
    expectOnlyDateChanged(before, after, *pos, kNewText);
    // The fixture stores the date with a count of 20, and its terminating NUL must survive the
    // rewrite.
    EXPECT_EQ(after[*pos + 19], '\0');
    EXPECT_EQ(shootingDateText(after), kNewText); // the reader finds it where it was written
}

INSTANTIATE_TEST_SUITE_P(Layouts, DateWriterLayout,
                         testing::Values(LayoutCase{"LittleEndianFirst", false, 0},
                                         LayoutCase{"BigEndianFirst", true, 0},
                                         LayoutCase{"JfifApp0Length16", false, 14},
                                         // length field 01 10: the segment takes 274 bytes
                                         LayoutCase{"App0Length272BigEndian", true, 270}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DateWriter, CameraSamplesInBothByteOrders)
{
    // Canon is little-endian, while Casio and NikonD70 are big-endian, as the reader's camera
    // table records.
    for (const char* file : {"exif/Canon.jpg", "exif/Casio.jpg", "exif/NikonD70.jpg"}) {
        SCOPED_TRACE(file);
        const QByteArray before = sample(QString::fromLatin1(file));
        QByteArray after = before;
        ASSERT_EQ(rewriteDateTimeOriginal(after, kNewDate), DateWriteResult::Written);
        expectOnlyDateChanged(before, after, *dateTimeOriginalPosition(before), kNewText);
        // Parsing the rewritten text gives back the whole date, so no field was shifted or cut
        // short.
        EXPECT_EQ(parseShootingDate(shootingDateText(after)), kNewDate);
    }
}

TEST(DateWriter, RefusesWhatItCannotReadAsADate)
{
    // An APP0 followed by a quantization-table segment of 65 zero bytes: a well-formed JPEG start
    // with no Exif APP1 anywhere.
    const QByteArray quantTables = jpegOf(app0(14) + segment(0xDB, QByteArray(65, '\0')));
    // "no NUL before the end" uses chopped(1) to drop the TIFF structure's last byte, which
    // without a thumbnail is the date's terminator. "truncated" keeps 40 bytes, which ends before
    // the date text at 56.
    const struct
    {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"no Exif after APP0", quantTables},
        {"blanks", jpegOf(exifApp1(TiffBuilder(false).tiff("                   ")))},
        {"zeros", jpegOf(exifApp1(TiffBuilder(true).tiff("0000:00:00 00:00:00")))},
        {"short form", jpegOf(exifApp1(TiffBuilder(false).tiff("2004:5:6 1:2:3")))},
        {"no NUL before the end", jpegOf(exifApp1(TiffBuilder(false).tiff("2004:05:06 12:34:56").chopped(1)))},
        {"truncated", jpegOf(exifApp1(TiffBuilder(false).tiff("2004:05:06 12:34:56"))).left(40)},
        {"bmp", sample(QStringLiteral("formats/BMP.bmp"))},
        {"png", sample(QStringLiteral("formats/PNG.png"))},
        {"empty", QByteArray()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = c.bytes;
        EXPECT_EQ(rewriteDateTimeOriginal(bytes, kNewDate), DateWriteResult::NotWritten);
        // Every refusal must leave the buffer byte for byte as it was passed, the empty one
        // included.
        EXPECT_EQ(bytes, c.bytes);
    }
}

TEST(DateWriter, EqualDateLeavesTheFileAndItsTimeUntouched)
{
    QTemporaryDir dir;
    const QByteArray bytes = jpegOf(exifApp1(TiffBuilder(true).tiff("1987:12:29 03:48:07")));
    const QString path = writeFile(dir, QStringLiteral("a.jpg"), bytes);
    // Three days back, so an untouched modification time is clearly different from the time of the
    // test run.
    const QDateTime old = QDateTime::currentDateTime().addDays(-3);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    // The stored text holds whole seconds only, so a date 400 ms later formats to the same 19
    // characters and counts as equal. The file must then be neither rewritten nor have its time
    // changed.
    EXPECT_EQ(writeExifTakeDate(path, kNewDate.addMSecs(400)), DateWriteResult::AlreadyEqual);
    EXPECT_EQ(readFile(path), bytes);
    // Compared in whole seconds, so any finer precision in the stored timestamp does not matter.
    EXPECT_EQ(QFileInfo(path).lastModified().toSecsSinceEpoch(), old.toSecsSinceEpoch());
}

TEST(DateWriter, WritesTheFileThroughATemporaryCopy)
{
    QTemporaryDir dir;
    const QByteArray before = jpegOf(exifApp1(TiffBuilder(false).tiff("2004:05:06 12:34:56")));
    const QString path = writeFile(dir, QStringLiteral("b.JPG"), before);
    EXPECT_EQ(writeExifTakeDate(path, kNewDate), DateWriteResult::Written);
    expectOnlyDateChanged(before, readFile(path), *dateTimeOriginalPosition(before), kNewText);
    // Hidden files are listed too, so a leftover temporary copy of any name beside the file would
    // make this fail.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("b.JPG")});
}

TEST(DateWriter, ReadOnlyAndMissingFilesAreNotChanged)
{
    QTemporaryDir dir;
    const QByteArray before = jpegOf(exifApp1(TiffBuilder(false).tiff("2004:05:06 12:34:56")));
    const QString path = writeFile(dir, QStringLiteral("c.jpg"), before);
    // With only owner read permission, opening for writing fails. Write permission is given back
    // before the contents are compared.
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    EXPECT_EQ(writeExifTakeDate(path, kNewDate), DateWriteResult::NotWritten);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(readFile(path), before);
    // A path that does not exist and a path that names a directory are both refused as well.
    EXPECT_EQ(writeExifTakeDate(dir.filePath(QStringLiteral("none.jpg")), kNewDate), DateWriteResult::NotWritten);
    EXPECT_EQ(writeExifTakeDate(dir.path(), kNewDate), DateWriteResult::NotWritten);
}

} // namespace
