// A preview is taken for its picture's own when it shows the same scene after the reductions,
// compression and bars a camera gives it, and for another picture's when it shows another scene,
// even one of the same colours laid out otherwise.

#include "platform/imaging/picturelikeness.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>

namespace zv {
namespace {

// A scene of a sky, a ground and a few objects, as size pixels; seed varies the objects.
QImage scene(QSize size, int seed, bool mirrored = false)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.scale(size.width() / 300.0, size.height() / 200.0);
    QLinearGradient sky(0, 0, 0, 120);
    sky.setColorAt(0, QColor(90, 140, 220));
    sky.setColorAt(1, QColor(200, 220, 240));
    p.fillRect(QRectF(0, 0, 300, 120), sky);
    p.fillRect(QRectF(0, 120, 300, 80), QColor(70, 120, 50));
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
        const int x = (seed * 53 + i * 71) % 260;
        const int y = 60 + (seed * 31 + i * 43) % 120;
        p.setBrush(QColor::fromHsv((seed * 40 + i * 90) % 360, 200, 200));
        p.drawEllipse(QRectF(x, y, 40 + 10 * i, 30 + 5 * i));
    }
    p.end();
    return mirrored ? image.mirrored(true, true) : image;
}

// The image saved and read back as a JPEG of the quality given.
QImage throughJpeg(const QImage& image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", quality);
    return QImage::fromData(bytes, "JPEG");
}

QImage scaled(const QImage& image, QSize size)
{
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The picture within black bars in a frame of another proportion, as many cameras' previews are.
QImage letterboxed(const QImage& picture, QSize frame)
{
    QImage out(frame, QImage::Format_RGB32);
    out.fill(Qt::black);
    const QSize inner = picture.size().scaled(frame, Qt::KeepAspectRatio);
    QPainter p(&out);
    p.drawImage(QRect(QPoint((frame.width() - inner.width()) / 2, (frame.height() - inner.height()) / 2), inner),
                picture);
    return out;
}

QImage tinted(QImage image, int levels)
{
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb(std::min(255, qRed(line[x]) + levels), std::min(255, qGreen(line[x]) + levels / 2),
                           std::max(0, qBlue(line[x]) - levels));
    }
    return image;
}

TEST(PictureLikeness, APicturesOwnPreviewPassesAndAnotherPicturesFails)
{
    const QImage photo = scene(QSize(1200, 800), 1); // 3:2, decoded at an eighth below
    const QImage decoded = scaled(throughJpeg(photo, 90), QSize(300, 200));
    const QImage fourByThree = scene(QSize(1200, 900), 1);
    const struct
    {
        const char* what;
        QImage preview;
        QImage picture;
        bool same;
    } cases[] = {
        {"its own reduction", throughJpeg(scaled(photo, QSize(160, 107)), 75), decoded, true},
        {"its own, coarsely compressed", throughJpeg(scaled(photo, QSize(160, 107)), 20), decoded, true},
        {"its own, of another colour rendering", tinted(scaled(photo, QSize(160, 107)), 14), decoded, true},
        {"its own within bars", throughJpeg(letterboxed(photo, QSize(160, 120)), 75), decoded, true},
        {"its own squeezed into another proportion", throughJpeg(scaled(photo, QSize(160, 120)), 75), decoded, true},
        {"of the same proportion, squeezed", throughJpeg(scaled(fourByThree, QSize(160, 120)), 75),
         scaled(fourByThree, QSize(300, 225)), true},
        {"another scene", throughJpeg(scaled(scene(QSize(1200, 800), 5), QSize(160, 107)), 75), decoded, false},
        {"the same colours laid out otherwise", scaled(scene(QSize(1200, 800), 1, true), QSize(160, 107)), decoded,
         false},
        {"another colour altogether",
         [] {
             QImage red(160, 107, QImage::Format_RGB32);
             red.fill(qRgb(208, 32, 32));
             return red;
         }(),
         decoded, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const double difference = previewDifference(c.preview, c.picture);
        EXPECT_EQ(previewShowsPicture(c.preview, c.picture), c.same) << "difference " << difference;
    }
    EXPECT_FALSE(previewShowsPicture(QImage(), decoded));
}

} // namespace
} // namespace zv
