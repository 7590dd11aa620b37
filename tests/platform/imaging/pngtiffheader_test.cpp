// PNG and TIFF files whose compressed data cannot cover the size they claim are refused before
// Qt's readers allocate the picture; sound files, however well they compress, still load; a
// PNG's compressed text chunks are never unpacked.

#include "platform/imaging/imagefile.h"
#include "platform/imaging/imageregion.h"
#include "platform/imaging/pngheader.h"
#include "platform/imaging/tiffheader.h"

#include "tests/platform/imaging/imagefixtures.h"
#include "tests/support/peakrss.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QtEndian>

namespace zv {
namespace {

constexpr qint64 kMiB = 1024 * 1024;

bool covers(bool (*check)(QIODevice*), const QByteArray& bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    buffer.seek(3);
    const bool covered = check(&buffer);
    EXPECT_EQ(buffer.pos(), 3); // the reader that follows finds the device where it was
    return covered;
}

// A zlib stream of `rows` rows of `rowBytes` zero bytes with their filter bytes, compressed
// as well as deflate can: the largest expansion a sound PNG can have.
QByteArray zeroRows(int rows, int rowBytes)
{
    return qCompress(QByteArray(qsizetype(rows) * (rowBytes + 1), '\0'), 9).mid(4); // without Qt's length prefix
}

TEST(PngTiffData, ClaimsTheDataCannotCoverAreRefusedBeforeDecoding)
{
    // About a kilobyte each, claiming 14000 x 14000 pixels: 750 MB once decoded.
    const QByteArray kilobyteDeflate = zeroRows(1, 1000).leftJustified(1000, '\0');
    const struct
    {
        const char* what;
        QByteArray file;
        bool (*check)(QIODevice*);
    } cases[] = {
        {"PNG", test::pngWithData(14000, 14000, kilobyteDeflate), png::dataCoversHeader},
        {"grey PNG", test::pngWithData(14000, 14000, kilobyteDeflate, 0), png::dataCoversHeader},
        {"PackBits TIFF", test::tiffWithStrip(14000, 14000, 32773, test::packBitsZeros(880 * 64)),
         tiff::dataCoversHeader},
        {"Deflate TIFF", test::tiffWithStrip(14000, 14000, 8, kilobyteDeflate), tiff::dataCoversHeader},
        {"LZW TIFF", test::tiffWithStrip(14000, 14000, 5, QByteArray(1000, '\x80')), tiff::dataCoversHeader},
        // The byte count claims the whole picture; the file holds a kilobyte of it.
        {"TIFF with a strip count past its end",
         test::tiffWithStrip(14000, 14000, 1, QByteArray(1000, '\0'), qint64(14000) * 14000 * 3),
         tiff::dataCoversHeader},
        {"TIFF whose strip is empty", test::tiffWithStrip(16, 16, 1, {}), tiff::dataCoversHeader},
    };
    for (const auto& c : cases) {
        EXPECT_LT(c.file.size(), 2048) << c.what;
        EXPECT_FALSE(covers(c.check, c.file)) << c.what;
        const ImageLoad load = loadImageData(c.file, QSize(160, 120));
        EXPECT_EQ(load.result.status, ImageStatus::NotAPicture) << c.what;
        EXPECT_TRUE(load.image.isNull()) << c.what;
    }
}

TEST(PngTiffData, SoundFilesLoadHoweverWellTheyCompress)
{
    // A black picture compresses close to deflate's limit; noise not at all.
    QImage black(1500, 1000, QImage::Format_RGB32);
    black.fill(Qt::black);
    QImage noise(61, 37, QImage::Format_RGB32);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, qRgb(x * 37 % 256, y * 91 % 256, (x * y) % 256));
    const QByteArray darkRows = zeroRows(2000, 2000 * 3);
    const struct
    {
        const char* what;
        QByteArray file;
        QSize size;
    } cases[] = {
        {"black PNG", test::encodedByQt(black, "png"), black.size()},
        {"noise PNG", test::encodedByQt(noise, "png"), noise.size()},
        {"PNG at deflate's best", test::pngWithData(2000, 2000, darkRows), QSize(2000, 2000)},
        {"black TIFF", test::encodedByQt(black, "tiff"), black.size()},
        {"noise TIFF", test::encodedByQt(noise, "tiff"), noise.size()},
        {"PackBits TIFF at its best", test::tiffWithStrip(1000, 700, 32773, test::packBitsZeros(1000 * 700 * 3)),
         QSize(1000, 700)},
        {"Deflate TIFF at deflate's best",
         test::tiffWithStrip(2000, 2000, 8, qCompress(QByteArray(2000 * 2000 * 3, '\0'), 9).mid(4)), QSize(2000, 2000)},
        {"plain TIFF", test::tiffWithStrip(40, 30, 1, QByteArray(40 * 30 * 3, '\x7f')), QSize(40, 30)},
    };
    for (const auto& c : cases) {
        const ImageLoad load = loadImageData(c.file);
        ASSERT_TRUE(load.ok()) << c.what << ": " << load.result.message.toStdString();
        EXPECT_EQ(load.image.size(), c.size) << c.what;
    }
}

TEST(PngTiffData, AKilobyteTiffClaiming14000SquareIsRefusedInLittleMemory)
{
    const QByteArray tiny = test::tiffWithStrip(14000, 14000, 32773, test::packBitsZeros(880 * 64));
    ASSERT_LE(tiny.size(), 1024);
    const QString path = test::tempDir() + QStringLiteral("/claim.tif");
    ASSERT_TRUE(test::writeFile(path, tiny));
    const auto peak = test::runMeasuringPeak([&] {
        const ImageLoad load = loadImageForSize(path, QSize(160, 120));
        EXPECT_EQ(load.result.status, ImageStatus::NotAPicture);
        EXPECT_EQ(readImageInfo(path).size, QSize(14000, 14000)); // the header alone is still read
    });
    ASSERT_TRUE(peak.has_value());
    EXPECT_LT(peak->peakBytes, 100 * kMiB) << peak->peakBytes / kMiB << " MiB";
}

// Compressed text chunks are never unpacked for a picture's size or pixels: a PNG of 64 x 64
// holding sixteen zTXt chunks of 7.5 MB each (a few kilobytes each in the file) and an iTXt
// one, before and after its pixel data, is read on every road in little memory (Qt's reader
// kept every text: 36 MB and a third of a second a chunk).
// A sound PNG may hold more chunks before its pixels than the data check walks (empty data
// chunks, as a streaming encoder writes them): the check stops proving the data missing where
// it stopped walking, and the picture shows.
TEST(PngTiffData, APngOfMoreChunksThanTheCheckWalksLoads)
{
    // Rows the first chunks walked could never cover: 300 rows of 1,200 bytes.
    const QByteArray plain = test::encodedByQt(test::pictureOf(400, 300, false), "png");
    const QByteArray empty = test::pngChunk("IDAT", {});
    QByteArray file = plain.left(33); // the signature and IHDR
    file.reserve(plain.size() + 1'050'000 * empty.size());
    for (int i = 0; i < 1'050'000; ++i)
        file += empty;
    file += plain.mid(33);
    const QString path = test::tempDir() + QStringLiteral("/chunks.png");
    ASSERT_TRUE(test::writeFile(path, file));
    QFile device(path);
    ASSERT_TRUE(device.open(QIODevice::ReadOnly));
    EXPECT_TRUE(png::dataCoversHeader(&device));
    const ImageLoad reduced = loadImageForSize(path, QSize(100, 75));
    ASSERT_TRUE(reduced.ok()) << reduced.result.message.toStdString();
    EXPECT_EQ(reduced.image.size(), QSize(100, 75));
}

TEST(PngTextChunks, AreSkippedWhereTheSizeOrThePixelsAreRead)
{
    const QImage picture = test::pictureOf(64, 64, false);
    QByteArray plain;
    {
        QBuffer buffer(&plain);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(picture.save(&buffer, "png"));
    }
    const QByteArray text = qCompress(QByteArray(7'500'000, 'z'), 9).mid(4);
    const QByteArray zTXt = test::pngChunk("zTXt", QByteArray("Comment\0\0", 9) + text);
    const QByteArray iTXt = test::pngChunk("iTXt", QByteArray("Comment\0\1\0ja\0\0", 14) + text);
    const QByteArray tEXt = test::pngChunk("tEXt", QByteArray("Title\0plain", 11));
    QByteArray file = plain.left(33) + tEXt + iTXt; // after the signature and IHDR
    for (int i = 0; i < 12; ++i)
        file += zTXt;
    file += plain.mid(33, plain.size() - 33 - 12); // the pixel data, up to IEND
    for (int i = 0; i < 4; ++i)
        file += zTXt;
    file += plain.right(12);
    ASSERT_LT(file.size(), 256 * 1024);
    const QString path = test::tempDir() + QStringLiteral("/texts.png");
    ASSERT_TRUE(test::writeFile(path, file));
    const QRect rect(10, 20, 30, 17);
    const auto peak = test::runMeasuringPeak([&] {
        EXPECT_EQ(readImageInfo(path).size, QSize(64, 64));
        EXPECT_EQ(readImageInfoData(file).size, QSize(64, 64));
        for (const ImageLoad& whole : {loadImage(path), loadImageData(file)}) {
            ASSERT_TRUE(whole.ok()) << whole.result.message.toStdString();
            EXPECT_EQ(test::rowsOf(whole.image), test::rowsOf(picture));
        }
        const ImageLoad reduced = loadImageForSize(path, QSize(16, 16));
        ASSERT_TRUE(reduced.ok()) << reduced.result.message.toStdString();
        EXPECT_EQ(reduced.image.size(), QSize(16, 16));
        const ImageLoad part = loadImageRegion(path, rect);
        ASSERT_TRUE(part.ok()) << part.result.message.toStdString();
        EXPECT_EQ(test::rowsOf(part.image), test::rowsOf(picture.copy(rect)));
        EXPECT_GT(decodeMemoryEstimate(path, QSize(16, 16)), 0);
    });
    ASSERT_TRUE(peak.has_value());
    EXPECT_LT(peak->growth(), 64 * kMiB) << peak->growth() / kMiB << " MiB";
}

} // namespace
} // namespace zv
