#pragma once
// A JPEG of one scan read a band of rows at a time, from any row down, holding only the band
// and libjpeg's few rows: the road of the copies made of pictures too large to hold whole
// (corrected and keystone copies). The pixels equal those of the decode of the whole file. One
// thread at a time.

#include "platform/imaging/imageresult.h"
#include "platform/imaging/jpeg/jpegcodec.h"

#include <QFile>
#include <QImage>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>

namespace zv {

// Pictures with more pixels than this take the band road of a copy when they can; smaller ones
// are made whole (and their thumbnails from the whole result).
constexpr qint64 kBandRoadPixels = qint64(32) << 20;

class JpegBandSource
{
public:
    // The picture's size when the file at path is a JPEG of one scan; nothing for any other
    // file (a progressive one is read only holding its whole coefficients).
    static std::optional<QSize> sizeOf(const QString& path);

    // Opens the file to read its rows from firstRow on; fails when it cannot be read
    // (FileMissing) or is no JPEG of one scan (NotAPicture).
    ImageResult open(const QString& path, int firstRow = 0);
    QSize size() const { return m_size; }
    // The next row to be read.
    int nextRow() const;
    // Reads the next count rows into the image's rows from `at` (an RGB32 image as wide as the
    // picture). Damaged data fails here, and every read after it; rows past a cut are grey.
    ImageResult read(QImage& rows, int at, int count);

private:
    QFile m_file;
    std::unique_ptr<jpeg::BandReader> m_reader;
    QSize m_size;
    int m_firstRow = 0;
};

} // namespace zv
