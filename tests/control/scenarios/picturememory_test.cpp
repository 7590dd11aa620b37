// Albums of pictures that claim, or really have, very large sizes: opening one never makes
// the program take more than about a gigabyte, however many cores make thumbnails at once.

#include "tests/control/scenarios/hostfixture.h"
#include "tests/platform/imaging/imagefixtures.h"
#include "tests/support/peakrss.h"

namespace {

using namespace orvi;
using namespace orvi::scenario;

constexpr qint64 kMiB = 1024 * 1024;

class PictureMemory : public HostScenario
{
protected:
    // Opens the album in a child process; its resident memory at the peak.
    qint64 peakOfOpening(const QString& album)
    {
        const auto peak = zv::test::runMeasuringPeak([&] {
            open(album);
            EXPECT_TRUE(orvi().AlbOpened()) << orvi().ErrMsg().toStdString();
        });
        EXPECT_TRUE(peak.has_value());
        return peak ? peak->peakBytes : -1;
    }
};

TEST_F(PictureMemory, AnAlbumOfKilobyteTiffsClaimingHugeSizesOpensInLittleMemory)
{
    // Eight PackBits TIFFs of a kilobyte, each claiming 14000 x 14000 pixels.
    const QString album = base + QStringLiteral("/Pictures/claims");
    QDir().mkpath(album);
    const QByteArray tiny = zv::test::tiffWithStrip(14000, 14000, 32773, zv::test::packBitsZeros(880 * 64));
    for (int i = 1; i <= 8; ++i)
        ASSERT_TRUE(zv::test::writeFile(album + QStringLiteral("/IMG_%1.tif").arg(i, 4, 10, QLatin1Char('0')), tiny));
    const qint64 peak = peakOfOpening(album);
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, 1024 * kMiB) << peak / kMiB << " MiB";
}

TEST_F(PictureMemory, AnAlbumOfLargeSoundPicturesIsDecodedWithinTheBudget)
{
    // Six black 9000 x 9000 PNGs, compressed as far as deflate goes (a quarter of a megabyte
    // each); every one takes 324 MB once decoded, so six at once would take two gigabytes.
    constexpr int kSide = 9000;
    const QByteArray png = [] {
        const QByteArray rows(qsizetype(kSide) * (kSide * 3 + 1), '\0');
        return zv::test::pngWithData(kSide, kSide, qCompress(rows, 9).mid(4));
    }();
    const QString album = base + QStringLiteral("/Pictures/large");
    QDir().mkpath(album);
    for (int i = 1; i <= 6; ++i)
        ASSERT_TRUE(zv::test::writeFile(album + QStringLiteral("/IMG_%1.png").arg(i, 4, 10, QLatin1Char('0')), png));
    const qint64 peak = peakOfOpening(album);
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, 1024 * kMiB) << peak / kMiB << " MiB";
}

} // namespace
