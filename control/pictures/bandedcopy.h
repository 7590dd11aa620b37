#pragma once
// Corrected copies of pictures too large to hold whole, made band by band: a 14000 x 14000
// picture is 784 MB of pixels, and decoding, correcting and encoding it whole took 1.6 GB.
// A baseline JPEG is read a band of rows at a time, each band mirrored and tone, hue and
// saturation corrected (all of them pixel by pixel), and written by a JPEG writer band by
// band; a quarter or half turn puts each turned band in its place in a file of raw pixels
// first (unnamed, in the copy's folder), which the writer then reads in order. The copy
// equals the one made of the whole picture. Sharpening (it looks at the neighbours), free
// angles and trimming are made of the whole picture. Thread-safe (no shared state).

#include "control/base/pictureinfo.h"
#include "platform/imaging/imageresult.h"

#include <QImage>
#include <QSize>
#include <QString>

namespace orvi {

// Whether rec's corrections of the picture at `source` can be made band by band into a JPEG.
bool correctableInBands(const QString& source, const PictureInfo& rec);

struct BandedCopy
{
    zv::ImageResult result;
    QSize size;     // the copy's size
    QImage reduced; // the copy reduced to about 1,200 pixels a side, for its thumbnails
    bool changed = false;
};

// Makes the corrected copy of the picture at `source` at copyPath (through a temporary name),
// as a JPEG of the quality factor; the work's progress (workprogress.h) moves band by band.
BandedCopy makeCorrectedInBands(const QString& source, const PictureInfo& rec, const QString& copyPath,
                                int qualityFactor);

} // namespace orvi
