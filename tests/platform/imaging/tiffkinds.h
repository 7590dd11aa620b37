#pragma once
// TIFF files of every common kind written with libtiff for the imaging tests: strips or
// tiles, samples together or in planes, every photometric and compression libtiff writes,
// with or without alpha, in any orientation.

#include "tests/support/madeonce.h"
#include "tests/support/tiffwriting.h"

#include <QString>

#include <tiffio.h>

#include <cstdint>
#include <functional>

namespace zv::test {

enum class Alpha { None, Associated, Unassociated };

struct TiffKind
{
    const char* name;
    uint16_t photometric;
    uint16_t samples; // colour samples, without alpha
    uint16_t bits;
    uint16_t compression;
    Alpha alpha = Alpha::None;
    uint16_t planar = PLANARCONFIG_CONTIG;
    uint32_t tileSide = 0;     // 0: strips
    uint32_t rowsPerStrip = 0; // 0: one strip for the whole picture
    uint16_t orientation = ORIENTATION_TOPLEFT;
    int width = 403;
    int height = 301;
};

// The 8-bit value of sample c of pixel (x, y): smooth ramps, with an alpha opaque on the left
// and fading on the right; colour is premultiplied where the alpha is associated.
int sampleValue(const TiffKind& k, int x, int y, int c);

// Writes the kind with libtiff: by scanlines (strips), plane by plane, or tile by tile.
bool writeTiff(const QString& path, const TiffKind& k);

// The same, written once in the run of the test program for every case that asks for that
// kind (a huge one takes seconds), each case given a link of it: for cases that only read it.
inline bool sharedTiff(const QString& path, const TiffKind& k)
{
    const QString kind = QStringLiteral("%1-%2-%3-%4-%5-%6-%7-%8")
                             .arg(k.photometric)
                             .arg(k.samples)
                             .arg(k.bits)
                             .arg(k.compression)
                             .arg(int(k.alpha))
                             .arg(k.planar)
                             .arg(k.tileSide)
                             .arg(k.tileSide ? 0 : k.rowsPerStrip);
    return madeOnce(path,
                    QStringLiteral("kind-%1-%2-%3x%4.tif").arg(kind).arg(k.orientation).arg(k.width).arg(k.height),
                    [&k](const QString& made) { return writeTiff(made, k); });
}

// A TIFF of floating-point samples, as HDR merges and scientific cameras write them.
struct FloatTiff
{
    int width;
    int height;
    int colours; // 1: grey, 3: RGB
    Alpha alpha = Alpha::None;
    uint16_t bits = 32; // 16 (half), 32 or 64
    uint16_t planar = PLANARCONFIG_CONTIG;
    uint32_t tileSide = 0;     // 0: strips
    uint32_t rowsPerStrip = 0; // 0: libtiff's default
    uint16_t compression = COMPRESSION_ADOBE_DEFLATE;
    uint16_t predictor = PREDICTOR_NONE;
};

// Writes the float TIFF with libtiff, valueAt(x, y, c) giving sample c of pixel (x, y) (the
// colours, then any alpha).
bool writeFloatTiff(const QString& path, const FloatTiff& f, const std::function<double(int, int, int)>& valueAt);

} // namespace zv::test
