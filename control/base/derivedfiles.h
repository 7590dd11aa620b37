#pragma once
// DerivedFiles: writing the files that the control derives from the pictures (thumbnails and
// corrected copies). They can always be made again, so each is written to a temporary name
// beside it and renamed into place without waiting for the disk: on SD cards and USB sticks
// a sync per file costs more than making the thumbnail. The file systems written to are
// remembered, and syncWritten() makes them durable with one sync each; the information
// writer calls it before it commits a file that names them. Thread-safe: thumbnails are
// made on worker threads.

#include "platform/imaging/imagesave.h"

#include <QImage>
#include <QString>

namespace orvi {

class DerivedFiles
{
public:
    // Encodes the picture and puts it at `path` (replacing a file there unless it is
    // read-only). On failure the old file is untouched and no temporary file is left.
    static zv::ImageResult save(const QImage& image, const QString& path, zv::SaveFormat format, int bitsPerPixel,
                                int qualityFactor);

    // One sync of every file system that derived files were written to since the last call.
    static void syncWritten();
};

} // namespace orvi
