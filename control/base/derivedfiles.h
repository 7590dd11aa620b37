#pragma once
// DerivedFiles: writing the files that the control derives from the pictures (thumbnails and
// corrected copies). They can always be made again, so each is written to a temporary name
// beside it and renamed into place without waiting for the disk, and nothing syncs them
// later either: a sync of the file system would also wait for everything else not yet
// written back (an album just copied from a card). After a crash a derived file may be
// empty or cut short; the open checks each one's length and header and makes a broken one
// again. Thread-safe: thumbnails are made on worker threads.

#include "platform/imaging/imagesave.h"

#include <QImage>
#include <QString>

#include <functional>

namespace orvi {

class DerivedFiles
{
public:
    // Encodes the picture and puts it at `path` (replacing a file there unless it is
    // read-only). On failure the old file is untouched and no temporary file is left.
    static zv::ImageResult save(const QImage& image, const QString& path, zv::SaveFormat format, int bitsPerPixel,
                                int qualityFactor);
    // The same for a file written by `write` on the temporary file's descriptor (a picture
    // written band by band); its failure is answered, the temporary removed.
    static zv::ImageResult saveWith(const QString& path, const std::function<zv::ImageResult(int fd)>& write);
};

} // namespace orvi
