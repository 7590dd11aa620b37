/*
 * Checks CompenSation, which writes a corrected copy of one album picture into the info folder's
 * rFolder and brings that picture's record, thumbnail and the album's Edited mark up to date. Each
 * test builds an album through the fixture, calls CompenSation with a turn, colour, trim or
 * sharpen setting, then reads back the copy file, the record fields and the state flags. Settings
 * that are all neutral delete any copy and reset the record, and an unloadable picture resets the
 * record and reports an error. Read-only albums and picture numbers beyond the album are refused,
 * movies are copied byte for byte, and in temporary mode the bytes made are added to
 * TotalStockSize.
 */
#include "control/base/derivednames.h"
#include "control/pictures/correctedcopy.h"
#include "platform/fs/attributes.h"
#include "tests/control/pictures/albumfixture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>

using namespace orvi;
using zv::test::openAlbum;
using zv::test::writeFile;

namespace {

// One-picture album holding a real 640x480 JPEG. FileSize is taken from the written file so that
// later size checks compare against real bytes, and rFolder is removed so a test can see the call
// itself create it and mark it hidden.
ControlState albumWith640x480(const QString& mode = kModeWritable)
{
    ControlState state = openAlbum({"IMG_0001.JPG"}, false, mode);
    state.LeedSavePicType = 98;
    QDir(state.AlbInfoFolder).rmdir("rFolder"); // made on demand, hidden
    writeFile(state.OpenAlbFolder + "/IMG_0001.JPG", zv::test::tinyJpeg(640, 480));
    state.Pictures[0].FileSize = int32_t(QFileInfo(state.OpenAlbFolder + "/IMG_0001.JPG").size());
    return state;
}

// Corrects picture 0 with only the turn angle, trimming and sharpening set. Every other correction
// argument is zero and the margin colour is kButtonFaceColor. An angle of 9000 is a quarter turn.
PicOpStatus compensate(ControlState& state, int32_t angle, bool triming = false, int32_t sharpen = 0)
{
    return CompenSation(state, 0, false, angle, 0, 0, 0, 0, 0, 0, sharpen, triming, kButtonFaceColor);
}

TEST(CompenSation, QuarterTurnMakesAnUprightCorrectedCopy)
{
    ControlState state = albumWith640x480();
    ASSERT_EQ(compensate(state, 9000), PicOpStatus::Done);
    const PictureInfo& rec = state.Pictures[0];
    // The copy's name is the picture's name with the dot dropped and "r" added, saved with a .jpg
    // extension.
    const QString copy = state.AlbInfoFolder + "/rFolder/IMG_0001JPGr.jpg";
    ASSERT_TRUE(QFileInfo::exists(copy));
    // A quarter turn swaps the sides, so 640x480 becomes 480x640.
    EXPECT_EQ(QImage(copy).size(), QSize(480, 640));
    EXPECT_EQ(rec.RotAngle, 9000);
    EXPECT_TRUE(rec.PicModified);
    EXPECT_EQ(rec.PicWidth, 480);
    EXPECT_EQ(rec.PicHeight, 640);
    EXPECT_EQ(rec.ModFileSize, QFileInfo(copy).size());
    // The thumbnail box keeps the copy's shape inside 80x60: the height limit of 60 gives a width
    // of 480 * 60 / 640 = 45. The sFolder file is drawn at twice the box, 90x120.
    EXPECT_EQ(rec.ThumbW, 45);
    EXPECT_EQ(rec.ThumbH, 60);
    EXPECT_EQ(QImage(state.AlbInfoFolder + "/sFolder/IMG_0001JPGs.jpg").size(), QSize(90, 120));
    EXPECT_TRUE(zv::fileAttributes(state.AlbInfoFolder + "/rFolder") & zv::Attr::Hidden);
    EXPECT_TRUE(state.Edited);
    EXPECT_TRUE(state.ErrMsg.isEmpty());
}

TEST(CompenSation, AllNeutralDeletesTheCopyAndResets)
{
    ControlState state = albumWith640x480();
    // A copy is made first so that the neutral call has one to delete. Edited is cleared so the
    // test can see the neutral call set it again.
    ASSERT_EQ(compensate(state, 9000), PicOpStatus::Done);
    state.Edited = false;
    ASSERT_EQ(CompenSation(state, 0, false, 0, 0, 0, 0, 0, 0, 0, 0, false, 0x00FF00), PicOpStatus::Done);
    const PictureInfo& rec = state.Pictures[0];
    EXPECT_FALSE(QFileInfo::exists(state.AlbInfoFolder + "/rFolder/IMG_0001JPGr.jpg"));
    EXPECT_FALSE(rec.PicModified);
    EXPECT_EQ(rec.ModFileSize, 0);
    EXPECT_EQ(rec.TrimBackColor, kButtonFaceColor); // the given colour is not kept
    // With the copy gone, the size and the 80x60 thumbnail box come from the 640x480 original
    // again.
    EXPECT_EQ(rec.PicWidth, 640);                   // thumbnail made again from the file
    EXPECT_EQ(rec.ThumbW, 80);
    EXPECT_EQ(rec.ThumbH, 60);
    EXPECT_TRUE(state.Edited);
}

TEST(CompenSation, OnlyAMarginColourIsNeutral)
{
    ControlState state = albumWith640x480();
    // A margin colour with no other setting counts as neutral. No copy is made, and the colour
    // falls back to kButtonFaceColor.
    ASSERT_EQ(CompenSation(state, 0, false, 0, 0, 0, 0, 0, 0, 0, 0, false, 0xFFFFFF), PicOpStatus::Done);
    EXPECT_FALSE(QFileInfo::exists(state.AlbInfoFolder + "/rFolder/IMG_0001JPGr.jpg"));
    EXPECT_FALSE(QFileInfo::exists(state.AlbInfoFolder + "/sFolder/IMG_0001JPGs.jpg")); // no copy before: no thumbnail
    EXPECT_EQ(state.Pictures[0].TrimBackColor, kButtonFaceColor);
    EXPECT_TRUE(state.Edited);
}

TEST(CompenSation, ColourBalanceRaisesRedAndLowersBlue)
{
    ControlState state = openAlbum({"grey.png"});
    state.LeedSavePicType = 98;
    QImage grey(40, 30, QImage::Format_RGB32);
    grey.fill(qRgb(100, 100, 100));
    ASSERT_TRUE(grey.save(state.OpenAlbFolder + "/grey.png"));
    // The ninth argument, 200, is the colour balance and is stored in OpPicInfo2. It lifts a grey
    // of 100 to about 120 red and lowers it to about 80 blue, with green left at 100.
    ASSERT_EQ(CompenSation(state, 0, false, 0, 0, 0, 0, 0, 200, 0, 0, false, kButtonFaceColor), PicOpStatus::Done);
    EXPECT_EQ(state.Pictures[0].OpPicInfo2.toInt(), 200);
    const QRgb c = QImage(state.AlbInfoFolder + "/rFolder/greypngr.jpg").pixel(20, 15);
    EXPECT_NEAR(qRed(c), 120, 4);
    EXPECT_NEAR(qGreen(c), 100, 4);
    EXPECT_NEAR(qBlue(c), 80, 4);
}

TEST(CompenSation, TrimmingWithoutTurnCropsAboutOnePixel)
{
    ControlState state = albumWith640x480();
    // Trimming without a turn still counts as a modification and takes about one pixel off each
    // side length: 640 becomes 639, and 480 becomes 479 within one.
    ASSERT_EQ(compensate(state, 0, true), PicOpStatus::Done);
    EXPECT_TRUE(state.Pictures[0].PicModified);
    EXPECT_EQ(state.Pictures[0].PicWidth, 639);
    EXPECT_NEAR(state.Pictures[0].PicHeight, 479, 1);
}

TEST(CompenSation, UnloadablePictureResetsEverythingAndReports)
{
    ControlState state = albumWith640x480();
    // The picture is overwritten with six unreadable bytes. After the failure the record is
    // rebuilt from the file on disk, so FileSize becomes 6 while the angle, sharpening and colour
    // balance go back to 0.
    writeFile(state.OpenAlbFolder + "/IMG_0001.JPG", "broken");
    ASSERT_EQ(compensate(state, 9000, false, 20), PicOpStatus::Failed);
    EXPECT_EQ(state.ErrMsg, QStringLiteral("画像回転/画質補正でエラーを起こしました。"));
    const PictureInfo& rec = state.Pictures[0];
    EXPECT_EQ(rec.RotAngle, 0);
    EXPECT_EQ(rec.Sharpen, 0);
    EXPECT_FALSE(rec.PicModified);
    EXPECT_EQ(rec.FileSize, 6);
    EXPECT_EQ(rec.OpPicInfo2.toInt(), 0);
    EXPECT_FALSE(state.Edited);
    EXPECT_FALSE(QFileInfo::exists(state.AlbInfoFolder + "/rFolder/IMG_0001JPGr.jpg"));
}

TEST(CompenSation, RefusedWhenReadOnlyOrOutOfRange)
{
    // A read-only album refuses the call and records no angle.
    ControlState state = albumWith640x480(kModeReadOnly);
    EXPECT_EQ(compensate(state, 9000), PicOpStatus::Refused);
    EXPECT_EQ(state.Pictures[0].RotAngle, 0);
    ControlState writable = albumWith640x480();
    // Picture number 1 does not exist in a one-picture album, so the call is refused and Edited
    // stays false.
    EXPECT_EQ(CompenSation(writable, 1, false, 9000, 0, 0, 0, 0, 0, 0, 0, false, 0), PicOpStatus::Refused);
    EXPECT_FALSE(writable.Edited);
}

TEST(CompenSation, MovieIsCopiedWhole)
{
    ControlState state = openAlbum({"clip.avi"});
    // With the movie switch on, the movie is copied whole under its own extension. ModFileSize
    // keeps the value it had before the call.
    state.B_AviExcuteEnable = 1;
    writeFile(state.OpenAlbFolder + "/clip.avi", QByteArray(300, 'm'));
    state.Pictures[0].ModFileSize = 7;
    ASSERT_EQ(compensate(state, 9000), PicOpStatus::Done);
    EXPECT_EQ(zv::test::readFile(state.AlbInfoFolder + "/rFolder/clipavir.avi"), QByteArray(300, 'm'));
    EXPECT_TRUE(state.Pictures[0].PicModified);
    EXPECT_EQ(state.Pictures[0].ModFileSize, 7);
}

TEST(CompenSation, StockFolderSizeIsCounted)
{
    // Temporary mode counts what the call writes into the stock size total.
    ControlState state = albumWith640x480(kModeTemporary);
    // A 32-bit count stays one while the sum fits.
    state.TotalStockSize = QVariant::fromValue<int32_t>(1000);
    ASSERT_EQ(compensate(state, 9000), PicOpStatus::Done);
    // The bytes made are the copy, both thumbnail files (s and sj) and the .hidden mark file
    // written for rFolder.
    const qint64 made = QFileInfo(state.AlbInfoFolder + "/rFolder/IMG_0001JPGr.jpg").size() +
                        QFileInfo(state.AlbInfoFolder + "/sFolder/IMG_0001JPGs.jpg").size() +
                        QFileInfo(state.AlbInfoFolder + "/sFolder/IMG_0001JPGsj.jpg").size() +
                        QFileInfo(state.AlbInfoFolder + "/.hidden").size(); // the hidden mark of rFolder
    EXPECT_EQ(state.TotalStockSize.typeId(), QMetaType::Int);
    // The total grows by exactly those bytes and stays an Int, because the sum still fits.
    EXPECT_EQ(state.TotalStockSize.toDouble(), 1000.0 + double(made));
}

} // namespace
