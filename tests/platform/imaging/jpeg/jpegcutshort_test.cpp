// JPEGs cut short, as a transfer from a camera or phone that was interrupted leaves them: every
// road (the thumbnail's reduced decode, the whole picture, the bands of a huge one, a rectangle
// at full size) shows what decoded with the rest grey, as libjpeg fills it, and says the
// picture is incomplete; the roads give the same pixels. Beside them, the files that make a
// reader hold more than the picture: a video after the picture's end, an arithmetic-coded
// progressive header claiming a huge picture, an Exif thumbnail claiming one, and a restart
// interval without its markers, which every road reads alike.

#include "platform/imaging/imagefile.h"
#include "platform/imaging/imageregion.h"
#include "platform/imaging/imagingcomponent.h"
#include "platform/imaging/jpeg/jpegcodec.h"
#include "platform/imaging/jpeg/jpegprogressivebands.h"
#include "platform/imaging/jpeg/jpegscans.h"

#include "tests/platform/imaging/imagefixtures.h"
#include "tests/support/peakrss.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdio>

#include <jpeglib.h>
#include <unistd.h>

namespace zv {
namespace {

const QString kEndsEarly = QStringLiteral("JPEG data ends early");

QByteArray baselinePhoto(int width, int height)
{
    return *jpeg::encode(test::pictureOf(width, height, false), 90);
}

// A photo, progressive or not, whole and cut where `keep` says.
std::pair<QByteArray, QByteArray> cutPhoto(QSize size, bool progressive, qsizetype (*keep)(const QByteArray&))
{
    const QByteArray baseline = baselinePhoto(size.width(), size.height());
    const QByteArray whole = progressive ? test::progressiveCopy(baseline) : baseline;
    return {whole, whole.left(keep(whole))};
}

// Where the first scan's data ends: the first marker after it that is not a restart marker.
qsizetype firstScanEnd(const QByteArray& bytes)
{
    const qsizetype sos = bytes.indexOf("\xFF\xDA");
    const qsizetype data = sos + 2 + ((uchar(bytes[sos + 2]) << 8) | uchar(bytes[sos + 3]));
    for (qsizetype i = data; i + 1 < bytes.size(); ++i) {
        const uchar next = uchar(bytes[i + 1]);
        if (uchar(bytes[i]) == 0xFF && next != 0x00 && !(next >= 0xD0 && next <= 0xD7))
            return i;
    }
    return bytes.size();
}

bool isGrey(QRgb pixel)
{
    return std::abs(qRed(pixel) - 128) <= 2 && std::abs(qGreen(pixel) - 128) <= 2 && std::abs(qBlue(pixel) - 128) <= 2;
}

struct CutCase
{
    const char* name;
    bool progressive;
    // Where the file is cut: the bytes kept, from the whole file.
    qsizetype (*keep)(const QByteArray& whole);
    bool lastRowGrey; // the rest holds no coefficient at all
};

class CutShortJpeg : public testing::TestWithParam<CutCase>
{
};

TEST_P(CutShortJpeg, EveryRoadShowsWhatDecodedTheRestGreyAndSaysSo)
{
    const CutCase& c = GetParam();
    const QSize size(640, 480);
    const auto [whole, cut] = cutPhoto(size, c.progressive, c.keep);
    const QString path = test::tempDir() + QStringLiteral("/cut.jpg");
    ASSERT_TRUE(test::writeFile(path, cut));

    const ImageLoad full = loadImage(path);
    ASSERT_TRUE(full.ok()) << full.result.message.toStdString();
    EXPECT_EQ(full.incomplete, kEndsEarly);
    EXPECT_EQ(full.fullSize, size);
    ASSERT_EQ(full.image.size(), size);
    const QImage uncut = jpeg::decode(whole).image;
    if (!c.progressive) // the rows before the cut are the picture's own
        EXPECT_EQ(full.image.copy(0, 0, size.width(), 16), uncut.copy(0, 0, size.width(), 16));
    if (c.lastRowGrey) {
        const int last = size.height() - 1;
        for (int x = 0; x < size.width(); x += 37)
            EXPECT_TRUE(isGrey(full.image.pixel(x, last))) << x << " " << std::hex << full.image.pixel(x, last);
    }
    EXPECT_GT(test::meanDifference(full.image, uncut), 1.0) << "the cut shows";

    // The same pixels from the bytes held, from a rectangle at full size, and in bands.
    const ImageLoad held = jpeg::decode(cut);
    EXPECT_EQ(held.incomplete, kEndsEarly);
    EXPECT_EQ(held.image, full.image);
    // Every rectangle carries the picture's note, the one above the cut too.
    for (const QRect rect : {QRect(QPoint(0, 0), size), QRect(520, 380, 100, 90), QRect(10, 0, 100, 16)}) {
        const ImageLoad part = loadImageRegion(path, rect);
        ASSERT_TRUE(part.ok()) << part.result.message.toStdString();
        EXPECT_EQ(part.image, full.image.copy(rect)) << rect.x();
        EXPECT_EQ(part.incomplete, kEndsEarly) << rect.x() << "," << rect.y();
    }
    if (c.progressive) {
        const std::optional<ImageLoad> bands = jpeg::decodeProgressiveInBands(cut, 8, 64 << 10);
        ASSERT_TRUE(bands.has_value());
        ASSERT_TRUE(bands->ok()) << bands->result.message.toStdString();
        EXPECT_EQ(bands->incomplete, kEndsEarly);
        EXPECT_EQ(bands->image, full.image);
    }
    // The thumbnail's reduced decode shows the same at its size.
    const ImageLoad thumbnail = loadImageForSize(path, QSize(80, 60));
    ASSERT_TRUE(thumbnail.ok()) << thumbnail.result.message.toStdString();
    EXPECT_EQ(thumbnail.incomplete, kEndsEarly);
    ASSERT_EQ(thumbnail.image.size(), QSize(80, 60));
    EXPECT_LT(test::meanDifference(thumbnail.image,
                                   full.image.scaled(80, 60, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)),
              6.0);
}

INSTANTIATE_TEST_SUITE_P(Cuts, CutShortJpeg,
                         testing::Values(CutCase{"baseline_at_30_percent", false,
                                                 [](const QByteArray& w) { return w.size() * 3 / 10; }, true},
                                         CutCase{"baseline_at_70_percent", false,
                                                 [](const QByteArray& w) { return w.size() * 7 / 10; }, true},
                                         CutCase{"progressive_in_its_first_scan", true,
                                                 [](const QByteArray& w) {
                                                     const qsizetype sos = w.indexOf("\xFF\xDA");
                                                     return (sos + firstScanEnd(w)) / 2;
                                                 },
                                                 true},
                                         CutCase{"progressive_at_half", true,
                                                 [](const QByteArray& w) { return w.size() / 2; }, false},
                                         CutCase{"progressive_inside_a_marker_segment", true,
                                                 [](const QByteArray& w) { return firstScanEnd(w) + 3; }, false}),
                         [](const testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

// A file cut before its first scan holds no picture; one lacking only its end marker is whole.
TEST(CutShortJpegEdges, BeforeTheFirstScanRefusedWithoutTheEndMarkerWhole)
{
    const QByteArray whole = baselinePhoto(320, 240);
    const QString path = test::tempDir() + QStringLiteral("/edge.jpg");
    ASSERT_TRUE(test::writeFile(path, whole.left(whole.indexOf("\xFF\xDA") + 4)));
    for (const ImageLoad& load : {loadImage(path), loadImageForSize(path, QSize(40, 30))}) {
        EXPECT_EQ(load.result.status, ImageStatus::NotAPicture);
        EXPECT_EQ(load.result.message, kEndsEarly);
    }
    ASSERT_TRUE(test::writeFile(path, whole.left(whole.size() - 2)));
    const ImageLoad load = loadImage(path);
    ASSERT_TRUE(load.ok()) << load.result.message.toStdString();
    EXPECT_TRUE(load.incomplete.isEmpty());
    EXPECT_EQ(load.image, jpeg::decode(whole).image);
}

// The note is the picture's, on every road: a file that lacks only its end marker is whole,
// progressive, of one scan or of a scan for each component; one that lacks a scan, or part of
// one, is not, also where a road passes over that scan's data (the thumbnail of a progressive
// file reads no luminance detail).
struct EndCase
{
    const char* name;
    bool progressive;
    qsizetype (*keep)(const QByteArray& whole);
    bool incomplete;
    bool scanPerComponent = false; // not progressive, its components in scans of their own
};

// Where the last scan's data starts.
qsizetype lastScanData(const QByteArray& w)
{
    const qsizetype sos = w.lastIndexOf("\xFF\xDA");
    return sos + 2 + ((uchar(w[sos + 2]) << 8) | uchar(w[sos + 3]));
}

class JpegEnd : public testing::TestWithParam<EndCase>
{
};

TEST_P(JpegEnd, EveryRoadGivesThePicturesNote)
{
    const EndCase& c = GetParam();
    const QSize size(640, 480);
    auto [whole, cut] = cutPhoto(size, c.progressive, c.keep);
    if (c.scanPerComponent) {
        whole = test::scanPerComponentCopy(whole);
        cut = whole.left(c.keep(whole));
    }
    const QString path = test::tempDir() + QStringLiteral("/end.jpg");
    ASSERT_TRUE(test::writeFile(path, cut));
    const QString note = c.incomplete ? kEndsEarly : QString();
    struct Road
    {
        const char* name;
        ImageLoad load;
    };
    std::vector<Road> roads = {{"whole", loadImage(path)},
                               {"thumbnail", loadImageForSize(path, QSize(80, 60))},
                               {"half", loadImageForSize(path, QSize(320, 240))},
                               {"bytes", loadImageData(cut)},
                               {"top_rectangle", loadImageRegion(path, QRect(40, 0, 200, 24))},
                               {"bottom_rectangle", loadImageRegion(path, QRect(400, 440, 200, 40))}};
    if (c.progressive) {
        std::optional<ImageLoad> bands = jpeg::decodeProgressiveInBands(cut, 8, 64 << 10);
        ASSERT_TRUE(bands.has_value());
        roads.push_back({"bands", *bands});
    }
    for (const Road& road : roads) {
        ASSERT_TRUE(road.load.ok()) << road.name << ": " << road.load.result.message.toStdString();
        EXPECT_EQ(road.load.incomplete, note) << road.name;
    }
    if (!c.incomplete)
        EXPECT_EQ(roads[0].load.image, jpeg::decode(whole).image);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, JpegEnd,
    testing::Values(
        EndCase{"baseline_without_its_end_marker", false, [](const QByteArray& w) { return w.size() - 2; }, false},
        EndCase{"progressive_without_its_end_marker", true, [](const QByteArray& w) { return w.size() - 2; }, false},
        EndCase{"progressive_without_its_last_scan", true,
                [](const QByteArray& w) { return w.lastIndexOf("\xFF\xDA"); }, true},
        EndCase{"progressive_cut_inside_its_last_scan", true,
                [](const QByteArray& w) { return (lastScanData(w) + w.size()) / 2; }, true},
        EndCase{"baseline_cut_below_the_top_rectangle", false, [](const QByteArray& w) { return w.size() / 2; }, true},
        EndCase{"scan_per_component_without_its_end_marker", false, [](const QByteArray& w) { return w.size() - 2; },
                false, true},
        EndCase{"scan_per_component_without_its_last_scan", false,
                [](const QByteArray& w) { return w.lastIndexOf("\xFF\xDA"); }, true, true},
        EndCase{"scan_per_component_cut_inside_its_last_scan", false,
                [](const QByteArray& w) { return (lastScanData(w) + w.size()) / 2; }, true, true},
        EndCase{"scan_per_component_cut_inside_its_first_scan", false,
                [](const QByteArray& w) { return (w.indexOf("\xFF\xDA") + firstScanEnd(w)) / 2; }, true, true}),
    [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

// A motion photo: the picture, then a video after its end marker. Only the picture is read.
TEST(JpegFileBounds, TheDataAfterThePicturesEndIsNeverRead)
{
    const QByteArray photo = baselinePhoto(640, 480);
    const QString path = test::tempDir() + QStringLiteral("/motion.jpg");
    ASSERT_TRUE(test::writeFile(path, photo));
    // 600 MB after it, as a hole the file system does not store.
    ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), off_t(photo.size()) + (off_t(600) << 20)), 0);
    for (const QSize wanted : {QSize(), QSize(160, 120)}) {
        const test::ChildLoad load = test::loadForSizeInChild(path, wanted);
        ASSERT_TRUE(load.reported);
        EXPECT_TRUE(load.ok);
        EXPECT_LT(load.peakBytes, qint64(96) << 20) << "peak " << load.peakBytes / (1024 * 1024) << " MB";
    }
    const ImageLoad whole = loadImage(path);
    ASSERT_TRUE(whole.ok()) << whole.result.message.toStdString();
    EXPECT_TRUE(whole.incomplete.isEmpty());
    EXPECT_EQ(whole.image, jpeg::decode(photo).image);
}

// A progressive file libjpeg alone reads (arithmetic-coded) claiming 14000 x 14000 pixels in a
// few hundred bytes: libjpeg would hold 1.2 GB of coefficients. Refused with the reason on every
// road, and its estimate counts no more than its refusal holds.
TEST(JpegFileBounds, ArithmeticCodedProgressiveClaimingAHugePictureIsRefused)
{
    const QByteArray small =
        test::libjpegFile(16, 16, 3, JCS_RGB, QByteArray(48, char(90)), [](jpeg_compress_struct* c) {
            c->arith_code = TRUE;
            jpeg_simple_progression(c);
        });
    QByteArray huge = small;
    const qsizetype sof = huge.indexOf("\xFF\xCA");
    ASSERT_GT(sof, 0);
    for (const int at : {5, 7}) { // height, then width
        huge[sof + at] = char(14000 >> 8);
        huge[sof + at + 1] = char(14000 & 0xFF);
    }
    const QString path = test::tempDir() + QStringLiteral("/arith.jpg");
    ASSERT_TRUE(test::writeFile(path, huge));
    const auto peak = test::runMeasuringPeak([&] {
        for (const ImageLoad& load : {loadImage(path), loadImageForSize(path, QSize(160, 120)),
                                      loadImageRegion(path, QRect(7000, 7000, 300, 200))}) {
            EXPECT_EQ(load.result.status, ImageStatus::TooLarge);
            EXPECT_EQ(load.result.message, jpeg::tooMuchMemory());
        }
    });
    ASSERT_TRUE(peak.has_value());
    EXPECT_LT(peak->growth(), qint64(32) << 20);
    EXPECT_LT(decodeMemoryEstimate(path, QSize(160, 120)), qint64(16) << 20);
    // The small one is read, and its estimate counts libjpeg's coefficients.
    ASSERT_TRUE(test::writeFile(path, small));
    EXPECT_TRUE(loadImage(path).ok());
    EXPECT_GE(decodeMemoryEstimate(path, QSize(8, 8)), 6 * 64 * 2); // six blocks' coefficients
}

// The Exif thumbnail every JPEG's thumbnail tries first: one that claims a huge picture, or is
// of another type, is refused from its header; a picture whose data ends early gives none.
TEST(JpegPreview, ThumbnailsClaimingHugePicturesOrOfOtherTypesAreNeverDecoded)
{
    const QByteArray photo = baselinePhoto(640, 480);
    const QByteArray stamp = baselinePhoto(160, 120);
    struct Case
    {
        const char* name;
        QByteArray thumbnail;
        ImageStatus status;
    };
    const Case cases[] = {
        {"a JPEG claiming 14000 x 14000", test::jpegClaimingSize(stamp, 14000, 14000), ImageStatus::TooLarge},
        {"a progressive JPEG claiming 14000 x 10500",
         test::jpegClaimingSize(test::progressiveCopy(stamp), 14000, 10500), ImageStatus::TooLarge},
        {"a GIF claiming 14000 x 14000", test::gifHeaderClaiming(14000, 14000), ImageStatus::NotAPicture},
        {"a PNG", test::encodedByQt(test::pictureOf(160, 120, false), "png"), ImageStatus::NotAPicture},
    };
    const QString path = test::tempDir() + QStringLiteral("/stamped.jpg");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray file = test::jpegWithExifThumbnail(photo, c.thumbnail);
        ASSERT_FALSE(file.isEmpty());
        ASSERT_TRUE(test::writeFile(path, file));
        const auto peak = test::runMeasuringPeak([&] {
            ImagingComponent lead;
            EXPECT_EQ(lead.previewInfo(path).status, c.status);
            EXPECT_EQ(lead.previewInfoData(file).status, c.status);
            EXPECT_EQ(lead.loadPreview(path).status, c.status);
            EXPECT_EQ(lead.loadPreviewData(file).status, c.status);
            EXPECT_FALSE(lead.hasBitmap());
        });
        ASSERT_TRUE(peak.has_value());
        EXPECT_LT(peak->growth(), qint64(32) << 20);
    }
    // A sound thumbnail is read; not once the picture is cut short, whose preview would show
    // what it no longer holds.
    const QByteArray stamped = test::jpegWithExifThumbnail(photo, stamp);
    ASSERT_TRUE(test::writeFile(path, stamped));
    ImagingComponent lead;
    ASSERT_TRUE(lead.previewInfo(path).ok());
    EXPECT_EQ(QSize(lead.previewWidth(), lead.previewHeight()), QSize(160, 120));
    ASSERT_TRUE(lead.loadPreview(path).ok());
    EXPECT_EQ(lead.bitmap().size(), QSize(160, 120));
    const QByteArray cut = stamped.left(stamped.size() * 6 / 10);
    ASSERT_TRUE(test::writeFile(path, cut));
    ImagingComponent other;
    EXPECT_FALSE(other.loadPreview(path).ok());
    EXPECT_FALSE(other.loadPreviewData(cut).ok());
}

// A progressive file whose restart interval is one unit but whose data has no restart markers:
// libjpeg passes over the data to the next marker at the first boundary and leaves the rest of
// each scan empty. The thumbnail, the whole picture and a rectangle read it alike.
TEST(JpegRestarts, AnIntervalWithoutItsMarkersReadsAlikeOnEveryRoad)
{
    const QImage picture = test::pictureOf(320, 240, false);
    QByteArray bytes = test::libjpegFile(
        320, 240, 3, JCS_RGB,
        [&](int y) { return test::rgbRow(320, y, [&](int x, int r) { return picture.pixel(x, r); }); },
        [](jpeg_compress_struct* c) {
            c->restart_interval = 1;
            jpeg_simple_progression(c);
        });
    // The restart markers taken out of the data.
    QByteArray stripped;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (uchar(bytes[i]) == 0xFF && i + 1 < bytes.size() && uchar(bytes[i + 1]) >= 0xD0 &&
            uchar(bytes[i + 1]) <= 0xD7) {
            ++i;
            continue;
        }
        stripped.append(bytes[i]);
    }
    ASSERT_LT(stripped.size(), bytes.size());
    const QString path = test::tempDir() + QStringLiteral("/restarts.jpg");
    ASSERT_TRUE(test::writeFile(path, stripped));
    const ImageLoad whole = loadImage(path);
    ASSERT_TRUE(whole.ok()) << whole.result.message.toStdString();
    for (const QRect rect : {QRect(0, 0, 320, 240), QRect(100, 60, 120, 90)}) {
        const ImageLoad part = loadImageRegion(path, rect);
        ASSERT_TRUE(part.ok()) << part.result.message.toStdString();
        EXPECT_EQ(part.image, whole.image.copy(rect));
    }
    const std::optional<ImageLoad> bands = jpeg::decodeProgressiveInBands(stripped, 8, 16 << 10);
    ASSERT_TRUE(bands && bands->ok());
    EXPECT_EQ(bands->image, whole.image);
    const ImageLoad thumbnail = loadImageForSize(path, QSize(40, 30));
    ASSERT_TRUE(thumbnail.ok()) << thumbnail.result.message.toStdString();
    EXPECT_LT(test::meanDifference(thumbnail.image,
                                   whole.image.scaled(40, 30, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)),
              6.0);
}

} // namespace
} // namespace zv
