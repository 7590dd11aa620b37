/*
 * Writes synthetic TIFF test pictures with libtiff, described by a TiffKind or a FloatTiff.
 * writeTiff sets the layout, orientation, alpha, palette and compression tags on the handle from
 * createTiff, then feeds rows built by rowBytes either as scanlines, one plane after another, or
 * copied into tiles. Pixel values come from sampleValue, so a test can recompute what any pixel
 * should hold. writeFloatTiff takes the same strip or tile path, but its values come from a
 * caller's function and are stored as half, single or double floats. Both return false if the
 * handle cannot be made or any write fails, and close the handle once it exists.
 */
#include "tests/platform/imaging/tiffkinds.h"

#include "tests/support/tiffwriting.h"

#include <QFloat16>

#include <algorithm>
#include <cstring>
#include <vector>

namespace zv::test {

namespace {

int samplesOf(const TiffKind& k)
{
    // Alpha is one extra sample after the colours, so RGB with alpha gives 4.
    return k.samples + (k.alpha == Alpha::None ? 0 : 1);
}

// One row of the picture in the file's layout: all samples of a pixel together, or the
// samples of one plane.
std::vector<uint8_t> rowBytes(const TiffKind& k, int y, int plane)
{
    // A negative plane means the contiguous layout, with every sample of a pixel; otherwise the
    // row holds only that plane's sample.
    const int perPixel = plane < 0 ? samplesOf(k) : 1;
    // Bits round up to whole bytes: 403 pixels of one 4-bit sample are 1612 bits, so 202 bytes.
    // The zero start matters because sub-byte values are ORed in.
    std::vector<uint8_t> row((size_t(k.width) * perPixel * k.bits + 7) / 8, 0);
    for (int x = 0; x < k.width; ++x) {
        for (int s = 0; s < perPixel; ++s) {
            const int c = plane < 0 ? s : plane;
            const size_t at = size_t(x) * perPixel + s;
            if (k.bits < 8) { // palette indices or grey levels, the first pixel in the highest bits
                // Blocks of 40 columns by 30 rows step through the levels modulo 2^bits, so 4 bits
                // gives 0 to 15.
                const int v = ((x / 40) + (y / 30)) % (1 << k.bits);
                const size_t bit = at * k.bits;
                // With 4 bits, a bit offset of 0 shifts by 4 into the high nibble and an offset of
                // 4 shifts by 0.
                row[bit / 8] |= uint8_t(v << (8 - k.bits - bit % 8));
            } else if (k.bits == 16) {
                // Low bits that vary, never past the largest value (an opaque alpha stays opaque).
                const uint16_t v = uint16_t(std::min(65535, sampleValue(k, x, y, c) * 257 + (x % 7) * 31));
                // The value scales the 8-bit sample by 257, so 255 becomes 65535, and adds up to
                // 6*31 = 186, clipped by the min.
                std::memcpy(&row[at * 2], &v, 2); // native order, as libtiff writes it
            } else {
                // 8-bit samples are stored exactly as sampleValue gives them.
                row[at] = uint8_t(sampleValue(k, x, y, c));
            }
        }
    }
    return row;
}

} // namespace

// The 8-bit value of sample c of pixel (x, y): smooth ramps, with an alpha opaque on the left
// and fading on the right; colour is premultiplied where the alpha is associated.
int sampleValue(const TiffKind& k, int x, int y, int c)
{
    // The left half, x below width/2, is opaque. The right half ramps down the rows: y 150 of 301
    // gives 150*255/301 = 127.
    const int alpha = x < k.width / 2 ? 255 : (y * 255 / k.height);
    // The alpha sample's index is k.samples, right after the colour samples.
    if (k.alpha != Alpha::None && c == k.samples)
        return alpha;
    // Each channel is offset by 80 and wraps at 256: at x 0, y 0 and c 2 the value is 160.
    const int v = ((x * 255 / k.width) + c * 80 + (y * 255 / k.height)) % 256;
    // Premultiplying rounds down: v 200 with alpha 127 gives 99.
    return k.alpha == Alpha::Associated ? v * alpha / 255 : v;
}

// Writes the kind with libtiff: by scanlines (strips), plane by plane, or tile by tile.
bool writeTiff(const QString& path, const TiffKind& k)
{
    // The sample count passed here includes any alpha.
    TIFF* tif = createTiff(path, uint32_t(k.width), uint32_t(k.height), uint16_t(samplesOf(k)), k.bits, k.photometric,
                           k.compression);
    if (!tif)
        return false;
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, k.planar);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, k.orientation);
    if (k.alpha != Alpha::None) {
        const uint16_t extra = k.alpha == Alpha::Associated ? EXTRASAMPLE_ASSOCALPHA : EXTRASAMPLE_UNASSALPHA;
        // EXTRASAMPLES takes a count and a pointer to that many values, here one.
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &extra);
    }
    if (k.photometric == PHOTOMETRIC_PALETTE) {
        // The colormap holds 2^bits 16-bit entries per channel; multiplying by 257 widens the
        // 8-bit values to the full range.
        std::vector<uint16_t> red(size_t(1) << k.bits), green(red.size()), blue(red.size());
        for (size_t i = 0; i < red.size(); ++i) {
            red[i] = uint16_t((i * 97 % 256) * 257);
            green[i] = uint16_t((i * 53 % 256) * 257);
            blue[i] = uint16_t((255 - i * 31 % 256) * 257);
        }
        TIFFSetField(tif, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
    }
    if (k.compression == COMPRESSION_ADOBE_DEFLATE)
        TIFFSetField(tif, TIFFTAG_ZIPQUALITY, 1); // quick to write
    if (k.compression == COMPRESSION_JPEG) {
        TIFFSetField(tif, TIFFTAG_JPEGQUALITY, 90);
        if (k.photometric == PHOTOMETRIC_YCBCR)
            TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB); // given RGB rows
    }
    bool ok = true;
    if (k.tileSide) {
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, k.tileSide);
        TIFFSetField(tif, TIFFTAG_TILELENGTH, k.tileSide);
        const int planes = k.planar == PLANARCONFIG_SEPARATE ? samplesOf(k) : 1;
        // Bytes per pixel in one tile line: 3 for contiguous 8-bit RGB, 1 for each separate plane.
        const size_t pixelBytes = size_t(k.planar == PLANARCONFIG_SEPARATE ? 1 : samplesOf(k)) * k.bits / 8;
        std::vector<uint8_t> tile(size_t(TIFFTileSize(tif)));
        for (int plane = 0; plane < planes && ok; ++plane) {
            for (uint32_t ty = 0; ty < uint32_t(k.height) && ok; ty += k.tileSide) {
                // The rows of one band of tiles are built once and reused for every tile across
                // it.
                std::vector<std::vector<uint8_t>> rows;
                for (uint32_t y = ty; y < std::min(ty + k.tileSide, uint32_t(k.height)); ++y)
                    rows.push_back(rowBytes(k, int(y), planes > 1 ? plane : -1));
                for (uint32_t tx = 0; tx < uint32_t(k.width) && ok; tx += k.tileSide) {
                    // The tile is cleared so that padding past the right or bottom edge is zero.
                    std::fill(tile.begin(), tile.end(), 0);
                    for (size_t y = 0; y < rows.size(); ++y) {
                        const size_t from = tx * pixelBytes;
                        // The last tile column is narrower: width 403 with side 64 puts the last
                        // tile at tx 384, so only 19 pixels are copied.
                        const size_t bytes = std::min(size_t(k.tileSide) * pixelBytes, rows[y].size() - from);
                        std::memcpy(&tile[y * k.tileSide * pixelBytes], &rows[y][from], bytes);
                    }
                    ok = TIFFWriteTile(tif, tile.data(), tx, ty, 0, uint16_t(plane)) >= 0;
                }
            }
        }
    } else {
        // A rowsPerStrip of 0 puts the whole height in a single strip.
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, k.rowsPerStrip ? k.rowsPerStrip : uint32_t(k.height));
        const int planes = k.planar == PLANARCONFIG_SEPARATE ? samplesOf(k) : 1;
        for (int plane = 0; plane < planes && ok; ++plane) {
            for (int y = 0; y < k.height && ok; ++y) {
                auto row = rowBytes(k, y, planes > 1 ? plane : -1);
                // Scanlines go in row order within each plane, and plane 0 is finished before
                // plane 1 starts.
                ok = TIFFWriteScanline(tif, row.data(), uint32_t(y), uint16_t(plane)) >= 0;
            }
        }
    }
    TIFFClose(tif);
    return ok;
}

