/*
 * Tests ReadTakeDate, which reads a picture's taking date from its Exif data, and ChangeTakeDate,
 * which sets the date across the whole album. Dates are compared as the double values
 * zv::dateValueFromDateTime gives, which valueOf builds. The test JPEGs carry their date text in
 * an Exif block made with the exif fixture. File modification times are set directly so the tests
 * can drive the fallback to them.
 */
#include "control/pictures/takedate.h"
#include "control/pictures/takedatechange.h"
#include "platform/text/datevalue.h"
#include "tests/control/pictures/albumfixture.h"
#include "tests/platform/exif/exiffixture.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace orvi;
using zv::test::openAlbum;
using zv::test::writeFile;

namespace {

double valueOf(int y, int mo, int d, int h, int mi, int s)
{
    return zv::dateValueFromDateTime(QDateTime(QDate(y, mo, d), QTime(h, mi, s)));
}

// Wraps the date text in an Exif APP1 segment, optionally preceded by an APP0 segment, so the
// reader must skip a leading segment to reach it.
QByteArray exifJpeg(const QByteArray& text, bool withApp0)
{
    const QByteArray app0 =
        withApp0 ? zv::test::segment(0xE0, QByteArray("JFIF\0\1\1\0\0\1\0\1\0\0", 14)) : QByteArray();
    return zv::test::jpegOf(app0 + zv::test::exifApp1(zv::test::TiffBuilder(true).tiff(text)));
}

// An ASSERT in a void helper returns only from the helper, so the calling test goes on running.
void setModified(const QString& path, const QDateTime& time)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
}

TEST(ReadTakeDate, App0ThenBigEndianApp1)
{
    const QString path = zv::test::tempDir() + "/dsc.jpg";
    writeFile(path, exifJpeg("2003:01:05 12:34:56", true));
    double date = 0;
    ASSERT_TRUE(ReadTakeDate(path, date));
    EXPECT_EQ(date, valueOf(2003, 1, 5, 12, 34, 56));
}

TEST(ReadTakeDate, FalseLeavesTheDateAlone)
{
    const QString dir = zv::test::tempDir();
    // Four inputs each give false and leave the date variable at its earlier 123.5. They are a
    // date text of only blanks and separators, an empty file, a missing file and a PNG.
    writeFile(dir + "/unknown.jpg", exifJpeg("    :  :     :  :  ", false));
    writeFile(dir + "/empty.jpg", QByteArray());
    double date = 123.5;
    for (const QString& path : {dir + "/unknown.jpg", dir + "/empty.jpg", dir + "/missing.jpg",
                                qEnvironmentVariable("ZV_TESTDATA") + "/formats/PNG.png"}) {
        EXPECT_FALSE(ReadTakeDate(path, date)) << path.toStdString();
        EXPECT_EQ(date, 123.5);
    }
    ASSERT_TRUE(ReadTakeDate(qEnvironmentVariable("ZV_TESTDATA") + "/exif/Casio.jpg", date));
    EXPECT_EQ(date, valueOf(2000, 3, 31, 10, 44, 15));
}

TEST(ChangeTakeDate, ExifOrModificationTime)
{
    ControlState state = openAlbum({"dsc.jpg", "pic.png", "anim.gif"});
    writeFile(state.OpenAlbFolder + "/dsc.jpg", exifJpeg("2003:01:05 12:34:56", true));
    QFile::copy(qEnvironmentVariable("ZV_TESTDATA") + "/formats/PNG.png", state.OpenAlbFolder + "/pic.png");
    const QDateTime mtime(QDate(2011, 6, 7), QTime(8, 9, 10));
    setModified(state.OpenAlbFolder + "/pic.png", mtime);
    setModified(state.OpenAlbFolder + "/dsc.jpg", mtime);
    QFile::copy(qEnvironmentVariable("ZV_TESTDATA") + "/formats/GIF.gif", state.OpenAlbFolder + "/anim.gif");
    setModified(state.OpenAlbFolder + "/anim.gif", mtime.addDays(-1));

    // With the Exif request, the JPEG takes its Exif date. The PNG and GIF have none, so they take
    // their modification times, the GIF's one day earlier.
    ASSERT_EQ(ChangeTakeDate(state, QStringLiteral("exifheadder")), PicOpStatus::Done);
    EXPECT_EQ(state.Pictures[0].TakeDate, valueOf(2003, 1, 5, 12, 34, 56));
    EXPECT_EQ(state.Pictures[1].TakeDate, valueOf(2011, 6, 7, 8, 9, 10));
    EXPECT_EQ(state.Pictures[2].TakeDate, valueOf(2011, 6, 6, 8, 9, 10));
    EXPECT_TRUE(state.Edited);

    ASSERT_EQ(ChangeTakeDate(state, QStringLiteral("ModifiedDate")), PicOpStatus::Done);
    EXPECT_EQ(state.Pictures[0].TakeDate, valueOf(2011, 6, 7, 8, 9, 10));
}

