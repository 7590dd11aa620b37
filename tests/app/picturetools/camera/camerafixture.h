#pragma once
// The camera tests' picture: Exif data as a digital camera writes it (Make TESTCAM, model
// TC-1, f/2.8 at 1/125 s, ISO 100, flash fired in forced mode, 150/100 digital zoom,
// 6.3 mm focal length, 38 mm in 35 mm terms), alone or in a real 640 x 480 JPEG.

#include "tests/platform/exif/exiftagbuilder.h"

#include <QBuffer>
#include <QImage>

namespace zv::test {

inline ExifBuilder cameraExif()
{
    ExifBuilder b;
    b.ifd0 << ExifBuilder::ascii(271, "TESTCAM") << ExifBuilder::ascii(272, "TC-1");
    b.exif << b.rational(33434, 1, 125) << b.rational(33437, 28, 10) << b.shorts(34855, {100})
           << ExifBuilder::ascii(36867, "2005:01:02 13:45:10") << b.rational(37122, 2, 1) << b.rational(37377, 7, 1, 10)
           << b.rational(37378, 3, 1) << b.rational(37381, 3, 1) << b.shorts(37385, {9}) << b.rational(37386, 63, 10)
           << b.shorts(40962, {640}) << b.shorts(40963, {480}) << b.rational(41988, 150, 100) << b.shorts(41989, {38});
    return b;
}

// A real JPEG of the size, carrying the Exif data as its first segment.
inline QByteArray cameraJpeg(const ExifBuilder& exif = cameraExif(), int width = 640, int height = 480)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(90, 140, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 80);
    return exif.intoJpeg(bytes);
}

} // namespace zv::test
