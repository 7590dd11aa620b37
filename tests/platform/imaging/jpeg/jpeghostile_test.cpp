// Progressive JPEGs made to cost: a file of scans past the budget, a DC value summed past an
// int, and a huge picture cut short. Each is refused with its reason (the cut one shown in
// part) on every road (the
// thumbnail's eighth, the whole decode, the bands of a huge picture, a rectangle at full
// size), in memory bounded by the picture's size. The files are written bit by bit
// (flatprogressive.h): grey, every block flat, so that a huge one is a few hundred kilobytes.

#include "platform/imaging/imageregion.h"
#include "platform/imaging/jpeg/jpegcodec.h"
#include "platform/imaging/jpeg/jpegprogressivebands.h"
#include "platform/imaging/jpeg/jpegscans.h"

#include "tests/platform/imaging/imagefixtures.h"
#include "tests/platform/imaging/jpeg/flatprogressive.h"
#include "tests/support/peakrss.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace zv {
namespace {

// Each road a progressive picture is read by, on a file written to path.
struct Road
{
    const char* name;
    std::function<ImageLoad(const QByteArray&, const QString&)> read;
};

std::vector<Road> roads(QSize size)
{
    return {
        {"eighth", [size](const QByteArray& bytes,
                          const QString&) { return jpeg::decode(bytes, QSize(size.width() / 8, size.height() / 8)); }},
        {"whole", [](const QByteArray& bytes, const QString&) { return jpeg::decode(bytes); }},
        {"bands",
         [](const QByteArray& bytes, const QString&) {
             // A band of a few MCU rows, as a huge picture's whole decode reads it.
             const std::optional<ImageLoad> load = jpeg::decodeProgressiveInBands(bytes, 8, 64 << 10);
             return load ? *load : ImageLoad::failure(ImageStatus::NotAPicture, QStringLiteral("not read in bands"));
         }},
        {"rectangle",
         [size](const QByteArray&, const QString& path) {
             return loadImageRegion(path, QRect(size.width() / 3, size.height() / 3, 100, 60));
         }},
    };
}

// The scans' work is bounded, not their count: a valid file of hundreds of scans reads (a
// 12-megapixel photo written with 200 scans, an encoder's script stopping at any count); one
// whose scans pass over more blocks than the budget is refused on every road.
TEST(HostileProgressiveJpeg, ScansPastTheBudgetAreRefusedOnEveryRoad)
{
    const QString path = test::tempDir() + QStringLiteral("/scans.jpg");
    struct Case
    {
        QSize size;
        int scans;
        bool read;
    };
    for (const Case c : {Case{QSize(1000, 700), 12, true}, Case{QSize(1000, 700), 694, true},
                         Case{QSize(4000, 3000), 200, true}, Case{QSize(4800, 4800), 800, false}}) {
        const QByteArray bytes = test::flatProgressive(c.size.width(), c.size.height(), c.scans);
        ASSERT_TRUE(test::writeFile(path, bytes));
        for (const Road& road : roads(c.size)) {
            SCOPED_TRACE(testing::Message()
                         << c.size.width() << " x " << c.size.height() << ", " << c.scans << " scans, " << road.name);
            const ImageLoad load = road.read(bytes, path);
            if (c.read) {
                ASSERT_TRUE(load.ok()) << load.result.message.toStdString();
                EXPECT_TRUE(load.incomplete.isEmpty());
                EXPECT_EQ(load.image.pixel(load.image.width() / 2, load.image.height() / 2), qRgb(128, 128, 128));
            } else {
                EXPECT_EQ(load.result.status, ImageStatus::TooLarge);
                EXPECT_EQ(load.result.message, jpeg::tooManyScans());
                EXPECT_TRUE(load.image.isNull());
            }
        }
    }
}

// A huge picture of 694 scans (614 KB) is refused from its markers alone: no road holds its
// coefficients or passes over its blocks scan after scan.
TEST(HostileProgressiveJpeg, HugePictureOfManyScansRefusedWithinItsHeader)
{
    const QSize size(14000, 14000);
    const QByteArray bytes = test::flatProgressive(size.width(), size.height(), 694);
    const QString path = test::tempDir() + QStringLiteral("/hugescans.jpg");
    ASSERT_TRUE(test::writeFile(path, bytes));
    const auto peak = test::runMeasuringPeak([&] {
        for (const Road& road : roads(size)) {
            if (QByteArray(road.name) == "bands")
                continue; // reached through the whole decode of so large a picture
            SCOPED_TRACE(road.name);
            const ImageLoad load = road.read(bytes, path);
            EXPECT_EQ(load.result.message, jpeg::tooManyScans());
        }
    });
    ASSERT_TRUE(peak.has_value());
    EXPECT_LT(peak->growth(), 16 << 20);
}

// Every block's DC difference is +32767: the sum leaves an int after 65,538 blocks. libjpeg
// refuses the file there, and so does every road here (the sum is undefined behaviour in an int).
TEST(HostileProgressiveJpeg, DcSumBeyondAnIntIsRefusedOnEveryRoad)
{
    const QSize size(2048, 2056);
    const QByteArray bytes = test::flatProgressive(size.width(), size.height(), 1, 32767);
    const QString path = test::tempDir() + QStringLiteral("/dcsum.jpg");
    ASSERT_TRUE(test::writeFile(path, bytes));
    for (const Road& road : roads(size)) {
        SCOPED_TRACE(road.name);
        const ImageLoad load = road.read(bytes, path);
        EXPECT_EQ(load.result.status, ImageStatus::NotAPicture);
        EXPECT_TRUE(load.result.message.contains(QStringLiteral("DCT coefficient out of range")))
            << load.result.message.toStdString();
        EXPECT_TRUE(load.image.isNull());
    }
    // 65,536 blocks, whose sum stays within an int: read, as libjpeg reads it (the values wrap
    // in 16 bits).
    const QByteArray within = test::flatProgressive(2048, 2048, 1, 32767);
    const ImageLoad eighth = jpeg::decode(within, QSize(256, 256));
    EXPECT_TRUE(eighth.ok()) << eighth.result.message.toStdString();
}

// A huge progressive picture cut short shows what its scans hold, at the cost of its scan
// reader, never by a whole decode holding every coefficient (392 MB for this one).
TEST(HostileProgressiveJpeg, HugePictureCutShortShownWithinItsReadersMemory)
{
    // Three bits a block (a DC difference of 3), so that half the file still covers its blocks
    // by the header's count and the scans are read until the data runs out.
    const QByteArray whole = test::flatProgressive(14000, 14000, 10, 3);
    const QString path = test::tempDir() + QStringLiteral("/hugecut.jpg");
    for (const qsizetype keep : {whole.size() / 2, whole.size() * 95 / 100}) {
        SCOPED_TRACE(keep);
        ASSERT_TRUE(test::writeFile(path, whole.left(keep)));
        const test::ChildLoad load = test::loadForSizeInChild(path, QSize(160, 120));
        ASSERT_TRUE(load.reported);
        EXPECT_TRUE(load.ok);
        EXPECT_LT(load.peakBytes, qint64(96) << 20) << "peak " << load.peakBytes / (1024 * 1024) << " MB";
        const ImageLoad thumbnail = jpeg::decode(whole.left(keep), QSize(160, 120));
        ASSERT_TRUE(thumbnail.ok()) << thumbnail.result.message.toStdString();
        EXPECT_EQ(thumbnail.incomplete.toStdString(), "JPEG data ends early");
    }
}

} // namespace
} // namespace zv
