#include "platform/imaging/checkedfiles.h"
#include "platform/imaging/jpeg/jpegcodec.h"
#include "platform/imaging/jpeg/jpegscans.h"
#include "platform/imaging/regionreaders.h"

#include <QFile>

namespace zv::region {

namespace {

// The picture's note found from the rows after a rectangle, by the file (empty: whole), so that
// the next rectangle of the 100 % view passes over them no more.
CheckedFiles<QString>& notesAfterRows()
{
    static CheckedFiles<QString> notes(8, qint64(64) << 10,
                                       [](const QString& note) { return qint64(note.size()) * 2 + 64; });
    return notes;
}

} // namespace

// A file of one scan is read from the disk as the decoder goes: the rows above the rectangle
// are skipped (entropy-decoded only), the columns beside it cropped, and only the
// rectangle's rows are kept. A file of several scans is left to the progressive reader.
std::optional<ImageLoad> readJpegRegion(const QString& path, QRect region, QSize fullSize)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ImageLoad::failure(ImageStatus::FileMissing, file.errorString(), fullSize);
    const std::optional<jpeg::Header> header = jpeg::readHeader(&file);
    if (!header || header->multipleScans)
        return std::nullopt;
    if (!file.seek(0))
        return ImageLoad::failure(ImageStatus::NotAPicture, file.errorString(), fullSize);
    jpeg::BandReader reader;
    const ImageResult opened = reader.open(&file, {}, region);
    if (!opened.ok())
        return ImageLoad::failure(opened.status, opened.message, fullSize);
    ImageLoad load;
    load.fullSize = fullSize;
    load.image = QImage(region.size(), QImage::Format_RGB32);
    if (load.image.isNull())
        return ImageLoad::failure(
            ImageStatus::TooLarge,
            QStringLiteral("no memory for %1 x %2 pixels").arg(region.width()).arg(region.height()), fullSize);
    const ImageResult read = reader.read(load.image, 0, region.height());
    if (!read.ok())
        return ImageLoad::failure(read.status, read.message, fullSize);
    // The note is the picture's, the same on every rectangle: the rows below the rectangle are
    // passed over to tell whether the data is corrupt or ends early; what that found is kept
    // for the file (checkedfiles.h).
    const std::optional<CheckedFile> checked = checkedFile(&file);
    if (const std::optional<QString> kept = notesAfterRows().find(checked)) {
        load.incomplete = *kept;
        return load;
    }
    if (const ImageResult noted = reader.pictureNote(&load.incomplete); !noted.ok())
        return ImageLoad::failure(noted.status, noted.message, fullSize);
    notesAfterRows().keep(&file, checked, load.incomplete);
    return load;
}

} // namespace zv::region
