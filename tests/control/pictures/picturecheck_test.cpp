#include "control/pictures/picturecheck.h"

#include "tests/platform/imaging/imagefixtures.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

namespace orvi {
namespace {

QByteArray encoded(int w, int h, const char* format)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(qRgb(20, 120, 220));
    return zv::test::fileOfType(QString::fromLatin1(format), image);
}

QString write(const QString& name, const QByteArray& bytes)
{
    const QString path = zv::test::tempDir() + "/" + name;
    EXPECT_TRUE(zv::test::writeFile(path, bytes));
    return path;
}

struct TypeCase
{
    const char* ext;
    QSize size;
    bool pictureLoaderReads; // the platform picture loader takes it too (PicXCheck)
};

class PictureTypes : public ::testing::TestWithParam<TypeCase>
{
};

// Every type of the album is a picture with its size from the header; the picture loader is
// not needed for that.
TEST_P(PictureTypes, AreRightPicturesWithTheirPixelSize)
{
    const TypeCase c = GetParam();
    const QString path = write(QStringLiteral("p.") + c.ext, encoded(c.size.width(), c.size.height(), c.ext));
    EXPECT_TRUE(IsRightPicFile(path, false, 0));
    EXPECT_EQ(IsRightPicFile(path, true, 0), c.pictureLoaderReads);
    int16_t w = 0, h = 0;
    QImage work;
    EXPECT_TRUE(GetPicturePixelSize(path, w, h, work));
    EXPECT_EQ(QSize(w, h), c.size);
    EXPECT_TRUE(work.isNull()); // the component told the size; the loader was not needed
}

INSTANTIATE_TEST_SUITE_P(Types, PictureTypes,
                         ::testing::Values(TypeCase{"jpg", {640, 480}, true}, TypeCase{"jpeg", {640, 480}, true},
                                           TypeCase{"bmp", {640, 480}, true}, TypeCase{"gif", {640, 480}, true},
                                           TypeCase{"wmf", {640, 480}, true}, TypeCase{"png", {640, 480}, false},
                                           TypeCase{"tif", {640, 480}, false}, TypeCase{"tiff", {640, 480}, false},
                                           TypeCase{"ico", {48, 32}, true}, TypeCase{"cur", {48, 32}, true}),
                         [](const auto& info) { return std::string(info.param.ext); });

TEST(PictureCheck, TextAndEmptyFilesAreNoPictures)
{
    for (const QString& path : {write("x.jpg", "hello, not a picture\r\n"), write("e.jpg", QByteArray())}) {
        EXPECT_FALSE(IsRightPicFile(path, false, 0));
        EXPECT_FALSE(IsRightPicFile(path, true, 1));
        int16_t w = 7, h = 9;
        QImage work(2, 2, QImage::Format_RGB32);
        EXPECT_FALSE(GetPicturePixelSize(path, w, h, work));
        EXPECT_EQ(w, 7); // outputs keep what the caller had
        EXPECT_EQ(h, 9);
        EXPECT_EQ(work.size(), QSize(2, 2)); // a failed load leaves the working picture
    }
    EXPECT_FALSE(IsRightPicFile(zv::test::tempDir() + "/missing.bmp", false, 0));
}

TEST(PictureCheck, MoviesPassUnopenedOnlyWhenMoviesAreHandled)
{
    const QString clip = write("clip.AVI", "RIFF....AVI not really");
    EXPECT_TRUE(IsRightPicFile(clip, false, 1));
    EXPECT_TRUE(IsRightPicFile(clip, true, 1));
    EXPECT_FALSE(IsRightPicFile(clip, false, 0));
    EXPECT_FALSE(IsRightPicFile(clip, false, 2)); // only exactly 1 enables movies
    EXPECT_TRUE(IsRightPicFile(zv::test::tempDir() + "/gone.avi", false, 1));

    ControlState state;
    state.B_AviExcuteEnable = 1;
    EXPECT_TRUE(IsRightPicFile(state, clip));
}

TEST(PictureCheck, LoaderCheckRefusesTypesThePictureLoaderDoesNotRead)
{
    const QString png = write("p.png", encoded(32, 24, "png"));
    EXPECT_TRUE(IsRightPicFile(png, false, 0));
    EXPECT_FALSE(IsRightPicFile(png, true, 0));
    const QString bmp = write("p.bmp", encoded(32, 24, "bmp"));
    EXPECT_TRUE(IsRightPicFile(bmp, true, 0));
}

// A width beyond 16 bits from the header sends GetPicturePixelSize to the picture loader, whose
// HIMETRIC size (pixels x 2540 / 96, rounded) is divided by 26.470589.
struct WideCase
{
    int width;
    bool found;
    int16_t expectedWidth; // when found; otherwise the caller's value stays
};

class WidePictures : public ::testing::TestWithParam<WideCase>
{
};

TEST_P(WidePictures, SizeComesFromTheLoadersHimetricSize)
{
    const WideCase c = GetParam();
    const QString wide = write("wide.jpg", zv::test::tinyJpeg(c.width, 8));
    EXPECT_TRUE(IsRightPicFile(wide, false, 0));
    int16_t w = 11, h = 12;
    QImage work;
    EXPECT_EQ(GetPicturePixelSize(wide, w, h, work), c.found);
    EXPECT_EQ(w, c.found ? c.expectedWidth : 11);
    EXPECT_EQ(h, c.found ? 8 : 12);
    EXPECT_EQ(work.size(), QSize(c.width, 8)); // the loaded picture stays in the working picture
}

// 32780 pixels are 867303 HIMETRIC, / 26.470589 = 32764.9; 33000 pixels give 32985, beyond 16 bits.
INSTANTIATE_TEST_SUITE_P(Widths, WidePictures,
                         ::testing::Values(WideCase{32780, true, 32765}, WideCase{33000, false, 0}),
                         [](const auto& info) { return std::to_string(info.param.width); });

TEST(PictureCheck, StateFormUsesTheWorkingPicture)
{
    ControlState state;
    const QString jpg = write("a.jpg", zv::test::tinyJpeg(300, 200));
    int16_t w = 0, h = 0;
    EXPECT_TRUE(GetPicturePixelSize(state, jpg, w, h));
    EXPECT_EQ(QSize(w, h), QSize(300, 200));
}

} // namespace
} // namespace orvi
