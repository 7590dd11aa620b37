#include "app/printing/photocell.h"

#include "platform/imaging/imagingcomponent.h"
#include "platform/threads/paralleljobs.h"
#include "tests/support/printbands.h"
#include "tests/support/testenv.h"

#include <QImageWriter>
#include <QPainter>
#include <QThread>

#include <gtest/gtest.h>

using namespace zv;

TEST(PhotoCell, TurnTrimAndFit)
{
    const double mm = 56.666668;
    struct Case
    {
        const char* what;
        double cellW, cellH;
        int pw, ph, aspectTrim;
        bool turned, trim;
        double tw, th;
    } cases[] = {
        {"landscape photo in a landscape cell", 131 * mm, 93 * mm, 400, 300, 1, false, true, 131 * mm, 93 * mm},
        {"landscape photo in a portrait cell", 93 * mm, 131 * mm, 400, 300, 1, true, true, 131 * mm, 93 * mm},
        {"square photo", 131 * mm, 93 * mm, 300, 300, 1, true, false, 93 * mm, 93 * mm},
        {"panorama fitted whole", 400, 300, 900, 300, 1, false, false, 400, 400 / 3.0},
        {"no trimming asked", 131 * mm, 93 * mm, 400, 300, 0, false, false, 124 * mm, 93 * mm},
        {"ratio exactly 1.2 is fitted", 1200, 1000, 100, 144, 1, true, false, 1200 * 100 / 144.0, 1200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CellFit fit = ComputeCellFit(c.cellW, c.cellH, c.pw, c.ph, c.aspectTrim, 1.2f);
        EXPECT_EQ(fit.turned, c.turned);
        EXPECT_EQ(fit.trim, c.trim);
        EXPECT_NEAR(fit.tw, c.tw, 1.0);
        EXPECT_NEAR(fit.th, c.th, 1.0);
        EXPECT_NEAR(fit.dw, c.turned ? fit.th : fit.tw, 1e-9);
    }
    // A 4:3 picture trimmed to a 131 x 93 cell keeps its middle.
    const CellFit fit = ComputeCellFit(131 * mm, 93 * mm, 400, 300, 1, 1.2f);
    EXPECT_NEAR(fit.crop.width(), 400, 1e-6);
    EXPECT_NEAR(fit.crop.height(), 400 * 93 / 131.0, 1e-3);
    EXPECT_NEAR(fit.crop.top(), (300 - 400 * 93 / 131.0) / 2, 1e-3);
}

TEST(PhotoCell, EnlargementUsesTheRecordUnlessItDisagrees)
{
    orvi::PictureInfo rec;
    rec.PicWidth = 240;
    rec.PicHeight = 180;
    EXPECT_NEAR(EnlargementRatio(7423.3, rec, QSize(240, 180), 15), 2.062, 1e-3);
    EXPECT_NEAR(EnlargementRatio(7423.3, rec, QSize(180, 240), 15), 7423.3 / (180 * 15), 1e-6) << "turned copy";
    rec.PicWidth = 0;
    EXPECT_NEAR(EnlargementRatio(3000, rec, QSize(100, 80), 15), 2.0, 1e-9);
}

TEST(PhotoCell, RendersTurnedWithFramesAndCaptions)
{
    const QString path = test::tempDir() + QStringLiteral("/p.jpg");
    ASSERT_TRUE(test::writeFile(path, test::tinyJpeg(80, 60, 0x0000ff)));
    ImagingComponent lead;
    CellRequest r;
    r.path = path;
    r.record.Title = QStringLiteral("題");
    r.cellW = 93 * 56.666668;
    r.cellH = 131 * 56.666668;
    r.cellCut = 2 * 56.666668;
    r.previewPixelsPerTwip = 0.05;
    CellPicture cell;
    ASSERT_TRUE(RenderCellPicture(lead, r, cell).ok());
    ASSERT_FALSE(cell.image.isNull());
    EXPECT_TRUE(cell.fit.turned);
    EXPECT_NEAR(cell.image.width(), 93 * 56.666668 * 0.05, 1);
    EXPECT_NEAR(cell.image.height(), 131 * 56.666668 * 0.05, 1);
    // A missing picture leaves the cell blank; a damaged one fails.
    r.path = test::tempDir() + QStringLiteral("/none.jpg");
    ASSERT_TRUE(RenderCellPicture(lead, r, cell).ok());
    EXPECT_TRUE(cell.image.isNull());
    r.path = test::tempDir() + QStringLiteral("/bad.jpg");
    test::writeFile(r.path, test::tinyJpeg(80, 60).left(40));
    EXPECT_FALSE(RenderCellPicture(lead, r, cell).ok());
}

// The rows a mark over the preview's photo may take without covering a caption: between the
// title's last line and the first line of a comment long enough to rise past the middle of the
// photo (the preview's size label stood on that line).
TEST(PhotoCell, TheRowsBetweenTheCaptionsAreKnown)
{
    const QString path = test::tempDir() + QStringLiteral("/grey.jpg");
    ASSERT_TRUE(test::writeFile(path, test::tinyJpeg(400, 300, 0x808080)));
    ImagingComponent lead;
    CellRequest r;
    r.path = path;
    r.record.Title = QStringLiteral("嵐山の竹林");
    r.record.Comment = QStringLiteral("この写真は三脚を立てて長時間露光で撮影しました。").repeated(13);
    r.style.DateDisp = r.style.TimeDisp = 0;
    r.cellW = 131 * 56.666668;
    r.cellH = 93 * 56.666668;
    r.previewPixelsPerTwip = 0.08;
    CellPicture cell;
    ASSERT_TRUE(RenderCellPicture(lead, r, cell).ok());
    ASSERT_FALSE(cell.image.isNull());
    ASSERT_FALSE(cell.fit.turned);
    const QImage image = cell.image.convertToFormat(QImage::Format_RGB32);
    auto letterRow = [&](int y) {
        for (int x = 0; x < image.width(); ++x)
            if (qRed(image.pixel(x, y)) > 220 && qGreen(image.pixel(x, y)) > 220 && qBlue(image.pixel(x, y)) > 220)
                return true;
        return false;
    };
    int above = 0, between = 0, below = 0;
    for (int y = 0; y < image.height(); ++y)
        (y < cell.freeTop ? above : y >= cell.freeBottom ? below : between) += letterRow(y);
    EXPECT_GT(above, 0) << "the title";
    EXPECT_GT(below, 0) << "the comment";
    EXPECT_EQ(between, 0) << "letters in the rows " << cell.freeTop << " to " << cell.freeBottom;
    // The comment's lines rise past the middle, leaving the band above it.
    EXPECT_LT(cell.freeBottom, image.height() / 2.0);
    EXPECT_GT(cell.freeBottom, cell.freeTop);
}

// A print needs the photo only at the resolution it prints at: a JPEG of twice as many
// pixels as the cell's 1440 dots per inch may be decoded at half its size, and the part kept
// for the cell's aspect is still the same part of the picture, at the printed size.
TEST(PhotoCell, PrintDecodesAsFarAsItsPrintSizeNeedsAndKeepsThePartTrimmed)
{
    // 1600 x 1000: 100-pixel red bands at both ends (trimmed to the cell's 7:5), a green edge
    // inside each, blue between.
    QImage picture(1600, 1000, QImage::Format_RGB32);
    for (int x = 0; x < 1600; ++x) {
        const QRgb c = x < 100 || x >= 1500   ? qRgb(255, 0, 0)
                       : x < 116 || x >= 1484 ? qRgb(0, 200, 0)
                                              : qRgb(0, 0, 255);
        for (int y = 0; y < 1000; ++y)
            picture.setPixel(x, y, c);
    }
    const QString path = test::tempDir() + QStringLiteral("/wide.jpg");
    ASSERT_TRUE(picture.save(path, "JPEG", 95));
    CellRequest r;
    r.path = path;
    r.cellW = 700;
    r.cellH = 500;
    r.borderless = true;
    r.style.TitleDisp = r.style.CommentDisp = r.style.DateDisp = r.style.TimeDisp = 0;
    r.use = CellUse::Print;
    ImagingComponent lead;
    CellPicture cell;
    ASSERT_TRUE(RenderCellPicture(lead, r, cell).ok());
    EXPECT_EQ(cell.loaded, QSize(1600, 1000)) << "the picture's own size";
    EXPECT_FALSE(cell.fit.turned);
    EXPECT_TRUE(cell.fit.trim);
    EXPECT_DOUBLE_EQ(cell.pixelsPerTwip, 1.0);
    ASSERT_EQ(cell.image.size(), QSize(700, 500));
    for (const int x : {1, 698}) {
        const QColor edge(cell.image.pixel(x, 250));
        EXPECT_GT(edge.green(), 150) << x;
        EXPECT_LT(edge.red(), 90) << x;
    }
    EXPECT_GT(QColor(cell.image.pixel(350, 250)).blue(), 200);
}

namespace {

// A camera-like JPEG of width x height: noise over gradients, every row its own.
QString noisyPhoto(const QString& name, int width, int height, bool progressive = false)
{
    const QString path = test::tempDir() + QLatin1Char('/') + name;
    if (!progressive) {
        test::writeFile(path, test::noisyJpeg(width, height));
        return path;
    }
    QImageWriter writer(path, "jpeg");
    writer.setProgressiveScanWrite(true);
    QImage image;
    image.loadFromData(test::noisyJpeg(width, height));
    writer.write(image);
    return path;
}

} // namespace

// A printed photo that needs no resize is read in bands of rows and captioned band by band:
// put back together the bands are the photo made whole, pixel for pixel, with its frames
// crossing every band and its captions where bands of 256 rows would cut them, trimmed or not, turned or not. A photo
// that is resized, or a progressive one, is handed over whole.
TEST(PhotoCell, APhotoPrintedInBandsIsThePhotoMadeWhole)
{
    const QString camera = noisyPhoto(QStringLiteral("camera.jpg"), 1600, 1200);
    const QString small = noisyPhoto(QStringLiteral("small.jpg"), 400, 300);
    const QString progressive = noisyPhoto(QStringLiteral("progressive.jpg"), 1600, 1200, true);
    const struct
    {
        const char* what;
        QString path;
        double cellW, cellH, cut;
        int aspectTrim, titlePoint;
        bool banded;
    } cases[] = {
        {"trimmed, captions across band edges", camera, 2000, 1400, 0, 1, 14, true},
        {"turned, with the cutting line", camera, 1400, 2000, 200, 1, 14, true},
        {"fitted whole, large title", camera, 2000, 1400, 200, 0, 40, true},
        {"resized to 600 dots per inch", small, 2000, 1400, 200, 1, 14, false},
        {"progressive", progressive, 2000, 1400, 200, 1, 14, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CellRequest r;
        r.path = c.path;
        r.use = CellUse::Print;
        r.cellW = c.cellW;
        r.cellH = c.cellH;
        r.cellCut = c.cut;
        r.style.AspectTrim = c.aspectTrim;
        r.style.TitlePoint = c.titlePoint;
        r.record.Title = QStringLiteral("表題の行が帯の境を越える");
        r.record.Comment = QStringLiteral("コメント\r\n二行目");
        r.record.TakeDate = 45000.5;
        ImagingComponent lead;
        CellPicture whole;
        ASSERT_TRUE(RenderCellPicture(lead, r, whole).ok());
        ASSERT_FALSE(whole.image.isNull());
        ImagingComponent own;
        ImageResult drawn;
        const test::AssembledBands bands =
            test::assembleBands([&](const PictureSource::Draw& draw) { drawn = DrawPrintedCell(own, r, draw); });
        ASSERT_TRUE(drawn.ok()) << drawn.message.toStdString();
        EXPECT_EQ(bands.bands > 1, c.banded) << bands.bands;
        EXPECT_TRUE(bands.tiled);
        EXPECT_EQ(own.firstRow(), 0);
        EXPECT_TRUE(bands.image == whole.image);
        // Bands that whatever they were drawn on still holds after the next is made keep
        // their own pixels.
        std::vector<std::pair<QImage, int>> held;
        ImagingComponent keeping;
        ASSERT_TRUE(
            DrawPrintedCell(keeping, r, [&](const QImage& band, int top, int) { held.emplace_back(band, top); }).ok());
        QImage together(whole.image.size(), QImage::Format_RGB32);
        together.fill(Qt::magenta);
        QPainter painter(&together);
        for (const auto& [band, top] : held)
            painter.drawImage(0, top, band);
        painter.end();
        EXPECT_EQ(int(held.size()), bands.bands);
        EXPECT_TRUE(together == whole.image);
    }
}

// The memory planned for a printed photo is what it holds when drawn: a band and the file
// when it is read in bands, the picture decoded whole (and its resized copy) when it is not.
TEST(PhotoCell, ThePlannedMemoryIsABandOrTheWholePicture)
{
    PrintedHeader header;
    header.loaded = QSize(4000, 3000);
    header.jpeg = true;
    header.fileBytes = 2'500'000;
    const qint64 band = 4 * qint64(4000) * 257 * 4 + 2'500'000;
    EXPECT_EQ(PrintedPhotoBytes(header, false, {}, 4000, 3000), band);
    EXPECT_EQ(PrintedPhotoBytes(header, true, QRectF(0, 100, 4000, 2800), 4000, 2800), band);
    EXPECT_EQ(PrintedPhotoBytes(header, false, {}, 2000, 1500), 4 * qint64(2000) * 257 * 4 + 2'500'000)
        << "decoded at half its size";
    EXPECT_EQ(PrintedPhotoBytes(header, false, {}, 2400, 1800),
              qint64(4000) * 3000 * 4 + qint64(2400) * 1800 * 4 + 2'500'000)
        << "decoded whole and resized";
    header.multipleScans = true;
    EXPECT_EQ(PrintedPhotoBytes(header, false, {}, 4000, 3000), qint64(4000) * 3000 * 4 + 2'500'000);
    header.jpeg = false;
    header.multipleScans = false;
    EXPECT_EQ(PrintedPhotoBytes(header, false, {}, 4000, 3000), qint64(4000) * 3000 * 4);
    EXPECT_EQ(PhotosAtOnce(band), std::min(usableCores(), int(192 * 1024 * 1024 / band)));
}
