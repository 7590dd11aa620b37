#pragma once
// The platform's standard picture loader: a picture object loaded from a file, as the
// control's picture holder (WorkPicture) keeps it. It reads the types such a loader reads
// (BMP, JPEG, GIF, ICO, CUR and Windows metafiles; not PNG or TIFF), gives the picture and
// its size in HIMETRIC units (hundredths of a millimetre, at the screen's 96 dots per inch).
// Value type; one per holder, used on one thread.

#include "platform/imaging/imageresult.h"

#include <QImage>
#include <QString>

namespace zv {

class StdPicture
{
public:
    StdPicture() = default;
    explicit StdPicture(const QImage& image);

    // Loads the file in place of the held picture; after a failure none is held.
    ImageResult load(const QString& path);
    void clear();

    bool isNull() const { return m_image.isNull(); }
    const QImage& image() const { return m_image; }
    // Pixels x 2540 / 96, rounded: the size a picture object reports.
    QSize himetricSize() const;

private:
    QImage m_image;
};

} // namespace zv
