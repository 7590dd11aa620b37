// A rectangle of a progressive JPEG read at full size without the coefficients of the whole
// picture: the same pixels as libjpeg's decode of the whole picture cut to the rectangle, over
// the samplings, restart intervals and scan scripts encoders write and rectangles at the
// corners, edges and inside; the forms it leaves to the whole decode; cut and damaged files
// refused; and a huge picture's rectangle in bounded memory.

#include "platform/imaging/imagefile.h"
#include "platform/imaging/imageregion.h"
#include "platform/imaging/jpeg/jpegcodec.h"
#include "platform/imaging/jpeg/jpegprogressivebands.h"
#include "platform/imaging/jpeg/jpegscans.h"
#include "platform/imaging/regionreaders.h"

#include "tests/platform/imaging/imagefixtures.h"
#include "tests/support/peakrss.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <jpeglib.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace zv {
namespace {

// Detail at every scale (waves and noise) with flat stretches between, so that the scans hold
// both long runs of empty blocks and blocks with many coefficients; three bytes a pixel, or one.
QByteArray detailedRow(int width, int y, int components)
{
    QByteArray row(width * components, '\0');
    uint32_t seed = uint32_t(y) * 2654435761u + 7;
    const bool flatRows = (y / 24) % 4 == 1;
    for (int x = 0; x < width; ++x) {
        seed = seed * 1103515245u + 12345u;
        const bool flat = flatRows || (x / 40) % 5 == 2;
        const int noise = flat ? 0 : int((seed >> 16) % 41) - 20;
        for (int c = 0; c < components; ++c) {
            const int wave =
                flat ? 40 * c : int(110 * std::sin(x * (0.013 + 0.004 * c)) * std::cos(y * (0.021 - 0.005 * c)));
            row[x * components + c] = char(std::clamp(128 + wave + noise, 0, 255));
        }
    }
    return row;
}

// A scan script of spectral bands and several refinements of both DC and AC, beside the one
// jpeg_simple_progression writes: every kind of scan, in another order.
void deepProgression(jpeg_compress_struct* cinfo)
{
    static jpeg_scan_info scans[16];
    int n = 0;
    auto add = [&](int count, int c0, int ss, int se, int ah, int al) {
        scans[n] = jpeg_scan_info{count, {c0, 1, 2, 0}, ss, se, ah, al};
        ++n;
    };
    const bool colour = cinfo->num_components == 3;
    add(colour ? 3 : 1, 0, 0, 0, 0, 2); // DC at a quarter
    add(1, 0, 1, 2, 0, 3);
    add(1, 0, 3, 63, 0, 3);
    add(colour ? 3 : 1, 0, 0, 0, 2, 1); // DC refined twice
    add(1, 0, 1, 63, 3, 2);
    add(colour ? 3 : 1, 0, 0, 0, 1, 0);
    add(1, 0, 1, 63, 2, 1);
    if (colour) {
        add(1, 1, 1, 63, 0, 1);
        add(1, 2, 1, 10, 0, 0);
        add(1, 2, 11, 63, 0, 0);
        add(1, 1, 1, 63, 1, 0);
    }
    add(1, 0, 1, 63, 1, 0);
    cinfo->scan_info = scans;
    cinfo->num_scans = n;
}

struct Coding
{
    const char* name;
    int components;  // 3: YCbCr, 1: grey
    int h, v;        // the luma's sampling over the chroma's: 1 1 (4:4:4), 2 1 (4:2:2), 1 2 (4:4:0), 2 2 (4:2:0)
    int restartRows; // restart markers every so many MCU rows (0: none)
    bool deep;       // the scan script above, else jpeg_simple_progression's
};

QByteArray progressiveFile(const Coding& c, int width, int height, bool progressive = true)
{
    return test::libjpegFile(
        width, height, c.components, c.components == 3 ? JCS_RGB : JCS_GRAYSCALE,
        [&c, width](int y) { return detailedRow(width, y, c.components); },
        [&c, progressive](jpeg_compress_struct* cinfo) {
            jpeg_set_quality(cinfo, 92, TRUE);
            if (c.components == 3) {
                cinfo->comp_info[0].h_samp_factor = c.h;
                cinfo->comp_info[0].v_samp_factor = c.v;
            }
            cinfo->restart_in_rows = c.restartRows;
            if (!progressive)
                return;
            if (c.deep)
                deepProgression(cinfo);
            else
                jpeg_simple_progression(cinfo);
        });
}

// The picture as libjpeg decodes it whole, cut to the rectangle.
QImage wholeCut(const QByteArray& bytes, QRect rect)
{
    const ImageLoad whole = jpeg::decode(bytes);
    EXPECT_TRUE(whole.ok()) << whole.result.message.toStdString();
    return whole.image.copy(rect);
}

int worstDifference(const QImage& a, const QImage& b)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            worst = std::max(
                {worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return worst;
}

class TempFiles : public ::testing::Test
{
protected:
    QString write(const QByteArray& bytes, const QString& name = QStringLiteral("picture.jpg"))
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(bytes), bytes.size());
        return path;
    }

private:
    QTemporaryDir m_dir;
};

