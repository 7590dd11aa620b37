// The keystone copy made band by band: the same picture as the copy made of the whole picture
// (tilts up, down and sideways, strong and weak, the canvas road, sizes no multiple of the
// bands, 4:2:0 colour and grey sources, a mapping that needs rows again), which pictures take
// that road, its failures told as the whole road tells them, and a huge picture's copy made in
// bounded memory.

#include "app/picturetools/editing/editcopies.h"
#include "app/picturetools/trapezoid/trapezoidbands.h"
#include "app/picturetools/trapezoid/trapezoidpixels.h"
#include "platform/fs/safewrite.h"
#include "platform/imaging/imagingcomponent.h"
#include "platform/imaging/jpeg/jpegbandwriter.h"
#include "platform/imaging/jpeg/jpegcodec.h"
#include "tests/platform/imaging/imagefixtures.h"
#include "tests/support/peakrss.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include <jpeglib.h>

namespace zv {
namespace {

QRgb patternAt(int x, int y, int w, int h)
{
    return qRgb(int(qint64(x) * 255 / w), int(qint64(y) * 255 / h), ((x / 7) + (y / 5)) % 2 ? 210 : 30);
}

// A JPEG of one scan: colour at 4:2:0 (libjpeg's default) or grey.
QByteArray patternJpeg(int w, int h, bool grey)
{
    const auto colour = [w, h](int y) {
        return test::rgbRow(w, y, [w, h](int x, int r) { return patternAt(x, r, w, h); });
    };
    const auto luma = [w, h](int y) {
        QByteArray row(w, '\0');
        for (int x = 0; x < w; ++x)
            row[x] = char(qGray(patternAt(x, y, w, h)));
        return row;
    };
    const auto quality = [](jpeg_compress_struct* c) { jpeg_set_quality(c, 90, TRUE); };
    return grey ? test::libjpegFile(w, h, 1, JCS_GRAYSCALE, luma, quality)
                : test::libjpegFile(w, h, 3, JCS_RGB, colour, quality);
}

QString writtenFile(const QString& name, const QByteArray& bytes)
{
    const QString path = test::tempDir() + QLatin1Char('/') + name;
    EXPECT_TRUE(test::writeFile(path, bytes));
    return path;
}

enum class Tilt { Upward, Sideways, Folding };

struct Case
{
    const char* name;
    int w, h;
    Tilt tilt;
    double strength; // the share of the side the far corners move in
    bool full;
    bool grey;
};

// Corners of a keystone: for an upward tilt the top side is the shorter one, sideways the
// left side; the aspect and stretch are estimated from them as the window does.
TrapeParams keystone(const Case& c)
{
    const auto at = [](int size, double f) { return int32_t(size * f); };
    TrapeParams p;
    TrapeCorners& k = p.corners;
    const double s = c.strength;
    if (c.tilt == Tilt::Sideways) {
        k.P1X = k.P3X = at(c.w, 0.1);
        k.P2X = k.P4X = at(c.w, 0.9);
        k.P2Y = at(c.h, 0.05);
        k.P4Y = at(c.h, 0.95);
        k.P1Y = at(c.h, 0.05 + s);
        k.P3Y = at(c.h, 0.95 - s);
    } else {
        k.P1Y = k.P2Y = at(c.h, 0.08);
        k.P3Y = k.P4Y = at(c.h, 0.92);
        k.P3X = at(c.w, 0.05);
        k.P4X = at(c.w, 0.95);
        k.P1X = at(c.w, 0.05 + s);
        k.P2X = at(c.w, 0.95 - s);
    }
    estimateTrapeAspect(k, p.aspectX, p.aspectY);
    estimateTrapeStretch(k, p.stretch);
    p.PinL = 12;
    p.PinB = -9;
    p.SlopeX = 20;
    p.SlopeY = -15.0f;
    if (c.tilt == Tilt::Folding) {
        // The output's lower rows map back up the picture: rows already passed are read again.
        p.stretch.StretchV1 = 1.0f;
        p.stretch.StretchV2 = 0.0f;
        p.stretch.StretchV3 = -1.6f;
    }
    return p;
}

// The copy of the whole picture, as the window makes it on that road.
bool wholeCopy(const QString& source, const TrapeParams& p, bool full, const QString& path)
{
    ImagingComponent lead;
    if (!loadCopySource(lead, source))
        return false;
    const PixelArray pixels = LoadImageToPixels(lead.bitmap());
    const auto out = full ? MakeTrapeCorrectedFull(pixels, p) : MakeTrapeCorrected(pixels, p);
    return out && writeCopyFile(PixelsToImage(*out), path, SaveFormat::Jpeg, 24, 2);
}

class BandedKeystone : public ::testing::TestWithParam<Case>
{
};

TEST_P(BandedKeystone, EqualsTheCopyOfTheWholePicture)
{
    const Case& c = GetParam();
    const QString source = writtenFile(QStringLiteral("source.jpg"), patternJpeg(c.w, c.h, c.grey));
    const TrapeParams p = keystone(c);
    const QString whole = test::tempDir() + QStringLiteral("/whole.jpg");
    const QString banded = test::tempDir() + QStringLiteral("/banded.jpg");
    ASSERT_TRUE(wholeCopy(source, p, c.full, whole));
    WorkProgress progress;
    QString why = QStringLiteral("unset");
    ASSERT_TRUE(MakeTrapeCopyInBands(source, p, c.full, banded, 2, &why, &progress)) << why.toStdString();
    EXPECT_TRUE(why.isEmpty());
    EXPECT_EQ(progress.value(), kWorkProgressEnd);

    const ImageLoad a = jpeg::decode(test::readFile(whole));
    const ImageLoad b = jpeg::decode(test::readFile(banded));
    ASSERT_TRUE(a.ok());
    ASSERT_TRUE(b.ok());
    ASSERT_EQ(b.image.size(), a.image.size());
    EXPECT_GT(a.image.height() % 128, 0) << "the last band is a part of one";
    EXPECT_TRUE(b.image == a.image);
    EXPECT_EQ(QDir(test::tempDir()).entryList(QDir::Files | QDir::Hidden).size(), 3) << "no temporary left";
}

INSTANTIATE_TEST_SUITE_P(Cases, BandedKeystone,
                         ::testing::Values(Case{"UpwardWeak", 1001, 733, Tilt::Upward, 0.05, false, false},
                                           Case{"UpwardStrongOnTheCanvas", 517, 1203, Tilt::Upward, 0.3, true, false},
                                           Case{"SidewaysWeakGrey", 1203, 517, Tilt::Sideways, 0.04, false, true},
                                           Case{"SidewaysStrong", 1001, 733, Tilt::Sideways, 0.3, false, false},
                                           Case{"SidewaysStrongOnTheCanvasGrey", 733, 601, Tilt::Sideways, 0.25, true,
                                                true},
                                           Case{"FoldingBack", 641, 999, Tilt::Folding, 0.1, false, false}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Only a JPEG of one scan too large to hold whole takes the band road: a progressive one, a
// smaller one and another type are made whole.
TEST(BandedKeystoneRoad, IsTakenByHugeJpegsOfOneScan)
{
    const QByteArray small = patternJpeg(64, 48, false);
    EXPECT_TRUE(trapeBandRoadFor(writtenFile(QStringLiteral("huge.jpg"), test::jpegClaimingSize(small, 8000, 6000))));
    EXPECT_FALSE(trapeBandRoadFor(writtenFile(QStringLiteral("camera.jpg"), small)));
    EXPECT_FALSE(trapeBandRoadFor(writtenFile(QStringLiteral("progressive.jpg"),
                                              test::jpegClaimingSize(test::progressiveCopy(small), 8000, 6000))));
    EXPECT_FALSE(trapeBandRoadFor(writtenFile(QStringLiteral("huge.png"), test::pngHeaderClaiming(8000, 6000))));
    EXPECT_FALSE(trapeBandRoadFor(test::tempDir() + QStringLiteral("/missing.jpg")));
}

// A source cut short before its data, a full disk, a write refused midway and a setting the run refuses: told as the
// whole road tells them (the file and the system's reason; nothing for a refused setting), with no file left.
TEST(BandedKeystoneRoad, FailuresAreToldAndLeaveNoFile)
{
    const QByteArray bytes = patternJpeg(700, 900, false);
    const Case c{"", 700, 900, Tilt::Upward, 0.1, false, false};
    const QString target = test::tempDir() + QStringLiteral("/made.jpg");
    QString why;

    // Cut inside its scan header: no picture (one cut in its data shows what decoded).
    const QString cut = writtenFile(QStringLiteral("cut.jpg"), bytes.left(bytes.indexOf("\xFF\xDA") + 8));
    EXPECT_FALSE(MakeTrapeCopyInBands(cut, keystone(c), false, target, 2, &why));
    EXPECT_EQ(why, cut + QStringLiteral("\r\n画像ファイルを読み込めません。"));

    const QString source = writtenFile(QStringLiteral("source.jpg"), bytes);
    setWriteFailureForTests(ENOSPC);
    EXPECT_FALSE(MakeTrapeCopyInBands(source, keystone(c), false, target, 2, &why));
    setWriteFailureForTests(0);
    EXPECT_EQ(why, target + QStringLiteral("\r\nに書き込めません。") + systemReasonText(ENOSPC));

    // The file system refuses the copy's rows past its first few KB (the file size limit).
    {
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
        const rlimit small{16384, limit.rlim_max};
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        const bool made = MakeTrapeCopyInBands(source, keystone(c), false, target, 2, &why);
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_FALSE(made);
        EXPECT_EQ(why, target + QStringLiteral("\r\nに書き込めません。") + systemReasonText(EFBIG));
    }

    TrapeParams flat = keystone(c);
    flat.corners.P3Y = flat.corners.P1Y;
    why = QStringLiteral("unset");
    EXPECT_FALSE(MakeTrapeCopyInBands(source, flat, false, target, 2, &why));
    EXPECT_TRUE(why.isEmpty());

    const QString missing = test::tempDir() + QStringLiteral("/missing.jpg");
    EXPECT_FALSE(MakeTrapeCopyInBands(missing, keystone(c), false, target, 2, &why));
    EXPECT_EQ(why, missing + QStringLiteral("\r\n画像ファイルがありません。"));

    EXPECT_EQ(QDir(test::tempDir()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("cut.jpg"), QStringLiteral("source.jpg")}));
}

// Writes a side x side pattern JPEG band by band, never holding it whole.
bool writeHugeJpeg(const QString& path, int side)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    jpeg::BandWriter writer;
    bool ok = writer.start(fd, QSize(side, side), 80).ok();
    QImage band(side, 256, QImage::Format_RGB32);
    for (int y = 0; ok && y < side; y += band.height()) {
        const int rows = std::min(band.height(), side - y);
        for (int r = 0; r < rows; ++r) {
            auto* line = reinterpret_cast<QRgb*>(band.scanLine(r));
            for (int x = 0; x < side; ++x)
                line[x] = patternAt(x, y + r, side, side);
        }
        ok = writer.write(rows == band.height() ? band : band.copy(0, 0, side, rows)).ok();
    }
    ok = ok && writer.finish().ok();
    return ::close(fd) == 0 && ok;
}

// A 10000 x 10000 picture's keystone copy: the whole road holds the picture twice over
// (1.2 GB and more); band by band it stays under a quarter of a GB.
TEST(BandedKeystoneRoad, AHugePicturesCopyIsMadeInBoundedMemory)
{
    const int side = 10000;
    const QString source = test::tempDir() + QStringLiteral("/huge.jpg");
    ASSERT_TRUE(writeHugeJpeg(source, side));
    ASSERT_TRUE(trapeBandRoadFor(source));
    const QString target = test::tempDir() + QStringLiteral("/huge-tr.jpg");
    const TrapeParams p = keystone(Case{"", side, side, Tilt::Sideways, 0.1, false, false});
    const auto peak = test::runMeasuringPeak([&] {
        QString why;
        EXPECT_TRUE(MakeTrapeCopyInBands(source, p, false, target, 2, &why)) << why.toStdString();
    });
    ASSERT_TRUE(peak.has_value());
    std::printf("peak growth %lld MB\n", qlonglong(peak->growth() >> 20));
    EXPECT_LT(peak->growth(), qint64(256) << 20);
    int32_t d = 0, e = 0;
    ASSERT_TRUE(trapeOutputSize(p, d, e));
    EXPECT_EQ(QImageReader(target).size(), QSize(d, e));
}

} // namespace
} // namespace zv
