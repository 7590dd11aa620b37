// JPEGs damaged in place, as bit rot on a card or disk leaves them (a sector zeroed, bits
// flipped in the coded data, a marker broken): libjpeg decodes on past such damage and calls the
// data corrupt, and every road (the whole picture, the bytes held, the thumbnail, the view, a
// rectangle at full size above the damage and across it, the bands of a progressive file) shows
// what decoded and says the data is damaged; the same files undamaged say nothing. The Exif
// preview serves at once: the album's thumbnails check the data afterwards.

#include "platform/imaging/imagefile.h"
#include "platform/imaging/imagereasons.h"
#include "platform/imaging/imageregion.h"
#include "platform/imaging/imagingcomponent.h"
#include "platform/imaging/jpeg/jpegcodec.h"
#include "platform/imaging/jpeg/jpegprogressivebands.h"
#include "platform/imaging/jpeg/jpegscans.h"

#include "tests/platform/imaging/imagefixtures.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <csetjmp>
#include <cstdio>
#include <functional>
#include <string_view>
#include <vector>

#include <jpeglib.h>

namespace zv {
namespace {

struct Original
{
    const char* name;
    bool progressive;
    int restartRows; // restart markers after this many rows of MCUs; 0: none
};

// A photo-like picture of 640 x 480 (noise over a gradient, so that its coded data is long),
// written by libjpeg as the original says, with an Exif thumbnail.
QByteArray photo(const Original& original)
{
    constexpr int kWidth = 640, kHeight = 480;
    uint32_t seed = 7;
    const QByteArray jpeg = test::libjpegFile(
        kWidth, kHeight, 3, JCS_RGB,
        [&](int y) {
            QByteArray row(kWidth * 3, '\0');
            for (int i = 0; i < row.size(); ++i)
                row[i] = char(((i / 3 + y) / 3 + ((seed = seed * 1103515245 + 12345) >> 27)) & 0xFF);
            return row;
        },
        [&](jpeg_compress_struct* c) {
            jpeg_set_quality(c, 90, TRUE);
            c->restart_in_rows = original.restartRows;
            if (original.progressive)
                jpeg_simple_progression(c);
        });
    return test::jpegWithExifThumbnail(jpeg, *jpeg::encode(test::pictureOf(160, 120, false), 80));
}

// The file's entropy-coded bytes (each scan's data, restart markers within it), in order.
std::vector<std::pair<qsizetype, qsizetype>> scanData(const QByteArray& bytes)
{
    std::vector<std::pair<qsizetype, qsizetype>> ranges;
    for (qsizetype sos = bytes.indexOf("\xFF\xDA"); sos >= 0; sos = bytes.indexOf("\xFF\xDA", sos + 2)) {
        const qsizetype data = sos + 2 + ((uchar(bytes[sos + 2]) << 8) | uchar(bytes[sos + 3]));
        qsizetype end = data;
        while (end + 1 < bytes.size() && !(uchar(bytes[end]) == 0xFF && bytes[end + 1] != 0 &&
                                           !(uchar(bytes[end + 1]) >= 0xD0 && uchar(bytes[end + 1]) <= 0xD7)))
            ++end;
        ranges.emplace_back(data, end);
        sos = end - 2;
    }
    return ranges;
}

// The file's byte at `share` of its coded data.
qsizetype codedByteAt(const QByteArray& bytes, double share)
{
    qsizetype total = 0;
    for (const auto& [from, to] : scanData(bytes))
        total += to - from;
    auto left = qsizetype(double(total) * share);
    for (const auto& [from, to] : scanData(bytes)) {
        if (left < to - from)
            return from + left;
        left -= to - from;
    }
    return -1;
}

struct Damage
{
    const char* name;
    std::function<QByteArray(QByteArray)> make; // the damaged file
    bool needsMarkers = false;                  // markers inside the coded data: restart markers or scans
};

QByteArray zeroedSector(QByteArray bytes, qsizetype length)
{
    const qsizetype at = codedByteAt(bytes, 0.5) & ~qsizetype(511);
    return bytes.replace(at, length, QByteArray(length, '\0'));
}

const Damage kDamages[] = {
    {"undamaged", [](QByteArray bytes) { return bytes; }},
    {"zeroed_512_bytes", [](QByteArray bytes) { return zeroedSector(bytes, 512); }},
    {"zeroed_4_kb", [](QByteArray bytes) { return zeroedSector(bytes, 4096); }},
    // Huffman codes often fall back into step after a flipped bit, and then libjpeg notices
    // nothing: a bit in every 64th byte of a stretch of the data.
    {"flipped_bits",
     [](QByteArray bytes) {
         const qsizetype from = codedByteAt(bytes, 0.4);
         for (qsizetype at = from; at < from + 64 * 32; at += 64)
             bytes[at] = char(bytes[at] ^ 0x10);
         return bytes;
     }},
    // The first marker past the middle of the coded data loses its second byte: its bytes read
    // as data. A restart marker, or in a progressive file the segment after a scan.
    {"broken_marker",
     [](QByteArray bytes) {
         for (qsizetype at = codedByteAt(bytes, 0.5); at + 1 < bytes.size(); ++at) {
             if (uchar(bytes[at]) == 0xFF && bytes[at + 1] != 0 && uchar(bytes[at + 1]) != 0xFF) {
                 bytes[at + 1] = 0;
                 break;
             }
         }
         return bytes;
     },
     true},
};

const Original kOriginals[] = {
    {"baseline", false, 0},
    {"progressive", true, 0},
    {"restart_markers", false, 1},
    {"progressive_restart_markers", true, 2},
};

// Whether libjpeg's own decoder, read to the end-of-image marker, warns of the data.
bool libjpegWarns(const QByteArray& bytes)
{
    struct Errors
    {
        jpeg_error_mgr pub;
        std::jmp_buf jump;
    } err;
    jpeg_decompress_struct cinfo{};
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = [](j_common_ptr c) { std::longjmp(reinterpret_cast<Errors*>(c->err)->jump, 1); };
    err.pub.output_message = [](j_common_ptr) {};
    std::vector<JSAMPLE> row;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return true;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size());
    jpeg_read_header(&cinfo, TRUE);
    jpeg_start_decompress(&cinfo);
    row.resize(size_t(cinfo.output_width) * size_t(cinfo.output_components));
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW rows[] = {row.data()};
        jpeg_read_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_decompress(&cinfo);
    const bool warned = err.pub.num_warnings > 0;
    jpeg_destroy_decompress(&cinfo);
    return warned;
}

// Every original with every damage that it can take.
std::vector<std::tuple<Original, Damage>> damagedOriginals()
{
    std::vector<std::tuple<Original, Damage>> cases;
    for (const Original& original : kOriginals)
        for (const Damage& damage : kDamages)
            if (!damage.needsMarkers || original.progressive || original.restartRows > 0)
                cases.emplace_back(original, damage);
    return cases;
}

class DamagedJpeg : public testing::TestWithParam<std::tuple<Original, Damage>>
{
};

TEST_P(DamagedJpeg, EveryRoadShowsWhatDecodedAndSaysTheDataIsDamaged)
{
    const auto& [original, damage] = GetParam();
    const QByteArray sound = photo(original);
    const QByteArray bytes = damage.make(sound);
    ASSERT_EQ(bytes.size(), sound.size());
    const bool damaged = bytes != sound;
    ASSERT_EQ(damaged, std::string_view(damage.name) != "undamaged");
    // libjpeg itself calls the damaged files corrupt, and the sound ones not.
    ASSERT_EQ(libjpegWarns(bytes), damaged);
    const QString note = damaged ? jpeg::dataDamaged() : QString();
    const QString path = test::tempDir() + QStringLiteral("/damaged.jpg");
    ASSERT_TRUE(test::writeFile(path, bytes));

    const ImageLoad whole = loadImage(path);
    ASSERT_TRUE(whole.ok()) << whole.result.message.toStdString();
    ASSERT_EQ(whole.image.size(), QSize(640, 480));
    EXPECT_EQ(whole.incomplete, note);
    if (damaged)
        EXPECT_EQ(incompleteReasonForUser(whole.incomplete),
                  QStringLiteral("不完全な画像: JPEG のデータが壊れています"));
    struct Road
    {
        const char* name;
        ImageLoad load;
        QRect rect; // of the whole picture, at full size; empty for a reduced one
    };
    std::vector<Road> roads = {
        {"from bytes", loadImageData(bytes), QRect(0, 0, 640, 480)},
        {"rectangle above the damage", loadImageRegion(path, QRect(40, 0, 200, 24)), QRect(40, 0, 200, 24)},
        {"rectangle across it", loadImageRegion(path, QRect(300, 100, 260, 300)), QRect(300, 100, 260, 300)},
        {"thumbnail", loadImageForSize(path, QSize(80, 60)), QRect()},
        {"view", loadImageForSize(path, QSize(320, 240)), QRect()},
    };
    if (original.progressive) {
        const std::optional<ImageLoad> bands = jpeg::decodeProgressiveInBands(bytes, 8, 64 << 10);
        ASSERT_TRUE(bands.has_value());
        roads.push_back({"bands", *bands, QRect(0, 0, 640, 480)});
    }
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        ASSERT_TRUE(road.load.ok()) << road.load.result.message.toStdString();
        EXPECT_EQ(road.load.incomplete, note);
        EXPECT_EQ(road.load.fullSize, QSize(640, 480));
        if (!road.rect.isEmpty()) {
            EXPECT_EQ(road.load.image, whole.image.copy(road.rect));
        } else {
            const QSize size = road.load.image.size();
            EXPECT_LT(test::meanDifference(road.load.image,
                                           whole.image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)),
                      6.0);
        }
    }
    // The Exif preview serves at once, damaged data or not: finding the damage takes the decode
    // of the thumbnail road above, which the album's thumbnails get afterwards, off the first
    // screen; a damaged picture's thumbnails are then made again from what decodes
    // (tests/control/album/previewchecks_test.cpp).
    ImagingComponent lead;
    EXPECT_TRUE(lead.loadPreview(path).ok());
    EXPECT_TRUE(lead.loadPreviewData(bytes).ok());
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedJpeg, testing::ValuesIn(damagedOriginals()), [](const auto& info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
});

} // namespace
} // namespace zv
