#pragma once
// Making TIFF fixtures with libtiff: a file opened for writing with the tags every picture
// has; the caller adds its own (strips or tiles, predictor, alpha) and writes the rows.

#include <QString>

#include <tiffio.h>

#include <cstdint>

namespace zv::test {

// Samples together (PLANARCONFIG_CONTIG) unless the caller changes it; null when the file
// cannot be made.
inline TIFF* createTiff(const QString& path, uint32_t width, uint32_t height, uint16_t samples, uint16_t bits,
                        uint16_t photometric, uint16_t compression)
{
    TIFF* tif = TIFFOpen(path.toLocal8Bit().constData(), "w");
    if (!tif)
        return nullptr;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, bits);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, photometric);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
    return tif;
}

} // namespace zv::test
