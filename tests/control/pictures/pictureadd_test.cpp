/*
 * Checks AddNewPicFile and AddPicFileWithInfo, which append picture records to an open album.
 * AddNewPicFile reads each named file from the album folder and fills the record from it: type,
 * size, pixel size, dates and thumbnail. It also updates PicN, TotalSize, AlbDate and the index
 * picture. One unreadable file fails the whole call with nothing added, and a result beyond 300
 * pictures, an empty name list or a read-only album is refused. AddPicFileWithInfo takes
 * ready-made records, makes the thumbnails and corrected copies they call for, and reports
 * progress through a callback.
 */
#include "control/base/derivednames.h"
#include "control/pictures/pictureadd.h"
#include "platform/text/datevalue.h"
#include "tests/control/pictures/albumfixture.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <tuple>

using namespace orvi;
using zv::test::openAlbum;
using zv::test::writeFile;

namespace {

// Empty album saving with LeedSavePicType 98, the same setting the corrected-copy tests use.
ControlState emptyAlbum()
{
    ControlState state = openAlbum({});
    state.LeedSavePicType = 98;
    return state;
}

TEST(AddNewPicFile, FirstPicturesOfAnEmptyAlbum)
{
    ControlState state = emptyAlbum();
    writeFile(state.OpenAlbFolder + "/a.jpg", zv::test::tinyJpeg(640, 480));
    writeFile(state.OpenAlbFolder + "/b.JPG", zv::test::tinyJpeg(30, 20));
    // An index picture number of -1 is replaced by 0 once the first pictures arrive.
    state.Album.IndexPicNo = -1;
    // Only the file name part of each path is used, so "/somewhere/else/a.jpg" is read as a.jpg
    // from the album folder.
    ASSERT_EQ(AddNewPicFile(state, 2, {"/somewhere/else/a.jpg", "b.JPG"}), PicOpStatus::Done);
    EXPECT_EQ(state.Album.PicN, 2);
    EXPECT_EQ(state.Album.IndexPicNo, 0);
    const PictureInfo& a = state.Pictures[0];
    EXPECT_EQ(a.FileName, "a.jpg");
    EXPECT_EQ(a.OriginFileName, "a.jpg");
    // FileType is the extension in lower case, so "JPG" becomes "jpg".
    EXPECT_EQ(a.FileType, "jpg");
    EXPECT_EQ(state.Pictures[1].FileType, "jpg");
    EXPECT_EQ(a.PicWidth, 640);
    EXPECT_EQ(a.FileSize, QFileInfo(state.OpenAlbFolder + "/a.jpg").size());
    EXPECT_GT(a.ModifiedDate, 0);
    EXPECT_EQ(a.TakeDate, a.ModifiedDate); // no Exif shooting date
    EXPECT_EQ(a.OpPicInfo0.toInt(), 1);
    EXPECT_EQ(a.OpPicInfo2.toInt(), 0);
    EXPECT_EQ(a.ThumbW, 80);
    // A 30x20 picture is not enlarged and sits centred in the 80x60 box: (80 - 30) / 2 = 25.
    EXPECT_EQ(state.Pictures[1].ThumbL, 25);
    EXPECT_TRUE(QFileInfo::exists(state.AlbInfoFolder + "/sFolder/ajpgsj.jpg"));
    // The album takes its date from the first picture's shooting date here. The movie test below
    // shows that a date an album already has is kept.
    EXPECT_EQ(state.Album.AlbDate, a.TakeDate);
    EXPECT_EQ(state.Album.TotalSize, a.FileSize + state.Pictures[1].FileSize);
    EXPECT_TRUE(state.Edited);
}

TEST(AddNewPicFile, AlbumDateIsKeptAndOnly300PicturesFit)
{
    QStringList names;
    for (int i = 0; i < 298; ++i)
        names << QStringLiteral("old%1.jpg").arg(i);
    ControlState state = openAlbum(names);
    state.LeedSavePicType = 98;
    state.Album.AlbDate = 1234.0;
    for (const char* name : {"x.jpg", "y.jpg", "z.jpg"})
        writeFile(state.OpenAlbFolder + '/' + name, zv::test::tinyJpeg(8, 8));
    const int32_t total = state.Album.TotalSize;

    // 298 pictures plus 3 would exceed the 300 limit, so the call is refused and nothing is added.
    // Two pictures fit exactly.
    EXPECT_EQ(AddNewPicFile(state, 3, {"x.jpg", "y.jpg", "z.jpg"}), PicOpStatus::Refused);
    EXPECT_EQ(state.Album.PicN, 298);
    EXPECT_FALSE(state.Edited);

    ASSERT_EQ(AddNewPicFile(state, 2, {"x.jpg", "y.jpg"}), PicOpStatus::Done);
    EXPECT_EQ(state.Album.PicN, 300);
    EXPECT_EQ(state.Pictures[299].FileName, "y.jpg");
    EXPECT_EQ(state.Album.AlbDate, 1234.0);
    EXPECT_GT(state.Album.TotalSize, total);
}

TEST(AddNewPicFile, UnreadableFileFailsTheWholeCall)
{
    ControlState state = openAlbum({"old.jpg"});
    writeFile(state.OpenAlbFolder + "/good.jpg", zv::test::tinyJpeg(8, 8));
    writeFile(state.OpenAlbFolder + "/notes.txt", "text");
    const int32_t total = state.Album.TotalSize;
    // good.jpg can be read but notes.txt cannot, and PicN and TotalSize show that nothing from
    // good.jpg was kept either.
    EXPECT_EQ(AddNewPicFile(state, 2, {"good.jpg", "notes.txt"}), PicOpStatus::Failed);
    EXPECT_EQ(state.ErrMsg, "AddNewPicFile Error");
    EXPECT_EQ(state.Album.PicN, 1);
    EXPECT_EQ(state.Album.TotalSize, total);
    EXPECT_FALSE(state.Edited);
    EXPECT_EQ(AddNewPicFile(state, 0, {}), PicOpStatus::Refused);
    // Only the name counts, and it is read from the album folder.
    writeFile(QFileInfo(state.OpenAlbFolder).path() + "/escape.jpg", zv::test::tinyJpeg(8, 8));
    // "../escape.jpg" reduces to escape.jpg inside the album folder, where no such file exists, so
    // the copy in the parent folder is never read.
    EXPECT_EQ(AddNewPicFile(state, 1, {"../escape.jpg"}), PicOpStatus::Failed);
    EXPECT_EQ(state.Album.PicN, 1);
}

TEST(AddNewPicFile, ExifShootingDateAndReadOnlyAlbum)
{
    ControlState state = emptyAlbum();
    QFile::copy(qEnvironmentVariable("ZV_TESTDATA") + "/exif/Canon.jpg", state.OpenAlbFolder + "/canon.jpg");
    ASSERT_EQ(AddNewPicFile(state, 1, {"canon.jpg"}), PicOpStatus::Done);
    // The Exif shooting date becomes TakeDate in place of the file date.
    EXPECT_EQ(state.Pictures[0].TakeDate, zv::dateValueFromDateTime(QDateTime(QDate(2003, 12, 4), QTime(6, 46, 52))));
    EXPECT_EQ(state.Pictures[0].PicWidth, 8);

    ControlState readOnly = openAlbum({}, false, kModeReadOnly);
    writeFile(readOnly.OpenAlbFolder + "/a.jpg", zv::test::tinyJpeg(8, 8));
    EXPECT_EQ(AddNewPicFile(readOnly, 1, {"a.jpg"}), PicOpStatus::Refused);
    EXPECT_EQ(readOnly.Album.PicN, 0);
}

TEST(AddNewPicFile, MovieTakesItsFrameSizeFromTheThumbnailMaker)
{
    ControlState state = emptyAlbum();
    state.B_AviExcuteEnable = 1;
    state.Album.AlbDate = 1234.0;
    zv::test::writeMovie(state.OpenAlbFolder + "/clip.AVI", 40000, 250, 320, 240, 5000);
    ASSERT_EQ(AddNewPicFile(state, 1, {"clip.AVI"}), PicOpStatus::Done);
    const PictureInfo& rec = state.Pictures[0];
    EXPECT_EQ(rec.FileType, "avi");
    EXPECT_EQ(rec.PicWidth, 320);
    EXPECT_EQ(rec.PicHeight, 240);
    EXPECT_EQ(rec.FileSize, 5000);
    // A movie's thumbnail fills the whole 80x60 box.
    EXPECT_EQ(std::tuple(rec.ThumbL, rec.ThumbT, rec.ThumbW, rec.ThumbH), std::tuple(0, 0, 80, 60));
    EXPECT_EQ(state.Album.AlbDate, 1234.0); // an empty album keeps a date it has

    // Without the movie switch the name has no listed extension and cannot be read.
    ControlState off = emptyAlbum();
    zv::test::writeMovie(off.OpenAlbFolder + "/clip.AVI", 40000, 250, 320, 240, 5000);
    EXPECT_EQ(AddNewPicFile(off, 1, {"clip.AVI"}), PicOpStatus::Failed);
    EXPECT_EQ(off.ErrMsg, "AddNewPicFile Error");
    EXPECT_EQ(off.Album.PicN, 0);
}

TEST(AddPicFileWithInfo, MakesWhatIsMissingAndMarksCorrectedPictures)
{
    ControlState state = emptyAlbum();
    for (const char* name : {"plain.jpg", "sharp.jpg", "black.jpg"})
        writeFile(state.OpenAlbFolder + '/' + name, zv::test::tinyJpeg(64, 48));
    // Only sharp.jpg and black.jpg ask for a correction: one by its Sharpen value, the other by a
    // margin colour other than kButtonFaceColor.
    QList<PictureInfo> records(3);
    records[0].FileName = "plain.jpg";
    records[0].TrimBackColor = kButtonFaceColor;
    records[0].FileSize = 10;
    records[1].FileName = "sharp.jpg";
    records[1].TrimBackColor = kButtonFaceColor;
    records[1].Sharpen = 20;
    records[1].FileSize = 20;
    records[2].FileName = "black.jpg";
    records[2].TrimBackColor = 0; // black margins count as a correction
    records[2].FileSize = 30;
    records[0].OriginFileName = "ignored";
    // The incoming record's OriginFileName is not copied, so the album slot keeps the value it
    // already had.
    state.Pictures[0].OriginFileName = "kept";
    QList<int> progress;
    ASSERT_EQ(AddPicFileWithInfo(state, 3, records, [&](int v) { progress << v; }), PicOpStatus::Done);
    EXPECT_EQ(progress, (QList<int>{0, 66, 83, 100}));
    EXPECT_EQ(state.Album.PicN, 3);
    // TotalSize adds the records' FileSize values, 10 + 20 + 30, and not the sizes of the files on
    // disk.
    EXPECT_EQ(state.Album.TotalSize, 60);
    EXPECT_EQ(state.Pictures[0].OriginFileName, "kept");
    EXPECT_FALSE(state.Pictures[0].PicModified);
    EXPECT_TRUE(QFileInfo::exists(state.AlbInfoFolder + "/sFolder/plainjpgs.jpg"));
    EXPECT_TRUE(state.Pictures[1].PicModified);
    EXPECT_TRUE(QFileInfo::exists(state.AlbInfoFolder + "/rFolder/sharpjpgr.jpg"));
    EXPECT_TRUE(state.Pictures[2].PicModified);
    EXPECT_TRUE(QFileInfo::exists(state.AlbInfoFolder + "/rFolder/blackjpgr.jpg"));
    EXPECT_TRUE(state.Edited);
}

TEST(AddPicFileWithInfo, CorrectedCopyThatCannotBeMadeFails)
{
    ControlState state = emptyAlbum();
    QList<PictureInfo> records(1);
    records[0].FileName = "missing.jpg";
    records[0].RotAngle = 9000;
    // The turn angle calls for a corrected copy, and a missing file makes that copy impossible, so
    // the call fails and nothing is added.
    EXPECT_EQ(AddPicFileWithInfo(state, 1, records), PicOpStatus::Failed);
    EXPECT_EQ(state.ErrMsg, "AddPicFileWithInfo Error");
    EXPECT_EQ(state.Album.PicN, 0);
    EXPECT_FALSE(state.Edited);
}

} // namespace