bool writeFloatTiff(const QString& path, const FloatTiff& f, const std::function<double(int, int, int)>& valueAt)
{
    const int samples = f.colours + (f.alpha == Alpha::None ? 0 : 1);
    TIFF* tif = createTiff(path, uint32_t(f.width), uint32_t(f.height), uint16_t(samples), f.bits,
                           f.colours == 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK, f.compression);
    if (!tif)
        return false;
    TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, uint16_t(SAMPLEFORMAT_IEEEFP));
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, f.planar);
    if (f.predictor != PREDICTOR_NONE)
        TIFFSetField(tif, TIFFTAG_PREDICTOR, f.predictor);
    if (f.compression == COMPRESSION_ADOBE_DEFLATE)
        TIFFSetField(tif, TIFFTAG_ZIPQUALITY, 1); // quick to write
    if (f.alpha != Alpha::None) {
        const uint16_t extra = f.alpha == Alpha::Associated ? EXTRASAMPLE_ASSOCALPHA : EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &extra);
    }
    // Bytes per sample: 2, 4 or 8.
    const size_t bytes = f.bits / 8;
    const auto put = [&](uint8_t* at, double v) {
        if (f.bits == 16) {
            // The half value's 2 bytes are copied in native order.
            const qfloat16 h(static_cast<float>(v));
            std::memcpy(at, &h, 2);
        } else if (f.bits == 32) {
            const float s = static_cast<float>(v);
            std::memcpy(at, &s, 4);
        } else {
            std::memcpy(at, &v, 8);
        }
    };
    const int planes = f.planar == PLANARCONFIG_SEPARATE ? samples : 1;
    const int perPixel = planes > 1 ? 1 : samples;
    // Row y of plane `plane` (or of every sample) from column x0, `count` pixels.
    const auto fill = [&](uint8_t* out, int y, int plane, int x0, int count) {
        // Positions outside the picture, which is tile padding, get 0.0, so valueAt only sees
        // coordinates inside the picture.
        for (int x = 0; x < count; ++x)
            for (int s = 0; s < perPixel; ++s)
                put(out + (size_t(x) * perPixel + s) * bytes,
                    x0 + x < f.width && y < f.height ? valueAt(x0 + x, y, planes > 1 ? plane : s) : 0.0);
    };
    bool ok = true;
    if (f.tileSide) {
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, f.tileSide);
        TIFFSetField(tif, TIFFTAG_TILELENGTH, f.tileSide);
        std::vector<uint8_t> tile(size_t(TIFFTileSize(tif)));
        const size_t lineBytes = size_t(f.tileSide) * perPixel * bytes;
        for (int plane = 0; plane < planes && ok; ++plane)
            for (uint32_t ty = 0; ty < uint32_t(f.height) && ok; ty += f.tileSide)
                for (uint32_t tx = 0; tx < uint32_t(f.width) && ok; tx += f.tileSide) {
                    // Every line of the tile is filled, including lines below the picture, which
                    // fill pads with zeros; lineBytes is the tile's row stride.
                    for (uint32_t y = 0; y < f.tileSide; ++y)
                        fill(tile.data() + y * lineBytes, int(ty + y), plane, int(tx), int(f.tileSide));
                    ok = TIFFWriteTile(tif, tile.data(), tx, ty, 0, uint16_t(plane)) >= 0;
                }
    } else {
        // TIFFDefaultStripSize with 0 lets libtiff choose the rows per strip.
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, f.rowsPerStrip ? f.rowsPerStrip : TIFFDefaultStripSize(tif, 0));
        std::vector<uint8_t> row(size_t(f.width) * perPixel * bytes);
        for (int plane = 0; plane < planes && ok; ++plane)
            for (int y = 0; y < f.height && ok; ++y) {
                fill(row.data(), y, plane, 0, f.width);
                ok = TIFFWriteScanline(tif, row.data(), uint32_t(y), uint16_t(plane)) >= 0;
            }
    }
    // Closing flushes the file, but the result reflects only the earlier writes.
    TIFFClose(tif);
    return ok;
}

} // namespace zv::test