class ProgressiveRegion : public TempFiles, public ::testing::WithParamInterface<Coding>
{
};

TEST_P(ProgressiveRegion, GivesThePixelsOfTheWholeDecode)
{
    const Coding& c = GetParam();
    // Sizes that are no multiple of any MCU, so that the last row and column are partial.
    const QSize size(203, 149);
    const QByteArray bytes = progressiveFile(c, size.width(), size.height());
    const QString path = write(bytes);
    const struct
    {
        const char* where;
        QRect rect;
    } rects[] = {
        {"top left corner", QRect(0, 0, 37, 21)},
        {"bottom right corner", QRect(150, 100, 53, 49)},
        {"aligned to MCUs inside", QRect(48, 32, 64, 48)},
        {"unaligned inside", QRect(61, 45, 77, 51)},
        {"one pixel", QRect(99, 77, 1, 1)},
        {"one pixel at the last corner", QRect(202, 148, 1, 1)},
        {"a column across", QRect(17, 0, 9, 149)},
        {"the whole picture", QRect(QPoint(0, 0), size)},
    };
    for (const auto& r : rects) {
        SCOPED_TRACE(r.where);
        const std::optional<ImageLoad> load = region::readProgressiveJpegRegion(path, r.rect, size);
        ASSERT_TRUE(load.has_value());
        ASSERT_TRUE(load->ok()) << load->result.message.toStdString();
        EXPECT_EQ(load->fullSize, size);
        ASSERT_EQ(load->image.size(), r.rect.size());
        EXPECT_EQ(load->image.format(), QImage::Format_RGB32);
        EXPECT_EQ(worstDifference(load->image, wholeCut(bytes, r.rect)), 0);
    }
}

