#include "platform/imaging/tiffdamage.h"

#include "platform/imaging/checkedfiles.h"

#include <zlib.h>

#include <algorithm>

namespace zv::tiff {

namespace {

// Whether the zlib stream of a part held whole (count bytes at offset) gives the `expected`
// bytes its rows take and ends with its checksum holding. libtiff stops inflating once the
// part's rows are filled, so a damaged byte the stream's checksum would tell may otherwise show
// rows in wrong colours as a sound picture. Every writer ends a part's stream (its checksum
// last): one that does not end within the part's bytes, or runs on past `most` bytes (more
// than a part's full rows), is damaged too. Exact: sound, of exactly the expected bytes.
enum class Stream { Damaged, Sound, Exact };
Stream deflateSound(QIODevice* device, uint64_t offset, uint64_t count, qint64 expected, qint64 most)
{
    if (!device->seek(qint64(offset)))
        return Stream::Damaged;
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return Stream::Sound; // nothing can be told; the decode itself will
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
        return Stream::Sound; // nothing can be told; the decode itself will
    if (state != Z_STREAM_END || produced < expected || produced > most)
        return Stream::Damaged;
    return produced == expected ? Stream::Exact : Stream::Sound;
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

// Whether the LZW codes of a part held whole (count bytes at offset) decode to at least the
// `expected` bytes its rows take and at most `most` (a part's full rows), counted to the end
// code, or to the data's end where a writer left the end code out (libtiff reads such a part
// whole), or to a clear code that comes once the rows are complete (a writer that clears its
// table after the rows, and ends with a stray byte). libtiff stops decoding once the rows are
// filled, so damage that makes codes decode to more bytes than the rows (a code of a longer
// string, codes out of step after a changed bit, a sector of zeros) would otherwise show
// wrong rows as a sound picture. Only the lengths are followed (each new code one longer than
// the code before it), as libtiff's decoder builds its table; a code it would refuse is damage
// here too. Old-style codes (in the other bit order, which libtiff tells by the first two
// bytes) are not followed.
bool lzwSound(QIODevice* device, uint64_t offset, uint64_t count, qint64 expected, qint64 most)
{
    constexpr int kClear = 256, kEnd = 257, kFirst = 258, kMaxWidth = 12;
    // libtiff's table: the codes of 12 bits and room for an encoder late to clear it.
    constexpr int kTable = (1 << kMaxWidth) - 1 + 1024;
    if (!device->seek(qint64(offset)))
        return false;
    std::vector<unsigned char> in(static_cast<size_t>(kInflatePiece));
    qint64 left = qint64(count);
    size_t have = 0, at = 0;
    const auto nextByte = [&]() -> int {
        if (at == have) {
            const qint64 n =
                left > 0 ? device->read(reinterpret_cast<char*>(in.data()), std::min(left, kInflatePiece)) : 0;
            if (n <= 0)
                return -1;
            left -= n;
            have = size_t(n);
            at = 0;
        }
        return in[at++];
    };
    std::vector<uint16_t> length(kTable, 0);
    std::fill(length.begin(), length.begin() + 256, uint16_t(1));
    const int firstByte = nextByte(), secondByte = nextByte();
    if (secondByte < 0)
        return false;
    if (firstByte == 0 && (secondByte & 1))
        return true; // old-style codes
    // The bits read and not yet taken, the first of them the highest of `held`.
    uint32_t bits = uint32_t(firstByte) << 8 | uint32_t(secondByte);
    int held = 16;
    int width = 9;
    int next = kFirst;
    int previous = 0; // libtiff starts a part without a clear code from code 0
    bool cleared = false;
    qint64 produced = 0;
    const auto rowsComplete = [&] { return produced >= expected && produced <= most; };
    for (;;) {
        while (held < width) {
            const int byte = nextByte();
            if (byte < 0)
                return rowsComplete(); // no end code
            bits = (bits << 8) | uint32_t(byte);
            held += 8;
        }
        const int code = int((bits >> (held - width)) & ((1u << width) - 1));
        held -= width;
        if (code == kEnd || (code == kClear && rowsComplete()))
            return rowsComplete();
        if (code == kClear) {
            std::fill(length.begin() + kFirst, length.end(), uint16_t(0));
            next = kFirst;
            width = 9;
            cleared = true;
            continue;
        }
        if (cleared) {
            if (code > kClear)
                return false;
            cleared = false;
        } else {
            if (next >= kTable)
                return false;
            length[size_t(next)] = uint16_t(std::min(length[size_t(previous)] + 1, 0xFFFF));
            if (++next >= (1 << width) - 1)
                width = std::min(width + 1, kMaxWidth);
            if (length[size_t(code)] == 0)
                return false;
        }
        produced += length[size_t(code)];
        previous = code;
        if (produced > most)
            return false;
    }
}

// The bytes of a part of full rows (a last strip too may be written full).
qint64 fullPartBytes(TIFF* tif)
{
    return std::max<qint64>(TIFFIsTiled(tif) ? qint64(TIFFTileSize64(tif)) : qint64(TIFFStripSize64(tif)), 0);
}

// The damaged parts, found whole: see findDamage.
Damage checkEveryPart(QIODevice* device, TIFF* tif, const Form& form, bool byRows, const Parts& parts)
{
    Damage found;
    std::vector<bool>& damaged = found.parts;
    damaged.assign(parts.count(), false);
    uint16_t compression = COMPRESSION_NONE, fillOrder = FILLORDER_MSB2LSB;
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    TIFFGetFieldDefaulted(tif, TIFFTAG_FILLORDER, &fillOrder);
    if (compression == COMPRESSION_OJPEG || compression == COMPRESSION_NONE)
        return found;
    if (compression == COMPRESSION_ADOBE_DEFLATE || compression == COMPRESSION_DEFLATE) {
        // With room for a writer's slack.
        const qint64 most = fullPartBytes(tif) + kInflatePiece;
        found.exactDeflate = true;
        for (uint32_t i = 0; i < parts.count(); ++i) {
            if (parts.held(i) != Parts::Whole)
                continue;
            const Stream stream = deflateSound(device, TIFFGetStrileOffset(tif, i), TIFFGetStrileByteCount(tif, i),
                                               decodedPartBytes(tif, i, form.height), most);
            damaged[i] = stream == Stream::Damaged;
            found.exactDeflate = found.exactDeflate && stream != Stream::Sound;
        }
        device->seek(0);
        return found;
    }
    // LZW codes are followed to their end first; the parts whose codes hold are decoded below.
    if (compression == COMPRESSION_LZW && fillOrder == FILLORDER_MSB2LSB) {
        for (uint32_t i = 0; i < parts.count(); ++i)
            if (parts.held(i) == Parts::Whole)
                damaged[i] = !lzwSound(device, TIFFGetStrileOffset(tif, i), TIFFGetStrileByteCount(tif, i),
                                       decodedPartBytes(tif, i, form.height), fullPartBytes(tif));
    }
    Client client;
    client.device = device;
    const TiffHandle scan = openTiff(client);
    if (!scan)
        return found;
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
            if (parts.held(strip) != Parts::Whole || damaged[strip])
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
            return found;
        std::vector<uint8_t> unit(static_cast<size_t>(size));
        for (uint32_t i = 0; i < parts.count(); ++i) {
            if (parts.held(i) != Parts::Whole || damaged[i])
                continue;
            const tmsize_t got = tiled ? TIFFReadEncodedTile(scan.get(), i, unit.data(), size)
                                       : TIFFReadEncodedStrip(scan.get(), i, unit.data(), size);
            damaged[i] = got < 0;
        }
    }
    device->seek(0);
    return found;
}

} // namespace

Damage findDamage(QIODevice* device, TIFF* tif, const Form& form, bool byRows, const Parts& parts)
{
    // A damaged part is a bit; a file of a million strips a few hundred kilobytes.
    static CheckedFiles<Damage> kept(8, qint64(4) << 20,
                                     [](const Damage& d) { return qint64(d.parts.size() / 8) + 64; });
    const std::optional<CheckedFile> file = checkedFile(device);
    if (std::optional<Damage> known = kept.find(file); known && known->parts.size() == parts.count())
        return *known;
    Damage found = checkEveryPart(device, tif, form, byRows, parts);
    kept.keep(device, file, found);
    return found;
}

} // namespace zv::tiff
