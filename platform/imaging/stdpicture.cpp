/*
 * Holds one picture as an RGB32 QImage: load accepts only a regular file whose first 64 bytes
 * sniff as BMP, JPEG, GIF, ICO, CUR or WMF, then decodes it whole with loadImage. himetricSize
 * reports its size in hundredths of a millimetre at 96 pixels per inch.
 */
#include "platform/imaging/stdpicture.h"

#include "platform/fs/regularfile.h"
#include "platform/imaging/imagefile.h"

#include <QFile>

#include <cmath>

namespace zv {

StdPicture::StdPicture(const QImage& image) : m_image(toRgb32(image)) {}

ImageResult StdPicture::load(const QString& path)
{
    // Emptied first, so any failed load leaves no picture.
    m_image = QImage();
    QFile file(path);
    if (!openRegularFile(file))
        return ImageResult::failure(ImageStatus::FileMissing, QStringLiteral("not a readable file"));
    switch (sniffImageType(file.peek(64))) {
    case ImageType::Bmp:
    case ImageType::Jpeg:
    case ImageType::Gif:
    case ImageType::Ico:
    case ImageType::Cur:
    case ImageType::Wmf:
        break;
    default:
        return ImageResult::failure(ImageStatus::NotAPicture,
                                    QStringLiteral("the picture loader does not read this type"));
    }
    // Closed here because loadImage opens the path itself.
    file.close();
    ImageLoad load = loadImage(path);
    if (!load.ok())
        return load.result;
    m_image = std::move(load.image);
    return ImageResult::success();
}

void StdPicture::clear()
{
    m_image = QImage();
}

QSize StdPicture::himetricSize() const
{
    // 2540 hundredths of a millimetre per inch over 96 pixels per inch: 100 pixels gives 2645.83,
    // rounded to 2646.
    auto himetric = [](int pixels) { return int(std::nearbyint(pixels * 2540.0 / 96.0)); };
    return {himetric(m_image.width()), himetric(m_image.height())};
}

} // namespace zv
