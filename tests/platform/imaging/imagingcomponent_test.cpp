/*
 * Tests ImagingComponent, which holds one working bitmap next to a separately read file size, a
 * tone table, a histogram, and pen and text settings. File tests write their input through write()
 * into the temporary folder. The tests show that fileInfo never touches the bitmap, and that a
 * failed load, preview or transform leaves the earlier state in place. The load-transform-save
 * sequence chains tone, rotate, crop, resize, histogram and save on one bitmap, so each step's
 * expected values follow from the one before. StdPicture is checked separately for the file types
 * it accepts and the HIMETRIC size it reports.
 */
#include "platform/imaging/imagingcomponent.h"

#include "platform/imaging/imagefile.h"
#include "tests/platform/imaging/imagefixtures.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zv {
namespace {

// EXPECT rather than ASSERT, so a failed write is recorded but the path is still returned to the
// caller.
QString write(const QString& name, const QByteArray& bytes)
{
    const QString path = test::tempDir() + "/" + name;
    EXPECT_TRUE(test::writeFile(path, bytes));
    return path;
}

// The 5 x 5 bitmap set first shows that reading a 640 x 480 file's information does not replace
// the bitmap.
TEST(ImagingComponent, FileInformationReadsTheSizeAndLeavesTheBitmap)
{
    ImagingComponent lead;
    lead.setBitmap(QImage(5, 5, QImage::Format_RGB32));
    ASSERT_TRUE(lead.fileInfo(write("a.jpg", test::tinyJpeg(640, 480))).ok());
    EXPECT_EQ(lead.infoWidth(), 640);
    EXPECT_EQ(lead.infoHeight(), 480);
    EXPECT_EQ(lead.bitmapWidth(), 5);
    // A file holding plain text is reported as NotAPicture.
    EXPECT_EQ(lead.fileInfo(write("b.jpg", "text")).status, ImageStatus::NotAPicture);
    EXPECT_EQ(lead.infoWidth(), 640); // a failure keeps the last size
}

TEST(ImagingComponent, PreviewLoadTakesTheExifThumbnail)
{
    ImagingComponent lead;
    const QByteArray thumb = test::tinyJpeg(160, 120, 0x00ff00);
    const QString withPreview = write("p.jpg", test::jpegWithExifThumbnail(test::tinyJpeg(1600, 1200), thumb));
    ASSERT_TRUE(lead.loadPreview(withPreview).ok());
    EXPECT_EQ(lead.bitmapWidth(), 160);
    EXPECT_EQ(lead.bitmapHeight(), 120);
    // The check uses above 200 rather than 255 to allow for JPEG loss in the green thumbnail.
    EXPECT_GT(qGreen(lead.bitmap().pixel(80, 60)), 200);
    // The main picture is still the whole one.
    ASSERT_TRUE(lead.fileInfo(withPreview).ok());
    EXPECT_EQ(lead.infoWidth(), 1600);

    // A JPEG with no EXIF thumbnail gives no preview.
    EXPECT_FALSE(lead.loadPreview(write("n.jpg", test::tinyJpeg(100, 100))).ok());
    EXPECT_EQ(lead.bitmapWidth(), 160); // unchanged after the failure
    // A damaged thumbnail is no preview either.
    EXPECT_FALSE(lead.loadPreview(write("d.jpg", test::jpegWithExifThumbnail(test::tinyJpeg(100, 100),
                                                                             thumb.left(thumb.size() / 2))))
                     .ok());
}

TEST(ImagingComponent, RealCameraFilesHavePreviewsOrNot)
{
    ImagingComponent lead;
    // The samples are read from the folder named by the ZV_TESTDATA environment variable.
    const QString root = qEnvironmentVariable("ZV_TESTDATA") + "/exif/";
    int previews = 0;
    for (const char* name : {"Canon.jpg", "Casio.jpg", "FujiFilm.jpg", "Kodak.jpg", "Nikon.jpg", "NikonD70.jpg",
                             "Olympus2.jpg", "OlympusE1.jpg", "Panasonic.jpg", "Sony.jpg"}) {
        // A preview is optional per sample, so only its presence is counted. After a full 24-bit
        // load, the bitmap must match the size fileInfo reads.
        if (lead.loadPreview(root + name).ok()) {
            ++previews;
            EXPECT_GT(lead.bitmapWidth(), 0);
        }
        ASSERT_TRUE(lead.load(root + name, 24).ok()) << name;
        ASSERT_TRUE(lead.fileInfo(root + name).ok()) << name;
        EXPECT_EQ(lead.bitmapWidth(), lead.infoWidth()) << name;
        EXPECT_EQ(lead.bitmapHeight(), lead.infoHeight()) << name;
    }
    // The count is only reported; no number of previews is required.
    SUCCEED() << previews << " of the samples carry a preview";
}

TEST(ImagingComponent, LoadTransformSaveSequence)
{
    ImagingComponent lead;
    QImage src(40, 30, QImage::Format_RGB32);
    src.fill(qRgb(100, 100, 100));
    ASSERT_TRUE(lead.load(write("s.bmp", test::encodedByQt(src, "bmp")), 24).ok());
    // The same file loaded at depth 8 is refused, while 24 is accepted.
    EXPECT_EQ(lead.load(write("t.bmp", test::encodedByQt(src, "bmp")), 8).status, ImageStatus::BadArgument);

    // Tone table filled entry by entry, then applied to red only.
    for (int i = 0; i < 256; ++i)
        lead.setToneEntry(i, 255 - i);
    ASSERT_TRUE(lead.applyTone(ToneChannel::Red).ok());
    // Entry i maps to 255 - i, so red 100 becomes 155, and green and blue stay at 100.
    EXPECT_EQ(lead.bitmap().pixel(0, 0), qRgb(155, 100, 100));

    // The angle -9000 gives a quarter turn: 40 x 30 becomes 30 x 40.
    ASSERT_TRUE(lead.rotate(-9000, Qt::red).ok());
    EXPECT_EQ(QSize(lead.bitmapWidth(), lead.bitmapHeight()), QSize(30, 40));
    ASSERT_TRUE(lead.crop(5, 5, 10, 20).ok());
    ASSERT_TRUE(lead.resize(20, 40).ok());
    EXPECT_EQ(QSize(lead.bitmapWidth(), lead.bitmapHeight()), QSize(20, 40));
    // The crop origin (50, 50) lies outside the 20 x 40 bitmap, and a zero width is refused.
    EXPECT_EQ(lead.crop(50, 50, 5, 5).status, ImageStatus::BadArgument);
    EXPECT_EQ(lead.resize(0, 5).status, ImageStatus::BadArgument);
    EXPECT_EQ(QSize(lead.bitmapWidth(), lead.bitmapHeight()), QSize(20, 40)); // failures change nothing

    ASSERT_TRUE(lead.computeHistogram(ToneChannel::Green).ok());
    // Every pixel is still green 100 after the quarter turn, the crop and the resize of a flat
    // picture, so all 20 x 40 = 800 pixels fall in bucket 100. Index -1 is out of range and counts
    // 0.
    EXPECT_EQ(lead.histogramCount(100), 800);
    EXPECT_EQ(lead.histogramCount(-1), 0);

    const auto format = ImagingComponent::saveFormatFromCode(ImagingComponent::kSaveCodeJpeg);
    ASSERT_EQ(format, SaveFormat::Jpeg);
    EXPECT_EQ(ImagingComponent::saveFormatFromCode(ImagingComponent::kSaveCodeBmp), SaveFormat::Bmp);
    // Code 5 is not a save format, so no value is returned.
    EXPECT_FALSE(ImagingComponent::saveFormatFromCode(5).has_value());
    const QString out = test::tempDir() + "/out.jpg";
    ASSERT_TRUE(lead.save(out, *format, 24, 20).ok());
    EXPECT_EQ(readImageInfo(out).size, QSize(20, 40));
}

TEST(ImagingComponent, OperationsWithoutABitmapFail)
{
    ImagingComponent lead;
    // A new component has no bitmap, so mirror, rotate, tone and save all fail.
    EXPECT_FALSE(lead.mirror().ok());
    EXPECT_FALSE(lead.rotate(9000, Qt::white).ok());
    EXPECT_FALSE(lead.applyTone(ToneChannel::All).ok());
    EXPECT_FALSE(lead.save(test::tempDir() + "/x.jpg", SaveFormat::Jpeg, 24, 2).ok());
}

TEST(ImagingComponent, DrawsRectanglesAndLinesWithThePen)
{
    ImagingComponent lead;
    QImage white(10, 8, QImage::Format_RGB32);
    white.fill(Qt::white);
    lead.setBitmap(white);
    lead.setPenColour(QColor(255, 0, 0));
    // The arguments are x, y, width and height: 2 + 5 - 1 = 6 is the right column and 1 + 4 - 1 =
    // 4 the bottom row.
    ASSERT_TRUE(lead.drawRectangle(2, 1, 5, 4).ok());
    const QImage& b = lead.bitmap();
    // Outline over columns 2..6 and rows 1..4; inside and outside stay white.
    for (QPoint p : {QPoint(2, 1), QPoint(6, 1), QPoint(2, 4), QPoint(6, 4), QPoint(4, 1), QPoint(2, 3)})
        EXPECT_EQ(b.pixel(p), qRgb(255, 0, 0)) << p.x() << "," << p.y();
    // The interior points (3,2) and (5,3) and the outside points just past each edge stay white.
    for (QPoint p : {QPoint(3, 2), QPoint(5, 3), QPoint(7, 1), QPoint(2, 5), QPoint(1, 1)})
        EXPECT_EQ(b.pixel(p), qRgb(255, 255, 255)) << p.x() << "," << p.y();

    lead.setPenColour(QColor(0, 0, 255));
    // Both end pixels of the line on the bottom row are drawn, and the row above stays white.
    ASSERT_TRUE(lead.drawLine(0, 7, 9, 7).ok());
    EXPECT_EQ(lead.bitmap().pixel(0, 7), qRgb(0, 0, 255));
    EXPECT_EQ(lead.bitmap().pixel(9, 7), qRgb(0, 0, 255));
    EXPECT_EQ(lead.bitmap().pixel(5, 6), qRgb(255, 255, 255));
}

TEST(ImagingComponent, TextIsMeasuredAndDrawnConsistently)
{
    ImagingComponent lead;
    QImage white(200, 60, QImage::Format_RGB32);
    white.fill(Qt::white);
    lead.setBitmap(white);
    lead.setFont(12, false);
    const double w1 = lead.textWidth("Trip");
    const double w2 = lead.textWidth("Trip Trip");
    EXPECT_GT(w1, 0);
    // Two words with a space between them must be at least twice the width of one, less a pixel of
    // rounding.
    EXPECT_GT(w2, 2 * w1 - 1);
    EXPECT_GT(lead.textHeight("Trip"), 12);
    lead.setFont(24, true);
    EXPECT_GT(lead.textWidth("Trip"), 1.8 * w1);

    // The edging is a sixteenth of the line height, rounded up: a height of 32 gives 2 pixels.
    const int edge = int(std::ceil(lead.textHeight("WW") / 16));
    lead.setTextColour(QColor(255, 255, 0));
    lead.setTextEdge(QColor(0, 0, 0));
    // The text rectangle is exactly the measured size of "WW", placed at (10, 10).
    lead.setTextRect(QRectF(10, 10, lead.textWidth("WW"), lead.textHeight("WW")));
    ASSERT_TRUE(lead.drawText("WW").ok());
    int yellow = 0, black = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 200; ++x) {
            const QRgb c = lead.bitmap().pixel(x, y);
            yellow += c == qRgb(255, 255, 0);
            black += c == qRgb(0, 0, 0);
            // Nothing left of or above the rectangle but the edging around the letters
            // (a sixteenth of the line height) and a pixel of smoothing.
            if (c != qRgb(255, 255, 255)) {
                EXPECT_GE(x, 10 - edge - 1);
                EXPECT_GE(y, 10 - edge - 1);
            }
        }
    }
    // Both the yellow fill and the black edging must show in more than a few pixels.
    EXPECT_GT(yellow, 10);
    EXPECT_GT(black, 10);
}

