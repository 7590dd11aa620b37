// The JPEG written band by band: the same stream as the whole picture's encode, whatever the
// bands; a disk that takes nothing, rows missing or too many, each refused with a reason.

#include "platform/imaging/jpeg/jpegbandwriter.h"
#include "platform/imaging/jpeg/jpegcodec.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace zv {
namespace {

// Builds a test picture: red rises across the width, green down the height, and blue alternates
// between 220 and 30 in a checker of 3-by-5-pixel cells, so the encoded data has both smooth and
// sharp detail.
QImage picture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, (x / 3 + y / 5) % 2 ? 220 : 30));
    return image;
}

TEST(JpegBandWriter, WritesTheWholeEncodesStreamInAnyBands)
{
    const QImage image = picture(301, 203);
    const QString path = test::tempDir() + QStringLiteral("/bands.jpg");
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    jpeg::BandWriter writer;
    ASSERT_TRUE(writer.start(fd, image.size(), 87).ok());
    // Band heights grow as 1, 3, 7, 15, 31, 63, then 127 clipped to the 83 rows left, so the bands
    // sum to 203 rows and each band height is tried.
    for (int y = 0, rows = 1; y < image.height(); y += rows, rows = rows * 2 + 1)
        ASSERT_TRUE(writer.write(image.copy(0, y, image.width(), std::min(rows, image.height() - y))).ok());
    EXPECT_EQ(writer.rowsWritten(), 203);
    ASSERT_TRUE(writer.finish().ok());
    ::close(fd);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Same quality, 87, as the writer was given; a failed encode gives an empty array and so a
    // mismatch.
    EXPECT_TRUE(file.readAll() == jpeg::encode(image, 87).value_or(QByteArray()));
}

TEST(JpegBandWriter, AFullDiskMissingOrSurplusRowsAreRefused)
{
    const QImage image = picture(2000, 600);
    {
        // Every write to /dev/full fails with no space left, so any step that writes must report
        // the failure.
        const int fd = ::open("/dev/full", O_WRONLY);
        ASSERT_GE(fd, 0);
        jpeg::BandWriter writer;
        // The first step to fail stops the chain, and r keeps that step's result.
        ImageResult r = writer.start(fd, image.size(), 100);
        if (r.ok())
            r = writer.write(image);
        if (r.ok())
            r = writer.finish();
        ::close(fd);
        EXPECT_EQ(r.status, ImageStatus::WriteFailed);
        EXPECT_FALSE(r.message.isEmpty());
    }
    const QString path = test::tempDir() + QStringLiteral("/short.jpg");
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    jpeg::BandWriter writer;
    ASSERT_TRUE(writer.start(fd, image.size(), 90).ok());
    // 500 of the 600 rows written; the three calls below must each be refused.
    ASSERT_TRUE(writer.write(image.copy(0, 0, 2000, 500)).ok());
    // 500 + 101 reaches row 601, one past the picture.
    EXPECT_FALSE(writer.write(image.copy(0, 0, 2000, 101)).ok()) << "past the picture's last row";
    EXPECT_FALSE(writer.write(image.copy(0, 0, 1999, 10)).ok()) << "a band of another width";
    EXPECT_FALSE(writer.finish().ok()) << "finished with rows missing";
    ::close(fd);
}

} // namespace
} // namespace zv
