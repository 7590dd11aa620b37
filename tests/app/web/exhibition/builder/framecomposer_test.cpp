/*
 * Checks the exhibition frame composer. frameSizes turns picture and frame inputs into the canvas,
 * inner, frame and bevel sizes and the picture's position. bevelColours derives a light and a dark
 * bevel tone from one colour. composeFramedImage draws the canvas with those sizes, reading a
 * pds_frame<N>.bmp profile from the given folder for mats and plain frames, or turning and placing
 * a supplied frame picture. The pixel tests take their probe points from the sizes the size table
 * expects, so a change in frameSizes moves both.
 */
#include "app/web/exhibition/builder/framecomposer.h"

#include "tests/support/testenv.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

using namespace zv::exhibition;

namespace {

// Only the picture's size is set. Every other input keeps its FrameInputs default, and all the
// expected numbers below depend on those defaults.
FrameInputs landscape3000x2000()
{
    FrameInputs in;
    in.picWidth = 3000;
    in.picHeight = 2000;
    return in;
}

// A frame bitmap whose rows run from dark red (outer edge) to light red (inner edge), its
// columns alternating so that only their average gives the profile.
QString writeFrameBitmap(const QString& folder, int shape)
{
    // The red channel is 100 + 8·y, shifted by −10 on even columns and +10 on odd ones, so row 0
    // averages 100 and row 15 averages 220. A composer that sampled a single column instead of the
    // row average would miss the expected outer value of about 100.
    QImage bmp(8, 16, QImage::Format_RGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
            bmp.setPixel(x, y, qRgb(100 + y * 8 + (x % 2 ? 10 : -10), 20, 20));
    // The file name carries the shape number. Shape 3 is the one the default inputs read, as the
    // mat test shows by succeeding with only this file; shape 5 in the missing-bitmap test finds
    // nothing.
    const QString path = QDir(folder).filePath(QStringLiteral("pds_frame%1.bmp").arg(shape));
    EXPECT_TRUE(bmp.save(path, "BMP"));
    return path;
}

// With every picture pixel the same colour, a probe anywhere inside the placed picture checks
// placement whatever the scaling did.
QImage solid(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace

TEST(FrameComposer, SizesWithTheDefaults)
{
    // Each row gives the inputs that vary and the sizes expected. Inner sizes are checked only
    // where a mat exists; frame width, bevel and offset are checked for every kind.
    struct Case
    {
        const char* what;
        FrameKind kind;
        int picW, picH, mode, fit;
        float aspect;
        int imageW, imageH, innerW, innerH, frameW, bevel, x, y;
    } cases[] = {
        {"mat, landscape", FrameKind::Mat, 3000, 2000, 0, 1, 1.33f, 716, 546, 509, 339, 22, 4, 104, 104},
        {"mat, portrait", FrameKind::Mat, 2000, 3000, 0, 1, 1.33f, 546, 716, 339, 509, 22, 4, 104, 104},
        {"mat, proportional widths", FrameKind::Mat, 3000, 2000, 1, 1, 1.33f, 716, 546, 509, 339, 19, 3, 104, 104},
        {"mat, frame aspect kept", FrameKind::Mat, 3000, 2000, 0, 0, 1.33f, 716, 538, 509, 339, 22, 4, 104, 100},
        {"no mat, landscape", FrameKind::NoMat, 3000, 2000, 0, 1, 1.33f, 647, 446, 0, 0, 22, 0, 22, 22},
        {"no mat, proportional", FrameKind::NoMat, 3000, 2000, 1, 1, 1.33f, 635, 434, 0, 0, 16, 0, 16, 16},
        {"no mat, portrait", FrameKind::NoMat, 2000, 3000, 0, 1, 1.33f, 446, 647, 0, 0, 22, 0, 22, 22},
        {"frame picture fits always", FrameKind::FramePicture, 3000, 2000, 0, 0, 1.33f, 716, 546, 509, 339, 0, 4, 104,
         104},
    };
    // For example, "mat, frame aspect kept" differs from the first row only by fit 0, and it gives
    // height 538 and y 100 instead of 546 and 104.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameInputs in;
        in.picWidth = c.picW;
        in.picHeight = c.picH;
        in.frameWidthMode = c.mode;
        in.fitToPicture = c.fit;
        in.frameAspect = c.aspect;
        const auto s = frameSizes(c.kind, in);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->imageWidth, c.imageW);
        EXPECT_EQ(s->imageHeight, c.imageH);
        EXPECT_EQ(s->hasInner, c.kind != FrameKind::NoMat);
        if (s->hasInner) {
            EXPECT_EQ(s->innerWidth, c.innerW);
            EXPECT_EQ(s->innerHeight, c.innerH);
        }
        EXPECT_EQ(s->frameWidth, c.frameW);
        EXPECT_EQ(s->bevelWidth, c.bevel);
        EXPECT_EQ(s->pictureX, c.x);
        EXPECT_EQ(s->pictureY, c.y);
        // A frame aspect comes back only for a frame picture or for a mat fitted to the picture
        // (fit 1); the no-mat kind and an unfitted mat leave it empty.
        EXPECT_EQ(s->frameAspect.has_value(),
                  c.kind == FrameKind::FramePicture || (c.kind == FrameKind::Mat && c.fit == 1));
    }
    // The default inputs are a fitted mat, so the aspect is present. It is compared exactly as a
    // float, and the site build test expects the same value stored in FrameAspect.
    const auto s = frameSizes(FrameKind::Mat, landscape3000x2000());
    ASSERT_TRUE(s && s->frameAspect);
    EXPECT_EQ(*s->frameAspect, 1.3106796f);
}

TEST(FrameComposer, OversizeAndZeroSizesFail)
{
    FrameInputs huge = landscape3000x2000();
    huge.frameSizeMm = 30000; // G far beyond 16 bits
    huge.sizeExponent = 1.0f;
    QString why;
    // Only the oversize case must also fill in the reason; the zero-size cases are checked just to
    // fail.
    EXPECT_FALSE(frameSizes(FrameKind::Mat, huge, &why));
    EXPECT_FALSE(why.isEmpty());
    FrameInputs zero = landscape3000x2000();
    zero.referenceSizeMm = 0;
    EXPECT_FALSE(frameSizes(FrameKind::NoMat, zero));
    FrameInputs noFrame = landscape3000x2000();
    noFrame.frameSizeMm = 0;
    EXPECT_FALSE(frameSizes(FrameKind::Mat, noFrame));
}

TEST(FrameComposer, BevelColours)
{
    struct Case
    {
        // Colours are packed with the first channel in the lowest byte, as the third row's 240 +
        // 200·256 + 100·65536 shows.
        int32_t colour, light, dark;
    } cases[] = {
        {0xC0C0C0, 0xDDDDDD, 0xA3A3A3},
        {0xFFFFFF, 0xFFFFFF, 0xBCBCBC},
        {240 + 200 * 256 + 100 * 65536, 255 + 212 * 256 + 106 * 65536, 188 + 157 * 256 + 79 * 65536},
        {0, 0, 0},
    };
    // Each channel is handled apart: grey C0 gives DD light and A3 dark, white keeps FF as its
    // light tone, and black stays black in both.
    for (const Case& c : cases) {
        const BevelColours b = bevelColours(c.colour);
        EXPECT_EQ(b.light, c.light) << std::hex << c.colour;
        EXPECT_EQ(b.dark, c.dark) << std::hex << c.colour;
    }
}

TEST(FrameComposer, MatFramePixels)
{
    const QString folder = zv::test::tempDir();
    writeFrameBitmap(folder, 3);
    // The mat canvas for a 3000×2000 picture is 716×546 with the picture at 104,104, as in the
    // first size row; the 300×200 blue picture is scaled into that place.
    const Composition c =
        composeFramedImage(FrameKind::Mat, landscape3000x2000(), solid(300, 200, qRgb(0, 0, 255)), {}, folder);
    ASSERT_TRUE(c.ok()) << c.error.toStdString();
    const QImage& img = c.canvas;
    ASSERT_EQ(img.size(), QSize(716, 546));
    EXPECT_EQ(img.pixel(358, 273), qRgb(0, 0, 255));     // the picture
    EXPECT_EQ(img.pixel(60, 273), qRgb(238, 238, 238));  // the mat
    EXPECT_EQ(qRed(img.pixel(300, 102)), 163);           // dark bevel above
    EXPECT_EQ(qRed(img.pixel(102, 300)), 163);           // dark bevel left
    EXPECT_EQ(qRed(img.pixel(300, 445)), 221);           // light bevel below
    EXPECT_EQ(qRed(img.pixel(614, 300)), 221);           // light bevel right
    EXPECT_EQ(qRed(img.pixel(300, 99)), 238);            // beyond the bevel
    // The bevel lies over the picture's edge, so pixel 104,104 is both the first picture pixel and
    // dark bevel grey.
    EXPECT_EQ(img.pixel(104, 104), qRgb(163, 163, 163)); // first picture pixel is bevel
    // The frame: the outer edge darker than the inner one, the same on every side, mitred.
    const int outer = qRed(img.pixel(358, 0));
    // Row 21 is the innermost of the 22 frame rows; column 22, checked last, is already mat.
    const int inner = qRed(img.pixel(358, 21));
    EXPECT_LT(outer, inner);
    EXPECT_NEAR(outer, 100, 6);
    EXPECT_EQ(qRed(img.pixel(0, 273)), outer);
    EXPECT_EQ(qRed(img.pixel(715, 273)), outer);
    EXPECT_EQ(qRed(img.pixel(358, 545)), outer);
    EXPECT_EQ(qRed(img.pixel(21, 273)), inner);
    EXPECT_EQ(img.pixel(10, 5), img.pixel(358, 5)); // below the diagonal: the top side
    EXPECT_EQ(img.pixel(5, 10), img.pixel(5, 273)); // above it: the left side
    EXPECT_EQ(img.pixel(22, 273), qRgb(238, 238, 238));
}

TEST(FrameComposer, NoMatAndFramePicture)
{
    const QString folder = zv::test::tempDir();
    writeFrameBitmap(folder, 3);
    // The no-mat canvas is 647×446 with the picture spanning 22 to 624. That is 647 − 2×22 = 603
    // columns, the same width the zero-width frame gives below.
    const Composition noMat =
        composeFramedImage(FrameKind::NoMat, landscape3000x2000(), solid(30, 20, qRgb(0, 255, 0)), {}, folder);
    ASSERT_TRUE(noMat.ok());
    EXPECT_EQ(noMat.canvas.size(), QSize(647, 446));
    EXPECT_EQ(noMat.canvas.pixel(22, 22), qRgb(0, 255, 0));
    EXPECT_NE(noMat.canvas.pixel(21, 22), qRgb(0, 255, 0));
    EXPECT_EQ(noMat.canvas.pixel(624, 423), qRgb(0, 255, 0));

    FrameInputs zeroWidth = landscape3000x2000();
    zeroWidth.frameWidthMm = 0;
    // A folder that does not exist proves the zero-width path never opens a frame bitmap. The
    // canvas is then only the picture area, 603×402.
    const Composition bare = composeFramedImage(FrameKind::NoMat, zeroWidth, solid(30, 20, qRgb(0, 255, 0)), {},
                                                QStringLiteral("/nonexistent"));
    ASSERT_TRUE(bare.ok()) << "no frame bitmap is read for a frame width of 0";
    EXPECT_EQ(bare.canvas.size(), QSize(603, 402));

    // A portrait frame picture around a landscape picture is turned clockwise first: its top
    // (red) comes to the right.
    QImage frame = solid(200, 300, qRgb(0, 0, 0));
    for (int x = 0; x < 200; ++x)
        for (int y = 0; y < 30; ++y)
            frame.setPixel(x, y, qRgb(255, 0, 0));
    // The frame picture's size comes from framePicWidth and framePicHeight, not from the QImage,
    // so the 2000×3000 portrait values decide the turn.
    FrameInputs in = landscape3000x2000();
    in.framePicWidth = 2000;
    in.framePicHeight = 3000;
    const Composition fp =
        composeFramedImage(FrameKind::FramePicture, in, solid(30, 20, qRgb(0, 0, 255)), frame, QString());
    ASSERT_TRUE(fp.ok());
    EXPECT_EQ(fp.canvas.size(), QSize(716, 546));
    // After the clockwise turn, the red band (the top 30 of the frame's 300 rows) lies along the
    // right edge, so x 710 is red and x 5 on the left is black.
    EXPECT_EQ(fp.canvas.pixel(710, 273), qRgb(255, 0, 0));
    EXPECT_EQ(fp.canvas.pixel(5, 273), qRgb(0, 0, 0));
    EXPECT_EQ(fp.canvas.pixel(358, 273), qRgb(0, 0, 255));
}

TEST(FrameComposer, MissingFrameBitmapFailsNamingIt)
{
    FrameInputs in = landscape3000x2000();
    // Shape 5 makes the composer look for pds_frame5.bmp, which this test never writes.
    in.frameShapeNo = 5;
    const QString folder = zv::test::tempDir();
    const Composition c = composeFramedImage(FrameKind::Mat, in, solid(30, 20, qRgb(0, 0, 255)), {}, folder);
    EXPECT_FALSE(c.ok());
    // The failure still reports sizes, and it names the missing bitmap in file.
    EXPECT_TRUE(c.sizesKnown) << "the sizes are stored before the frame is drawn";
    EXPECT_TRUE(c.file.endsWith(QStringLiteral("pds_frame5.bmp")));
}
