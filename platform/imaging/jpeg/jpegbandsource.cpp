/*
 * Reads a one-scan JPEG file from a chosen row down to the bottom, in bands. open checks the
 * header with jpeg::readHeader, then hands the file to a jpeg::BandReader kept to those rows. open
 * must come before read. Each open drops the previous reader and file. nextRow adds the rows the
 * reader has given to the starting row.
 */
#include "platform/imaging/jpeg/jpegbandsource.h"

namespace zv {

std::optional<QSize> JpegBandSource::sizeOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const std::optional<jpeg::Header> header = jpeg::readHeader(&file);
    if (!header || header->multipleScans)
        return std::nullopt;
    return header->size;
}

ImageResult JpegBandSource::open(const QString& path, int firstRow)
{
    m_reader.reset();
    m_file.close();
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly))
        return ImageResult::failure(ImageStatus::FileMissing, m_file.errorString());
    const std::optional<jpeg::Header> header = jpeg::readHeader(&m_file);
    if (!header || header->multipleScans || firstRow < 0 || firstRow >= header->size.height())
        return ImageResult::failure(ImageStatus::NotAPicture, QStringLiteral("not a JPEG file of one scan"));
    // readHeader moved the file's position; the band reader reads the header again and needs the
    // file from its first byte.
    if (!m_file.seek(0))
        return ImageResult::failure(ImageStatus::FileMissing, m_file.errorString());
    m_size = header->size;
    m_firstRow = firstRow;
    m_reader = std::make_unique<jpeg::BandReader>();
    // Full width, from firstRow to the bottom: a picture 1000 rows high opened at row 400 keeps
    // rows 400..999, 600 rows.
    const QRect keep(0, firstRow, m_size.width(), m_size.height() - firstRow);
    // The empty minimum size decodes at full scale.
    const ImageResult opened = m_reader->open(&m_file, QSize(), keep);
    if (!opened.ok())
        m_reader.reset();
    return opened;
}

int JpegBandSource::nextRow() const
{
    return m_reader ? m_firstRow + m_reader->rowsRead() : m_firstRow;
}

ImageResult JpegBandSource::read(QImage& rows, int at, int count)
{
    if (!m_reader)
        return ImageResult::failure(ImageStatus::BadArgument, QStringLiteral("the JPEG is not open"));
    return m_reader->read(rows, at, count);
}

} // namespace zv
