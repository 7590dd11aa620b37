// A new album holding JPEGs as transfers and encoders leave them: cut short (baseline and
// progressive), written with 200 scans, and one whose Huffman table is damaged. The first open
// takes in every picture that can be read, the cut ones with thumbnails of what they hold,
// and leaves out the one that cannot be read at all.

#include "control/base/derivednames.h"
#include "platform/imaging/imagefile.h"
#include "platform/imaging/imageregion.h"
#include "platform/imaging/jpeg/jpegcodec.h"
#include "tests/control/scenarios/hostfixture.h"
#include "tests/platform/imaging/imagefixtures.h"
#include "tests/platform/imaging/jpeg/flatprogressive.h"

#include <QImage>

namespace {

using namespace orvi;
using namespace orvi::scenario;

// A photo-like picture's baseline JPEG.
QByteArray photo()
{
    return *zv::jpeg::encode(zv::test::pictureOf(640, 480, false), 90);
}

// The JPEG with its first Huffman table over-full: three codes of one bit, taken from the
// longest length it has, so that the segment keeps its size.
QByteArray damagedTable(QByteArray jpeg)
{
    const qsizetype dht = jpeg.indexOf("\xFF\xC4");
    const qsizetype counts = dht + 5;
    for (int length = 16; length >= 2; --length) {
        if (uchar(jpeg[counts + length - 1]) >= 3) {
            jpeg[counts + length - 1] = char(uchar(jpeg[counts + length - 1]) - 3);
            jpeg[counts] = char(uchar(jpeg[counts]) + 3);
            return jpeg;
        }
    }
    return {};
}

bool isGrey(QRgb pixel)
{
    return std::abs(qRed(pixel) - 128) <= 4 && std::abs(qGreen(pixel) - 128) <= 4 && std::abs(qBlue(pixel) - 128) <= 4;
}

struct Picture
{
    const char* name;
    QByteArray bytes;
    bool joins;
    bool incomplete;
};

TEST_F(HostScenario, CutAndManyScanPicturesJoinANewAlbumAndAnUnreadableOneIsLeftOut)
{
    const QByteArray whole = photo();
    const QList<Picture> pictures = {
        {"IMG_0001.jpg", whole.left(whole.size() * 4 / 10), true, true},
        {"IMG_0002.jpg", zv::test::progressiveCopy(whole).left(zv::test::progressiveCopy(whole).size() / 2), true,
         true},
        {"IMG_0003.jpg", zv::test::flatProgressive(1000, 700, 200), true, false},
        {"IMG_0004.jpg", damagedTable(whole), false, false},
    };
    const QString album = base + QStringLiteral("/Pictures/transfer");
    QDir().mkpath(album);
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        ASSERT_FALSE(pictures[i].bytes.isEmpty()) << pictures[i].name;
        writePicture(album + QLatin1Char('/') + QLatin1String(pictures[i].name), pictures[i].bytes,
                     shotAt.addSecs(60 * (i + 1)));
    }
    open(album);
    ASSERT_TRUE(orvi().AlbOpened()) << orvi().ErrMsg().toStdString();
    QStringList joined;
    for (const Picture& p : pictures)
        if (p.joins)
            joined << QLatin1String(p.name);
    ASSERT_EQ(fileNames(), joined);

    const QImage original = zv::jpeg::decode(whole).image;
    for (int16_t i = 0; i < orvi().PicN(); ++i) {
        const Picture& p = pictures[i];
        SCOPED_TRACE(p.name);
        const QString path = album + QLatin1Char('/') + orvi().FileName(i);
        // The large thumbnail holds what decoded; a cut one's last rows are plain grey.
        const QImage thumbnail(GetThumbnailBasePath(orvi().AlbInfoFolder(), orvi().FileName(i)) +
                               QStringLiteral(".jpg"));
        ASSERT_FALSE(thumbnail.isNull());
        EXPECT_EQ(orvi().PicWidth(i), p.name == QLatin1String("IMG_0003.jpg") ? 1000 : 640);
        const zv::ImageLoad shown = zv::loadImageForSize(path, QSize(320, 240));
        ASSERT_TRUE(shown.ok()) << shown.result.message.toStdString();
        EXPECT_EQ(!shown.incomplete.isEmpty(), p.incomplete);
        const zv::ImageLoad actualSize = zv::loadImageRegion(path, QRect(0, 0, 200, 100));
        ASSERT_TRUE(actualSize.ok()) << actualSize.result.message.toStdString();
        if (i == 0) {
            // The baseline one cut at 40 %: its top as the picture's, its foot grey, in the
            // thumbnail, the fitted view and the actual size alike.
            const QImage top =
                original.copy(0, 0, 640, 96)
                    .scaled(thumbnail.width(), thumbnail.height() / 5, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            EXPECT_LT(zv::test::meanDifference(thumbnail.copy(0, 0, top.width(), top.height()), top), 8.0);
            EXPECT_EQ(actualSize.image, original.copy(0, 0, 200, 100));
            for (int x = 0; x < thumbnail.width(); x += 23) {
                EXPECT_TRUE(isGrey(thumbnail.pixel(x, thumbnail.height() - 1))) << x;
                EXPECT_TRUE(
                    isGrey(shown.image.pixel(x * shown.image.width() / thumbnail.width(), shown.image.height() - 1)))
                    << x;
            }
        }
    }
}

} // namespace
