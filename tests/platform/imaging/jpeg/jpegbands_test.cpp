#include "platform/imaging/imageops.h"
#include "platform/imaging/jpeg/jpegcodec.h"

#include "tests/platform/imaging/imagefixtures.h"

#include <QBuffer>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <functional>

#include <jpeglib.h>

namespace zv {
namespace {

// A width x height JPEG of noise over gradients (every row and column its own), written by
// libjpeg at quality 90 with the coding options (the colour sampling of each component).
QByteArray noisyFile(int width, int height, int components, J_COLOR_SPACE space,
                     const std::function<void(jpeg_compress_struct&)>& options = {})
{
    QRandomGenerator noise(11);
    return test::libjpegFile(
        width, height, components, space,
        [&](int y) {
            QByteArray row(width * components, '\0');
            for (int x = 0; x < width; ++x) {
                for (int c = 0; c < components; ++c)
                    row[x * components + c] = char((x * (c + 1) + y * (3 - c) + int(noise.bounded(40))) & 255);
            }
            return row;
        },
        [&](jpeg_compress_struct* cinfo) {
            jpeg_set_quality(cinfo, 90, TRUE);
            if (options)
                options(*cinfo);
        });
}

std::function<void(jpeg_compress_struct&)> sampling(int h, int v)
{
    return [h, v](jpeg_compress_struct& cinfo) {
        cinfo.comp_info[0].h_samp_factor = h;
        cinfo.comp_info[0].v_samp_factor = v;
    };
}

// The part read in bands of the given heights in turn (the last repeated), one image.
QImage readInBands(jpeg::BandReader& reader, QSize size, std::initializer_list<int> heights, ImageResult& result)
{
    QImage whole(size, QImage::Format_RGB32);
    whole.fill(Qt::magenta);
    int row = 0;
    auto h = heights.begin();
    while (row < size.height()) {
        const int rows = std::min(*h, size.height() - row);
        QImage band(size.width(), rows, QImage::Format_RGB32);
        result = reader.read(band, 0, rows);
        if (!result.ok())
            return whole;
        for (int r = 0; r < rows; ++r)
            std::memcpy(whole.scanLine(row + r), band.constScanLine(r), size_t(band.bytesPerLine()));
        row += rows;
        if (std::next(h) != heights.end())
            ++h;
    }
    return whole;
}

// Every kind of file at every scale of the decoder, whole and cut (edges inside iMCUs, the
// picture's own right and bottom edges, a single column): the bands hold exactly the pixels of
// the whole decode.
TEST(JpegBandReader, BandsEqualTheWholeDecodeAtEveryScaleAndCut)
{
    const int w = 397, h = 301;
    struct File
    {
        const char* name;
        QByteArray bytes;
    } files[] = {
        {"4:2:0", noisyFile(w, h, 3, JCS_RGB, sampling(2, 2))},
        {"4:2:2", noisyFile(w, h, 3, JCS_RGB, sampling(2, 1))},
        {"4:4:4", noisyFile(w, h, 3, JCS_RGB, sampling(1, 1))},
        {"4:1:1", noisyFile(w, h, 3, JCS_RGB, sampling(4, 1))},
        {"grey", noisyFile(w, h, 1, JCS_GRAYSCALE)},
        {"cmyk", noisyFile(w, h, 4, JCS_CMYK)},
        {"restarts", noisyFile(w, h, 3, JCS_RGB, [](jpeg_compress_struct& c) { c.restart_in_rows = 1; })},
    };
    const QSize scales[] = {{}, {w / 2, h / 2}, {w / 4, h / 4}, {w / 8, h / 8}};
    for (const File& file : files) {
        ASSERT_FALSE(file.bytes.isEmpty()) << file.name;
        for (QSize scale : scales) {
            const ImageLoad whole = jpeg::decode(file.bytes, scale);
            ASSERT_TRUE(whole.ok()) << file.name;
            ASSERT_EQ(whole.image.size(), jpeg::decodedSize(QSize(w, h), scale)) << file.name;
            const QSize d = whole.image.size();
            const QRect cuts[] = {
                QRect(QPoint(0, 0), d),
                QRect(d.width() / 5 + 3, d.height() / 7 + 5, d.width() / 2 + 1, d.height() / 2 + 3),
                QRect(d.width() / 3, d.height() / 3, d.width() - d.width() / 3, d.height() - d.height() / 3),
                QRect(17, 0, 1, d.height()), QRect(0, 9, d.width() - 9, d.height() - 9)};
            for (const QRect& keep : cuts) {
                jpeg::BandReader reader;
                ASSERT_TRUE(reader.open(file.bytes, scale, keep).ok()) << file.name;
                ImageResult read;
                const QImage bands = readInBands(reader, keep.size(), {1, 7, 16, 33}, read);
                ASSERT_TRUE(read.ok()) << file.name << " " << read.message.toStdString();
                EXPECT_EQ(reader.rowsRead(), keep.height());
                EXPECT_TRUE(bands == whole.image.copy(keep))
                    << file.name << " at " << d.width() << "x" << d.height() << " cut " << keep.x() << "," << keep.y()
                    << " " << keep.width() << "x" << keep.height();
            }
        }
    }
}

// A file cut short reads its first bands as the picture's, and the rest grey as libjpeg fills
// it, saying so; a progressive file (libjpeg would hold all of it) and a part outside the
// picture are refused at the start.
TEST(JpegBandReader, CutShowsGreyDamagedProgressiveAndOutsideAreRefusedWithTheirReasons)
{
    const QByteArray good = noisyFile(320, 480, 3, JCS_RGB);
    const QByteArray cut = good.left(good.size() * 2 / 3);
    jpeg::BandReader reader;
    ASSERT_TRUE(reader.open(cut, {}, QRect(0, 0, 320, 480)).ok());
    QImage band(320, 64, QImage::Format_RGB32);
    EXPECT_TRUE(reader.read(band, 0, 64).ok()) << "the first rows are there";
    EXPECT_EQ(band, jpeg::decode(good).image.copy(0, 0, 320, 64));
    EXPECT_FALSE(reader.incomplete());
    for (int i = 1; i < 480 / 64; ++i)
        ASSERT_TRUE(reader.read(band, 0, 64).ok()) << i;
    ASSERT_TRUE(reader.read(band, 0, 480 % 64).ok());
    EXPECT_TRUE(reader.incomplete());
    EXPECT_EQ(band.pixel(300, 480 % 64 - 1), qRgb(128, 128, 128));

    const QByteArray progressive =
        noisyFile(64, 64, 3, JCS_RGB, [](jpeg_compress_struct& c) { jpeg_simple_progression(&c); });
    jpeg::BandReader p;
    EXPECT_EQ(p.open(progressive, {}, QRect(0, 0, 64, 64)).status, ImageStatus::BadArgument);
    QBuffer device(const_cast<QByteArray*>(&progressive));
    device.open(QIODevice::ReadOnly);
    const auto header = jpeg::readHeader(&device);
    ASSERT_TRUE(header.has_value());
    EXPECT_TRUE(header->multipleScans);
    QBuffer plain(const_cast<QByteArray*>(&good));
    plain.open(QIODevice::ReadOnly);
    EXPECT_FALSE(jpeg::readHeader(&plain)->multipleScans);

    jpeg::BandReader outside;
    EXPECT_EQ(outside.open(good, {160, 240}, QRect(0, 0, 161, 240)).status, ImageStatus::BadArgument)
        << "the half-scale picture is 160 wide";
    jpeg::BandReader wrongBand;
    ASSERT_TRUE(wrongBand.open(good, {}, QRect(0, 0, 100, 100)).ok());
    QImage narrow(99, 10, QImage::Format_RGB32);
    EXPECT_FALSE(wrongBand.read(narrow, 0, 10).ok());
}

} // namespace
} // namespace zv