TEST(StdPicture, ReadsThePictureObjectTypesWithTheirHimetricSize)
{
    StdPicture picture;
    ASSERT_TRUE(picture.load(write("p.bmp", test::encodedByQt(QImage(640, 480, QImage::Format_RGB32), "bmp"))).ok());
    // HIMETRIC units are hundredths of a millimetre. At 96 pixels per inch, 640 x 2540 / 96 =
    // 16933.3 and 480 x 2540 / 96 = 12700.
    EXPECT_EQ(picture.himetricSize(), QSize(16933, 12700));
    ASSERT_TRUE(picture.load(write("w.wmf", test::tinyWmf(40, 30, 0xff))).ok());
    EXPECT_EQ(picture.image().size(), QSize(40, 30));
    // PNG and TIFF are not picture-object types; a failed load holds no picture.
    EXPECT_EQ(picture.load(write("p.png", test::encodedByQt(QImage(4, 4, QImage::Format_RGB32), "png"))).status,
              ImageStatus::NotAPicture);
    // After the refused PNG load, the picture holds nothing.
    EXPECT_TRUE(picture.isNull());
    EXPECT_FALSE(picture.load(write("t.tif", test::encodedByQt(QImage(4, 4, QImage::Format_RGB32), "tiff"))).ok());
    // A path to no file gives FileMissing rather than NotAPicture.
    EXPECT_EQ(picture.load(test::tempDir() + "/none.bmp").status, ImageStatus::FileMissing);
}

} // namespace
} // namespace zv