TEST(ChangeTakeDate, ShiftMovesEveryPictureAndStopsAtAnInvalidDate)
{
    ControlState state = openAlbum({"a.jpg", "b.jpg", "c.jpg"});
    state.Pictures[0].TakeDate = valueOf(2004, 5, 6, 7, 0, 0);
    state.Pictures[1].TakeDate = valueOf(2004, 5, 6, 23, 30, 0);
    state.Pictures[2].TakeDate = valueOf(2004, 5, 7, 0, 0, 0);
    // Values count days, so 1/24 is one hour: 23:30 on the 6th becomes 0:30 on the 7th.
    ASSERT_EQ(ChangeTakeDate(state, QStringLiteral("Shift"), 1.0 / 24), PicOpStatus::Done);
    EXPECT_NEAR(state.Pictures[0].TakeDate, valueOf(2004, 5, 6, 8, 0, 0), 1e-9);
    EXPECT_NEAR(state.Pictures[1].TakeDate, valueOf(2004, 5, 7, 0, 30, 0), 1e-9);

    state.Edited = false;
    state.Pictures[1].TakeDate = 2958465.0; // 9999-12-31
    const double first = state.Pictures[0].TakeDate;
    const double third = state.Pictures[2].TakeDate;
    // Adding two days to picture 1 passes the latest valid date, so the shift stops there. Picture
    // 0 has already moved, picture 2 keeps its date, and Edited stays false.
    EXPECT_EQ(ChangeTakeDate(state, QStringLiteral("Shift"), 2.0), PicOpStatus::Failed);
    EXPECT_EQ(state.ErrMsg, QStringLiteral("Shiftの撮影日時一斉変更でエラーを起こしました"));
    EXPECT_EQ(state.Pictures[0].TakeDate, first + 2.0);
    EXPECT_EQ(state.Pictures[2].TakeDate, third);
    EXPECT_FALSE(state.Edited);
}

TEST(ChangeTakeDate, MissingFileFailsUnknownRequestOnlyMarksReadOnlyRefuses)
{
    ControlState state = openAlbum({"gone.jpg"});
    EXPECT_EQ(ChangeTakeDate(state, QStringLiteral("ModifiedDate")), PicOpStatus::Failed);
    EXPECT_EQ(state.ErrMsg, QStringLiteral("ModifiedDateの撮影日時一斉変更でエラーを起こしました"));
    EXPECT_FALSE(state.Edited);

    // An unknown request name changes no date, yet it still reports Done and marks the album
    // edited.
    EXPECT_EQ(ChangeTakeDate(state, QStringLiteral("Whatever")), PicOpStatus::Done);
    EXPECT_TRUE(state.Edited);

    ControlState readOnly = openAlbum({"gone.jpg"}, false, kModeReadOnly);
    // A read-only album refuses before any date moves.
    EXPECT_EQ(ChangeTakeDate(readOnly, QStringLiteral("Shift"), 1.0), PicOpStatus::Refused);
    EXPECT_EQ(readOnly.Pictures[0].TakeDate, 0);
    EXPECT_FALSE(readOnly.Edited);
}

} // namespace
