#include "control/pictures/picturecheck.h"

#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageWriter>

namespace orvi {
namespace {

QByteArray encoded(int w, int h, const char* format)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(qRgb(20, 120, 220));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

QString write(const QString& name, const QByteArray& bytes)
{
    const QString path = zv::test::tempDir() + "/" + name;
    EXPECT_TRUE(zv::test::writeFile(path, bytes));
    return path;
}

class PixelSizeOfPictures : public ::testing::TestWithParam<const char*>
{
};

TEST_P(PixelSizeOfPictures, SixFortyByFourEighty)
{
    const QString path = write(QStringLiteral("p.") + GetParam(), encoded(640, 480, GetParam()));
    EXPECT_TRUE(IsRightPicFile(path, false, 0));
    int16_t w = 0, h = 0;
    QImage work;
    EXPECT_TRUE(GetPicturePixelSize(path, w, h, work));
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    EXPECT_TRUE(work.isNull()); // the component told the size; the loader was not needed
}

INSTANTIATE_TEST_SUITE_P(Types, PixelSizeOfPictures, ::testing::Values("jpg", "bmp", "png"));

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

TEST(PictureCheck, SizesBeyondSixteenBitsFailAndKeepTheOutputs)
{
    // 33000 pixels do not fit the record's 16-bit width, neither from the header nor through
    // the picture loader's HIMETRIC size (33000 x 2540 / 96 / 26.470589 = 32985).
    const QString wide = write("wide.jpg", zv::test::tinyJpeg(33000, 8));
    EXPECT_TRUE(IsRightPicFile(wide, false, 0));
    int16_t w = 11, h = 12;
    QImage work;
    EXPECT_FALSE(GetPicturePixelSize(wide, w, h, work));
    EXPECT_EQ(w, 11);
    EXPECT_EQ(h, 12);
    EXPECT_EQ(work.size(), QSize(33000, 8)); // the loader had loaded it into the working picture
}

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
