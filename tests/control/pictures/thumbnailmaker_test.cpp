/*
 * Tests MakeThumbnail, which writes a picture's large and small thumbnails into the information
 * folder and records the thumbnail box and picture size in its entry. It also tests the preview
 * check that can remake those thumbnails. Pictures are made in two colours, so a thumbnail's
 * centre shows whether it came from the main image or from the reduced picture in the Exif data.
 * Further tests cover the corrected copy, read-only and unreadable files, and movies. A movie's
 * thumbnail is a program-folder background with a caption drawn by PrintWrappedText.
 */
#include "control/base/derivednames.h"
#include "control/pictures/thumbnailmaker.h"
#include "control/pictures/wrappedtext.h"
#include "platform/fs/attributes.h"
#include "platform/imaging/imagefile.h"
#include "platform/imaging/jpeg/jpegscans.h"
#include "platform/programfolder/programfolder.h"
#include "platform/text/fontalias.h"
#include "tests/control/pictures/albumfixture.h"
#include "tests/platform/exif/exiffixture.h"
#include "tests/platform/imaging/imagefixtures.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

using namespace orvi;
using zv::test::openAlbum;
using zv::test::tinyJpeg;
using zv::test::writeFile;

namespace {

// Main pictures are drawn in blue and Exif previews in red, the two colours reddish tells apart.
constexpr unsigned kBlue = 0x2040c0;
constexpr unsigned kRed = 0xd02020;

// A JPEG whose Exif IFD1 carries a reduced picture of another colour, so a test can tell
// which of the two a thumbnail was made from.
QByteArray jpegWithPreview(int w, int h, int pw, int ph)
{
    const QByteArray main = tinyJpeg(w, h, kBlue);
    const QByteArray tiff = zv::test::TiffBuilder(false).tiff("2003:01:05 12:34:56", tinyJpeg(pw, ph, kRed));
    // The first two bytes are the JPEG start marker, so the APP1 segment goes right after them,
    // ahead of the picture's own segments.
    return main.left(2) + zv::test::exifApp1(tiff) + main.mid(2);
}

bool reddish(const QImage& image)
{
    // Only the centre pixel is sampled, which is enough for a one-colour picture.
    const QRgb c = image.pixel(image.width() / 2, image.height() / 2);
    return qRed(c) > 150 && qBlue(c) < 100;
}

class MakeThumbnailTest : public ::testing::Test
{
protected:
    // Opens a one-picture album and writes the bytes as that picture's file.
    ControlState album(const QString& name, const QByteArray& bytes)
    {
        ControlState state = openAlbum({name});
        state.LeedSavePicType = 98;
        writeFile(state.OpenAlbFolder + '/' + name, bytes);
        return state;
    }
    // The large thumbnail is the base path plus ".jpg" and the small one the base path plus
    // "j.jpg", as the sizes checked below bear out.
    static QImage large(const ControlState& state)
    {
        return QImage(GetThumbnailBasePath(state.AlbInfoFolder, state.Pictures[0]) + ".jpg");
    }
    static QImage small(const ControlState& state)
    {
        return QImage(GetThumbnailBasePath(state.AlbInfoFolder, state.Pictures[0]) + "j.jpg");
    }
};

TEST_F(MakeThumbnailTest, WholePictureGivesBoxSizeAndBothFiles)
{
    ControlState state = album("p.jpg", tinyJpeg(300, 200, kBlue));
    ASSERT_TRUE(MakeThumbnail(state, 0));
    const PictureInfo& rec = state.Pictures[0];
    EXPECT_EQ(rec.ThumbL, 0);
    // 300x200 scales to 80x53 in the 80x60 box, leaving 7 spare rows, so the top sits at 4. The
    // large thumbnail doubles this to 160x106.
    EXPECT_EQ(rec.ThumbT, 4);
    EXPECT_EQ(rec.ThumbW, 80);
    EXPECT_EQ(rec.ThumbH, 53);
    EXPECT_EQ(rec.PicWidth, 300);
    EXPECT_EQ(rec.PicHeight, 200);
    EXPECT_EQ(large(state).size(), QSize(160, 106));
    EXPECT_EQ(small(state).size(), QSize(80, 53));
}

TEST_F(MakeThumbnailTest, ReducedPictureOfTheFileIsUsedWhenItsProportionsFit)
{
    ControlState state = album("p.jpg", jpegWithPreview(640, 480, 160, 120));
    ASSERT_TRUE(MakeThumbnail(state, 0));
    // The preview's 4:3 shape matches the picture exactly, so the red preview is scaled to
    // 160x120. The entry still records the main picture's width of 640.
    EXPECT_TRUE(reddish(large(state)));
    EXPECT_EQ(large(state).size(), QSize(160, 120));
    EXPECT_EQ(state.Pictures[0].PicWidth, 640);

    // A 3:2 photograph with a 4:3 preview (0.17 apart) still takes the preview.
    ControlState photo = album("q.jpg", jpegWithPreview(600, 400, 160, 120));
    ASSERT_TRUE(MakeThumbnail(photo, 0));
    EXPECT_TRUE(reddish(large(photo)));
    // The box then follows the preview's 4:3 shape: 60 high, rather than the 53 the picture's own
    // 3:2 would give.
    EXPECT_EQ(photo.Pictures[0].ThumbH, 60);

    // One more than 0.2 apart is loaded whole.
    ControlState wide = album("r.jpg", jpegWithPreview(640, 480, 160, 90));
    ASSERT_TRUE(MakeThumbnail(wide, 0));
    EXPECT_FALSE(reddish(large(wide)));
    // Loaded whole, the thumbnail is blue and takes the picture's 4:3 size.
    EXPECT_EQ(large(wide).size(), QSize(160, 120));
}

TEST_F(MakeThumbnailTest, QuarterTurnThroughThePreviewKeepsTheEarlierPixelSize)
{
    ControlState state = album("p.jpg", jpegWithPreview(640, 480, 160, 120));
    state.Pictures[0].RotAngle = 9000;
    state.Pictures[0].PicWidth = 480;
    state.Pictures[0].PicHeight = 640;
    // The entry already holds the turned size 480x640, and the preview path keeps it. The box is
    // fitted to that shape as 45x60, since 60 times 480/640 is 45.
    ASSERT_TRUE(MakeThumbnail(state, 0));
    EXPECT_EQ(state.Pictures[0].PicWidth, 480);
    EXPECT_EQ(state.Pictures[0].PicHeight, 640);
    EXPECT_EQ(state.Pictures[0].ThumbW, 45);
    EXPECT_EQ(state.Pictures[0].ThumbH, 60);
    EXPECT_EQ(large(state).size(), QSize(90, 120));
}

TEST_F(MakeThumbnailTest, CorrectedPictureIsTakenFromTheInformationFolder)
{
    ControlState state = album("p.jpg", tinyJpeg(640, 480, kBlue));
    state.AlbInfoFolder = zv::test::tempDir(); // the album's information lives in a stock folder
    writeFile(GetRotatedFilePath(state.AlbInfoFolder, state.Pictures[0], 0), tinyJpeg(100, 200, kRed));
    state.Pictures[0].PicModified = true;
    // With PicModified set, the 100x200 red corrected copy is used. The entry records its width,
    // and the box is 30 wide, since 60 times 100/200 is 30.
    ASSERT_TRUE(MakeThumbnail(state, 0));
    EXPECT_EQ(state.Pictures[0].PicWidth, 100);
    EXPECT_EQ(state.Pictures[0].ThumbW, 30);
    EXPECT_TRUE(reddish(large(state)));
}

// The preview serves at once whatever the picture's data holds, and its file is named for the
// check; the check (which writes nothing) tells the note every road gives the picture, compares
// sound data with the preview, and for damaged data or another picture's preview gives the
// thumbnails the whole picture gives where no preview serves.
TEST_F(MakeThumbnailTest, PreviewServesAtOnceAndTheCheckOfTheDataRemakesADamagedPicture)
{
    constexpr unsigned kOwnPreview = 0x3050b0; // near the picture, as a camera's own preview is
    const QByteArray own = zv::test::photoWithPreview(kBlue, kOwnPreview);
    const QByteArray other = zv::test::photoWithPreview(kBlue, kRed);
    const struct
    {
        const char* what;
        QByteArray bytes;
        bool damaged;
        bool previewDiffers;
    } cases[] = {
        {"sound", own, false, false},
        {"damaged", zv::test::withZeroedSector(own), true, false},
        {"another picture's preview", other, false, true},
        {"damaged, another picture's preview", zv::test::withZeroedSector(other), true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ControlState state = album("p.jpg", c.bytes);
        ASSERT_TRUE(MakeThumbnail(state, 0));
        const QImage fromPreview = large(state);
        // In every case, damaged or not, the file name is listed as served by a preview.
        EXPECT_EQ(state.PreviewsUsed->take(), QStringList{QStringLiteral("p.jpg")});

        const PreviewedPictureCheck check = CheckPreviewedPicture(state, state.Pictures[0]);
        EXPECT_TRUE(check.decoded);
        EXPECT_EQ(check.note, c.damaged ? zv::jpeg::dataDamaged() : QString());
        EXPECT_EQ(check.note, zv::loadImage(state.OpenAlbFolder + "/p.jpg").incomplete);
        EXPECT_EQ(check.previewDiffers, c.previewDiffers);
        EXPECT_EQ(large(state), fromPreview) << "the check writes nothing";
        // Only damaged data or a differing preview yields remade thumbnails; sound data with its
        // own preview needs none. For damaged data carrying another picture's preview, the check
        // still reports previewDiffers as false.
        ASSERT_EQ(check.remade.has_value(), c.damaged || c.previewDiffers);
        if (!check.remade)
            continue;

        // What the whole picture gives: the same file with a correction, which no preview serves.
        ControlState whole = album("w.jpg", c.bytes);
        // A nonzero Intensity keeps this album off the preview path.
        whole.Pictures[0].Intensity = 1;
        ASSERT_TRUE(MakeThumbnail(whole, 0));
        EXPECT_TRUE(whole.PreviewsUsed->take().isEmpty());
        PictureInfo& rec = state.Pictures[0];
        // The box is spoiled first, so the check below shows that SaveRemadeThumbnails rewrites
        // both box and size from the remade thumbnails.
        rec.ThumbW = rec.ThumbH = 1;
        ASSERT_TRUE(SaveRemadeThumbnails(state, rec, *check.remade));
        EXPECT_EQ(large(state), large(whole));
        EXPECT_EQ(small(state), small(whole));
        EXPECT_FALSE(reddish(large(state)));
        EXPECT_EQ(std::tuple(rec.ThumbL, rec.ThumbT, rec.ThumbW, rec.ThumbH, rec.PicWidth, rec.PicHeight),
                  std::tuple(int16_t(0), int16_t(0), int16_t(80), int16_t(60), int16_t(640), int16_t(480)));
    }
}

TEST_F(MakeThumbnailTest, ReadOnlyThumbnailIsOverwritten)
{
    ControlState state = album("p.jpg", tinyJpeg(64, 48, kBlue));
    const QString path = GetThumbnailBasePath(state.AlbInfoFolder, state.Pictures[0]) + ".jpg";
    writeFile(path, tinyJpeg(10, 10, kRed));
    ASSERT_TRUE(zv::setFileAttributes(path, zv::Attr::ReadOnly).ok());
    ASSERT_TRUE(MakeThumbnail(state, 0));
    // The read-only 10x10 file is replaced. 64x48 fits the box unscaled, so the large thumbnail is
    // 128x96.
    EXPECT_EQ(QImage(path).size(), QSize(128, 96));
}

TEST_F(MakeThumbnailTest, UnreadablePictureClearsTheBox)
{
    ControlState state = album("p.jpg", QByteArray("not a picture"));
    state.Pictures[0].ThumbW = 80;
    state.Pictures[0].ThumbH = 60;
    // A failure also zeroes the box, so no stale size remains.
    EXPECT_FALSE(MakeThumbnail(state, 0));
    EXPECT_EQ(state.Pictures[0].ThumbW, 0);
    EXPECT_EQ(state.Pictures[0].ThumbH, 0);
}

TEST_F(MakeThumbnailTest, MovieGetsTheCaptionOnTheBackgrounds)
{
    ControlState state = openAlbum({"MOV01.AVI"});
    state.B_AviExcuteEnable = 1;
    state.LeedSavePicType = 98;
    ASSERT_TRUE(
        QFile::copy(qEnvironmentVariable("ZV_TESTDATA") + "/formats/Pentax.avi", state.OpenAlbFolder + "/MOV01.AVI"));
    ASSERT_TRUE(MakeThumbnail(state, 0));
    const PictureInfo& rec = state.Pictures[0];
    // The entry takes the movie's frame size and file size. The box, however, fills all of 80x60,
    // matching the 160x120 drawn thumbnail rather than the 16:9 frame.
    EXPECT_EQ(rec.PicWidth, 1280);
    EXPECT_EQ(rec.PicHeight, 720);
    EXPECT_EQ(rec.FileSize, 1672);
    EXPECT_EQ(rec.ThumbL, 0);
    EXPECT_EQ(rec.ThumbW, 80);
    EXPECT_EQ(rec.ThumbH, 60);
    EXPECT_TRUE(QFile::exists(state.AlbInfoFolder + "/sFolder/MOV01AVIs.jpg"));
    const QImage bare(zv::programFolder() + "/AviThumb.bmp");
    const QImage drawn = large(state);
    ASSERT_EQ(drawn.size(), QSize(160, 120));
    EXPECT_EQ(small(state).size(), QSize(80, 60));
    // The caption darkens the pale middle of the background.
    int dark = 0;
    // Three rows around the middle are scanned across x from 20 to 139, counting the columns where
    // any of them is dark. The bare background is light there, as the check after the loop
    // confirms.
    for (int x = 20; x < 140; ++x)
        dark += qGray(drawn.pixel(x, 60)) < 110 || qGray(drawn.pixel(x, 52)) < 110 || qGray(drawn.pixel(x, 68)) < 110;
    EXPECT_GT(dark, 5);
    EXPECT_GT(qGray(bare.pixel(80, 60)), 200);

    // A title that needs more than ten lines leaves the bare background, still saved.
    state.Pictures[0].Title = QString(600, QChar(0x6F22));
    ASSERT_TRUE(MakeThumbnail(state, 0));
    const QImage plain = large(state);
    int differing = 0;
    for (int x = 20; x < 140; ++x)
        differing += std::abs(qGray(plain.pixel(x, 60)) - qGray(bare.pixel(x, 60))) > 40;
    EXPECT_EQ(differing, 0);
}

} // namespace

namespace {

// The large thumbnail as the caption should look: the background with the text drawn the
// way the movie branch draws it.
QImage expectedLarge(const QString& text)
{
    DrawingSurface surface;
    surface.image = QImage(zv::programFolder() + "/AviThumb.bmp").convertToFormat(QImage::Format_RGB32);
    surface.font.setFamily(zv::fontFamilyFor(QStringLiteral("ＭＳ Ｐゴシック")));
    double height = 0;
    // The arguments mirror the movie branch's drawing, so any difference in the caption text shows
    // up in meanDifference.
    PrintWrappedText(surface, text, 140, 2, height, 80, 60, 8, 12, Qt::black, 0);
    return surface.image;
}

double meanDifference(const QImage& a, const QImage& b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            sum += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
    return sum / (a.width() * a.height());
}

TEST_F(MakeThumbnailTest, MovieCaptionShowsTitleLengthAndSize)
{
    ControlState state = openAlbum({"trip.avi"});
    state.B_AviExcuteEnable = 1;
    state.LeedSavePicType = 98;
    state.Pictures[0].Title = QStringLiteral("Trip");
    zv::test::writeMovie(state.OpenAlbFolder + "/trip.avi", 100000, 954, 320, 240, 12345678); // 95.4 s
    // The written movie is 320x240 and its file is 12345678 bytes long, as the entry checks
    // confirm.
    ASSERT_TRUE(MakeThumbnail(state, 0));
    EXPECT_EQ(state.Pictures[0].FileSize, 12345678);
    EXPECT_EQ(state.Pictures[0].PicWidth, 320);
    EXPECT_EQ(state.Pictures[0].PicHeight, 240);

    const QImage drawn = large(state);
    ASSERT_EQ(drawn.size(), QSize(160, 120));
    // Rather than expecting an exact image, the test scores the drawing against four candidate
    // captions. The right one must come closest: it has the Title, the length in minutes and
    // seconds, and 12 MB. The others give the length in seconds only, give 13 MB, or use the
    // file's stem in place of the Title.
    const double right = meanDifference(drawn, expectedLarge(QStringLiteral("Trip\r\n(1分35秒 12MB)")));
    const double wrongLength = meanDifference(drawn, expectedLarge(QStringLiteral("Trip\r\n(95秒 12MB)")));
    const double wrongSize = meanDifference(drawn, expectedLarge(QStringLiteral("Trip\r\n(1分35秒 13MB)")));
    const double untitled = meanDifference(drawn, expectedLarge(QStringLiteral("trip\r\n(1分35秒 12MB)")));
    EXPECT_LT(right, wrongLength);
    EXPECT_LT(right, wrongSize);
    EXPECT_LT(right, untitled);
}

} // namespace
