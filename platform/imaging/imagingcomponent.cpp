/*
 * Holds one picture bitmap and the settings that sequences of calls depend on, and runs loads,
 * edits, drawing and saving against them. The information calls store only a size (m_info or
 * m_preview), while loads and preview loads replace the bitmap and m_fullSize. Every edit first
 * checks that a bitmap exists and then goes through replace, which refuses a null result so the
 * old bitmap stays. Drawing uses the pen, font, text rectangle and m_firstRow set beforehand;
 * while m_placed is set, drawText only records where texts would go. save builds SaveOptions from
 * its arguments and the transparent colour.
 */
#include "platform/imaging/imagingcomponent.h"

#include "platform/exif/exifreader.h"
#include "platform/fs/regularfile.h"
#include "platform/imaging/imagedraw.h"
#include "platform/imaging/imagefile.h"
#include "platform/imaging/imageops.h"
#include "platform/imaging/jpeg/jpegscans.h"

#include <QFile>

namespace zv {

namespace {

// The Exif segment (APP1) is at most 64 KiB and follows at most an APP0 segment; this many
// bytes of the file's head always hold it.
constexpr qint64 kExifHeadBytes = ImagingComponent::kPreviewHeadBytes;

// An Exif thumbnail is a JPEG within the 64 KiB of its segment, a few hundred pixels a side
// in practice; one claiming more than this is no preview and is never decoded.
constexpr qint64 kMaxPreviewPixels = 2048 * 2048;
// 32 << 20 is 33,554,432 bytes: the most that a preview's decode estimate may reach.
constexpr qint64 kMaxPreviewDecodeBytes = qint64(32) << 20;

// The preview's size from its header: a JPEG of a bounded size, nothing decoded.
ImageResult checkedPreview(const QByteArray& thumbnail, QSize* size)
{
    // An empty array means exifThumbnail found no thumbnail in the bytes it was given.
    if (thumbnail.isEmpty())
        return ImageResult::failure(ImageStatus::NotAPicture, QStringLiteral("the file carries no reduced picture"));
    const ImageInfo info = readImageInfoData(thumbnail);
    if (!info.ok())
        return info.result;
    if (info.type != ImageType::Jpeg)
        return ImageResult::failure(ImageStatus::NotAPicture, QStringLiteral("the reduced picture is no JPEG"));
    // Both checks are made in 64 bits so a large claimed size cannot overflow. For example, a 3000
    // x 2000 claim is 6,000,000 pixels, above 2048 * 2048 = 4,194,304, and is refused as TooLarge
    // without decoding.
    if (qint64(info.size.width()) * info.size.height() > kMaxPreviewPixels ||
        decodeMemoryEstimateData(thumbnail, {}) > kMaxPreviewDecodeBytes)
        return ImageResult::failure(
            ImageStatus::TooLarge,
            QStringLiteral("the reduced picture claims %1 x %2 pixels").arg(info.size.width()).arg(info.size.height()));
    *size = info.size;
    return ImageResult::success();
}

ImageResult noBitmap()
{
    return ImageResult::failure(ImageStatus::BadArgument, QStringLiteral("no picture is loaded"));
}

} // namespace

// Any other code gives nothing, so GIF and PNG cannot be reached through a host code.
std::optional<SaveFormat> ImagingComponent::saveFormatFromCode(int code)
{
    if (code == kSaveCodeJpeg)
        return SaveFormat::Jpeg;
    if (code == kSaveCodeBmp)
        return SaveFormat::Bmp;
    return std::nullopt;
}

ImageResult ImagingComponent::fileInfo(const QString& path)
{
    const ImageInfo info = readImageInfo(path);
    if (!info.ok())
        return info.result;
    // The stored size changes only on success, so after a failure infoWidth()/infoHeight() still
    // report the previous file.
    m_info = info.size;
    return ImageResult::success();
}

ImageResult ImagingComponent::fileInfoData(QByteArrayView bytes)
{
    const ImageInfo info = readImageInfoData(bytes);
    if (!info.ok())
        return info.result;
    m_info = info.size;
    return ImageResult::success();
}

namespace {

// A picture whose data ends early (its scans walked to their end, nothing decoded) shows what
// decoded with a note on every road: its preview would show what it no longer holds.
ImageResult endsEarlyFailure()
{
    return ImageResult::failure(ImageStatus::NotAPicture, QStringLiteral("the picture's data ends early"));
}

} // namespace

ImageResult ImagingComponent::loadPreview(const QString& path)
{
    QFile file(path);
    if (!openRegularFile(file))
        return ImageResult::failure(ImageStatus::FileMissing, QStringLiteral("not a readable file"));
    const qint64 size = file.size();
    // A negative size is clamped to 0 before the size_t cast. The whole file's scans are walked
    // before the head is read, so a picture whose data ends early never gets its preview loaded.
    jpeg::ScanBytes whole(file.handle(), size_t(std::max<qint64>(size, 0)));
    if (jpeg::walkScans(whole).endsEarly)
        return endsEarlyFailure();
    // Only the first kExifHeadBytes (160 KiB) are read for the thumbnail search.
    return loadPreviewFrom(file.read(kExifHeadBytes));
}

ImageResult ImagingComponent::loadPreviewData(QByteArrayView bytes)
{
    // The whole byte range is walked here; loadPreviewHead skips this walk and goes straight to
    // the thumbnail.
    jpeg::ScanBytes whole(reinterpret_cast<const uint8_t*>(bytes.data()), size_t(bytes.size()));
    if (jpeg::walkScans(whole).endsEarly)
        return endsEarlyFailure();
    return loadPreviewFrom(bytes);
}

ImageResult ImagingComponent::loadPreviewHead(QByteArrayView head)
{
    return loadPreviewFrom(head);
}

ImageResult ImagingComponent::previewInfo(const QString& path)
{
    QFile file(path);
    if (!openRegularFile(file))
        return ImageResult::failure(ImageStatus::FileMissing, QStringLiteral("not a readable file"));
    return previewInfoData(file.read(kExifHeadBytes));
}

ImageResult ImagingComponent::previewInfoData(QByteArrayView bytes)
{
    // Bytes past the head are cut off before the Exif search, so the whole file or just its head
    // gives the same answer.
    const QByteArray thumbnail = exif::exifThumbnail(bytes.first(std::min<qsizetype>(bytes.size(), kExifHeadBytes)));
    QSize size;
    const ImageResult checked = checkedPreview(thumbnail, &size);
    // m_preview changes only on success, like m_info.
    if (checked.ok())
        m_preview = size;
    return checked;
}

ImageResult ImagingComponent::loadPreviewFrom(QByteArrayView head)
{
    const QByteArray thumbnail = exif::exifThumbnail(head.first(std::min<qsizetype>(head.size(), kExifHeadBytes)));
    QSize size;
    if (const ImageResult checked = checkedPreview(thumbnail, &size); !checked.ok())
        return checked;
    // The thumbnail is decoded only after checkedPreview, so a thumbnail claiming a huge size
    // never allocates pixels.
    ImageLoad load = loadImageData(thumbnail);
    if (!load.ok())
        return load.result;
    // A preview cut short serves no thumbnail: the picture itself is read instead.
    if (!load.incomplete.isEmpty())
        return ImageResult::failure(ImageStatus::NotAPicture, QStringLiteral("the reduced picture is incomplete"));
    // This is the thumbnail's own size, not the main picture's.
    m_fullSize = load.fullSize;
    return replace(std::move(load.image), QString());
}

ImageResult ImagingComponent::load(const QString& path, int bitsPerPixel)
{
    // Both accepted depths take the same path below; the argument is only checked.
    if (bitsPerPixel != 24 && bitsPerPixel != 32)
        return ImageResult::failure(ImageStatus::BadArgument,
                                    QStringLiteral("pictures load at 24 or 32 bits per pixel"));
    return loadForSize(path, QSize());
}

ImageResult ImagingComponent::loadForSizeData(QByteArrayView bytes, QSize minimumSize)
{
    // m_fullSize can exceed the bitmap's size when a JPEG is decoded reduced for minimumSize.
    ImageLoad load = loadImageData(bytes, minimumSize);
    if (!load.ok())
        return load.result;
    m_fullSize = load.fullSize;
    m_bitmap = std::move(load.image);
    return ImageResult::success();
}

ImageResult ImagingComponent::loadForSize(const QString& path, QSize minimumSize)
{
    ImageLoad load = loadImageForSize(path, minimumSize);
    if (!load.ok())
        return load.result;
    m_fullSize = load.fullSize;
    m_bitmap = std::move(load.image);
    return ImageResult::success();
}

void ImagingComponent::setBitmap(const QImage& image)
{
    // The conversion gives later edits one pixel format, and m_fullSize follows the bitmap's own
    // size, since it is not a reduced decode.
    m_bitmap = toRgb32(image);
    m_fullSize = m_bitmap.size();
}

ImageResult ImagingComponent::replace(QImage image, const QString& what)
{
    // what names the failure for this operation; an empty one falls back to a generic text.
    if (image.isNull())
        return ImageResult::failure(ImageStatus::BadArgument, what.isEmpty() ? QStringLiteral("no picture") : what);
    m_bitmap = std::move(image);
    return ImageResult::success();
}

ImageResult ImagingComponent::mirror()
{
    if (m_bitmap.isNull())
        return noBitmap();
    return replace(zv::mirrored(m_bitmap), QString());
}

ImageResult ImagingComponent::rotate(int hundredths, QColor fill)
{
    if (m_bitmap.isNull())
        return noBitmap();
    return replace(zv::rotated(m_bitmap, hundredths, fill.rgb()), QStringLiteral("the turned picture is too large"));
}

ImageResult ImagingComponent::resize(double width, double height)
{
    if (m_bitmap.isNull())
        return noBitmap();
    // Sizes are rounded to the nearest integer first: 0.4 becomes 0 and is refused, 99.6 becomes
    // 100.
    const double w = std::nearbyint(width);
    const double h = std::nearbyint(height);
    // Written in negated form so that NaN, which fails every comparison, is refused too.
    if (!(w >= 1 && h >= 1 && w <= kMaxImageSide && h <= kMaxImageSide))
        return ImageResult::failure(ImageStatus::BadArgument, QStringLiteral("no such picture size"));
    return replace(zv::resized(m_bitmap, int(w), int(h)), QStringLiteral("no such picture size"));
}

ImageResult ImagingComponent::crop(double left, double top, double width, double height)
{
    if (m_bitmap.isNull())
        return noBitmap();
    return replace(zv::cropped(m_bitmap, QRectF(left, top, width, height)),
                   QStringLiteral("the rectangle lies outside the picture"));
}

void ImagingComponent::setToneEntry(int index, int value)
{
    // An index outside 0..255 is ignored; values are clamped, so 300 stores 255 and -5 stores 0.
    if (index >= 0 && index < 256)
        m_tone[size_t(index)] = uint8_t(std::clamp(value, 0, 255));
}

ImageResult ImagingComponent::applyTone(ToneChannel channel)
{
    if (m_bitmap.isNull())
        return noBitmap();
    return replace(toneMapped(m_bitmap, m_tone, channel), QString());
}

ImageResult ImagingComponent::changeHue(int degrees)
{
    if (m_bitmap.isNull())
        return noBitmap();
    return replace(hueShifted(m_bitmap, degrees), QString());
}

ImageResult ImagingComponent::changeSaturation(int amount)
{
    if (m_bitmap.isNull())
        return noBitmap();
    return replace(saturationChanged(m_bitmap, amount), QString());
}

ImageResult ImagingComponent::changeContrast(int amount)
{
    if (m_bitmap.isNull())
        return noBitmap();
    return replace(contrastChanged(m_bitmap, amount), QString());
}

ImageResult ImagingComponent::sharpen(int amount)
{
    if (m_bitmap.isNull())
        return noBitmap();
    return replace(sharpened(m_bitmap, amount), QString());
}

ImageResult ImagingComponent::computeHistogram(ToneChannel channel)
{
    if (m_bitmap.isNull())
        return noBitmap();
    // The histogram is kept until the next computation; histogramCount reads from it.
    m_histogram = histogram(m_bitmap, channel);
    return ImageResult::success();
}

int64_t ImagingComponent::histogramCount(int level) const
{
    // A level outside 0..255 answers 0 rather than reading outside the table.
    return level >= 0 && level < 256 ? m_histogram[size_t(level)] : 0;
}

ImageResult ImagingComponent::drawRectangle(double left, double top, double width, double height)
{
    if (m_bitmap.isNull())
        return noBitmap();
    // m_firstRow is passed so the rectangle is given in the whole picture's coordinates while the
    // bitmap is only a band of it.
    drawRectangleOutline(m_bitmap, QRectF(left, top, width, height), m_pen, m_penWidth, m_firstRow);
    return ImageResult::success();
}

ImageResult ImagingComponent::drawLine(double x1, double y1, double x2, double y2)
{
    if (m_bitmap.isNull())
        return noBitmap();
    zv::drawLine(m_bitmap, QPointF(x1, y1), QPointF(x2, y2), m_pen, m_penWidth, m_firstRow);
    return ImageResult::success();
}

void ImagingComponent::setFont(double points, bool bold)
{
    // The font size is scaled by m_pixelsPerPoint / (96/72). With the default the factor is 1;
    // with 2.0 pixels per point, 12 points becomes 12 * 2 / 1.333 = 18. The family already set is
    // kept.
    m_font = pictureFont(points * m_pixelsPerPoint / (96.0 / 72.0), bold, m_font.family());
}

double ImagingComponent::textWidth(const QString& text) const
{
    return measureText(m_font, text).width();
}

double ImagingComponent::textHeight(const QString& text) const
{
    return measureText(m_font, text).height();
}

ImageResult ImagingComponent::drawText(const QString& text)
{
    // Placing needs no bitmap. The edging width is added on every side: a 100 x 20 text with
    // edging 2 at (10,30) records (8,28, 104 x 24).
    if (m_placed) {
        const QSizeF size = measureText(m_font, text);
        const double edge = m_textEdge ? textEdgeWidth(m_font) : 0;
        m_placed->push_back(QRectF(m_textRect.left() - edge, m_textRect.top() - edge, size.width() + 2 * edge,
                                   size.height() + 2 * edge));
        return ImageResult::success();
    }
    if (m_bitmap.isNull())
        return noBitmap();
    zv::drawText(m_bitmap, m_textRect.topLeft(), text, m_font, m_textColour, m_textEdge, m_firstRow);
    return ImageResult::success();
}

ImageResult ImagingComponent::save(const QString& path, SaveFormat format, int bitsPerPixel, int qualityFactor) const
{
    if (m_bitmap.isNull())
        return noBitmap();
    SaveOptions options;
    options.bitsPerPixel = bitsPerPixel;
    options.qualityFactor = qualityFactor;
    // The transparent colour is passed on only while setTransparent is on. durable keeps its
    // default, so saves from here go through the atomic write.
    if (m_transparent)
        options.transparentColour = m_transparentColour.rgb();
    return saveImage(m_bitmap, path, format, options);
}

} // namespace zv