// Band by band, one MCU row a band (the most edges between bands) and a few, at each scale the
// decoder reduces by: the pixels libjpeg gives the same coefficients coded in one scan.
TEST_P(ProgressiveRegion, DecodedInBandsGivesTheWholeDecodesPixelsAtEveryScale)
{
    const Coding& c = GetParam();
    const QSize size(203, 149);
    const QByteArray bytes = progressiveFile(c, size.width(), size.height());
    const QByteArray oneScan = progressiveFile(c, size.width(), size.height(), false);
    for (const unsigned scale : {8u, 4u, 2u, 1u}) {
        SCOPED_TRACE(scale);
        const QSize scaled((size.width() * int(scale) + 7) / 8, (size.height() * int(scale) + 7) / 8);
        const ImageLoad whole = jpeg::decode(oneScan, scale == 8 ? QSize() : scaled);
        ASSERT_TRUE(whole.ok()) << whole.result.message.toStdString();
        ASSERT_EQ(whole.image.size(), scaled);
        for (const qint64 bandBytes : {qint64(1), qint64(40000)}) {
            SCOPED_TRACE(bandBytes);
            const std::optional<ImageLoad> load = jpeg::decodeProgressiveInBands(bytes, scale, bandBytes);
            ASSERT_TRUE(load.has_value());
            ASSERT_TRUE(load->ok()) << load->result.message.toStdString();
            EXPECT_EQ(load->fullSize, size);
            ASSERT_EQ(load->image.size(), scaled);
            EXPECT_EQ(load->image.format(), QImage::Format_RGB32);
            EXPECT_EQ(worstDifference(load->image, whole.image), 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Codings, ProgressiveRegion,
    ::testing::Values(Coding{"colour420", 3, 2, 2, 0, false}, Coding{"colour444", 3, 1, 1, 0, false},
                      Coding{"colour422", 3, 2, 1, 0, false}, Coding{"colour440", 3, 1, 2, 0, false},
                      Coding{"grey", 1, 1, 1, 0, false}, Coding{"colour420restarts", 3, 2, 2, 1, false},
                      Coding{"greyRestarts", 1, 1, 1, 3, false}, Coding{"colour420deepScript", 3, 2, 2, 0, true},
                      Coding{"colour444deepScriptRestarts", 3, 1, 1, 2, true},
                      Coding{"greyDeepScript", 1, 1, 1, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TempFiles, CameraPictureMadeProgressiveGivesTheWholeDecodesPixels)
{
    // A camera's own picture (4:2:0, a size of no whole MCUs) in progressive scans.
    QFile camera(qEnvironmentVariable("ZV_TESTDATA") + QStringLiteral("/exif/NikonD70.jpg"));
    ASSERT_TRUE(camera.open(QIODevice::ReadOnly));
    const QByteArray bytes = test::progressiveCopy(camera.readAll());
    const QSize size = jpeg::decode(bytes).fullSize;
    ASSERT_EQ(size, QSize(71, 47));
    const QString path = write(bytes);
    for (const QRect rect : {QRect(0, 0, 71, 47), QRect(20, 10, 33, 17), QRect(70, 46, 1, 1)}) {
        const std::optional<ImageLoad> load = region::readProgressiveJpegRegion(path, rect, size);
        ASSERT_TRUE(load.has_value());
        ASSERT_TRUE(load->ok()) << load->result.message.toStdString();
        EXPECT_EQ(worstDifference(load->image, wholeCut(bytes, rect)), 0);
    }
}

// A file whose scans stop before full precision (its AC values end two bits short): libjpeg
// would smooth such blocks in a whole decode, which a rectangle read from the coefficients
// cannot; both roads show the coefficients as they are, the same pixels.
TEST(IncompleteProgression, RectangleAndWholeDecodeShowTheSamePixels)
{
    const QString path =
        qEnvironmentVariable("ZV_TESTDATA") + QStringLiteral("/jpeg/regiondiff-incomplete-progression.jpg");
    const ImageLoad whole = loadImage(path);
    ASSERT_TRUE(whole.ok()) << whole.result.message.toStdString();
    ASSERT_EQ(whole.image.size(), QSize(96, 64));
    for (const QRect rect : {QRect(0, 0, 96, 64), QRect(17, 9, 40, 30), QRect(80, 48, 16, 16), QRect(95, 63, 1, 1)}) {
        SCOPED_TRACE(testing::Message() << rect.x() << "," << rect.y() << " " << rect.width() << "x" << rect.height());
        const ImageLoad part = loadImageRegion(path, rect);
        ASSERT_TRUE(part.ok()) << part.result.message.toStdString();
        EXPECT_EQ(worstDifference(part.image, whole.image.copy(rect)), 0);
    }
    // And the fitted view's decode at a half, read from the same coefficients.
    const ImageLoad half = loadImageForSize(path, QSize(48, 32));
    ASSERT_TRUE(half.ok());
    const std::optional<ImageLoad> bands = jpeg::decodeProgressiveInBands(test::readFile(path), 4, 1);
    ASSERT_TRUE(bands && bands->ok());
    EXPECT_EQ(worstDifference(bands->image, half.image), 0);
}

// A print file's inks (CMYK, or YCCK: CMYK with its first three inks as YCbCr), read from its
// coefficients as the other forms are: a rectangle and the bands give the whole decode's
// colours, with the inks inverted or not as the file's Adobe marker says.
TEST_F(TempFiles, InksGiveTheWholeDecodesPixels)
{
    const QSize size(333, 250);
    auto inks = [&size](J_COLOR_SPACE stored, bool adobeMarker) {
        QByteArray bytes = test::libjpegFile(
            size.width(), size.height(), 4, JCS_CMYK, [&size](int y) { return detailedRow(size.width(), y, 4); },
            [stored](jpeg_compress_struct* c) {
                jpeg_set_quality(c, 90, TRUE);
                jpeg_set_colorspace(c, stored);
                c->comp_info[0].h_samp_factor = stored == JCS_YCCK ? 2 : 1;
                c->comp_info[0].v_samp_factor = stored == JCS_YCCK ? 2 : 1;
                jpeg_simple_progression(c);
            });
        const qsizetype adobe = bytes.indexOf(QByteArray("\xFF\xEE", 2));
        EXPECT_GT(adobe, 0);
        if (!adobeMarker)
            bytes.remove(adobe, 2 + (uchar(bytes[adobe + 2]) << 8 | uchar(bytes[adobe + 3])));
        return bytes;
    };
    const struct
    {
        const char* form;
        QByteArray bytes;
    } forms[] = {
        {"CMYK", inks(JCS_CMYK, true)},
        {"CMYK without an Adobe marker", inks(JCS_CMYK, false)},
        {"YCCK, 4:2:0", inks(JCS_YCCK, true)},
    };
    for (const auto& f : forms) {
        SCOPED_TRACE(f.form);
        const QString path = write(f.bytes);
        const ImageLoad whole = jpeg::decode(f.bytes);
        ASSERT_TRUE(whole.ok()) << whole.result.message.toStdString();
        for (const QRect rect : {QRect(0, 0, 333, 250), QRect(100, 70, 120, 90), QRect(332, 249, 1, 1)}) {
            const std::optional<ImageLoad> load = region::readProgressiveJpegRegion(path, rect, size);
            ASSERT_TRUE(load.has_value());
            ASSERT_TRUE(load->ok()) << load->result.message.toStdString();
            EXPECT_EQ(worstDifference(load->image, whole.image.copy(rect)), 0);
        }
        for (const unsigned scale : {8u, 2u}) {
            const std::optional<ImageLoad> bands = jpeg::decodeProgressiveInBands(f.bytes, scale, 1);
            ASSERT_TRUE(bands && bands->ok());
            const ImageLoad reference = jpeg::decode(
                f.bytes, scale == 8 ? QSize() : QSize(size.width() * int(scale) / 8, size.height() * int(scale) / 8));
            ASSERT_EQ(bands->image.size(), reference.image.size());
            EXPECT_EQ(worstDifference(bands->image, reference.image), 0) << scale;
        }
    }
}

TEST_F(TempFiles, FormsItDoesNotReadAreLeftToTheWholeDecode)
{
    const QByteArray rgb(3 * 64, '\x50');
    const struct
    {
        const char* form;
        QByteArray bytes;
    } forms[] = {
        {"baseline", test::libjpegFile(64, 64, 3, JCS_RGB, rgb, nullptr)},
        {"arithmetic coding", test::libjpegFile(64, 64, 3, JCS_RGB, rgb,
                                                [](jpeg_compress_struct* c) {
                                                    jpeg_simple_progression(c);
                                                    c->arith_code = TRUE;
                                                })},
        {"colour stored as RGB", test::libjpegFile(64, 64, 3, JCS_RGB, rgb,
                                                   [](jpeg_compress_struct* c) {
                                                       jpeg_set_colorspace(c, JCS_RGB);
                                                       jpeg_simple_progression(c);
                                                   })},
        {"not a JPEG", QByteArray("GIF89a and more bytes")},
    };
    for (const auto& f : forms) {
        SCOPED_TRACE(f.form);
        const QString path = write(f.bytes);
        EXPECT_FALSE(region::readProgressiveJpegRegion(path, QRect(8, 8, 16, 16), QSize(64, 64)).has_value());
    }
}

TEST_F(TempFiles, CutOrDamagedFileFailsAndSaysWhy)
{
    const Coding c{"colour420", 3, 2, 2, 0, false};
    const QSize size(160, 120);
    const QByteArray whole = progressiveFile(c, size.width(), size.height());
    // Cut in the first scan and in a later one: what the scans hold, as the whole decode shows
    // it, and incomplete. Only the end-of-image marker missing: whole.
    for (const qsizetype keep : {whole.size() / 8, whole.size() * 3 / 4, whole.size() - 2}) {
        SCOPED_TRACE(keep);
        const QRect rect(10, 10, 50, 50);
        const std::optional<ImageLoad> load = region::readProgressiveJpegRegion(write(whole.left(keep)), rect, size);
        ASSERT_TRUE(load.has_value());
        ASSERT_TRUE(load->ok()) << load->result.message.toStdString();
        EXPECT_EQ(load->incomplete, keep == whole.size() - 2 ? QString() : QStringLiteral("JPEG data ends early"));
        EXPECT_EQ(load->image, wholeCut(whole.left(keep), rect));
    }
    // A scan whose band ends before it starts: refused. A scan's data overwritten with a code
    // that no table has is read on as libjpeg reads it, to the same pixels, never into other
    // memory.
    QByteArray badBand = whole;
    const qsizetype secondScan =
        badBand.indexOf(QByteArray("\xFF\xDA", 2), badBand.indexOf(QByteArray("\xFF\xDA", 2)) + 2);
    ASSERT_GT(secondScan, 0);
    const int count = uchar(badBand[secondScan + 4]);
    badBand[secondScan + 5 + 2 * count] = char(9); // Ss
    badBand[secondScan + 6 + 2 * count] = char(3); // Se
    QByteArray badCodes = whole;
    for (qsizetype i = secondScan + 20; i < secondScan + 60; ++i)
        badCodes[i] = char(0xFE);
    const std::optional<ImageLoad> refused =
        region::readProgressiveJpegRegion(write(badBand), QRect(0, 0, 50, 50), size);
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->result.status, ImageStatus::NotAPicture);
    EXPECT_EQ(refused->result.message, QStringLiteral("JPEG data is damaged"));
    const std::optional<ImageLoad> readOn =
        region::readProgressiveJpegRegion(write(badCodes), QRect(0, 0, 50, 50), size);
    ASSERT_TRUE(readOn.has_value());
    ASSERT_TRUE(readOn->ok()) << readOn->result.message.toStdString();
    EXPECT_EQ(readOn->image, wholeCut(badCodes, QRect(0, 0, 50, 50)));
}

TEST_F(TempFiles, FileShortenedAfterOpeningIsCutNotACrash)
{
    // The file is read through a window, never mapped: bytes gone from under the reader are
    // the data's end (a mapping would end the program with SIGBUS there).
    const Coding c{"colour420", 3, 2, 2, 0, false};
    const QByteArray whole = progressiveFile(c, 1200, 900);
    ASSERT_GT(whole.size(), qsizetype(jpeg::ScanBytes::kWindowBytes / 4));
    for (const qsizetype keep : {whole.size() / 50, whole.size() / 3, whole.size() - 3}) {
        SCOPED_TRACE(keep);
        const QString path = write(whole);
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
        ASSERT_GE(fd, 0);
        jpeg::ScanBytes bytes(fd, size_t(whole.size()));
        ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), off_t(keep)), 0);
        jpeg::ScanFrame frame;
        const jpeg::ScanOutcome outcome = jpeg::readScans(bytes, {}, frame);
        EXPECT_TRUE(outcome == jpeg::ScanOutcome::Truncated || outcome == jpeg::ScanOutcome::EndsEarly);
        EXPECT_TRUE(bytes.shortened());
        ::close(fd);
    }
}

TEST_F(TempFiles, FileRewrittenInPlaceDuringReadsIsCutOrChangedNotACrash)
{
    // Another program writes the picture anew in place (shortened to nothing, then written
    // again) again and again while rectangles are read: each read gives the rectangle or says
    // the file was cut, damaged or changed.
    const Coding c{"colour420", 3, 2, 2, 0, false};
    const QSize size(1600, 1200);
    const QByteArray whole = progressiveFile(c, size.width(), size.height());
    const QString path = write(whole);
    const QRect rect(700, 500, 300, 200);
    const QImage expected = wholeCut(whole, rect);
    std::atomic<bool> done{false};
    std::thread writer([&] {
        const QByteArray name = QFile::encodeName(path);
        while (!done) {
            const int fd = ::open(name.constData(), O_WRONLY | O_TRUNC);
            if (fd < 0)
                return;
            for (qsizetype at = 0; at < whole.size();) {
                const ssize_t n =
                    ::write(fd, whole.constData() + at, size_t(std::min<qsizetype>(65536, whole.size() - at)));
                if (n <= 0)
                    break;
                at += n;
            }
            ::close(fd);
            // Now and then the file stands whole for a while.
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
    });
    const QStringList reasons = {QStringLiteral("JPEG data ends early"), QStringLiteral("JPEG data is damaged"),
                                 QStringLiteral("the file changed while it was read")};
    int read = 0, refused = 0;
    for (int round = 0; round < 40; ++round) {
        const std::optional<ImageLoad> load = region::readProgressiveJpegRegion(path, rect, size);
        if (!load.has_value()) {
            ++refused; // shortened below its header: not taken for a progressive file
            continue;
        }
        if (load->ok()) {
            ++read;
            EXPECT_EQ(worstDifference(load->image, expected), 0);
        } else {
            ++refused;
            EXPECT_TRUE(reasons.contains(load->result.message)) << load->result.message.toStdString();
        }
    }
    done = true;
    writer.join();
    std::printf("rectangles read %d, refused as cut or changed %d\n", read, refused);
}

TEST_F(TempFiles, HugePictureRectangleInBoundedMemory)
{
    // 14000 x 14000 in 4:2:0: libjpeg would hold 588 MB of coefficients for any part of it.
    const QSize size(14000, 14000);
    // Waves along each axis, computed once, with noise: a picture that compresses as a photograph.
    std::vector<float> across(size_t(size.width()) * 3);
    for (int x = 0; x < size.width(); ++x)
        for (int c = 0; c < 3; ++c)
            across[size_t(x) * 3 + size_t(c)] = float(90 * std::sin(x * (0.0013 + 0.0004 * c)));
    const QString path = write(test::libjpegFile(
        size.width(), size.height(), 3, JCS_RGB,
        [&](int y) {
            QByteArray row(size.width() * 3, '\0');
            uint32_t seed = uint32_t(y) * 2654435761u + 7;
            const float down = float(std::cos(y * 0.0021));
            for (int i = 0; i < row.size(); ++i) {
                seed = seed * 1103515245u + 12345u;
                row[i] = char(std::clamp(128 + int(across[size_t(i)] * down) + int((seed >> 16) % 13) - 6, 0, 255));
            }
            return row;
        },
        [](jpeg_compress_struct* cinfo) {
            jpeg_set_quality(cinfo, 90, TRUE);
            jpeg_simple_progression(cinfo);
        }));
    const QRect rect(5003, 7001, 4096, 4096);
    // Read as the actual-size view reads as it scrolls: one rectangle after another, each on
    // a thread of a pool, whose threads stay. What a read took is given back to the system,
    // not kept by the thread: a later read on another thread peaks no higher than the first.
    constexpr int kReads = 3;
    qint64 peaks[kReads] = {};
    const auto peak = test::runMeasuringPeak([&] {
        std::mutex mutex;
        std::condition_variable changed;
        int turn = 0;
        std::vector<std::thread> threads;
        for (int i = 0; i < kReads; ++i)
            threads.emplace_back([&, i] {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return turn == i; });
                {
                    QElapsedTimer timer;
                    timer.start();
                    test::resetPeakResident();
                    const std::optional<ImageLoad> load = region::readProgressiveJpegRegion(path, rect, size);
                    peaks[i] = test::statusBytes("VmHWM:");
                    EXPECT_TRUE(load.has_value() && load->ok() && load->image.size() == rect.size()) << "read " << i;
                    if (i == 0)
                        std::printf("14000 x 14000 progressive, 4096 x 4096 rectangle: %lld ms\n",
                                    qlonglong(timer.elapsed()));
                }
                ++turn;
                changed.notify_all();
                changed.wait(lock, [&] { return turn == kReads; });
            });
        for (std::thread& thread : threads)
            thread.join();
        for (int i = 1; i < kReads; ++i)
            EXPECT_LT(peaks[i], peaks[0] + (qint64(8) << 20))
                << "read " << i << " on its own thread: " << (peaks[i] >> 20) << " MB, the first " << (peaks[0] >> 20);
    });
    ASSERT_TRUE(peak.has_value());
    std::printf("peak growth %lld MB\n", qlonglong(peak->growth() >> 20));
    EXPECT_LT(peak->growth(), qint64(256) << 20);
}

} // namespace
} // namespace zv
