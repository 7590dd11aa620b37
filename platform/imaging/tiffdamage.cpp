#include "platform/imaging/tiffdamage.h"

#include <zlib.h>

#include <algorithm>

namespace zv::tiff {

namespace {

// Whether the zlib stream of a part held whole (count bytes at offset) gives the `expected`
// bytes its rows take and ends with its checksum holding. libtiff stops inflating once the
// part's rows are filled, so a damaged byte the stream's checksum would tell may otherwise show
// rows in wrong colours as a sound picture. Every writer ends a part's stream (its checksum
// last): one that does not end within the part's bytes, or runs on past `most` bytes (more
// than a part's full rows), is damaged too.
bool deflateSound(QIODevice* device, uint64_t offset, uint64_t count, qint64 expected, qint64 most)
{
    if (!device->seek(qint64(offset)))
        return false;
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return true; // nothing can be told; the decode itself will
    std::vector<unsigned char> in(static_cast<size_t>(kInflatePiece)), out(static_cast<size_t>(kInflatePiece));
    qint64 left = qint64(count), produced = 0;
    int state = Z_OK;
    for (;;) {
        if (z.avail_in == 0 && left > 0) {
            const qint64 n = device->read(reinterpret_cast<char*>(in.data()), std::min(left, kInflatePiece));
            if (n <= 0)
                break; // unreadable: not known to be whole
            left -= n;
            z.next_in = in.data();
            z.avail_in = uInt(n);
        }
        z.next_out = out.data();
        z.avail_out = uInt(out.size());
        // Z_BUF_ERROR once the part's bytes are used up and the stream has not ended.
        state = inflate(&z, Z_NO_FLUSH);
        produced += qint64(out.size() - z.avail_out);
        if (state != Z_OK || produced > most)
            break;
    }
    inflateEnd(&z);
    if (state == Z_MEM_ERROR)
        return true; // nothing can be told; the decode itself will
    return state == Z_STREAM_END && produced >= expected && produced <= most;
}

// The bytes part `part` decodes to: a tile, or a strip of its rows (the last strip of a plane
// holds fewer).
qint64 decodedPartBytes(TIFF* tif, uint32_t part, uint32_t height)
{
    if (TIFFIsTiled(tif))
        return qint64(TIFFTileSize64(tif));
    const uint32_t stripRows = std::max<uint32_t>(1, rowsPerUnit(tif, height));
    const uint32_t perPlane = (height + stripRows - 1) / stripRows;
    const uint32_t first = (part % std::max<uint32_t>(1, perPlane)) * stripRows;
    return qint64(TIFFVStripSize64(tif, std::min(stripRows, height - std::min(first, height))));
}

// The bytes of a part of full rows (a last strip too may be written full).
qint64 fullPartBytes(TIFF* tif)
{
    return std::max<qint64>(TIFFIsTiled(tif) ? qint64(TIFFTileSize64(tif)) : qint64(TIFFStripSize64(tif)), 0);
}

} // namespace

std::vector<bool> findDamage(QIODevice* device, TIFF* tif, const Form& form, bool byRows, const Parts& parts)
{
    std::vector<bool> damaged(parts.count(), false);
    uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    if (compression == COMPRESSION_OJPEG || compression == COMPRESSION_NONE)
        return damaged;
    if (compression == COMPRESSION_ADOBE_DEFLATE || compression == COMPRESSION_DEFLATE) {
        // With room for a writer's slack.
        const qint64 most = fullPartBytes(tif) + kInflatePiece;
        for (uint32_t i = 0; i < parts.count(); ++i)
            if (parts.held(i) == Parts::Whole)
                damaged[i] = !deflateSound(device, TIFFGetStrileOffset(tif, i), TIFFGetStrileByteCount(tif, i),
                                           decodedPartBytes(tif, i, form.height), most);
        device->seek(0);
        return damaged;
    }
    Client client;
    client.device = device;
    const TiffHandle scan = openTiff(client);
    if (!scan)
        return damaged;
    uint16_t photometric = 0;
    if (compression == COMPRESSION_JPEG && TIFFGetField(scan.get(), TIFFTAG_PHOTOMETRIC, &photometric) &&
        photometric == PHOTOMETRIC_YCBCR)
        TIFFSetField(scan.get(), TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB); // as libtiff's RGBA reader asks
    if (byRows) {
        const uint32_t stripRows = std::max<uint32_t>(1, rowsPerUnit(scan.get(), form.height));
        std::vector<uint8_t> line = lineBuffer(scan.get(), form);
        const bool packBits = ownPackBits(scan.get());
        for (uint32_t top = 0; top < form.height; top += stripRows) {
            const uint32_t strip = TIFFComputeStrip(scan.get(), top, 0);
            if (parts.held(strip) != Parts::Whole)
                continue;
            std::optional<PackBitsRows> packed;
            if (packBits)
                packed.emplace(device, TIFFGetStrileOffset(scan.get(), strip),
                               TIFFGetStrileByteCount(scan.get(), strip), size_t(TIFFScanlineSize(scan.get())));
            for (uint32_t y = top; y < std::min(top + stripRows, form.height); ++y) {
                if (packed ? !packed->next(line.data()) : TIFFReadScanline(scan.get(), line.data(), y, 0) < 0) {
                    damaged[strip] = true;
                    break;
                }
            }
        }
    } else {
        const bool tiled = TIFFIsTiled(scan.get());
        const tmsize_t size = tiled ? TIFFTileSize(scan.get()) : TIFFStripSize(scan.get());
        if (size <= 0)
            return damaged;
        std::vector<uint8_t> unit(static_cast<size_t>(size));
        for (uint32_t i = 0; i < parts.count(); ++i) {
            if (parts.held(i) != Parts::Whole)
                continue;
            const tmsize_t got = tiled ? TIFFReadEncodedTile(scan.get(), i, unit.data(), size)
                                       : TIFFReadEncodedStrip(scan.get(), i, unit.data(), size);
            damaged[i] = got < 0;
        }
    }
    device->seek(0);
    return damaged;
}

} // namespace zv::tiff
